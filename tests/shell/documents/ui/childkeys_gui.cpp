// labels: gui shell display popups
// Keys of a document window in the real main window offscreen, over fixture modules made by
// our writers: F1 in a passage window opens the window's help topic while F1 on the main
// window's own controls keeps the main window's topic; the menu key, Shift+F10 and Ctrl+A go
// through the window's FormKeyDown (a key while reading aloud only stops the reading) and act
// once. Append to Clipboard (RTF) in a search window over a topic module copies the module's
// own hit, not the entry of the window's Bible version.
#include <gtest/gtest.h>

#include <QtGui/QClipboard>
#include <QtCore/QMimeData>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMenu>

#include <fstream>
#include <memory>

#include "engine/catalogue/biblectl.h"
#include "engine/search/callsearch.h"
#include "foundation/messages/help.h"
#include "foundation/messages/msgs.h"
#include "foundation/messages/startuplog.h"
#include "foundation/vrntypes.h"
#include "foundation/config/windowtabs.h"
#include "platform/qt/clipboard_qt.h"
#include "platform/qt/modalrunner.h"
#include "platform/qt/richbox.h"
#include "shell/documents/childwin.h"
#include "shell/documents/htstrings.h"
#include "shell/documents/mdictl.h"
#include "shell/documents/poprtns.h"
#include "study/clipboard/clpbrd.h"
#include "shell/documents/ui/mdichild.h"
#include "shell/mainwindow/ui/mdiform.h"
#include "shell/documents/ui/popmenus.h"
#include "support/formtests.h"
#include "support/mainwindowkjv.h"
#include "support/msgfixture.h"
#include "support/references_support.h"
#include "support/testmain.h"

namespace {

using vrntest::Pump;

using RecordingRunner = vrntest::RejectingRunner;

void Key(QWidget& w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QApplication::sendEvent(&w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers);
  QApplication::sendEvent(&w, &release);
  Pump(30);
}

class ChildKeys : public reftest::RefTest {
 protected:
  vrntest::MainWindowKjv window;
  std::unique_ptr<TMdiForm>& form = window.form;
  RecordingRunner runner;
  TNotePtr bible = 0;

