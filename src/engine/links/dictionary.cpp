#include "engine/links/dictionary.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "engine/catalogue/biblectl.h"
#include "engine/text/callayer.h"
#include "engine/text/engstrings.h"
#include "engine/versions/fontcontrol.h"
#include "engine/links/library.h"
#include "engine/notes/notecalls.h"
#include "engine/notes/notes.h"
#include "foundation/common.h"
#include "foundation/messages/errors.h"
#include "foundation/messages/msgs.h"
#include "foundation/text/tools.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "platform/hooks.h"

namespace {

// The boxes of a lexicon's and of a topic module's entry that cannot be shown.
constexpr int kMsgLexiconEntry = 140, kMsgTopicEntry = 142;

TLoadedDictionaries gOwnLoadedDictionaries;
// The call layer's note reading.
TDictionaryNoteSource DefaultNoteSource() {
  TDictionaryNoteSource source;
  source.NoteOpen = [](TNoteType noteType, TNotePtr notePtr, TInt note) {
    std::string stamp;
    return NoteOpen(noteType, notePtr, note, stamp);
  };
  source.NoteGet = [](std::string& line, bool raw) { return NoteGet(line, raw); };
  source.NoteCls = [] { NoteCls(); };
  source.Unreadable = [](TNoteType noteType, TNotePtr notePtr, TInt note) {
    TVerseStringList lines;
    if (NoteLookUp(noteType, notePtr, note, lines)) return;
    // An entry that opens but gives no line is said as one that does not open: a list
    // always holds a line.
    std::string stamp;
    if (!NoteOpen(noteType, notePtr, note, stamp)) {
      NoteRead(noteType, notePtr, note, lines);
      return;
    }
    NoteCls();
    std::string abbreviation;
    if (gBibleCtl != nullptr && gBibleCtl->FindModuleType(noteType, notePtr)) abbreviation = gBibleCtl->GetModuleAbr();
    if (gBibleCtl != nullptr) gBibleCtl->EndAccess();
    std::string shown;
    ErrMsgRtn(noteType == ntGRK || noteType == ntHEB ? kMsgLexiconEntry : kMsgTopicEntry,
              (abbreviation.empty() ? std::string() : abbreviation + " ") + "entry " + std::to_string(note) +
                  ": its text in the module cannot be read",
              shown);
  };
  return source;
}

TDictionaryNoteSource gNoteSource = DefaultNoteSource();

// The upper-case map of the running SortItemsAndCheckSort.
TCharTable gSortUpper{};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string RemoveAll(const std::string& text, const std::string& what) { return ReplaceString(text, what, ""); }

// The number padded with "0" on the left to at least five digits (a sign stays in front).
std::string PadNumber(std::int64_t n) {
  std::string digits = std::to_string(n < 0 ? -n : n);
  if (digits.size() < 5) digits.insert(0, 5 - digits.size(), '0');
  return n < 0 ? "-" + digits : digits;
}

// The catalogue's note type and pointer of an active module; false when it is not found.
// The catalogue cursor is left as it was.
bool ActiveModule(const std::string& abbreviation, TNoteType& noteType, TNotePtr& notePtr,
                  std::uint8_t* fontTranslate = nullptr) {
  if (gBibleCtl == nullptr) return false;
  TCatalogueCursorGuard cursor;
  const bool found = gBibleCtl->FindActiveModule(abbreviation);
  if (found) {
    noteType = gBibleCtl->GetModuleNoteType();
    notePtr = gBibleCtl->GetModuleNotePtr();
    if (fontTranslate != nullptr) *fontTranslate = gBibleCtl->GetModuleFontTranslate();
  }
  return found;
}

// Where the first token of the text ends (0-based, one past its last character; with
// closingQuote past the quote that closes a quoted token); 0 when there is none.
std::size_t FirstTokenEnd(const std::string& text, bool closingQuote) {
  std::size_t start = 0, length = 0;
  if (!Tools::TokenSpan(text, 1, start, length)) return 0;
  std::size_t end = start + length;
  if (closingQuote && start > 0 && text[start - 1] == '"' && end < text.size() && text[end] == '"') ++end;
  return end;
}

// The upper-cased code of character k of a text (a blank past its end).
unsigned MappedAt(const std::string& text, std::size_t k) {
  const unsigned char c = k < text.size() ? static_cast<unsigned char>(text[k]) : ' ';
  return gSortUpper[c];
}

int CompareMapped(const std::string& a, const std::string& b) {
  const std::size_t length = std::max(a.size(), b.size());
  for (std::size_t k = 0; k < length; ++k) {
    const unsigned x = MappedAt(a, k), y = MappedAt(b, k);
    if (x != y) return static_cast<int>(x) - static_cast<int>(y);
  }
  return 0;
}

}  // namespace

