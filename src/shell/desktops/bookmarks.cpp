#include "shell/desktops/bookmarks.h"

#include <algorithm>

#include "engine/catalogue/biblectl.h"
#include "engine/text/engstrings.h"
#include "foundation/text/tools.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "shell/documents/childwin.h"

namespace {

std::unique_ptr<BookMarkModules>& ModulesSlot() {
  static std::unique_ptr<BookMarkModules> slot = std::make_unique<BookMarkModules>();
  return slot;
}

std::unique_ptr<BookMarkOpener>& OpenerSlot() {
  static std::unique_ptr<BookMarkOpener> slot = std::make_unique<BookMarkOpener>();
  return slot;
}

// Keeps the catalogue's current entry for the caller.
struct CurrentEntry {
  TInt saved = gBibleCtl ? gBibleCtl->GetModuleHandle() : -1;
  ~CurrentEntry() {
    if (!gBibleCtl) return;
    if (saved >= 0)
      gBibleCtl->SetModuleHandle(saved);
    else
      gBibleCtl->EndAccess();
  }
};

bool ParseNumber(const std::string& s, TInt& n) {
  if (s.empty()) return false;
  std::size_t i = s[0] == '-' ? 1 : 0;
  if (i == s.size()) return false;
  long long v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
    if (v > 2147483647LL) return false;
  }
  n = static_cast<TInt>(s[0] == '-' ? -v : v);
  return true;
}

bool LabelLess(const TBookMarkEntry& a, const TBookMarkEntry& b) {
  const std::string fa = Tools::FoldLower(a.label), fb = Tools::FoldLower(b.label);
  return fa != fb ? fa < fb : a.label < b.label;
}

}  // namespace

std::string BookMarkModules::NotePtrToStr(TNoteType noteType, TNotePtr notePtr) {
  if (!gBibleCtl) return "-1";
  CurrentEntry keep;
  if (!gBibleCtl->FindModuleType(noteType, notePtr)) return "-1";
  return gBibleCtl->GetModuleAbr();
}

bool BookMarkModules::FindActive(const std::string& abbreviation, TNoteType& noteType, TNotePtr& notePtr) {
  if (!gBibleCtl) return false;
  CurrentEntry keep;
  if (!gBibleCtl->FindActiveModule(abbreviation)) return false;
  noteType = gBibleCtl->GetModuleNoteType();
  notePtr = gBibleCtl->GetModuleNotePtr();
  return true;
}

bool BookMarkOpener::OpenNote(const std::string& text, TNoteType noteType, TNotePtr notePtr,
                              const std::string& position, TInt number) {
  return ChildWindows().TB_Note(text, noteType, notePtr, number, position, false);
}

bool BookMarkOpener::OpenText(TInt number, TNotePtr notePtr) {
  ChildWindows().TB_Text(number, notePtr, gAltVersions, gDisplayOptions);
  return true;
}

BookMarkModules& bookMarkModules() { return *ModulesSlot(); }
void SetBookMarkModules(std::unique_ptr<BookMarkModules> modules) {
  ModulesSlot() = modules ? std::move(modules) : std::make_unique<BookMarkModules>();
}
BookMarkOpener& bookMarkOpener() { return *OpenerSlot(); }
void SetBookMarkOpener(std::unique_ptr<BookMarkOpener> opener) {
  OpenerSlot() = opener ? std::move(opener) : std::make_unique<BookMarkOpener>();
}

std::string BookMarkCreate(const std::string& name, const std::string& text, TNoteType noteType,
                           const std::string& position, TInt number, TNotePtr notePtr) {
  std::string safeName = name, note = text;
  std::replace(safeName.begin(), safeName.end(), '"', '\'');
  // Read back as one token: a text with a blank is quoted, and a quote inside could not be.
  if (note.find_first_of(" \r\n\"") != std::string::npos) {
    std::replace(note.begin(), note.end(), '"', '\'');
    note = "\"" + note + "\"";
  }
  return "\"" + safeName + "\" " + bookMarkModules().NotePtrToStr(noteType, notePtr) + " " + std::to_string(number) +
         " " + position + " " + note;
}

