#include "platform/qt/fontdatabase_qt.h"

#include <QFontDatabase>
#include <QString>

#include "platform/fontregistry.h"

namespace plat {

namespace {

class QtFontDatabase final : public FontDatabase {
 public:
  bool AddFontFile(const std::string& path) override {
    return QFontDatabase::addApplicationFont(QString::fromStdString(path)) >= 0;
  }
};

}  // namespace

void InstallQtFontDatabase() { SetFontDatabase(std::make_unique<QtFontDatabase>()); }

}  // namespace plat
