#include "shell/links/setuplinks.h"

#include "setup/restore.h"
#include "shell/desktops/fontarchive.h"
#include "shell/startup/upkeep.h"

namespace {

class TShellRestoreServices final : public restore::TRestoreServices {
 public:
  bool FontLoad(const std::string& archivePath) override { return ::FontLoad(archivePath); }
  bool MoveTextFiles(const std::string& abbreviation, std::uint8_t noteType, const std::string& folder) override {
    return MoveTextFileToUserDirectory(abbreviation, noteType, folder);
  }
};

}  // namespace

void InstallSetupLinks() {
  static TShellRestoreServices services;
  restore::SetRestoreServices(&services);
}
