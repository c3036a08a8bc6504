// The application's style with its standard icons kept: the style makes each one afresh, from
// image files, whenever a widget asks (every document window's frame asks for its system menu's
// five), and an icon does not change while the icon theme stays the same.
#pragma once

class QApplication;

namespace plat {

// Sets the application's style to the one it would have (the -style option and the platform's
// choice respected), with its standard icons kept until the theme or style changes.
void InstallIconCacheStyle(QApplication& app);

}  // namespace plat