bool BookMarkExtract(const std::string& bookmark, std::string& name, std::string& text, std::string& position,
                     TInt& number, TNotePtr& notePtr, TNoteType& noteType) {
  noteType = kNoBookMarkPlace;
  notePtr = -1;
  name = DllMisc::Token(bookmark, 1);
  const std::string abbreviation = DllMisc::Token(bookmark, 2);
  position = DllMisc::Token(bookmark, 4);
  text = DllMisc::Token(bookmark, 5);
  number = 0;
  if (!ParseNumber(DllMisc::Token(bookmark, 3), number)) return false;
  TNoteType type = kNoBookMarkPlace;
  TNotePtr ptr = -1;
  if (abbreviation.empty() || abbreviation == "-1" || !bookMarkModules().FindActive(abbreviation, type, ptr))
    return false;
  noteType = type;
  notePtr = ptr;
  return true;
}

bool BookMarkExec(const std::string& bookmark, std::string& presentPlace) {
  std::string name, text, position;
  TInt number = 0;
  TNotePtr notePtr = -1;
  TNoteType noteType = kNoBookMarkPlace;
  if (!BookMarkExtract(bookmark, name, text, position, number, notePtr, noteType)) return false;
  presentPlace = BookMarkCreate("*", text, noteType, position, number, notePtr);
  switch (noteType) {
    case 0:
    case 1:
    case 2:
    case 4: return bookMarkOpener().OpenNote(text, noteType, notePtr, position, number);
    case 5: return bookMarkOpener().OpenText(number, notePtr);
    default: return false;
  }
}

std::string BookMarkTypedName(const std::string& typed) {
  std::string name = TrimBlanks(typed);
  std::replace(name.begin(), name.end(), '"', '\'');
  return name;
}

std::vector<TBookMarkEntry> BookMarkList(const TStringList& bookmarks) {
  std::vector<TBookMarkEntry> entries;
  for (const std::string& b : bookmarks) {
    std::string name, text, position;
    TInt number = 0;
    TNotePtr notePtr = -1;
    TNoteType noteType = kNoBookMarkPlace;
    if (!BookMarkExtract(b, name, text, position, number, notePtr, noteType)) continue;
    entries.push_back({name, b});
  }
  std::stable_sort(entries.begin(), entries.end(), LabelLess);
  return entries;
}

std::string ShortCutAdd(const std::string& label, int index) {
  return index >= 0 && index < 10 ? std::to_string(index) + "-" + label : label;
}

std::string ShortCutRemove(const std::string& label) {
  if (label.size() >= 2 && label[0] >= '0' && label[0] <= '9' && label[1] == '-') return label.substr(2);
  return label;
}

TStringList BookMarkLabels(const std::vector<TBookMarkEntry>& entries) {
  TStringList labels;
  for (std::size_t i = 0; i < entries.size(); ++i) labels.push_back(ShortCutAdd(entries[i].label, static_cast<int>(i)));
  return labels;
}

int BookMarkAddEntry(std::vector<TBookMarkEntry>& entries, const std::string& presentPlace, const std::string& name) {
  // The present place is the bookmark under "*": its first token is replaced by the name.
  std::size_t start = 0, length = 0;
  std::string bookmark = "\"" + name + "\"";
  if (Tools::TokenSpan(presentPlace, 2, start, length)) bookmark += " " + presentPlace.substr(start);
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].label == name) {
      entries[i].bookmark = bookmark;
      return static_cast<int>(i);
    }
  entries.push_back({name, bookmark});
  std::stable_sort(entries.begin(), entries.end(), LabelLess);
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].label == name) return static_cast<int>(i);
  return -1;
}

TStringList BookMarkStrings(const std::vector<TBookMarkEntry>& entries) {
  TStringList strings;
  for (const TBookMarkEntry& e : entries) strings.push_back(e.bookmark);
  return strings;
}
