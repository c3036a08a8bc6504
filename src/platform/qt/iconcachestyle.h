// The application's style with its standard icons kept: the style makes each one afresh, from
// image files, whenever a widget asks (every document window's frame asks for its system menu's
// five), and an icon does not change while the icon theme stays the same.
#pragma once

#include <string>

class QApplication;

namespace plat {

// The program's own icon (its sizes in the program folder's icons/, found whatever their case)
// given to the application, so that every window, a document window's title bar and the
// window list among them, shows it rather than the toolkit's stand-in. False when no size of
// it is there.
bool InstallProgramIcon(QApplication& app, const std::string& programFolder);

// Sets the application's style to the one it would have (the -style option and the platform's
// choice respected), with its standard icons kept until the theme or style changes.
void InstallIconCacheStyle(QApplication& app);

}  // namespace plat
