// mkspelldict: the shipped system spelling dictionary from a UTF-8 word list.
//
//   mkspelldict WORD_LIST OUTPUT_FOLDER NAME
//
// Keeps the words Windows-1252 can hold (the others are counted), writes OUTPUT_FOLDER/NAME.Dct
// and normalises it, builds NAME.Ctl and records both in the folder's ".SpellMarks", all with
// the spelling checker's own routines over the program's default Windows-1252 tables.
#include <cstdio>
#include <fstream>
#include <string>

#include "editor/spelling/spelldict.h"
#include "foundation/files/iolib.h"
#include "foundation/files/winsys_files.h"
#include "platform/files.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: mkspelldict WORD_LIST OUTPUT_FOLDER NAME\n");
    return 2;
  }
  const std::string input = argv[1], folder = std::string(argv[2]) + "/", name = argv[3];
  std::ifstream in(input, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "mkspelldict: cannot read %s\n", input.c_str());
    return 1;
  }
  TStringList words;
  std::string line;
  long lines = 0, dropped = 0;
  while (std::getline(in, line)) {
    if (++lines > 10000000) {
      std::fprintf(stderr, "mkspelldict: %s: more than 10,000,000 lines\n", input.c_str());
      return 1;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (line.size() > 255) {
      ++dropped;
      continue;
    }
    const auto converted = plat::Utf8ToCodePage(line, 1252);
    if (!converted) {
      ++dropped;
      continue;
    }
    words.push_back(*converted);
  }
  if (words.empty()) {
    std::fprintf(stderr, "mkspelldict: %s holds no word\n", input.c_str());
    return 1;
  }
  const std::string dct = folder + name + ".Dct", ctl = Spell::GetDictionaryControlFileName(dct);
  if (!MakeDir4File(dct) || !SaveToFile(words, dct, false)) {
    std::fprintf(stderr, "mkspelldict: cannot write %s\n", dct.c_str());
    return 1;
  }
  // A soundex file of an earlier run is older than the new list and is rebuilt.
  FileDelete(ctl);
  if (!Spell::CreateSoundexFileForDictionaryFile(dct, ctl) || Spell::IsFileChanged(dct) || Spell::IsFileChanged(ctl)) {
    std::fprintf(stderr, "mkspelldict: normalising %s or writing %s failed\n", dct.c_str(), ctl.c_str());
    return 1;
  }
  TStringList kept;
  LoadFromFile(kept, dct, false);
  std::printf("mkspelldict: %s: %zu words (%ld lines read, %ld not in Windows-1252)\n", dct.c_str(), kept.size(),
              lines, dropped);
  return 0;
}
