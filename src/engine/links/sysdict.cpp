#include "engine/links/sysdict.h"

#include <algorithm>
#include <utility>

#include "engine/catalogue/biblectl.h"
#include "engine/catalogue/categories.h"
#include "engine/links/dictionary.h"
#include "engine/notes/editload.h"
#include "engine/text/engstrings.h"
#include "engine/notes/notes.h"
#include "engine/catalogue/notesctl.h"
#include "engine/notes/notetext.h"
#include "engine/catalogue/vocabulary.h"
#include "foundation/common.h"
#include "foundation/config/configur.h"
#include "foundation/messages/errors.h"
#include "foundation/messages/msgs.h"
#include "foundation/messages/startuplog.h"
#include "foundation/text/tools.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "platform/hooks.h"

namespace {

constexpr const char* kWorkListMark = "$#@";
constexpr const char* kFloatingWordLookup = "OptionsFloatingWindowWordLookup";
constexpr const char* kLibraryAuthor = "Vorlan Bible";
constexpr const char* kByAuthorModifier = "WorksByAuthorAndTitle";
constexpr const char* kLinkMark = "\\\\";  // two backslashes open and close a library link
constexpr std::size_t kTemplateBody = 4;   // template lines before this one are the block's head

TMenuCheckQuery gMenuQuery;
// The catalogue (and its change count) the remembered pointer was looked up in.
const TBibleCtl* gPointerCatalogue = nullptr;
std::uint32_t gPointerChangeCount = 0;

// Titles, authors and keys of other modules become lines of the generated modules: a control
// byte would split a library item (character 31), change its depth (a tab) or reach the rich
// text as a placeholder byte.
std::string PlainText(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < ' ') c = ' ';
  return text;
}

// The language name of a module's language code; empty for English. A code beyond the table
// names no language, as code 15 does.
std::string LanguageName(std::uint8_t code) {
  return code == 0 ? std::string() : ConvertFromLanguageCode(std::min(code, kNoLanguage));
}

bool FlagSet(const char* key) { return IniRegistryBool(IniRegistryRead(key, 1)); }

// Tokens from the second on of a line.
TStringList TokensAfterFirst(const std::string& line) {
  TStringList names;
  for (int n = 2;; ++n) {
    const std::string token = Tools::Token(line, n);
    if (token.empty()) break;
    names.push_back(token);
  }
  return names;
}

bool NamedIn(const TStringList& names, const std::string& abbreviation) {
  return std::any_of(names.begin(), names.end(),
                     [&](const std::string& n) { return CompareModuleAbr(n, abbreviation) == 0; });
}

// Replaces the note files that hold these notes (in ascending order) whole: each file gets the
// notes given for it and nothing of its old content. A file is written once, through the
// atomic replace of the note text buffer, so the old file stays until its new one is complete.
// A failed file is dropped from the buffer, so no later flush writes a half-built set.
bool ReplaceNoteFiles(TNotePtr notePtr, const std::vector<std::pair<TInt, TVerseStringList>>& notes) {
  std::size_t i = 0;
  while (i < notes.size()) {
    if (!NoteTextLoad(ntTPC, notePtr, notes[i].first)) return false;
    TNoteTextBuffer& buffer = gNoteTextBuffer;
    buffer.Lines.Clear();
    buffer.Dirty = true;
    const TInt first = buffer.FirstNote, last = buffer.LastNote;
    bool ok = true;
    for (; ok && i < notes.size() && notes[i].first >= first && notes[i].first <= last; ++i)
      ok = NoteTextWrite(ntTPC, notePtr, notes[i].first, notes[i].second, "", false, false);
    if (!ok || !NoteTextFlushNoteBuffer()) {
      StartupLog("DictLib: note file not replaced: " + buffer.FilePath);
      NoteTextReset();
      return false;
    }
  }
  return true;
}

TVerseStringList ToNote(const TStringList& lines) { return TVerseStringList(lines); }

