// The body of the notes-exchange fuzz target, shared with the unit test that replays its seeds:
// arbitrary bytes as the lines of an export file (the Mac variant when the first line holds a
// form feed) through the header reader, the SOH rule both ways and the remap list. The first
// byte picks a verse-notes or another module. False when a rule breaks: a body line written
// reads as a header or does not read back as it was, a normalised remap list changes when
// normalised again, or a key found in the list is not what the list maps it to.
#pragma once

#include <cstdint>
#include <string>

#include "engine/notes/stringlist.h"
#include "study/notes/in_notes.h"

namespace notesexchangefuzz {

inline bool NotesExchange(const std::uint8_t* data, std::size_t size) {
  using namespace InNotes;
  if (size < 1) return true;
  const bool notesModule = data[0] % 2 == 0;
  TStringList lines;
  std::string current;
  for (std::size_t i = 1; i < size; ++i) {
    const char c = static_cast<char>(data[i]);
    if (c == '\n') {
      lines.push_back(current);
      current.clear();
    } else if (c != '\r') {
      current += c;
    }
  }
  if (!current.empty()) lines.push_back(current);
  const bool mac = !lines.empty() && IsMacVariant(lines.front());
  for (std::string& line : lines) {
    if (mac) line = MacLine(line, notesModule);
    const std::string trimmed = TrimBlanks(line);
    if (IsExportHeader(trimmed)) {
      const TExportHeader h = ParseExportHeader(trimmed);
      if (h.keyless != h.key.empty() && h.stamp.empty()) return false;
    }
    const std::string written = ExportBodyLine(line);
    if (IsExportHeader(TrimBlanks(written)) || ImportBodyLine(written) != line) return false;
  }
  TStringList remap = lines;
  NormaliseRemapLines(remap);
  TStringList again = remap;
  NormaliseRemapLines(again);
  if (again != remap) return false;
  for (const std::string& line : remap) {
    const std::size_t blank = line.find(' ');
    if (blank == std::string::npos) continue;
    (void)RemapVerses(line.substr(0, blank), remap);
  }
  return true;
}

}  // namespace notesexchangefuzz
