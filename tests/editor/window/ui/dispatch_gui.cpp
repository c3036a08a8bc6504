// labels: gui editor
// Every sub-command of the fourteen groups and every pop-up entry, run on one small document
// with "beta" selected, against recorders of the text operations and of the main window: the
// routine each calls with its arguments, the caret and top line it hands over, the group left
// open or closed, and the document and caret afterwards.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

#include <fstream>

#include "editor/text/textoperations.h"
#include "editor/editor.h"
#include "editor/editorshell.h"
#include "editor/window/groups.h"
#include "editor/window/operations.h"
#include "editor/window/ui/vrneditor.h"
#include "foundation/messages/msgs.h"
#include "foundation/ui/messagebox_qt.h"
#include "foundation/vrntypes.h"
#include "support/editormessages.h"
#include "support/formtests.h"
#include "support/msgfixture.h"
#include "support/sandbox.h"
#include "support/testmain.h"

namespace {

const std::string kDocument = "alpha beta\r\ngamma delta\r\nepsilon\r\n";
constexpr int kCaret = 6, kSelection = 4;  // "beta"

std::vector<std::string> gCalls;
std::string At(const TWorkSpace& ws) {
  return " caret " + std::to_string(ws.CaretOffset) + " top " + std::to_string(ws.TopLine);
}
void Log(const std::string& call) { gCalls.push_back(call); }

class RecordingOperations : public TTextOperations {
 public:
  void Edit_FormCheck(TWorkSpace& ws) override { Log("Check" + At(ws)); }
  bool Edit_DictionaryCheck(TWorkSpace&) override {
    Log("DictionaryCheck");
    return true;
  }
  void Edit_FormatInsertCode(TWorkSpace& ws, const std::string& code, bool paired) override {
    Log("InsertCode " + code + (paired ? " paired" : "") + At(ws) + " sel " + std::to_string(ws.SelLength));
  }
  void Edit_FormFmt(TWorkSpace&, TStringList& lines, int startRow, std::uint8_t& mode, TNotePtr, int hyper) override {
    Log("Fmt row " + std::to_string(startRow) + " mode " + std::to_string(mode) + " lines " +
        std::to_string(lines.size()) + " links " + std::to_string(hyper));
  }
  bool Edit_FormSearchNext(TWorkSpace& ws, const std::string& text) override {
    Log("SearchNext " + text + At(ws));
    return false;
  }
  bool Edit_FormSearchPrevious(TWorkSpace& ws, const std::string& text) override {
    Log("SearchPrevious " + text + At(ws));
    return false;
  }
  void Edit_FormSearchCount(TWorkSpace& ws, const std::string& text) override { Log("SearchCount " + text + At(ws)); }
  bool Edit_FormSearchFix(TWorkSpace& ws, const std::string& find, const std::string& replace) override {
    Log("SearchFix " + find + ">" + replace + At(ws));
    return false;
  }
  bool Edit_FormSearchGlobal(TWorkSpace& ws, const std::string& find, const std::string& replace) override {
    Log("SearchGlobal " + find + ">" + replace + At(ws));
    return false;
  }
  static std::string Block(int start, int length, int mode) {
    return " start " + std::to_string(start) + " length " + std::to_string(length) + " mode " + std::to_string(mode);
  }
  void Edit_FormCutText(int start, int length, int mode, const TMarkRect&, const TStringList&, TStringList& cut) override {
    Log("Cut" + Block(start, length, mode));
    cut = {"beta"};
  }
  void Edit_FormDeleteText(int start, int length, int mode, const TMarkRect&, TStringList&) override {
    Log("Delete" + Block(start, length, mode));
  }
  void Edit_FormMoveText(int start, int length, int mode, const TMarkRect&, TStringList&, TStringList&) override {
    Log("Move" + Block(start, length, mode));
  }
  bool Edit_FormShiftText(int mode, TMarkRect&, TStringList&, bool right) override {
    Log(std::string("Shift ") + (right ? "right" : "left") + " mode " + std::to_string(mode));
    return false;
  }
  void Edit_FormPaste(int offset, int insertMode, int mode, const TMarkRect&, TStringList&, const TStringList& cut) override {
    Log("Paste at " + std::to_string(offset) + " insert " + std::to_string(insertMode) + " mode " + std::to_string(mode) +
        " lines " + std::to_string(cut.size()));
  }
  bool Edit_FormSave(TWorkSpace& ws) override {
    Log("Save" + At(ws));
    return true;
  }
  bool Edit_FormClose(TWorkSpace&, bool ask, bool lastTab) override {
    Log(std::string("Close") + (ask ? " ask" : "") + (lastTab ? " last" : ""));
    return false;  // the editor stays for the next row
  }
  void Edit_FormPrint(TWorkSpace& ws) override { Log("Print" + At(ws)); }
  void Edit_FormatParagraph(int style, TStringList&, int first, int last) override {
    Log("Paragraph " + std::to_string(style) + " rows " + std::to_string(first) + "-" + std::to_string(last));
  }
  bool AutoFormatWeather(TStringList&) override {
    Log("Weather");
    return false;
  }
  bool AutoFormat(TWorkSpace& ws, TStringList&, TStringList&) override {
    Log("AutoFormat" + At(ws));
    return false;
  }
  bool SpellAvailable() override { return true; }
  void SpellCheck(TStringList& lines, TNoteType, TNotePtr) override { Log("Spell lines " + std::to_string(lines.size())); }
};

class RecordingShell : public EditorShell::TShell {
 public:
  const void* editor = nullptr;
  std::string answer = std::string(1, '\x1B');
  std::string Who(const void* sender) const { return sender == nullptr ? "none" : sender == editor ? "editor" : "other"; }
  void EditNoteClick(const void* s) override { Log("EditNote " + Who(s)); }
  void EditModuleClick(const void* s) override { Log("EditModule " + Who(s)); }
  void EditTextFileClick(const void* s) override { Log("EditTextFile " + Who(s)); }
  void SaveAsNote(const void* s, const TStringList& l) override { Log("SaveAsNote " + Who(s) + " " + std::to_string(l.size())); }
  void SaveAsModuleEntry(const void* s, const TStringList& l) override {
    Log("SaveAsEntry " + Who(s) + " " + std::to_string(l.size()));
  }
  void ClipPutText(const std::string& text) override { Log("ClipPut " + text); }
  void ClipGetText(std::string& text) override {
    Log("ClipGet");
    text = "pasted";
  }
  std::string GetTextData(QComboBox*, bool) override {
    Log("Prompt");
    return answer;
  }
};

// Answers every question No and keeps its text.
class NoRunner : public plat::ModalRunner {
 public:
  int Run(QDialog& d) override {
    auto* box = qobject_cast<QMessageBox*>(&d);
    if (box) Log("Box");
    if (QAbstractButton* b = box ? box->button(QMessageBox::No) : nullptr) {
      b->click();
      return 0;
    }
    d.reject();
    return d.result();
  }
};

struct Row {
  int group, sub;
  std::vector<std::string> calls;
  std::string text;   // the document afterwards ("" unchanged, "-" empty)
  int caret = kCaret; // the workspace's caret afterwards
  bool open = false;  // the group is still shown
  std::string answer = std::string(1, '\x1B');
};

std::string Joined(const TStringList& lines) {
  std::string all;
  for (const std::string& l : lines) all += l + "|";
  return all;
}

class Dispatch : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMsgs();
    gOpt.Language = "ENG";
    ASSERT_EQ(vrntest::LoadEditorMessages(sandbox.root()), 0);
    gUserDataPath = sandbox.root();
    InstallQtMessageBox();
    plat::modalRunner() = &runner;
    EditorShell::SetShell(&shell);
    SetEditorOperations(&operations);
    path = sandbox.root() + "doc.txt";
    std::ofstream(path, std::ios::binary) << kDocument;
  }
  void TearDown() override {
    Drop();
    plat::ResetModalRunner();
    EditorShell::SetShell(nullptr);
    SetEditorOperations(nullptr);
    ResetMsgs();
    gOpt = TOpt();
  }
  void Drop() {
    if (editor) {
      editor->CloseQuietly = true;
      delete editor.data();
    }
  }
  // A fresh editor on the document with "beta" selected.
  void Fresh() {
    Drop();
    TVrnEditor::gCutMode = 0;
    editor = CreateVrnEditor(nullptr);
    editor->resize(900, 600);
    editor->show();
    editor->FormInit(nullptr, 1, 12, 0, 0, {path}, "", 0, 0, 0);
    vrntest::Pump(10);
    shell.editor = editor->Sender();
    editor->SearchText = "beta";
    editor->ReplaceText = "BETA";
    editor->MwpBox->setSelection(kCaret, kSelection);
    editor->FormMemoBoxClick();
    gCalls.clear();
  }
  void Check(const Row& r, const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_TRUE(editor);
    if (gEditorForm == editor.data() && editor->TabIndex >= 0) editor->WorkSpaceSave();
    EXPECT_EQ(gCalls, r.calls);
    const std::string text = r.text.empty() ? "alpha beta|gamma delta|epsilon|" : r.text == "-" ? "" : r.text;
    EXPECT_EQ(Joined(editor->Lines()), text);
    EXPECT_EQ(editor->WS.CaretOffset, r.caret);
    EXPECT_EQ(editor->CommandActive, r.open);
  }

  vrntest::Sandbox sandbox;
  NoRunner runner;
  RecordingShell shell;
  RecordingOperations operations;
  std::string path;
  QPointer<TVrnEditor> editor;
};

