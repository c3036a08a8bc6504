#include "engine/text/callayer.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <limits>
#include <utility>
#include <vector>

#include "engine/text/associatedversion.h"
#include "engine/catalogue/biblectl.h"
#include "engine/data/datafiles.h"
#include "engine/enginelinks.h"
#include "engine/enginestate.h"
#include "engine/text/engstrings.h"
#include "engine/versions/fontcontrol.h"
#include "engine/data/mds.h"
#include "engine/notes/notetext.h"
#include "engine/text/passagelist.h"
#include "engine/text/references.h"
#include "engine/text/versetext.h"
#include "engine/notes/notes.h"
#include "foundation/messages/msgs.h"
#include "engine/catalogue/vocabulary.h"
#include "engine/text/markup.h"
#include "engine/versions/versification.h"
#include "foundation/messages/errors.h"
#include "foundation/messages/startuplog.h"
#include "foundation/common.h"
#include "foundation/config/configur.h"
#include "foundation/dlltypes.h"
#include "foundation/files/iolib.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "platform/files.h"
#include "platform/hooks_ext.h"
#include "platform/rtfreader.h"

namespace {

constexpr int kCallerCodePage = 11;
constexpr int kCallerDoElm = 12;
constexpr int kCallerReadTokenFile = 16;
constexpr int kCallerRefBook = 17;
constexpr int kCallerRefChpr = 18;
constexpr int kCallerRefToVrs = 19;
constexpr int kCallerRefVerse = 20;
constexpr int kCallerVrsAttr = -28;
constexpr int kCallerVerseTxt = 27;
constexpr int kCallerVrsToRef = 29;
constexpr int kCallerConvert = 0;

std::int64_t gLastTick = 0;

std::int64_t Ticks() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A selection for a fact: the current set's display options stay as they are when the pair
// names it.
bool Select(TNoteType noteType, TNotePtr notePtr, int caller) {
  const bool same = gCurrentMds != nullptr && gCurrentMds->NoteType == noteType && gCurrentMds->NotePtr == notePtr;
  return SetMdsPtr(noteType, notePtr, same ? gCurrentMds->DisplayOptions : 0, caller);
}

bool IsCurrentSetAlive(const TMds* set) {
  if (set == nullptr || set == gCurrentMds) return true;
  if (gBibleCtl == nullptr) return false;
  for (TInt h = 0; h < gBibleCtl->Count; ++h)
    if (gBibleCtl->States[h].ModuleDatabasePtr == set) return true;
  return false;
}

struct NoActiveWindow final : TCallLayerShell {
  int ActiveChildKind() override { return -1; }
};
NoActiveWindow gNoActiveWindow;
TCallLayerShell* gShell = &gNoActiveWindow;

// Most verses hold none of the patterns: those are passed through without a copy.
std::string ReplaceAll(std::string text, const std::string& find, const std::string& by) {
  if (find.empty() || text.find(find) == std::string::npos) return text;
  return ReplaceString(text, find, by);
}

const TCharTable& MapOf(TNoteType noteType, TNotePtr notePtr, int mode) {
  const TFontControl& tables = *GetTranslateTable(noteType, notePtr, 1);
  return mode == 2 ? tables.WindowsToModule : tables.ModuleToWindows;
}

// Every "!!" goes; a "\!" stays whole.
std::string RemoveDoubleBangs(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '!') {
      out += "\\!";
      ++i;
    } else if (text[i] == '!' && i + 1 < text.size() && text[i + 1] == '!') {
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Every "||" dropped, left to right as ReplaceString finds them, without a second string.
void DropVerseBars(std::string& text) {
  std::size_t to = 0;
  for (std::size_t from = 0; from < text.size();) {
    if (text[from] == '|' && from + 1 < text.size() && text[from + 1] == '|') {
      from += 2;
      continue;
    }
    text[to++] = text[from++];
  }
  text.resize(to);
}

}  // namespace

// ---- Current data set guard ------------------------------------------------------------------

TCurrentDataSetGuard::TCurrentDataSetGuard() : saved_(gCurrentMds) {
  if (saved_ != nullptr) {
    noteType_ = saved_->NoteType;
    notePtr_ = saved_->NotePtr;
    options_ = saved_->DisplayOptions;
  }
}

TCurrentDataSetGuard::~TCurrentDataSetGuard() {
  if (IsCurrentSetAlive(saved_)) {
    gCurrentMds = saved_;
    if (saved_ != nullptr) saved_->DisplayOptions = options_;
    return;
  }
  // Closed while we looked elsewhere: open it again by its module, quietly.
  gCurrentMds = nullptr;
  try {
    SetMdsPtr(noteType_, notePtr_, options_, -1);
  } catch (...) {
  }
}

TCallLayerShell& callLayerShell() { return *gShell; }
void SetCallLayerShell(TCallLayerShell* shell) { gShell = shell != nullptr ? shell : &gNoActiveWindow; }

// ---- Start and end -----------------------------------------------------------------------------

int VrnInit() {
  gLastTick = Ticks();
  ParaMInt();
  gSearch.SearchList = gSearchArea.empty() ? nullptr : gSearchArea.data();
  gSearch.RangeStart = 1;
  gSearch.ErrorText.clear();
  gRef.Book = 0;
  gRef.Chapter = 1;
  gRef.Verse = 1;
  TCatalogueQueries& catalogue = *engineLinks().catalogue;
  const bool bible = catalogue.FindModuleType(ntVSN, 0);
  catalogue.EndAccess();
  return bible ? 0 : kDoInitUnopenable;
}

void VrnEnd() {
  // The buffered note edit is written while the module's map is still loaded.
  FinalNoteText();
  ShutDownAllDatabases();
  ReleaseEngineState();
  ResetVerseText();
  ResetBuffer();
}

TInt ETimer() {
  const std::int64_t now = Ticks();
  const std::int64_t elapsed = now - gLastTick;
  gLastTick = now;
  if (elapsed < 0 || elapsed > std::numeric_limits<TInt>::max()) return 0;
  return static_cast<TInt>(elapsed);
}

void Parserr(std::string& text) { text = gSearch.ErrorText; }
void SetParseError(const std::string& text) { gSearch.ErrorText = text; }

// ---- Module facts ------------------------------------------------------------------------------

TInt CodePage(TNoteType noteType, TNotePtr notePtr) {
  Select(noteType, notePtr, kCallerCodePage);
  return gCurrentMds->DBControl->VersionStd.CodePage;
}

std::uint8_t VrsAttr(TNoteType noteType, TNotePtr notePtr) {
  if (!Select(noteType, notePtr, kCallerVrsAttr) || gCurrentMds == nullptr) return 0;
  const TVersionStd& v = gCurrentMds->DBControl->VersionStd;
  std::uint8_t bits = 0;
  if (v.StrongsNumbers) bits |= 1;
  if (v.ReverseDisplay) bits |= 2;
  if (v.CaseSensitive) bits |= 4;
  if (v.FootnotesFlag) bits |= 8;
  if (v.AlternateFlag) bits |= 16;
  return bits;
}

TInt GetDataBaseHandle(TNoteType noteType, TNotePtr notePtr) {
  if (gBibleCtl == nullptr) return -1;
  TInt handle = -1;
  if (gBibleCtl->FindModuleType(noteType, notePtr) && gBibleCtl->GetModuleDBCode() == 1)
    handle = gBibleCtl->GetModuleHandle();
  gBibleCtl->EndAccess();
  return handle;
}

bool IsValidVersion(const std::string& directory) {
  std::string folder = directory;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  const std::string file = folder + "Version.Dat";
  TFileRec* block = nullptr;
  if (!VBOpen(file, 1, block) && !VBOpen(file, 1, block)) return false;
  std::uint8_t format = 0;
  int count = 1;
  const bool read = GetRec(&format, count, block) && count == 1;
  VBClose(block);
  return read && format > 5;
}

bool IsUserNoteSet(TNoteType noteType, TNotePtr notePtr) {
  if (gBibleCtl == nullptr || !gBibleCtl->FindModuleType(noteType, notePtr)) {
    if (gBibleCtl != nullptr) gBibleCtl->EndAccess();
    return true;
  }
  const std::string abr = gBibleCtl->GetModuleAbr();
  bool result = true;
  bool basic = false;
  for (const char* name : {"2Greek", "2Hebrew", "2Topic", "Notes"})
    if (CompareModuleAbr(abr, name) == 0) basic = true;
  if (!basic) {
    const std::uint8_t db = gBibleCtl->GetModuleDBCode();
    const std::string control = gBibleCtl->GetModuleNoteControlFile(noteType);
    const bool textWithoutControl = db == 0 && (control.empty() || !File_Exists(control));
    if (textWithoutControl || (db == 1 && Userlevel(1))) result = false;
  }
  gBibleCtl->EndAccess();
  return result;
}

bool DoElm(TNoteType noteType, TNotePtr notePtr, TInt words) {
  Select(noteType, notePtr, kCallerDoElm);
  bool result = true;
  if (!gSearch.PhraseMode || words <= 2) {
    result = false;
    if (gBibleCtl != nullptr && gBibleCtl->FindModuleType(noteType, notePtr)) result = gBibleCtl->GetModuleCombined();
    if (gBibleCtl != nullptr) gBibleCtl->EndAccess();
  }
  const TVersionStd& v = gCurrentMds->DBControl->VersionStd;
  if (v.FootnotesFlag || v.AlternateFlag) result = true;
  return result;
}

// ---- Verse text --------------------------------------------------------------------------------

std::string ConvertAnnotatedTextToExternalRTFFormat(const std::string& text) { return ReplaceString(text, "~cf", "\\cf"); }

namespace {
std::string gVerseTxtFailure;  // why the last VerseTxt answered 999
}  // namespace

const std::string& VerseTxtFailure() { return gVerseTxtFailure; }

int VerseTxt(TNoteType noteType, TNotePtr notePtr, TInt verse, std::uint8_t options, std::string& text, int style,
             bool isAlternate, const TAltVersion& alternates, bool noMarkup) {
  SetMdsPtr(noteType, notePtr, options, kCallerVerseTxt);
  text.clear();
  gVerseTxtFailure.clear();
  ResetBuffer();
  if (!VerseChk(verse)) {
    // A verse of the standard Bible that this module lacks keeps its place beside the others.
    if (verse < 1 || verse > kPlaceholderLastVerse) return kVerseTxtInvalid;
    text = std::to_string(verse) + "\\par ";
    return kVerseTxtDone;
  }
  try {
    MarkRst();
    Getext(verse);
    std::string abr;
    TCatalogueQueries& catalogue = *engineLinks().catalogue;
    if (catalogue.FindModuleType(noteType, notePtr)) abr = catalogue.GetModuleAbr();
    catalogue.EndAccess();
    const std::string tag = " \\!(" + abr + ")\\!";

    std::string label;
    switch (style) {
      case 0:
      case 6:
        Vrs2Ref(verse, 3, label);
        label = std::to_string(gRef.Verse);
        break;
      case 1:
      case 7:
      case 8:
        Vrs2Ref(verse, 1, label);
        break;
      case 2:
        Vrs2Ref(verse, 2, label);
        break;
      case 3:
      case 9:
        Vrs2Ref(verse, 3, label);
        break;
      case 10:
        Vrs2Ref(verse, 10, label);
        break;
      default:
        break;
    }
    text = "||";
    // Styles without a label of their own (above 10) still get the note mark and the blank.
    const bool labelled = style != 4 && style != 5;
    if (labelled) {
      label = NoteHighLight(label, verse);
      const TVersionStd& v = gCurrentMds->DBControl->VersionStd;
      if (!gConfigScreenReader && v.CodePage == 0 && IsNewParagraph(noteType, verse))
        label += v.ReverseDisplay ? std::string("\x14 ") : std::string(" \x14 ");
      else
        label += " ";
    }
    if (!label.empty()) label = "\\!" + label + "\\!";
    if (style == 6 || style == 7 || style == 9) label += tag;
    const TInt tokens = gTextArea.VerseData.empty() ? 0 : gTextArea.VerseData[0];
    if (BldVerse(noMarkup, noteType, notePtr, verse, tokens, text, label, isAlternate, alternates, options) != 0) {
      gVerseTxtFailure = LastBuildFailure();
      if (gVerseTxtFailure.empty()) gVerseTxtFailure = "DllCalls:VerseTxt - Verse " + std::to_string(verse) + " cannot be made";
      text.clear();
      return kVerseFailed;
    }
  } catch (const std::exception& e) {
    gVerseTxtFailure = e.what();
    StartupLog(e.what());
    text.clear();
    return kVerseFailed;
  }
  if (text.compare(0, 3, "|| ") == 0) text.erase(2, 1);
  if (style == 5) {
    DropVerseBars(text);
    return kVerseTxtDone;
  }
  text = ReplaceString(ReplaceString(text, "<<", "\\!"), ">>", "\\!");
  std::string packed;
  HTStr(text, packed);
  text = ConvertAnnotatedTextToExternalRTFFormat(packed);
  return kVerseTxtDone;
}

// ---- Characters --------------------------------------------------------------------------------

void ConvertToAnsiCharacters(TNoteType noteType, TNotePtr notePtr, const std::string& text, std::string& out) {
  out = text;
  if (notePtr == -1 || !Select(noteType, notePtr, kCallerConvert) || gCurrentMds == nullptr) return;
  if (gCurrentMds->DBControl->VersionStd.CodePage == 0 && !gConfigScreenReader) {
    out = ReplaceAll(std::move(out), "``", "\x93");
    out = ReplaceAll(std::move(out), "''", "\x94");
    out = ReplaceAll(std::move(out), " '", " \x91");
    out = ReplaceAll(std::move(out), "`", "\x91");
    out = ReplaceAll(std::move(out), "'", "\x92");
    if (callLayerShell().ActiveChildKind() != 1) {
      out = ReplaceAll(std::move(out), " \x92", " \x91");
      out = ReplaceAll(std::move(out), "\n\x92", "\n\x91");
    }
    if (noteType == ntVSN) out = ReplaceAll(std::move(out), "...", "\x85");
    out = ReplaceAll(std::move(out), "--", "\x97");
  }
  if (out.find("!!") != std::string::npos) out = RemoveDoubleBangs(out);
  out = ReplaceAll(std::move(out), "\",", ",\"");
  out = ReplaceAll(std::move(out), "# ", "#");
}

void WinMapStr(TNoteType noteType, TNotePtr notePtr, const std::string& text, std::string& out, int mode) {
  if (mode < 0 || mode > 4) {
    out = text;
    return;
  }
  const TCharTable& map = mode == 3 ? gDosToWinMap : mode == 4 ? gWinToDosMap : MapOf(noteType, notePtr, mode);
  std::string mapped(text.size(), '\0');
  for (std::size_t i = 0; i < text.size(); ++i) mapped[i] = static_cast<char>(map[static_cast<unsigned char>(text[i])]);
  if (mode == 0)
    ConvertToAnsiCharacters(noteType, notePtr, mapped, out);
  else
    out = std::move(mapped);
}

char WinMapChar(TNoteType noteType, TNotePtr notePtr, char character, int mode) {
  if (mode != 0 && mode != 2) return character;
  return static_cast<char>(MapOf(noteType, notePtr, mode)[static_cast<unsigned char>(character)]);
}

char WinMapKeyboardToAnsi(TNoteType noteType, TNotePtr notePtr, char character) {
  return static_cast<char>(GetTranslateTable(noteType, notePtr, 1)->KeyboardTable[static_cast<unsigned char>(character)]);
}

void Reverse(std::string& text, int chars, int tokens) {
  if (chars == 1) text = ReverseString(text);
  if (tokens != 1) return;
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  std::string out;
  for (auto it = words.rbegin(); it != words.rend(); ++it) {
    if (!out.empty()) out += ' ';
    out += *it;
  }
  text = out;
}

bool ReadTokenFile(TNoteType noteType, TNotePtr notePtr, TInt w, std::string& word) {
  word.clear();
  Select(noteType, notePtr, kCallerReadTokenFile);
  TMds& set = *gCurrentMds;
  if (w < 0 || w >= set.WordCount) return false;
  ReadFil(w);
  word = set.CurrentWord;
  const TVersionStd& v = set.DBControl->VersionStd;
  if (!v.CaseSensitive && gWordIndexEntry.WordLength < 0 && !word.empty()) {
    const bool capitalWord = word == "LORD" || word == "GOD";
    if (!capitalWord || v.FoldAllCaps == 1) word[0] = ToLower(noteType, notePtr, word[0]);
  }
  return !word.empty();
}

// ---- References --------------------------------------------------------------------------------

TInt RefToVrs(TNoteType noteType, TNotePtr notePtr, const std::string& reference) {
  Select(noteType, notePtr, kCallerRefToVrs);
  return Ref2Vrs(reference);
}

void VrsToRef(TNoteType noteType, TNotePtr notePtr, TInt verse, std::string& text, int style) {
  TCurrentDataSetGuard keep;
  Select(noteType, notePtr, kCallerVrsToRef);
  Vrs2Ref(verse, style, text);
}

namespace {
// The verse's reference in style 3; false for a verse the module lacks.
bool FillReference(TNoteType noteType, TNotePtr notePtr, TInt verse, int caller) {
  Select(noteType, notePtr, caller);
  std::string text;
  Vrs2Ref(verse, 3, text);
  return VerseChk(verse);
}
}  // namespace

TInt RefBook(TNoteType noteType, TNotePtr notePtr, TInt verse) {
  return FillReference(noteType, notePtr, verse, kCallerRefBook) ? gRef.Book + 1 : 0;
}

TInt RefChpr(TNoteType noteType, TNotePtr notePtr, TInt verse) {
  return FillReference(noteType, notePtr, verse, kCallerRefChpr) ? gRef.Chapter : 0;
}

TInt RefVerse(TNoteType noteType, TNotePtr notePtr, TInt verse) {
  return FillReference(noteType, notePtr, verse, kCallerRefVerse) ? gRef.Verse : 0;
}

int GetRange(TNoteType noteType, TNotePtr notePtr, const std::string& text, TInt& last, TInt& first) {
  TCurrentDataSetGuard keep;
  return _GetRange(noteType, notePtr, text, first, last);
}

namespace {
struct EngineAnswers final : plat::EngineServices {
  int GetCdType() override { return gBibleCtl != nullptr ? gBibleCtl->GetCdType() : 8; }
  std::string Parserr() override { return gSearch.ErrorText; }
};
EngineAnswers gEngineAnswers;
}  // namespace

void InstallEngineServices() { plat::hooksExt().engine = &gEngineAnswers; }

void ResetCallLayer() {
  gLastTick = 0;
  gSearch.ErrorText.clear();
  gShell = &gNoActiveWindow;
}

int ModuleWindowsCodePage(TNoteType noteType, TNotePtr notePtr) {
  return plat::rtf::CharsetCodePage(GetTranslateTable(noteType, notePtr, 1)->FontCharSet);
}

bool TypedTextToCodePage(const std::string& utf8, int codePage, std::string& out, std::string& why,
                         std::string* character) {
  out.clear();
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t at = i;
    char32_t cp = 0;
    if (!plat::NextUtf8(utf8, i, cp) || i == at) {
      why = "\"" + utf8 + "\" is not UTF-8 text";
      if (character) character->clear();
      return false;
    }
    const std::string one = utf8.substr(at, i - at);
    const std::optional<std::string> converted = plat::Utf8ToCodePage(one, codePage);
    if (!converted && !plat::CodePageToUtf8("a", codePage)) {
      why = "\"" + utf8 + "\" is not UTF-8 text";  // a code page the system cannot convert
      if (character) character->clear();
      return false;
    }
    if (!converted) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04lX", static_cast<unsigned long>(cp));
      why = "the character " + one + " (" + code + ") of \"" + utf8 + "\" is not in the module's code page " +
            std::to_string(codePage);
      if (character) *character = one;
      return false;
    }
    out += *converted;
  }
  return true;
}

