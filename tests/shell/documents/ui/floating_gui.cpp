// labels: gui floating
// The floating look-up window over the real main window offscreen, on the Strong's KJV with
// John 1:2 rewritten (support/floatingmodule.h) beside the sandbox's lexicons, notes and
// dictionaries. The test moves the mouse through the document window's own handler and fires
// the timers itself (nothing waits): a "#" link, both Strong's forms, a footnote marker, a
// parsing code and a dictionary word (the Quick Study panel filled) pop up at the computed
// place, as high as their text (no scroll bar, no blank below it; a text too long for the
// main window scrolls); a blank, a scroll or a selection first show nothing; a double click stacks a second
// pop-up at once and a move over the first frees it; Page Down stays, a letter reaches the
// reading window; Copy, Append and Help; a source closed while armed or while its timer runs;
// an editor's caret left where the user put it. Pictures in <build>/screenshots/floating-verse.png and
// floating-parse.png.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/catalogue/biblectl.h"
#include "engine/text/callayer.h"
#include "foundation/messages/help.h"
#include "foundation/vrntypes.h"
#include "platform/qt/windowservices_qt.h"
#include "platform/qt/richbox.h"
#include "shell/documents/childwin.h"
#include "shell/documents/mdictl.h"
#include "shell/documents/ui/floatingwindow.h"
#include "shell/documents/ui/mdichild.h"
#include "shell/links/ui/studyhooks_ui.h"
#include "shell/mainwindow/menumodel.h"
#include "shell/mainwindow/menus.h"
#include "shell/mainwindow/menutable.h"
#include "shell/mainwindow/quickstudy.h"
#include "shell/mainwindow/ui/mdiform.h"
#include "shell/startup/leastforms.h"
#include "study/clipboard/clpbrd.h"
#include "study/parsing/latinparser.h"
#include "study/parsing/parsing.h"
#include "support/editorfakes.h"
#include "support/floatingmodule.h"
#include "support/formtests.h"
#include "support/librarysandbox.h"
#include "support/mainwindowkjv.h"
#include "support/modalloop.h"
#include "support/testmain.h"

namespace {

using vrntest::Pump;

TStringList Shipped(const char* name) { return vrntest::ShippedSection(name); }

std::string Shots() {
  const std::string folder = std::filesystem::current_path().parent_path().string() + "/screenshots/";
  std::filesystem::create_directories(folder);
  return folder;
}

QString Trimmed(const QString& s) { return s.trimmed(); }

// The study tools' shell as the program installs it, for the copies that reach the editor.
struct StudyShellOn {
  StudyShellOn() { InstallStudyShell(); }
  ~StudyShellOn() { RemoveStudyShell(); }
  StudyShellOn(const StudyShellOn&) = delete;
  StudyShellOn& operator=(const StudyShellOn&) = delete;
};

// Records the keys a widget is sent.
class KeyLog : public QObject {
 public:
  std::vector<int> keys;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::KeyPress) keys.push_back(static_cast<QKeyEvent*>(e)->key());
    return false;
  }
};

class FloatingWindowTest : public vrntest::LibrarySandbox {
 protected:
  static void SetUpTestSuite() { vrntest::FloatingKjv(); }
  std::string MainVersionFolder() const override { return vrntest::FloatingKjv().folder; }

  vrntest::MainWindowKjv window;
  TNotePtr greek = -1, notes = -1;
  TInt john12 = 0, john114 = 0;