// Adds (or refreshes) a generated module in the user data folder and writes its notes control
// file; its note pointer comes back.
bool MakeGeneratedModule(const std::string& abbreviation, std::uint8_t code, const std::string& title,
                         TNotePtr& notePtr) {
  TNoteControl record;
  InitializeNoteControl(record, abbreviation, code);
  record.Title = title;
  record.Categories = {kDictionaryCategory};
  record.Author = kLibraryAuthor;
  record.Radix = 50;
  gBibleCtl->AddModuleFromNoteControlData(record, gUserDataPath + abbreviation);
  gBibleCtl->EndAccess();
  if (!gBibleCtl->FindModule(abbreviation)) return false;
  gBibleCtl->SetModuleSelected(true);
  notePtr = gBibleCtl->GetModuleNotePtr();
  const std::string control = gBibleCtl->GetModuleNoteControlFile(ntTPC);
  gBibleCtl->EndAccess();
  return !control.empty() && SaveNotesCtl(control, record);
}

bool HasLinkMark(const std::string& line) { return line.find(kLinkMark) != std::string::npos; }

int Indentation(const std::string& line) {
  const std::size_t p = line.find_first_not_of(' ');
  return static_cast<int>(p == std::string::npos ? line.size() : p);
}

bool InCategory(const TItem& item, TInt category) {
  return category == -1 ||
         std::find(item.Categories.begin(), item.Categories.end(), category) != item.Categories.end();
}

// The line at which the entry holding line n begins (sub-entries begin with a blank).
int EntryStart(const TVerseStringList& list, int n) {
  for (int i = n; i >= 0; --i)
    if (Character(list[i], 1) != ' ') return i;
  return n;
}

std::string PadLeft(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// The foundation's entry search asks through these whether a module is the system dictionary.
class SystemDictionaryText final : public plat::ModuleTextServices {
 public:
  plat::ModuleTextServices* before = nullptr;
  std::string Reverse(const std::string& text, int noteType, int notePtr) override {
    return before->Reverse(text, noteType, notePtr);
  }
  std::string Lower(const std::string& text, int noteType, int notePtr) override {
    return before->Lower(text, noteType, notePtr);
  }
  std::string SystemDictionaryForm(const std::string& line) override { return SystemDictionaryEntry(line); }
  bool IsSystemDictionary(int noteType, int notePtr) override {
    return noteType >= 0 && noteType < 256 && ::IsSystemDictionary(static_cast<TNoteType>(noteType), notePtr);
  }
};

SystemDictionaryText gSystemDictionaryText;

}  // namespace

TNotePtr gSystemDictionaryNotePtr = -1;

TMenuCheckQuery& SystemDictionaryMenuQuery() { return gMenuQuery; }

// ---- Flags ---------------------------------------------------------------------------------------

bool UpdateDictionaryAndLibrary() {
  if (gBibleCtl == nullptr || gBibleCtl->GetModuleHandle() < 0 || gBibleCtl->GetModuleHandle() >= gBibleCtl->Count)
    return false;
  const std::uint8_t code = gBibleCtl->GetModuleCode();
  if (code != kModuleCodeBook && code != kSystemDictionaryCode) return false;
  IniRegistryWrite(kRebuildSystemLibrary, BoolToStr(true));
  if (code == kSystemDictionaryCode) IniRegistryWrite(kRebuildSystemDictionary, BoolToStr(true));
  return true;
}

void BuildSystemDictionaryAndLibrary() {
  if (gBibleCtl == nullptr) return;
  const bool dictionary = FlagSet(kRebuildSystemDictionary);
  const bool library = FlagSet(kRebuildSystemLibrary);
  if (!dictionary && !library) return;
  TCatalogueCursorGuard cursor;
  TItems items;
  GetTopicModules(items);
  // A flag stays set when its build failed, so the next start builds again.
  if (dictionary && BuildSystemDictionary(items)) IniRegistryWrite(kRebuildSystemDictionary, BoolToStr(false));
  if (library && BuildSystemLibrary(items)) IniRegistryWrite(kRebuildSystemLibrary, BoolToStr(false));
}

// ---- Build lists ---------------------------------------------------------------------------------

