// libFuzzer target for the note rich-text converter: any bytes, split into note lines, in
// any of the three modes, must give fragments whose control words all lie in the note RTF
// subset (docs/ARCHITECTURE.md), with a markup table that writes the subset's own words.
// Seeds: generated (the note lines of the notes fixtures, as read and as the display's
// format codes write them).
#include <dirent.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/text/markup.h"
#include "engine/notes/noterich.h"
#include "fuzzseeds.h"

namespace {

// The notes of a fixture: the exchange files' notes between their "$$$" heads, the note
// sources' lines after their two flag bytes, one note each.
std::vector<TStringList> FixtureNotes() {
  std::vector<TStringList> notes;
  for (const std::string& folder : {std::string(VRN_TEST_DATA_DIR) + "/notesio/",
                                    std::string(VRN_TEST_DATA_DIR) + "/notes_line-corpus/"}) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) continue;
    while (const dirent* e = ::readdir(dir)) {
      if (e->d_name[0] == '.') continue;
      std::string bytes = fuzzfiles::Read(folder + e->d_name);
      const bool exchange = folder.find("notesio") != std::string::npos;
      if (!exchange) bytes.erase(0, std::min<std::size_t>(2, bytes.size()));
      TStringList note;
      std::size_t at = 0;
      while (at < bytes.size()) {
        std::size_t end = bytes.find('\n', at);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        at = end + 1;
        if (exchange && line.rfind("$$$", 0) == 0) {
          if (!note.empty()) notes.push_back(note);
          note.clear();
          continue;
        }
        note.push_back(exchange ? " " + line : line);
      }
      if (!note.empty()) notes.push_back(note);
    }
    ::closedir(dir);
  }
  return notes;
}

std::vector<std::string> Seeds() {
  std::vector<std::string> seeds;
  for (const TStringList& note : FixtureNotes()) {
    TVerseStringList formatted;
    for (const std::string& line : note) formatted.Add(line);
    NoteInsertFormatCodes(formatted);
    for (const TStringList& lines : {note, formatted.Strings()})
      for (char mode = 0; mode < 3; ++mode) {
        std::string input(1, mode);
        for (std::size_t i = 0; i < lines.size(); ++i) input += (i ? "\n" : "") + lines[i];
        seeds.push_back(input);
      }
  }
  return seeds;
}

}  // namespace

VRN_FUZZ_GENERATED_SEEDS(Seeds)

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
