// libFuzzer target for the note rich-text converter: any bytes, split into note lines, in
// any of the three modes, must give fragments whose control words all lie in the note RTF
// subset (docs/ARCHITECTURE.md), with a markup table that writes the subset's own words.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/text/markup.h"
#include "engine/notes/noterich.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const bool registered = [] {
    HTClr();
    HTRep(0, "\\@", "\\b1 ", "\\b0 ", 0);
    HTRep(0, "{", "\\{", "\\{", 0);
    HTRep(0, "}", "\\}", "\\}", 0);
    HTSelect(0);
    return true;
  }();
  (void)registered;
  const int mode = data[0] % 3;
  TVerseStringList lines;
  std::string line;
  for (std::size_t i = 1; i < size; ++i) {
    const char c = static_cast<char>(data[i]);
    if (c == '\n') {
      lines.Add(line);
      line.clear();
    } else {
      line += c;
    }
  }
  lines.Add(line);
  if (lines.Count() > 3000) return 0;
  NoteConvertToRTF(lines, mode, 4, 0);
  for (int i = 0; i < lines.Count(); ++i)
    if (!IsInNoteRtfSubset(lines[i])) __builtin_trap();
  return 0;
}
