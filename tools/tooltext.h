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
inline int CodePageOf(TNoteType noteType, TNotePtr notePtr) {
  return plat::rtf::CharsetCodePage(GetTranslateTable(noteType, notePtr, 1)->FontCharSet);
}

// The length of the UTF-8 sequence that begins with this byte; 0 for a byte that begins none.
inline std::size_t SequenceLength(unsigned char b) {
  return b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
}

// A command-line text in the module's characters. False with the reason when it is not
// UTF-8 or holds a character the module's code page lacks.
inline bool ToModule(const std::string& utf8, TNoteType noteType, TNotePtr notePtr, std::string& out,
                     std::string& why) {
  const int codePage = CodePageOf(noteType, notePtr);
  std::string windows;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t n = SequenceLength(static_cast<unsigned char>(utf8[i]));
    const std::string character = n == 0 || i + n > utf8.size() ? std::string() : utf8.substr(i, n);
    const std::optional<std::string> converted =
        character.empty() ? std::nullopt : plat::Utf8ToCodePage(character, codePage);
    if (!converted) {
      if (character.empty() || !plat::CodePageToUtf8("a", codePage)) {
        why = "\"" + utf8 + "\" is not UTF-8 text";
        return false;
      }
      // The code point, for a character the terminal may not show either.
      unsigned long cp = static_cast<unsigned char>(character[0]) & (n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07);
      for (std::size_t k = 1; k < n; ++k) cp = cp << 6 | (static_cast<unsigned char>(character[k]) & 0x3F);
      char code[16];
      std::snprintf(code, sizeof code, "U+%04lX", cp);
      why = "the character " + character + " (" + code + ") of \"" + utf8 + "\" is not in the module's code page " +
            std::to_string(codePage);
      return false;
    }
    windows += *converted;
    i += n;
  }
  WinMapStr(noteType, notePtr, windows, out, 2);
  return true;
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
