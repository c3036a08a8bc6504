#include "shell/mainwindow/ui/metrics_qt.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QVariant>

#include "foundation/ui/uitext.h"

std::uint8_t QtPitchAndFamily(const QString& resolvedFamily, bool fixedPitch, bool scalable) {
  int family = 0;
  if (fixedPitch) {
    family = 48;
  } else {
    const QString f = resolvedFamily.toLower();
    auto any = [&](std::initializer_list<const char*> words) {
      for (const char* w : words)
        if (f.contains(QLatin1String(w))) return true;
      return false;
    };
    // Sans before serif: "Sans Serif" names a swiss face.
    if (any({"sans", "arial", "helvetica", "verdana", "tahoma", "swiss", "gothic"}))
      family = 32;
    else if (any({"serif", "times", "roman", "georgia", "garamond", "book", "palatino"}))
      family = 16;
    else if (any({"mono", "courier", "console", "fixed"}))
      family = 48;
    else if (any({"script", "cursive", "brush", "hand", "chancery"}))
      family = 64;
    else if (any({"symbol", "wingding", "dingbat", "decor", "ornament"}))
      family = 80;
  }
  return static_cast<std::uint8_t>(family | (scalable ? 4 : 0) | (fixedPitch ? 0 : 1));
}

namespace {
// The form's canvas font: kept on the form beside its own font, which its controls inherit.
constexpr const char* kCanvasFont = "vrnCanvasFont";
}  // namespace

QFont TQtFontMetrics::Font() const {
  if (!form_) return own_;
  const QVariant canvas = form_->property(kCanvasFont);
  return canvas.isValid() ? canvas.value<QFont>() : form_->font();
}

void TQtFontMetrics::SetFormFont(const std::string& name, int size) {
  QFont f = Font();
  f.setFamily(FromCodePage(name));
  if (size > 0) f.setPointSize(size);
  if (form_)
    form_->setProperty(kCanvasFont, f);
  else
    own_ = f;
}

std::string TQtFontMetrics::FormFontName() const { return ToCodePage(Font().family()); }

bool TQtFontMetrics::TextMetrics(const std::string& name, int charSet, TFontMetricsInfo& metrics) {
  if (QGuiApplication::instance() == nullptr) return false;
  const QFont font(FromCodePage(name));
  const QFontInfo info(font);
  metrics.PitchAndFamily =
      QtPitchAndFamily(info.family(), info.fixedPitch(), QFontDatabase::isSmoothlyScalable(info.family()));
  metrics.CharSet = charSet;
  return true;
}

// The height of a line of the font, as the system's text extent gives it for any text.
int TQtFontMetrics::TextHeight(const std::string& /*text*/) {
  if (QGuiApplication::instance() == nullptr) return 0;
  return QFontMetrics(Font()).height();
}
