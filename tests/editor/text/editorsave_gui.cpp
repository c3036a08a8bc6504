// labels: gui editortext hardening
// The editor on a verse note in the real main window offscreen: the note opened from the
// shell, changed and saved with Ctrl+S (the note file holds the new text and the passage
// window on that verse is refreshed); a save that fails in the write (message 121, the
// workspace still open and changed, the note file byte for byte as before); Exit on a changed
// workspace asks question 298; a text file opened through a symbolic link is saved into the
// file the link names, the link staying; bold text with a verse reference, linked by the
// auto-format and saved, as the note window shows it and follows its links. Pictures in
// <build>/screenshots/editor/.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTextDocument>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>

#include "editor/editor.h"
#include "editor/window/operations.h"
#include "editor/window/ui/vrneditor.h"
#include "foundation/messages/msgs.h"
#include "foundation/vrntypes.h"
#include "platform/files.h"
#include "platform/qt/modalrunner.h"
#include "platform/qt/richbox.h"
#include "shell/documents/childwin.h"
#include "shell/documents/htstrings.h"
#include "shell/documents/mdictl.h"
#include "shell/documents/ui/dispnote_ui.h"
#include "shell/documents/ui/mdichild.h"
#include "shell/documents/ui/popmenus.h"
#include "shell/links/ui/editorhooks_ui.h"
#include "shell/mainwindow/arrange.h"
#include "shell/mainwindow/menus.h"
#include "shell/mainwindow/ui/mdiform.h"
#include "support/editorwindow.h"
#include "support/formtests.h"
#include "support/librarysandbox.h"
#include "support/msgfixture.h"
#include "support/testmain.h"

namespace {

using vrntest::Pump;

class RejectingRunner : public plat::ModalRunner {
 public:
  int Run(QDialog& d) override {
    d.reject();
    return d.result();
  }
};

class EditorSave : public vrntest::LibrarySandbox {
 protected:
  std::unique_ptr<TMdiForm> form;
  RejectingRunner runner;
  TNotePtr vnotes = -1;
  TNoteType vtype = 12;