  void SetUp() override {
    ASSERT_TRUE(vrntest::FloatingKjv().failure.empty()) << vrntest::FloatingKjv().failure;
    LibrarySandbox::SetUp();
    AddStandardModules();
    greek = Pointer("Greek");
    notes = Pointer("VNotes");
    ctl().SetModuleDefault(0, greek);
    ctl().SetModuleDefault(1, Pointer("Hebrew"));
    ctl().SetModuleDefault(4, notes);
    ctl().EndAccess();
    ctl().DefaultDictionary = Pointer("Dict1");
    TMessageBodies bodies = SandboxMessageBodies();
    bodies[15] = Shipped("ControlGreekParsingCodes");
    bodies[289] = Shipped("PopMenuFloatingWindow");
    LoadSandboxMessages(bodies);
    InitaliseGreekParsingsCodes();
    john12 = RefToVrs(5, kjv, "John 1:2");
    john114 = RefToVrs(5, kjv, "John 1:14");
    ASSERT_GT(john12, 23145);
    WriteNote("Greek", 3778, {"houtos: this one"});
    WriteNote("Greek", 5625, {"ho logos:", "see <3056>"});
    WriteNote("VNotes", john12, {"The same: a note {a}", "{a} Or, this one."});
    gHelpPath = std::string(VRN_STAGE_DIR) + "/HelpEng.CHM";
    ResetClpBrd();
    window.Open({.popMenus = true, .powerUser = true, .width = 1000, .height = 700},
                [](TMdiForm& f) { f.f.DictionaryWidth = 160; });
    MenuInit();  // the menu's items bound, as at start-up
    ASSERT_TRUE(CreateQuickStudyForm());
    Pump(50);
  }
  void TearDown() override {
    gEditorForm = nullptr;
    window.Close();
    ResetClpBrd();
    ResetLatinParser();
    ResetParsing();
    gHelpPath.clear();
    gDisplayOptions = 0;
    LibrarySandbox::TearDown();
  }

  TMdiChild* Open(TInt verse) {
    gDisplayOptions = 3;  // the window shows Strong's numbers and footnotes
    ChildWindows().TB_Text(verse, kjv, {}, 3);
    Pump(100);
    gDisplayOptions = 2;  // the pop-ups' verses without Strong's numbers
    return LastOpenedChild();
  }
  static QPoint PointOf(const plat::RichBox& box, const std::string& what, int at = 1) {
    const std::size_t offset = box.text().find(what);
    EXPECT_NE(offset, std::string::npos) << what << "\n" << box.text().substr(0, 2000);
    return box.posFromChar(static_cast<int>(offset) + at) + QPoint(2, 3);
  }
  static TFloatingWindow* Floating() { return CurrentFloatingWindow(); }

  // The mouse comes from afar and rests on the point as the window system moves it; the
  // display timer fires when it runs.
  TFloatingWindow* Hover(TMdiChild& c, QPoint at) {
    vrntest::MoveInWindow(*c.MWPBox->viewport(), at + QPoint(60, 40));
    vrntest::MoveInWindow(*c.MWPBox->viewport(), at);
    TFloatingWindow* f = Floating();
    if (f && f->FloatingWindowDisplay->isActive()) f->FloatingWindowDisplayTimer();
    Pump(20);
    return Floating();
  }
  std::vector<std::string> Boxes() {
    std::vector<std::string> texts;
    for (const vrntest::ShownMessage& m : hooks.messages.shown) texts.push_back(m.caption + " | " + m.text);
    return texts;
  }

  // The mouse comes from afar and rests on the point; the display timer fires when it runs.
  TFloatingWindow* Rest(TMdiChild& c, QPoint at) {
    c.MWPBoxMouseMove(at + QPoint(60, 40));
    c.MWPBoxMouseMove(at);
    TFloatingWindow* f = Floating();
    if (f && f->FloatingWindowDisplay->isActive()) f->FloatingWindowDisplayTimer();
    Pump(20);
    return Floating();
  }
  // Where the pop-up must stand for a point of the box.
  void ExpectPlaced(TFloatingWindow& f, plat::RichBox& box, QPoint p) {
    TMdiForm& form = *window.form;
    const QPoint at = form.mapFromGlobal(box.viewport()->mapToGlobal(p));
    TFloaterPlaceFacts facts;
    facts.x = at.x();
    facts.y = at.y();
    facts.halfA = QFontMetrics(f.SourceForm()->font()).height() / 2;
    facts.width = f.width();
    facts.height = f.height();
    facts.parentWidth = form.width();
    facts.parentHeight = form.height();
    facts.toolBarHeight = form.ToolBarArea->isVisible() ? form.ToolBarArea->height() : 0;
    facts.statusHeight = form.StatusArea->isVisible() ? form.StatusArea->height() : 0;
    const TFloaterPlace p2 = FloaterPlacement(facts);
    EXPECT_EQ(f.geometry(), QRect(p2.left, p2.top, p2.width, p2.height));
    EXPECT_TRUE(QRect(QPoint(0, 0), form.size()).contains(f.geometry()));
  }
};

