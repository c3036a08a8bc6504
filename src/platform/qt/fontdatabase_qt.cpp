#include "platform/qt/fontdatabase_qt.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QString>

#include "platform/fontregistry.h"

namespace plat {

namespace {

class QtFontDatabase final : public FontDatabase {
 public:
  bool AddFontFile(const std::string& path) override {
    // The database exists only with the application object.
    if (QGuiApplication::instance() == nullptr) return false;
    return QFontDatabase::addApplicationFont(QString::fromStdString(path)) >= 0;
  }
};

}  // namespace

void InstallQtFontDatabase() { SetFontDatabase(std::make_unique<QtFontDatabase>()); }

}  // namespace plat