  void SetUp() override {
    RefTest::SetUp();
    bible = 0;
    AddVersion("Fix");
    TMessageBodies bodies = vrntest::StandardMessageBodies();
    std::ifstream items(std::string(VRN_SOURCE_DIR) + "/data/messages/ENG/PopMenuForChildWindow.txt");
    for (std::string line; std::getline(items, line);) bodies[290].push_back(line);
    bodies[291] = {"Picture Window Menu", "&Copy to Clipboard", "&Print", "Print &As Is", "&Help"};
    bodies[145] = vrntest::ShippedSection("ErrorVersesNotFoundInSearch");
    ASSERT_EQ(LoadMessages(vrntest::WriteMessageFile(sandbox.root() + "Messages.RES", vrntest::MessageFileLines(bodies))),
              0);
    plat::modalRunner() = &runner;
    gOpt.PrinterFontName = "DejaVu Sans";
    gOpt.PrinterFontSize = 10;
    gVerseList.clear();
    gHelpPath.clear();
    gStartupLogPath = sandbox.Dir("log");
    gStartupLogList.clear();
    window.Open({.popMenus = true, .powerUser = true, .width = 900, .height = 600});
    form->f.ReadyFlag = true;
    ClipClr();
  }
  void TearDown() override {
    window.Close();
    ClipClr();
    gVerseList.clear();
    gStartupLogPath.clear();
    gStartupLogList.clear();
    RefTest::TearDown();
  }
  TMdiChild* OpenPassage() {
    ChildWindows().TB_Text(2, bible, {}, 0);
    Pump(100);
    TMdiChild* c = LastOpenedChild();
    if (c) {
      c->activateWindow();
      c->MWPBox->setFocus();
      Pump(30);
    }
    return c;
  }
  std::vector<std::string> HelpLines() const {
    std::vector<std::string> out;
    for (const std::string& l : gStartupLogList)
      if (l.rfind("Help: ", 0) == 0) out.push_back(l);
    return out;
  }
};

TEST_F(ChildKeys, F1IsTheDocumentWindowsHelpAndTheMainWindowsElsewhere) {
  TMdiChild* c = OpenPassage();
  ASSERT_NE(c, nullptr);
  ASSERT_TRUE(c->MWPBox->hasFocus());
  const std::string missing = "Help: Missing or Defective Help ";
  Key(*c->MWPBox, Qt::Key_F1);
  EXPECT_EQ(HelpLines(), std::vector<std::string>{missing + HelpTopicNames[18]}) << "the passage window's topic, once";
  gStartupLogList.clear();
  // The main window's own control: the main window's topic.
  form->setFocus();
  Pump(30);
  ASSERT_TRUE(form->hasFocus());
  form->f.HelpContext = 127;
  Key(*form, Qt::Key_F1);
  EXPECT_EQ(HelpLines(), std::vector<std::string>{missing + HelpTopicNames[127]});
}

// Keys the pop-up menu carries pass the window's own steps first and act once.
TEST_F(ChildKeys, MenuKeysAndCtrlAGoThroughFormKeyDown) {
  TMdiChild* c = OpenPassage();
  ASSERT_NE(c, nullptr);
  struct Case {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool reading;       // AudioBusy when pressed
    bool menuOpens;     // the pop-up shows
    bool maximises;     // the window's own maximise toggles
    bool interrupts;    // the reading is stopped
  };
  const Case cases[] = {
      {"menu key", Qt::Key_Menu, Qt::NoModifier, false, true, false, false},
      {"Shift+F10", Qt::Key_F10, Qt::ShiftModifier, false, true, false, false},
      {"Ctrl+A", Qt::Key_A, Qt::ControlModifier, false, false, true, false},
      {"menu key while reading", Qt::Key_Menu, Qt::NoModifier, true, false, false, true},
      // A key with a shift state is no interruption: it acts.
      {"Ctrl+A while reading", Qt::Key_A, Qt::ControlModifier, true, false, true, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    c->Popup->hide();
    c->f.AudioBusy = k.reading;
    c->f.AudioInterrupt = false;
    const bool maximisedBefore = c->f.WindowMaximized;
    c->MWPBox->setFocus();
    Pump(30);
    // Hidden (so Qt reports it disabled) and still reached by its short cut.
    ASSERT_FALSE(c->Item("PopMenuMaximizeRestore")->isVisible());
    Key(*c->MWPBox, k.key, k.modifiers);
    EXPECT_EQ(c->Popup->isVisible(), k.menuOpens);
    EXPECT_EQ(c->f.WindowMaximized != maximisedBefore, k.maximises);
    EXPECT_EQ(c->f.AudioInterrupt, k.interrupts);
    c->Popup->hide();
    c->f.AudioBusy = false;
    Pump(30);
  }
}

TEST_F(ChildKeys, AppendRtfInATopicSearchWindowCopiesTheModulesOwnHit) {
  // Two topic modules whose entry 5 holds "grace": "God / grace said" in the first,
  // "God / grace was light" in the second. The search runs in the second, while the window's
  // Bible version (pointer 0) names the first when read as a topic module.
  auto topicModule = [&](const char* abr, std::vector<int> line) {
    vrntest::modbytes::FixtureModule m;
    const int mark = m.HotCode(std::string(" +") + '\x1f');
    m.verses[4] = {258, mark};
    line.push_back(mark);
    m.verses[4].insert(m.verses[4].end(), line.begin(), line.end());
    m.header.VersionStd.ModuleCode = 4;
    m.header.VersionStd.NoteText = 1;
    m.header.VersionExt.ModuleShortTitle = abr;
    m.wordVerses[2] = {5};  // grace
    const std::string folder = sandbox.Dir(std::string("modules/") + abr);
    EXPECT_TRUE(reftest::WriteFolder(folder, m.Files()));
    ctl().SetModuleHandle(Add(abr, 4, folder, 1));
    const TNotePtr p = ctl().GetModuleNotePtr();
    ctl().EndAccess();
    return p;
  };
  const TNotePtr first = topicModule("TpcA", {259, 263});        // grace said
  const TNotePtr second = topicModule("TpcB", {259, 264, 262});  // grace was light
  ASSERT_NE(first, second);
  TVerseListArray found;
  ASSERT_EQ(SearchWd(2, second, 0, "grace", found), 0);
  ASSERT_EQ(found[0], 1);
  std::string hit;
  ASSERT_EQ(VerseSch(2, second, 5, 0, hit, found, 1, 1, false), kVerseSchMatch);
  gVerseList = found;
  form->f.SearchText = "grace";
  ChildWindows().TB_Srch(2, second, 0, false);
  Pump(100);
  TMdiChild* c = nullptr;
  int cursor = 0;
  for (TMdiChild* w = nullptr; GetChild(cursor, w);)
    if (w->f.FormId == ctSCH) c = w;
  ASSERT_NE(c, nullptr) << (runner.shown.empty() ? std::string() : runner.shown.front()) << " "
                        << (gStartupLogList.empty() ? std::string() : gStartupLogList.back());
  ASSERT_EQ(c->f.NotePtr, second);
  ASSERT_EQ(c->f.VersionId, first) << "the window's version must name the other module for the case to tell";
  vrntest::SaveFormPicture(*c, vrntest::ScreenshotFolder("childkeys"), "topic-search-window");
  c->MWPBox->setSelection(c->MWPBox->selStart(), 0);
  ASSERT_TRUE(PopMenuClick(*c, "PopMenuCopyAppendRTF", c->Item("PopMenuCopyAppendRTF")));
  const QMimeData* mime = QApplication::clipboard()->mimeData();
  ASSERT_NE(mime, nullptr);
  ASSERT_TRUE(mime->hasFormat("text/rtf"));
  const std::string rtf = mime->data("text/rtf").toStdString();
  // The searched module's hit, once, and nothing of the other module.
  EXPECT_NE(rtf.find("grace"), std::string::npos) << rtf;
  const std::size_t light = rtf.find("was light");
  EXPECT_NE(light, std::string::npos) << rtf;
  EXPECT_EQ(rtf.find("was light", light + 1), std::string::npos) << rtf;
  EXPECT_EQ(rtf.find("said"), std::string::npos) << rtf;
  EXPECT_TRUE(runner.shown.empty()) << runner.shown.front();
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui, .afterApp = [] { plat::InstallQtClipboard(); }});