TEST_F(FloatingWindowTest, WhatTheMouseRestsOnPopsUpWhereItRests) {
  TMdiChild* c = Open(john12);
  ASSERT_NE(c, nullptr);
  TFloatingWindow* f = Floating();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->objectName(), "FloatingWindow0");
  struct Case {
    const char* what;
    int at;
    const char* shows;
  } cases[] = {
      {"<3778>", 2, "houtos: this one"},
      {"(5625)", 0, "ho logos:\nsee <3056>"},
      {"{a}", 1, "{a} Or, this one."},
      {"#Ge 1:1", 3, "In the beginning God created the heaven and the earth."},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const QPoint p = PointOf(*c->MWPBox, k.what, k.at);
    f = Rest(*c, p);
    ASSERT_TRUE(f->isVisible());
    QString shown = Trimmed(f->MwpBox->modelText());
    shown.replace("\r\n", "\n");
    EXPECT_EQ(shown, QString::fromLatin1(k.shows));
    // A line shown whole: no scroll bar beside one line (before, its arrows stood there).
    if (f->MwpBox->displayLineCount() == 1) EXPECT_FALSE(f->MwpBox->verticalScrollBar()->isVisible());
    ExpectPlaced(*f, *c->MWPBox, p);
    if (std::string(k.what) == "#Ge 1:1") vrntest::SaveFormPicture(*window.form, Shots(), "floating-verse");
  }
  // The parsing code: its meaning line by line, the window as wide as its widest line.
  const QPoint code = PointOf(*c->MWPBox, "V-PAI", 2);
  f = Rest(*c, code);
  ASSERT_TRUE(f->isVisible());
  EXPECT_EQ(Trimmed(f->MwpBox->modelText()), "Verb\r\nPresent\r\nActive\r\nIndicative\r\nThird person singular");
  EXPECT_EQ(f->DisplayedType, 10);
  // Wide and tall enough for every line whole, beside the scroll bar.
  EXPECT_EQ(f->MwpBox->displayLineCount(), 5);
  const QPoint last = f->MwpBox->posFromChar(static_cast<int>(f->MwpBox->text().find("singular")) + 7);
  EXPECT_TRUE(f->MwpBox->viewport()->rect().contains(last + QPoint(0, QFontMetrics(f->MwpBox->font()).height() / 2)))
      << "the last line in view";
  ExpectPlaced(*f, *c->MWPBox, code);
  vrntest::SaveFormPicture(*window.form, Shots(), "floating-parse");
  // A blank finds nothing.
  HideAllFloatingWindows();
  Rest(*c, PointOf(*c->MWPBox, " was ", 0));
  EXPECT_FALSE(Floating()->isVisible());
  EXPECT_FALSE(Floating()->FloatingWindowDisplay->isActive());
}

