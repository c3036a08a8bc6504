// labels: unit setup
// The setup launcher: its role by its own file name, the version of a display name, the table
// of what it does for an installed program and an install source, the module load for a
// current installation, the packed program expanded into a fresh private folder, and the
// autorun of an older CD.
#include <sys/stat.h>
#include <utime.h>

#include "support/szddwriter.h"
#include "uninstall_support.h"

namespace {

namespace fs = std::filesystem;
using vrndeltest::VrnDelFixture;

class LauncherTest : public VrnDelFixture {
 protected:
  std::string source;
  void SetUp() override {
    VrnDelFixture::SetUp();
    source = box.Dir("cd");
  }
  void InstallFiles(bool packed = false) {
    for (const char* f : {"Install.Msg", "Common.801", "LangENG.801"}) box.Write(std::string("cd/") + f, "x");
    box.Write(packed ? "cd/Vrn.Ex_" : "cd/Vrn", packed ? vrntest::SzddPack("the packed program", true) : "the program");
  }
  void Registered(const std::string& displayName, bool program) {
    ASSERT_TRUE(plat::RegWriteValue(plat::StoreRoot::User, RegistryVRNPath, "DisplayName", displayName));
    ASSERT_TRUE(plat::RegWriteValue(plat::StoreRoot::User, RegistryVRNPath, "UninstallString",
                                    hd + "VrnDel \"Vorlan Bible\" \"Vorlan Bible\" \"" + ud + "\" \"" + sd + "\""));
    fs::create_directories(hd);
    fs::create_directories(ud);
    if (program) box.Write(Rel(hd + "Vrn"), "installed");
  }
};

TEST_F(LauncherTest, TheRoleIsTheFilesOwnName) {
  struct Case {
    std::string path;
    bool uninstaller;
  };
  for (const Case& c : {Case{"/opt/vb/VrnDel", true}, Case{"/opt/vb/VRNDEL", true}, Case{"/opt/vb/vrndel-2", true},
                        Case{"/media/cd/VrnSetup", false}, Case{"/home/u/vrndel/VrnSetup", false},
                        Case{"/home/u/vrndel", true}})
    EXPECT_EQ(vrndel::IsUninstallerName(c.path), c.uninstaller) << c.path;
}

TEST_F(LauncherTest, TheVersionIsTheLastTokensDigits) {
  struct Case {
    std::string name;
    long long n;
  };
  for (const Case& c : {Case{"Vorlan Bible 10.00.04", 10000400}, Case{"Vorlan Bible 8.00.03", 8000300},
                        Case{"Vorlan Bible 2006 10.00.04", 10000400}, Case{"Vorlan Bible", 0},
                        Case{"Vorlan Bible 1234567890123", 0}, Case{"VB 7.00.01", 7000100}})
    EXPECT_EQ(vrndel::DisplayNameVersion(c.name), c.n) << c.name;
}

TEST_F(LauncherTest, WhatItDoesForAnInstallationAndASource) {
  const std::string download = ". Download latest program from https://www.vorlan.test/download.html and reinstall.";
  struct Case {
    std::string displayName;
    bool files, program;
    bool full;
    std::string box;  // "" for none
  };
  const std::vector<Case> cases = {
      {"", true, false, true, ""},
      {"", false, false, false, "Program install files missing (2) <> <" + download},
      {"Vorlan Bible 8.00.03", true, false, true, ""},
      {"Vorlan Bible 8.00.03", false, true, false, "Current Vorlan Bible Program too old to install modules" + download},
      {"Vorlan Bible 10.00.04", true, true, true, ""},
      {"Vorlan Bible 10.00.04", false, true, false, ""},  // the module load
      {"Vorlan Bible 10.00.04", true, false, true, ""},
      {"Vorlan Bible 10.00.04", false, false, false, "Program not properly installed" + download},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.displayName + (c.files ? " files" : "") + (c.program ? " program" : ""));
    fs::remove_all(source);
    fs::remove_all(hd);
    fs::remove(plat::RegistryFile(plat::StoreRoot::User));
    box.Dir("cd");
    if (c.files) InstallFiles();
    if (!c.displayName.empty()) Registered(c.displayName, c.program);
    services.shown.clear();
    EXPECT_EQ(vrndel::CheckInstalledVersion(source), c.full);
    if (c.box.empty()) {
      EXPECT_TRUE(services.shown.empty());
    } else {
      ASSERT_EQ(services.shown.size(), 1u);
      EXPECT_EQ(services.shown[0].text, c.box);
      EXPECT_EQ(services.shown[0].caption, "Check Startup");
    }
  }
}

