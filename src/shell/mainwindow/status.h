// Unit Status: the main window's search range and status line.
#pragma once

#include <functional>
#include <string>

#include "foundation/basetypes.h"

// What SetRng and StatusUpDt read of the engine and the catalogue; the default answers come
// from the engine, tests install their own.
struct StatusServices {
  std::function<bool(TNotePtr, const std::string& text, const std::string& words, TInt& first, TInt& last)> searchRange;
  std::function<std::string(TNotePtr, TInt verse)> verseReference;  // reference style 1
  std::function<std::string(TNotePtr)> abbreviation;
  std::function<int(TNotePtr)> codePage;
  std::function<std::string(TNotePtr, const std::string&)> toWindows;  // WinMapStr mode 0
  std::function<std::string(TNotePtr)> versionName;                     // catalogue Name
  // The catalogue names of the default modules of a note type, empty when none.
  std::function<std::string(int noteType)> defaultModuleName;
};
StatusServices& statusServices();
void ResetStatusServices();

void SetRng(TNotePtr version, const std::string& rangeText);
void StatusUpDt();
