// labels: gui shell childwin
// The document windows in the real main window offscreen, on the whole KJV (built once by our
// tools): a passage opened with TB_Text, its caption, first paragraph, scroll bar and budget;
// reuse with the open-new-window flag off and on, in VRN style and past a minimised window;
// creation order under a changed z-order; a foreign sub-window; with recording displays the
// cross-reference and search windows swapping, the dictionary hand-over, the first window's
// rectangle by window mode, the image window; close-all, also with a window that refuses;
// the Window list and the active window's kind. Screenshots of each kind under
// <build>/screenshots/ (passage-window.png and childwin/).
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <QtGui/QTextCursor>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QComboBox>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTabBar>

#include <cctype>
#include <fstream>
#include <memory>

#include "engine/text/callayer.h"
#include "foundation/messages/errors.h"
#include "foundation/messages/msgs.h"
#include "foundation/messages/startuplog.h"
#include "foundation/vrntypes.h"
#include "platform/qt/modalrunner.h"
#include "platform/qt/richbox.h"
#include "shell/documents/childwin.h"
#include "shell/documents/htstrings.h"
#include "shell/documents/mdictl.h"
#include "shell/mainwindow/menumodel.h"
#include "shell/mainwindow/ui/mainmenu.h"
#include "shell/documents/ui/mdichild.h"
#include "shell/documents/ui/verselistview_ui.h"
#include "shell/mainwindow/ui/mdiform.h"
#include "shell/mainwindow/ui/quickstudy_ui.h"
#include "shell/mainwindow/quickstudy.h"
#include "shell/dictionary/ui/viewdictionary.h"
#include "shell/mainwindow/winsize.h"
#include "study/search/srch.h"
#include "support/kjvwindow.h"
#include "support/msgfixture.h"
#include "support/formtests.h"
#include "support/testmain.h"

namespace {

using vrntest::Pump;

std::string ShotFolder(const std::string& sub) {
  const std::string folder = QDir::current().absoluteFilePath(QString::fromStdString("../screenshots/" + sub)).toStdString();
  QDir().mkpath(QString::fromStdString(folder));
  return folder;
}

std::vector<TMdiChild*> Children() {
  std::vector<TMdiChild*> all;
  int cursor = 0;
  TMdiChild* c = nullptr;
  while (GetChild(cursor, c)) all.push_back(c);
  return all;
}

// Shows a modal form, records its name and closes it.
class RecordingRunner : public plat::ModalRunner {
 public:
  std::vector<std::string> shown;
  int Run(QDialog& d) override {
    shown.push_back(d.objectName().toStdString());
    d.show();
    QApplication::processEvents();
    d.reject();
    return d.result();
  }
};

class ChildWindowsKjv : public vrntest::KjvWindowTest {
 protected:
  RecordingRunner runner;

