// labels: unit foundation
// The registry over the INI store: both roots, the exact log lines, deletes with sub-keys,
// writes of a user who is not the administrator, the install path and the font values.
#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "foundation/messages/startuplog.h"
#include "foundation/system/winsys_system.h"
#include "platform/inistore.h"
#include "support/recorders.h"
#include "support/sandbox.h"

namespace {

const std::string kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\VorlanBible";

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    program = box.Dir("program");
    plat::SetProgramFolder(program);
    InitialWinSys();
    SetStartupLogPath(box.Dir("user"), false);
  }
  void TearDown() override {
    FinalWinSys();
    plat::SetProgramFolder("");
  }
  std::string MachineFile() const { return program + "Registry.ini"; }
  std::string UserFile() const { return box.root() + "home/.config/vorlan-bible/registry.ini"; }
  int LogCount(const std::string& line) const {
    return static_cast<int>(std::count(gStartupLogList.begin(), gStartupLogList.end(), line));
  }
  static std::string Value(plat::StoreRoot root, const std::string& key, const std::string& name) {
    std::string v;
    plat::RegReadValue(root, key, name, v);
    return v;
  }

  vrntest::Sandbox box;
  vrntest::RecordingHooks hooks;
  std::string program;
};

TEST(IniStoreTest, ValuesSurviveSaveAndLoadByteForByte) {
  vrntest::Sandbox box;
  const std::string file = box.root() + "store.ini";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"UninstallString", "\"/opt/Bible/VrnDel\" \"VorlanBible\" \"Vorlan Bible\""},
      {"Back\\slash", "C:\\Program Files\\x\\"},
      {"Lines", "one\r\ntwo\nthree"},
      {"Blanks", "  padded  "},
      {"Empty", ""},
      {"Equals=in name", "a=b"},
      {"Control", std::string("\x01\x1f\x7f\t", 4)},
      {"Caf\xe9", "\xc0\xff\x80 1252 bytes"},
      {"[Bracket]", "; not a comment"},
  };
  plat::IniStore out;
  ASSERT_TRUE(out.Load(file));
  for (const auto& [name, value] : cases) out.Write("\\Software\\Test", name, value);
  ASSERT_TRUE(out.Save());

  plat::IniStore in;
  ASSERT_TRUE(in.Load(file));
  for (const auto& [name, value] : cases) {
    std::string got;
    EXPECT_TRUE(in.Read("Software\\Test", name, got)) << name;
    EXPECT_EQ(got, value) << name;
  }
  EXPECT_EQ(in.ValueNames("software/test").size(), cases.size());
}

TEST(IniStoreTest, KeysAndNamesWithoutCaseAndHandWrittenLines) {
  plat::IniStore s;
  s.Parse("; comment\n[\\SOFTWARE\\Vendor\\]\r\nPlain = unquoted value\n\"Quoted\"=\"x\"\n"
          "[software\\vendor]\nSecond=2\n[Software\\Vendor\\Sub\\Deeper]\nA=1\n");
  std::string v;
  EXPECT_TRUE(s.Read("Software\\Vendor", "plain", v));
  EXPECT_EQ(v, "unquoted value");
  EXPECT_TRUE(s.Read("software/VENDOR", "QUOTED", v));
  EXPECT_EQ(v, "x");
  EXPECT_TRUE(s.Read("Software\\Vendor", "second", v));  // a repeated section joins the first
  EXPECT_EQ(v, "2");
  EXPECT_TRUE(s.KeyExists("software\\vendor\\sub"));  // a parent of an existing key exists
  EXPECT_FALSE(s.KeyExists("Software\\Vend"));
  EXPECT_FALSE(s.Read("Software\\Vendor\\Sub", "A", v));  // but holds no values

  s.Write("SOFTWARE\\VENDOR", "PLAIN", "new");  // same value, other spelling: replaced
  EXPECT_EQ(s.ValueNames("Software\\Vendor").size(), 3u);
  EXPECT_TRUE(s.Read("Software\\Vendor", "Plain", v));
  EXPECT_EQ(v, "new");
}

