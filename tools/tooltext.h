// Text between the terminal and a module for the command-line tools: the command line and
// standard output are in the locale's encoding (UTF-8), a module's text is bytes in its own
// code page (its character tables map them to and from the Windows code page of its
// character set). A character the module's code page lacks is an error that names it.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "engine/text/callayer.h"
#include "engine/versions/fontcontrol.h"
#include "platform/files.h"
#include "platform/rtfreader.h"

namespace tooltext {

// The Windows code page of the module's characters.
inline int CodePageOf(TNoteType noteType, TNotePtr notePtr) { return ModuleWindowsCodePage(noteType, notePtr); }

// A command-line text in the module's characters. False with the reason when it is not
// UTF-8 or holds a character the module's code page lacks.
inline bool ToModule(const std::string& utf8, TNoteType noteType, TNotePtr notePtr, std::string& out,
                     std::string& why) {
  return TypedTextToModule(utf8, noteType, notePtr, out, why);
}

// Module text for the terminal, in UTF-8 (the plain character map, without the display's
// typographic changes).
inline std::string FromModule(const std::string& bytes, TNoteType noteType, TNotePtr notePtr) {
  std::string windows;
  WinMapStr(noteType, notePtr, bytes, windows, 1);
  const int codePage = CodePageOf(noteType, notePtr);
  if (const std::optional<std::string> utf8 = plat::CodePageToUtf8(windows, codePage)) return *utf8;
  return plat::CodePageToUtf8(windows, 1252).value_or(windows);
}

}  // namespace tooltext
