#include "engine/links/hypertext.h"

#include <array>
#include <string_view>
#include <vector>

#include "engine/catalogue/biblectl.h"
#include "engine/links/dictionary.h"
#include "engine/enginestate.h"
#include "engine/text/engstrings.h"
#include "engine/data/mds.h"
#include "engine/links/media.h"
#include "engine/versions/migrate.h"
#include "engine/text/references.h"
#include "engine/links/sysdict.h"
#include "engine/catalogue/vocabulary.h"
#include "foundation/common.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"

namespace {

// Command words: the code digit, a blank and the word.
constexpr std::array<std::string_view, 10> kCommands = {"0 see",  "0 zie",  "0 siehe", "0 voir", "0 ==>",
                                                        "0 exec", "0 goto", "0 vide",  "1 #",    "2 *"};

// Note-type words: the note type's name, a blank and the word, as single-byte strings.
constexpr std::array<std::string_view, 34> kTypeWords = {
    "ntGRK definition",
    "ntGRK definitie",
    "ntGRK d\xE9" "finition",
    "ntGRK d\x82" "finition",
    "ntGRK \xF1\xF2\xE0\xF2\xFC\xFE",
    "ntTPC topic",
    "ntTPC onderwerp",
    "ntTPC artikel",
    "ntTPC thema",
    "ntTPC th\xE8me",
    "ntTPC th\x8Ame",
    "ntIMG figure",
    "ntIMG figuur",
    "ntIMG table",
    "ntIMG tabel",
    "ntIMG map",
    "ntIMG kaart",
    "ntIMG picture",
    "ntIMG afbeelding",
    "ntIMG foto",
    "ntIMG carte",
    "ntIMG image",
    "ntIMG diagram",
    "ntIMG \xEA\xE0\xF0\xF2\xF3",
    "ntIMG \xF0\xE8\xF1\xF3\xED\xEE\xEA",
    "ntIMG \xEA\xE0\xF0\xF2\xF3",
    "ntNTS note",
    "ntNTS notitie",
    "ntNTS commentaar",
    "ntNTS notiz",
    "ntNTS \xEA\xEE\xEC\xEC\xE5\xED\xF2\xE0\xF0\xE8\xE9",
    "ntVSN passage",
    "ntVSN bibelstelle",
    "ntVSN \xF1\xF2\xE8\xF5",
};

// Entry numbers that also pick the module: from, to, note type, abbreviation.
struct TTargetRange {
  TInt From, To;
  TNoteType NoteType;
  const char* Module;
};
constexpr std::array<TTargetRange, 6> kTargetRanges = {{{100000, 199997, ntTPC, "Topics"},
                                                        {200000, 299997, ntTPC, "2Topic"},
                                                        {300000, 399997, ntTPC, "3Topic"},
                                                        {400000, 499997, ntTPC, "4Topic"},
                                                        {1000000, 1099999, ntIMG, "Image"},
                                                        {2000000, 2099999, ntIMG, "2Image"}}};

constexpr TInt kEntryBase = 100000;
constexpr TInt kFirstHebrewOnly = 5999;  // Greek entries lie below it
constexpr TInt kLastHebrew = 8853;

const std::string kPair = "\\\\";

bool Contains(const std::string& text, std::string_view what) { return text.find(what) != std::string::npos; }
bool EndsWith(const std::string& text, std::string_view what) {
  return text.size() >= what.size() && text.compare(text.size() - what.size(), what.size(), what) == 0;
}
bool IsDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// The tokens of the engine's token reader: separated by blank, CR and LF; a double quote
// outside a token opens one that runs to the next double quote (it may be empty).
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  auto separator = [](char c) { return c == ' ' || c == '\r' || c == '\n'; };
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    if (separator(text[i])) {
      ++i;
      continue;
    }
    if (text[i] == '"') {
      const std::size_t from = i + 1;
      const std::size_t close = text.find('"', from);
      const std::size_t end = close == std::string::npos ? n : close;
      words.push_back(text.substr(from, end - from));
      i = close == std::string::npos ? n : close + 1;
    } else {
      const std::size_t from = i;
      while (i < n && !separator(text[i])) ++i;
      words.push_back(text.substr(from, i - from));
    }
  }
  return words;
}
// Token n (from 1) of the list; empty past its end.
std::string WordAt(const std::vector<std::string>& words, std::size_t n) {
  return n >= 1 && n <= words.size() ? words[n - 1] : std::string();
}