// A text that fits stands whole in its pop-up, no scroll bar and no blank below its last line;
// one that does not fit is as high as the main window's client area allows, with its scroll bar.
TEST_F(FloatingWindowTest, APopUpIsAsHighAsItsText) {
  std::string paragraph;
  for (int i = 0; i < 12; ++i) paragraph += "a word that wraps around the pop-up's width ";
  TStringList many;
  for (int i = 1; i <= 600; ++i) many.push_back("line " + std::to_string(i));
  struct Case {
    const char* name;
    const char* at;  // what the mouse rests on
    TStringList entry;  // the lexicon's entry of the number
    bool fits;
  } cases[] = {
      {"one line", "<3778>", {"houtos: this one"}, true},
      {"a verse", "#Ge 1:1", {}, true},
      {"a number in parentheses", "(5625)", {"ho logos:", "see <3056>"}, true},
      {"a paragraph that wraps", "<3778>", {paragraph}, true},
      {"several note lines", "<3778>", {"one", "two words", "three words here", "four", "five", "six", "seven"}, true},
      {"more than the window holds", "<3778>", many, false},
  };
  TMdiChild* c = Open(john12);
  ASSERT_NE(c, nullptr);
  const int client = window.form->centralWidget()->height();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const std::string at = k.at;
    if (!k.entry.empty()) WriteNote("Greek", at == "(5625)" ? 5625 : 3778, k.entry);
    HideAllFloatingWindows();
    TFloatingWindow* f = Rest(*c, PointOf(*c->MWPBox, at, at == "(5625)" ? 0 : at == "#Ge 1:1" ? 3 : 2));
    ASSERT_TRUE(f->isVisible());
    plat::RichBox& box = *f->MwpBox;
    // The last line's foot as the box lays it out, from the top of the text (a paragraph of
    // nothing below it is a blank line).
    QTextDocument& doc = *box.document();
    QTextBlock last = doc.lastBlock();
    while (last.previous().isValid() && last.text().trimmed().isEmpty()) last = last.previous();
    const int text = static_cast<int>(std::ceil(doc.documentLayout()->blockBoundingRect(last).bottom()));
    const int view = box.viewport()->height();
    const int line = QFontMetrics(box.font()).lineSpacing();
    if (k.fits) {
      EXPECT_FALSE(box.verticalScrollBar()->isVisible());
      EXPECT_EQ(box.verticalScrollBar()->maximum(), 0) << "nothing to scroll to";
      EXPECT_GE(view, text) << "the last line in view";
      EXPECT_LT(view - text, line) << "no blank line below the text: text " << text << " in " << view;
      EXPECT_LT(f->height(), client);
    } else {
      EXPECT_TRUE(box.verticalScrollBar()->isVisible());
      EXPECT_GT(box.verticalScrollBar()->maximum(), 0);
      EXPECT_EQ(f->height(), client);
    }
    EXPECT_TRUE(QRect(QPoint(0, 0), window.form->size()).contains(f->geometry()));
    EXPECT_TRUE(f->screen()->geometry().contains(QRect(f->mapToGlobal(QPoint(0, 0)), f->size())));
  }
}

TEST_F(FloatingWindowTest, ADictionaryWordFillsTheQuickStudyPanel) {
  TMdiChild* c = Open(john114);
  ASSERT_NE(c, nullptr);
  // View > Floating Window Word Lookup, as the user ticks it.
  TMenuModel& menu = *window.form->Menu();
  if (!menu.Checked(miOptionsFloatingWindowWordLookup))
    ASSERT_TRUE(window.form->RunCommand(miOptionsFloatingWindowWordLookup, nullptr));
  ASSERT_TRUE(menu.Checked(miOptionsFloatingWindowWordLookup));
  const QPoint p = PointOf(*c->MWPBox, "grace", 2);
  TFloatingWindow* f = Rest(*c, p);
  EXPECT_EQ(window.form->QuickStudy()->EntryText(), "grace");
  ASSERT_TRUE(f->isVisible());
  EXPECT_EQ(Trimmed(f->MwpBox->modelText()), "Favour not earned.");
  ExpectPlaced(*f, *c->MWPBox, p);
}

