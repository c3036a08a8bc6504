// Writing one tool-bar button or function key, as the Configure Button dialog and the
// default set do: its kind, short cut, icon, hypertext command and hint, the caption and hint
// its control shows, and the short cut on the menu item of its command. Window-free: it works
// on MdiForm->f.Buttons and shows through the button host (foundation/ui/setbuttons.h).
#pragma once

#include <string>
#include <vector>

inline constexpr int kMsgConfigureButtonCaptions = 159;  // caption, then eight control captions
inline constexpr int kMsgClearedButtonHint = 271;
inline constexpr int kMsgRedefineButton = 307;
inline constexpr int kConfigureButtonHelpTopic = 12;

// What the dialog's controls hold when a button is written.
struct TButtonEdit {
  std::string ShortCutText;  // the short-cut edit ("Ctrl+F1" form)
  std::string HyperText;     // the hypertext edit
  std::string HintText;      // the hint edit
  std::string IconName;      // the chosen icon; empty: none
};

// The default kind of a button: the twelve default commands for 0..11, 0 beyond.
int DefaultButtonKind(int index);
// "F" + (index + 1).
std::string ButtonKeyName(int index);
// The caption of a menu command as the buttons name it; empty for none.
std::string ButtonCommandName(int kind);
// The menu commands with a caption, in value order: (value, caption).
std::vector<std::pair<int, std::string>> ButtonMenuCommands();

// Removes the button's short cut from every menu item (commands 1..106) that carries it.
void DeleteFunctionKeyShortCut(int index);
// Writes button index as kind (0 clears it, 1..106 a menu command, 107 hypertext). A menu
// command another button already runs deletes the edited button instead (a user button goes,
// a function key is cleared).
void UpdateButton(int index, int kind, const TButtonEdit& edit);
// Delete Button without the question: a user button is removed, a function key cleared.
void DeleteButton(int index);
