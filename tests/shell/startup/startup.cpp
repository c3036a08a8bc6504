// labels: unit startup shell
// The program's start and end without a window system: the initialiser order, the message
// file choice, Setup.Del, the failure rows of the start-up driver and the shutdown order.
#include "shell/startup/startup.h"

#include <algorithm>
#include <stdexcept>

#include "engine/notes/notes.h"
#include "foundation/config/configur.h"
#include "foundation/files/iolib.h"
#include "foundation/files/winsys_files.h"
#include "shell/startup/autoload.h"
#include "shell/mainwindow/mainstate.h"
#include "shell/startup/shutdown.h"
#include "support/catalogue_support.h"

namespace {

class RecordingHost : public TMainWindowHost {
 public:
  int closed = 0, posted = 0, focused = 0;
  void CloseWindow() override { ++closed; }
  int ClientWidth() const override { return 1200; }
  int WindowWidth() const override { return 1210; }
  int WindowHeight() const override { return 900; }
  void PostInitialization() override { ++posted; }
  void SetBusyCursor(bool) override {}
  void FocusWindow() override { ++focused; }
};

std::string EnglishEntry(const std::string& version = "KJV") {
  std::string text = "ENG " + version + " English \"MS Sans Serif\" \"Courier New\" 0\r\n";
  for (int i = 0; i < 27; ++i) text += "    message " + std::to_string(i) + "\r\n";
  return text;
}

class StartupTest : public cattest::CatalogueTest {
 protected:
  std::string pgm, user;
  RecordingHost host;
  void SetUp() override {
    CatalogueTest::SetUp();
    pgm = gProgramPath = sandbox.Dir("pgm");
    user = gUserDataPath = sandbox.Dir("user");
    gSetupPath.clear();
    gCDPath.clear();
    gSharedPath.clear();
    gSetupMessages.clear();
    InitialDLLNotes();
    ResetAutoLoad();
    gToday = [] { return std::string("20991231"); };
    sandbox.Write("pgm/Install.Msg", EnglishEntry());
    Messages("ENG", vrntest::StandardMessageBodies());
  }
  void TearDown() override {
    MdiForm = nullptr;
    gShutdownProbe = nullptr;
    gConfigureUserSystemRunner = nullptr;
    gSetupMessages.clear();
    CatalogueTest::TearDown();
  }
  void Messages(const std::string& code, const TMessageBodies& bodies, bool damage = false) {
    vrntest::WriteMessageFile(pgm + "Messages." + code,
                              vrntest::MessageFileLines(bodies, damage ? [](TStringList& l) { l[5] += "x"; }
                                                                       : std::function<void(TStringList&)>()));
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (const auto& m : hooks.messages.shown) t.push_back(m.text);
    return t;
  }
  bool Shown(const std::string& text) const {
    const auto t = Texts();
    return std::find(t.begin(), t.end(), text) != t.end();
  }
  bool KeysTrue(std::initializer_list<const char*> keys) const {
    for (const char* k : keys)
      if (IniRegistryRead(k, 1) != "true") return false;
    return true;
  }
  std::string Failure() const { return "FormShow: Initialisation failed; Restart Program <" + pgm + ">"; }
};

TEST(UnitInitialisers, RunInTheirFixedOrderAndAFailureStopsNone) {
  std::vector<std::string> names;
  for (const TInitialiser& i : UnitInitialisers()) names.push_back(i.name);
  EXPECT_EQ(names, (std::vector<std::string>{
                       "InitialVRNTypes", "InitialDLLTypes", "InitialBibleDat", "InitialIOLib", "InitialBibleCtl",
                       "InitialVrnAdministrator", "InitialDebug", "InitialClpBrd", "InitialStartUp", "InitialDLLInit",
                       "InitialDLLNotes", "InitialRandom", "InitialKeyRtns", "InitialCompileModule",
                       "InitialDirectoryBackup", "InitialFloater", "InitialPopRtns", "InitialMwpCntrl",
                       "InitialMigrate"}));
  static std::vector<std::string> ran;
  ran.clear();
  const std::vector<TInitialiser> table = {{"a", [] { ran.push_back("a"); }},
                                           {"b", [] { throw std::runtime_error("no file"); }},
                                           {"c", [] { ran.push_back("c"); }}};
  RunInitialisers(table);
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "c"}));
}

