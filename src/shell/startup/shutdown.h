// Taking the program down once the main window agreed to close: the desktop, the document
// windows, what the window holds, the engine, the catalogue (saved, or deleted after Reset
// Program) and every open file, in that order. Each step is guarded: a failing one is logged,
// the first failure is shown once, and the steps after it still run.
#pragma once

#include <functional>
#include <string>
#include <vector>

class TMainWindowHost;

// The window's close decision: false (refused) while the audio Bible plays or the editor is
// open (message 138 for the editor, and the editor's close then asks for the shutdown again);
// otherwise the shutdown runs and true is answered.
bool FormClose(TMainWindowHost& window);
void PShutdown();
// The desktop saved as the shutdown saves it, for a program the exception reporter is about
// to end: only once the window was ready, into a desktop file that may be written.
void SaveDesktopBeforeExit();

// The names of the steps, in the order PShutdown runs them.
std::vector<std::string> ShutdownStepNames();
// Called with each step's name as it starts (tests record the order or make a step fail).
extern std::function<void(const std::string& step)> gShutdownProbe;