TLoadedDictionaries* LoadedDictionaries = &gOwnLoadedDictionaries;

TDictionaryNoteSource& DictionaryNoteSource() { return gNoteSource; }

TInt ItemNumber(const TVerseStringList& list, int index) {
  if (index < 0 || index >= list.Count() || !list.HasObject(index)) return 0;
  const TVerseListArray& object = list.Object(index);
  return object.size() >= 2 ? object[1] : 0;
}

void SetItemNumber(TVerseStringList& list, int index, TInt number) {
  if (index < 0 || index >= list.Count()) return;
  list.SetObject(index, number == 0 ? TVerseListArray{} : TVerseListArray{1, number});
}

std::string BuildKey(const std::string& abbreviation, TInt noteNumber) {
  return std::to_string(noteNumber) + " " + abbreviation + " ";
}

bool IsDictionary(const std::string& line) { return Tools::PosText("$Index", line) > 0; }

bool IsIndex(const std::string& line) { return IsDictionary(line) || IsLibrary(line); }

void ParseDictionaryLine(const std::string& line, std::string& key, TInt& number, TInt& member) {
  int width = 9;
  for (int w = 5; w <= 8; ++w) {
    if (Character(line, w + 2) == ' ') {
      width = w;
      break;
    }
  }
  std::string digits = line.size() > 1 ? line.substr(1, static_cast<std::size_t>(width)) : std::string();
  std::int32_t value = 0;
  if (!ReadInt32(digits, value)) value = 0;
  number = value;
  key = VBTrimRight(VBMid(line, width + 3));
  member = number / kMemberBase;
}

