// labels: integration gui showpassage
// The Show Passage dialog's whole road in the real main window offscreen, over the whole KJV
// (built once by our tools) and a verse-notes module of the sandbox: File > Open > Passage
// picked in the lists or typed opens the passage at its top line; with the new-window box
// clear the open window is reused and Escape takes it back, ticked a second one opens and the
// main window keeps the flag; File > Open > Note under the same rules, also over a window of
// another notes module; Edit Note reaching the editor's opener, also by itself on a reference
// selected in a passage window; the editor's lines saved as the note, appended, and a failed
// write keeping the old note; the associated resource opened once. Pictures in
// <build>/screenshots/showpassage/.
#include <gtest/gtest.h>

#include <QtGui/QKeyEvent>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>

#include <cerrno>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/catalogue/biblectl.h"
#include "engine/notes/noterich.h"
#include "engine/text/callayer.h"
#include "foundation/messages/msgs.h"
#include "foundation/messages/startuplog.h"
#include "foundation/vrntypes.h"
#include "foundation/config/windowtabs.h"
#include "platform/files.h"
#include "platform/qt/modalrunner.h"
#include "platform/qt/richbox.h"
#include "shell/documents/childwin.h"
#include "shell/documents/htstrings.h"
#include "shell/mainwindow/keyrtns.h"
#include "shell/documents/mdictl.h"
#include "shell/mainwindow/menus.h"
#include "shell/documents/poprtns.h"
#include "shell/documents/ui/dispnote_ui.h"
#include "shell/mainwindow/ui/mainmenu.h"
#include "shell/documents/ui/mdichild.h"
#include "shell/mainwindow/ui/mdiform.h"
#include "shell/documents/ui/popmenus.h"
#include "shell/links/ui/studyhooks_ui.h"
#include "shell/documents/ui/verselistview_ui.h"
#include "study/links/shellhooks.h"
#include "study/passages/showpass.h"
#include "study/passages/ui/showpass_ui.h"
#include "support/formtests.h"
#include "support/kjvmodules.h"
#include "support/librarysandbox.h"
#include "support/testmain.h"

namespace {

using vrntest::Pump;

// Runs the dialog's script, then closes what the script left open (and says so).
class Script : public plat::ModalRunner {
 public:
  std::function<void(TShowPass&)> step;
  std::vector<std::string> shown;
  bool leftOpen = false;
  int Run(QDialog& dialog) override {
    shown.push_back(dialog.objectName().toStdString());
    dialog.show();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    if (step && dialog.isVisible() && dialog.objectName() == "ShowPass") step(static_cast<TShowPass&>(dialog));
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    if (dialog.isVisible()) {
      leftOpen = true;
      dialog.reject();
    }
    return dialog.result();
  }
};

// The shell side the program installs, with the editor's opener recorded on its way through.
class EditorCalls : public StudyShell::TShell {
 public:
  struct Call {
    const void* caller;
    int editKind;
    TNoteType noteType;
    TNotePtr notePtr;
    TInt entry;
    std::string fileName;
    TInt line;
  };
  StudyShell::TShell* inner = nullptr;
  std::vector<Call> calls;