TEST(MenuAccessKeys, HundredCharactersInTheirOrder) {
  const std::string keys = MenuAccessKeys();
  ASSERT_EQ(keys.size(), 100u);
  EXPECT_EQ(keys.substr(0, 36), "1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  EXPECT_EQ(static_cast<unsigned char>(keys[36]), 0xE0);
  EXPECT_EQ(static_cast<unsigned char>(keys[67]), 0xFF);
  EXPECT_EQ(static_cast<unsigned char>(keys[68]), 0xC0);
  EXPECT_EQ(static_cast<unsigned char>(keys[99]), 0xDF);
}

TEST_F(StartupTest, OptInitSetsPrinterAndColourDefaults) {
  gOpt.PrinterLineSize = 1;
  gOpt.BackgroundColour[4] = 7;
  gMainVersion = 3;
  OptInit();
  EXPECT_EQ(gOpt.Printer, "PRN");
  EXPECT_EQ(gOpt.PrinterLineSize, 65);
  EXPECT_EQ(gOpt.PrinterIndex, -1);
  EXPECT_EQ(gOpt.BackgroundColour[0], 14811135u);
  EXPECT_EQ(gOpt.BackgroundColour[4], 16777215u);
  EXPECT_EQ(gOpt.BackgroundColour[5], 15138790u);
  EXPECT_EQ(gOpt.HighlightColour[2], 32768u);
  EXPECT_EQ(gMainVersion, 0);
}

TEST_F(StartupTest, LoadmsgsChoosesTheFileOrSaysWhy) {
  TMessageBodies old = vrntest::StandardMessageBodies();
  old[1] = {"Test Messages", "Version 1.00.00"};
  struct Row {
    const char* language;
    bool german, germanDamaged, englishDamaged, oldRevision;
    bool loaded;
    std::vector<std::string> boxes;
    const char* languageAfter;
  } rows[] = {
      {"ENG", false, false, false, false, true, {}, "ENG"},
      {"GER", true, true, false, false, true, {"Message File Corrupted, using English Message File Instead."}, "ENG"},
      {"ENG", false, false, true, false, false, {"Message File Corrupted. See Tools.Err."}, "ENG"},
      {"GER", true, true, true, false, false,
       {"Message File Corrupted, using English Message File Instead.", "Unable to Load Message File: " + pgm +
        "Messages.Eng", "English Message File Corrupted. See Tools.Err"}, "ENG"},
      {"ENG", false, false, false, true, false, {"Wrong Revision of Message File, Requires 2.00.04"}, "ENG"},
  };
  for (const Row& r : rows) {
    hooks.messages.shown.clear();
    gOpt.Language = r.language;
    Messages("ENG", r.oldRevision ? old : vrntest::StandardMessageBodies(), r.englishDamaged);
    if (r.german) Messages("GER", vrntest::StandardMessageBodies(), r.germanDamaged);
    EXPECT_EQ(Loadmsgs(), r.loaded) << r.language;
    // The loader names a damaged file itself; the driver's boxes are captioned "Initialisation".
    std::vector<std::string> boxes;
    for (const auto& m : hooks.messages.shown)
      if (m.caption == "Initialisation") boxes.push_back(m.text);
    EXPECT_EQ(boxes, r.boxes) << r.language;
    EXPECT_EQ(gOpt.Language, r.languageAfter);
  }
}

// Setup.Del removes only the setup's own files (its launcher's and staging folders): lines
// naming the program folder's files are left, and so are the files.
TEST_F(StartupTest, SetupDelLeavesWhatIsNotTheSetupsOwn) {
  const std::string a = sandbox.Write("pgm/old.txt", "x");
  sandbox.Write("pgm/x1.tmp", "x");
  sandbox.Write("pgm/x2.tmp", "x");
  sandbox.Write("user/Setup.Del", a + "\r\n" + pgm + "x*.tmp\r\n");
  BldMsg();
  EXPECT_TRUE(File_Exists(a));
  EXPECT_TRUE(File_Exists(pgm + "x1.tmp"));
  EXPECT_TRUE(File_Exists(pgm + "x2.tmp"));
}

TEST_F(StartupTest, NoLanguageFailsWithHelpAndTheFailureDialog) {
  sandbox.Write("pgm/Install.Msg", "GER LUT Deutsch Arial Courier 0\r\n" + EnglishEntry().substr(EnglishEntry().find("\r\n") + 2));
  sandbox.Write("user/Zuvur.Evu", "x");
  FormShow(host);
  EXPECT_EQ(host.closed, 1);
  EXPECT_TRUE(Shown(Failure()));
  EXPECT_TRUE(KeysTrue({"ScanForAudioCD", "ScanForVrnCD", "RebuildSystemLibrary", "RebuildSystemDictionary"}));
  EXPECT_EQ(host.posted, 0);
}

TEST_F(StartupTest, UserDataFolderThatCannotBeMadeFailsWithoutTheDialog) {
  sandbox.Write("blocker", "a file");
  gUserDataPath = sandbox.root() + "blocker/user/";
  FormShow(host);
  EXPECT_EQ(host.closed, 1);
  EXPECT_TRUE(host.f.StartupAborted);
  EXPECT_FALSE(Shown(Failure()));
}

TEST_F(StartupTest, WrongMessageFileRevisionShowsItsBoxThenTheFailure) {
  TMessageBodies old = vrntest::StandardMessageBodies();
  old[1] = {"Test Messages", "Version 1.00.00"};
  Messages("ENG", old);
  // The shipped default desktop, which start-up copies into the user data folder first.
  sandbox.Write("pgm/Desktop.Idt", "RunNumber=0\r\nDeskTop=Default\r\n");
  FormShow(host);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Wrong Revision of Message File, Requires 2.00.04", Failure()}));
  EXPECT_EQ(host.closed, 1);
}

TEST_F(StartupTest, NoBibleVersionFailsAfterTheRebuild) {
  FormShow(host);
  EXPECT_TRUE(Shown(Failure()));
  EXPECT_EQ(host.closed, 1);
  EXPECT_NE(std::find(gStartupLogList.begin(), gStartupLogList.end(), "Initialisation Failed; Restart Program"),
            gStartupLogList.end());
  // The rebuild ran, and its catalogue files went again for the next start.
  EXPECT_NE(std::find(gStartupLogList.begin(), gStartupLogList.end(), "** End **"), gStartupLogList.end());
  EXPECT_FALSE(ctl().GetControlFileExists());
  ctl().EndAccess();
  EXPECT_EQ(gSetupMessages.size(), 27u);  // the one language was taken
}

TEST_F(StartupTest, ProgramFileNewerThanTodayStopsEverything) {
  sandbox.Write("pgm/Vrn", "program");
  gToday = [] { return std::string("20000101"); };
  FormShow(host);
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_EQ(hooks.messages.shown[0].text.rfind("System date incorrect: ", 0), 0u);
  EXPECT_EQ(hooks.messages.shown[0].caption, "System Date");
  EXPECT_EQ(host.closed, 1);
  EXPECT_FALSE(File_Exists(user + "Zuvur.Evu"));
}

TEST_F(StartupTest, CancelledConfigurationEndsQuietly) {
  gAdministratorState = 2;  // a program administrator's run
  gConfigureUserSystemRunner = [] { return false; };
  FormShow(host);
  EXPECT_TRUE(host.f.ConfigurationCancelled);
  EXPECT_EQ(host.closed, 1);
  EXPECT_FALSE(Shown(Failure()));
  gAdministratorState = 0;
}

TEST_F(StartupTest, ShutdownRunsEveryStepInOrderEvenAfterAFailure) {
  MdiForm = &host;
  host.f.ReadyFlag = true;
  Add("Kjv", 0, pgm + "Kjv");
  std::vector<std::string> ran;
  gShutdownProbe = [&](const std::string& step) {
    ran.push_back(step);
    if (step == "UnloadDictionaries" || step == "VrnEnd") throw std::runtime_error("boom");
  };
  PShutdown();
  EXPECT_EQ(ran, ShutdownStepNames());
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_EQ(hooks.messages.shown[0].text, "FormClose: Error closing program, forced Shutdown in Progress");
  EXPECT_TRUE(File_Exists(user + "Zuvur.Evu"));  // the catalogue was still saved
  EXPECT_EQ(gBibleCtl, nullptr);
  EXPECT_EQ(MdiForm, nullptr);
  EXPECT_FALSE(host.f.ReadyFlag);
  const auto names = ShutdownStepNames();
  const auto pos = [&](const char* n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
  EXPECT_LT(pos("DesktopSave"), pos("VrnEnd"));
  EXPECT_LT(pos("VrnEnd"), pos("Catalogue"));
  EXPECT_LT(pos("Catalogue"), pos("VBCloseAll"));
}

TEST_F(StartupTest, ShutdownAfterResetDeletesTheCatalogueFiles) {
  Add("Kjv", 0, pgm + "Kjv");
  ctl().FileSave(user);
  ASSERT_TRUE(File_Exists(user + "Zuvur.Evu"));
  gResetProgram = 1;
  PShutdown();
  for (const char* f : {"Zuvur.Evu", "Bible.Ctl", "Bible.Ext"}) EXPECT_FALSE(File_Exists(user + f)) << f;
  EXPECT_EQ(gResetProgram, 0);
}

TEST_F(StartupTest, ShutdownWithoutACatalogueTouchesNothing) {
  delete gBibleCtl;
  gBibleCtl = nullptr;
  std::vector<std::string> ran;
  gShutdownProbe = [&](const std::string& step) { ran.push_back(step); };
  PShutdown();
  EXPECT_TRUE(ran.empty());
}

}  // namespace