// Every occurrence of find removed when it stands just before a "\\" pair.
std::string RemoveBeforePair(const std::string& text, const std::string& find) {
  return ReplaceString(text, find + kPair, kPair);
}

// Each run from an opening marker to the next one (or the end) becomes one blank.
std::string BlankComments(const std::string& text, std::string_view marker) {
  std::string out;
  std::size_t from = 0;
  while (true) {
    const std::size_t open = text.find(marker, from);
    if (open == std::string::npos) break;
    out.append(text, from, open - from);
    out += ' ';
    const std::size_t close = text.find(marker, open + marker.size());
    if (close == std::string::npos) return out;
    from = close + marker.size();
  }
  return out.append(text, from, std::string::npos);
}

// Only what stands between the "\\" pairs stays; the rest and the backslashes become blanks.
std::string KeepBetweenPairs(const std::string& text) {
  std::string out(text.size(), ' ');
  bool inside = false;
  for (std::size_t i = 0; i < text.size();) {
    if (text.compare(i, 2, kPair) == 0) {
      inside = !inside;
      i += 2;
      continue;
    }
    if (inside) out[i] = text[i];
    ++i;
  }
  // An opening without its closing keeps nothing after it.
  if (inside) {
    const std::size_t last = text.rfind(kPair);
    for (std::size_t i = last; i < out.size(); ++i) out[i] = ' ';
  }
  return out;
}

std::string LowerMain(const std::string& word) { return Lower(ntVSN, gMainVersion, word); }

bool IsReference(const std::string& word) { return Parse(word) == 0; }

void MediaRule(Tht& link) {
  if (MultiMediaType(link.Target) == 0) return;
  link.SourceNoteType = link.NoteType;
  link.NoteType = GetMultiMediaNoteType(link.Target);
  link.Target.clear();
}

// ---- The word look-up ----------------------------------------------------------------------

// The first word of a body line, lower-cased with the module's tables and without "-".
std::string IndexWord(const std::string& line, TNotePtr notePtr) {
  const std::vector<std::string> words = Words(line);
  if (words.empty()) return {};
  return DeleteChar(Lower(ntTPC, notePtr, words[0]), '-');
}

// The body lines of a note (after its first line) through the dictionary loader's source.
bool ReadNoteBody(TNotePtr notePtr, TInt note, TStringList& body) {
  body.clear();
  TDictionaryNoteSource& source = DictionaryNoteSource();
  if (!source.NoteOpen || !source.NoteGet || !source.NoteOpen(ntTPC, notePtr, note)) return false;
  std::string line;
  bool first = true;
  while (source.NoteGet(line, true)) {
    if (!first) body.push_back(line);
    first = false;
  }
  if (source.NoteCls) source.NoteCls();
  return true;
}

bool ReadNumber(const std::string& text, TInt& value) {
  const std::string t = TrimBlanks(text);
  return !t.empty() && ReadInt32(t, value);
}

// The word in the topic index of topic module 0 and its sub-indexes.
bool TopicIndexLookUp(Tht& link, const std::string& word) {
  TStringList index;
  if (word.empty() || !ReadNoteBody(0, kTopicIndexNote, index)) return false;
  const unsigned char letter = static_cast<unsigned char>(word[0]);
  for (std::string line : index) {
    const std::string first = IndexWord(line, 0);
    if (first.empty()) continue;
    const unsigned char own = static_cast<unsigned char>(first[0]);
    if (own > letter) break;
    if (own != letter) continue;
    HTExtrct(line);
    TInt d = 0;
    if (!ReadNumber(line, d) || d < 0) return false;
    const TNotePtr module = d < 200000 ? 0 : d < 300000 ? 1 : d < 400000 ? 2 : 3;
    TStringList sub;
    if (!ReadNoteBody(module, d % kEntryBase, sub)) continue;
    for (std::string entry : sub) {
      if (CompareString(IndexWord(entry, 0), word) != 0) continue;
      HTExtrct(entry);
      TInt number = 0;
      if (!ReadNumber(WordAt(Words(entry), 1), number)) return false;
      link.NoteType = ntTPC;
      link.NotePtr = 0;
      link.NoteNmbr = number;
      return true;
    }
  }
  return false;
}