const std::string kAt = " caret 6 top 0";
const Row kRows[] = {
    // File: the prompts cancelled, Clear refused, Close refused by the operations. Open clears
    // the (unchanged) document before it asks.
    {kGroupFile, 0, {"Prompt"}, "-", 0},
    {kGroupFile, 1, {"Save" + kAt}},
    {kGroupFile, 2, {"Prompt"}},
    {kGroupFile, 3, {"Prompt"}},
    {kGroupFile, 4, {"Box"}},
    {kGroupFile, 5, {"Prompt"}},
    {kGroupFile, 7, {"Close ask last"}},
    // Module: a document that is not empty opens the others in new workspaces.
    {kGroupModule, 0, {"SaveAsNote editor 3"}},
    {kGroupModule, 1, {"SaveAsEntry editor 3"}},
    {kGroupModule, 2, {"EditNote none"}},
    {kGroupModule, 3, {"EditModule none"}},
    {kGroupModule, 4, {"EditTextFile none"}},
    {kGroupModule, 5, {"EditNote none"}},
    {kGroupModule, 6, {"EditModule editor"}},
    {kGroupModule, 7, {"EditTextFile editor"}},
    // Search.
    {kGroupSearch, 0, {"SearchCount beta" + kAt}},
    {kGroupSearch, 1, {"SearchFix beta>BETA" + kAt}},
    {kGroupSearch, 2, {"SearchGlobal beta>BETA" + kAt}},
    {kGroupSearch, 3, {"Prompt"}},
    {kGroupSearch, 4, {"Prompt"}},
    {kGroupSearch, 5, {"SearchPrevious beta" + kAt}},
    {kGroupSearch, 6, {"SearchNext beta" + kAt}},
    {kGroupPrint, 0, {"Print" + kAt}},
    // Cut: the mode keys keep the group open; the block routines get the selection.
    {kGroupCut, 0, {}, "", kCaret, true},
    {kGroupCut, 1, {}, "", kCaret, true},
    {kGroupCut, 2, {}, "", kCaret, true},
    {kGroupCut, 3, {"Cut start 6 length 4 mode 0"}},
    {kGroupCut, 4, {"Delete start 6 length 4 mode 0"}},
    {kGroupCut, 5, {"Move start 6 length 4 mode 0"}},
    {kGroupCut, 6, {"Shift left mode 0"}},
    {kGroupCut, 7, {"Shift right mode 0"}},
    // FontStyle: the first five codes at the caret, the others around the selection.
    {kGroupFontStyle, 0, {"InsertCode \\+" + kAt + " sel 4"}},
    {kGroupFontStyle, 1, {"InsertCode \\=" + kAt + " sel 4"}},
    {kGroupFontStyle, 2, {"InsertCode \\-" + kAt + " sel 4"}},
    {kGroupFontStyle, 3, {"InsertCode \\&" + kAt + " sel 4"}},
    {kGroupFontStyle, 4, {"InsertCode \\break" + kAt + " sel 4"}},
    {kGroupFontStyle, 5, {"InsertCode \\~ paired" + kAt + " sel 4"}},
    {kGroupFontStyle, 6, {"InsertCode \\^ paired" + kAt + " sel 4"}},
    {kGroupFontStyle, 7, {"InsertCode \\; paired" + kAt + " sel 4"}},
    {kGroupFontStyle, 8, {"InsertCode \\\\ paired" + kAt + " sel 4"}},
    {kGroupFontStyle, 9, {"InsertCode \\% paired" + kAt + " sel 4"}},
    {kGroupFontStyle, 10, {"InsertCode \\_ paired" + kAt + " sel 4"}},
    {kGroupFontStyle, 11, {"InsertCode \\\\\\$ paired" + kAt + " sel 4"}},
    {kGroupFontStyle, 12, {"InsertCode \\\\\\! paired" + kAt + " sel 4"}},
    {kGroupFontStyle, 13, {"InsertCode \\@ paired" + kAt + " sel 4"}},
    {kGroupFontStyle, 14, {"InsertCode \\$ paired" + kAt + " sel 4"}},
    {kGroupFontStyle, 15, {"InsertCode \\! paired" + kAt + " sel 4"}},
    {kGroupFontStyle, 16, {"InsertCode !! paired" + kAt + " sel 4"}},
    // Style: auto-format runs the weather and the format, then the check from the top (which
    // leaves the caret where it found something: here the top).
    {kGroupStyle, 0, {"Weather", "AutoFormat" + kAt, "Check caret 0 top 0"}, "", 0},
    {kGroupStyle, 2, {"Paragraph 2 rows 0-0", "Fmt row 0 mode 2 lines 3 links 0", "DictionaryCheck"}},
    {kGroupStyle, 3, {"Paragraph 3 rows 0-0", "Fmt row 0 mode 2 lines 3 links 0", "DictionaryCheck"}},
    {kGroupStyle, 4, {"Paragraph 4 rows 0-0", "Fmt row 0 mode 2 lines 3 links 0", "DictionaryCheck"}},
    // Text.
    {kGroupText, 0, {"Prompt"}},
    {kGroupText, 2, {"Fmt row 0 mode 2 lines 3 links 0", "DictionaryCheck"}},
    // Quit: refused by the operations, so the editor stays.
    {kGroupQuit, 0, {"Close ask last"}},
    {kGroupQuit, 1, {"Close last"}},
    // Clipboard.
    {kGroupClipboard, 0, {}, "", 0},
    {kGroupClipboard, 1, {"ClipPut beta"}},
    {kGroupClipboard, 2, {"ClipPut beta"}, "alpha |gamma delta|epsilon|"},
    {kGroupClipboard, 3, {"ClipGet"}, "alpha pasted|gamma delta|epsilon|", 12},
    // Check.
    {kGroupCheck, 0, {"Check" + kAt}},
    {kGroupCheck, 1, {"Spell lines 3"}},
    // Cursor: find previous and next, words, go to line 2, top and bottom (the end of the last
    // line).
    {kGroupCursor, 0, {"SearchPrevious beta" + kAt}},
    {kGroupCursor, 1, {"SearchNext beta" + kAt}},
    {kGroupCursor, 2, {}, "", 0},
    {kGroupCursor, 3, {}, "", 12},
    {kGroupCursor, 4, {"Prompt"}, "", 12, false, "2"},
    {kGroupCursor, 7, {}, "", 0},
    {kGroupCursor, 8, {}, "", 32},
    // Delete: on the caret's line.
    {kGroupDelete, 0, {}, "alpha |gamma delta|epsilon|"},
    {kGroupDelete, 1, {}, "beta|gamma delta|epsilon|", 0},
    {kGroupDelete, 2, {}, "alpha |gamma delta|epsilon|"},
    {kGroupDelete, 3, {}, "gamma delta|epsilon|", 0},
    {kGroupDelete, 4, {}},
};