void GetTopicModules(TItems& items) {
  items.clear();
  UnloadDictionaries();
  if (gBibleCtl == nullptr) return;
  TCatalogueCursorGuard cursor;
  auto line = [] {
    return PlainText(gBibleCtl->GetModuleTitle() + gBibleCtl->GetModuleAuthor()) + kWorkListMark +
           gBibleCtl->GetModuleAbr();
  };
  TStringList work, compiled;
  for (TNotePtr p = 0; gBibleCtl->FindModuleType(ntTPC, p); ++p) {
    if (gBibleCtl->GetModuleDBCode() != 1 || IsInstallationModule(gBibleCtl->GetModuleAbr())) continue;
    work.push_back(line());
    compiled.push_back(gBibleCtl->GetModuleAbr());
  }
  for (TNotePtr p = 0; gBibleCtl->FindModuleType(ntTPC, p); ++p) {
    const std::string abbreviation = gBibleCtl->GetModuleAbr();
    if (gBibleCtl->GetModuleDBCode() == 1 || IsInstallationModule(abbreviation)) continue;
    if (CompareModuleAbr(abbreviation, kSystemLibraryAbr) == 0 ||
        CompareModuleAbr(abbreviation, kSystemDictionaryAbr) == 0)
      continue;
    if (IsUserCompiledTextModuleName(abbreviation) && NamedIn(compiled, abbreviation.substr(1))) continue;
    work.push_back(line());
  }
  gBibleCtl->EndAccess();
  SortStrings(work, -1);
  for (const std::string& entry : work) {
    const std::size_t mark = entry.rfind(kWorkListMark);
    AddItem(items, entry.substr(mark + std::string(kWorkListMark).size()));
  }
}

void AddItem(TItems& items, const std::string& name) {
  items.emplace_back();
  if (gBibleCtl == nullptr) return;
  TCatalogueCursorGuard cursor;
  if (!gBibleCtl->FindModule(name)) {
    gBibleCtl->EndAccess();
    SignalContinue("DictLib:AddItem Module not found <" + name + ">");
    return;
  }
  TItem& item = items.back();
  item.Abr = gBibleCtl->GetModuleAbr();
  item.NotePtr = gBibleCtl->GetModuleNotePtr();
  item.Title = PlainText(gBibleCtl->GetModuleTitle());
  if (gBibleCtl->GetModuleDBCode() == 0) item.Title += " (Text)";
  item.Author = PlainText(gBibleCtl->GetModuleAuthor());
  if (item.Author.empty()) item.Author = "***";
  const std::string categories = gBibleCtl->GetModuleCategories();
  item.ModuleCode = gBibleCtl->GetModuleCode();
  item.NoteIndex = gBibleCtl->GetModuleNoteIndex();
  item.FontTranslate = gBibleCtl->GetModuleFontTranslate();
  item.Language = LanguageName(gBibleCtl->GetModuleLanguageCode());
  gBibleCtl->EndAccess();
  ConvertToInternalCategories(categories, item.Abr, item.Categories);
}

// ---- System dictionary ---------------------------------------------------------------------------

void FixDictionaryEntriesIndentation(TStringList& lines) {
  std::string key = "*";
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::string& line = lines[i];
    // An entry line of the edited form: the quoted entry, a blank, the key.
    const std::size_t close = line.size() > 1 && line[0] == '"' ? line.find('"', 1) : std::string::npos;
    if (close == std::string::npos || close + 1 >= line.size() || line[close + 1] != ' ') continue;
    const std::size_t at = close + 2;
    const std::string text = line.substr(at);
    if (text.compare(0, key.size(), key) == 0 && text.size() > key.size() && text[key.size()] == ' ') {
      line.replace(at, key.size(), std::string(key.size(), ' '));
    } else if (text.compare(0, key.size() + 2, key + ", ") == 0) {
      line.replace(at, key.size() + 1, std::string(key.size(), ' '));
    } else if (!VBTrim(text).empty()) {
      key = text;
    }
  }
}