  TMdiChild* GetActiveChild() override { return inner->GetActiveChild(); }
  bool GetChild(int& cursor, TMdiChild*& child) override { return inner->GetChild(cursor, child); }
  StudyShell::TChildFacts Facts(TMdiChild* child) override { return inner->Facts(child); }
  std::string TakeSelText(TMdiChild* child) override { return inner->TakeSelText(child); }
  void DispNote_PushItem(TMdiChild* child) override { inner->DispNote_PushItem(child); }
  void PointAt(TMdiChild* child, TNoteType t, TNotePtr p) override { inner->PointAt(child, t, p); }
  void FormRefresh(TMdiChild* child, TInt entry) override { inner->FormRefresh(child, entry); }
  void ChildBringToFront(TMdiChild* child) override { inner->ChildBringToFront(child); }
  void MdiSync(TMdiChild* child, TInt entry) override { inner->MdiSync(child, entry); }
  void TB_Text(TInt verse, TNotePtr version, const TAltVersion& alternates, std::uint8_t flags) override {
    inner->TB_Text(verse, version, alternates, flags);
  }
  bool TB_Note(const std::string& lang, TNoteType t, TNotePtr p, TInt entry, const std::string& position,
               bool fromDictionary) override {
    return inner->TB_Note(lang, t, p, entry, position, fromDictionary);
  }
  void TB_Edit(const void* caller, int editKind, TNoteType t, TNotePtr p, TInt entry, const std::string& fileName,
               TInt line) override {
    calls.push_back({caller, editKind, t, p, entry, fileName, line});
    inner->TB_Edit(caller, editKind, t, p, entry, fileName, line);
  }
  bool NewWindowFlg() override { return inner->NewWindowFlg(); }
  void SetNewWindowFlg(bool on) override { inner->SetNewWindowFlg(on); }
  bool OpenAssociatedResources() override { return inner->OpenAssociatedResources(); }
  void SetOpenAssociatedResources(bool on) override { inner->SetOpenAssociatedResources(on); }
  bool AdvancedShowPassageStyle() override { return inner->AdvancedShowPassageStyle(); }
  void SetAdvancedShowPassageStyle(bool on) override { inner->SetAdvancedShowPassageStyle(on); }
  int WindowMode() override { return inner->WindowMode(); }
  void SetWindowMode(int mode) override { inner->SetWindowMode(mode); }
  TStringList History(int type) override { return inner->History(type); }
  void KeyInit() override {
    if (inner) inner->KeyInit();
  }
  std::string KeyPop(int type) override { return inner->KeyPop(type); }
  std::string KeyPopWrap(int type) override { return inner->KeyPopWrap(type); }
  void KeyPush(const std::string& text, int type) override { inner->KeyPush(text, type); }
};

void Key(QWidget& target, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(&target, &press);
  Pump(50);
}

class ShowPassageRun : public vrntest::LibrarySandbox {
 protected:
  static void SetUpTestSuite() {
    if (!built_) built_ = std::make_unique<Built>();
  }
  static void TearDownTestSuite() { built_.reset(); }
  std::string MainVersionFolder() const override { return built_->kjv.folder; }

  std::unique_ptr<TMdiForm> form;
  Script script;
  EditorCalls editor;
  TNotePtr vnotes = -1, other = -1;
  const TInt john316 = 26137;

  void SetUp() override {
    ASSERT_TRUE(built_->kjv.failure.empty()) << built_->kjv.failure;
    LibrarySandbox::SetUp();
    TMessageBodies bodies = SandboxMessageBodies();
    for (int id : {25, 82, 87, 94, 121, 178, 179, 263, 264, 290, 291})
      bodies[id] = vrntest::ShippedSection(MessageSectionName(id));
    LoadSandboxMessages(bodies);
    vnotes = AddTextModule({"VNotes", 6, "Verse Notes", "Henry", {100}, 0, 0,
                            {{john316, {"Love for the world."}}, {Verse("Ps 23:1"), {"The shepherd."}}}});
    other = AddTextModule({"ONotes", 6, "Other Notes", "Gill", {100}, 0, 0, {{john316, {"Another view."}}}});
    // The versions and modules the preferences offer.
    for (TInt h = 0; h < gBibleCtl->Count; ++h) gBibleCtl->States[h].ModuleSelected = true;
    ResetMdiCtl();
    ResetHTStrings();
    InstallHTStrings();
    ResetWindowTabModules();
    InitialPopRtns();
    InstallPopMenus();
    InstallVerseListViews();
    InstallDispNote();
    InstallStudyShell();
    editor.inner = &StudyShell::shell();
    StudyShell::SetShell(&editor);
    InitialKeyRtns();
    plat::modalRunner() = &script;
    gOpt.FontName = "DejaVu Serif";
    gOpt.FontSize = 12;
    gOpt.FixedFontName = "DejaVu Sans Mono";
    gOpt.FixedFontSize = 10;
    gAltVersions.clear();
    gDisplayOptions = 0;
    form = std::make_unique<TMdiForm>(nullptr, false);
    MdiForm = form.get();
    MenuInit();
    form->f.ProcessMessagesFlag = true;  // the start-up has finished
    form->f.NewWindowFlg = false;
    form->f.OpenAssociatedResources = false;
    form->f.AdvancedShowPassageStyle = false;
    form->f.WindowMode = 1;
    form->resize(1000, 700);
    form->show();
    Pump(100);
    hooks.messages.shown.clear();
  }
  void TearDown() override {
    plat::SetWriteFaultHook({});
    if (form) {
      MdiCloseAll();
      Pump();
      form.reset();
    }
    MdiForm = nullptr;
    StudyShell::SetShell(nullptr);
    RemoveDispNote();
    RemovePopMenus();
    ResetWindowTabModules();
    ResetNoteRichHooks();
    plat::ResetModalRunner();
    KeyEnd();
    ResetMdiCtl();
    ResetHTStrings();
    LibrarySandbox::TearDown();
  }

