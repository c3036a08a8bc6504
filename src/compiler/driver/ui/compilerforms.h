// The module compiler's forms as the main window opens them: each is made for one use, shown
// modally through the modal runner and freed when it closes.
#pragma once

class QWidget;

// Tools > Create User Material: the Create Note Set dialog (TCreateNotes). True when a module
// was created or updated.
bool ShowCreateNotes(QWidget* owner);
// Edit > Compile Module (mode 1) and Edit > Check Module (mode 0): the Compile Module dialog
// (TCompileModule). True when OK ran the chosen modules.
bool ShowCompileModule(QWidget* owner, int mode);
// Tools > System Tools: the Select Tool dialog (TSelectTool), which opens the System Tools
// dialog for the chosen tool. True when a tool was chosen.
bool ShowSelectTool(QWidget* owner);
