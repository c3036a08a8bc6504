// The setup phase of Vrn: started with an install source, the program installs itself and ends.
// The work runs over setup::setupUi() (boxes, backdrop, pages, progress), so it runs without
// widgets in tests.
//
// Nothing in the program folder changes before the copy has passed its check: the new files
// are made in HD + ".vrn-setup-new/", and the deletions and renames the steps ask for are
// collected. The commit then sets the old files aside, renames the new ones in, writes the
// markers and the manifest and removes what was set aside; a failure before it removes the
// staging folder and leaves the program folder as it was.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/config/installplace.h"

// The manual files of the program folder (no folder part), or empty.
extern std::string gManualFile, gAdvancedManualFile;

namespace setup {

inline constexpr const char* kStageName = ".vrn-setup-new";
inline constexpr const char* kProgramDate = "June 21, 2006";
inline constexpr int kNeededKb = 8096;

// One setup run's state beside the setup's globals.
struct TSetupSession {
  TInstallPlace place;
  std::string startFolder;  // the folder of the running program file
  std::string installId;
  bool programFolderExisted = false;
  // What the steps before the commit ask of the program folder, in their order: a name or
  // pattern to set aside (second empty), or a rename (first to second), relative to it.
  std::vector<std::pair<std::string, std::string>> changes;
  void SetAside(const std::string& nameOrPattern) { changes.emplace_back(nameOrPattern, ""); }
  void Rename(const std::string& from, const std::string& to) { changes.emplace_back(from, to); }
  bool copyAdministratorConfiguration = false;
  bool committed = false;
  std::vector<std::string> outsideEntries;  // absolute entries made after the commit
  // The staging folder of the program folder.
  std::string Stage() const;
};
TSetupSession& session();
// Puts the setup's globals and its session back (tests).
void ResetSetup();

// The setup phase. False without an install source; true in every other case (the caller then
// ends the program). `shellShutdown` is the shell's shutdown, run after the pages.
bool DoSetup(const std::function<void()>& shellShutdown);
void SetUpRtn();
bool CheckInstallFiles();
bool CheckFreeSpace(const std::string& path, long long kilobytes);
void CreateGroup();
void UpdateHelpSystem();

// Moves a file the setup removes to the trash, which records `shownAs` (where it was before
// the setup set it aside) when given, and logs it; false, logged too, when it stays.
bool TrashSetupFile(const std::string& path, const std::string& shownAs = "");

// One line of Setup.Del at a later start, exactly as written (no case variant, no "..", no
// link): a file, or a pattern of files, in a folder the setup wrote (the launcher's folder of
// the expanded program, which goes with its last file, or the staging folder) is removed as
// the setup's own temporary file; any other line is logged and its files are left alone. True
// when the line is done with.
bool RemoveSetupLeftover(const std::string& line);

// Whether this run may write the root of its place: its program folder's parent chain for the
// whole system, the user's data folder for a per-user install.
bool ScopeRootWritable(const TInstallPlace& place);

// Starts a program with its arguments, waiting for it (the automation server's registration)
// or not (the installed program). Tests install a fake; the default spawns.
class TSetupRunner {
 public:
  virtual ~TSetupRunner() = default;
  // Answers the exit code, or -1 when it did not start.
  virtual int RunAndWait(const std::string& program, const std::vector<std::string>& args);
  // Answers the WinExec-style result: above 31 when it started.
  virtual int Start(const std::string& program, const std::vector<std::string>& args, const std::string& folder);
};
TSetupRunner& runner();
void SetSetupRunner(TSetupRunner* r);  // nullptr: the default

// The free kilobytes of the file system that holds the path (tests replace it).
extern std::function<long long(const std::string& path)> gFreeSpace;

}  // namespace setup