TEST_F(FloatingWindowTest, ScrollSelectionAndSmallMovesShowNothing) {
  TMdiChild* c = Open(john12);
  ASSERT_NE(c, nullptr);
  TFloatingWindow* f = Floating();
  const QPoint p = PointOf(*c->MWPBox, "<3778>", 2);
  // A move of 5 pixels keeps the armed point; 6 pixels look again.
  c->MWPBoxMouseMove(p + QPoint(60, 40));
  c->MWPBoxMouseMove(p);
  ASSERT_TRUE(f->FloatingWindowDisplay->isActive());
  c->MWPBoxMouseMove(p + QPoint(3, 4));
  EXPECT_EQ(QPoint(f->ArmedX, f->ArmedY), p);
  c->MWPBoxMouseMove(p + QPoint(6, 0));
  EXPECT_EQ(QPoint(f->ArmedX, f->ArmedY), p + QPoint(6, 0));
  // The text scrolled before the timer fired: hidden, not stale.
  c->MWPBoxMouseMove(p);
  ASSERT_TRUE(f->FloatingWindowDisplay->isActive());
  c->MWPBox->vscroll(1);
  f->FloatingWindowDisplayTimer();
  EXPECT_FALSE(f->isVisible());
  // A selection keeps pop-ups away.
  c->MWPBox->setSelection(0, 5);
  c->MWPBoxMouseMove(p + QPoint(60, 40));
  c->MWPBoxMouseMove(p);
  EXPECT_TRUE(f->Suppressed);
  EXPECT_FALSE(f->FloatingWindowDisplay->isActive());
  EXPECT_TRUE(f->FloatingWindowDelay->isActive());
  f->FloatingWindowDelayTimer();
  EXPECT_FALSE(f->Suppressed);
}

TEST_F(FloatingWindowTest, ADoubleClickStacksAtOnceAndAMoveBelowFreesIt) {
  TMdiChild* c = Open(john12);
  ASSERT_NE(c, nullptr);
  TFloatingWindow* base = Rest(*c, PointOf(*c->MWPBox, "(5625)", 0));
  ASSERT_TRUE(base->isVisible());
  base->MwpBoxMouseDown(Qt::LeftButton, true, PointOf(*base->MwpBox, "<3056>", 2));
  ASSERT_EQ(FloatingWindows().size(), 2u);
  TFloatingWindow* top = Floating();
  EXPECT_EQ(top->objectName(), "FloatingWindow1");
  ASSERT_TRUE(top->isVisible());
  EXPECT_EQ(Trimmed(top->MwpBox->modelText()), "logos: word");
  EXPECT_EQ(top->SourceForm(), base);
  EXPECT_TRUE(base->isVisible());
  base->MwpBoxMouseMove(QPoint(5, 5));
  Pump(20);
  EXPECT_EQ(FloatingWindows().size(), 1u);
  EXPECT_TRUE(base->isVisible());
}

TEST_F(FloatingWindowTest, KeysMenuAndClipboard) {
  TMdiChild* c = Open(john12);
  ASSERT_NE(c, nullptr);
  TFloatingWindow* f = Rest(*c, PointOf(*c->MWPBox, "<3778>", 2));
  ASSERT_TRUE(f->isVisible());
  // Page Down stays in the pop-up.
  vrntest::Press(*f->MwpBox, Qt::Key_PageDown);
  EXPECT_TRUE(f->isVisible());
  // The menu's texts; Append adds the pop-up's whole document to the clipboard's.
  f->PopMenuPopup();
  EXPECT_EQ(f->PopMenuClipBoardCopy->text(), "Copy to Clipboard");
  EXPECT_EQ(f->PopMenuClipBoardAppend->text(), "Append to Clipboard");
  EXPECT_TRUE(f->PopMenuClipBoardAppend->isVisible());
  const std::string document = f->RichText;
  ASSERT_EQ(document.rfind("{\\rtf", 0), 0u);
  f->PopMenuClipBoardAppendClick();
  f->PopMenuClipBoardAppendClick();
  EXPECT_EQ(QApplication::clipboard()->mimeData()->data("text/rtf").toStdString(),
            "{" + document + "\\par \\par " + document + "}");
  f->PopMenuClipBoardCopyClick();  // no word processor on this display: the copy stays
  EXPECT_EQ(QApplication::clipboard()->mimeData()->data("text/rtf").toStdString(), document);
  EXPECT_EQ(QApplication::clipboard()->text(), "houtos: this one");
  f->PopMenuHelpClick();
  ASSERT_FALSE(ext.helpViewer.shown.empty());
  EXPECT_EQ(std::filesystem::path(ext.helpViewer.shown.back().page).filename(), "Context063.html");
  // A letter goes on to the reading window and the pop-up goes.
  KeyLog log;
  c->installEventFilter(&log);
  vrntest::Press(*f->MwpBox, Qt::Key_A);
  Pump(50);
  EXPECT_FALSE(f->isVisible());
  EXPECT_EQ(log.keys, std::vector<int>{Qt::Key_A});
  c->removeEventFilter(&log);
}