bool BuildSystemDictionary(const TItems& items) {
  if (gBibleCtl == nullptr) return false;
  TCatalogueCursorGuard cursor;
  std::string first, title, excludedLine, forcedLine;
  GetMessage(kMsgSystemDictionary, first);
  GetMessage(0, title);
  GetMessage(0, excludedLine);
  GetMessage(0, forcedLine);
  TStringList excluded = TokensAfterFirst(excludedLine);
  excluded.insert(excluded.begin(), kSystemDictionaryAbr);
  const TStringList forced = TokensAfterFirst(forcedLine);

  const auto dictionaries = std::count_if(items.begin(), items.end(), [](const TItem& item) {
    return !item.Abr.empty() && item.ModuleCode == kSystemDictionaryCode;
  });
  if (dictionaries <= 1) return true;  // nothing to join; an older system dictionary stays

  TStringList build;
  std::string members;
  for (const TItem& source : items) {
    if (source.Abr.empty()) continue;
    const std::uint8_t code = NamedIn(forced, source.Abr) ? kSystemDictionaryCode : source.ModuleCode;
    if (code != kSystemDictionaryCode || IsUserCompiledTextModuleName(source.Abr)) continue;
    const bool out = std::any_of(excluded.begin(), excluded.end(), [&](const std::string& name) {
      return CompareModuleAbr(source.Abr, name) == 0 || CompareModuleAbr(source.Abr, "_" + name) == 0;
    });
    if (out) continue;
    TVerseStringList read;
    Edit_FormLoadTextFile(read, "", false, ntTPC, source.NotePtr, source.NoteIndex, source.FontTranslate);
    TStringList text = read.Strings();
    if (text.size() <= 1) continue;
    const bool originalLanguage = std::any_of(text.begin(), text.end(), [](const std::string& l) {
      return l.find("\\~") != std::string::npos || l.find("\\^") != std::string::npos;
    });
    if (originalLanguage) continue;
    members += " " + source.Abr;
    FixDictionaryEntriesIndentation(text);
    const std::string mark = "  [" + source.Abr + "]";
    // Only entries join: headings and see-also lines, whose first word is no quoted
    // "module-entry", would come back from the conversion as error lines listed as words.
    for (std::size_t i = build.empty() ? 0 : 1; i < text.size(); ++i) {
      const std::string plain = PlainText(text[i]);
      if (i > 0 && (plain.empty() || plain[0] != '"')) continue;
      build.push_back(plain + mark);
    }
  }

  if (SortDictionary(build, kSystemDictionaryAbr, 0) != 1) return false;
  ConvertToInternalDictionary(build, kSystemDictionaryAbr);
  // An entry none of the dictionaries resolves is no word of the system dictionary.
  build.erase(std::remove_if(build.begin() + (build.empty() ? 0 : 1), build.end(),
                             [](const std::string& line) { return line.find("ERR==>") != std::string::npos; }),
              build.end());
  TNotePtr notePtr = -1;
  if (!MakeGeneratedModule(kSystemDictionaryAbr, kSystemDictionaryCode,
                           PlainText(title + " (" + VBTrimLeft(members) + ")"), notePtr))
    return false;
  return ReplaceNoteFiles(notePtr, {{0, ToNote(build)}});
}

// ---- System library ------------------------------------------------------------------------------

namespace DictLib {

TStringList GetLanguages(const TItems& items) {
  TStringList languages;
  for (const TItem& item : items)
    if (!item.Abr.empty() && std::find(languages.begin(), languages.end(), item.Language) == languages.end())
      languages.push_back(item.Language);
  SortStrings(languages, -1);
  if (languages.empty()) return languages;
  languages.insert(languages.begin(), kConsolidatedLanguageLibrary);
  if (languages.size() == 2) languages.pop_back();
  return languages;
}

void RelocateBaseIndex(std::string& line, const std::string& token, TInt number) {
  const std::size_t at = line.find(token);
  if (at != std::string::npos) line.replace(at, token.size(), std::to_string(number));
}

bool SelectLanguage(const TItem& item, const std::string& language) {
  if (item.Abr.empty()) return false;
  return language == kConsolidatedLanguageLibrary || item.Language == language;
}

std::string BuildLibraryKey(const TItem& item) {
  return std::string(kLinkMark) + "==> " + item.Abr + " " + std::to_string(item.NoteIndex) + kLinkMark;
}

std::string BuildLanguage(const TItem& item) { return item.Language.empty() ? "" : " [" + item.Language + "]"; }

void BuildSystemLibraryByAuthor(const TItems& items, TStringList& lines, TInt category, const std::string& language) {
  struct Entry {
    std::string sortKey, author, line;
  };
  std::vector<Entry> entries;
  for (const TItem& item : items) {
    if (!SelectLanguage(item, language) || !InCategory(item, category)) continue;
    const std::string titleLine = item.Title + " " + BuildLibraryKey(item);
    entries.push_back({item.Author + kWorkListMark + titleLine, item.Author, titleLine});
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return Tools::FoldUpper(a.sortKey) < Tools::FoldUpper(b.sortKey); });
  const std::string* previous = nullptr;
  for (const Entry& e : entries) {
    if (previous == nullptr || *previous != e.author) lines.push_back("  " + e.author);
    previous = &e.author;
    lines.push_back("    " + e.line);
  }
}