  void SetUp() override {
    LibrarySandbox::SetUp();
    TMessageBodies bodies = SandboxMessageBodies();
    // The editor's captions and the messages of saving and closing, as shipped.
    for (int id : {13, 121, 176, 177, 273, 298, 317}) bodies[id] = vrntest::ShippedSection(MessageSectionName(id));
    LoadSandboxMessages(bodies);
    vnotes = AddTextModule({"VNotes", 6, "Verse Notes", "Henry", {100}, 0, 0, {{1, {"In the beginning: a note."}}}});
    vtype = TypeOf("VNotes");
    ResetMdiCtl();
    InstallHTStrings();
    InstallPopMenus();
    InstallDispNote();
    InstallEditorServices();
    plat::modalRunner() = &runner;
    gOpt.FontSize = 14;
    gOpt.FixedFontSize = 12;
    gOpt.FontName = "DejaVu Serif";
    form = std::make_unique<TMdiForm>(nullptr, false);
    MdiForm = form.get();
    InstallEditorShell();
    MenuInit();
    form->f.ProcessMessagesFlag = true;
    form->resize(1100, 760);
    form->show();
    Pump(100);
    // The start-up sizes the VRN-style panes from the shown main window before any window
    // opens; without it the note pane is 0 wide and a note window has no width.
    TileVrnStyleInitial();
    hooks.messages.shown.clear();
  }
  void TearDown() override {
    plat::SetWriteFaultHook(nullptr);
    vrntest::CloseEditorAndMainWindow(form);
    LibrarySandbox::TearDown();
  }
  TMdiChild* Passage(TInt verse) {
    ChildWindows().TB_Text(verse, kjv, TAltVersion{}, 0);
    Pump(100);
    int cursor = 0;
    TMdiChild* found = nullptr;
    for (TMdiChild* c = nullptr; GetChild(cursor, c);)
      if (c->f.FormId == ctVSN) found = c;
    return found;
  }
  TVrnEditor* OpenEditor() {
    ChildWindows().TB_Edit(0, vtype, vnotes, 1, "", 0);
    Pump(100);
    return dynamic_cast<TVrnEditor*>(VrnEditorForm());
  }
  // The note window on a note, opened as a link or the tool bar opens it.
  TMdiChild* OpenNote(const std::string& abr, TInt number) {
    const TNotePtr module = Pointer(abr);
    ChildWindows().TB_Note("ENG", TypeOf(abr), module, number, "", false);
    Pump(100);
    int cursor = 0;
    TMdiChild* found = nullptr;
    for (TMdiChild* c = nullptr; GetChild(cursor, c);)
      if (c->f.FormId == ctNTS && c->f.NotePtr == module) found = c;
    return found;
  }
  // What a window's text box shows, run by run: the text of each stretch of one look,
  // "text" in the box's text colour or "link" in the link colour, bold or not; a paragraph
  // end ends a run.
  static std::vector<std::string> Looks(TMdiChild& c) {
    const auto colour = [](std::uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); };
    const QColor link = colour(gOpt.HighlightColour[static_cast<std::size_t>(c.f.DisplayKind)]);
    const QColor ink = colour(gOpt.TextColour[static_cast<std::size_t>(c.f.DisplayKind)]);
    const std::string text = c.MWPBox->text();
    std::vector<std::string> out;
    std::string run, look;
    const auto flush = [&] {
      if (!run.empty()) out.push_back(look + " | " + run);
      run.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\r' || text[i] == '\n') {
        flush();
        continue;
      }
      const plat::RichCharFormat f = c.MWPBox->charFormatAt(static_cast<int>(i));
      const QColor shown = f.colour.value_or(ink);
      const std::string name = shown == link  ? "link"
                               : shown == ink ? "text"
                                              : shown.name().toStdString();
      const std::string now = (f.bold ? "bold " : "") + name;
      if (now != look) flush();
      look = now;
      run += text[i];
    }
    flush();
    return out;
  }
  bool Shown(const char* section) {
    for (const auto& m : hooks.messages.shown)
      if (m.caption.find(std::string("[") + section + "]") != std::string::npos) return true;
    return false;
  }
  void TypeAtStart(TVrnEditor& editor, const QString& text) {
    editor.MwpBox->setFocus();
    editor.MwpBox->setSelStart(0);
    QTest::keyClicks(editor.MwpBox, text);
    Pump(20);
  }
};

TEST_F(EditorSave, CtrlSWritesTheNoteAndRefreshesThePassage) {
  TMdiChild* passage = Passage(1);
  ASSERT_NE(passage, nullptr);
  TVrnEditor* editor = OpenEditor();
  ASSERT_NE(editor, nullptr);
  ASSERT_EQ(editor->Lines(), (TStringList{"In the beginning: a note."}));
  TypeAtStart(*editor, "New. ");
  // The passage window's box is emptied: only a refresh fills it again.
  passage->MWPBox->setText("");
  QTest::keyClick(editor->MwpBox, Qt::Key_S, Qt::ControlModifier);
  Pump(100);
  EXPECT_EQ(ReadNote("VNotes", 1), (TStringList{"New. In the beginning: a note."}));
  EXPECT_FALSE(passage->MWPBox->text().empty());
  EXPECT_FALSE(Shown("ErrorNoteSaveFailed"));
  vrntest::SaveFormPicture(*form, vrntest::ScreenshotFolder("editor"), "editor_saved");
}