TEST_F(FloatingWindowTest, ARightClickOpensTheMenuAtOnceWithItsCaptions) {
  TMdiChild* c = Open(john12);
  ASSERT_NE(c, nullptr);
  TFloatingWindow* f = Hover(*c, PointOf(*c->MWPBox, "<3778>", 2));
  ASSERT_TRUE(f->isVisible());
  hooks.messages.shown.clear();
  for (int click = 0; click < 2; ++click) {
    SCOPED_TRACE(click);
    vrntest::ClickInWindow(*f->MwpBox->viewport(), QPoint(8, 4), Qt::RightButton);
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_EQ(menu, f->PopMenu);
    QStringList items;
    for (QAction* a : menu->actions())
      if (a->isVisible()) items << a->text();
    EXPECT_EQ(items.mid(0, 2), (QStringList{"Copy to Clipboard", "Append to Clipboard"}));
    menu->close();
    Pump(20);
  }
}

TEST_F(FloatingWindowTest, AnEntryThatIsNotThereShowsNeitherABoxNorAPopUp) {
  TMdiChild* c = Open(john12);
  ASSERT_NE(c, nullptr);
  hooks.messages.shown.clear();
  // No entry 2316 in the lexicon; a rest twice, as a user's mouse rests again.
  for (int rest = 0; rest < 2; ++rest) {
    TFloatingWindow* f = Hover(*c, PointOf(*c->MWPBox, "<2316>", 2));
    EXPECT_FALSE(f->isVisible());
    HideAllFloatingWindows();
  }
  EXPECT_EQ(Boxes(), std::vector<std::string>{});
  // The entry that is there still pops up.
  EXPECT_TRUE(Hover(*c, PointOf(*c->MWPBox, "<3778>", 2))->isVisible());
}

TEST_F(FloatingWindowTest, CopyWithTheEditorOpenGivesTheEditorTheWords) {
  TMdiChild* c = Open(john12);
  ASSERT_NE(c, nullptr);
  const StudyShellOn shell;
  QWidget editor(window.form.get());
  vrntest::FakeEditorWindow open(&editor);
  gEditorForm = &open;
  ASSERT_TRUE(IsEditorClipboardTarget());
  TFloatingWindow* f = Hover(*c, PointOf(*c->MWPBox, "#Ge 1:1", 3));
  ASSERT_TRUE(f->isVisible());
  // The menu as the user opens it: no Append while the editor takes the copies.
  vrntest::ClickInWindow(*f->MwpBox->viewport(), QPoint(8, 4), Qt::RightButton);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_EQ(menu, f->PopMenu);
  EXPECT_FALSE(f->PopMenuClipBoardAppend->isVisible());
  f->PopMenuClipBoardCopy->trigger();
  menu->close();
  Pump(20);
  // The verse's words, laid out for the editor, not its rich text.
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
            "   In the beginning God created the heaven and the earth.\r\n");
  gEditorForm = nullptr;
}