// The word prepared with the dictionary's character tables.
std::string PrepareWord(const std::string& raw, TNotePtr notePtr) {
  std::string word = DeleteChar(raw, '-');
  std::size_t first = 0, last = word.size();
  while (first < last && !IsAlpha(ntTPC, notePtr, word[first])) ++first;
  while (last > first && !IsAlpha(ntTPC, notePtr, word[last - 1])) --last;
  word = word.substr(first, last - first);
  if (word.size() >= 2 && word[word.size() - 2] == '\'')
    word.resize(word.size() - 2);
  else if (EndsWith(word, "s'"))
    word.resize(word.size() - 2);
  if (word.size() >= 2 && word[1] == '\'') word.erase(0, 2);
  return Lower(ntTPC, notePtr, word);
}

// The item list of a loaded word list; null when the index no longer names one.
const TLoadedDictionary* LoadedAt(int index) {
  if (index < 0 || LoadedDictionaries == nullptr || index >= static_cast<int>(LoadedDictionaries->size()))
    return nullptr;
  return &(*LoadedDictionaries)[static_cast<std::size_t>(index)];
}

// One look-up of the word; with retry, once more without a final "s" when it fails.
bool LookUp(Tht& link, const std::string& rawWord, bool retry) {
  if (gBibleCtl == nullptr) return false;
  const bool hasDefault = gBibleCtl->DefaultDictionary >= 0;
  const TNotePtr dictionary = hasDefault ? gBibleCtl->DefaultDictionary : 0;
  std::string abbreviation;
  TInt noteIndex = 0;
  {
    TCatalogueCursorGuard cursor;
    if (!gBibleCtl->FindModuleType(ntTPC, dictionary)) return false;
    abbreviation = gBibleCtl->GetModuleAbr();
    noteIndex = gBibleCtl->GetModuleNoteIndex();
  }
  const std::string word = PrepareWord(rawWord, dictionary);
  if (word.empty()) return false;
  auto again = [&] {
    return retry && word.size() > 2 && word.back() == 's' && LookUp(link, word.substr(0, word.size() - 1), false);
  };
  if (!hasDefault) return TopicIndexLookUp(link, word) || again();

  const int loaded = LoadDictionary(abbreviation, noteIndex, false, false);
  const TLoadedDictionary* list = LoadedAt(loaded);
  if (list == nullptr) return again();
  const std::string loadKey = list->Line;
  int position = LocateString(ntTPC, dictionary, list->Items.Strings(), word);
  if (position < 0 || position >= list->Items.Count()) return again();

  TNotePtr selection = dictionary;
  bool several = false;
  if (position > 0) {
    const TSelectionEntryBuilder& builder = SelectionEntryBuilder();
    several = builder ? builder(ntTPC, selection, list->Items, loadKey, position, word)
                      : BuildSelectionDictionaryEntry(ntTPC, selection, list->Items, loadKey, position, word);
  }
  if (several) {
    link.NoteType = ntTPC;
    link.NotePtr = selection;
    link.NoteNmbr = kSelectionEntry;
  } else {
    list = LoadedAt(loaded);  // the builder may have loaded other lists meanwhile
    if (list == nullptr || position < 0 || position >= list->Items.Count()) return again();
    std::string text = Lower(ntTPC, dictionary, list->Items[position]);
    if (const std::size_t comma = text.find(','); comma != std::string::npos && comma > 0) text.erase(comma);
    if (const std::size_t blank = text.find(' '); blank != std::string::npos && blank > 0) text.erase(blank);
    if (WildStringCompare(word, text) != 0) return again();
    link.NoteType = ntTPC;
    link.NotePtr = dictionary;
    link.NoteNmbr = ItemNumber(list->Items, position);
  }
  return GetDictionaryItem(loadKey, link) || again();
}

}  // namespace

TSelectionEntryBuilder& SelectionEntryBuilder() {
  static TSelectionEntryBuilder builder;
  return builder;
}