TEST_F(LauncherTest, AnUnreadableRegistryIsSaidAndCountsAsNoInstallation) {
  Registered("Vorlan Bible 10.00.04", true);
  const std::string store = plat::RegistryFile(plat::StoreRoot::User);
  fs::remove(store);
  fs::create_directories(store);  // no file to read
  InstallFiles();
  EXPECT_TRUE(vrndel::CheckInstalledVersion(source));
  ASSERT_EQ(services.shown.size(), 1u);
  EXPECT_EQ(services.shown[0].text, "Error accessing VRN Windows' Registry");
  EXPECT_EQ(services.shown[0].caption, "Setup Error");
}

TEST_F(LauncherTest, ModulesForACurrentInstallationWaitInAutoLoad) {
  Registered("Vorlan Bible 10.00.04", true);
  for (const char* f : {"Greek.101", "Greek.102", "Hebrew.801", "LangGER.801", "Common.801", "betaeng.801",
                        "Install.801", "Readme801.txt", ".hidden.801"})
    box.Write(std::string("cd/") + f, "x");
  EXPECT_EQ(vrndel::RunSetupLauncher(source + "VrnSetup", ""), 0);
  EXPECT_EQ(vrntest::Sandbox::Read(ud + "AutoLoad.Lst"), source + "Greek.101\r\n" + source + "Hebrew.801\r\nSetup 2.0\r\n");
  EXPECT_EQ(services.started, (std::vector<std::vector<std::string>>{{hd + "Vrn", "in " + hd}}));
}

TEST_F(LauncherTest, APackedProgramRunsFromAFreshPrivateFolder) {
  InstallFiles(true);
  EXPECT_EQ(vrndel::RunSetupLauncher(source + "VrnSetup", ""), 0);
  ASSERT_EQ(services.started.size(), 1u);
  const std::vector<std::string> argv = services.started[0];
  ASSERT_EQ(argv.size(), 3u);
  const std::string folder = argv[0].substr(0, argv[0].size() - 3);
  EXPECT_EQ(argv[0], folder + "Vrn");
  EXPECT_EQ(argv[1], source);  // the source as one argument, blanks and all
  EXPECT_EQ(argv[2], "in " + folder);
  EXPECT_EQ(folder.rfind(WindowsTempDirectory() + "vrn-setup-", 0), 0u) << folder;
  struct stat st {};
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(vrntest::Sandbox::Read(folder + "Vrn"), "the packed program");
  // A second run gets a folder of its own.
  EXPECT_EQ(vrndel::RunSetupLauncher(source + "VrnSetup", ""), 0);
  ASSERT_EQ(services.started.size(), 2u);
  EXPECT_NE(services.started[1][0], argv[0]);
}

TEST_F(LauncherTest, AnAutorunOfAnOlderCdDoesNothing) {
  InstallFiles();
  Registered("Vorlan Bible 10.00.04", true);
  const utimbuf old{1000000000, 1000000000};
  ASSERT_EQ(::utime((source + "Vrn").c_str(), &old), 0);
  EXPECT_EQ(vrndel::RunSetupLauncher(source + "VrnSetup", "AutoRun"), 0);
  EXPECT_TRUE(services.started.empty());
  // Without "autorun" the user asked for it: the setup starts.
  EXPECT_EQ(vrndel::RunSetupLauncher(source + "VrnSetup", ""), 0);
  EXPECT_EQ(services.started, (std::vector<std::vector<std::string>>{{source + "Vrn", source, "in " + source}}));
}

}  // namespace