  void SetUp() override {
    KjvWindowTest::SetUp();
    ASSERT_TRUE(AddVersions({{"KJV"}}));
    ASSERT_TRUE(LoadWindowMessages("Messages.MDI", {290, 291}, {{94, {"Error", "A verse could not be shown: %1"}}}));
    OpenWindow(&runner, {.fixedFont = true});
    ASSERT_TRUE(LookUpJohn316());
  }
  void Shot(QWidget& w, const std::string& sub, const std::string& name) {
    Pump(100);
    EXPECT_TRUE(w.grab().save(QString::fromStdString(ShotFolder(sub) + name)));
  }
  QMenu* WindowMenu() { return form->MainMenu()->WindowMenu(); }
  QAction* WindowListItem(int seqNo) {
    for (QAction* a : WindowMenu()->actions())
      if (a->property("windowListTag").isValid() && a->property("windowListTag").toInt() == seqNo) return a;
    return nullptr;
  }
  std::string Expected316Caption() {
    std::string reference;
    VrsToRef(5, 0, john316, reference, form->f.ShortBookNames);
    return "<" + reference + "> (" + gBibleCtl->Name(5, 0) + ")";
  }
};

// What the preferences give a window: hints kept aside and back, the tab bar's multi-line
// form, the word-wrap flag and its item.
TEST_F(ChildWindowsKjv, PreferencesReachTheWindow) {
  ChildWindows().TB_Text(john316, 0, {}, 0);
  Pump(100);
  TMdiChild* c = LastOpenedChild();
  ASSERT_NE(c, nullptr);
  c->VScrollBar->setToolTip("Verse");
  const QString hint = c->toolTip();
  ASSERT_FALSE(hint.isEmpty());
  ChildWindows().ApplyPreferences(c, false, true, false);
  EXPECT_TRUE(c->toolTip().isEmpty());
  EXPECT_TRUE(c->VScrollBar->toolTip().isEmpty());
  EXPECT_TRUE(c->TabControl->multiLine());
  EXPECT_FALSE(c->f.ChildWordWrap);
  EXPECT_FALSE(c->Item("PopMenuWordWrap")->isChecked());
  ChildWindows().ApplyPreferences(c, true, false, true);
  EXPECT_EQ(c->toolTip(), hint);
  EXPECT_EQ(c->VScrollBar->toolTip().toStdString(), "Verse");
  EXPECT_FALSE(c->TabControl->multiLine());
  EXPECT_TRUE(c->f.ChildWordWrap);
  EXPECT_TRUE(c->Item("PopMenuWordWrap")->isChecked());
}

TEST_F(ChildWindowsKjv, TB_TextOpensJohn316) {
  ChildWindows().TB_Text(john316, 0, {}, 0);
  Pump(100);
  ASSERT_EQ(GetChildCount(), 1) << ::testing::PrintToString(gStartupLogList);
  TMdiChild* c = LastOpenedChild();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->f.FormId, ctVSN);
  EXPECT_EQ(c->f.NoteType, 5);
  EXPECT_EQ(c->f.IdentityTag, "MdiChild");
  EXPECT_EQ(c->f.SeqNo, 1);
  EXPECT_TRUE(c->f.MwpCntrl.Ready);
  EXPECT_FALSE(c->f.Initialising);
  // Caption of the passage; without sync scrolling it carries the mark.
  EXPECT_EQ(c->f.CaptionText, Expected316Caption());
  const std::string shown = c->GetSyncScrolling() ? c->f.CaptionText : c->f.CaptionText + "~";
  EXPECT_EQ(c->SubWindow()->windowTitle().toStdString(), shown);
  // The first paragraph is the verse, loaded down to the budget.
  const TMwpCntrl& m = c->f.MwpCntrl;
  ASSERT_GT(m.HighParagraph, 2);
  EXPECT_NE(m.Paragraphs[1].Text.find("For God so loved the world"), std::string::npos) << m.Paragraphs[1].Text;
  EXPECT_NE(m.Paragraphs[2].Text.find("For God sent not his Son"), std::string::npos) << m.Paragraphs[2].Text;
  EXPECT_EQ(c->f.SrchIndexLow, john316);
  EXPECT_EQ(c->f.SrchIndexHigh, john316 + m.HighParagraph - 2);
  const TInt lastVerse = static_cast<TInt>(m.Paragraphs[static_cast<std::size_t>(m.HighParagraph - 1)].Text.size());
  EXPECT_LT(c->TextLength() - lastVerse, m.UpperLimit);
  EXPECT_GE(c->TextLength(), kMwpUpperLimit - 2000);
  EXPECT_NE(c->MWPBox->text().find("For God so loved the world"), std::string::npos);
  EXPECT_EQ(c->CurrentVerse(), john316);
  // The scroll bar spans the version at the verse.
  EXPECT_EQ(c->VScrollBar->minimum(), 1);
  EXPECT_EQ(c->VScrollBar->maximum(), 31102);
  EXPECT_EQ(c->VScrollBar->value(), john316);
  EXPECT_FALSE(c->VScrollBar->isHidden());
  // Components by name, the pop-up items from the message file with their short cuts.
  for (const char* name : {"Image", "TabControlPanel", "TabControl", "VScrollBar", "MWPBox", "Popup", "PopImg",
                           "EditFocusTimer", "RefreshTimer", "PopMenuSyncScroll", "PopImgHelp", "PopMenuLibrary"})
    EXPECT_NE(c->findChild<QObject*>(name), nullptr) << name;
  EXPECT_EQ(c->Item("PopMenuNext")->text().toStdString(), "&Next");
  EXPECT_EQ(c->Item("PopMenuNext")->shortcut(), QKeySequence("Right"));
  EXPECT_EQ(c->Item("PopMenuNextBook")->shortcut(), QKeySequence("Alt+PgDown"));
  EXPECT_EQ(c->Item("PopImgCopy")->property("tag").toInt(), 0x200);
  EXPECT_EQ(c->f.LexiconNoteCaption, "Select &Lexicon");
  EXPECT_TRUE(hooks.messages.shown.empty());
  // The Window list and the call layer's active kind.
  QAction* item = WindowListItem(c->f.SeqNo);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text().toStdString().find("John"), 1u);
  form->mdiArea()->setActiveSubWindow(c->SubWindow());
  EXPECT_EQ(callLayerShell().ActiveChildKind(), 2);
  EXPECT_EQ(ChildWindows().ChildKind(c), 2);
  // The screenshot of the window in the main window.
  c->SubWindow()->resize(640, 420);
  Pump(100);
  const std::string folder = ShotFolder("");
  EXPECT_TRUE(form->grab().save(QString::fromStdString(folder + "passage-window.png")));
}