TEST_F(EditorSave, AFailedWriteKeepsTheWorkspaceAndTheFile) {
  TVrnEditor* editor = OpenEditor();
  ASSERT_NE(editor, nullptr);
  const std::string path = NoteFile("VNotes", 1);
  const std::string before = vrntest::Sandbox::Read(path);
  TypeAtStart(*editor, "Lost? ");
  plat::SetWriteFaultHook([](plat::WriteStep step, const std::string&) { return step == plat::WriteStep::Write ? EIO : 0; });
  QTest::keyClick(editor->MwpBox, Qt::Key_S, Qt::ControlModifier);
  Pump(100);
  EXPECT_TRUE(Shown("ErrorNoteSaveFailed"));
  ASSERT_EQ(VrnEditorForm(), editor);
  editor->WorkSpaceSave();
  EXPECT_EQ(editor->Lines(), (TStringList{"Lost? In the beginning: a note."}));
  EXPECT_TRUE(WorkSpaceChanged(editor->WS));
  EXPECT_EQ(vrntest::Sandbox::Read(path), before);
  plat::SetWriteFaultHook(nullptr);
}

TEST_F(EditorSave, ExitOnAChangedWorkspaceAsks) {
  TVrnEditor* editor = OpenEditor();
  ASSERT_NE(editor, nullptr);
  TypeAtStart(*editor, "Maybe ");
  hooks.messages.answers = {plat::kAnswerNo};
  EXPECT_TRUE(editor->CloseEditor());
  Pump(50);
  EXPECT_TRUE(Shown("QueryEditDataChanged"));
  EXPECT_EQ(VrnEditorForm(), nullptr);
  EXPECT_EQ(ReadNote("VNotes", 1), (TStringList{"In the beginning: a note."}));
}

TEST_F(EditorSave, ATextFileOpenedThroughALinkIsSavedIntoTheFileItNames) {
  namespace fs = std::filesystem;
  const std::string target = sandbox.Write("documents/real/Plan.Txt", "First line.\r\nSecond line.\r\n");
  const std::string link = sandbox.root() + "documents/Plan.Txt";
  ASSERT_EQ(::symlink("real/Plan.Txt", link.c_str()), 0);
  ChildWindows().TB_Edit(1, 12, 0, 0, link);
  Pump(100);
  auto* editor = dynamic_cast<TVrnEditor*>(VrnEditorForm());
  ASSERT_NE(editor, nullptr);
  ASSERT_EQ(editor->Lines(), (TStringList{"First line.", "Second line."}));
  TypeAtStart(*editor, "New. ");
  QTest::keyClick(editor->MwpBox, Qt::Key_S, Qt::ControlModifier);
  Pump(100);
  ASSERT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(fs::read_symlink(link).string(), "real/Plan.Txt");
  EXPECT_EQ(vrntest::Sandbox::Read(target), "New. First line.\r\nSecond line.\r\n");
  // Nothing else is left beside the link or the file.
  std::vector<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(sandbox.root() + "documents"))
    names.push_back(e.path().lexically_relative(sandbox.root() + "documents").string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Plan.Txt", "real", "real/Plan.Txt"}));
  EXPECT_FALSE(Shown("ErrorNoteSaveFailed"));
}

