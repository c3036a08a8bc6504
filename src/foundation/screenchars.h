// The one-line description of the screen that the catalogue records and the form defaults
// show when the screen is too small.
#pragma once

#include <string>

// "<work width> x <work height> (T=<top>, L=<left>, W=<width>, H=<height>, FS=<scale>%)"
// for the main window's frame, with scale = value * 100 div 75.
void GetScreenCharacteristicsValues(int value, std::string& text);
