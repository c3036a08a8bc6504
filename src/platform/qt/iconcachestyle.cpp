#include "platform/qt/iconcachestyle.h"

#include <QtCore/QEvent>
#include <QtGui/QIcon>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QProxyStyle>
#include <QtWidgets/QWidget>

#include <unordered_map>

#include "platform/files.h"

namespace plat {
namespace {

class IconCacheStyle final : public QProxyStyle {
 public:
  IconCacheStyle() { qApp->installEventFilter(this); }

  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override {
    // An option may carry a state or palette the icon depends on: made afresh.
    if (option) return QProxyStyle::standardIcon(icon, option, widget);
    const bool rightToLeft = widget ? widget->isRightToLeft() : QGuiApplication::isRightToLeft();
    const int key = static_cast<int>(icon) * 2 + (rightToLeft ? 1 : 0);
    if (const auto it = icons_.find(key); it != icons_.end()) return it->second;
    return icons_.emplace(key, QProxyStyle::standardIcon(icon, option, widget)).first->second;
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == qApp && (event->type() == QEvent::ThemeChange || event->type() == QEvent::StyleChange))
      icons_.clear();
    return false;
  }

 private:
  mutable std::unordered_map<int, QIcon> icons_;
};

}  // namespace

void InstallIconCacheStyle(QApplication& app) { app.setStyle(new IconCacheStyle); }

bool InstallProgramIcon(QApplication& app, const std::string& programFolder) {
  QIcon icon;
  for (const char* size : {"48", "256"}) {
    const std::string path = ResolvePath(programFolder + "icons/vorlan-bible-" + size + ".png");
    if (const QPixmap picture(QString::fromStdString(path)); !picture.isNull()) icon.addPixmap(picture);
  }
  if (icon.isNull()) return false;
  app.setWindowIcon(icon);
  return true;
}

}  // namespace plat
