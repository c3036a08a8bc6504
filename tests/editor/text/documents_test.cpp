// labels: unit editortext
// Documents in the editor over a sandboxed installation: inserting an entry or a file, saving
// and closing (a failed write, a refused close, an emptied entry, text files written as read),
// printing through the line printer, and following links of each kind against a recording
// shell, with the library's link seam.
#include <cerrno>

#include <gtest/gtest.h>

#include "editor/editor.h"
#include "editor/editorshell.h"
#include "editor/text/textoperations.h"
#include "engine/links/library.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "platform/files.h"
#include "support/editorfakes.h"
#include "support/librarysandbox.h"
#include "support/recorders.h"

namespace {

class RecordingShell : public EditorShell::TShell {
 public:
  std::vector<std::string> calls;
  void OpenNote(const std::string&, TNoteType t, TNotePtr p, TInt entry, const std::string& target) override {
    calls.push_back("note " + std::to_string(t) + " " + std::to_string(p) + " " + std::to_string(entry) +
                    (target.empty() ? "" : " " + target));
  }
  void OpenImage(const std::string&, TNotePtr p, TInt image, TNoteType st, TNotePtr sp) override {
    calls.push_back("image " + std::to_string(p) + " " + std::to_string(image) + " " + std::to_string(st) + " " +
                    std::to_string(sp));
  }
  void OpenPassage(TInt verse) override { calls.push_back("passage " + std::to_string(verse)); }
  void OpenVerseList(const TVerseListArray& verses, TInt context) override {
    std::string text = "xref";
    for (TInt v : verses) text += " " + std::to_string(v);
    calls.push_back(text + " in " + std::to_string(context));
  }
  void TileModal(const void*) override { calls.push_back("tile"); }
  void RefreshForEntry(TNoteType t, TNotePtr p, TInt entry) override {
    calls.push_back("refresh " + std::to_string(t) + " " + std::to_string(p) + " " + std::to_string(entry));
  }
};

class DocumentsTest : public vrntest::LibrarySandbox {
 protected:
  vrntest::RecordingHooks hooks;
  RecordingShell shell;
  TTextOperations ops;
  TNotePtr topics = -1;
  TNoteType topicType = 12;
  void SetUp() override {
    LibrarySandbox::SetUp();
    AddStandardModules();
    topics = Pointer("Topics");
    topicType = TypeOf("Topics");
    EditorShell::SetShell(&shell);
  }
  void TearDown() override {
    plat::SetWriteFaultHook(nullptr);
    EditorShell::SetShell(nullptr);
    LibrarySandbox::TearDown();
  }
  TWorkSpace Entry(TInt note) {
    TWorkSpace ws;
    WorkSpaceInit(ws);
    ops.Edit_FormInsert(ws, 0, topicType, topics, note, "");
    return ws;
  }
  bool Shown(const char* section) {
    for (const auto& m : hooks.messages.shown)
      if (m.caption.find(std::string("[") + section + "]") != std::string::npos) return true;
    return false;
  }
};

TEST_F(DocumentsTest, InsertTakesTheIdentityOnlyIntoAnEmptyWorkspace) {
  TWorkSpace ws = Entry(5);
  EXPECT_EQ(*ws.Lines, (TStringList{"On mercy."}));
  EXPECT_EQ(ws.NoteType, topicType);
  EXPECT_EQ(ws.NotePtr, topics);
  EXPECT_EQ(ws.NoteNumber, 5);
  EXPECT_FALSE(ws.FileName.empty());
  EXPECT_FALSE(WorkSpaceChanged(ws));

  // A workspace with edits keeps its own name and its unsaved state.
  TWorkSpace file;
  WorkSpaceInit(file);
  file.IsTextFile = 1;
  file.FileName = sandbox.Write("mine.txt", "mine\r\n");
  *file.Lines = {"mine", "edited"};
  file.SavedText = "mine\r\n";
  file.CaretOffset = static_cast<int>(DocumentText(*file.Lines).size());
  ops.Edit_FormInsert(file, 0, topicType, topics, 6, "");
  EXPECT_EQ(*file.Lines, (TStringList{"mine", "edited", "On hope."}));
  EXPECT_EQ(file.FileName, sandbox.root() + "mine.txt");
  EXPECT_EQ(file.SavedText, "mine\r\n");
  EXPECT_TRUE(WorkSpaceChanged(file));

  // In the middle: before the caret's row, in order.
  file.CaretOffset = 2;
  ops.Edit_FormInsert(file, 0, topicType, topics, 5, "");
  EXPECT_EQ(*file.Lines, (TStringList{"On mercy.", "mine", "edited", "On hope."}));
}

TEST_F(DocumentsTest, AFailedSaveKeepsTheEditsAndTheFile) {
  TWorkSpace ws = Entry(5);
  const std::string path = NoteFile("Topics", 5);
  const std::string before = vrntest::Sandbox::Read(path);
  const std::string saved = ws.SavedText;
  (*ws.Lines)[0] = "On mercy, changed.";
  plat::SetWriteFaultHook([](plat::WriteStep step, const std::string&) { return step == plat::WriteStep::Write ? EIO : 0; });
  EXPECT_FALSE(ops.Edit_FormSave(ws));
  EXPECT_TRUE(Shown("ErrorNoteSaveFailed"));
  EXPECT_EQ(ws.SavedText, saved);
  EXPECT_TRUE(WorkSpaceChanged(ws));
  // Closing after it writes again (and fails again): the workspace stays open, still changed.
  hooks.messages.answers = {plat::kAnswerYes};
  EXPECT_FALSE(ops.Edit_FormClose(ws, true, false));
  EXPECT_EQ(ws.SavedText, saved);
  EXPECT_EQ(vrntest::Sandbox::Read(path), before);
  plat::SetWriteFaultHook(nullptr);
  hooks.messages.answers = {plat::kAnswerYes};
  EXPECT_TRUE(ops.Edit_FormClose(ws, true, false));
  EXPECT_EQ(ReadNote("Topics", 5), (TStringList{"On mercy, changed."}));
  EXPECT_FALSE(WorkSpaceChanged(ws));
  EXPECT_EQ(shell.calls.back(), "refresh " + std::to_string(topicType) + " " + std::to_string(topics) + " 5");
}

TEST_F(DocumentsTest, ClosingEmptyAndRefusedWorkspaces) {
  TWorkSpace none;
  WorkSpaceInit(none);
  EXPECT_TRUE(ops.Edit_FormClose(none, true, false));
  EXPECT_TRUE(hooks.messages.shown.empty());

  TWorkSpace emptied = Entry(6);
  emptied.Lines->clear();
  EXPECT_TRUE(ops.Edit_FormClose(emptied, true, false));
  EXPECT_TRUE(ReadNote("Topics", 6).empty());

  TWorkSpace refused = Entry(5);
  (*refused.Lines)[0] = "changed";
  const std::string saved = refused.SavedText;
  hooks.messages.answers = {plat::kAnswerNo};
  EXPECT_TRUE(ops.Edit_FormClose(refused, true, false));
  EXPECT_TRUE(Shown("QueryEditDataChanged"));
  EXPECT_EQ(refused.SavedText, saved);
  EXPECT_EQ(ReadNote("Topics", 5), (TStringList{"On mercy."}));
  TWorkSpace unchanged = Entry(5);
  hooks.messages.shown.clear();
  EXPECT_TRUE(ops.Edit_FormClose(unchanged, true, false));
  EXPECT_TRUE(hooks.messages.shown.empty());
}

TEST_F(DocumentsTest, TextFilesAreWrittenAsTheyWereRead) {
  const std::string path = sandbox.Write("text.txt", "caf\xE9 \xD1u\r\nline\r\n");
  TWorkSpace ws;
  WorkSpaceInit(ws);
  // A text file is edited against the main version, whose DOS map a module entry would use.
  ws.FontTranslate = 1;
  ops.Edit_FormInsert(ws, 1, 5, kjv, -1, path);
  EXPECT_EQ(*ws.Lines, (TStringList{"caf\xE9 \xD1u", "line"}));
  (*ws.Lines)[1] = "line two";
  ASSERT_TRUE(ops.Edit_FormSave(ws));
  EXPECT_EQ(vrntest::Sandbox::Read(path), "caf\xE9 \xD1u\r\nline two\r\n");
  EXPECT_EQ(ws.Changed, 0);
  EXPECT_FALSE(WorkSpaceChanged(ws));
}

TEST_F(DocumentsTest, PrintGoesThroughTheLinePrinter) {
  TWorkSpace ws;
  WorkSpaceInit(ws);
  *ws.Lines = {"first", "second"};
  const std::string saved = gOpt.Printer;
  gOpt.Printer = "PRN";
  ops.Edit_FormPrint(ws);
  EXPECT_EQ(hooks.printer.lines, (std::vector<std::string>{"first", "second"}));
  EXPECT_TRUE(hooks.printer.ended);
  gOpt.Printer = sandbox.root() + "printed.txt";
  ops.Edit_FormPrint(ws);
  EXPECT_EQ(vrntest::Sandbox::Read(gOpt.Printer), "first\r\nsecond\r\n\f\r\n");
  gOpt.Printer = saved;
}

TEST_F(DocumentsTest, LinksByKind) {
  const TNotePtr vnotes = Pointer("VNotes");
  const TNoteType vtype = TypeOf("VNotes");
  vrntest::FakeEditorWindow editor;
  struct Case {
    const char* link;
    TNoteType type;
    TNotePtr ptr;
    TInt number;
    bool withEditor;
    int result;
    std::vector<std::string> calls;
  };
  const std::string t = std::to_string(topicType) + " " + std::to_string(topics);
  const std::vector<Case> cases = {
      {"see Topics 77", vtype, vnotes, 7, true, 1, {"note " + t + " 77", "tile"}},
      {"see Topics 77", vtype, vnotes, 7, false, 1, {"note " + t + " 77"}},
      {"#Gen 1:2", vtype, vnotes, 7, true, 1, {"passage 2", "tile"}},
      {"#Gen 1:1-3", vtype, vnotes, 7, true, 1, {"xref 3 1 2 3 in 7", "tile"}},
      {"#Gen 1:1-3", topicType, topics, 7, false, 1, {"xref 3 1 2 3 in 0"}},
      {"#Gen 99:1", vtype, vnotes, 7, true, 1, {}},
      {"just words", vtype, vnotes, 7, true, 0, {}},
  };
  for (const Case& c : cases) {
    shell.calls.clear();
    hooks.messages.shown.clear();
    EXPECT_EQ(ops.Edit_HyperText(c.withEditor ? &editor : nullptr, c.link, c.type, c.ptr, c.number, 0), c.result)
        << c.link;
    EXPECT_EQ(shell.calls, c.calls) << c.link;
  }
  shell.calls.clear();
  hooks.messages.shown.clear();
  EXPECT_EQ(ops.Edit_HyperText(&editor, "#Gen 99:1", vtype, vnotes, 7, 0), 1);
  EXPECT_TRUE(Shown("ErrorInvalidVerseReference"));

  // The library follows its links through the same routine, with no editor to tile into.
  const TLibraryHyperText previous = LibraryHyperText();
  SetEditorOperations(&ops);
  InstallEditorServices();
  shell.calls.clear();
  EXPECT_TRUE(LibraryHyperText()("see Topics 77", vtype, vnotes));
  EXPECT_EQ(shell.calls, (std::vector<std::string>{"note " + t + " 77"}));
  EXPECT_FALSE(LibraryHyperText()("just words", vtype, vnotes));
  LibraryHyperText() = previous;
  SetEditorOperations(nullptr);
}

TEST_F(DocumentsTest, NoteUpdateRefreshesTheEntry) {
  TWorkSpace ws = Entry(5);
  ws.Changed = 1;
  ops.Edit_NoteUpdt(ws);
  EXPECT_EQ(ws.Changed, 0);
  EXPECT_EQ(shell.calls, (std::vector<std::string>{"refresh " + std::to_string(topicType) + " " +
                                                   std::to_string(topics) + " 5"}));
}

}  // namespace
