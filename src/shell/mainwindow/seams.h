// Neutral stand-ins for the main window's menus, tool bar, window
// tiling, colours and fonts, until those are built. Each answers what a
// program without that feature would: no menu items, no extra
// module folders.
#pragma once

#include <string>

#include "foundation/basetypes.h"
#include "shell/mainwindow/colours.h"

#include "shell/documents/poprtns.h"  // InitialPopRtns
void TileVrnStyleInitial();
// The main window's own (nothing without one).
void FormResize();
void SetNewWindowFlg(bool on);
// Desktops: shell/desktops/desktopfiles.h.
#include "shell/desktops/desktopfiles.h"
// The font installer and the paragraph-box unit's start, reached through these: the font
// routines are shell/desktops/fontarchive.h's (a damaged archive is reported and answers false, so
// start-up goes on and keeps the file); the paragraph box's start runs InitialMwpCntrl and
// installs the markup rows (shell/documents/htstrings.h).
extern bool (*gFontLoadRoutine)(const std::string& fontsFile);
extern void (*gFontsCleanupRoutine)();
extern void (*gInitialMwpCntrlRoutine)();
// The request server (IsServerOpen, OpenServerTransportLayer, CloseServerTransportLayer).
#include "shell/automation/fserver.h"
// The opening screen and the text viewer (ShowSplashMenu, ShowTextWindow).
#include "shell/startup/viewers.h"
