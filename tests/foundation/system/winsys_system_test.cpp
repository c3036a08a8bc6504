// labels: unit foundation
// OS facts, user language, error mode, drive types and the special folders from the XDG
// variables, the store's shell-folder values and the fall-backs.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "foundation/messages/startuplog.h"
#include "foundation/system/winsys_system.h"
#include "platform/drives.h"
#include "platform/inistore.h"
#include "support/recorders.h"
#include "support/sandbox.h"

namespace {

const std::string kShellFolders = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// Sets or clears environment variables for a scope.
class EnvGuard {
 public:
  void Set(const char* name, const std::optional<std::string>& value) {
    const char* old = std::getenv(name);
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  ~EnvGuard() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second)
        setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        unsetenv(it->first.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

class WinSysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::SetProgramFolder(box.Dir("program"));
    InitialWinSys();
    SetStartupLogPath(box.Dir("user"), false);
  }
  void TearDown() override {
    FinalWinSys();
    plat::SetProgramFolder("");
    plat::ResetMountsFile();
  }
  std::string Home() const { return box.root() + "home/"; }
  bool Logged(const std::string& line) const {
    return std::find(gStartupLogList.begin(), gStartupLogList.end(), line) != gStartupLogList.end();
  }
  void Shell(RegRoot root, const std::string& name, const std::string& folder) {
    ASSERT_TRUE(RegistryWriteA(name, folder, "\\" + kShellFolders, root));
  }

