// VrnDel: the setup launcher (shipped as "VrnSetup") and, under its installed name, the
// uninstaller. It has no form of its own: boxes only.
#pragma once

#include <string>
#include <vector>

namespace vrndel {

inline constexpr const char* kDownloadAddress = "https://www.vorlan.test/download.html";

// What the two roles need of the desktop: boxes, the trash and other programs. The default
// shows its boxes through the program's message dialog and answers questions No; main()
// installs the Qt boxes, tests a recorder.
class TVrnDelServices {
 public:
  virtual ~TVrnDelServices() = default;
  // An OK box; `error` gives it the error icon.
  virtual void Box(const std::string& text, const std::string& caption, bool error);
  // A question with OK/Cancel (okCancel) or Yes/No; `details` under the text; true for OK/Yes.
  virtual bool Ask(const std::string& text, const std::string& caption, const std::string& details, bool okCancel,
                   bool defaultPositive);
  virtual bool Trash(const std::string& path);
  // The exit code, or -1 when the program did not start.
  virtual int RunAndWait(const std::string& program, const std::vector<std::string>& args);
  // WinExec's result: above 31 when the program started (detached).
  virtual int Start(const std::string& program, const std::vector<std::string>& args, const std::string& folder);
};
TVrnDelServices& services();
void SetServices(TVrnDelServices* s);  // nullptr: the default

// ---- The role ---------------------------------------------------------------------------

// The uninstaller when the program file's own name begins with "vrndel" (without case).
bool IsUninstallerName(const std::string& programPath);

// ---- The setup launcher -------------------------------------------------------------------

// "Check Startup": the text, ". Download latest program from ", the address, " and reinstall.".
void ShowStartupError(const std::string& text);
// "Vrn.Ex_" or "Vrn", and "Install.Msg", "Common.801" and a "Lang*.*" file.
bool HasInstallFiles(const std::string& folder);
// The argument is "autorun", an installation is registered and its program is newer than the
// CD's program file.
bool SkipAutorunSetup(const std::string& cdProgramFile, const std::string& argument);
// Token 4 of the uninstall string after the program file: the user data folder.
std::string GetUninstallUserDataPath();
// The version number of a display name: the digits of its last token, "00" appended while
// there are 6 or fewer ("Vorlan Bible 10.00.04" gives 10000400); 0 without digits or for more
// than 12.
long long DisplayNameVersion(const std::string& displayName);
// True when a full install is to be started; false when the launcher did what was needed (a
// module load) or said why not.
bool CheckInstalledVersion(const std::string& source);
// The launcher: 0 when it started what it had to, 1 after a failure box.
int RunSetupLauncher(const std::string& ownProgram, const std::string& argument);

// ---- The uninstaller ----------------------------------------------------------------------

struct TUninstallArgs {
  std::string key = "VorlanBible";
  std::string displayName = "Vorlan Bible";
  std::string userData;  // with a trailing '/', or "" for none
  std::string shared;
};
// The arguments of the uninstall entry's "UninstallString"; false when there is no entry.
bool ArgsFromUninstallEntry(TUninstallArgs& args);

struct TPlanLine {
  std::string path;
  std::string action;  // "remove", "keep", "ask", "ignore"
};
struct TUninstallPlan {
  std::string refusal;  // the box's text when the uninstall is refused; "" otherwise
  std::vector<TPlanLine> lines;
  std::string Text() const;  // a line per entry: path, a tab, the action
};
// What an uninstall of the program folder would do, changing nothing.
TUninstallPlan MakeUninstallPlan(const std::string& programFolder, const TUninstallArgs& args);
// The uninstaller: the question with the plan, then the removal. 0 done (or cancelled), 1
// refused or partly done. With dryRun the plan goes to `out` and nothing changes.
int RunUninstaller(const std::string& programFolder, const TUninstallArgs& args, bool dryRun, std::string* out = nullptr);

}  // namespace vrndel