TEST_F(FloatingWindowTest, ASourceClosedWhileArmedOrTimedIsForgotten) {
  for (bool timed : {false, true}) {
    SCOPED_TRACE(timed ? "timer running" : "armed");
    TMdiChild* c = Open(john12);
    ASSERT_NE(c, nullptr);
    TFloatingWindow* f = Floating();
    const QPoint p = PointOf(*c->MWPBox, "<3778>", 2);
    c->MWPBoxMouseMove(p);
    if (timed) c->MWPBoxMouseMove(p + QPoint(0, 8));
    EXPECT_EQ(f->FloatingWindowDisplay->isActive(), timed);
    c->SubWindow()->close();
    Pump(50);
    f->FloatingWindowDisplayTimer();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(f->SourceForm(), nullptr);
  }
}

// The first rest on a window that is not the active one shows its pop-up: the rest activates
// the window and the pop-up stays shown through the activation.
TEST_F(FloatingWindowTest, TheFirstRestOnAnInactiveWindowShowsThePopUp) {
  window.form->f.NewWindowFlg = true;  // each passage in a window of its own
  TMdiChild* first = Open(john12);
  ASSERT_NE(first, nullptr);
  TMdiChild* second = Open(john114);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(first, second);
  ASSERT_EQ(window.form->mdiArea()->activeSubWindow(), second->SubWindow());
  // Side by side, as a user has them: the rest is on the first one's own text.
  const QSize area = window.form->mdiArea()->viewport()->size();
  first->SubWindow()->setGeometry(0, 0, area.width() / 2, area.height());
  second->SubWindow()->setGeometry(area.width() / 2, 0, area.width() / 2, area.height());
  Pump(50);
  ASSERT_EQ(window.form->mdiArea()->activeSubWindow(), second->SubWindow());
  TFloatingWindow* f = Hover(*first, PointOf(*first->MWPBox, "#Ge 1:1", 3));
  Pump(50);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(window.form->mdiArea()->activeSubWindow(), first->SubWindow());
  ASSERT_TRUE(f->isVisible());
  EXPECT_EQ(Trimmed(f->MwpBox->modelText()), "In the beginning God created the heaven and the earth.");
}

TEST_F(FloatingWindowTest, AnEditorsCaretStays) {
  // A stand-in for the editor (source kind 2): raw markup in a box of its own.
  QWidget editor(window.form.get());
  editor.setGeometry(100, 100, 500, 200);
  plat::RichBox box(&editor);
  box.setGeometry(0, 0, 500, 200);
  box.setPlainMode(true);
  box.setText("See \\\\#Ge 1:1\\\\ here");
  editor.show();
  Pump(20);
  vrntest::FakeEditorWindow open(&editor);
  gEditorForm = &open;
  EXPECT_EQ(FormType(&editor), fsEditor);
  box.setSelStart(1);
  TMwpCntrl block;
  TFloatingWindow* f = Floating();
  const QPoint p = PointOf(box, "Ge 1:1", 1);
  f->MouseMoveRtn(&editor, &box, &block, p.y() + 40, p.x() + 60, false, 0, notes, kjv, 4);
  f->MouseMoveRtn(&editor, &box, &block, p.y(), p.x(), false, 0, notes, kjv, 4);
  ASSERT_TRUE(f->FloatingWindowDisplay->isActive());
  f->FloatingWindowDisplayTimer();
  ASSERT_TRUE(f->isVisible());
  EXPECT_EQ(Trimmed(f->MwpBox->modelText()), "In the beginning God created the heaven and the earth.");
  // A reading window's caret would have moved to the link; the editor's stays.
  EXPECT_EQ(box.selStart(), 1);
  EXPECT_EQ(box.selLength(), 0);
  gEditorForm = nullptr;
}

}  // namespace

// The Qt window services (keys posted to widgets) and the Qt clipboard.
VRN_TEST_MAIN({.app = vrntest::TestApp::Gui, .afterApp = [] { plat::InstallQtWindowServices(); }});