int LoadDictionary(const std::string& abbreviation, TInt noteNumber, bool checkMembers, bool lookOnly) {
  TNoteType noteType = 0;
  TNotePtr notePtr = 0;
  std::uint8_t fontTranslate = 0;
  if (!ActiveModule(abbreviation, noteType, notePtr, &fontTranslate)) return -1;
  if (LoadedDictionaries == nullptr) return -1;

  const std::string prefix = BuildKey(abbreviation, noteNumber);
  for (std::size_t i = 0; i < LoadedDictionaries->size(); ++i)
    if ((*LoadedDictionaries)[i].Line.compare(0, prefix.size(), prefix) == 0) return static_cast<int>(i);
  if (lookOnly) return -1;

  TDictionaryNoteSource& source = gNoteSource;
  if (!source.NoteOpen || !source.NoteGet || !source.NoteOpen(noteType, notePtr, noteNumber)) return -1;

  TLoadedDictionary loaded;
  loaded.Line = prefix;
  int kind = 0;  // 1 Greek, 2 Hebrew
  bool first = true;
  bool headerSkipped = false;
  std::vector<bool> installed{true};  // member 0, the dictionary itself
  int sampled = 0;
  bool descent = false;
  bool sampling = true;
  std::string previousSample;

  std::string raw;
  while (source.NoteGet(raw, true)) {
    std::string line;
    if (fontTranslate == 1)
      WinMapStr(noteType, notePtr, raw, line, 3);
    else if (fontTranslate == 3)
      WinMapStr(noteType, notePtr, raw, line, 0);
    else
      line = raw;

    // The first line is only tested for a header: it is read like any other line, so a
    // "$Library" first line or one whose text does not begin with "$" stays an item. The
    // header skipped is the first "$Index" line; every later one is a member line. A first
    // line that is a header though not one to skip still counts as the header, so that the
    // member lines after it keep their numbers.
    if (first) {
      first = false;
      line = RemoveAll(line, " \\. ");
      if (!IsIndex(line)) {
        SignalContinue("DictCtl:LoadDictionary - Missing Dictionary/Library Header -  Dictionary Assumed for " +
                       abbreviation);
      } else if (Character(line, 2) != '$' || !IsDictionary(line)) {
        headerSkipped = true;
      } else if (IsNumeric(Tools::Token(line, 2)) && !Tools::Token(line, 3).empty()) {
        // A member line where the bare header belongs: taken as the header it would shift every
        // member by one and open entries of the wrong module, so it stays member 1 and the
        // missing header is reported with the note's file.
        headerSkipped = true;
        std::string path;
        if (!NotePth(noteType, notePtr, noteNumber, path)) path.clear();
        SignalContinue("DictCtl:LoadDictionary - Missing Dictionary Header \"$Index\" in " + abbreviation + " " +
                       path + " note " + std::to_string(noteNumber) + " line 1:" + line);
      }
    }
    if (line.find("\\~") != std::string::npos) {
      kind = 1;
      line = RemoveAll(line, "\\~");
    }
    if (line.find("\\^") != std::string::npos) {
      kind = 2;
      line = RemoveAll(line, "\\^");
    }

    const char second = Character(line, 2);
    if (second != '$') {
      if (!IsDigit(second)) {
        loaded.Items.Add(line);
        continue;
      }
      std::string key;
      TInt number = 0, member = 0;
      ParseDictionaryLine(line, key, number, member);
      if (sampling && sampled < 20 && key.size() > 1 && key[0] != ' ') {
        const std::string upper = Upper(noteType, notePtr, key);
        if (upper.compare(previousSample) < 0) {
          descent = true;
          sampling = false;
        }
        previousSample = upper;
        ++sampled;
      }
      if (checkMembers) {
        // The installed flags are indexed only for members that have a member line.
        if (member < 0 || member >= static_cast<TInt>(installed.size())) {
          SignalContinue("DictCtl:LoadDictionary - Invalid entry ignored in " + abbreviation + " " + line);
          continue;
        }
        if (!installed[static_cast<std::size_t>(member)]) continue;
      }
      loaded.Items.Add(key);
      SetItemNumber(loaded.Items, loaded.Items.Count() - 1, number);
      continue;
    }
    if (IsDictionary(line)) {
      if (!headerSkipped) {
        headerSkipped = true;
        continue;
      }
      // A member line without a name keeps its place in the key as "*", which names no module,
      // so the members after it are still found by their token.
      std::string name = Tools::Token(line, 3);
      if (name.empty()) name = "*";
      loaded.Line += " " + name;
      TNoteType t = 0;
      TNotePtr p = 0;
      installed.push_back(!checkMembers || ActiveModule(name, t, p));
      continue;
    }
    loaded.Items.Add(line);
  }
  if (source.NoteCls) source.NoteCls();
  // A text that opens but gives no line is no list (every list has its header line): not
  // kept, so the caller says that the entry cannot be read rather than showing it empty.
  if (first) return -1;

  loaded.Line += sampled > 0 && !descent ? " \\$" : " \\U";
  if (kind == 1) loaded.Line += " \\G";
  if (kind == 2) loaded.Line += " \\H";
  LoadedDictionaries->push_back(std::move(loaded));
  return static_cast<int>(LoadedDictionaries->size()) - 1;
}

void UnLoadDictionary(const std::string& abbreviation, TInt noteNumber) {
  if (LoadedDictionaries == nullptr) return;
  const std::string prefix = BuildKey(abbreviation, noteNumber);
  for (auto it = LoadedDictionaries->begin(); it != LoadedDictionaries->end(); ++it) {
    if (it->Line.compare(0, prefix.size(), prefix) == 0) {
      LoadedDictionaries->erase(it);
      return;
    }
  }
}

void UnloadDictionaries() {
  if (LoadedDictionaries != nullptr) LoadedDictionaries->clear();
}

std::uint8_t SetDictionaryType(int index) {
  if (LoadedDictionaries == nullptr || index < 0 || index >= static_cast<int>(LoadedDictionaries->size())) return 0;
  const std::string& line = (*LoadedDictionaries)[static_cast<std::size_t>(index)].Line;
  if (line.find(" \\H") != std::string::npos) return 2;
  if (line.find(" \\G") != std::string::npos) return 1;
  return 0;
}

bool GetDictionaryItem(const std::string& loadKey, Tht& link) {
  const TInt n = link.NoteNmbr;
  link.NoteNmbr = n % kMemberBase;
  const TInt member = n / kMemberBase;
  if (member < 1) return true;
  const std::string name = Tools::Token(loadKey, static_cast<int>(member) + 2);
  TNoteType noteType = 0;
  TNotePtr notePtr = 0;
  if (name.empty() || !ActiveModule(name, noteType, notePtr)) return false;
  link.NoteType = noteType;
  link.NotePtr = notePtr;
  return true;
}