// The road a user takes first: a reference typed into the Quick Study panel and Enter open
// its passage in a real document window.
TEST_F(ChildWindowsKjv, AReferenceEnteredInTheQuickStudyPanelOpensItsPassage) {
  gMainVersion = 0;
  form->f.ReadyFlag = true;
  form->f.DeskTopLoaded = true;
  form->f.DictionaryWidth = 160;
  ASSERT_TRUE(CreateQuickStudyForm());
  Pump(50);
  auto* panel = form->findChild<TQuickStudyPanel*>("QuickStudy");
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->isVisible());
  panel->SetEntryText("John 3:16");
  panel->QSDictionaryEntry->setFocus();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(panel->QSDictionaryEntry->lineEdit(), &press);
  Pump(150);
  ASSERT_EQ(GetChildCount(), 1) << ::testing::PrintToString(gStartupLogList);
  TMdiChild* c = LastOpenedChild();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->f.CaptionText, Expected316Caption());
  EXPECT_EQ(panel->EntryText(), "");
  EXPECT_FALSE(panel->SearchEnabled());
  Shot(*form, "mainwindow/", "quickstudy-passage.png");
}

// What the search dialog picks up from the active window: its box's selection and text.
TEST_F(ChildWindowsKjv, TheActiveWindowsBoxGivesItsSelectionAndText) {
  ChildWindows().TB_Text(john316, 0, {}, 0);
  Pump(100);
  TMdiChild* c = LastOpenedChild();
  ASSERT_NE(c, nullptr);
  ASSERT_NE(c->MWPBox, nullptr);
  const QString plain = c->MWPBox->toPlainText();
  const int at = static_cast<int>(plain.indexOf("loved"));
  ASSERT_GE(at, 0);
  QTextCursor cursor = c->MWPBox->textCursor();
  cursor.setPosition(at);
  cursor.setPosition(at + 5, QTextCursor::KeepAnchor);
  c->MWPBox->setTextCursor(cursor);
  std::string selected, text;
  int caret = -1;
  ASSERT_TRUE(ChildWindows().BoxText(c, selected, text, caret));
  EXPECT_EQ(selected, "loved");
  EXPECT_EQ(text.substr(static_cast<std::size_t>(caret) - 5, 5), "loved");
  EXPECT_EQ(ChildWindows().ChildNotePtr(c), 0);
  const Srch::TSearchBoxFacts box{true, selected, text, caret, false, ctVSN, 5, 0};
  EXPECT_EQ(Srch::PickUpText(box, [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)) != 0; }), "loved");
}