TEST(IniStoreTest, DeleteKeyTakesSubKeysButNotNamesWithTheSamePrefix) {
  plat::IniStore s;
  s.Write("A\\VorlanBible", "v", "1");
  s.Write("A\\VorlanBible\\Sub", "v", "2");
  s.Write("A\\VorlanBible\\Sub\\Deeper", "v", "3");
  s.Write("A\\VorlanBible2", "v", "4");
  s.Write("A", "v", "5");
  EXPECT_TRUE(s.DeleteKey("a\\vorlanbible"));
  EXPECT_FALSE(s.KeyExists("A\\VorlanBible"));
  EXPECT_FALSE(s.KeyExists("A\\VorlanBible\\Sub\\Deeper"));
  EXPECT_TRUE(s.KeyExists("A\\VorlanBible2"));
  EXPECT_TRUE(s.KeyExists("A"));
  EXPECT_FALSE(s.DeleteKey("A\\VorlanBible"));
  EXPECT_FALSE(s.DeleteKey(""));  // never the whole root
  EXPECT_TRUE(s.KeyExists("A"));
}

TEST_F(RegistryTest, WriteAndReadBothRootsWithTheLogLines) {
  EXPECT_TRUE(RegistryWriteA("DisplayName", "Vorlan Bible 10.00.04", RegistryVRNPath, RegRoot::LocalMachine));
  EXPECT_EQ(LogCount("Registry Updated for Key: DisplayName Value: \"Vorlan Bible 10.00.04\""), 1);
  EXPECT_EQ(Value(plat::StoreRoot::Machine, kUninstallKey, "displayname"), "Vorlan Bible 10.00.04");
  EXPECT_FALSE(std::filesystem::exists(UserFile()));

  // A value only in the machine root is found; a user value hides it.
  EXPECT_EQ(RegistryRead("DisplayName"), "Vorlan Bible 10.00.04");
  EXPECT_EQ(LogCount("Registry Open Failed for Key: DisplayName"), 1);  // no user key yet
  EXPECT_TRUE(RegistryWriteA("DisplayName", "Mine", RegistryVRNPath, RegRoot::CurrentUser));
  EXPECT_EQ(RegistryRead("DisplayName"), "Mine");
  EXPECT_EQ(LogCount("Registry Open Failed for Key: DisplayName"), 1);

  // A missing value of an existing key is empty without a log line; a missing key logs.
  gStartupLogList.clear();
  EXPECT_EQ(RegistryRead("NoSuchValue"), "");
  EXPECT_TRUE(gStartupLogList.empty());
  EXPECT_EQ(RegistryReadA("X", "\\Software\\Nowhere", RegRoot::CurrentUser), "");
  EXPECT_EQ(RegistryReadA("X", "\\Software\\Nowhere", RegRoot::LocalMachine), "");
  EXPECT_EQ(LogCount("Registry Open Failed for Key: X"), 2);
  EXPECT_TRUE(hooks.messages.shown.empty());
}

TEST_F(RegistryTest, NeitherRootHoldingTheValueLogsOneLinePerMissingKey) {
  EXPECT_EQ(RegistryRead("InstallPath"), "");
  EXPECT_EQ(LogCount("Registry Open Failed for Key: InstallPath"), 2);
}

TEST_F(RegistryTest, WriteRootFollowsTheAdministratorFlag) {
  struct Case {
    bool administrator, useRoot;
    plat::StoreRoot lands;
  } cases[] = {
      {false, true, plat::StoreRoot::User},
      {false, false, plat::StoreRoot::User},
      {true, true, plat::StoreRoot::Machine},
      {true, false, plat::StoreRoot::User},
  };
  int n = 0;
  for (const Case& c : cases) {
    gIsAdministrator = c.administrator;
    const std::string name = "Value" + std::to_string(++n);
    EXPECT_EQ(RegistryRootKey(), c.administrator ? RegRoot::LocalMachine : RegRoot::CurrentUser);
    EXPECT_TRUE(RegistryWrite(name, "v", c.useRoot));
    const plat::StoreRoot other = c.lands == plat::StoreRoot::User ? plat::StoreRoot::Machine : plat::StoreRoot::User;
    EXPECT_EQ(Value(c.lands, kUninstallKey, name), "v") << n;
    EXPECT_EQ(Value(other, kUninstallKey, name), "") << n;
  }
}

