#include "shell/setuplinks.h"

#include "setup/restore.h"
#include "shell/fontarchive.h"

namespace {

class TShellRestoreServices final : public restore::TRestoreServices {
 public:
  bool FontLoad(const std::string& archivePath) override { return ::FontLoad(archivePath); }
};

}  // namespace

void InstallSetupLinks() {
  static TShellRestoreServices services;
  restore::SetRestoreServices(&services);
}
