// labels: unit setup
// The setup phase over a scripted UI and a recording runner: a whole per-user installation
// against its listing, the install files it needs, and the faults of the text built soundly
// (the staged install, Setup.Del, a cancel before the folder page, the registration of the
// automation server, the language archive loop, the uninstall entry, the install source's
// name).
#include <stdlib.h>

#include "engine/catalogue/modulepaths.h"
#include "foundation/cmdline.h"
#include "foundation/shelllnk.h"
#include "foundation/winsys_files.h"
#include "foundation/winsys_system.h"
#include "setup_fixture.h"
#include "shell/startup/startup.h"

namespace {

namespace fs = std::filesystem;
using setuptest::SetupFixture;
using vrntest::Sandbox;

class SetupPhaseTest : public SetupFixture {
 protected:
  int shutdowns = 0;
  bool Run() {
    return setup::DoSetup([this] { ++shutdowns; });
  }
};

TEST_F(SetupPhaseTest, WithoutAnInstallSourceNothingRuns) {
  gSetupPath.clear();
  EXPECT_FALSE(Run());
  EXPECT_TRUE(ui.events.empty());
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(shutdowns, 0);
}

TEST_F(SetupPhaseTest, EachMissingInstallFileHasItsBox) {
  struct Case {
    std::vector<std::string> present;
    std::vector<std::string> boxes;
  };
  const std::string s = source;
  for (const Case& c : {Case{{"Install.Msg", "LangENG.801"}, {"Missing \"" + s + "Common.801\" File"}},
                        Case{{"Common.801"}, {"Missing \"" + s + "Install.Msg\" File", "Missing \"" + s + "Language\" File"}},
                        Case{{}, {"Missing \"" + s + "Install.Msg\" File", "Missing \"" + s + "Common.801\" File",
                                  "Missing \"" + s + "Language\" File"}}}) {
    fs::remove_all(source);
    fs::create_directories(source);
    for (const std::string& f : c.present) sandbox.Write("set/" + f, "x");
    gSetupPath = source;
    ui.boxes.clear();
    ui.events.clear();
    EXPECT_TRUE(Run());
    std::vector<std::string> expected = c.boxes;
    expected.push_back("Damaged Install Disk, Install Aborted");
    EXPECT_EQ(ui.Texts(), expected);
    for (const auto& b : ui.boxes) EXPECT_EQ(b.caption, "Setup <>");
    EXPECT_TRUE(ui.events.empty());  // the program ends without a setup
  }
}

TEST_F(SetupPhaseTest, APerUserInstallation) {
  MakeSource();
  const std::vector<std::string> sourceBefore = Contents(source);
  ASSERT_TRUE(Run());
  EXPECT_EQ(ui.events, (std::vector<std::string>{"backdrop", "directory", "copy"}));
  EXPECT_EQ(ui.colours, (std::vector<setup::TBackdropColour>{setup::TBackdropColour::Yellow, setup::TBackdropColour::Green}))
      << ::testing::PrintToString(ui.Texts());
  EXPECT_TRUE(gSetupOK);
  EXPECT_EQ(shutdowns, 1);
  const std::string hd = HD(), ud = UD();
  EXPECT_EQ(gProgramPath, hd);
  EXPECT_EQ(Listing(hd), (std::vector<std::string>{
                             ".vorlan-bible-folder", ".vorlan-bible-manifest", "Desktop.Idt", "HelpEng.CHM", "HelpEng/",
                             "HelpEng/Contents.html", "Icons/", "Icons/F1.Ico", "Icons/vorlan-bible-256.png",
                             "Icons/vorlan-bible-48.png", "Install.Msg", "Messages.ENG", "Paragrap.Map", "Registry.ini",
                             "User.Ini", "VIReadMe.ENG", "Vrn", "VrnDel", "WhatsNew.ENG"}));
  // The program is the one that ran the setup; the uninstaller is the source's launcher, both
  // runnable.
  EXPECT_EQ(Read(hd + "Vrn"), "the program being run");
  EXPECT_EQ(Read(hd + "VrnDel"), "the launcher");
  EXPECT_EQ(fs::status(hd + "VrnDel").permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
  // Marker and manifest: every entry the setup made, and nothing else.
  std::string role, id;
  ASSERT_TRUE(setup::ReadMarker(hd, role, id));
  EXPECT_EQ(role, "program");
  EXPECT_TRUE(setup::IsMarkedOurs(ud, id));
  EXPECT_TRUE(setup::IsMarkedOurs(sandbox.root() + "home/Documents/Vorlan Bible", id));
  setup::TManifest m;
  ASSERT_TRUE(m.Load(hd));
  EXPECT_EQ(m.id, id);
  EXPECT_EQ(m.source, source);
  std::vector<std::string> entries = m.entries;
  std::sort(entries.begin(), entries.end());
  const std::string data = XdgDataHome();
  std::vector<std::string> expected = {
      data + "applications/vorlan-bible.desktop", data + "dbus-1/services/org.vorlan.VorlanBible.service",
      data + "icons/hicolor/256x256/apps/vorlan-bible.png", data + "icons/hicolor/48x48/apps/vorlan-bible.png",
      sandbox.root() + "home/Desktop/vorlan-bible.desktop", "Desktop.Idt", "HelpEng.CHM", "HelpEng/",
      "HelpEng/Contents.html", "Icons/", "Icons/F1.Ico", "Icons/vorlan-bible-256.png", "Icons/vorlan-bible-48.png",
      "Install.Msg", "Messages.ENG", "Paragrap.Map", "Registry.ini", "User.Ini", "VIReadMe.ENG", "Vrn", "VrnDel",
      "WhatsNew.ENG"};
  std::sort(expected.begin(), expected.end());
  // The service file is written by "/regserver", which the recording runner only records.
  expected.erase(std::find(expected.begin(), expected.end(), data + "dbus-1/services/org.vorlan.VorlanBible.service"));
  EXPECT_EQ(entries, expected);
  EXPECT_EQ(Read(data + "applications/vorlan-bible.desktop"), setup::DesktopEntryText(hd + "Vrn", "Vorlan Bible", id));
  EXPECT_EQ(Read(data + "icons/hicolor/48x48/apps/vorlan-bible.png"), "png48");
  // The uninstall entry: the machine root is the program folder's.
  EXPECT_EQ(Read(hd + "Registry.ini"), "; Vorlan Bible registry\r\n\r\n[Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\VorlanBible]\r\n"
                                         "\"InstallPath\"=\"" + hd + "\"\r\n\"DisplayName\"=\"Vorlan Bible 10.00.04\"\r\n");
  std::string value;
  ASSERT_TRUE(plat::RegReadValue(plat::StoreRoot::User, RegistryVRNPath, "UninstallString", value));
  EXPECT_EQ(value, hd + "VrnDel \"Vorlan Bible\" \"Vorlan Bible\" \"" + ud + "\" \"" + sandbox.root() +
                       "home/Documents/Vorlan Bible/\"");
  ASSERT_TRUE(plat::RegReadValue(plat::StoreRoot::User, RegistryVRNPath, "InstallId", value));
  EXPECT_EQ(value, id);
  // The module archive waits for the first start; the source is as it was.
  EXPECT_EQ(Read(ud + "AutoLoad.Lst"), source + "Aaa.801\r\n");
  EXPECT_EQ(Contents(source), sourceBefore);
  EXPECT_FALSE(fs::exists(ud + "Setup.Del"));  // the program did not run from a temporary copy
  // The automation server, then the installed program in its folder.
  EXPECT_EQ(run.waited, (std::vector<std::vector<std::string>>{{hd + "Vrn", "/regserver"}}));
  EXPECT_EQ(run.started, (std::vector<std::vector<std::string>>{{hd + "Vrn", "in " + hd}}));
  EXPECT_EQ(LogCount("To complete the install, invoking: " + hd + "Vrn, rc=33"), 1);
}

// Removing the old program files before the copy would leave no program after a damaged archive.
TEST_F(SetupPhaseTest, FaultADamagedArchiveLeavesTheInstalledProgramAsItWas) {
  MakeSource();
  ASSERT_TRUE(Run());
  const std::string hd = HD();
  const std::vector<std::string> before = Contents(hd);
  std::string bytes = Read(source + "Common.801");
  bytes[bytes.size() - 1] ^= 0x55;  // the last file's CRC
  sandbox.Write("set/Common.801", bytes);
  setup::ResetSetup();
  setup::SetSetupRunner(&run);
  gSetupMessages.clear();
  ui = setuptest::FakeSetupUi();
  run.waited.clear();
  run.started.clear();
  plat::SetProgramFolder(start);
  WriteProgram(start + "Vrn", "a newer program");
  ASSERT_TRUE(Run());
  EXPECT_FALSE(gSetupOK);
  EXPECT_EQ(Contents(hd), before);
  EXPECT_TRUE(Dialogued("Loading FAILED for Install Archive: Common"));
  EXPECT_EQ(ui.colours.back(), setup::TBackdropColour::Red);
  // The working installation keeps its registration and is not started.
  EXPECT_TRUE(run.waited.empty());
  EXPECT_TRUE(run.started.empty());
}

TEST_F(SetupPhaseTest, FaultSetupDelListsOnlyTheLaunchersTemporaryCopyAfterACommit) {
  MakeSource();
  std::string temp = WindowsTempDirectory() + "vrn-setup-XXXXXX";
  ASSERT_NE(::mkdtemp(temp.data()), nullptr);
  start = temp + "/";
  WriteProgram(start + "Vrn", "the expanded program");
  plat::SetProgramFolder(start);
  // Too little room: nothing is committed, so nothing is listed.
  setup::gFreeSpace = [](const std::string&) { return 8095LL; };
  ASSERT_TRUE(Run());
  EXPECT_FALSE(fs::exists(UD() + "Setup.Del"));
  EXPECT_TRUE(Shown("There is not enough free disk space on " + MountFolder(HD()) + ". The setup needs 1 KB more."));
  setup::ResetSetup();
  setup::SetSetupRunner(&run);
  gSetupMessages.clear();
  plat::SetProgramFolder(start);
  setup::gFreeSpace = [](const std::string&) { return 8096LL; };
  ASSERT_TRUE(Run());
  ASSERT_TRUE(gSetupOK);
  // Exactly the expanded program: never a file of the install source.
  EXPECT_EQ(Read(UD() + "Setup.Del"), start + "Vrn\r\n");
  // The next start deletes it, and the launcher's folder with it.
  BldMsg();
  EXPECT_FALSE(fs::exists(start));
  EXPECT_FALSE(fs::exists(UD() + "Setup.Del"));
}

// A cancel before the folder page must not work on relative paths, and a failed update must
// not unregister the automation server of the working installation.
TEST_F(SetupPhaseTest, FaultACancelBeforeTheFolderPageTouchesNoFolder) {
  MakeSource();
  const std::string cwd = sandbox.Dir("cwd");
  ASSERT_TRUE(SetPath(cwd));
  ui.answers = {false};  // message 21: No
  ASSERT_TRUE(Run());
  EXPECT_FALSE(gSetupOK);
  EXPECT_EQ(ui.events, (std::vector<std::string>{"backdrop"}));
  EXPECT_TRUE(gProgramPath.empty());
  EXPECT_TRUE(fs::is_empty(cwd));
  EXPECT_TRUE(run.waited.empty());
  EXPECT_TRUE(run.started.empty());
  EXPECT_EQ(ui.colours, (std::vector<setup::TBackdropColour>{setup::TBackdropColour::Red}));
  EXPECT_EQ(ui.boxes.back().text, gSetupMessages[5]);
}

TEST_F(SetupPhaseTest, FaultOnlyAProgramFolderWithoutItsProgramLosesTheRegistration) {
  MakeSource();
  fs::remove(source + "VrnSetup");  // the copy fails, before the commit
  ASSERT_TRUE(Run());
  EXPECT_FALSE(gSetupOK);
  EXPECT_TRUE(Shown("Unable to create Uninstall program from :" + source + "VrnSetup"));
  EXPECT_FALSE(fs::exists(HD()));  // the folder the setup made goes again
  // A stale activation file naming the missing program may go; ours is the one to ask.
  EXPECT_EQ(run.waited, (std::vector<std::vector<std::string>>{{start + "Vrn", "/unregserver", HD() + "Vrn"}}));
}

TEST_F(SetupPhaseTest, FaultAnUpdateFromTheProgramFolderKeepsItsProgram) {
  MakeSource();
  ASSERT_TRUE(Run());
  const std::string hd = HD();
  WriteProgram(hd + "Vrn", "the installed program");
  setup::ResetSetup();
  setup::SetSetupRunner(&run);
  gSetupMessages.clear();
  plat::SetProgramFolder(hd);
  ASSERT_TRUE(Run());
  ASSERT_TRUE(gSetupOK);
  EXPECT_EQ(Read(hd + "Vrn"), "the installed program");
  EXPECT_EQ(fs::status(hd + "Vrn").permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
  EXPECT_FALSE(fs::exists(hd + setup::kStageName));
}

// Without a language archive the search must end: Retry looks again, Cancel stops the setup.
TEST_F(SetupPhaseTest, FaultWithoutALanguageArchiveRetryAndCancel) {
  MakeSource();
  fs::remove(source + "LangENG.801");
  sandbox.Write("set/LangGER.801", "not this language");
  // The copy run, for a language with no archive on the source.
  LoadSetupMessages();
  gOpt.Language = "FRE";
  gProgramPath = HD();
  gUserDataPath = UD();
  ui.boxes.clear();
  ui.answers = {true, false};  // Retry, then Cancel
  setup::SetUpFileCopyRun();
  EXPECT_FALSE(gSetupOK);
  const std::string text = "Unable to install Lengxxx.801";
  EXPECT_EQ(std::count_if(ui.boxes.begin(), ui.boxes.end(),
                          [&](const setuptest::ShownBox& b) { return b.text == text && b.kind == setup::TBoxKind::RetryCancel; }),
            2);
  EXPECT_FALSE(fs::exists(HD() + setup::kStageName));
}

TEST_F(SetupPhaseTest, FaultTheUninstallEntryIsReplacedWholeOrKept) {
  MakeSource();
  LoadSetupMessages();
  gProgramPath = sandbox.Dir("Bible");
  gUserDataPath = "/home/u/Documents/Bible/";
  gSharedPath = "/home/u/Documents/Vorlan Bible/";
  plat::SetProgramFolder(gProgramPath);
  gIsAdministrator = false;  // a user of an installation for everybody: all in the user's root
  setup::WriteMarker(gProgramPath, setup::kRoleProgram, "feedfacefeedface");
  ASSERT_TRUE(plat::RegWriteValue(plat::StoreRoot::User, RegistryVRNPath, "Stale", "from an old version"));
  ASSERT_TRUE(plat::RegWriteValue(plat::StoreRoot::User, "Software\\Other", "Kept", "yes"));
  setup::RegisterVorlanBible();
  plat::IniStore store;
  ASSERT_TRUE(store.Load(plat::RegistryFile(plat::StoreRoot::User)));
  std::vector<std::string> names = store.ValueNames(RegistryVRNPath);
  EXPECT_EQ(names, (std::vector<std::string>{"InstallPath", "DisplayName", "UninstallString", "Manifest", "InstallId"}));
  std::string v;
  store.Read(RegistryVRNPath, "UninstallString", v);
  EXPECT_EQ(v, gProgramPath + "VrnDel \"Vorlan Bible\" \"Vorlan Bible\" \"/home/u/Documents/Bible/\" \"/home/u/Documents/Vorlan Bible/\"");
  store.Read(RegistryVRNPath, "DisplayName", v);
  EXPECT_EQ(v, "Vorlan Bible 10.00.04");
  EXPECT_TRUE(store.Read("Software\\Other", "Kept", v));
  // A root that cannot be written keeps its old entry, byte for byte.
  const std::string before = Read(plat::RegistryFile(plat::StoreRoot::User));
  gProgramPath = sandbox.Dir("Elsewhere");
  plat::SetWriteFaultHook([](plat::WriteStep step, const std::string&) { return step == plat::WriteStep::Rename ? EIO : 0; });
  setup::RegisterVorlanBible();
  plat::SetWriteFaultHook(nullptr);
  EXPECT_EQ(Read(plat::RegistryFile(plat::StoreRoot::User)), before);
  EXPECT_EQ(LogCount("Registry Open Failed on Uninstall Update"), 1);
}

// An install source whose folder name holds a blank is one folder, not cut at the blank.
TEST_F(SetupPhaseTest, FaultAnInstallSourceWithABlankIsOneFolder) {
  const std::string folder = sandbox.Dir("My Set");
  SetCommandLine({"Vrn", folder.substr(0, folder.size() - 1)});
  GetSPPath();
  EXPECT_EQ(gSetupPath, folder);
  std::string questioned = folder.substr(0, folder.size() - 1);
  std::replace(questioned.begin(), questioned.end(), ' ', '?');
  SetCommandLine({"Vrn", questioned});
  GetSPPath();
  EXPECT_EQ(gSetupPath, folder);
  SetCommandLine({"Vrn", "Study Desktop"});  // no such folder: a desktop name's first word
  GetSPPath();
  EXPECT_EQ(gSetupPath, "Study/");
}

}  // namespace
