// Unit debug: debug mode (foundation/debugmode.h) and the debug log's place.
#pragma once

#include <string>

#include "foundation/config/debugmode.h"

// "r:\Debug.Log" through the drive table at power-user level, else the user data folder +
// "Debug.Log". Empty when there is no such place (no drive r, user data folder not known).
void DebugPath(std::string& path);
// Deletes an old debug log once the paths are known.
void InitialDebug();
