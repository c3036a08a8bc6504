// The getting-started tutorial's rules without Qt: its file (a help map "Tutor" + language +
// ".CHM" in the program folder, else "TutorENG.CHM", with its pages in the folder of the
// same name), the start-up questions, the strip's layout and the menu's texts.
#pragma once

#include <string>
#include <vector>

namespace tutorial {

inline constexpr int kSection = 257;
inline constexpr int kButtons = 12;  // F1 .. F12, tags 1 to 12
inline constexpr int kMenus = 7;     // mnuFile .. mnuWindow, tags 13 to 19

// Reloads the user configuration; true unless DoNotShowTutorialMenu is set.
bool ShowTutorialMenu();
// Removes the old presentation tutorial's folder "TutorENG/" of the program folder unless the
// tutorial file "TutorENG.CHM" beside it uses it as its pages; true when no such folder is left
// but the pages.
bool DeletePowerPointTutorialFromHardDrive();
// The tutorial file; "" when neither the language's nor the English one exists.
std::string TutorialFile();
// Opens the tutorial's page of a help context in the help viewer; false (logged) when the
// file or the page is missing.
bool OpenTutorialTopic(int context);

struct TRect {
  int left = 0, top = 0, width = 0, height = 0;
};
// The strip: the buttons side by side from the left edge, the panel 2 and the form 10 pixels
// wider than the row.
struct TTutorialLayout {
  std::vector<TRect> buttons;
  int panelWidth = 0, formWidth = 0;
};
TTutorialLayout LayOut(const std::vector<int>& buttonWidths, int top, int height);

struct TVrnTutorialForm {
  std::string caption, menuItemHelp;
  std::string buttons[7];  // CmdSetup, CmdTutorial, CmdQuestions, CmdHowTo, CmdTips, the tool bar, the box
  bool doNotShow = false;
  bool closed = false;
};
void FormShow(TVrnTutorialForm& form);
// Exit: the box's state becomes the setting, which is saved.
void CmdExitClick(TVrnTutorialForm& form);

}  // namespace tutorial