std::string UserCompiledModuleName(const std::string& name) {
  return !name.empty() && name[0] == '_' ? name.substr(1) : name + "_";
}

namespace DLLHT {

bool FindActiveModule(const std::string& name) {
  if (gBibleCtl == nullptr) return false;
  const std::string twin = UserCompiledModuleName(name);
  return (!twin.empty() && gBibleCtl->FindActiveModule(twin)) || gBibleCtl->FindActiveModule(name);
}

}  // namespace DLLHT

TNotePtr FindModulePtr(const std::string& name) {
  if (!DLLHT::FindActiveModule(name)) return -1;
  const TNotePtr notePtr = gBibleCtl->GetModuleNotePtr();
  gBibleCtl->EndAccess();
  return notePtr;
}

void NoteLd(const std::string& name, Tht& link) {
  if (gBibleCtl == nullptr) return;
  auto take = [&link](const std::string& abbreviation) {
    if (abbreviation.empty() || !DLLHT::FindActiveModule(abbreviation)) return false;
    link.NoteType = gBibleCtl->GetModuleNoteType();
    link.NotePtr = gBibleCtl->GetModuleNotePtr();
    return true;
  };
  if (!take(name)) take(MigrateLookup(name));
  gBibleCtl->EndAccess();
}

int NoteCmd(const std::string& word) {
  const std::string lower = LowerMain(word);
  for (std::string_view entry : kCommands)
    if (entry.substr(2) == lower) return entry[0] - '0';
  return -1;
}

TNoteType NoteCmdType(const std::string& word) {
  const std::string lower = LowerMain(word);
  for (std::string_view entry : kTypeWords)
    if (entry.substr(6) == lower) return StrToNoteType(std::string(entry.substr(0, 5)));
  return ntUnassigned;
}

void HTExtrct(std::string& text) {
  const bool passage = Contains(text, "#");
  if (passage) {
    text = RemoveBeforePair(text, "ff.");
    text = RemoveBeforePair(text, "f.");
  }
  text = RemoveBeforePair(text, ".");
  if (EndsWith(text, "ff.")) text.resize(text.size() - 3);
  if (EndsWith(text, "f.")) text.resize(text.size() - 2);
  if (EndsWith(text, ".")) text.pop_back();

  std::string printable;
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 32) printable += c;
  text = BlankComments(BlankComments(printable, "\\*"), "*");

  if (Contains(text, kPair)) text = KeepBetweenPairs(text);

  if (Contains(text, "#")) {
    std::size_t p = text.find('#');
    if (const std::size_t slash = text.find('/'); slash < p) p = slash;
    text = "# " + text.substr(p + 1);
    for (char stop : {'\\', '|', ')'})
      if (const std::size_t at = text.find(stop); at != std::string::npos) text.erase(at);
  }

  text = TrimBlanks(text);
  if (text.size() >= 2 && std::string_view("([{").find(text.front()) != std::string_view::npos &&
      std::string_view(")]}").find(text.back()) != std::string_view::npos)
    text = TrimBlanks(text.substr(1, text.size() - 2));
}