TEST_F(ChildWindowsKjv, ReuseRules) {
  struct Case {
    const char* name;
    int mode;
    bool newWindow;
    int windows;
  };
  for (const Case& k : {Case{"flag off", 7, false, 1}, Case{"flag on", 7, true, 2}, Case{"VRN style", 5, true, 1}}) {
    SCOPED_TRACE(k.name);
    MdiCloseAll();
    Pump();
    ASSERT_EQ(GetChildCount(), 0);
    form->f.WindowMode = k.mode;
    form->f.NewWindowFlg = k.newWindow;
    TB_Text(john316, 0, {}, 0);
    TMdiChild* first = LastOpenedChild();
    TB_Text(john316 + 5, 0, {}, 0);
    Pump();
    EXPECT_EQ(GetChildCount(), k.windows);
    if (k.windows == 1) {
      EXPECT_EQ(LastOpenedChild(), first);
      // Refilled around the verse: it is current and under the caret, the budget's verses above it.
      EXPECT_EQ(first->f.SrchIndexPtr, john316 + 5);
      EXPECT_EQ(first->CurrentVerse(), john316 + 5);
      const auto entry = static_cast<std::size_t>(first->f.SrchIndexPtr - first->f.SrchIndexLow + 1);
      EXPECT_NE(first->f.MwpCntrl.Paragraphs[entry].Text.find("But he that doeth truth"), std::string::npos);
    }
  }
  // A minimised passage window is passed over.
  MdiCloseAll();
  Pump();
  form->f.WindowMode = 7;
  form->f.NewWindowFlg = true;
  TB_Text(john316, 0, {}, 0);
  TMdiChild* a = LastOpenedChild();
  TB_Text(john316, 0, {}, 0);
  TMdiChild* b = LastOpenedChild();
  ASSERT_NE(a, b);
  a->SetWindowState(TMdiWinState::Minimized);
  Pump();
  EXPECT_EQ(a->WindowState(), TMdiWinState::Minimized);
  form->f.NewWindowFlg = false;
  TB_Text(1, 0, {}, 0);
  EXPECT_EQ(LastOpenedChild(), b);
  EXPECT_EQ(b->f.SrchIndexLow, 1);
  EXPECT_EQ(GetChildCount(), 2);
}

TEST_F(ChildWindowsKjv, CreationOrderUnderAChangedZOrderAndAForeignWindow) {
  form->f.NewWindowFlg = true;
  for (int i = 0; i < 3; ++i) TB_Text(john316 + i, 0, {}, 0);
  Pump();
  std::vector<TMdiChild*> before = Children();
  ASSERT_EQ(before.size(), 3u);
  before[0]->SubWindow()->raise();
  form->mdiArea()->setActiveSubWindow(before[0]->SubWindow());
  Pump();
  std::vector<int> order;
  for (TMdiChild* c : Children()) order.push_back(c->f.SeqNo);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  // A sub-window of another kind is no document window.
  QMdiSubWindow* foreign = form->mdiArea()->addSubWindow(new QLabel("foreign"));
  foreign->show();
  int cursor = 0;
  TMdiChild* c = nullptr;
  try {
    GetChild(cursor, c);
    ADD_FAILURE() << "no error";
  } catch (const VrnError& e) {
    EXPECT_STREQ(e.what(), "MdiCtl:GetChild - Invalid MDI Child Pointer");
  }
  form->mdiArea()->removeSubWindow(foreign);
  delete foreign;
  // Closing one window takes its Window-list line; the others keep theirs.
  ASSERT_NE(WindowListItem(2), nullptr);
  before[1]->SubWindow()->close();
  Pump();
  EXPECT_EQ(WindowListItem(2), nullptr);
  EXPECT_NE(WindowListItem(1), nullptr);
  EXPECT_EQ(GetChildCount(), 2);
}