// Bold text holding a verse reference, typed in the editor, linked by its auto-format (Ctrl+Q)
// and saved, as the note window shows it: the bold words bold, only the reference in the link
// colour (in bold), and the reference a working link; beside it a plain link, a command-word
// link and bold text with no link, each as the window has always shown them. Before, every
// "\\" run was in the link colour: "read" and "aloud" and "only bold" looked like links.
TEST_F(EditorSave, ABoldReferenceIsALinkInsideBoldTextInTheNoteWindow) {
  AddTextModule({"Greek", 2, "Greek Lexicon", "Strong", {200}, 0, 0, {{25, {"agapao: love"}}}});
  TVrnEditor* editor = OpenEditor();
  ASSERT_NE(editor, nullptr);
  editor->MwpBox->setFocus();
  QTest::keyClick(editor->MwpBox, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(editor->MwpBox, Qt::Key_Delete);
  QTest::keyClicks(editor->MwpBox, R"(\\read Isa 53:5 aloud\\ and see Joh 3:16,)");
  QTest::keyClick(editor->MwpBox, Qt::Key_Return);
  QTest::keyClicks(editor->MwpBox, R"(\\see definition 25\\ and \\only bold\\ here.)");
  // Auto-format from the top: it leaves the lines before the caret as they are.
  QTest::keyClick(editor->MwpBox, Qt::Key_Home, Qt::ControlModifier);
  Pump(20);
  QTest::keyClick(editor->MwpBox, Qt::Key_Q, Qt::ControlModifier);
  Pump(50);
  QTest::keyClick(editor->MwpBox, Qt::Key_S, Qt::ControlModifier);
  Pump(100);
  ASSERT_FALSE(Shown("ErrorNoteSaveFailed"));
  EXPECT_EQ(ReadNote("VNotes", 1),
            (TStringList{R"(\\read \\\\#Isa 53:5\\\\ aloud\\ and see \\#Joh 3:16\\, \\see definition)",
                         R"(25\\ and \\only bold\\ here.)"}));
  ASSERT_TRUE(editor->CloseEditor());
  Pump(50);

  TMdiChild* note = OpenNote("VNotes", 1);
  ASSERT_NE(note, nullptr);
  // The fixture loads no desktop, so the window comes without a size of its own: Window > Tile
  // gives it the document area, as a user would.
  form->WindowTileHorizontalClick(nullptr);
  Pump(50);
  ASSERT_GT(note->MWPBox->width(), 400);
  const std::string text = note->MWPBox->text();
  const std::string paragraph = "read #Isa 53:5 aloud and see #Joh 3:16, see definition 25 and only bold here. \r\n";
  ASSERT_EQ(text.substr(0, paragraph.size()), paragraph);
  EXPECT_EQ(text.find_first_not_of("\r\n", paragraph.size()), std::string::npos) << "only the trailer's empty lines follow";
  EXPECT_EQ(Looks(*note), (std::vector<std::string>{"bold text | read ", "bold link | #Isa 53:5", "bold text |  aloud",
                                                    "text |  and see ", "link | #Joh 3:16", "text | , ",
                                                    "link | see definition 25", "text |  and ", "bold text | only bold",
                                                    "text |  here. "}));
  vrntest::SaveFormPicture(*form, vrntest::ScreenshotFolder("editor"), "bold_reference_note");

  // A double click on each link, as the window system delivers one, shows what it names: the
  // passage in the cross-reference window (opened by the first, reused by the next), the
  // lexicon entry in a note window of its own.
  const auto shown = [&] {
    std::vector<std::string> out;
    int cursor = 0;
    for (TMdiChild* c = nullptr; GetChild(cursor, c);)
      if (c != note) out.push_back(std::to_string(c->f.FormId) + " " + std::to_string(c->CurrentVerse()) + " " + c->f.CaptionText);
    return out;
  };
  const struct {
    const char* text;
    std::vector<std::string> windows;  // kind, verse or entry, caption
  } links[] = {
      {"Isa 53", {"0 18717 Genesis 1:1<-Isaiah 53:5 (KJV) (1/1)"}},
      {"Joh 3", {"0 26137 Genesis 1:1<-John 3:16 (KJV) (1/1)"}},
      {"definition", {"0 26137 Genesis 1:1<-John 3:16 (KJV) (1/1)", "3 25 25 (Greek - Greek Lexicon)"}},
  };
  for (const auto& l : links) {
    plat::RichBox* box = note->MWPBox;
    const QTextCursor found = box->document()->find(l.text);
    ASSERT_FALSE(found.isNull()) << l.text;
    QTextCursor middle(box->document());
    middle.setPosition((found.selectionStart() + found.selectionEnd()) / 2);
    QTest::mouseDClick(box->viewport(), Qt::LeftButton, {}, box->cursorRect(middle).center());
    Pump(100);
    EXPECT_EQ(shown(), l.windows) << l.text;
  }
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
