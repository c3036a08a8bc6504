// The body of the note-line fuzz target, shared with the unit test that replays its seeds:
// arbitrary bytes as a note source file through the builder's line reader and writer, and
// each line through the paragraph and link checks. The first byte picks the module kind, the
// second the check options.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "compiler/notes/bmbldnts.h"
#include "engine/text/notelines.h"

namespace notesfuzz {

inline bool NotesLine(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return true;
  static constexpr std::uint8_t kCodes[] = {5, 6, 8, 2, 20, 22};
  static constexpr std::uint8_t kTypes[] = {2, 4, 2, 0, 4, 4};
  const std::size_t kind = data[0] % sizeof kCodes;
  ResetBuildNotes();
  SetBuildNotesModule(kCodes[kind], kTypes[kind], data[1], 31102, 23146);
  TNoteInput in;
  in.Open = true;
  std::string current;
  for (std::size_t i = 2; i < size; ++i) {
    const char c = static_cast<char>(data[i]);
    if (c == '\n') {
      in.Lines.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) in.Lines.push_back(current);
  std::FILE* out = std::tmpfile();
  if (out == nullptr) return true;
  TInt note = 0, lineNumber = 0, last = 0;
  std::string line;
  std::size_t lines = 0;
  while (GetNoteLine(line, note, lineNumber, in, "fuzz") && ++lines <= in.Lines.size() + 1) {
    if (note > last + 1000) last = note - 1;  // gap filling is linear in the gap: keep runs short
    if (!PutNoteLine(line, note, last, out)) break;
  }
  std::fclose(out);
  TNoteLineContext context;
  SetDefaultClasses(context);
  context.ModuleCode = kCodes[kind];
  context.NoteType = kTypes[kind];
  context.Options = data[1];
  context.Report = [](const std::string&) {};
  context.Excerpt = [](const std::string&) {};
  context.ResolveLink = [](const std::string& link, TInt) { return link.size() % 2 == 0; };
  for (const std::string& l : in.Lines)
    if (CheckLine(context, l)) CheckXrefs(context, l);
  return true;
}

}  // namespace notesfuzz