  static TInt Verse(const char* reference) { return RefToVrs(5, 0, reference); }
  static std::string Ref(TInt verse) {
    std::string reference;
    VrsToRef(5, 0, verse, reference, MdiForm ? MdiForm->f.ShortBookNames : false);
    return reference;
  }

  // Runs a File menu item with the dialog's script; false when the item is missing.
  bool Item(const char* name, std::function<void(TShowPass&)> step) {
    QAction* a = form->MainMenu() ? form->MainMenu()->Action(name) : nullptr;
    if (a == nullptr) return false;
    script.step = std::move(step);
    script.leftOpen = false;
    a->trigger();
    Pump(100);
    return true;
  }
  // A script typing the reference, setting the new-window box and pressing OK.
  static std::function<void(TShowPass&)> Typed(const std::string& reference, bool newWindow = false,
                                               const std::string& module = "") {
    return [=](TShowPass& f) {
      if (!module.empty())
        for (int i = 0; i < f.ModuleList->count(); ++i)
          if (f.ModuleList->item(i)->text().startsWith(QString::fromStdString(module + " ")))
            f.ModuleList->setCurrentRow(i);
      f.DLText->setEditText(QString::fromStdString(reference));
      f.DLWindow->setChecked(newWindow);
      f.CmdOK->click();
    };
  }

  std::vector<TMdiChild*> Windows(int kind) {
    std::vector<TMdiChild*> out;
    int cursor = 0;
    for (TMdiChild* c = nullptr; GetChild(cursor, c);)
      if (c->f.FormId == kind) out.push_back(c);
    return out;
  }
  int Count() {
    int n = 0, cursor = 0;
    for (TMdiChild* c = nullptr; GetChild(cursor, c);) ++n;
    return n;
  }
  // The text of the paragraph at the top of the window's box.
  static std::string TopLine(TMdiChild& c) {
    return c.MWPBox->cursorForPosition(QPoint(4, 4)).block().text().toStdString();
  }
  // The passage window shows the verse at its top line, scroll bar and caption.
  void ExpectPassageAt(TMdiChild& c, TInt verse, const std::string& words) {
    EXPECT_EQ(c.f.SrchIndexPtr, verse);
    EXPECT_EQ(c.CurrentVerse(), verse);
    EXPECT_EQ(c.VScrollBar->value(), verse);
    EXPECT_EQ(c.f.CaptionText.find("<" + Ref(verse) + ">"), 0u) << c.f.CaptionText;
    EXPECT_NE(TopLine(c).find(words), std::string::npos) << TopLine(c);
  }
  std::vector<std::string> Messages() {
    std::vector<std::string> out;
    for (const auto& m : hooks.messages.shown) out.push_back(m.caption + ": " + m.text);
    return out;
  }

