// The screen facts and the primary screen answered from Qt's screens and the main window.
#pragma once

#include <functional>

class QWidget;

namespace plat {

// Installs the Qt answers into plat::screenFacts() and plat::hooks().screen. `mainWindow`
// answers the main window (null while there is none).
void InstallQtScreen(std::function<QWidget*()> mainWindow);
void UninstallQtScreen();

}  // namespace plat
