// labels: unit editortext
// The editor's text operations on documents: search with the case rule, Count, Fix and
// Global, the block operations in their three modes, and the line helpers.
#include "editor/text/textops.h"

#include <gtest/gtest.h>

#include "editor/text/textoperations.h"
#include "foundation/messages/msgs.h"
#include "support/msgfixture.h"
#include "support/recorders.h"

namespace {

struct OpsFixture : ::testing::Test {
  vrntest::RecordingHooks hooks;
  TTextOperations ops;
  TWorkSpace Doc(const TStringList& lines, int caret = 0, int selection = 0) {
    TWorkSpace ws;
    WorkSpaceInit(ws);
    *ws.Lines = lines;
    ws.CaretOffset = caret;
    ws.SelLength = selection;
    return ws;
  }
};

TEST_F(OpsFixture, SearchNextAndPrevious) {
  struct Case {
    const char* what;
    TStringList lines;
    int caret, selection;
    const char* text;
    bool next, found;
    int offset;
  };
  const Case cases[] = {
      {"lower case finds any case", {"The Word was"}, 0, 0, "word", true, true, 4},
      {"a capital matches exactly", {"the word Word"}, 0, 0, "Word", true, true, 9},
      {"at the caret when nothing is selected", {"ab ab"}, 0, 0, "ab", true, true, 0},
      {"the next one after a selected occurrence", {"ab ab"}, 0, 2, "ab", true, true, 3},
      {"directly after the selected one", {"abab"}, 0, 2, "ab", true, true, 2},
      {"on a later row", {"xy", "zz ab"}, 0, 0, "ab", true, true, 7},
      {"not found leaves the caret at 0", {"xy", "zz"}, 5, 0, "ab", true, false, 0},
      {"previous: the last before the caret", {"ab ab ab"}, 6, 0, "ab", false, true, 3},
      {"previous: an earlier row from its end", {"ab ab", "cd"}, 8, 0, "ab", false, true, 3},
      {"previous: none", {"cd ab"}, 2, 0, "ab", false, false, 0},
  };
  for (const Case& c : cases) {
    TWorkSpace ws = Doc(c.lines, c.caret, c.selection);
    const bool found = c.next ? ops.Edit_FormSearchNext(ws, c.text) : ops.Edit_FormSearchPrevious(ws, c.text);
    EXPECT_EQ(found, c.found) << c.what;
    EXPECT_EQ(ws.CaretOffset, c.offset) << c.what;
    EXPECT_EQ(ws.SelLength, c.found ? static_cast<int>(std::string(c.text).size()) : 0) << c.what;
  }
  TWorkSpace empty = Doc({});
  EXPECT_FALSE(ops.Edit_FormSearchNext(empty, "a"));
}

TEST_F(OpsFixture, CountFixAndGlobal) {
  ASSERT_EQ(LoadMessages(vrntest::StagedMessageFile()), 0);
  TWorkSpace ws = Doc({"aaaa", "AA"});
  ops.Edit_FormSearchCount(ws, "aa");
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_EQ(hooks.messages.shown[0].text, "Occurrences found: 4");  // 3 overlapping, 1 in "AA"

  TWorkSpace g = Doc({"aaaa", "xAax"});
  EXPECT_TRUE(ops.Edit_FormSearchGlobal(g, "aa", "b"));
  EXPECT_EQ(*g.Lines, (TStringList{"bb", "xbx"}));
  TWorkSpace again = Doc({"ab"});
  EXPECT_TRUE(ops.Edit_FormSearchGlobal(again, "a", "aa"));  // inserted text is not scanned again
  EXPECT_EQ(*again.Lines, (TStringList{"aab"}));
  EXPECT_FALSE(ops.Edit_FormSearchGlobal(again, "zz", "y"));

  TWorkSpace f = Doc({"one Two three"}, 4);
  EXPECT_TRUE(ops.Edit_FormSearchFix(f, "two", "2"));
  EXPECT_EQ((*f.Lines)[0], "one 2 three");
  EXPECT_EQ(f.CaretOffset, 4);  // the column the replacement's length minus one after the start
  EXPECT_EQ(f.ForceReload, 1);
  TWorkSpace off = Doc({"one two"}, 0);
  EXPECT_FALSE(ops.Edit_FormSearchFix(off, "two", "2"));
  EXPECT_EQ((*off.Lines)[0], "one two");
}

TEST_F(OpsFixture, BlocksInTheirModes) {
  const TStringList doc = {"abcdef", "ghijkl", "mnopqr"};
  struct Case {
    const char* what;
    int mode, start, length;
    TMarkRect rect;
    TStringList cut, afterDelete;
  };
  const Case cases[] = {
      {"stream within a line", 0, 2, 3, {}, {"cde"}, {"abf", "ghijkl", "mnopqr"}},
      {"stream over a line end", 0, 4, 6, {}, {"ef", "gh"}, {"abcdijkl", "mnopqr"}},
      {"stream of a whole line", 0, 0, 8, {}, {"abcdef", ""}, {"ghijkl", "mnopqr"}},
      {"lines", 1, 0, 0, {1, 1, 0, 0}, {"abcdef", "ghijkl"}, {"mnopqr"}},
      {"lines past the end", 1, 0, 0, {9, 1, 0, 2}, {"mnopqr"}, {"abcdef", "ghijkl"}},
      {"column block", 2, 0, 0, {2, 2, 3, 1}, {"hij", "nop"}, {"abcdef", "gkl", "mqr"}},
  };
  for (const Case& c : cases) {
    TStringList buffer, lines = doc;
    ops.Edit_FormCutText(c.start, c.length, c.mode, c.rect, lines, buffer);
    EXPECT_EQ(buffer, c.cut) << c.what;
    EXPECT_EQ(lines, doc) << c.what;
    ops.Edit_FormMoveText(c.start, c.length, c.mode, c.rect, lines, buffer);
    EXPECT_EQ(lines, c.afterDelete) << c.what;
  }
  // Paste puts back what a stream cut took, line ends included.
  TStringList lines = doc, buffer;
  ops.Edit_FormMoveText(4, 6, 0, {}, lines, buffer);
  ops.Edit_FormPaste(4, 1, 0, {}, lines, buffer);
  EXPECT_EQ(lines, doc);
  lines = doc;
  ops.Edit_FormPaste(1, 0, 0, {}, lines, {"XY"});
  EXPECT_EQ(lines[0], "aXYdef");
  lines = doc;
  ops.Edit_FormPaste(8, 1, 1, {}, lines, {"new"});
  EXPECT_EQ(lines, (TStringList{"abcdef", "new", "ghijkl", "mnopqr"}));
  lines = doc;
  ops.Edit_FormPaste(16, 0, 1, {}, lines, {"X", "Y", "Z"});
  EXPECT_EQ(lines, (TStringList{"abcdef", "ghijkl", "X", "Y", "Z"}));
  lines = {"ab"};
  ops.Edit_FormPaste(1, 1, 2, {0, 1, 3, 0}, lines, {"x", "yz"});
  EXPECT_EQ(lines, (TStringList{"ax  b", " yz "}));
  lines = {"abcdef", "ghijkl"};
  ops.Edit_FormPaste(1, 0, 2, {0, 1, 2, 0}, lines, {"XY", "Z"});
  EXPECT_EQ(lines, (TStringList{"aXYdef", "gZ jkl"}));
}

TEST_F(OpsFixture, Shifts) {
  TStringList lines = {"a", " b"};
  TMarkRect rect{1, 1, 0, 0};
  EXPECT_TRUE(ops.Edit_FormShiftText(1, rect, lines, true));
  EXPECT_EQ(lines, (TStringList{" a", "  b"}));
  EXPECT_TRUE(ops.Edit_FormShiftText(1, rect, lines, false));
  EXPECT_FALSE(ops.Edit_FormShiftText(1, rect, lines, false));
  EXPECT_EQ(lines, (TStringList{"a", " b"}));

  lines = {"xab y", "xcd z"};
  TMarkRect block{1, 2, 2, 0};
  EXPECT_TRUE(ops.Edit_FormShiftText(2, block, lines, true));
  EXPECT_EQ(lines, (TStringList{"x aby", "x cdz"}));
  EXPECT_EQ(block.FirstColumn, 3);
  EXPECT_FALSE(ops.Edit_FormShiftText(2, block, lines, true));  // a letter after the block
  EXPECT_TRUE(ops.Edit_FormShiftText(2, block, lines, false));  // back at column 2, which may go on
  EXPECT_EQ(lines, (TStringList{"xab y", "xcd z"}));
  EXPECT_EQ(block.FirstColumn, 2);
  EXPECT_FALSE(ops.Edit_FormShiftText(2, block, lines, false));  // "x" before the block
  TMarkRect first{0, 1, 1, 0};
  EXPECT_FALSE(ops.Edit_FormShiftText(2, first, lines, false));  // column 1
  EXPECT_FALSE(ops.Edit_FormShiftText(0, first, lines, true));
}

TEST(EditLines, SpacesAndIndent) {
  const std::pair<const char*, const char*> rows[] = {
      {"  a   b  c  ", "  a b c"}, {"    ", "    "}, {"", ""}, {"x", "x"}, {"a    b", "a b"}};
  for (const auto& [in, out] : rows) {
    std::string line = in;
    Edit_DeleteExtraneousSpaces(line);
    EXPECT_EQ(line, out) << in;
  }
  EXPECT_EQ(Edit_StrIndent("   x y"), "   ");
  EXPECT_EQ(Edit_StrIndent("    "), "");
  EXPECT_EQ(Edit_StrIndent("x"), "");
}

}  // namespace
