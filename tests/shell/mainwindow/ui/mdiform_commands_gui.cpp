// labels: gui shell mainwindow
// The command handlers on a bare main window offscreen: every command value with a handler
// reaches it from RunCommand, the handlers this build defers open no window and log their
// name, projector mode round trips through a desktop recorder, Strong's numbers leave note
// and picture windows alone, View > Verse List falls back to the search list and then to
// message 66, and Submit Error Report puts its text on the clipboard and opens only its page.
// A screenshot of the window in projector mode goes to <build>/screenshots/mainwindow/.
#include "shell/mainwindow/ui/mdiform.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtGui/QClipboard>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFrame>

#include <set>

#include "engine/catalogue/biblectl.h"
#include "foundation/messages/msgs.h"
#include "foundation/messages/startuplog.h"
#include "foundation/vrntypes.h"
#include "platform/qt/clipboard_qt.h"
#include "platform/drives.h"
#include "platform/qt/modalrunner.h"
#include "shell/mainwindow/commands.h"
#include "shell/mainwindow/menus.h"
#include "shell/mainwindow/menutable.h"
#include "support/msgfixture.h"
#include "support/recorders.h"
#include "support/recorders_ext.h"
#include "support/sandbox.h"
#include "support/testmain.h"

namespace {

void Pump(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// ctest runs the tests in <build>/tests.
QString ShotFolder() {
  QDir build = QDir::current();
  if (build.dirName() == "tests") build.cdUp();
  const QString folder = build.filePath("screenshots/mainwindow");
  QDir().mkpath(folder);
  return folder;
}

// The bare window, without the start-up driver (which, finding no modules, would close it and
// end the program's units in the middle of a test); its own menu where the window has bound
// one, else a menu tree of its own.
class Form : public TMdiForm {
 public:
  TMenuTree tree;
  Form() : TMdiForm(nullptr, false) {
    for (const TMenuCommand& c : MenuCommandTable()) tree.BindItem(c.value, c.item);
  }
  TMenuModel* Menu() override {
    TMenuModel* own = TMdiForm::Menu();
    return own && own->HasItem(miViewApplyProjectorOptions) ? own : &tree;
  }
};

class RecordingModal : public plat::ModalRunner {
 public:
  std::vector<std::string> shown;
  int Run(QDialog& dialog) override {
    shown.push_back(dialog.objectName().toStdString());
    dialog.reject();
    return QDialog::Rejected;
  }
};

class Windows : public TChildWindows {
 public:
  std::vector<int> kinds;
  std::vector<std::string> calls;
  TVerseListArray xref;
  TMdiChild* Child(int i) { return reinterpret_cast<TMdiChild*>(static_cast<std::intptr_t>(i + 1) * 16); }
  int Index(TMdiChild* c) { return static_cast<int>(reinterpret_cast<std::intptr_t>(c) / 16) - 1; }
  bool GetChild(int& cursor, TMdiChild*& child) override {
    child = cursor < static_cast<int>(kinds.size()) ? Child(cursor++) : nullptr;
    return child != nullptr;
  }
  int ChildKind(TMdiChild* c) override { return kinds[static_cast<std::size_t>(Index(c))]; }
  bool RunCommand(TMdiChild* c, TChildCommand command) override {
    calls.push_back(std::to_string(Index(c)) + " " + std::to_string(static_cast<int>(command)));
    return true;
  }
  void TB_Xref(const TVerseListArray& verses, TNotePtr, TInt, std::uint8_t, const TAltVersion&, bool, bool) override {
    xref = verses;
    calls.push_back("xref");
  }
};

class Desktops : public TDesktopCalls {
 public:
  std::set<std::string> files;
  std::vector<std::string> calls;
  std::string GetDeskTopPath(const std::string& name) override { return "/desk/" + name + ".Usr"; }
  bool FileExists(const std::string& path) override { return files.count(path) > 0; }
  bool IsReadOnly(const std::string&) override { return false; }
  bool LoadDesktop(const std::string& title, int merge) override {
    calls.push_back("load " + title + " " + std::to_string(merge));
    return true;
  }
  void RestoreDefaultDesktop(bool saveFirst) override { calls.push_back(saveFirst ? "default save" : "default"); }
  bool EnvDeskTopSave(const std::string& path) override {
    calls.push_back("save " + path);
    return true;
  }
};

class MdiFormCommands : public ::testing::Test {
 protected:
  vrntest::Sandbox box;
  vrntest::RecordingHooks hooks;
  vrntest::RecordingHooksExt ext;
  RecordingModal modal;
  Windows windows;
  Desktops desktops;
  std::unique_ptr<Form> form;

  void SetUp() override {
    ResetVrnTypes();
    gUserDataPath = box.Dir("user");
    gProgramPath = box.Dir("pgm");
    gStartupLogPath = gUserDataPath;
    gStartupLogList.clear();
    TMessageBodies bodies = vrntest::StandardMessageBodies();
    bodies[66] = {"No Verse List", "There is no verse list to show."};
    bodies[325] = {"No Audio Bible", "No audio Bible is installed."};
    ASSERT_EQ(LoadMessages(vrntest::WriteMessageFile(box.root() + "Messages.TST", vrntest::MessageFileLines(bodies))),
              0);
    hooks.messages.shown.clear();
    plat::modalRunner() = &modal;
    SetChildWindows(&windows);
    SetDesktopCalls(&desktops);
    gBibleCtl = new TBibleCtl;
    form = std::make_unique<Form>();
    MdiForm = form.get();
    form->resize(800, 500);
    form->show();
  }
  void TearDown() override {
    TMdiForm::CommandProbe() = nullptr;
    form.reset();
    MdiForm = nullptr;
    delete gBibleCtl;
    gBibleCtl = nullptr;
    SetChildWindows(nullptr);
    SetDesktopCalls(nullptr);
    plat::ResetModalRunner();
    gStartupLogPath.clear();
    gStartupLogList.clear();
    ResetMsgs();
    ResetVrnTypes();
  }
  bool Logged(const std::string& text) const {
    for (const std::string& line : gStartupLogList)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<QWidget*> OtherTopLevels() const {
    std::vector<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != form.get() && w->isVisible()) shown.push_back(w);
    return shown;
  }
};

TEST_F(MdiFormCommands, EveryValueWithAHandlerReachesItFromRunCommand) {
  std::vector<std::pair<std::string, const void*>> reached;
  TMdiForm::CommandProbe() = [&](const std::string& name, const void* sender) {
    reached.emplace_back(name, sender);
    return true;
  };
  int handlers = 0;
  for (int v = 0; v <= 108; ++v) {
    const TMenuCommand* row = FindMenuCommand(v);
    const bool has = row && *row->handler;
    SCOPED_TRACE(v);
    EXPECT_EQ(form->HasCommandHandler(v), has);
    reached.clear();
    EXPECT_EQ(form->RunCommand(v, &windows), has);
    if (!has) {
      EXPECT_TRUE(reached.empty());
      continue;
    }
    ++handlers;
    ASSERT_EQ(reached.size(), 1u);
    EXPECT_EQ(reached[0].first, row->handler);
    EXPECT_EQ(reached[0].second, &windows);
  }
  EXPECT_GT(handlers, 80);
  // The handlers of items outside the command values, by the tree's handler column.
  int named = 0;
  for (const TMenuNode& node : MenuTreeNodes()) {
    if (!*node.handler || std::string(node.handler) == "WindowListClick") continue;
    reached.clear();
    EXPECT_TRUE(form->RunNamedCommand(node.item, nullptr)) << node.item;
    ASSERT_EQ(reached.size(), 1u) << node.item;
    EXPECT_EQ(reached[0].first, node.handler);
    ++named;
  }
  EXPECT_GE(named, 4);
  EXPECT_FALSE(form->RunNamedCommand("FileExit", nullptr));
}

TEST_F(MdiFormCommands, TheDiagnosticsStoriesAndToolsShowModally) {
  for (const int v : {miViewBibleStories, miToolsPDASync, miEditConversionTools, miToolsDiagnosticsTestPrinter,
                      miToolsDiagnosticsTestMouse, miToolsDiagnosticsTestVGA, miToolsDiagnosticsWindowsResources,
                      miHelpGettingStartedTutorial})
    ASSERT_TRUE(form->RunCommand(v, nullptr)) << v;
  ASSERT_TRUE(form->RunNamedCommand("ToolsDiagnosticsHelpTest", nullptr));
  Pump(20);
  EXPECT_EQ(modal.shown, (std::vector<std::string>{"BibleLand", "PDAHotsync", "ConversionTools", "TstPrinter",
                                                   "TestMouse", "TstVideo", "Resources", "VrnTutorial",
                                                   "TestVorlanHelps"}));
  EXPECT_TRUE(OtherTopLevels().empty());
}

TEST_F(MdiFormCommands, TheFormsOnThisBuildShowModally) {
  for (const int v : {miToolsBackup, miToolsRestore, miToolsModuleStatus, miToolsCreateUserMaterial,
                      miEditModuleCheck, miEditCompileModule, miSearchBookMark, miToolsReconfigureSystem,
                      miSearchForPhrase, miSearchForWord, miViewTopic, miViewDefinition, miEditModule,
                      miDeskTopLoad, miToolsCustomise, miPrintSetPrinterOptions, miViewPassage, miViewNote,
                      miEditNote, miPrint, miExportVerses, miImportVerseList, miExportVerseList, miEditVerseList,
                      miToolsCalendar, miToolsAstroCalendar, miToolsDiagnosticsTestAudio,
                      miToolsDirectoryBackup, miToolsCopyCDFilesToDisk, miToolsDeleteFilesFromDisk,
                      miToolsDiagnosticsTestCDRom, miImportModule, miExportModule, miLibrarySelectionPreferences})
    ASSERT_TRUE(form->RunCommand(v, nullptr)) << v;
  for (const char* item : {"ToolsSystemTools", "EditNotesCheck"}) ASSERT_TRUE(form->RunNamedCommand(item, nullptr));
  Pump(20);
  EXPECT_EQ(modal.shown, (std::vector<std::string>{"Backup", "Restr", "ModuleStatus", "CreateNotes", "CompileModule",
                                                   "CompileModule", "BookMarks", "Reconfigure", "Search", "Search",
                                                   "ShowTopics", "ShowTopics", "ShowTopics", "DeskTops", "Customise",
                                                   "Customise", "ShowPass", "ShowPass", "ShowPass", "Printer",
                                                   "Export2ClipBoard", "VL", "VL", "VerseLst",
                                                   "CalendarCalculator", "AstroCalculator", "TstAudio",
                                                   "DirectoryBackup", "CopyCD", "DeleteHDFiles", "VerifyCD",
                                                   "ImportNotes", "ImportNotes", "SelectNotes", "SelectTool",
                                                   "SystemTools"}));
  EXPECT_TRUE(OtherTopLevels().empty());
  // Without a supplementary CD in any drive the command asks whether to look again, and No
  // ends it without a form.
  modal.shown.clear();
  hooks.messages.shown.clear();
  plat::SetMountsFile(box.Write("mounts", "/dev/root / ext4 rw 0 0\n"));
  ASSERT_TRUE(form->RunCommand(miToolsAddSupplementaryMaterial, nullptr));
  plat::ResetMountsFile();
  EXPECT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_TRUE(modal.shown.empty());
}

TEST_F(MdiFormCommands, WhatIsNewShowsTheViewerOnlyWithItsFile) {
  ASSERT_TRUE(form->RunCommand(miHelpWhatisNew, nullptr));
  Pump(5);
  EXPECT_TRUE(modal.shown.empty());  // no file of the language: the viewer closes unseen
  box.Write("pgm/WhatsNew." + gOpt.Language, "What is new\r\n");
  ASSERT_TRUE(form->RunCommand(miHelpWhatisNew, nullptr));
  Pump(5);
  EXPECT_EQ(modal.shown, (std::vector<std::string>{"SetupReadMe"}));
  EXPECT_TRUE(OtherTopLevels().empty());
}

TEST_F(MdiFormCommands, ProjectorModeTwiceRestoresTheDesktopByName) {
  TMenuModel* menu = form->Menu();
  menu->SetCaption(miViewApplyProjectorOptions, "&Projector Mode");
  form->f.DeskTopName = "Study";
  form->f.ShowStatusLine = true;
  form->SetStatusLine("Genesis 1:1");
  desktops.files = {"/desk/Study.Usr"};
  ASSERT_TRUE(form->RunCommand(miViewApplyProjectorOptions, &windows));
  Pump(20);
  EXPECT_TRUE(menu->Checked(miViewApplyProjectorOptions));
  EXPECT_EQ(form->f.DeskTopName, "Study (Projector Mode)");
  EXPECT_FALSE(form->StatusArea->isVisible());
  EXPECT_EQ(form->f.WindowMode, 6) << "ends in Tile Single Window";
  EXPECT_EQ(form->f.DesktopUpdateCount, 0);
  const QImage shot = form->grab().toImage();
  EXPECT_FALSE(shot.isNull());
  EXPECT_TRUE(shot.save(ShotFolder() + "/commands-projector.png"));

  ASSERT_TRUE(form->RunCommand(miViewApplyProjectorOptions, &windows));
  EXPECT_EQ(desktops.calls, (std::vector<std::string>{"save /desk/Study.Usr", "load Study 0"}));
  EXPECT_FALSE(menu->Checked(miViewApplyProjectorOptions));

  // The earlier desktop's file has gone: the default one returns, the item unticked.
  desktops.calls.clear();
  desktops.files.clear();
  ASSERT_TRUE(form->RunCommand(miViewApplyProjectorOptions, &windows));
  ASSERT_TRUE(menu->Checked(miViewApplyProjectorOptions));
  ASSERT_TRUE(form->RunCommand(miViewApplyProjectorOptions, &windows));
  EXPECT_EQ(desktops.calls.back(), "default save");
  EXPECT_FALSE(menu->Checked(miViewApplyProjectorOptions));
}

TEST_F(MdiFormCommands, StrongsLeavesNoteAndPictureWindowsUntouched) {
  windows.kinds = {3, 0, 4, 2, 1};
  gDisplayOptions = 0;
  ASSERT_TRUE(form->RunCommand(miOptionsStrongs, nullptr));
  const std::string c = " " + std::to_string(static_cast<int>(TChildCommand::ToggleStrongs));
  EXPECT_EQ(windows.calls, (std::vector<std::string>{"1" + c, "3" + c, "4" + c}));
  EXPECT_EQ(gDisplayOptions, kDisplayStrongs);
  EXPECT_TRUE(form->Menu()->Checked(miOptionsStrongs));
}

TEST_F(MdiFormCommands, VerseListOpensTheSearchListThenShowsMessage66) {
  gUserVerseList.clear();
  gVerseList = {2, 100, 200};
  ASSERT_TRUE(form->RunCommand(miViewVerseList, nullptr));
  EXPECT_EQ(windows.calls, (std::vector<std::string>{"xref"}));
  EXPECT_EQ(windows.xref, gVerseList);
  EXPECT_TRUE(hooks.messages.shown.empty());
  gVerseList.clear();
  windows.calls.clear();
  ASSERT_TRUE(form->RunCommand(miViewVerseList, nullptr));
  EXPECT_TRUE(windows.calls.empty());
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_NE(hooks.messages.shown[0].caption.find(AssignMessageId("", 66)), std::string::npos);
  EXPECT_EQ(hooks.messages.shown[0].text.find("There is no verse list"), 0u);

  // The audio commands without an audio Bible: message 325, no window command.
  hooks.messages.shown.clear();
  ASSERT_TRUE(form->RunCommand(miAudioReadCurrentVerse, nullptr));
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_NE(hooks.messages.shown[0].caption.find(AssignMessageId("", 325)), std::string::npos);
  EXPECT_TRUE(windows.calls.empty());
}

TEST_F(MdiFormCommands, SubmitErrorReportPutsTheVersionOnTheClipboardAndOpensThePage) {
  gProgramVersion = "2.00.04";
  ASSERT_TRUE(form->RunCommand(miHelpSubmitErrorReport, nullptr));
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "2.00.04, June 21, 2006");
  EXPECT_EQ(ext.documents.opened, (std::vector<std::string>{ErrorReportPage()}));
  EXPECT_EQ(ErrorReportPage().rfind("https://", 0), 0u);
}

TEST_F(MdiFormCommands, WindowCommandsSetTheModeAndTheFlags) {
  struct Case {
    int value, mode;
  } cases[] = {{miWindowTileCascade, 1},           {miWindowTileHorizontal, 2},   {miWindowTileVertical, 3},
               {miWindowTileVerticalHorizontal, 4}, {miWindowTileVrnStyle, 5},     {miWindowTileSingleWindow, 6},
               {miWindowTileCustomCascade, 7}};
  for (const Case& c : cases) {
    ASSERT_TRUE(form->RunCommand(c.value, nullptr));
    EXPECT_EQ(form->f.WindowMode, c.mode) << c.value;
  }
  const bool was = form->f.NewWindowFlg;
  form->RunCommand(miWindowOpenNewWindow, nullptr);
  EXPECT_EQ(form->f.NewWindowFlg, !was);
  const bool sync = form->GetSyncScrolling();
  form->RunCommand(miWindowSynchroniseScrolling, nullptr);
  EXPECT_EQ(form->GetSyncScrolling(), !sync);
  const bool debug = form->f.DebugFlag;
  form->RunNamedCommand("DebugState", nullptr);
  EXPECT_EQ(form->f.DebugFlag, !debug);
  auto* tree = dynamic_cast<TMenuTree*>(form->Menu());
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->CheckedByName("DebugState"), !debug);
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui, .afterApp = [] { plat::InstallQtClipboard(); }});