void PurgeItems(TStringList& lines, const std::string& language) {
  if (gBibleCtl == nullptr) return;
  TCatalogueCursorGuard cursor;
  for (std::size_t i = lines.size(); i-- > kTemplateBody;) {
    const std::size_t link = lines[i].find(kLinkMark);
    if (link == std::string::npos) continue;
    const std::string name = Tools::Token(lines[i].substr(link), 2);
    bool keep = !name.empty() && gBibleCtl->FindModule(name);
    if (keep && language != kConsolidatedLanguageLibrary)
      keep = LanguageName(gBibleCtl->GetModuleLanguageCode()) == language;
    gBibleCtl->EndAccess();
    if (!keep) lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

bool PurgeHeadings(TStringList& lines) {
  bool removed = false;
  int remembered = 0;
  for (std::size_t i = lines.size(); i-- > kTemplateBody;) {
    if (HasLinkMark(lines[i])) continue;
    const int indentation = Indentation(lines[i]);
    const bool aboveLink = i + 1 < lines.size() && HasLinkMark(lines[i + 1]);
    if (!aboveLink && indentation >= remembered) {
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
      removed = true;
    }
    remembered = indentation;
  }
  return removed;
}

void BuildSystemLibraryByContent(const TItems& items, TStringList& lines, const std::string& language) {
  PurgeItems(lines, language);
  for (std::size_t i = lines.size(); i-- > 0;) {
    const std::string line = lines[i];
    std::size_t start = 0, length = 0;
    if (!Tools::TokenSpan(line, 1, start, length)) continue;
    const std::string number = line.substr(start, length);
    std::int32_t category = 0;
    if (!IsNumeric(number) || !ReadInt32(number, category) || !IsValidCategory(category)) continue;
    std::string indentation = line.substr(0, start);
    const std::string modifier = Tools::Token(line, 2);
    TStringList replacement;
    if (!modifier.empty()) {
      indentation.erase(0, std::min<std::size_t>(2, indentation.size()));
      if (modifier == kByAuthorModifier) {
        BuildSystemLibraryByAuthor(items, replacement, category, language);
        for (std::string& l : replacement) l.insert(0, indentation);
      } else {
        SignalContinue("Invalid Modifer <" + modifier + ">");
      }
    } else {
      for (const TItem& item : items)
        if (SelectLanguage(item, language) && InCategory(item, category))
          replacement.push_back(indentation + item.Title + BuildLanguage(item) + " " + BuildLibraryKey(item));
    }
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(i), replacement.begin(), replacement.end());
  }
  while (PurgeHeadings(lines)) {
  }
}

void BuildSystemLibraryByTitle(const TItems& items, TStringList& lines, const std::string& language) {
  lines = {"$Index"};
  for (const TItem& item : items) {
    if (!SelectLanguage(item, language)) continue;
    std::string line = "\"" + item.Abr + "-" + std::to_string(item.NoteIndex) + "\" " + item.Title;
    if (!item.Author.empty()) line += " - " + item.Author;
    lines.push_back(line + BuildLanguage(item));
  }
  ConvertToInternalDictionary(lines, kSystemLibraryAbr);
}

}  // namespace DictLib