int NotePars(const std::string& cleaned, Tht& link) {
  if (cleaned.empty()) return kNoteLink;
  std::string text = cleaned;
  std::vector<std::string> words = Words(text);
  if (words.empty()) return kNoteLink;

  std::string command = words[0];
  if (const std::size_t underscore = command.find('_'); underscore != std::string::npos) {
    link.NoteLang = command.substr(underscore + 1, 3);
    command.erase(underscore);
  }
  const int code = NoteCmd(command);
  if (code == 1) return kPassageLink;
  if (code == 2) return kNotResolved;
  const bool hasCommand = code == 0;
  if (!hasCommand && Contains(text, "#")) return kPassageLink;

  // The caller's pointer counts among the modules of its own type only: a link that goes to
  // another type without naming its module leaves the module open (-1), which the one who
  // follows it reads as the default module of that type.
  const TNoteType callerType = link.NoteType;
  bool named = false;
  TNoteType working = link.NoteType;
  if (hasCommand) {
    const std::string second = WordAt(words, 2);
    working = NoteCmdType(second);
    if (working == ntUnassigned) {
      const TNoteType before = link.NoteType;
      const TNotePtr beforePtr = link.NotePtr;
      NoteLd(second, link);
      named = link.NoteType != before || link.NotePtr != beforePtr;
      working = link.NoteType;
    }
  }
  auto leaveOpenUnlessNamed = [&]() {
    if (!named && working != callerType) link.NotePtr = -1;
  };

  if (CountCharacters(text, '"') % 2 == 1) {
    for (char& c : text)
      if (c == '"') c = ' ';
    words = Words(text);
  }

  // The last word stands before the first empty token from the second on.
  std::size_t k = 2;
  while (!WordAt(words, k).empty()) ++k;
  std::string last = WordAt(words, k - 1);
  if (k - 1 > 2 && WordAt(words, k - 2) == "@@") {
    link.Target = last;
    last = WordAt(words, k - 3);
  } else if (link.NoteType == ntWWW || link.NoteType == ntDoc) {
    link.Target = last;
  }

  if (const std::size_t mark = last.find_last_not_of("0123456789"); mark != std::string::npos) {
    const char c = last[mark];
    if ((c == '-' || c == '.' || c == '_') && !IsReference(last)) {
      last.erase(0, mark + 1);
      if (last.empty()) return kNotResolved;
    }
  }

  if (IsDigits(last)) {
    TInt number = 0;
    if (!ReadInt32(last, number)) return kNotResolved;
    for (const TTargetRange& range : kTargetRanges) {
      if (number < range.From || number > range.To) continue;
      working = range.NoteType;
      link.NotePtr = FindModulePtr(range.Module);
      named = true;
      break;
    }
    const TInt n = number % kEntryBase;
    if (working == ntGRK) {
      if (last[0] == '0' || n >= kFirstHebrewOnly) working = ntHEB;
      if (working == ntHEB && n > kLastHebrew) return kNotResolved;
    } else if (working == ntHEB) {
      if (last[0] != '0' && n < kFirstHebrewOnly) working = ntGRK;
      if (working == ntHEB && n > kLastHebrew) return kNotResolved;
    } else if (working == ntNTS) {
      if (MultiMediaType(link.Target) == 0) working = ntTPC;
    }
    leaveOpenUnlessNamed();
    if (link.NotePtr == -1 && (working == ntGRK || working == ntHEB) && gBibleCtl != nullptr)
      link.NotePtr = gBibleCtl->GetModuleDefault(working);
    link.NoteType = working;
    link.NoteNmbr = n;
    MediaRule(link);
    return kNoteLink;
  }

  if (working == ntWWW || working == ntDoc) return kNoteLink;
  if (hasCommand && !last.empty() && IsReference(last)) {
    if (working != ntVSN) working = ntNTS;
    leaveOpenUnlessNamed();
    link.NoteType = working;
    link.NoteNmbr = gRef.VerseNumber;
    link.LinkKind = 1;
    MediaRule(link);
    return kNoteLink;
  }
  if (working == ntGRK && !last.empty() && NoteDictionary(link, last)) return kNoteLink;
  return kNotResolved;
}

bool NoteDictionary(Tht& link, const std::string& word) { return LookUp(link, word, true); }

bool HTGetX(const std::string& text, Tht& link, TNoteType noteType, TNotePtr notePtr, TInt noteNmbr) {
  std::string cleaned = text;
  HTExtrct(cleaned);
  link.NoteLang = gOpt.Language;
  link.NoteType = noteType;
  link.NotePtr = notePtr;
  link.NoteNmbr = noteNmbr;
  link.Target.clear();
  link.LinkKind = 0;
  link.SourceNoteType = ntUnassigned;
  link.VerseList = TVerseListArray{-1};

  const int result = NotePars(cleaned, link);
  if (result == kNoteLink) return true;
  if (result != kPassageLink) return false;

  const TInt context = link.NoteNmbr < 1 ? 1 : link.NoteNmbr;
  if (!SetMdsPtr(ntVSN, gMainVersion, gDisplayOptions, -1)) return false;
  std::string ignored;
  Vrs2Ref(context, 1, ignored);
  link.VerseList = TVerseListArray{0};
  const int range = SetRange(cleaned, link);
  link.NoteType = ntVSN;
  link.LinkKind = 2;
  return range == kRangeComplete;
}
