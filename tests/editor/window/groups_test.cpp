// labels: unit editor
// The parser of the editor's command-group texts: items, rows, parameters, keys and tags, on the
// shipped texts and on small samples.
#include "editor/window/groups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "foundation/text/vb.h"

namespace {

std::vector<int> Keys(std::initializer_list<int> keys) { return keys; }

TEST(GroupText, CursorSample) {
  const TGroupText g =
      ParseGroupText("Cursor;UP/DOWN Find \"%0\";LEFT/RIGHT Word;&go to Line;PGUP/PGDN Workspace;HOME/END Ends;"
                     "\\n Hold Ctrl;ignored",
                     {"grace"});
  EXPECT_EQ(g.KeyCodes, Keys({38, 40, 37, 39, 'G', 33, 34, 36, 35}));
  ASSERT_EQ(g.Labels.size(), 7u);
  EXPECT_EQ(g.Labels[0].Text, "Cursor:");
  EXPECT_EQ(g.Labels[1].Text, "UP/DOWN Find \"grace\"");
  EXPECT_EQ(g.Labels[1].KeyCount, 2);
  EXPECT_EQ(g.Labels[1].Tag(), 256 + 0);
  EXPECT_EQ(g.Labels[2].Tag(), 256 + 2);
  // Label 3 is the go-to prompt, sub-command 4.
  EXPECT_EQ(g.Labels[3].Text, "&go to Line");
  EXPECT_EQ(g.Labels[3].KeyPosition, 4);
  EXPECT_EQ(g.Labels[5].KeyPosition, 7);
  // The second row: the "\n " removed, no key.
  EXPECT_EQ(g.Labels[6].Text, "Hold Ctrl");
  EXPECT_EQ(g.Labels[6].Row, 1);
  EXPECT_EQ(g.Labels[6].KeyPosition, -1);
  EXPECT_EQ(g.Labels[6].Tag(), 512 + 255);
}

TEST(GroupText, ParametersItemsAndKeys) {
  struct Case {
    const char* line;
    std::vector<std::string> parameters;
    std::vector<std::string> labels;
    std::vector<int> keys;
  };
  const Case cases[] = {
      {"Text;Column %1;&Margin;", {}, {"Text:", "Column ", "&Margin"}, {'M'}},  // "%1" with no parameter
      {"Text;Column %0 of %1;", {"75"}, {"Text:", "Column 75 of "}, {}},
      {"Search;Find \"%0\";Replace \"%1\";", {"a", "b"}, {"Search:", "Find \"a\"", "Replace \"b\""}, {}},
      {" T ; x&y ; a&; up/DOWN x; - +; +/- b;", {}, {"T:", "x&y", "a&", "up/DOWN x", "- +", "+/- b"}, {'Y', 40, 189, 187, 189}},
      // At most two key names, split at the first "/".
      {"T;BACKSPACE a;DELETE;END/HOME/UP x;no key", {}, {"T:", "BACKSPACE a", "DELETE", "END/HOME/UP x"}, {8, 46, 35}},
      {"", {}, {}, {}},
  };
  for (const Case& c : cases) {
    const TGroupText g = ParseGroupText(c.line, c.parameters);
    std::vector<std::string> labels;
    for (const TGroupLabel& l : g.Labels) labels.push_back(l.Text);
    EXPECT_EQ(labels, c.labels) << c.line;
    EXPECT_EQ(g.KeyCodes, c.keys) << c.line;
  }
  // At most 18 labels.
  std::string many = "T;";
  for (int i = 0; i < 25; ++i) many += "&" + std::string(1, static_cast<char>('A' + i)) + ";";
  const TGroupText g = ParseGroupText(many, {});
  EXPECT_EQ(g.Labels.size(), 18u);
  EXPECT_EQ(g.KeyCodes.size(), 17u);
  EXPECT_EQ(QuotedLabel("Find \"old\"", "new"), "Find \"new\"");
  EXPECT_EQ(QuotedLabel("Find", "new"), "Find");
  EXPECT_EQ(FirstLabelWord("Search &Text"), "Search");
  EXPECT_EQ(FirstLabelWord("Replace &With"), "Replace");
  EXPECT_EQ(GroupButtonName(kGroupDelete), std::string("CmdDelete"));
  EXPECT_EQ(GroupButtonName(14), std::string(""));
}

// The shipped texts: the item counts, and every label a sub-command addresses on its item.
TEST(GroupText, ShippedTexts) {
  std::ifstream in(std::string(VRN_SOURCE_DIR) + "/data/messages/ENG/ControlEdit.txt", std::ios::binary);
  ASSERT_TRUE(in) << "ControlEdit.txt";
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(VBTrimRight(line.substr(0, line.find('\r'))));
  ASSERT_GE(lines.size(), 15u);
  const int items[kGroupCount] = {9, 9, 9, 2, 10, 1, 18, 6, 6, 3, 5, 3, 7, 6};
  const std::vector<std::string> parameters[kGroupCount] = {{}, {}, {"s", "r"}, {}, {}, {}, {}, {}, {"75"},
                                                           {}, {}, {}, {"s"}, {}};
  std::vector<TGroupText> groups;
  for (int i = 0; i < kGroupCount; ++i) {
    const std::string& line = lines[static_cast<std::size_t>(i + 1)];
    EXPECT_EQ(std::count(line.begin(), line.end(), ';'), items[i]) << line;
    groups.push_back(ParseGroupText(line, parameters[i]));
    EXPECT_EQ(groups.back().Labels.size(), static_cast<std::size_t>(std::min(items[i], kMaxLabels))) << line;
  }
  auto label = [&](int group, int n) { return groups[static_cast<std::size_t>(group)].Labels.at(static_cast<std::size_t>(n)).Text; };
  struct Addressed {
    int group, label;
    const char* text;
  };
  const Addressed addressed[] = {
      {kGroupFile, 8, "Clos&e Workspace"}, {kGroupSearch, 1, "Find \"s\""}, {kGroupSearch, 2, "Replace \"r\""},
      {kGroupCut, 2, "C&olumns"}, {kGroupCut, 3, "&Lines"}, {kGroupCut, 4, "&Stream"},
      {kGroupCut, 8, "LEFT Shift Left"}, {kGroupCut, 9, "RIGHT Shift Right"}, {kGroupFontStyle, 6, "&Greek"},
      {kGroupStyle, 3, "&Normal Paragraph"}, {kGroupStyle, 4, "&Hanging Indent"}, {kGroupStyle, 5, "&Block Paragraph"},
      {kGroupText, 1, "Column 75"}, {kGroupText, 2, "&Margin Column"}, {kGroupText, 4, "&Wrap"},
      {kGroupCursor, 3, "&Go to Line"},
  };
  for (const Addressed& a : addressed) EXPECT_EQ(label(a.group, a.label), a.text) << a.group << " " << a.label;
  EXPECT_EQ(FirstLabelWord(label(kGroupSearch, 6)), "Search");
  EXPECT_EQ(FirstLabelWord(label(kGroupSearch, 7)), "Replace");
  // Sub-commands by key position: Cut's modes are 0 to 2, its shifts 6 and 7; Cursor's go-to 4.
  const TGroupText& cut = groups[kGroupCut];
  EXPECT_EQ(cut.Labels[2].KeyPosition, 0);
  EXPECT_EQ(cut.Labels[8].KeyPosition, 6);
  EXPECT_EQ(cut.Labels[9].KeyPosition, 7);
  EXPECT_EQ(cut.Labels[8].Row, 1);
  EXPECT_EQ(groups[kGroupCursor].Labels[3].KeyPosition, 4);
  EXPECT_EQ(groups[kGroupCursor].KeyCodes, Keys({38, 40, 37, 39, 'G', 33, 34, 36, 35}));
  EXPECT_EQ(groups[kGroupDelete].KeyCodes, Keys({'W', 8, 46, 'L', 'R'}));
}

}  // namespace