bool TypedTextToModule(const std::string& utf8, TNoteType noteType, TNotePtr notePtr, std::string& out,
                       std::string& why, std::string* character) {
  std::string windows;
  if (!TypedTextToCodePage(utf8, ModuleWindowsCodePage(noteType, notePtr), windows, why, character)) return false;
  WinMapStr(noteType, notePtr, windows, out, 2);
  return true;
}

bool TypedBoxText(const std::string& utf8, int codePage, const std::string& module, std::string& out) {
  std::string why, character;
  if (TypedTextToCodePage(utf8, codePage, out, why, &character)) return true;
  constexpr int kMsgInvalidCharacter = 80;
  std::string shown;
  ErrMsgRtn(kMsgInvalidCharacter, character.empty() ? why : TypedCharacterMissing(character, module, codePage), shown);
  return false;
}

std::string TypedCharacterMissing(const std::string& character, const std::string& module, int codePage) {
  std::size_t i = 0;
  char32_t cp = 0;
  char code[16] = "?";
  if (plat::NextUtf8(character, i, cp)) std::snprintf(code, sizeof code, "U+%04lX", static_cast<unsigned long>(cp));
  return std::string(code) + ", which the code page " + std::to_string(codePage) + " of " +
         (module.empty() ? std::string("the module") : module) + " does not hold";
}