TEST_F(ChildWindowsKjv, RecordingDisplaysSwapListsAndHandOverDictionaries) {
  std::vector<std::string> calls;
  TChildDisplays& d = ChildDisplays();
  d.SrchXref_FormInit = [&](TMdiChild& c) {
    calls.push_back("init " + std::to_string(c.f.FormId));
    if (c.f.FormId == ctVSN) SrchXref_FormInit(VerseListView(c));
    else c.FormCaptionSet("List " + std::to_string(c.f.VerseList.empty() ? 0 : c.f.VerseList[0]));
  };
  d.DispXref_FormInit = [&](TMdiChild&) { calls.push_back("xref"); };
  d.DispSrch_FormInit = [&](TMdiChild&) { calls.push_back("srch"); };
  d.DispNote_FormInit = [&](TMdiChild& c, int) {
    calls.push_back("note");
    c.FormCaptionSet("Note " + std::to_string(c.f.NoteNmbr));
  };
  d.DispImg_FormInit = [&](TMdiChild& c) {
    calls.push_back("image");
    c.f.CaptionText = "Picture";
  };
  TB_Xref({2, john316, john316 + 1}, 0, john316, 0, {}, true, false);
  ASSERT_EQ(GetChildCount(), 1);
  TMdiChild* x = LastOpenedChild();
  EXPECT_EQ(x->f.FormId, ctXRF);
  EXPECT_EQ(x->f.XrefVerseNo, john316);
  EXPECT_TRUE(x->f.TSKXrefs);
  EXPECT_EQ(x->f.DisplayKind, 1);
  Shot(*form, "childwin/", "crossreference-window.png");
  gVerseList = {1, john316};
  TB_Srch(5, 0, 0, false);
  EXPECT_EQ(GetChildCount(), 1);
  EXPECT_EQ(x->f.FormId, ctSCH);
  EXPECT_EQ(x->f.VerseList, gVerseList);
  form->f.WindowMode = 5;
  TB_Xref({1, 5}, 0, 5, 0, {}, false, false);
  EXPECT_EQ(x->f.FormId, ctXRF);
  EXPECT_EQ(calls, (std::vector<std::string>{"init 0", "srch", "xref"}));
  // A note window, then the dictionary index entry handed to the dictionary view.
  form->f.WindowMode = 7;
  const TInt h = Add("Dict", 8);
  ctl().SetModuleHandle(h);
  ctl().SetModuleNoteIndex(5);
  ctl().EndAccess();
  EXPECT_TRUE(TB_Note("", 2, 0, 7, "", false));
  EXPECT_EQ(GetChildCount(), 2);
  EXPECT_EQ(LastOpenedChild()->f.CaptionText, "Note 7");
  Shot(*form, "childwin/", "note-window.png");
  EXPECT_FALSE(TB_Note("", 2, 0, 5, "", false));
  EXPECT_EQ(GetChildCount(), 2);
  // The View Dictionary command took the hand-over block and showed its window.
  EXPECT_EQ(runner.shown, (std::vector<std::string>{"ViewDictionary"}));
  ASSERT_NE(ViewDictionaryForm(), nullptr);
  EXPECT_FALSE(ViewDictionaryForm()->LibraryMode);
  EXPECT_EQ(form->f.PendingDictionaryBlock.NoteType, 12);
  // The image window: 200 x 200 centred in the window area, no maximise button.
  TB_Image("", 0, 3, 12, -1, false);
  ASSERT_EQ(GetChildCount(), 3);
  int cursor = 0;
  TMdiChild* image = nullptr;
  for (TMdiChild* c = nullptr; GetChild(cursor, c);) image = c;
  ASSERT_EQ(image->f.FormId, ctIMG);
  const TWinRect ws = GetWindowSize();
  EXPECT_EQ(image->SubWindow()->geometry(), QRect((ws.width - 200) / 2, (ws.height - 200) / 2, 200, 200));
  EXPECT_FALSE(image->SubWindow()->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(image->TabControlPanel->isHidden());
  EXPECT_EQ(image->f.NoteType, 3);
  EXPECT_EQ(image->f.NoteNmbr, 3);
  Shot(*form, "childwin/", "image-window.png");
  // Every window's kind as the active one.
  for (TMdiChild* c : Children()) {
    form->mdiArea()->setActiveSubWindow(c->SubWindow());
    EXPECT_EQ(callLayerShell().ActiveChildKind(), c->f.FormId);
  }
}

// (VRN style tiles the window by its own rules afterwards; its rectangle is in the unit table.)
TEST_F(ChildWindowsKjv, TheFirstWindowFillsTheChildAreaExceptInCascade) {
  form->f.ReadyFlag = true;
  for (int mode : {2, 7, 1}) {
    SCOPED_TRACE(mode);
    MdiCloseAll();
    Pump();
    form->f.WindowMode = mode;
    TB_Text(john316, 0, {}, 0);
    Pump();
    TMdiChild* c = LastOpenedChild();
    ASSERT_NE(c, nullptr);
    const TWinRect a = GetWindowChildSize();
    const QRect want(a.left, a.top, a.width, a.height);
    if (mode == 1)
      EXPECT_NE(c->SubWindow()->geometry(), want);
    else
      EXPECT_EQ(c->SubWindow()->geometry(), want);
  }
}

TEST_F(ChildWindowsKjv, CloseAllAndAWindowThatRefuses) {
  form->f.NewWindowFlg = true;
  TB_Text(john316, 0, {}, 0);
  TB_Text(john316 + 1, 0, {}, 0);
  Pump();
  ASSERT_EQ(GetChildCount(), 2);
  EXPECT_EQ(form->f.WindowListCount, 2);
  bool playing = true;
  ChildDisplays().IsAudioActive = [&] { return playing; };
  MdiCloseAll();
  Pump();
  EXPECT_EQ(GetChildCount(), 2);  // returned instead of spinning
  EXPECT_NE(gStartupLogList.back().find("MdiCloseAll: window stayed open: <John"), std::string::npos);
  for (TMdiChild* c : Children()) EXPECT_FALSE(c->f.Closing);
  playing = false;
  MdiCloseAll();
  EXPECT_EQ(GetChildCount(), 0);
  EXPECT_EQ(form->f.WindowListCount, 0);
  EXPECT_EQ(LastOpenedChild(), nullptr);
}

TEST_F(ChildWindowsKjv, HypertextModeStartsMinimisedAndPositionTexts) {
  ChildDisplays().EditorHyperTextMode = [] { return true; };
  TB_Text(john316, 0, {}, 0);
  Pump();
  TMdiChild* c = LastOpenedChild();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->WindowState(), TMdiWinState::Minimized);
  ChildDisplays().EditorHyperTextMode = nullptr;
  // "SelStart=" with letters: caret 0, one character selected; an absent text: nothing.
  std::string text = "SelStart=abc";
  c->PositionToText(text, 0, c->MWPBox->textLength());
  EXPECT_TRUE(text.empty());
  EXPECT_EQ(c->MWPBox->selStart(), 0);
  EXPECT_EQ(c->MWPBox->selLength(), 1);
  text = "no such words anywhere";
  c->PositionToText(text, 0, c->MWPBox->textLength());
  EXPECT_EQ(c->MWPBox->selStart(), 0);
  EXPECT_EQ(c->MWPBox->selLength(), 0);
  text = "only begotten";
  c->PositionToText(text, 0, c->MWPBox->textLength());
  EXPECT_EQ(c->MWPBox->selText(), "only begotten");
  // The caption's mark follows the window's Sync Scrolling item.
  c->SetSyncScrolling(true);
  c->FormCaptionSet(c->f.CaptionText);
  EXPECT_EQ(c->windowTitle().toStdString(), c->f.CaptionText);
  c->SetSyncScrolling(false);
  c->FormCaptionSet(c->f.CaptionText);
  EXPECT_EQ(c->windowTitle().toStdString(), c->f.CaptionText + "~");
  EXPECT_EQ(WindowListItem(c->f.SeqNo)->text().toStdString(), c->f.CaptionText + "~");
}

