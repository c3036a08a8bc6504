// The main window's list of window-tab modules (desktop key "WindowTabModule="): module
// abbreviations, kept here so that the engine's routines and the desktop loader share one
// list before the main window exists.
#pragma once

#include "foundation/basetypes.h"

extern TStringList gWindowTabModules;

// Empties the list (tests, a new desktop).
void ResetWindowTabModules();
