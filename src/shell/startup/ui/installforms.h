// Puts the shell's Qt forms behind the up-call interfaces: the message box, the progress
// window and its hook, the multi-select dialog of check lists, the Qt screen facts and the
// document windows' pop-up menus and pictures.
#pragma once

#include <functional>

class QWidget;

// `mainWindow` answers the main window once it exists (null before).
void InstallShellForms(std::function<QWidget*()> mainWindow);
