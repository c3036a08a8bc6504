// The program block of VrnDel: the Windows layer and file blocks of Vrn, Qt boxes, then its
// role by its own file name: the uninstaller ("VrnDel", the installed name) or the setup
// launcher (any other, "VrnSetup" on the install source).
//   VrnDel [--dry-run] [KEY DISPLAY-NAME USER-DATA SHARED]   without the four, the uninstall
//                                                            entry's; --dry-run prints the plan
//   VrnSetup [autorun]
#include <QtCore/QCoreApplication>
#include <QtWidgets/QApplication>

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/config/cmdline.h"
#include "foundation/files/iolib.h"
#include "foundation/messages/msgs.h"
#include "foundation/messages/reporter.h"
#include "foundation/ui/messagebox_qt.h"
#include "foundation/files/winsys_files.h"
#include "foundation/system/winsys_system.h"
#include "platform/inistore.h"
#include "platform/qt/iconcachestyle.h"
#include "platform/qt/testmodal.h"
#include "uninstall/vrndel.h"

namespace {

class QtServices final : public vrndel::TVrnDelServices {
 public:
  void Box(const std::string& text, const std::string& caption, bool error) override {
    ShowQtBox(text, caption, error ? kMsgError : kMsgInformation, TQtBoxButtons::Ok);
  }
  bool Ask(const std::string& text, const std::string& caption, const std::string& details, bool okCancel,
           bool defaultPositive) override {
    return ShowQtBox(text, caption, kMsgQuestion, okCancel ? TQtBoxButtons::OkCancel : TQtBoxButtons::YesNo,
                     defaultPositive, details);
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Its boxes show the program's icon, which lies beside it.
  plat::InstallProgramIcon(app, plat::ProgramFolder());
  SetCommandLine(argc, argv);
  return RunGuarded([&] {
    InitialWinSys();
    InitialIOLib();
    InstallQtMessageBox();
    plat::InstallEnterModalRunner();
    static QtServices services;
    vrndel::SetServices(&services);
    const std::string self = QCoreApplication::applicationFilePath().toStdString();
    std::vector<std::string> args(argv + 1, argv + argc);
    int rc = 0;
    if (vrndel::IsUninstallerName(self)) {
      const bool dryRun = !args.empty() && args[0] == "--dry-run";
      if (dryRun) args.erase(args.begin());
      vrndel::TUninstallArgs a;
      if (args.size() >= 4) {
        a.key = args[0].empty() ? a.key : args[0];
        a.displayName = args[1].empty() ? a.displayName : args[1];
        a.userData = MakePath(args[2]);
        a.shared = MakePath(args[3]);
      } else if (!args.empty()) {
        std::fprintf(stderr, "usage: VrnDel [--dry-run] [KEY DISPLAY-NAME USER-DATA SHARED]\n");
        rc = 2;
      } else {
        vrndel::ArgsFromUninstallEntry(a);
      }
      if (rc == 0) {
        std::string out;
        rc = vrndel::RunUninstaller(plat::ProgramFolder(), a, dryRun, &out);
        std::fputs(out.c_str(), rc == 0 ? stdout : stderr);
      }
    } else {
      rc = vrndel::RunSetupLauncher(self, args.empty() ? "" : args[0]);
      if (rc != 0) std::fprintf(stderr, "VrnSetup: the setup was not started\n");
    }
    VBCloseAll();
    FinalWinSys();
    return rc;
  });
}
