// labels: unit setup
// The setup phase over a scripted UI and a recording runner: a whole per-user installation
// against its listing, the install files it needs, and the faults of the text built soundly
// (the staged install, Setup.Del, a cancel before the folder page, the registration of the
// automation server, the language archive loop, the uninstall entry, the install source's
// name); a setup that does not commit leaving the user data folder alone through the shell's
// shutdown, a user's file in the program folder, an install source without its language, the
// whole system's shared folder, the desktop copy's value, the user's default desktop kept by an
// update.
#include <stdlib.h>

#include "engine/catalogue/biblectl.h"
#include "engine/catalogue/modulepaths.h"
#include "foundation/config/cmdline.h"
#include "foundation/config/configur.h"
#include "foundation/system/shelllnk.h"
#include "foundation/files/winsys_files.h"
#include "foundation/system/winsys_system.h"
#include "setup_fixture.h"
#include "shell/startup/shutdown.h"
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
  // Another run of the setup in this process, as a new start of the program.
  void Again() {
    setup::ResetSetup();
    setup::SetSetupRunner(&run);
    gSetupMessages.clear();
    ui = setuptest::FakeSetupUi();
    run.waited.clear();
    run.started.clear();
    plat::SetProgramFolder(start);
    if (!gBibleCtl) gBibleCtl = new TBibleCtl;
  }
  std::string Rel(const std::string& path) const { return path.substr(sandbox.root().size()); }
  // A folder's files with their bytes, without the setup's own log.
  static std::vector<std::string> WithoutLog(std::vector<std::string> files) {
    files.erase(std::remove_if(files.begin(), files.end(), [](const std::string& f) { return f.rfind("Startup.Log=", 0) == 0; }),
                files.end());
    return files;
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
  Again();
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

// Setup.Del is obeyed only for the setup's own temporary files: the expanded program in the
// launcher's folder goes, with the folder. A line naming anything else (a user's file, a
// pattern of the user's desktops, a way out of the launcher's folder by "..", a launcher
// folder that is a link) is logged and dropped, and its files stay.
TEST_F(SetupPhaseTest, FaultSetupDelRemovesOnlyTheSetupsOwnFiles) {
  gUserDataPath = UD();
  gProgramPath = HD();
  const std::string temp = WindowsTempDirectory();
  std::string launcher = temp + "vrn-setup-XXXXXX";
  ASSERT_NE(::mkdtemp(launcher.data()), nullptr);
  launcher += "/";
  WriteProgram(launcher + "Vrn", "the expanded program");
  WriteProgram(temp + "kept", "beside the launcher's folder");
  const std::string elsewhere = sandbox.Dir("elsewhere");
  WriteProgram(elsewhere + "Vrn", "not the setup's");
  fs::create_directory_symlink(setup::NoSlash(elsewhere), temp + "vrn-setup-linked");
  const std::string mine = sandbox.Write("home/Documents/notes.txt", "mine");
  const std::string desktop = sandbox.Write(Rel(UD()) + "Desktops/Study.Usr", "my desktop");
  const std::vector<std::string> refused = {mine, UD() + "Desktops/*.Usr", launcher + "../kept",
                                            temp + "vrn-setup-linked/Vrn"};
  TStringList lines = {launcher + "Vrn"};
  lines.insert(lines.end(), refused.begin(), refused.end());
  ASSERT_TRUE(SaveToFile(lines, UD() + "Setup.Del", false));
  BldMsg();
  EXPECT_FALSE(fs::exists(launcher));
  EXPECT_FALSE(fs::exists(UD() + "Setup.Del"));
  EXPECT_EQ(Read(mine), "mine");
  EXPECT_EQ(Read(desktop), "my desktop");
  EXPECT_EQ(Read(temp + "kept"), "beside the launcher's folder");
  EXPECT_EQ(Read(elsewhere + "Vrn"), "not the setup's");
  for (const std::string& l : refused) EXPECT_EQ(LogCount("Setup.Del: not a file the setup made, left alone: " + l), 1) << l;
}

// A setup that does not commit writes nothing into the user data folder: No to the question,
// Exit on the folder page or a copy that fails (a damaged Common.801) leave the working
// installation's settings, catalogue and desktops byte for byte, through the shell's own
// shutdown, and write nothing where the setup runs.
TEST_F(SetupPhaseTest, FaultASetupThatDoesNotCommitLeavesTheUserDataFolderAlone) {
  MakeSource();
  ASSERT_TRUE(Run());
  ASSERT_TRUE(gSetupOK);
  const std::string ud = UD();
  sandbox.Write(Rel(ud) + "Desktops/Vorlan Bible DeskTop.Usr",
                "RunNumber=3\r\nDeskTop=Vorlan Bible DeskTop\r\nProgramVersion=2.00.04 June 21, 2006\r\nQSWidth=212\r\n");
  for (const char* f : {"Zuvur.Evu", "Bible.Ctl", "Bible.Ext"})
    sandbox.Write(Rel(ud) + f, std::string("the installed program's ") + f);
  const std::string common = Read(source + "Common.801");
  std::string damaged = common;
  damaged.back() ^= 0x55;
  struct Case {
    std::string name;
    std::deque<bool> answers;
    bool exit, damage;
  };
  for (const Case& c : {Case{"No to the question", {false}, false, false}, Case{"Exit on the folder page", {}, true, false},
                        Case{"a damaged common archive", {}, false, true}}) {
    SCOPED_TRACE(c.name);
    Again();
    ui.answers = c.answers;
    if (c.exit)
      ui.directory = [](setup::TSetupDirectoryState& s) {
        setup::SetupDirectoryCmdExitClick(s);
        return false;
      };
    sandbox.Write("set/Common.801", c.damage ? damaged : common);
    // The program started with the install source: its catalogue is the placeholder.
    SetCommandLine({"Vrn", setup::NoSlash(source)});
    InitialBibleCtl();
    const std::string cwd = sandbox.Dir("cwd " + c.name);
    ASSERT_TRUE(SetPath(cwd));
    const std::vector<std::string> before = WithoutLog(Contents(ud)), sourceBefore = Contents(source);
    ASSERT_TRUE(setup::DoSetup(PShutdown));
    EXPECT_FALSE(gSetupOK);
    EXPECT_EQ(WithoutLog(Contents(ud)), before);
    EXPECT_EQ(Contents(source), sourceBefore);
    EXPECT_TRUE(fs::is_empty(cwd));
  }
}

// The first start rebuilds the default desktop when it is asked to or finds no desktop
// template in the user data folder: after a setup, only where the user has no default desktop.
// An update keeps the user's own byte for byte, and the first start loads it.
TEST_F(SetupPhaseTest, FaultAnUpdateKeepsTheUsersDefaultDesktop) {
  const std::string idt = "; the template of an earlier start\r\n";
  sandbox.Write(Rel(UD()) + "Desktop.Idt", idt);
  MakeSource();
  ASSERT_TRUE(Run());
  ASSERT_TRUE(gSetupOK);
  // A first installation: the default desktop is made.
  EXPECT_EQ(IniRegistryRead("LoadDefaultDesktop", 1), "true");
  EXPECT_FALSE(fs::exists(UD() + "Desktop.Idt"));
  const std::string desktop = UD() + "Desktops/Vorlan Bible DeskTop.Usr";
  const std::string mine = "RunNumber=7\r\nDeskTop=Vorlan Bible DeskTop\r\nProgramVersion=2.00.04 June 21, 2006\r\n"
                           "QSWidth=300\r\n[MdiChild Form]\r\nNoteNmbr=23146\r\n[MdiChild End]\r\n";
  sandbox.Write(Rel(desktop), mine);
  sandbox.Write(Rel(UD()) + "Desktop.Idt", idt);
  Again();
  ASSERT_TRUE(Run());
  ASSERT_TRUE(gSetupOK);
  EXPECT_EQ(IniRegistryRead("LoadDefaultDesktop", 1), "false");
  EXPECT_EQ(Read(UD() + "Desktop.Idt"), idt);
  EXPECT_EQ(Read(desktop), mine);
}

// A file of the user's in the program folder that an old program's pattern names ("man*.*",
// the old manuals) goes to the trash at the update, under its own place, and the log names
// it; what no pattern names stays.
TEST_F(SetupPhaseTest, FaultAUsersFileAnOldPatternNamesGoesToTheTrash) {
  MakeSource();
  ASSERT_TRUE(Run());
  const std::string hd = HD();
  sandbox.Write(Rel(hd) + "Manna study.txt", "my study");
  sandbox.Write(Rel(hd) + "Psalms study.txt", "another study");
  Again();
  ASSERT_TRUE(Run());
  ASSERT_TRUE(gSetupOK);
  EXPECT_FALSE(fs::exists(hd + "Manna study.txt"));
  EXPECT_EQ(Read(hd + "Psalms study.txt"), "another study");
  const std::string trash = XdgDataHome() + "Trash/";
  EXPECT_EQ(Read(trash + "files/Manna study.txt"), "my study");
  EXPECT_NE(Read(trash + "info/Manna study.txt.trashinfo").find("\nPath=" + hd + "Manna%20study.txt\n"), std::string::npos);
  EXPECT_EQ(LogCount("Setup: moved to the trash: " + hd + "Manna study.txt"), 1);
  const std::vector<std::string> listing = Listing(hd);
  EXPECT_EQ(std::count_if(listing.begin(), listing.end(), [](const std::string& f) { return f.rfind(".vrn-setup", 0) == 0; }), 0)
      << ::testing::PrintToString(listing);
}

// An install source whose language archives Install.Msg does not know gives the setup no texts:
// it stops at once, with one box in English naming the archive, before any page.
TEST_F(SetupPhaseTest, FaultWithoutItsLanguageTheSetupStopsAtOnce) {
  MakeSource();
  fs::rename(source + "LangENG.801", source + "LangXYZ.801");
  ASSERT_TRUE(Run());
  EXPECT_FALSE(gSetupOK);
  EXPECT_EQ(ui.Texts(), (std::vector<std::string>{"The language archive " + source +
                                                  "LangENG.801 cannot be loaded, so the setup has no texts to show. The "
                                                  "setup stops."}));
  EXPECT_EQ(ui.events, (std::vector<std::string>{"backdrop"}));
  EXPECT_FALSE(fs::exists(HD()));
  EXPECT_TRUE(run.waited.empty());
}

// The whole system's shared folder is the one its folder page showed and the setup marked,
// for the administrator's own runs of the program and for every other user's.
TEST_F(SetupPhaseTest, FaultTheWholeSystemsSharedFolderIsTheChosenOne) {
  const std::string prefix = sandbox.Dir("prefix");
  setenv("VRN_TEST_SYSTEM_PREFIX", prefix.c_str(), 1);
  MakeSource();
  ASSERT_TRUE(Run());
  ASSERT_TRUE(gSetupOK) << ::testing::PrintToString(ui.Texts());
  const std::string hd = prefix + "lib/vorlan-bible/", shared = prefix + "share/vorlan-bible/";
  ASSERT_EQ(gSharedPath, shared);
  EXPECT_TRUE(setup::IsMarkedOurs(shared));
  gProgramPath = hd;
  for (const bool administrator : {true, false}) {
    gIsAdministrator = administrator;
    gAdministratorState = administrator ? 2 : 1;
    EXPECT_EQ(GetSDPath(), shared) << administrator;
  }
}

// The uninstall entry names the desktop copy only when the setup made it: a file of the user's
// under its name on the desktop is left alone, and no value names it.
TEST_F(SetupPhaseTest, FaultTheDesktopCopyIsNamedOnlyWhenItIsThere) {
  MakeSource();
  const std::string copy = sandbox.root() + "home/Desktop/vorlan-bible.desktop";
  for (const bool made : {true, false}) {
    SCOPED_TRACE(made);
    Again();
    fs::remove(copy);
    if (!made) sandbox.Write("home/Desktop/vorlan-bible.desktop", "[Desktop Entry]\nName=The user's own\n");
    ASSERT_TRUE(Run());
    ASSERT_TRUE(gSetupOK);
    std::string value;
    EXPECT_EQ(plat::RegReadValue(plat::StoreRoot::User, RegistryVRNPath, "DeskTopShortCut", value) && !value.empty(), made)
        << value;
    if (made) EXPECT_EQ(value, copy);
    EXPECT_EQ(setup::DesktopEntryInstallId(copy).empty(), !made);
    ASSERT_TRUE(plat::RegReadValue(plat::StoreRoot::User, RegistryVRNPath, "ProgramShortCut", value));
  }
}

}  // namespace