TEST_F(Dispatch, EverySubCommandCallsItsRoutine) {
  for (const Row& r : kRows) {
    Fresh();
    shell.answer = r.answer;
    editor->ActionFunctionKey(r.group);
    ASSERT_TRUE(editor->CommandActive);
    ASSERT_EQ(editor->CommandGroup, r.group);
    editor->ActionExecuteFunction(r.sub);
    Check(r, "group " + std::to_string(r.group) + " sub " + std::to_string(r.sub));
  }
}

TEST_F(Dispatch, EveryPopUpEntryRunsItsCommand) {
  // The entries by name and the group and sub-command each runs (as the rows above).
  const std::pair<const char*, std::pair<int, int>> entries[] = {
      {"PopEditFormat", {kGroupText, 2}},        {"PopEditAutoFormat", {kGroupStyle, 0}},
      {"PopEditCheck", {kGroupCheck, 0}},        {"PopEditSpellCheck", {kGroupCheck, 1}},
      {"PopEditNormal", {kGroupFontStyle, 0}},   {"PopEditPoetry", {kGroupFontStyle, 1}},
      {"PopEditTabular", {kGroupFontStyle, 2}},  {"PopEditGreek", {kGroupFontStyle, 5}},
      {"PopEditHebrew", {kGroupFontStyle, 6}},   {"PopEditLatin", {kGroupFontStyle, 7}},
      {"PopEditBold", {kGroupFontStyle, 8}},     {"PopEditUnderline", {kGroupFontStyle, 9}},
      {"PopEditBoldUnderline", {kGroupFontStyle, 10}}, {"PopEditItalics", {kGroupFontStyle, 13}},
      {"PopEditLargeFont", {kGroupFontStyle, 14}},     {"PopEditSmallFont", {kGroupFontStyle, 15}},
      {"PopEditBoldSmallFont", {kGroupFontStyle, 12}}, {"PopEditBoldLargeFont", {kGroupFontStyle, 11}},
      {"PopEditInvalidToken", {kGroupFontStyle, 16}},  {"PopEditForceNewLine", {kGroupFontStyle, 3}},
      {"PopEditControlBreak", {kGroupFontStyle, 4}},   {"PopEditNormalParagraph", {kGroupStyle, 2}},
      {"PopEditHangingIndent", {kGroupStyle, 3}},      {"PopEditBlockParagraph", {kGroupStyle, 4}},
      {"PopEditCopy", {kGroupClipboard, 1}},     {"PopEditCut", {kGroupClipboard, 2}},
      {"PopEditPaste", {kGroupClipboard, 3}},    {"PopEditSelectAll", {kGroupClipboard, 0}},
      {"PopEditClearWorkspace", {kGroupFile, 4}}, {"PopEditCloseWorkspace", {kGroupFile, 7}},
      {"PopEditSaveExit", {kGroupQuit, 1}},      {"PopEditExit", {kGroupQuit, 0}},
  };
  for (const auto& [name, command] : entries) {
    const Row* row = nullptr;
    for (const Row& r : kRows)
      if (r.group == command.first && r.sub == command.second) row = &r;
    ASSERT_NE(row, nullptr) << name;
    Fresh();
    editor->PopMenuSetup();
    QAction* a = editor->PopEdit->findChild<QAction*>(name);
    ASSERT_NE(a, nullptr) << name;
    a->trigger();
    Check(*row, name);
  }
  // Save writes every workspace; Open Workspace adds one.
  Fresh();
  editor->PopMenuSetup();
  editor->PopEdit->findChild<QAction*>("PopEditSave")->trigger();
  EXPECT_EQ(gCalls, std::vector<std::string>{"Save" + kAt});
  editor->PopEdit->findChild<QAction*>("PopEditOpenWorkspace")->trigger();
  EXPECT_EQ(editor->WorkSpaces.size(), 2u);
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
