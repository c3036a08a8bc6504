// Note text: converting a long note to rich text, and writing one note of a 50-note file
// through the note text buffer with the file replaced on disk.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/text/engstrings.h"
#include "engine/notes/noterich.h"
#include "engine/notes/notetext.h"

namespace {

TVerseStringList GeneratedNote(int lines) {
  TVerseStringList note;
  for (int i = 0; i < lines; ++i) {
    switch (i % 10) {
      case 0: note.Add(""); break;
      case 1: note.Add(" " + std::to_string(i % 9 + 1) + ") an enumerated point of the note"); break;
      case 5: note.Add(" #Gen " + std::to_string(i % 50 + 1) + ":1"); break;
      case 7: note.Add("     an indented line [with brackets] and more words"); break;
      default: note.Add(" prose text of the note that goes on for a while, line " + std::to_string(i));
    }
  }
  return note;
}

void BM_NoteConvertToRTF(benchmark::State& state) {
  const TVerseStringList note = GeneratedNote(10000);
  for (auto _ : state) {
    TVerseStringList lines = note;
    NoteConvertToRTF(lines, 1, 4, 0);
    benchmark::DoNotOptimize(lines.Count());
  }
}
BENCHMARK(BM_NoteConvertToRTF)->Unit(benchmark::kMillisecond);

void BM_NoteWriteAndFlush(benchmark::State& state) {
  char tmpl[] = "/tmp/vrnbench-notes-XXXXXX";
  const std::string root = std::string(mkdtemp(tmpl)) + "/";
  NoteTextReset();
  NoteTextSeams().NotePth = [&root](TNoteType, TNotePtr, TInt n, TNoteFileLocation& loc) {
    loc.Path = root + "Nt00/t" + FmtDec(50 * (n / 50));
    loc.FirstNote = 50 * (n / 50);
    loc.LastNote = loc.FirstNote + 49;
    loc.NoteNumber = FmtDec(n);
    return true;
  };
  TVerseStringList body;
  for (int i = 0; i < 8; ++i) body.Add("a line of a note body with some words in it " + std::to_string(i));
  for (int n = 0; n < 50; ++n) NoteTextWrite(2, 0, n, body, "<2026/01/01 00:00>", false, false);
  NoteTextFlushNoteBuffer();
  int n = 0;
  for (auto _ : state) {
    body[0] = "changed " + std::to_string(n);
    if (!NoteTextWrite(2, 0, 25, body, "", false, true)) state.SkipWithError("write failed");
    ++n;
  }
  NoteTextReset();
  ResetNoteTextSeams();
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_NoteWriteAndFlush)->Unit(benchmark::kMicrosecond);

}  // namespace
