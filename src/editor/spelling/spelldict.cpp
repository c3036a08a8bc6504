#include "editor/spelling/spelldict.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "engine/catalogue/biblectl.h"
#include "engine/catalogue/vocabulary.h"
#include "engine/links/dictionary.h"
#include "engine/text/engstrings.h"
#include "engine/versions/fontcontrol.h"
#include "foundation/common.h"
#include "foundation/config/configur.h"
#include "foundation/files/iolib.h"
#include "foundation/text/mailrtns.h"
#include "foundation/files/spellfolders.h"
#include "foundation/text/tools.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "platform/files.h"

namespace Spell {

TStringList gSystemWords, gSystemSoundex, gUserWords, gUserSoundex;
TStringList gGreekWords, gHebrewWords, gLatinWords;
bool gSpellAvailable = false;

void ResetSpell() {
  for (TStringList* l : {&gSystemWords, &gSystemSoundex, &gUserWords, &gUserSoundex, &gGreekWords, &gHebrewWords,
                         &gLatinWords})
    l->clear();
  gSpellAvailable = false;
}

namespace {

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
std::string NameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

struct TFileState {
  std::int64_t size = -1, mtime = 0;
  std::uint64_t digest = 0;  // FNV-1a of the content
};

bool StateOf(const std::string& file, TFileState& state) {
  struct stat st;
  if (::stat(plat::ResolvePath(file).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  state.size = st.st_size;
  state.mtime = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return true;
}

// The content's digest, over its lines as LoadFromFile reads them, each ended by LF; 0 when
// the file cannot be read. An installed copy has a time of its own, so every start of the
// administrator compares the digests of the system lists: the digest of a file whose size and
// time have not changed since it was last taken is not taken again.
std::uint64_t DigestOf(const std::string& file) {
  static std::map<std::string, TFileState> taken;
  TFileState now;
  const std::string path = plat::ResolvePath(file);
  const bool stated = StateOf(file, now);
  if (const auto it = taken.find(path); stated && it != taken.end() && it->second.size == now.size &&
                                        it->second.mtime == now.mtime)
    return it->second.digest;
  std::string text;
  if (!LoadTextFromFile(text, file, false)) return 0;
  std::uint64_t h = 1469598103934665603ull;
  ForEachTextLine(text, [&h](std::string_view line) {
    for (const char c : line) h = (h ^ static_cast<std::uint8_t>(c)) * 1099511628211ull;
    h = (h ^ 0x0A) * 1099511628211ull;
  });
  if (stated) {
    now.digest = h;
    taken[path] = now;
  }
  return h;
}

// Reads "size mtime name" lines; a line out of bounds or malformed is no record.
std::map<std::string, TFileState> ReadMarks(const std::string& folder) {
  std::map<std::string, TFileState> marks;
  TStringList lines;
  if (!LoadFromFile(lines, folder + kSpellMarksName, false)) return marks;
  for (const std::string& line : lines) {
    const std::size_t a = line.find(' '), b = a == std::string::npos ? a : line.find(' ', a + 1);
    const std::size_t c = b == std::string::npos ? b : line.find(' ', b + 1);
    if (c == std::string::npos || c + 1 >= line.size()) continue;
    const std::string size = line.substr(0, a), mtime = line.substr(a + 1, b - a - 1),
                      digest = line.substr(b + 1, c - b - 1);
    if (size.empty() || size.size() > 15 || mtime.empty() || mtime.size() > 19 || digest.size() != 16) continue;
    if (size.find_first_not_of("0123456789") != std::string::npos) continue;
    if (mtime.find_first_not_of("0123456789") != std::string::npos) continue;
    if (digest.find_first_not_of("0123456789abcdef") != std::string::npos) continue;
    marks[line.substr(c + 1)] = {std::strtoll(size.c_str(), nullptr, 10), std::strtoll(mtime.c_str(), nullptr, 10),
                                 std::strtoull(digest.c_str(), nullptr, 16)};
  }
  return marks;
}

bool WriteMarks(const std::string& folder, const std::map<std::string, TFileState>& marks) {
  TStringList lines;
  for (const auto& [name, state] : marks) {
    char digest[17];
    std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(state.digest));
    lines.push_back(std::to_string(state.size) + " " + std::to_string(state.mtime) + " " + digest + " " + name);
  }
  return SaveToFile(lines, folder + kSpellMarksName, false);
}

void ForgetMark(const std::string& file) {
  const std::string folder = FolderOf(file);
  auto marks = ReadMarks(folder);
  if (marks.erase(NameOf(plat::ResolvePath(file))) > 0) WriteMarks(folder, marks);
}

const TCharTable& MainUpper() { return GetTranslateTable(ntVSN, gMainVersion, 1)->UpperTable; }

int CompareMappedWith(const TCharTable& upper, const std::string& a, const std::string& b) {
  const std::size_t n = std::max(a.size(), b.size());
  for (std::size_t k = 0; k < n; ++k) {
    const unsigned ca = upper[static_cast<std::uint8_t>(k < a.size() ? a[k] : ' ')];
    const unsigned cb = upper[static_cast<std::uint8_t>(k < b.size() ? b[k] : ' ')];
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.compare(b) < 0 ? -1 : a == b ? 0 : 1;
}

int CompareFolded(const std::string& a, const std::string& b, std::size_t limit) {
  const std::size_t la = std::min(a.size(), limit), lb = std::min(b.size(), limit);
  const std::size_t n = std::min(la, lb);
  for (std::size_t k = 0; k < n; ++k) {
    const unsigned ca = static_cast<std::uint8_t>(Tools::FoldLowerChar(a[k]));
    const unsigned cb = static_cast<std::uint8_t>(Tools::FoldLowerChar(b[k]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return la == lb ? 0 : la < lb ? -1 : 1;
}

// The binary search of FindWord over a comparison of the sought value with entry i.
template <typename Compare>
int BinarySearch(int count, Compare compare) {
  if (count <= 0) return -1;
  int lo = 0, hi = count - 1;
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    if (compare(mid) > 0) lo = mid; else hi = mid;
  }
  if (compare(lo) == 0) return lo;
  if (compare(hi) == 0) return hi;
  return -(lo + 1);
}

void TrimAndDropBlank(TStringList& list) {
  TStringList out;
  out.reserve(list.size());
  for (const std::string& line : list) {
    std::string t = VBTrim(line);
    if (!t.empty()) out.push_back(std::move(t));
  }
  list.swap(out);
}

bool IsOlder(const std::string& file, const std::string& than) {
  TFileState a, b;
  return !StateOf(file, a) || !StateOf(than, b) || a.mtime < b.mtime;
}

}  // namespace

// ---- Names and tests ----------------------------------------------------------------------

bool IsPlainDictionaryName(const std::string& name) {
  return !name.empty() && name.size() <= 255 && name != "." && name != ".." &&
         name.find_first_of("/\\") == std::string::npos && name.find('\0') == std::string::npos;
}

namespace {
std::string ConfiguredFile(const std::string& folder, const std::string& key) {
  const std::string name = VBTrim(IniRegistryRead(key, 1));
  return IsPlainDictionaryName(name) ? folder + name : std::string();
}
}  // namespace

std::string GetSystemSpellDictionaryFileName() {
  return ConfiguredFile(GetSystemSpellDictionaryPath(), "SystemSpellingDictionaryFileName");
}
std::string GetUserSpellDictionaryFileName() {
  return ConfiguredFile(GetUserSpellDictionaryPath(), "UserSpellingDictionaryFileName");
}

std::string GetDictionaryControlFileName(const std::string& wordList) {
  return (wordList.size() >= 4 ? wordList.substr(0, wordList.size() - 4) : std::string()) + ".Ctl";
}

bool IsOriginalLanguageDictionary(const std::string& fileName) {
  const std::string name = NameOf(fileName);
  for (const char* o : {"Greek.Dct", "Hebrew.Dct", "Latin.Dct"})
    if (CompareFileName(name, o) == 0) return true;
  return false;
}

bool IsSpellingDictionaryFileName(const std::string& fileName) {
  return fileName.size() > 4 && CompareFileName(fileName.substr(fileName.size() - 4), ".Dct") == 0;
}

bool IsSpellingArchive(const std::string& moduleName) {
  return CompareModuleAbr(moduleName, "SpellSys") == 0 || CompareModuleAbr(moduleName, "SpellUsr") == 0;
}

bool IsFileChanged(const std::string& file) {
  TFileState now;
  if (!StateOf(file, now)) return true;
  const auto marks = ReadMarks(FolderOf(file));
  const auto it = marks.find(NameOf(plat::ResolvePath(file)));
  if (it == marks.end() || it->second.size != now.size) return true;
  // A copy (an install, a restore) changes the time but not the content.
  return it->second.mtime != now.mtime && it->second.digest != DigestOf(file);
}

// A list whose content is as recorded under another time (a copy: an install, a restore)
// keeps its record with the new time, so later starts compare sizes and times and read it no
// more. Called only where the folder's files may be changed.
namespace {
void KeepMarkTime(const std::string& file) {
  TFileState now;
  if (!StateOf(file, now)) return;
  const std::string folder = FolderOf(file);
  auto marks = ReadMarks(folder);
  const auto it = marks.find(NameOf(plat::ResolvePath(file)));
  if (it == marks.end() || it->second.size != now.size || it->second.mtime == now.mtime) return;
  it->second.mtime = now.mtime;
  WriteMarks(folder, marks);
}
}  // namespace

bool MarkFileNormalised(const std::string& file) {
  TFileState now;
  if (!StateOf(file, now)) return false;
  const std::string folder = FolderOf(file);
  auto marks = ReadMarks(folder);
  now.digest = DigestOf(file);
  marks[NameOf(plat::ResolvePath(file))] = now;
  return WriteMarks(folder, marks);
}

TStringList DictionaryFiles(const std::string& folder) {
  TFileNames names;
  GetFileNames(folder + "*.Dct", names);
  TStringList out;
  for (const std::string& n : names)
    if (IsSpellingDictionaryFileName(n) && File_Exists(folder + n)) out.push_back(n);
  std::sort(out.begin(), out.end());
  return out;
}

// ---- Orders -------------------------------------------------------------------------------

int CompareWords(const std::string& a, const std::string& b) { return CompareMappedWith(MainUpper(), a, b); }

int CompareSoundexLines(const std::string& a, const std::string& b) {
  const int c = CompareFolded(a, b, std::string::npos);
  if (c != 0) return c;
  return a.compare(b) < 0 ? -1 : a == b ? 0 : 1;
}

void SortWords(TStringList& words) {
  const TCharTable& upper = MainUpper();
  std::sort(words.begin(), words.end(),
            [&upper](const std::string& a, const std::string& b) { return CompareMappedWith(upper, a, b) < 0; });
}

void SortSoundex(TStringList& lines) {
  std::sort(lines.begin(), lines.end(),
            [](const std::string& a, const std::string& b) { return CompareSoundexLines(a, b) < 0; });
}

std::string LowerMain(const std::string& word) { return Lower(ntVSN, gMainVersion, word); }

std::string SoundexLine(const std::string& word) {
  std::string key;
  MailSoundex(word, key);
  return key + " " + word;
}

// ---- Loading and maintenance --------------------------------------------------------------

void InitialSpell() {
  gSpellAvailable = false;
  for (const std::string& n : DictionaryFiles(GetSystemSpellDictionaryPath()))
    if (!IsOriginalLanguageDictionary(n)) gSpellAvailable = true;
}

bool LoadDictionary(const std::string& wordList, TStringList& words, TStringList& soundex) {
  soundex.clear();
  if (wordList.empty() || !LoadFromFile(words, wordList, false)) {
    words.clear();
    return false;
  }
  TrimAndDropBlank(words);
  const TCharTable& upper = MainUpper();
  const auto wordLess = [&upper](const std::string& a, const std::string& b) {
    return CompareMappedWith(upper, a, b) < 0;
  };
  if (!std::is_sorted(words.begin(), words.end(), wordLess)) std::sort(words.begin(), words.end(), wordLess);
  if (LoadFromFile(soundex, GetDictionaryControlFileName(wordList), false)) {
    TrimAndDropBlank(soundex);
    const auto lineLess = [](const std::string& a, const std::string& b) { return CompareSoundexLines(a, b) < 0; };
    if (!std::is_sorted(soundex.begin(), soundex.end(), lineLess)) SortSoundex(soundex);
  }
  return true;
}

void LoadOrginalLanguageDictionaries(const std::string& file, TStringList& list) {
  if (!list.empty()) return;
  TStringList none;
  LoadDictionary(file, list, none);
}

void ClearSystemDictionary() {
  gSystemWords.clear();
  gSystemSoundex.clear();
}

void ClearUserDictionary() {
  gUserWords.clear();
  gUserSoundex.clear();
}

bool CreateDictionaryFile(const std::string& wordList, TStringList& list) {
  if (!LoadFromFile(list, wordList, false)) return false;
  if (!IsFileChanged(wordList)) {
    KeepMarkTime(wordList);
    return true;
  }
  TProgressScope progress(2, NameOf(wordList));
  for (std::string& line : list) line = VBTrim(LowerMain(line));
  TrimAndDropBlank(list);
  SortWords(list);
  list.erase(std::unique(list.begin(), list.end()), list.end());
  if (list.empty()) {
    FileDelete(wordList);
    ForgetMark(wordList);
    return false;
  }
  if (!SaveToFile(list, wordList, true)) return false;
  FileSetArchived(wordList);
  return MarkFileNormalised(wordList);
}

bool CreateSoundexFileForDictionaryFile(const std::string& wordList, const std::string& soundexFile) {
  TStringList words;
  const bool listChanged = IsFileChanged(wordList);
  // An unchanged list is split into words only when its sound-alike file must be made again:
  // a start does not make 100,000 strings to learn that both are current.
  std::string text;
  if (listChanged ? !CreateDictionaryFile(wordList, words) : !LoadTextFromFile(text, wordList, false)) return false;
  if (!listChanged) KeepMarkTime(wordList);
  if (File_Exists(soundexFile) && !IsOlder(soundexFile, wordList)) return true;
  // Both as the record saw them when the soundex file was made from this list: the pair is
  // current whatever order a copy gave their times.
  if (!listChanged && File_Exists(soundexFile) && !IsFileChanged(soundexFile)) {
    KeepMarkTime(soundexFile);
    return true;
  }
  if (!listChanged)
    for (const std::string_view line : TextLines(text)) words.emplace_back(line);
  TProgressScope progress(3, NameOf(soundexFile));
  TStringList lines;
  lines.reserve(words.size());
  for (const std::string& w : words) lines.push_back(SoundexLine(VBTrim(w)));
  SortSoundex(lines);
  if (!SaveToFile(lines, soundexFile, true)) return false;
  FileSetArchived(soundexFile);
  return MarkFileNormalised(soundexFile);
}

bool UpdateDictionaries(const std::string& folder) {
  bool ok = true;
  for (const std::string& name : DictionaryFiles(folder)) {
    TStringList list;
    const bool step = IsOriginalLanguageDictionary(name)
                          ? CreateDictionaryFile(folder + name, list)
                          : CreateSoundexFileForDictionaryFile(folder + name, GetDictionaryControlFileName(folder + name));
    ok = ok && step;
  }
  return ok;
}

bool UpdateSystemDictionaries() {
  const bool result = IsVrnAdministrator() && UpdateDictionaries(GetSystemSpellDictionaryPath());
  InitialSpell();
  return result;
}

bool UpdateUserDictionaries() { return UpdateDictionaries(GetUserSpellDictionaryPath()); }

// ---- Look-up ------------------------------------------------------------------------------

int FindWord(const std::string& word, const TStringList& list) {
  const TCharTable& upper = MainUpper();
  return BinarySearch(static_cast<int>(list.size()),
                      [&](int i) { return CompareMappedWith(upper, word, list[static_cast<std::size_t>(i)]); });
}

int FindWordSoundex(const std::string& key, const TStringList& soundex) {
  return BinarySearch(static_cast<int>(soundex.size()),
                      [&](int i) { return CompareFolded(key, soundex[static_cast<std::size_t>(i)], key.size()); });
}

void FindMisspelledPossibles(const std::string& key, const TStringList& soundex, TStringList& possibles) {
  int i = FindWordSoundex(key, soundex);
  if (i < 0 || key.empty()) return;
  while (i > 0 && CompareFolded(key, soundex[static_cast<std::size_t>(i - 1)], key.size()) == 0) --i;
  for (; i < static_cast<int>(soundex.size()) && CompareFolded(key, soundex[static_cast<std::size_t>(i)], key.size()) == 0;
       ++i) {
    const std::string word = Tools::Token(soundex[static_cast<std::size_t>(i)], 2);
    if (!word.empty()) possibles.push_back(word);
  }
}

void FindLookupPossibles(const std::string& pattern, int prefixLength, const TStringList& words,
                         TStringList& possibles) {
  if (prefixLength < 0 || words.empty()) return;
  const std::size_t n = std::min(static_cast<std::size_t>(prefixLength), pattern.size());
  const std::string prefix = pattern.substr(0, n);
  const TCharTable& upper = MainUpper();
  int i = FindWord(prefix, words);
  if (i < 0)
    i = static_cast<int>(std::lower_bound(words.begin(), words.end(), prefix,
                                          [&upper](const std::string& w, const std::string& p) {
                                            return CompareMappedWith(upper, w, p) < 0;
                                          }) -
                         words.begin());
  const bool star = pattern.find('*') != std::string::npos;
  for (; i < static_cast<int>(words.size()); ++i) {
    const std::string& w = words[static_cast<std::size_t>(i)];
    if (CompareMappedWith(upper, w.substr(0, n), prefix) > 0) break;
    if (WildStringCompare(pattern, w) == 0 && (star || w.size() == pattern.size())) possibles.push_back(w);
  }
}

std::string ScoreWord(const std::string& word, const std::string& candidate) {
  int score = -std::abs(static_cast<int>(word.size()) - static_cast<int>(candidate.size()));
  for (std::size_t k = 0; k < word.size(); ++k) {
    const char c = k < candidate.size() ? candidate[k] : ' ';
    if (word[k] != c) break;
    score += static_cast<int>(k + 1);
  }
  std::string left = candidate;
  for (const char c : word) {
    const std::size_t at = left.find(c);
    if (at != std::string::npos) {
      left.erase(at, 1);
      ++score;
    } else {
      --score;
    }
  }
  return FmtDec(std::max(100 - std::max(score, 0), 0));
}

}  // namespace Spell