TEST_F(ChildWindowsKjv, FailuresAreReportedAndTheWindowStays) {
  // A message file without the last text item and the image items: each is reported once,
  // creation goes on.
  TMessageBodies bodies = vrntest::StandardMessageBodies();
  std::ifstream items(std::string(VRN_SOURCE_DIR) + "/data/messages/ENG/PopMenuForChildWindow.txt");
  for (std::string line; std::getline(items, line);) bodies[290].push_back(line);
  bodies[290].pop_back();
  ASSERT_EQ(LoadMessages(vrntest::WriteMessageFile(sandbox.root() + "Messages.CUT", vrntest::MessageFileLines(bodies))),
            0);
  // A display that raises: its text is shown and the window stays with what it loaded.
  ChildDisplays().SrchXref_FormInit = [](TMdiChild& c) {
    if (c.f.FormId == ctXRF) Signal("DispXref:FormInit - damaged list");
    SrchXref_FormInit(VerseListView(c));
  };
  TB_Xref({1, john316}, 0, john316, 0, {}, false, false);
  Pump();
  ASSERT_EQ(GetChildCount(), 1);
  TMdiChild* c = LastOpenedChild();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->f.MwpCntrl.Ready);
  // (The message layer reports the short sections too.)
  std::vector<std::string> texts;
  for (const auto& m : hooks.messages.shown)
    if (m.text.rfind("Msgs:GetMessage", 0) != 0) texts.push_back(m.text);
  ASSERT_EQ(texts.size(), 6u) << ::testing::PrintToString(texts);
  EXPECT_EQ(texts[0], "MdiCForm:FormCreate1 - Missing Image Pop Menu Item 0");
  EXPECT_EQ(texts[3], "MdiCForm:FormCreate1 - Missing Image Pop Menu Item 3");
  EXPECT_EQ(texts[4], "MdiCForm:FormCreate2 - Missing Pop Menu Item 43");
  EXPECT_EQ(texts[5], "DispXref:FormInit - damaged list");
  EXPECT_EQ(c->Item("PopMenuLibrary")->text().toStdString(), "PopMenuLibrary");
  EXPECT_EQ(c->Item("PopMenuAnnotate")->text().toStdString(), "Annotate Bible &Text");
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
