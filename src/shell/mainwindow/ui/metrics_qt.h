// The paragraph box's font metrics over Qt: the font Qt resolves for a name (fontconfig
// substitutes a missing one, as the system's font mapper did) gives the pitch-and-family byte,
// and the form's canvas font (kept on the form, apart from the font its controls inherit) the
// text height.
#pragma once

#include <QPointer>
#include <QWidget>

#include "shell/documents/mwpcntrl.h"

class TQtFontMetrics final : public TFontMetricsProvider {
 public:
  // The form whose font the header sets and the line count reads; without one a font of
  // the provider's own stands in.
  explicit TQtFontMetrics(QWidget* form) : form_(form) {}
  void SetFormFont(const std::string& name, int size) override;
  std::string FormFontName() const override;
  bool TextMetrics(const std::string& name, int charSet, TFontMetricsInfo& metrics) override;
  int TextHeight(const std::string& text) override;

 private:
  QFont Font() const;
  QPointer<QWidget> form_;
  QFont own_;
};

// The pitch-and-family byte of a resolved font: family 16 roman, 32 swiss, 48 modern (every
// fixed-pitch font), 64 script, 80 decorative, 0 when its name tells none; plus 4 when it is
// scalable and 1 when it is not of fixed pitch.
std::uint8_t QtPitchAndFamily(const QString& resolvedFamily, bool fixedPitch, bool scalable);
