// labels: unit editor
// The editor's document model: the line window over a long document, the merge of the box's
// text, caret placement at load and the compile-error list that opens an entry at its line.
#include "editor/window/workspace.h"

#include <gtest/gtest.h>

#include "foundation/messages/startuplog.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "support/recorders.h"
#include "support/sandbox.h"

namespace {

TWorkSpace Document(int lines, const std::string& prefix = "line ") {
  TWorkSpace ws;
  WorkSpaceInit(ws);
  for (int i = 0; i < lines; ++i) ws.Lines->push_back(prefix + std::to_string(i));
  return ws;
}

TEST(WorkSpaceModel, NewWorkspaceIsBoundToTheMainVersion) {
  gMainVersion = 7;
  TWorkSpace ws;
  ws.NoteNumber = 5;
  WorkSpaceInit(ws);
  EXPECT_EQ(ws.AssociatedVersion, 7);
  EXPECT_EQ(ws.NoteType, 12);
  EXPECT_EQ(ws.NoteNumber, -1);
  EXPECT_EQ(ws.MarkStart, -1);
  ASSERT_TRUE(ws.Lines);
  EXPECT_TRUE(ws.Lines->empty());
  gMainVersion = 0;
}

TEST(WorkSpaceModel, OffsetsCountCrLfAsTwo) {
  const TStringList lines = {"ab", "", "cde"};
  EXPECT_EQ(DocumentText(lines), "ab\r\n\r\ncde\r\n");
  EXPECT_EQ(SplitText("ab\r\n\r\ncde\r\n"), lines);
  EXPECT_EQ(SplitText("ab\n\rcde"), (TStringList{"ab", "", "cde"}));
  struct Case {
    int column, row, offset;
  };
  // Rows from 0, columns from 1; a column past the line's end stays at its end.
  const Case cases[] = {{1, 0, 0}, {3, 0, 2}, {9, 0, 2}, {1, 1, 4}, {2, 2, 7}, {1, 3, 11}};
  for (const Case& c : cases) EXPECT_EQ(CaretOffsetAt(lines, c.column, c.row), c.offset) << c.row << "," << c.column;
  int row = -1, column = -1;
  CaretRowColumn(lines, 7, row, column);
  EXPECT_EQ(row, 2);
  EXPECT_EQ(column, 2);
}

TEST(WorkSpaceModel, LineWindowOverALongDocument) {
  TWorkSpace ws = Document(10000);
  const TLineWindow lw = DisplayLimits(30, 0);
  EXPECT_EQ(lw.WindowLines, 200);
  EXPECT_EQ(lw.ReloadMargin, 15);
  EXPECT_EQ(DisplayLimits(60, 0).WindowLines, 300);
  EXPECT_EQ(DisplayLimits(30, 250).WindowLines, 250);

  EXPECT_TRUE(WorkSpaceReload(ws, lw, 0, true));  // an empty box always loads
  EXPECT_EQ(CutWindow(ws, lw), 201);
  EXPECT_EQ(SplitText(ws.WindowText).size(), 201u);
  EXPECT_TRUE(WindowMatchesDocument(ws));
  EXPECT_FALSE(WorkSpaceReload(ws, lw, 100, false));
  EXPECT_TRUE(WorkSpaceReload(ws, lw, 190, false));  // near the window's end
  EXPECT_TRUE(WorkSpaceReload(ws, lw, 9999, false)); // outside the window, at the document's end

  ws.CaretRow = 9000;
  KeepCaretVisible(ws, lw);
  EXPECT_EQ(ws.TopLine, 8970);
  ASSERT_TRUE(WorkSpaceReload(ws, lw, ws.TopLine, false));
  EXPECT_EQ(CutWindow(ws, lw), 201);
  EXPECT_EQ(ws.WindowFirstLine, ws.TopLine - 30);
  EXPECT_EQ(ws.WindowStartOffset, LineOffset(*ws.Lines, ws.WindowFirstLine));
  EXPECT_EQ(ws.WindowText.substr(0, 11), "line 8940\r\n");
  EXPECT_EQ(ws.WindowEndOffset - ws.WindowStartOffset, static_cast<int>(ws.WindowText.size()));

  // One-line moves: down near the box's end, up near its start.
  EXPECT_TRUE(WorkSpaceReloadWithDirection(ws, lw, 8940 + 201 - 10, true, false, 201));
  EXPECT_FALSE(WorkSpaceReloadWithDirection(ws, lw, 9000, true, false, 201));
  EXPECT_TRUE(WorkSpaceReloadWithDirection(ws, lw, 8950, false, false, 201));
  EXPECT_FALSE(WorkSpaceReloadWithDirection(ws, lw, 9000, false, false, 201));
}

TEST(WorkSpaceModel, ShortDocumentReloadsOnlyWhenForced) {
  TWorkSpace ws = Document(150);
  const TLineWindow lw = DisplayLimits(30, 0);
  EXPECT_EQ(CutWindow(ws, lw), 150);
  EXPECT_EQ(ws.WindowText, DocumentText(*ws.Lines));
  for (int a : {0, 15, 75, 140, 149}) {
    EXPECT_FALSE(WorkSpaceReload(ws, lw, a, false)) << a;
    EXPECT_FALSE(WorkSpaceReloadWithDirection(ws, lw, a, true, false, 150)) << a;
  }
  ws.CaretRow = 149;
  KeepCaretVisible(ws, lw);
  EXPECT_EQ(ws.TopLine, 0);  // held whole: nothing to move
  ws.ForceReload = 1;
  EXPECT_TRUE(WorkSpaceReload(ws, lw, 75, false));
  EXPECT_TRUE(WorkSpaceReloadWithDirection(ws, lw, 75, false, false, 150));
}

TEST(WorkSpaceModel, MergeOfTheBoxText) {
  // A document whose lines after the window hold more than the box's limit of 1 MB.
  TWorkSpace ws = Document(300);
  const std::string longLine(4096, 'x');
  for (int i = 0; i < 400; ++i) ws.Lines->push_back(longLine + std::to_string(i));
  const TStringList before = *ws.Lines;
  const TLineWindow lw = DisplayLimits(30, 0);
  ws.TopLine = 130;
  CutWindow(ws, lw);
  ASSERT_EQ(ws.WindowFirstLine, 100);
  ASSERT_EQ(ws.WindowLastLine, 300);

  // Blanks added at line ends are no change.
  std::string padded;
  for (const std::string& line : SplitText(ws.WindowText)) padded += line + "   \r\n";
  EXPECT_FALSE(MergeWindow(ws, padded));
  EXPECT_EQ(*ws.Lines, before);
  EXPECT_EQ(ws.Changed, 0);

  // A line typed in and one changed: the window's lines replaced, the whole tail carried.
  TStringList box = SplitText(ws.WindowText);
  box[0] = "changed";
  box.insert(box.begin() + 1, "typed");
  std::string text;
  for (const std::string& line : box) text += line + "\r\n";
  ASSERT_TRUE(MergeWindow(ws, text));
  EXPECT_EQ(ws.Changed, 1);
  ASSERT_EQ(ws.Lines->size(), before.size() + 1);
  EXPECT_EQ((*ws.Lines)[99], "line 99");
  EXPECT_EQ((*ws.Lines)[100], "changed");
  EXPECT_EQ((*ws.Lines)[101], "typed");
  EXPECT_EQ((*ws.Lines)[102], "line 101");
  EXPECT_TRUE(std::equal(before.begin() + 301, before.end(), ws.Lines->begin() + 302));
  EXPECT_EQ(ws.WindowLastLine, 301);
  EXPECT_EQ(ws.WindowEndOffset, ws.WindowStartOffset + static_cast<int>(ws.WindowText.size()));
  EXPECT_TRUE(WindowMatchesDocument(ws));
  EXPECT_TRUE(WorkSpaceChanged(ws));
  ws.SavedText = DocumentText(*ws.Lines);
  EXPECT_FALSE(WorkSpaceChanged(ws));
}

TEST(WorkSpaceModel, CaretPlacementAtLoad) {
  struct Case {
    const char* what;
    TStringList lines;
    int gotoLine, gotoColumn;
    const char* findText;
    int caret, selLength;
  };
  const Case cases[] = {
      {"past the last line: the text's end", {"ab", "cd"}, 3, 1, "", 8, 0},
      {"the last line is a line of its own", {"ab", "cd"}, 2, 2, "", 5, 0},
      {"line and column", {"ab", "cdef"}, 2, 3, "", 6, 0},
      {"a code before the column takes no width", {"ab", "\\@cd\\@"}, 2, 2, "", 7, 0},
      {"column past the line's end", {"ab", "cd"}, 1, 9, "", 2, 0},
      {"display position and find text", {"one two", "three two"}, 0, -4, "two", 4, 1},
      {"found from the mapped position on", {"one two", "three two"}, 0, -5, "two", 15, 1},
      {"a code before the position counts two more", {"\\\\b\\\\ two two"}, 0, -6, "two", 10, 1},
      {"a dash pair counts one more", {"a--b two two"}, 0, -5, "two", 9, 1},
      {"find text shortened until found", {"alpha beta"}, 0, 0, "betaxyz", 6, 1},
      {"display quotes written as the source's", {"say ``hi''"}, 0, 0, "\x93hi\x94", 4, 1},
      {"first line of the find text only", {"ab cd", "ef"}, 0, 0, "cd  \r\nzz", 3, 1},
      {"error text leaves the mapped position", {"abc *** Error x"}, 0, -2, "*** Error ", 2, 0},
  };
  for (const Case& c : cases) {
    TWorkSpace ws;
    WorkSpaceInit(ws);
    *ws.Lines = c.lines;
    ws.GotoLine = c.gotoLine;
    ws.GotoColumn = c.gotoColumn;
    ws.FindText = c.findText;
    PlaceCaret(ws);
    EXPECT_EQ(ws.CaretOffset, c.caret) << c.what;
    EXPECT_EQ(ws.SelLength, c.selLength) << c.what;
  }
}

class AutoEdit : public ::testing::Test {
 protected:
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  TWorkSpace ws;
  std::string path;
  AutoEdit() {
    WorkSpaceInit(ws);
    path = sandbox.root() + "AutoEdit.Lst";
    SetStartupLogPath(sandbox.Dir("log"), false);
  }
  ~AutoEdit() override {
    gStartupLogPath.clear();
    gStartupLogList.clear();
  }
};

TEST_F(AutoEdit, LastLineOpensTheEntryAtItsLine) {
  sandbox.Write("AutoEdit.Lst", "3 10 \x01x\x01_unknown\r\n12 40 Unpaired\r\n");
  ASSERT_TRUE(TakeAutoEditEntry(path, ws));
  EXPECT_EQ(ws.NoteNumber, 12);
  EXPECT_EQ(ws.GotoLine, 40);
  EXPECT_EQ(ws.GotoColumn, 1);
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_EQ(hooks.messages.shown[0].text, "Unpaired at Line 40");
  EXPECT_EQ(hooks.messages.shown[0].caption, "Compile Tools Error 2");
  EXPECT_EQ(vrntest::Sandbox::Read(path), "3 10 \x01x\x01_unknown\r\n");

  // The last line: quotes given back, the file deleted.
  WorkSpaceInit(ws);
  ASSERT_TRUE(TakeAutoEditEntry(path, ws));
  EXPECT_EQ(ws.NoteNumber, 3);
  EXPECT_EQ(hooks.messages.shown.back().text, "\"x\"_unknown at Line 10");
  EXPECT_EQ(hooks.messages.shown.back().caption, "Compile Tools Error 1");
  EXPECT_FALSE(File_Exists(path));
}

TEST_F(AutoEdit, UnreadableLastLineIsDroppedAndLogged) {
  sandbox.Write("AutoEdit.Lst", "3 10 First\r\nnote x Broken\r\n");
  ASSERT_TRUE(TakeAutoEditEntry(path, ws));
  EXPECT_EQ(ws.NoteNumber, -1);
  EXPECT_EQ(ws.GotoLine, 0);
  EXPECT_TRUE(hooks.messages.shown.empty());
  ASSERT_FALSE(gStartupLogList.empty());
  EXPECT_EQ(gStartupLogList.back(),
            "AutoEdit: a line whose entry or line number cannot be read was dropped: note x Broken");
  EXPECT_EQ(vrntest::Sandbox::Read(path), "3 10 First\r\n");
  // No list: nothing happens.
  FileDelete(path);
  EXPECT_TRUE(TakeAutoEditEntry(path, ws));
  EXPECT_TRUE(hooks.messages.shown.empty());
}

}  // namespace
