// The main menu's start-up and preference routines, window-free: they work on the menu of
// the main window (MdiForm->Menu()) and on its fields.
#pragma once

#include <string>

#include "shell/mainwindow/menutable.h"

// The main window's own help topic (F1 outside a highlighted menu item).
inline constexpr int kMainWindowHelpTopic = 127;
// The message section of the menu captions and tool-bar button names.
inline constexpr int kMenuCaptionSection = 206;

// Links every command value to its menu item (MenuItems) with its help topic, clears the
// short cuts and checks the table: a value without an item raises "Vorlan:MenuInit -
// Undefined MenuItem <v>"; a missing click handler, an undefined or a duplicate help topic
// each show a box captioned "Menus" and start-up goes on. Without a menu only the buttons'
// icon names and the window's help topic are set.
void MenuInit();
void MenuInit(const TMenuTable& table);

// Loads the captions and the tool-bar button names from section 206: its first line is the
// title, then one line per value 1 to 106 ("caption" or "caption$button name"; the lines of
// 76 and 102 are read and unused). A section that runs out asks the program to shut down and
// answers false.
bool MenuTitleLoad();

// Hides and disables the Customer File menu and its six items for good.
void CustomInit();

// The fixed short cuts: Exit Alt+F4, Cut Ctrl+X, Copy Ctrl+C, Paste Ctrl+V.
void StandardShortCuts();

// Shows the power-user items exactly when PowerUser is set; Test Help Messages only at the
// power-user level.
void SetPowerUserOptions();

// The page Help > Submit Error Report opens: [Configure] ErrorReportPage of User.Ini,
// by default "https://" + EnglishSiteHost + "/submit.html".
std::string ErrorReportPage();
std::string DefaultErrorReportPage();