bool BuildSystemLibrary(const TItems& items) {
  using namespace DictLib;
  if (gBibleCtl == nullptr) return false;
  TCatalogueCursorGuard cursor;
  const TStringList languages = GetLanguages(items);
  if (languages.empty()) return true;

  TStringList model;
  GetMessageList(kMsgSystemLibraryByContent, model, "");
  if (model.empty()) return false;
  const std::string title = PlainText(model.front());
  model.erase(model.begin());
  TStringList authorHead;
  GetMessageList(kMsgSystemLibraryByAuthor, authorHead, "");

  TNotePtr notePtr = -1;
  if (!MakeGeneratedModule(kSystemLibraryAbr, kSystemLibraryCode, title, notePtr)) return false;

  for (std::size_t b = 0; b < languages.size(); ++b) {
    const std::string& language = languages[b];
    const TInt base = kLibraryBlockNotes * static_cast<TInt>(b);
    TStringList contents = model;
    if (contents.size() > 2) RelocateBaseIndex(contents[2], "&1", base + 1);
    if (contents.size() > 3) RelocateBaseIndex(contents[3], "&2", base + 2);
    BuildSystemLibraryByContent(items, contents, language);
    if (language != kConsolidatedLanguageLibrary) {
      const std::string shown = language.empty() ? "English" : language;
      if (contents.size() > 2) {
        const std::size_t at = contents[2].find(kLinkMark);
        if (at != std::string::npos) contents[2].insert(at, " [" + shown + "] ");
      }
      if (contents.size() > 1) contents.erase(contents.begin() + 1);
    } else if (languages.size() < 3) {
      if (contents.size() > 1) contents.erase(contents.begin() + 1);
    } else {
      TStringList seeAlso;
      for (std::size_t k = 1; k < languages.size(); ++k)
        seeAlso.push_back("  " + (languages[k].empty() ? std::string("English") : languages[k]) + " " + kLinkMark +
                          "See SysLib " + std::to_string(kLibraryBlockNotes * static_cast<TInt>(k)) + kLinkMark);
      contents.insert(contents.begin() + std::min<std::ptrdiff_t>(2, static_cast<std::ptrdiff_t>(contents.size())),
                      seeAlso.begin(), seeAlso.end());
    }
    TStringList byAuthor = authorHead;
    BuildSystemLibraryByAuthor(items, byAuthor, -1, language);
    TStringList byTitle;
    BuildSystemLibraryByTitle(items, byTitle, language);
    if (!ReplaceNoteFiles(notePtr, {{base, ToNote(contents)}, {base + 1, ToNote(byAuthor)}, {base + 2, ToNote(byTitle)}}))
      return false;
  }
  // Blocks of languages that are gone, removed only once the new blocks are in place.
  for (TInt note = kLibraryBlockNotes * static_cast<TInt>(languages.size()); note <= kLastLibraryBlockNote;
       note += kLibraryBlockNotes) {
    std::string path;
    if (NotePth(ntTPC, notePtr, note, path) && File_Exists(path) && !FileDelete(path))
      StartupLog("DictLib: old library block not removed: " + path);
  }
  return true;
}

// ---- Selection entry -----------------------------------------------------------------------------

bool BuildSelectionDictionaryEntry(TNoteType noteType, TNotePtr& notePtr, const TVerseStringList& items,
                                   const std::string& loadKey, int& position, const std::string& word) {
  if (position < 0 || position >= items.Count()) return false;
  const bool system = IsSystemDictionary(noteType, notePtr);
  std::vector<int> run{position};
  for (int i = position + 1; i < items.Count(); ++i) {
    std::string entry = items[EntryStart(items, i)];
    if (system) entry = SystemDictionaryEntry(entry);
    const int c = Lower(noteType, notePtr, entry).compare(word);
    if (c == 0) run.push_back(i);
    if (c > 0) break;
  }
  if (run.size() <= 1) return false;

  std::string shown = word;
  if (!shown.empty()) shown[0] = ToUpper(noteType, notePtr, shown[0]);
  TStringList lines;
  for (int i : run) {
    const TInt number = ItemNumber(items, i);
    if (number == 0) continue;
    const std::string text = VBTrimRight(SystemDictionaryEntry(items[i]));
    std::string label = shown;
    if (Tools::FoldLower(text) != Tools::FoldLower(word) && !text.empty() && text[0] == ' ')
      label = shown + ", " + VBTrim(text);
    const std::string member = Tools::Token(loadKey, static_cast<int>(number / kMemberBase) + 2);
    lines.push_back(std::string(kLinkMark) + "==> " + member + " <" + PlainText(label) + "> " +
                    PadLeft(std::to_string(number % kMemberBase), 5) + kLinkMark);
  }
  SortStrings(lines, -1);
  lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
  if (lines.size() <= 1) return false;
  lines.insert(lines.begin(), "\\=");
  const TNotePtr systemPtr = GetSystemDictionaryNotePtr();
  if (systemPtr < 0) return false;
  // The entry is answered only once it is on disk: the caller opens it next.
  if (!NoteTextWrite(ntTPC, systemPtr, kSelectionEntryNote, ToNote(lines), "", false, true)) return false;
  notePtr = systemPtr;
  position = kSelectionEntryNote;
  return true;
}

