// labels: unit messages
// The configuration store: the INI file rules, the program administrator, the registry
// section, the run numbers, the two copies and the flags with their defaults.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/config/configur.h"
#include "foundation/config/inifile.h"
#include "foundation/vrntypes.h"
#include "foundation/system/winsys_system.h"
#include "support/recorders.h"
#include "support/recorders_ext.h"
#include "support/sandbox.h"

namespace {

using vrntest::Sandbox;

ino_t Inode(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST(IniFile, ReadingRules) {
  Sandbox sandbox;
  const std::string file = sandbox.Write("a.ini",
                                         "; kept comment\r\n[Install]\r\n  ScreenReader = 1  \r\nCount=2\r\n"
                                         "Text=abc\r\nZero=0\r\n\r\n[Other]\r\nKey= Value with blanks \r\n");
  const TIniFile ini(file);
  EXPECT_TRUE(ini.ReadBool("INSTALL", "screenreader", false));
  EXPECT_TRUE(ini.ReadBool("Install", "Count", false));     // any non-zero number
  EXPECT_FALSE(ini.ReadBool("Install", "Zero", true));
  EXPECT_TRUE(ini.ReadBool("Install", "Text", true));       // not a number: the default
  EXPECT_FALSE(ini.ReadBool("Install", "Missing", false));
  EXPECT_EQ(ini.ReadString("other", "KEY", ""), "Value with blanks");
  EXPECT_EQ(ini.ReadInteger("Install", "Count", -1), 2);
  EXPECT_EQ(ini.ReadInteger("Install", "Text", -1), -1);
  EXPECT_EQ(ini.ReadSection("Install"), (TStringList{"ScreenReader", "Count", "Text", "Zero"}));
}

TEST(IniFile, WritingKeepsTheRest) {
  Sandbox sandbox;
  const std::string file =
      sandbox.Write("a.ini", "; kept comment\r\n[Install]\r\nScreenReader=1\r\n\r\n[Other]\r\nKey=Value\r\n");
  TIniFile ini(file);
  EXPECT_TRUE(ini.WriteBool("install", "InstallVrnCD2HD", false));
  EXPECT_TRUE(ini.WriteBool("Install", "screenreader", false));
  EXPECT_TRUE(ini.WriteInteger("RunNumber", "ReconfigurationRunNumber", 7));
  EXPECT_EQ(Sandbox::Read(file),
            "; kept comment\r\n[Install]\r\nscreenreader=0\r\nInstallVrnCD2HD=0\r\n\r\n[Other]\r\nKey=Value\r\n"
            "[RunNumber]\r\nReconfigurationRunNumber=7\r\n");
  EXPECT_TRUE(ini.EraseSection("INSTALL"));
  EXPECT_EQ(Sandbox::Read(file), "; kept comment\r\n[Other]\r\nKey=Value\r\n[RunNumber]\r\nReconfigurationRunNumber=7\r\n");
  // Each access sees the file as it is now.
  EXPECT_EQ(TIniFile(file).ReadInteger("RunNumber", "ReconfigurationRunNumber", -1), 7);
}

TEST(IniFile, RegistryBooleanRule) {
  const struct {
    const char* text;
    bool value;
  } cases[] = {{"1", true}, {"T", true}, {"true", true}, {"True", true}, {"10", true},
               {"0", false}, {"F", false}, {"", false}, {" 1", false}, {"yes", false}};
  for (const auto& c : cases) EXPECT_EQ(IniRegistryBool(c.text), c.value) << c.text;
}

TEST(IniFile, TheUserCopyAsTheProgramWritesIt) {
  const struct {
    const char* name;
    std::string bytes;
    bool sound;
  } cases[] = {
      {"empty", "", true},
      {"sections, keys, comments, blanks", "; note\r\n[Install]\r\nScreenReader=1\r\n\r\n  [Registry]  \r\nA= b\tc \r\n", true},
      {"lines ended by LF or CR alone", "[Install]\nScreenReader=1\r[Configure]\n", true},
      {"an end-of-file mark", "[Install]\r\nScreenReader=1\r\n\x1A", true},
      {"code-page text in a value", "[Registry]\r\nSystemSpellingDictionaryFileName=/home/r\xE9my/Fran\xE7" "ais.Dct\r\n", true},
      {"a NUL byte", std::string("[Install]\r\nScreenReader=1\0\r\n", 28), false},
      {"a control byte", "[Install]\r\nScreen\x05Reader=1\r\n", false},
      {"a DEL byte", "[Install]\r\nScreenReader=1\x7F\r\n", false},
      {"cut inside a key", "[Install]\r\nScreenReader=1\r\nInstallVrn", false},
      {"cut inside a section line", "[Install]\r\nScreenReader=1\r\n[Confi", false},
      {"more than a megabyte", "[Registry]\r\nA=" + std::string(1 << 20, 'x') + "\r\n", false},
  };
  for (const auto& c : cases) EXPECT_EQ(UserConfigurationFileSound(c.bytes), c.sound) << c.name;
}

class Configuration : public ::testing::Test {
 protected:
  Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  vrntest::RecordingHooksExt ext;
  std::string admin, user;

  void SetUp() override {
    ResetConfigur();
    gProgramPath = sandbox.Dir("prog");
    gUserDataPath = sandbox.Dir("user");
    gSharedPath = sandbox.Dir("shared");
    gIsWinNT = true;
    gIsAdministrator = false;
    admin = AdministratorConfigurationFileName();
    user = UserConfigurationFileName();
  }
  void TearDown() override {
    ResetConfigur();
    ResetVrnTypes();
    InitialWinSys();
  }
  void WriteAdmin(const std::string& text) { sandbox.Write("prog/User.Ini", text); }
  void WriteUser(const std::string& text) { sandbox.Write("user/User.Ini", text); }
};

TEST_F(Configuration, Paths) {
  EXPECT_EQ(admin, gProgramPath + "User.Ini");
  EXPECT_EQ(user, gUserDataPath + "User.Ini");
  EXPECT_EQ(GetRegistryPath(1), user);
  EXPECT_EQ(GetRegistryPath(0), admin);
  EXPECT_EQ(GetRegistryPath(2), admin);
}

TEST_F(Configuration, AdministratorTable) {
  const std::string me = GetLogonUserName();
  const struct {
    const char* what;
    bool osAdministrator, win9x;
    std::string recorded;
    bool userFolderKnown;
    int state;
    bool recordsMe;
  } cases[] = {
      {"an ordinary account", false, false, "", true, 1, false},
      {"the first administrator", true, false, "", true, 2, true},
      {"the recorded administrator", true, false, me, true, 2, false},
      {"a second administrator", true, false, me + "x", true, 1, false},
      {"Windows 9x overwrites the name", true, true, me + "x", true, 2, true},
      {"no user folder yet", true, false, "", false, 2, false},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(admin);
    std::filesystem::remove(user);
    ResetConfigur();
    gIsAdministrator = c.osAdministrator;
    gIsWinNT = !c.win9x;
    gUserDataPath = c.userFolderKnown ? sandbox.Dir("user") : std::string();
    if (!c.recorded.empty()) WriteAdmin("[Registry]\r\nAdministratorName=" + c.recorded + "\r\n");
    InitialVrnAdministrator();
    EXPECT_EQ(gAdministratorState, c.state) << c.what;
    EXPECT_EQ(IsVrnAdministrator(), c.state == 2) << c.what;
    if (c.recordsMe) {
      EXPECT_EQ(IniRegistryRead("AdministratorName", 1), me) << c.what;
      EXPECT_EQ(IniRegistryRead("AdministratorName", 0), me) << c.what;  // copied over
    } else {
      EXPECT_EQ(IniRegistryRead("AdministratorName", 0), c.recorded) << c.what;
    }
  }
  EXPECT_TRUE(hooks.messages.shown.empty());
}

TEST_F(Configuration, AdministratorFolderDecidesFirst) {
  gIsAdministrator = true;
  WriteAdmin("[Registry]\r\nAdministratorName=" + GetLogonUserName() +
             "\r\n[RunNumber]\r\nAdministratorDirectory=/home/admin/\r\nSharedDirectory=/srv/vrn/\r\n");
  EXPECT_EQ(GetAdministratorDirectoryPath(), "/home/admin/");
  EXPECT_EQ(gAdministratorState, 2);
  EXPECT_EQ(GetSharedDirectoryPath(), "/srv/vrn/");
  gAdministratorState = 1;
  EXPECT_EQ(GetAdministratorDirectoryPath(), "");
  std::filesystem::remove(admin);
  EXPECT_EQ(GetSharedDirectoryPath(), gSharedPath);
}

TEST_F(Configuration, RegistryWrites) {
  WriteUser("[Registry]\r\nScanForAudioCD=1\r\nLoadDefaultDesktop=1\r\n");
  WriteAdmin("[Registry]\r\nScanForAudioCD=0\r\n");
  const std::string userBefore = Sandbox::Read(user), adminBefore = Sandbox::Read(admin);
  const ino_t userInode = Inode(user), adminInode = Inode(admin);
  gAdministratorState = 1;

  // Unchanged: nothing is written.
  IniRegistryWrite("ScanForAudioCD", "1");
  EXPECT_EQ(Inode(user), userInode);
  EXPECT_EQ(Sandbox::Read(user), userBefore);
  // The four keys are written even when unchanged.
  for (const char* key : {"AdministratorName", "LoadDefaultDesktop", "RebuildSystemLibrary", "RebuildSystemDictionary"}) {
    const ino_t before = Inode(user);
    IniRegistryWrite(key, IniRegistryRead(key, 1));
    EXPECT_NE(Inode(user), before) << key;
  }
  IniRegistryWrite("ScanForVrnCD", "0");
  EXPECT_EQ(IniRegistryRead("ScanForVrnCD", 1), "0");
  EXPECT_EQ(IniRegistryRead("ScanForAudioCD", 0), "0");
  // An ordinary user never touches the administrator copy.
  EXPECT_EQ(Inode(admin), adminInode);
  EXPECT_EQ(Sandbox::Read(admin), adminBefore);

  // In an administrator run with a main window every write reaches the administrator copy,
  // stamped with the run number.
  gAdministratorState = 2;
  ext.mainFields.runNumber = 12;
  IniRegistryWrite("LoadDefaultDesktop", "1");
  EXPECT_EQ(Sandbox::Read(admin), Sandbox::Read(user));
  EXPECT_EQ(TIniFile(admin).ReadInteger("RunNumber", "ReconfigurationRunNumber", -1), 12);
  EXPECT_EQ(TIniFile(admin).ReadString("RunNumber", "AdministratorDirectory", ""), gUserDataPath);
  EXPECT_EQ(TIniFile(admin).ReadString("RunNumber", "SharedDirectory", ""), gSharedPath);
  EXPECT_TRUE(hooks.messages.shown.empty());
}

// The modules the tools record for the next start: each kept once (whatever its case), taken
// once, the key then gone; a value written by hand or cut is read within its bounds.
TEST_F(Configuration, NewModulesRecordedForTheNextStartAreTakenOnce) {
  WriteUser("[Registry]\r\nScanForAudioCD=1\r\n");
  EXPECT_TRUE(TakeNewModules().empty());
  EXPECT_TRUE(RecordNewModule("MYB"));
  EXPECT_TRUE(RecordNewModule("KJVS"));
  EXPECT_TRUE(RecordNewModule("myb"));
  EXPECT_FALSE(RecordNewModule(""));
  EXPECT_FALSE(RecordNewModule("TWO WORDS"));
  EXPECT_EQ(Sandbox::Read(user), "[Registry]\r\nScanForAudioCD=1\r\nNewModules=MYB KJVS\r\n");
  EXPECT_EQ(TakeNewModules(), (std::vector<std::string>{"MYB", "KJVS"}));
  EXPECT_EQ(Sandbox::Read(user), "[Registry]\r\nScanForAudioCD=1\r\n");
  EXPECT_TRUE(TakeNewModules().empty());

  std::string many, kept;
  for (std::size_t i = 0; i < kMaxRecordedNewModules + 10; ++i) many += " M" + std::to_string(i);
  const struct {
    const char* what;
    std::string value;
    std::vector<std::string> taken;
  } cases[] = {
      {"blanks around and between", "  A   B ", {"A", "B"}},
      {"a name over 32 characters is left out", std::string(33, 'X') + " C " + std::string(32, 'Y'),
       {"C", std::string(32, 'Y')}},
      {"empty", "", {}},
  };
  for (const auto& c : cases) {
    WriteUser("[Registry]\r\nNewModules=" + c.value + "\r\n");
    EXPECT_EQ(TakeNewModules(), c.taken) << c.what;
    EXPECT_EQ(Sandbox::Read(user), "[Registry]\r\n") << c.what;
  }
  WriteUser("[Registry]\r\nNewModules=" + many + "\r\n");
  const std::vector<std::string> taken = TakeNewModules();
  ASSERT_EQ(taken.size(), kMaxRecordedNewModules);
  EXPECT_EQ(taken.front(), "M0");
  EXPECT_EQ(taken.back(), "M" + std::to_string(kMaxRecordedNewModules - 1));
  // A full record makes room for the newest by dropping the oldest.
  for (std::size_t i = 0; i < kMaxRecordedNewModules; ++i) ASSERT_TRUE(RecordNewModule("N" + std::to_string(i)));
  EXPECT_TRUE(RecordNewModule("LAST"));
  const std::vector<std::string> full = TakeNewModules();
  ASSERT_EQ(full.size(), kMaxRecordedNewModules);
  EXPECT_EQ(full.front(), "N1");
  EXPECT_EQ(full.back(), "LAST");
}

TEST_F(Configuration, RunNumbers) {
  WriteAdmin("[RunNumber]\r\nReconfigurationRunNumber=7\r\n");
  WriteUser("[RunNumber]\r\nReconfigurationRunNumber=5\r\nStale=1\r\n");
  gAdministratorState = 1;
  EXPECT_TRUE(ReconfigureSystem());
  EXPECT_EQ(ext.install.registrations, 1);
  const TIniFile u(user);
  EXPECT_EQ(u.ReadInteger("RunNumber", "ReconfigurationRunNumber", -1), 7);
  EXPECT_FALSE(u.ValueExists("RunNumber", "Stale"));
  EXPECT_FALSE(ReconfigureSystem());  // the next start
  EXPECT_EQ(ext.install.registrations, 1);

  // An administrator run only marks the reconfiguration as pending.
  WriteAdmin("[RunNumber]\r\nReconfigurationRunNumber=8\r\n");
  gAdministratorState = 2;
  EXPECT_FALSE(ReconfigureSystem());
  EXPECT_TRUE(ext.mainFields.administratorRunNumberPending);
  EXPECT_EQ(TIniFile(user).ReadInteger("RunNumber", "ReconfigurationRunNumber", -1), 7);
  // Both missing: -1 and -1 are equal.
  std::filesystem::remove(admin);
  std::filesystem::remove(user);
  EXPECT_FALSE(ReconfigureSystem());
}

TEST_F(Configuration, FlagsAndTheirDefaults) {
  // Plenty of room on the program drive: the copy flags default to true (the audio one
  // only with the audio Bible on a CD); no screen reader.
  ext.audio.onCDDrive = true;
  LoadUserConfiguration();
  EXPECT_TRUE(gConfigInstallVrnCD2HD);
  EXPECT_TRUE(gConfigInstallAudioCD2HD);
  EXPECT_FALSE(gConfigScreenReader);
  EXPECT_FALSE(gConfigInstallSupplementaryCD);
  // A window captioned JAWS, or a screen reader on the accessibility bus.
  hooks.windows.windows = {{"JFWUI2", "JAWS", 5}};
  LoadUserConfiguration();
  EXPECT_TRUE(gConfigScreenReader);
  hooks.windows.windows.clear();
  ext.screenReader.running = true;
  LoadUserConfiguration();
  EXPECT_TRUE(gConfigScreenReader);
  EXPECT_FALSE(HasRoomForCDCopy(1024));
  EXPECT_TRUE(HasRoomForCDCopy(1025));
  EXPECT_TRUE(HasRoomForCDCopy(std::int64_t{3} << 31));  // beyond 32 bits of kilobytes
  // A program drive that does not exist has no room.
  gProgramPath = "q:/prog/";
  LoadUserConfiguration();
  EXPECT_FALSE(gConfigInstallVrnCD2HD);
  EXPECT_FALSE(gConfigInstallAudioCD2HD);

  // Saving rewrites the six flags and keeps the other keys of both sections (a developer's
  // source folder, a key of another version); reading gives the values back.
  WriteUser("[Install]\r\nStale=1\r\n[Configure]\r\nDeveloperSourceFolder=/work/src\r\n[Registry]\r\nScanForVrnCD=1\r\n");
  gConfigScreenReader = true;
  gConfigInstallAudioCD2HD = false;
  gConfigInstallVrnCD2HD = true;
  gConfigInstallSupplementaryCD = true;
  gConfigDoNotShowSplashMenu = true;
  gConfigDoNotShowTutorialMenu = false;
  SaveUserConfiguration();
  EXPECT_EQ(Sandbox::Read(user),
            "[Install]\r\nStale=1\r\nScreenReader=1\r\nInstallAudioCD2HD=0\r\nInstallVrnCD2HD=1\r\n"
            "InstallSupplementryCDMaterial=1\r\n[Configure]\r\nDeveloperSourceFolder=/work/src\r\n"
            "DoNotShowSplashMenu=1\r\nDoNotShowTutorialMenu=0\r\n[Registry]\r\nScanForVrnCD=1\r\n");
  ResetConfigur();
  LoadUserConfiguration();
  EXPECT_TRUE(gConfigScreenReader && gConfigInstallVrnCD2HD && gConfigInstallSupplementaryCD &&
              gConfigDoNotShowSplashMenu);
  EXPECT_FALSE(gConfigInstallAudioCD2HD || gConfigDoNotShowTutorialMenu);
}

TEST_F(Configuration, ADamagedUserCopyIsSetAsideWithWhatStillReads) {
  const std::string trash = sandbox.root() + "home/.local/share/Trash/files/User.Ini";
  const std::string good = "[Install]\r\nScreenReader=1\r\n[Configure]\r\nDoNotShowSplashMenu=1\r\n";
  const std::string damaged = good + "[Registry]\r\nScanFor" + std::string(1, '\0') + "\x13" "VrnCD=1\r\nLoadDefault";
  TakeDamagedFileNotices();

  // A sound copy, or none, is left as it is and nothing is said.
  WriteUser(good);
  CheckUserConfigurationFile();
  EXPECT_EQ(Sandbox::Read(user), good);
  std::filesystem::remove(user);
  CheckUserConfigurationFile();
  EXPECT_FALSE(std::filesystem::exists(user));
  EXPECT_TRUE(TakeDamagedFileNotices().empty());

  // A damaged one goes to the trash byte for byte; the new copy holds the keys that read.
  WriteUser(damaged);
  CheckUserConfigurationFile();
  EXPECT_EQ(Sandbox::Read(trash), damaged);
  EXPECT_EQ(Sandbox::Read(user), good + "[Registry]\r\n");
  std::vector<TDamagedFileNotice> notices = TakeDamagedFileNotices();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].kind, TDamagedFileKind::Settings);
  EXPECT_EQ(notices[0].file, user);
  EXPECT_EQ(notices[0].where, TSetAside::Trash);
  LoadUserConfiguration();
  EXPECT_TRUE(gConfigScreenReader);
  EXPECT_TRUE(gConfigDoNotShowSplashMenu);
  // Said once: the file now in place is sound.
  CheckUserConfigurationFile();
  EXPECT_TRUE(TakeDamagedFileNotices().empty());