  vrntest::Sandbox box;
  vrntest::RecordingHooks hooks;
  EnvGuard env;
};

TEST_F(WinSysTest, TheSystemIsNtSixAndTheOwnerOfTheProgramFolderIsAdministrator) {
  EXPECT_TRUE(gIsWinNT);
  EXPECT_TRUE(IsWinNT());
  EXPECT_FALSE(IsWin9x());
  EXPECT_FALSE(IsLinux());
  EXPECT_EQ(gOSMajorVersion, 6);
  EXPECT_EQ(gOSMinorVersion, 0);
  EXPECT_FALSE(IsWin2000());
  EXPECT_FALSE(IsWinXP());
  EXPECT_TRUE(Is_Administrator());
  EXPECT_TRUE(IsAdministrator());
  EXPECT_EQ(RegistryRootKey(), RegRoot::LocalMachine);
}

TEST_F(WinSysTest, LogonNameIsTheAccountName) {
  passwd* pw = getpwuid(getuid());
  ASSERT_NE(pw, nullptr);
  EXPECT_EQ(GetLogonUserName(), pw->pw_name);
  // A documents folder the user can name freely does not change it.
  Shell(RegRoot::CurrentUser, "Personal", "/home/Someone Else/My Documents");
  EXPECT_EQ(GetLogonUserName(), pw->pw_name);
}

TEST_F(WinSysTest, LanguageIdFromTheLocaleVariables) {
  struct Case {
    std::optional<std::string> all, messages, lang;
    int id;
  } cases[] = {
      {std::nullopt, std::nullopt, "de_DE.UTF-8", 7},
      {std::nullopt, std::nullopt, "en_GB", 9},
      {std::nullopt, std::nullopt, "es_ES@euro", 10},
      {std::nullopt, std::nullopt, "fr", 12},
      {std::nullopt, std::nullopt, "it_IT", 16},
      {std::nullopt, std::nullopt, "nl_NL", 19},
      {std::nullopt, std::nullopt, "pt_BR", 22},
      {std::nullopt, std::nullopt, "ro_RO", 24},
      {std::nullopt, std::nullopt, "ru_RU.KOI8-R", 25},
      {std::nullopt, std::nullopt, "uk_UA", 34},
      {std::nullopt, std::nullopt, "af_ZA", 54},
      {std::nullopt, std::nullopt, "C", 9},
      {std::nullopt, std::nullopt, "POSIX", 9},
      {std::nullopt, std::nullopt, "C.UTF-8", 9},
      {std::nullopt, std::nullopt, std::nullopt, 9},
      {std::nullopt, std::nullopt, "ja_JP", 0},
      {"fr_FR", "de_DE", "en_US", 12},     // LC_ALL first
      {"", "de_DE", "en_US", 7},           // an empty variable does not count
      {std::nullopt, std::nullopt, "", 9},
  };
  for (const Case& c : cases) {
    EnvGuard scoped;
    scoped.Set("LC_ALL", c.all);
    scoped.Set("LC_MESSAGES", c.messages);
    scoped.Set("LANG", c.lang);
    EXPECT_EQ(SysGetLanguageId(), c.id) << c.all.value_or("-") << " " << c.messages.value_or("-") << " "
                                        << c.lang.value_or("-");
  }
}

TEST_F(WinSysTest, ErrorModeSuppressionAndRestore) {
  gErrorMode = 0x0004;
  SysSetErrorMode(true);
  EXPECT_EQ(gSavedErrorMode, 0x0004u);
  EXPECT_EQ(gErrorMode, kSemFailCriticalErrors | kSemNoOpenFileErrorBox);
  SysSetErrorMode(true);  // not nested: the suppressed mode is saved over the first one
  EXPECT_EQ(gSavedErrorMode, kSemFailCriticalErrors | kSemNoOpenFileErrorBox);
  SysSetErrorMode(false);
  EXPECT_EQ(gErrorMode, kSemFailCriticalErrors | kSemNoOpenFileErrorBox);
  EXPECT_TRUE(hooks.messages.shown.empty());
}

TEST_F(WinSysTest, DriveTypesTwoToSixAreUsable) {
  const std::string mounts = box.Write("mounts",
                                       "/dev/sda1 / ext4 rw 0 0\n"
                                       "/dev/sr0 /media/cd iso9660 ro 0 0\n"
                                       "server:/x /mnt/net nfs rw 0 0\n");
  plat::SetMountsFile(mounts);
  EXPECT_TRUE(SysGetDriveType('c'));
  EXPECT_TRUE(SysGetDriveType('C'));
  EXPECT_TRUE(SysGetDriveType('d'));
  EXPECT_TRUE(SysGetDriveType('e'));
  EXPECT_FALSE(SysGetDriveType('f'));
  EXPECT_FALSE(SysGetDriveType('a'));
}

TEST_F(WinSysTest, WindowsSystemAndFontFoldersFromXdg) {
  const std::string data = box.root() + "home/.local/share/";
  EXPECT_EQ(WindowsDirectory(), data);
  EXPECT_EQ(WindowsSystemDirectory(), box.root() + "home/.config/vorlan-bible/system/");
  EXPECT_EQ(WindowsFontDirectory(), data + "fonts/");
  gOSMajorVersion = 4;  // NT before 5 kept its fonts in the system folder
  EXPECT_EQ(WindowsFontDirectory(), WindowsSystemDirectory());

  // Without the variables the folders follow HOME.
  env.Set("XDG_DATA_HOME", std::nullopt);
  env.Set("XDG_CONFIG_HOME", "relative/ignored");
  EXPECT_EQ(WindowsDirectory(), Home() + ".local/share/");
  EXPECT_EQ(WindowsSystemDirectory(), Home() + ".config/vorlan-bible/system/");
  EXPECT_TRUE(hooks.messages.shown.empty());
}

TEST_F(WinSysTest, TempFolderIsPrivate) {
  const std::string run = box.root() + "run/vorlan-bible/";
  EXPECT_EQ(WindowsTempDirectory(), run);
  struct stat st;
  ASSERT_EQ(stat(run.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  chmod(run.c_str(), 0777);  // widened by someone: narrowed again
  EXPECT_EQ(WindowsTempDirectory(), run);
  ASSERT_EQ(stat(run.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // A link in its place is not followed: the cache folder is used instead.
  std::filesystem::remove_all(run);
  const std::string elsewhere = box.Dir("elsewhere");
  std::filesystem::create_directory_symlink(elsewhere, box.root() + "run/vorlan-bible");
  const std::string cache = box.root() + "home/.cache/vorlan-bible/tmp/";
  EXPECT_EQ(WindowsTempDirectory(), cache);

  env.Set("XDG_RUNTIME_DIR", std::nullopt);
  EXPECT_EQ(WindowsTempDirectory(), cache);
  ASSERT_EQ(stat(cache.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(WinSysTest, ProgramFilesFromTheStoreElseOpt) {
  EXPECT_EQ(WindowsProgramFilesDirectory(), "/opt/");
  ASSERT_TRUE(RegistryWriteA("ProgramFilesDir", "/srv/programs", "\\Software\\Microsoft\\Windows\\CurrentVersion",
                             RegRoot::LocalMachine));
  EXPECT_EQ(WindowsProgramFilesDirectory(), "/srv/programs/");
}

TEST_F(WinSysTest, ShellFoldersFallBackToXdg) {
  EXPECT_EQ(WindowsUserDataFilesDirectory(), box.root() + "home/Documents/");
  EXPECT_EQ(WindowsCommonDataFilesDirectory(), box.root() + "home/Documents/");
  EXPECT_EQ(WindowsUserApplicationDataFilesDirectory(), box.root() + "home/.config/");
  EXPECT_EQ(WindowsProgramLinkDirectory(), box.root() + "home/.local/share/applications/");
  EXPECT_TRUE(Logged("Registry Open Failed for Key: Personal"));
  EXPECT_TRUE(Logged("Registry Open Failed for Key: Common Startup"));

  // The desktop: the variable, else user-dirs.dirs, else HOME/Desktop.
  env.Set("XDG_DESKTOP_DIR", box.root() + "desk");
  EXPECT_EQ(WindowsDeskTopDirectory(), box.root() + "desk/");
  env.Set("XDG_DESKTOP_DIR", std::nullopt);
  EXPECT_EQ(WindowsDeskTopDirectory(), Home() + "Desktop/");
  box.Write("home/.config/user-dirs.dirs",
            "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
            "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
  EXPECT_EQ(WindowsDeskTopDirectory(), Home() + "Schreibtisch/");
  env.Set("XDG_DOCUMENTS_DIR", std::nullopt);
  EXPECT_EQ(WindowsUserDataFilesDirectory(), Home() + "Dokumente/");
}

TEST_F(WinSysTest, ShellFoldersFromTheStoreComeFirst) {
  Shell(RegRoot::CurrentUser, "Personal", "/data/u/docs");
  Shell(RegRoot::CurrentUser, "AppData", "/data/u/appdata/");
  Shell(RegRoot::LocalMachine, "Common AppData", "/data/all/appdata");
  Shell(RegRoot::LocalMachine, "Common Desktop", "/data/all/desktop");
  Shell(RegRoot::LocalMachine, "Common Startup", "/data/all/Start Menu/Programs/Startup");
  Shell(RegRoot::CurrentUser, "Programs", "/data/u/programs");
  EXPECT_EQ(WindowsUserDataFilesDirectory(), "/data/u/docs/");
  EXPECT_EQ(WindowsUserApplicationDataFilesDirectory(), "/data/u/appdata/");
  EXPECT_EQ(WindowsCommonDataFilesDirectory(), "/data/all/appdata/");  // without "Common Documents"
  Shell(RegRoot::LocalMachine, "Common Documents", "/data/all/docs");
  EXPECT_EQ(WindowsCommonDataFilesDirectory(), "/data/all/docs/");
  EXPECT_EQ(WindowsDeskTopDirectory(), "/data/all/desktop/");
  EXPECT_EQ(WindowsProgramLinkDirectory(), "/data/all/Start Menu/Programs/");  // above "Common Startup"
  gIsWinNT = false;
  EXPECT_EQ(WindowsProgramLinkDirectory(), "/data/u/programs/");
}

TEST_F(WinSysTest, WithoutHomeTheAccountsHomeFolderAnswers) {
  // No HOME and no XDG variables: the account's home folder stands in.
  env.Set("XDG_DOCUMENTS_DIR", std::nullopt);
  env.Set("XDG_CONFIG_HOME", std::nullopt);
  env.Set("XDG_DATA_HOME", std::nullopt);
  env.Set("HOME", std::nullopt);
  passwd* pw = getpwuid(getuid());
  ASSERT_NE(pw, nullptr);
  std::string home = pw->pw_dir;
  if (home.back() != '/') home += '/';
  EXPECT_EQ(WindowsDirectory(), home + ".local/share/");
}

TEST_F(WinSysTest, UnitEndClearsTheLog) {
  StartupLog("line");
  ASSERT_FALSE(gStartupLogList.empty());
  FinalWinSys();
  EXPECT_TRUE(gStartupLogList.empty());
  EXPECT_TRUE(gStartupLogPath.empty());
}

}  // namespace