int ConvertToExternalDictionary(TStringList& lines, const std::string& abbreviation) {
  TProgressScope progress(kProgressToExternal, abbreviation);
  if (lines.empty()) return 1;

  std::vector<std::string> members{abbreviation};
  while (!lines.empty() && IsDictionary(lines.front())) {
    const std::string name = Tools::Token(lines.front(), 3);
    if (!name.empty()) members.push_back(name);
    lines.erase(lines.begin());
  }

  const std::size_t count = lines.size();
  for (std::size_t i = 0; i < count; ++i) {
    progress.Step(i, count);
    std::string& line = lines[i];
    const std::string first = Tools::Token(line, 1);
    if (!first.empty() && !IsNumeric(first)) continue;
    std::int32_t n = 0;
    if (!first.empty()) ReadInt32(first, n);
    TInt m = n / kMemberBase;
    if (m < 0 || m >= static_cast<TInt>(members.size())) m = 0;
    const TInt e = n % kMemberBase;
    const std::string& name = members[static_cast<std::size_t>(m)];
    std::string entry = std::to_string(e);
    TNoteType noteType = 0;
    TNotePtr notePtr = 0;
    if (ActiveModule(name, noteType, notePtr) && (noteType == 4 || noteType == 5)) {
      std::string reference;
      VrsToRef(5, noteType == 4 ? gMainVersion : notePtr, e, reference, 1);
      if (!reference.empty()) entry = reference;
    }
    std::string rest;
    if (first.empty()) {
      rest = line;
    } else {
      const std::size_t after = FirstTokenEnd(line, true) + 1;  // the one separator is dropped
      rest = after < line.size() ? line.substr(after) : std::string();
    }
    line = "\"" + name + "-" + entry + "\" " + rest;
  }
  lines.insert(lines.begin(), "$Index");
  return 1;
}

int ConvertToInternalDictionary(TStringList& lines, const std::string& abbreviation) {
  TProgressScope progress(kProgressToInternal, abbreviation);
  std::vector<std::string> members{abbreviation};

  const std::size_t count = lines.size();
  for (std::size_t i = 1; i < count; ++i) {
    progress.Step(i, count);
    std::string line = VBTrimRight(lines[i]);
    std::string word = Tools::Token(line, 1);
    std::replace(word.begin(), word.end(), '\x96', '-');
    const char c = word.empty() ? '\0' : word[0];
    const bool wordStart = c == '"' || c == '-' || c == '_' || IsDigit(c) || (c >= 'A' && c <= 'Z') ||
                           (c >= 'a' && c <= 'z');
    if (!wordStart) {
      lines[i] = line + "ERR==>" + std::to_string(i);
      continue;
    }

    std::string rest = line.substr(std::min(FirstTokenEnd(line, false), line.size()));
    if (!rest.empty() && rest[0] == '"') rest.erase(0, 1);

    std::size_t member = 0;
    std::string entry;
    const std::size_t dash = word.find('-');
    if (dash != std::string::npos && dash >= 1) {
      const std::string name = word.substr(0, dash);
      entry = word.substr(dash + 1);
      member = members.size();
      for (std::size_t k = 0; k < members.size(); ++k) {
        if (CompareModuleAbr(members[k], name) == 0) {
          member = k;
          break;
        }
      }
      if (member == members.size()) members.push_back(name);
    } else {
      entry = word;
      if (!entry.empty() && entry[0] == '-') entry.erase(0, 1);
    }

    std::int32_t value = 0;
    bool ok = ReadInt32(entry, value);
    if (!ok) {
      TNoteType noteType = 0;
      TNotePtr notePtr = 0;
      if (ActiveModule(members[member], noteType, notePtr) && (noteType == 4 || noteType == 5)) {
        value = RefToVrs(5, noteType == 4 ? gMainVersion : notePtr, entry);
        ok = value >= 1;
      }
    }
    // An entry outside one member's range would address another member's entries.
    const std::int64_t composite = static_cast<std::int64_t>(member) * kMemberBase + value;
    if (ok && (value < 0 || value >= kMemberBase || composite > 999999999)) ok = false;
    if (!ok) {
      lines[i] = "00000      ERR==>" + line;
      continue;
    }
    lines[i] = PadNumber(composite) + rest;
  }

  if (!lines.empty()) {
    TStringList memberLines;
    for (std::size_t k = 1; k < members.size(); ++k)
      memberLines.push_back("$Index " + std::to_string(k) + " " + members[k]);
    lines.insert(lines.begin() + 1, memberLines.begin(), memberLines.end());
  }
  return 1;
}

