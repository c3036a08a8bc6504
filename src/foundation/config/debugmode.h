// Whether the program runs in debug mode: the main window's debug flag, false without one.
#pragma once

bool DebugMode();