// ---- Recognising the generated modules -----------------------------------------------------------

namespace {
bool IsGeneratedModule(TNoteType noteType, TNotePtr notePtr, const char* abbreviation) {
  if (noteType != ntTPC || gBibleCtl == nullptr) return false;
  TCatalogueCursorGuard cursor;
  const bool found = gBibleCtl->FindModuleType(noteType, notePtr) &&
                     CompareModuleAbr(gBibleCtl->GetModuleAbr(), abbreviation) == 0;
  gBibleCtl->EndAccess();
  return found;
}
}  // namespace

bool IsSystemDictionary(TNoteType noteType, TNotePtr notePtr) {
  return IsGeneratedModule(noteType, notePtr, kSystemDictionaryAbr);
}

bool IsSystemLibrary(TNoteType noteType, TNotePtr notePtr) {
  return IsGeneratedModule(noteType, notePtr, kSystemLibraryAbr);
}

bool IsCompositeDictionaryEntry(TNoteType noteType, TNotePtr notePtr, TInt noteNumber) {
  return noteType == ntTPC && noteNumber == kSelectionEntryNote && notePtr == GetSystemDictionaryNotePtr();
}

TNotePtr GetSystemDictionaryNotePtr() {
  if (gBibleCtl == nullptr) return gSystemDictionaryNotePtr = -1;
  if (gPointerCatalogue != gBibleCtl || gPointerChangeCount != gBibleCtl->ChangeCount) gSystemDictionaryNotePtr = -1;
  if (gSystemDictionaryNotePtr == -1) {
    TCatalogueCursorGuard cursor;
    if (gBibleCtl->FindModule(kSystemDictionaryAbr) && gBibleCtl->GetModuleNoteType() == ntTPC) {
      gSystemDictionaryNotePtr = gBibleCtl->GetModuleNotePtr();
      gPointerCatalogue = gBibleCtl;
      gPointerChangeCount = gBibleCtl->ChangeCount;
    }
    gBibleCtl->EndAccess();
  }
  return gSystemDictionaryNotePtr;
}

std::string SystemDictionaryEntry(const std::string& text) {
  const std::size_t mark = text.find("  [");
  return mark == std::string::npos ? text : text.substr(0, mark);
}

void LoadDefaultDictionary() {
  if (!gMenuQuery || !gMenuQuery(kFloatingWordLookup) || gBibleCtl == nullptr) return;
  std::string abbreviation;
  TInt noteIndex = 0;
  {
    TCatalogueCursorGuard cursor;
    const bool found = gBibleCtl->DefaultDictionary >= 0 && gBibleCtl->FindModuleType(ntTPC, gBibleCtl->DefaultDictionary);
    if (found) {
      abbreviation = gBibleCtl->GetModuleAbr();
      noteIndex = gBibleCtl->GetModuleNoteIndex();
    }
    gBibleCtl->EndAccess();
    if (!found) return;
  }
  LoadDictionary(abbreviation, noteIndex, true, false);
}

void InitializeNoteControl(TNoteControl& record, const std::string& abbreviation, std::uint8_t moduleCode) {
  InitNotesCtl(record);
  record.ModuleAbr = abbreviation;
  record.ModuleCode = moduleCode;
  record.NoteType = ModuleCodeToNoteType(moduleCode);
  record.AssociatedBibleVersion.clear();
}

void InstallSystemDictionaryTextServices() {
  plat::ModuleTextServices*& slot = plat::hooks().moduleText;
  if (slot == &gSystemDictionaryText) return;
  gSystemDictionaryText.before = slot;
  slot = &gSystemDictionaryText;
}

void ResetSystemDictionary() {
  gSystemDictionaryNotePtr = -1;
  gPointerCatalogue = nullptr;
  gPointerChangeCount = 0;
  gMenuQuery = nullptr;
  plat::ModuleTextServices*& slot = plat::hooks().moduleText;
  if (slot == &gSystemDictionaryText) slot = gSystemDictionaryText.before;
  gSystemDictionaryText.before = nullptr;
}