int SortDictionary(TStringList& lines, const std::string& abbreviation, TInt noteNumber) {
  TStringList work = lines;
  ConvertToInternalDictionary(work, abbreviation);
  UnLoadDictionary(abbreviation, noteNumber);
  {
    TProgressScope progress(kProgressSortDictionary, abbreviation);

    for (std::size_t i = work.size(); i-- > 1;) {
      const std::string& line = work[i];
      const bool entry = !Tools::Token(line, 2).empty() && IsNumeric(Tools::Token(line, 1));
      if (!entry && !IsDictionary(line)) work.erase(work.begin() + static_cast<std::ptrdiff_t>(i));
    }

    TVerseStringList list;
    int counter = 10000;
    std::string lastKey = " ";
    std::string lastMainKey;
    const std::size_t count = work.size();
    for (std::size_t i = 0; i < count; ++i) {
      progress.Step(i, count);
      const std::string& line = work[i];
      if (!IsDigit(Character(line, 1))) {
        list.Add(lastKey + " " + std::to_string(++counter) + "~@$" + line);
        continue;
      }
      std::string key;
      TInt number = 0, member = 0;
      ParseDictionaryLine(" " + line, key, number, member);
      if (!key.empty() && key[0] == ' ')
        key = lastMainKey + " " + std::to_string(++counter) + "~@$" + key;
      else
        lastMainKey = key;
      list.Add(key);
      SetItemNumber(list, list.Count() - 1, number);
      lastKey = key;
    }

    TNoteType noteType = 5;
    TNotePtr notePtr = gMainVersion;
    TNoteType t = 0;
    TNotePtr p = 0;
    if (ActiveModule(abbreviation, t, p)) {
      noteType = t;
      notePtr = p;
    }
    SortItemsAndCheckSort(noteType, notePtr, list);

    lines.clear();
    for (int i = 0; i < list.Count(); ++i) {
      progress.Step(static_cast<std::size_t>(i), static_cast<std::size_t>(list.Count()));
      const std::string& item = list[i];
      const std::size_t tie = item.find("~@$");
      std::string text = tie == std::string::npos ? item : item.substr(tie + 3);
      if (!IsDictionary(text)) text = PadNumber(ItemNumber(list, i)) + " " + text;
      lines.push_back(text);
    }
  }
  return ConvertToExternalDictionary(lines, abbreviation);
}

bool SortItemsAndCheckSort(TNoteType noteType, TNotePtr notePtr, TVerseStringList& list) {
  gSortUpper = GetTranslateTable(noteType, notePtr, 1)->UpperTable;
  std::stable_sort(list.Items().begin(), list.Items().end(),
                   [](const TVerseStringItem& a, const TVerseStringItem& b) { return CompareMapped(a.Text, b.Text) < 0; });
  for (int i = 1; i < list.Count(); ++i) {
    if (DictCtl::SortCompare(list, i - 1, i) > 0) {
      SignalContinue("DictCtl:SortItemsAndCheckSort - Sort Error at " + std::to_string(i));
      break;
    }
  }
  return true;
}

namespace DictCtl {
int SortCompare(const TVerseStringList& list, int i, int j) {
  static const std::string empty;
  const std::string& a = i >= 0 && i < list.Count() ? list[i] : empty;
  const std::string& b = j >= 0 && j < list.Count() ? list[j] : empty;
  return CompareMapped(a, b);
}
}  // namespace DictCtl

TProgressScope::TProgressScope(int type, const std::string& name) : type_(type) {
  plat::hooks().progress->Begin(type, name);
}
TProgressScope::~TProgressScope() { plat::hooks().progress->End(type_); }
void TProgressScope::Step(std::size_t index, std::size_t count) {
  if (index % 1000 == 0) plat::hooks().progress->Status(std::to_string(index) + "/" + std::to_string(count));
}

TCatalogueCursorGuard::TCatalogueCursorGuard() : saved_(gBibleCtl != nullptr ? gBibleCtl->GetModuleHandle() : -1) {}
TCatalogueCursorGuard::~TCatalogueCursorGuard() {
  if (gBibleCtl == nullptr) return;
  if (saved_ >= 0 && saved_ < gBibleCtl->Count)
    gBibleCtl->SetModuleHandle(saved_);
  else
    gBibleCtl->EndAccess();
}

void ResetDictionaries() {
  gOwnLoadedDictionaries.clear();
  LoadedDictionaries = &gOwnLoadedDictionaries;
  gNoteSource = DefaultNoteSource();
  gSortUpper = TCharTable{};
}