// A process that may not change the program folder cannot write the machine root: the
// write fails with the open-failed log line and the message box, the user root still works.
TEST_F(RegistryTest, NonAdministratorCannotWriteTheMachineRoot) {
  ASSERT_TRUE(RegistryWriteA("Old", "kept", RegistryVRNPath, RegRoot::LocalMachine));
  const std::string before = vrntest::Sandbox::Read(MachineFile());
  const bool asRoot = geteuid() == 0;
  if (asRoot) {
    // The child runs as nobody: it can enter the sandbox and write the user side only.
    chmod(box.root().c_str(), 0755);
    for (const char* d : {"home", "home/.config", "user"}) chmod((box.root() + d).c_str(), 0777);
    chmod((box.root() + "user/Startup.Log").c_str(), 0666);
  } else {
    chmod(program.c_str(), 0555);
  }
  fflush(nullptr);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (asRoot && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
    int failures = 0;
    InitialWinSys();
    if (Is_Administrator() || IsAdministrator()) failures |= 1;
    gStartupLogList.clear();
    hooks.messages.shown.clear();
    if (RegistryWriteA("New", "v", RegistryVRNPath, RegRoot::LocalMachine)) failures |= 2;
    if (gStartupLogList != std::vector<std::string>{"Registry Update Open Failed for Key: New Value: \"v\""})
      failures |= 4;
    if (hooks.messages.shown.size() != 1 ||
        hooks.messages.shown[0].text != "Registry Write Failed for Key: New Value: \"v\"" ||
        hooks.messages.shown[0].caption != "RegistryWrite")
      failures |= 8;
    if (!RegistryWrite("New", "v", true)) failures |= 16;  // goes to the user root
    if (RegistryDelete("", true)) failures |= 32;
    _exit(failures);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  chmod(program.c_str(), 0755);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "failed checks bit mask";
  EXPECT_EQ(vrntest::Sandbox::Read(MachineFile()), before);
  EXPECT_EQ(Value(plat::StoreRoot::User, kUninstallKey, "New"), "v");
}

TEST_F(RegistryTest, FailedUserWriteShowsTheBoxWithoutTheMachineLine) {
  // The user root's folder cannot be made: a file stands where it should be.
  box.Write("home/.config/vorlan-bible", "not a folder");
  EXPECT_FALSE(RegistryWriteA("A", "b", RegistryVRNPath, RegRoot::CurrentUser));
  EXPECT_EQ(LogCount("Registry Update Open Failed for Key: A Value: \"b\""), 0);
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_EQ(hooks.messages.shown[0].text, "Registry Write Failed for Key: A Value: \"b\"");
}

TEST_F(RegistryTest, DeleteTakesTheKeyWithSubKeysInOneRoot) {
  ASSERT_TRUE(RegistryWriteA("A", "1", RegistryVRNPath, RegRoot::LocalMachine));
  ASSERT_TRUE(RegistryWriteA("B", "2", std::string(RegistryVRNPath) + "\\Sub", RegRoot::LocalMachine));
  ASSERT_TRUE(RegistryWriteA("A", "1", RegistryVRNPath, RegRoot::CurrentUser));
  ASSERT_TRUE(RegistryWriteA("C", "3", "\\Software\\Other", RegRoot::LocalMachine));

  EXPECT_TRUE(RegistryDelete("", true));  // empty = the program's key
  EXPECT_FALSE(plat::RegKeyExists(plat::StoreRoot::Machine, kUninstallKey));
  EXPECT_FALSE(plat::RegKeyExists(plat::StoreRoot::Machine, kUninstallKey + "\\Sub"));
  EXPECT_EQ(Value(plat::StoreRoot::Machine, "Software\\Other", "C"), "3");
  EXPECT_EQ(Value(plat::StoreRoot::User, kUninstallKey, "A"), "1");
  EXPECT_FALSE(RegistryDelete("", true));
  EXPECT_TRUE(RegistryDelete(RegistryVRNPath, false));
  EXPECT_FALSE(plat::RegKeyExists(plat::StoreRoot::User, kUninstallKey));
}

TEST_F(RegistryTest, UnitStartRemovesTheObsoleteKeyOnly) {
  ASSERT_TRUE(RegistryWriteA("X", "1", "\\Software\\Microsoft\\Windows\\CurrentVersion\\VorlanBible",
                             RegRoot::LocalMachine));
  ASSERT_TRUE(RegistryWriteA("Y", "2", "\\Software\\Microsoft\\Windows\\CurrentVersion\\VorlanBible\\Deep",
                             RegRoot::LocalMachine));
  ASSERT_TRUE(RegistryWriteA("Z", "3", RegistryVRNPath, RegRoot::LocalMachine));
  InitialWinSys();
  EXPECT_FALSE(plat::RegKeyExists(plat::StoreRoot::Machine, "Software\\Microsoft\\Windows\\CurrentVersion\\VorlanBible"));
  EXPECT_EQ(Value(plat::StoreRoot::Machine, kUninstallKey, "Z"), "3");

  // With nothing to delete the machine file is not rewritten at every start.
  struct stat a, b;
  ASSERT_EQ(stat(MachineFile().c_str(), &a), 0);
  InitialWinSys();
  ASSERT_EQ(stat(MachineFile().c_str(), &b), 0);
  EXPECT_EQ(a.st_ino, b.st_ino);
}

TEST_F(RegistryTest, InstallPathIsTheUninstallStringBeforeTheUninstallerName) {
  const std::pair<std::string, std::string> cases[] = {
      {"\"/opt/Bible/VrnDel\" \"VorlanBible\" \"Vorlan Bible\" \"/home/u/Documents/Bible/\" \"/srv/b/\"",
       "/opt/Bible/"},
      {"/opt/Bible/vrndel.exe", "/opt/Bible/"},
      {"/opt/My VRNDEL Copy/VrnDel", "/opt/My VRNDEL Copy/"},  // the name in a folder name is no file name
      {"/opt/Bible/Uninstall", ""},
      {"", ""},
  };
  for (const auto& [uninstall, expected] : cases) {
    ASSERT_TRUE(RegistryWriteA("UninstallString", uninstall, RegistryVRNPath, RegRoot::LocalMachine));
    EXPECT_EQ(GetInstallPath(), expected) << uninstall;
  }
  // The user's entry comes first.
  ASSERT_TRUE(RegistryWriteA("UninstallString", "/home/u/Bible/VrnDel", RegistryVRNPath, RegRoot::CurrentUser));
  EXPECT_EQ(GetInstallPath(), "/home/u/Bible/");
}

TEST_F(RegistryTest, FontValuesUnderTheMachineFontKey) {
  EXPECT_EQ(GetFontRegistryKey(), "\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts");
  EXPECT_FALSE(IsFontInstalled("Vorlan Greek", "vgreek.ttf"));
  EXPECT_TRUE(AddFontToRegistry("Vorlan Greek", "VGreek.TTF"));
  EXPECT_EQ(Value(plat::StoreRoot::Machine, "Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts", "Vorlan Greek"),
            "VGreek.TTF");
  EXPECT_TRUE(IsFontInstalled("VORLAN GREEK", "vgreek.ttf"));
  EXPECT_FALSE(IsFontInstalled("Vorlan Greek", "other.ttf"));
  gStartupLogList.clear();
  EXPECT_TRUE(AddFontToRegistry("Vorlan Greek", "vgreek.ttf"));  // already there: nothing written
  EXPECT_TRUE(gStartupLogList.empty());
  gIsWinNT = false;
  EXPECT_EQ(GetFontRegistryKey(), "\\Software\\Microsoft\\Windows\\CurrentVersion\\Fonts");
}

}  // namespace