  // Without a trash it is renamed beside itself, never over an earlier damaged copy.
  std::filesystem::remove_all(sandbox.root() + "home/.local/share/Trash");
  sandbox.Write("home/.local/share/Trash", "not a folder");
  sandbox.Write("user/User.Ini.bad", "earlier");
  WriteUser(damaged);
  CheckUserConfigurationFile();
  EXPECT_EQ(Sandbox::Read(user + ".bad"), "earlier");
  EXPECT_EQ(Sandbox::Read(user + ".bad2"), damaged);
  EXPECT_EQ(Sandbox::Read(user), good + "[Registry]\r\n");
  notices = TakeDamagedFileNotices();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].where, TSetAside::Renamed);
  EXPECT_EQ(notices[0].keptAt, user + ".bad2");

  // A link is the user's own: read as it is, not moved.
  const std::string elsewhere = sandbox.Write("mine.ini", damaged);
  std::filesystem::remove(user);
  std::filesystem::create_symlink(elsewhere, user);
  CheckUserConfigurationFile();
  EXPECT_TRUE(std::filesystem::is_symlink(user));
  EXPECT_EQ(Sandbox::Read(elsewhere), damaged);
  EXPECT_TRUE(TakeDamagedFileNotices().empty());
}

TEST_F(Configuration, CopiesBetweenTheTwoFiles) {
  // Same length and the same date: a copy that trusted those would skip it.
  WriteUser("[Install]\r\nScreenReader=1\r\n");
  WriteAdmin("[Install]\r\nScreenReader=0\r\n");
  utimbuf times{1000000000, 1000000000};
  ::utime(user.c_str(), &times);
  ::utime(admin.c_str(), &times);
  UpdateAdministratorConfiguration();
  EXPECT_EQ(Sandbox::Read(admin), "[Install]\r\nScreenReader=1\r\n");

  WriteAdmin("[Install]\r\nScreenReader=0\r\n");
  UpdateUserConfiguration();
  EXPECT_EQ(Sandbox::Read(user), "[Install]\r\nScreenReader=0\r\n");
  EXPECT_FALSE(gConfigScreenReader);  // reloaded
  EXPECT_TRUE(hooks.messages.shown.empty());

  // A failed copy keeps the old file and says so.
  std::filesystem::remove(user);
  UpdateAdministratorConfiguration();
  EXPECT_EQ(Sandbox::Read(admin), "[Install]\r\nScreenReader=0\r\n");
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_EQ(hooks.messages.shown[0].text, "UpdateAdministratorConfiguration: From: " + user + " To: " + admin);
  EXPECT_EQ(hooks.messages.shown[0].caption, "Configure");
  EXPECT_EQ(hooks.messages.shown[0].type, 0);  // error
  WriteUser("[Install]\r\nScreenReader=1\r\n");
  std::filesystem::remove(admin);
  UpdateUserConfiguration();
  EXPECT_EQ(Sandbox::Read(user), "[Install]\r\nScreenReader=1\r\n");
  ASSERT_EQ(hooks.messages.shown.size(), 2u);
  EXPECT_EQ(hooks.messages.shown[1].text, "UpdateUserConfiguration: From: " + admin + " To: " + user);
}

}  // namespace