 private:
  struct Built {
    vrntest::Sandbox box;
    vrntest::KjvModule kjv = vrntest::BuildKjv(vrntest::KjvPlacesOfThisBuild(), box.root(), "kjv.tsv", "KJV", false);
  };
  static inline std::unique_ptr<Built> built_;
};

// John 3:16 picked in the three lists or typed: one passage window at the verse, and the
// reference kept as the newest passage reference of the history.
TEST_F(ShowPassageRun, FileOpenPassageShowsTheVerseAtTheTop) {
  const struct {
    const char* how;
    std::function<void(TShowPass&)> step;
    std::string history;
  } cases[] = {
      {"picked in the lists",
       [](TShowPass& f) {
         f.BookList->setCurrentRow(42);
         f.ChapterList->setCurrentRow(2);
         f.VerseList->setCurrentRow(15);
         f.CmdOK->click();
       },
       "Joh 3:16"},
      {"typed", Typed("John 3:16"), "John 3:16"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    MdiCloseAll();
    Pump(50);
    ASSERT_TRUE(Item("ViewPassage", c.step));
    EXPECT_FALSE(script.leftOpen);
    EXPECT_EQ(script.shown, std::vector<std::string>{"ShowPass"});
    script.shown.clear();
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    const std::vector<TMdiChild*> passages = Windows(ctVSN);
    ASSERT_EQ(passages.size(), 1u);
    EXPECT_EQ(Count(), 1);
    ExpectPassageAt(*passages[0], john316, "For God so loved the world");
    KeyInit();
    EXPECT_EQ(KeyPop(StudyShell::kPassageHistory), c.history);
  }
}

// With the box clear the one passage window is reused (its old state pushed) and Escape
// takes it back; ticked, a second window opens and the main window keeps the flag, which
// the next dialog shows with the references opened so far in its drop-down.
TEST_F(ShowPassageRun, ReuseEscapeAndNewWindow) {
  ASSERT_TRUE(Item("ViewPassage", Typed("John 3:16")));
  ASSERT_EQ(Windows(ctVSN).size(), 1u);
  TMdiChild* first = Windows(ctVSN)[0];
  const TInt psalm = Verse("Ps 23:1");
  ASSERT_TRUE(Item("ViewPassage", Typed("Ps 23:1")));
  EXPECT_FALSE(script.leftOpen);
  ASSERT_EQ(Windows(ctVSN), std::vector<TMdiChild*>{first});
  ExpectPassageAt(*first, psalm, "The LORD is my shepherd");
  ASSERT_EQ(first->f.NoteStack.size(), 1u);
  EXPECT_EQ(first->f.NoteStack[0].SrchIndexPtr, john316);

  first->MWPBox->setFocus();
  Key(*first->MWPBox, Qt::Key_Escape);
  ExpectPassageAt(*first, john316, "For God so loved the world");
  EXPECT_TRUE(first->f.NoteStack.empty());
  EXPECT_FALSE(form->f.NewWindowFlg);

  const TInt romans = Verse("Rom 8:28");
  ASSERT_TRUE(Item("ViewPassage", Typed("Rom 8:28", true)));
  EXPECT_FALSE(script.leftOpen);
  const std::vector<TMdiChild*> passages = Windows(ctVSN);
  ASSERT_EQ(passages.size(), 2u);
  EXPECT_EQ(passages[0], first);
  ExpectPassageAt(*first, john316, "For God so loved the world");
  ExpectPassageAt(*passages[1], romans, "all things work together for good");
  EXPECT_TRUE(form->f.NewWindowFlg);
  bool ticked = false;
  QStringList history;
  ASSERT_TRUE(Item("ViewPassage", [&](TShowPass& f) {
    ticked = f.DLWindow->isChecked();
    for (int i = 0; i < f.DLText->count(); ++i) history << f.DLText->itemText(i);
    f.CmdExit->click();
  }));
  EXPECT_TRUE(ticked);
  EXPECT_EQ(history, QStringList({"Rom 8:28", "Ps 23:1", "John 3:16"}));
  EXPECT_EQ(Windows(ctVSN).size(), 2u);
}

// File > Open > Note: the verse's note in a note window, reused with the box clear, a second
// one with the box ticked; a window of another notes module is reused for the module asked for.
TEST_F(ShowPassageRun, FileOpenNoteUnderTheSameReuseRules) {
  ASSERT_TRUE(Item("ViewNote", Typed("John 3:16", false, "VNotes")));
  EXPECT_FALSE(script.leftOpen);
  EXPECT_EQ(Messages(), std::vector<std::string>{});
  ASSERT_EQ(Windows(ctNTS).size(), 1u);
  TMdiChild* note = Windows(ctNTS)[0];
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(note->f.NoteType, 4);
  EXPECT_EQ(note->f.NotePtr, vnotes);
  EXPECT_EQ(note->f.NoteNmbr, john316);
  EXPECT_NE(note->MWPBox->toPlainText().toStdString().find("Love for the world."), std::string::npos);

  const struct {
    const char* what;
    const char* reference;
    bool newWindow;
    std::size_t windows;
    const char* text;
  } steps[] = {
      {"box clear: reused", "Ps 23:1", false, 1, "The shepherd."},
      {"box ticked: a second window", "John 3:16", true, 2, "Love for the world."},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    ASSERT_TRUE(Item("ViewNote", Typed(s.reference, s.newWindow, "VNotes")));
    EXPECT_FALSE(script.leftOpen);
    const std::vector<TMdiChild*> notes = Windows(ctNTS);
    ASSERT_EQ(notes.size(), s.windows);
    EXPECT_EQ(notes[0], note);
    TMdiChild& shown = *notes.back();
    EXPECT_EQ(shown.f.NoteNmbr, Verse(s.reference));
    EXPECT_NE(shown.MWPBox->toPlainText().toStdString().find(s.text), std::string::npos)
        << shown.MWPBox->toPlainText().toStdString();
  }
  EXPECT_EQ(note->f.NoteStack.size(), 1u);

  // Only a window of the other module is open, and a passage is active: the walk finds that
  // window and reuses it at the verse in its own module.
  MdiCloseAll();
  Pump(50);
  form->f.NewWindowFlg = false;
  ASSERT_TRUE(Item("ViewNote", Typed("John 3:16", false, "ONotes")));
  ASSERT_EQ(Windows(ctNTS).size(), 1u);
  TMdiChild* wrong = Windows(ctNTS)[0];
  EXPECT_EQ(wrong->f.NotePtr, other);
  ChildWindows().TB_Text(john316, 0, {}, 0);
  Pump(100);
  ASSERT_EQ(Windows(ctVSN).size(), 1u);
  form->mdiArea()->setActiveSubWindow(Windows(ctVSN)[0]->SubWindow());
  Pump(30);
  ASSERT_TRUE(Item("ViewNote", Typed("John 3:16", false, "VNotes")));
  ASSERT_EQ(Windows(ctNTS), std::vector<TMdiChild*>{wrong});
  EXPECT_EQ(wrong->f.NotePtr, other);
}

// Edit Note hands the verse's note to the editor's opener: typed, and by itself on a
// reference selected in a passage window; the hidden associated-resources flag survives.
TEST_F(ShowPassageRun, EditNoteOpensTheEditorOnTheVersesNote) {
  form->f.OpenAssociatedResources = true;
  gStartupLogList.clear();
  ASSERT_TRUE(Item("EditNote", Typed("John 3:16", false, "VNotes")));
  EXPECT_FALSE(script.leftOpen);
  ASSERT_EQ(editor.calls.size(), 1u);
  const EditorCalls::Call& c = editor.calls[0];
  EXPECT_EQ(c.caller, nullptr);
  EXPECT_EQ(c.editKind, 0);
  EXPECT_EQ(c.noteType, 4);
  EXPECT_EQ(c.notePtr, vnotes);
  EXPECT_EQ(c.entry, john316);
  EXPECT_EQ(c.fileName, "");
  EXPECT_EQ(c.line, 0);
  EXPECT_FALSE(form->f.OpenAssociatedResources) << "the note modes never set the hidden box";
  bool reached = false;
  for (const std::string& line : gStartupLogList)
    reached = reached || line.find("TB_Edit: no editor window without the main window") != std::string::npos;
  EXPECT_TRUE(reached) << ::testing::PrintToString(gStartupLogList);

  // A reference selected in the active passage window: OK runs as soon as the dialog shows.
  ChildWindows().TB_Text(Verse("Ps 23:1"), 0, {}, 0);
  Pump(100);
  ASSERT_EQ(Windows(ctVSN).size(), 1u);
  TMdiChild* passage = Windows(ctVSN)[0];
  form->mdiArea()->setActiveSubWindow(passage->SubWindow());
  // The passage numbers its verses without naming them, so a reference is put at its end
  // and selected, as a user selects one in a note.
  const QString reference = QString::fromStdString(Ref(john316));
  QTextCursor cursor = passage->MWPBox->textCursor();
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(" " + reference);
  cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, static_cast<int>(reference.size()));
  passage->MWPBox->setTextCursor(cursor);
  ASSERT_EQ(passage->MWPBox->selText(), reference.toStdString());
  ASSERT_TRUE(Item("EditNote", nullptr));
  EXPECT_FALSE(script.leftOpen);
  ASSERT_EQ(editor.calls.size(), 2u);
  EXPECT_EQ(editor.calls[1].entry, john316);
  EXPECT_EQ(editor.calls[1].notePtr, vnotes);
  EXPECT_EQ(passage->MWPBox->selText(), "");
  EXPECT_EQ(Messages(), std::vector<std::string>{});
}

// The editor's lines saved as the verse's note: replacing it, appended with the box ticked,
// and a write that fails showing message 121 with the old note intact; the dialog closes
// every time.
TEST_F(ShowPassageRun, SaveAsNoteReplacesAppendsAndKeepsTheOldNote) {
  const TMessageBodies shipped{{121, vrntest::ShippedSection(MessageSectionName(121))}};
  const struct {
    const char* what;
    TStringList lines;
    bool append, fail;
    TStringList note;
  } cases[] = {
      {"replaced", {"A new note.", "Its second line."}, false, false, {"A new note.", "Its second line."}},
      {"appended", {"More."}, true, false, {"A new note.", "Its second line.", "More."}},
      {"write fails", {"Lost."}, false, true, {"A new note.", "Its second line.", "More."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    hooks.messages.shown.clear();
    if (c.fail)
      plat::SetWriteFaultHook([](plat::WriteStep step, const std::string&) {
        return step == plat::WriteStep::Write ? EIO : 0;
      });
    script.step = Typed("John 3:16", c.append, "VNotes");
    script.leftOpen = false;
    ShowPassDialog(nullptr, ShowPass::kSaveAsNote, &c.lines);
    Pump(50);
    plat::SetWriteFaultHook({});
    EXPECT_FALSE(script.leftOpen);
    // The note file on disk: the failed write left the old one.
    const std::string file = vrntest::Sandbox::Read(NoteFile("VNotes", john316));
    std::string lines;
    for (const std::string& line : c.note) lines += " " + line + "\r\n";
    EXPECT_NE(file.find(lines), std::string::npos) << file;
    EXPECT_EQ(file.find("Lost."), std::string::npos) << file;
    if (c.fail) {
      ASSERT_EQ(hooks.messages.shown.size(), 1u) << ::testing::PrintToString(Messages());
      EXPECT_EQ(hooks.messages.shown[0].caption.find(shipped.at(121)[0]), 0u) << hooks.messages.shown[0].caption;
    } else {
      EXPECT_EQ(ReadNote("VNotes", john316), c.note);
      EXPECT_EQ(Messages(), std::vector<std::string>{});
    }
  }
  EXPECT_EQ(Count(), 0);
}

// With "OpenAssociatedResources=T" a passage request opens the passage and the verse's note,
// one window each, and a note request the other way round reuses both.
TEST_F(ShowPassageRun, AssociatedResourcesOpenOnceEach) {
  form->f.OpenAssociatedResources = true;
  bool hidden = false, ticked = false;
  ASSERT_TRUE(Item("ViewPassage", [&](TShowPass& f) {
    hidden = f.OpenAssociatedResources->isHidden();
    ticked = f.OpenAssociatedResources->isChecked();
    Typed("John 3:16")(f);
  }));
  EXPECT_TRUE(hidden);
  EXPECT_TRUE(ticked);
  EXPECT_FALSE(script.leftOpen);
  EXPECT_EQ(Messages(), std::vector<std::string>{});
  ASSERT_EQ(Windows(ctVSN).size(), 1u);
  ASSERT_EQ(Windows(ctNTS).size(), 1u);
  EXPECT_EQ(Count(), 2);
  ExpectPassageAt(*Windows(ctVSN)[0], john316, "For God so loved the world");
  EXPECT_EQ(Windows(ctNTS)[0]->f.NoteNmbr, john316);
  EXPECT_EQ(Windows(ctNTS)[0]->f.NotePtr, vnotes);
  EXPECT_TRUE(form->f.OpenAssociatedResources);
  // Side by side for the picture (Window > Tile Vertical).
  ASSERT_NE(form->MainMenu()->Action("WindowTileVertical"), nullptr);
  form->MainMenu()->Action("WindowTileVertical")->trigger();
  Pump(150);
  vrntest::SaveFormPicture(*form, vrntest::ScreenshotFolder("showpassage"), "associated-resources");

  ASSERT_TRUE(Item("ViewNote", Typed("Ps 23:1", false, "VNotes")));
  EXPECT_FALSE(script.leftOpen);
  ASSERT_EQ(Windows(ctVSN).size(), 1u);
  ASSERT_EQ(Windows(ctNTS).size(), 1u);
  ExpectPassageAt(*Windows(ctVSN)[0], Verse("Ps 23:1"), "The LORD is my shepherd");
  EXPECT_EQ(Windows(ctNTS)[0]->f.NoteNmbr, Verse("Ps 23:1"));
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
