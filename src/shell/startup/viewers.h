// The opening screen, the plain-text viewer and the About box as start-up and the commands
// reach them. The forms are Qt (shell/dialogs/ui/viewerforms.h); these are the routines around them
// and the hooks through which they are shown. Until the forms are installed the hooks log
// one line and show nothing.
#pragma once

#include <functional>
#include <string>

#include "foundation/basetypes.h"

inline constexpr int kAboutMessages = 146, kOpeningMessages = 207, kShowTextHint = 272, kLicenceMessages = 313;
inline constexpr int kTutorialHelpTopic = 127;
// The build date the About box shows.
inline constexpr const char* kAboutBuildDate = "June 21, 2006";

// Reloads the user configuration; true when [Configure] "DoNotShowSplashMenu" is false.
bool ShowSplashMenu();
// Shows the opening screen (the hook); the screen's Accept and Reject set the main window's
// StartupAborted.
void ShowOpeningScreen();
std::function<void()>& OpeningScreenHook();

// The lines of the text viewer, as the start-up notice about old modules shows them: the
// caption and the lines in the display font of the option record, never closing by itself.
void ShowTextWindow(const std::string& caption, const TStringList& lines);

// The opening screen's Accept: DoNotShowSplashMenu set and saved, StartupAborted cleared.
void OpeningScreenAccept();
// Reject: StartupAborted set.
void OpeningScreenReject();

// The About box's texts: caption (the first word of the first line of its section), the
// product name (entry 15 of the install texts, else the program's name) and the version line.
struct TAboutTexts {
  std::string Caption, ProductName, Version;
};
TAboutTexts AboutTexts();

void ResetViewers();
