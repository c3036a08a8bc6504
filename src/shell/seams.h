// Neutral stand-ins for the main window's menus, tool bar, desktops, window
// tiling, colours, fonts and the request server, until those are built. Each answers what a
// program without that feature would: no menu items, no desktop loaded or saved, no extra
// module folders, the server closed.
#pragma once

#include <string>

#include "foundation/basetypes.h"

void MdiCloseAll();
void InitialPopRtns();
void GetWinColours();
void SetWinColours();
void TileVrnStyleInitial();
// The main window's own (nothing without one).
void FormResize();
void SetNewWindowFlg(bool on);
// Desktops: none is read or written.
void EnvDeskTopSetUp(bool restore);
std::string EnvDeskTopDefaults();
void RestoreDefaultDesktop(bool ask);
std::string GetDeskTopPath(const std::string& name);
bool EnvDeskTopSave(const std::string& path);
// The font installer and the paragraph-box unit's start, reached through these: the font
// defaults log that no font was installed until the installer is linked in here; the
// paragraph box's start runs InitialMwpCntrl and installs the markup rows (shell/htstrings.h).
extern bool (*gFontLoadRoutine)(const std::string& fontsFile);
extern void (*gFontsCleanupRoutine)();
extern void (*gInitialMwpCntrlRoutine)();
// Request server: never opened.
bool IsServerOpen();
void OpenServerTransportLayer();
void CloseServerTransportLayer();
// Opening screen and text viewer: not shown.
bool ShowSplashMenu();
void ShowTextWindow(const std::string& caption, const TStringList& lines);
