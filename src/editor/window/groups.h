// The editor's command groups: the 14 groups by index, and the parser of a group's text from the
// message file (section ControlEdit, one line per group). A line is a list of items, each ended
// by ";" (text after the last ";" is ignored); item 0 is the group's title. An item beginning
// with backslash and "n" begins the second row (those two characters and the blank after them
// are removed). "%d" becomes parameter d, or nothing when the group has no such parameter.
//
// An item's keys: the character after its first "&" (upper-cased); otherwise its first word
// split at "/" into at most two key names of the table (BACKSPACE, DELETE, DOWN, END, HOME,
// LEFT, PGDN, PGUP, RIGHT, UP, "-", "+"), one key each. Sub-command n of a group is the key at
// position n of the group's keys, in label order.
#pragma once

#include <string>
#include <vector>

inline constexpr int kGroupCount = 14;
enum TEditorGroup {
  kGroupFile = 0, kGroupModule, kGroupSearch, kGroupPrint, kGroupCut, kGroupPaste, kGroupFontStyle, kGroupStyle,
  kGroupText, kGroupQuit, kGroupClipboard, kGroupCheck, kGroupCursor, kGroupDelete
};
inline constexpr int kMaxLabels = 18;

// The component names of the group buttons, by group index.
const char* GroupButtonName(int group);
// The Windows virtual-key code of a key name of the table; 0 for none.
int KeyNameCode(const std::string& name);

struct TGroupLabel {
  std::string Text;      // as shown (with its "&")
  int Row = 0;           // 0 the first row, 1 the second
  int KeyPosition = -1;  // position of its first key in the group's keys; -1 none
  int KeyCount = 0;
  // 256 (first row) or 512 (second row) plus the key position.
  int Tag() const { return (Row == 0 ? 256 : 512) + (KeyPosition >= 0 ? KeyPosition : 255); }
};

struct TGroupText {
  std::vector<TGroupLabel> Labels;  // label 0 is the title with ":" appended; at most 18
  std::vector<int> KeyCodes;
};

TGroupText ParseGroupText(const std::string& line, const std::vector<std::string>& parameters);
// The label's text with the search or replace text between its first double quote and a
// closing one (Search labels 1 and 2).
std::string QuotedLabel(const std::string& labelText, const std::string& text);
// The first blank-separated word of a label, "&" removed (the prompts of Search 3 and 4).
std::string FirstLabelWord(const std::string& labelText);
