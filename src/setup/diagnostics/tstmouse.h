// The mouse and keyboard test's rules without Qt: which presses count on which test panel,
// the caption while the mouse moves and the keyboard panel's texts.
#pragma once

#include <string>

namespace tstmouse {

inline constexpr int kSection = 253;
inline constexpr int kHelpTopic = 117;
inline constexpr int kPanels = 6;

// The six test panels, in the order of their captions (lines 2 to 7 of the section).
enum TTestPanel { kTstLeft, kTstRight, kTstLeftRight, kTstLeftDbl, kTstRightDbl, kTstLeftRightDbl };

// The state of a mouse press: buttons held (the pressed one included), double click, keys.
struct TPressState {
  bool left = false, right = false, middle = false, dbl = false;
  bool shift = false, alt = false, ctrl = false;
};

// True when the press counts on the panel: its state is exactly the panel's.
bool PressCounts(int panel, const TPressState& state);

// "  Key: <code>" and, when a modifier is held, " [ssShift, ssAlt, ssCtrl]" of those held.
std::string KeyText(int key, bool shift, bool alt, bool ctrl);
// The keyboard panel's text after a character was typed: " <", the character and ">" added.
std::string TypedText(const std::string& panel, const std::string& character);
// The caption while the mouse is over the dialog.
std::string MoveCaption(const std::string& base, int x, int y);

struct TTestMouseForm {
  std::string baseTitle, caption;
  std::string panelCaptions[kPanels];
  int counters[kPanels] = {};
};

void FormShow(TTestMouseForm& form);
// Start Test: every counter to 0.
void CmdOKClick(TTestMouseForm& form);
// A press on a panel; true when it counted.
bool MouseDown(TTestMouseForm& form, int panel, const TPressState& state);

}  // namespace tstmouse
