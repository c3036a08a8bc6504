#include "engine/search/callsearch.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <memory>

#include "engine/text/callayer.h"
#include "engine/codecs/crc.h"
#include "engine/codecs/crush.h"
#include "engine/data/datafiles.h"
#include "engine/enginestate.h"
#include "engine/text/engstrings.h"
#include "engine/versions/fontcontrol.h"
#include "engine/text/markup.h"
#include "engine/data/mds.h"
#include "engine/notes/notes.h"
#include "engine/text/passagelist.h"
#include "engine/text/references.h"
#include "engine/search/search.h"
#include "engine/text/versetext.h"
#include "engine/catalogue/vocabulary.h"
#include "foundation/common.h"
#include "foundation/messages/errors.h"
#include "foundation/messages/startuplog.h"
#include "foundation/vrntypes.h"

namespace {

constexpr int kCallerSearchRg = 21, kCallerSearchPh = 22, kCallerSearchWd = 23, kCallerVerseSch = 25,
              kCallerVerseSchMain = 26, kCallerWordSX = 30;

// The word wheel's walk.
struct TSoundWalk {
  char First = 0;
  TInt Key = 0;
  TInt Record = -1;  // the record before the next one to look at
} gSoundWalk;

// The codecs' own work records.
std::unique_ptr<TCrushWork> gCrushWork;
std::unique_ptr<TExpandWork> gExpandWork;

std::string gSearchText;  // VerseHit's text buffer

TMds& Current() {
  if (gCurrentMds == nullptr) Signal("DLLCalls:Search - No Current Data Set");
  return *gCurrentMds;
}

}  // namespace

// ---- Search ---------------------------------------------------------------------------------

int SearchWd(TNoteType noteType, TNotePtr notePtr, std::uint8_t options, const std::string& query,
             TVerseListArray& list) {
  SetMdsPtr(noteType, notePtr, options, kCallerSearchWd);
  return DoSearch(query, list, 0);
}

int SearchPh(TNoteType noteType, TNotePtr notePtr, std::uint8_t options, const std::string& query,
             TVerseListArray& list) {
  SetMdsPtr(noteType, notePtr, options, kCallerSearchPh);
  return DoSearch(query, list, 1);
}

bool SearchRg(TNoteType noteType, TNotePtr notePtr, const std::string& rangeText, const std::string& keywords,
              TInt& first, TInt& last) {
  SetMdsPtr(noteType, notePtr, gDisplayOptions, kCallerSearchRg);
  const std::string text = Lower(noteType, notePtr, rangeText);
  const std::string keys = Lower(noteType, notePtr, keywords);
  const TVersionStd& v = Current().DBControl->VersionStd;
  TInt start = 0, end = 0;
  auto parse = [&]() { return _GetRange(noteType, notePtr, text, start, end) == 0; };
  bool ok = true;
  const std::string t = DllMisc::Token(text + " ", 1);
  if (!DllMisc::Token(text + " ", 2).empty() || t.empty()) {
    ok = parse();
  } else {
    auto prefixOf = [&](int n) {
      const std::string k = DllMisc::Token(keys + " ", n);
      return !k.empty() && k.compare(0, t.size(), t) == 0;
    };
    const TInt nt = v.FirstNTVerse > 0 ? v.FirstNTVerse : v.NumberOfVerses + 1;
    if (prefixOf(1)) {
      start = 1;
      end = v.NumberOfVerses;
    } else if (prefixOf(2)) {
      start = 1;
      end = nt - 1;
    } else if (prefixOf(3)) {
      start = nt;
      end = v.NumberOfVerses;
    } else {
      ok = parse();
    }
  }
  if (!ok) return false;
  gSearch.RangeStart = start;
  gSearch.RangeEnd = end;
  first = start;
  last = end;
  return true;
}

namespace {

// Strong's tokens that are no hits leave the decoded verse (token and marker arrays).
void DropStrongsTokens() {
  const TVersionStd& v = Current().DBControl->VersionStd;
  TInt* t = gTextArea.VerseData.data();
  std::uint8_t* marks = gTextArea.VerseMarkers.data();
  const TInt n = t[0];
  TInt kept = 0;
  for (TInt i = 1; i <= n; ++i) {
    if (t[i] >= v.StrongsBase && !marks[i]) continue;
    ++kept;
    t[kept] = t[i];
    marks[kept] = marks[i];
  }
  for (TInt i = kept + 1; i <= n; ++i) marks[i] = 0;
  t[0] = kept;
}

}  // namespace

namespace {

std::string gLastDamage;  // the damage text shown last by VerseSch

// A verse of a damaged module is a failure, not a verse without hits: its text (which names
// the file) is shown and logged, once while the same damage comes back verse after verse.
int VerseDamaged(const std::string& text) {
  if (text != gLastDamage) {
    gLastDamage = text;
    SignalContinue(text);
  }
  return kVerseSchTextFailed;
}

}  // namespace

int VerseSch(TNoteType noteType, TNotePtr notePtr, TInt verse, std::uint8_t options, std::string& text,
             const TVerseListArray& search, int style, int mode, bool noMarkup) {
  SetMdsPtr(noteType, notePtr, options, kCallerVerseSch);
  if (!VerseChk(verse)) return kVerseSchInvalid;
  try {
    SrchLoad(search, mode != 0);
  } catch (const VrnError& e) {
    // A damaged saved search matches nothing; the window that shows it goes on.
    StartupLog(e.what());
    return kVerseSchNoMatch;
  }
  TInt hits = 0;
  try {
    Getext(verse);
    hits = CheckTxt();
  } catch (const std::exception& e) {
    return VerseDamaged(e.what());
  }
  if (hits == 0) return kVerseSchNoMatch;
  if (mode == 0) return kVerseSchMatch;
  TMds& m = Current();
  const TVersionStd& v = m.DBControl->VersionStd;
  if (v.StrongsNumbers && !(options & 1)) {
    DropStrongsTokens();
    CheckTxt();
  }
  ResetBuffer();
  std::string label;
  if (noteType <= 2) {
    label = GetModuleSuffix(noteType) + std::to_string(verse - 1);
    text += "||";
  } else if (noteType == 4 || noteType == 5) {
    TMds* noteSet = gCurrentMds;
    if (noteType == 4) SetMdsPtr(5, gMainVersion, options, kCallerVerseSchMain);
    std::string reference;
    Vrs2Ref(verse, style, reference);
    label = "\\!" + reference + "\\!";
    text += "||";
    label = NoteHighLight(label, verse) + " ";
    if (noteType == 4) {
      SetMdsPtr(noteType, notePtr, options, -1);
      if (gCurrentMds != noteSet) Signal("DLLCalls:VerseSch - Error on Database Handle " + std::to_string(m.ModuleHandle));
    }
  }
  // A note or topic shows only the passages around its hits.
  if (noteType <= 2 || noteType == 4) NoteSearchExtract();
  const int r = BldVerse(noMarkup, noteType, notePtr, verse, gTextArea.VerseData[0], text, label, true, {}, options);
  if (r != 0) return LastBuildFailure().empty() ? kVerseSchTextFailed : VerseDamaged(LastBuildFailure());
  text = ReplaceString(text, "\\\\", "\\@");
  text = ReplaceString(ReplaceString(text, "<<", "\\!"), ">>", "\\!");
  std::string out;
  HTStr(text, out);
  text = ConvertAnnotatedTextToExternalRTFFormat(out);
  return kVerseSchMatch;
}

int VerseHit(TNoteType noteType, TNotePtr notePtr, TInt verse, const TVerseListArray& search, std::uint8_t options) {
  TMds* set = gCurrentMds;
  const std::uint8_t saved = set != nullptr ? set->DisplayOptions : 0;
  gSearchText.clear();
  const int r = VerseSch(noteType, notePtr, verse, options, gSearchText, search, 1, 0, true);
  if (set != nullptr && gCurrentMds == set) set->DisplayOptions = saved;
  return r;
}

int WordSX(TNoteType noteType, TNotePtr notePtr, std::string& word, bool first) {
  SetMdsPtr(noteType, notePtr, gDisplayOptions, kCallerWordSX);
  TMds& m = Current();
  if (first) {
    FixWord(word);
    gSoundWalk.First = word.empty() ? 0 : word[0];
    gSoundWalk.Key = Soundex(word);
    word = word.substr(0, 1);
    bool found = false;
    gSoundWalk.Record = Find(word, found) - 257 - 1;
    return 0;
  }
  while (true) {
    ++gSoundWalk.Record;
    if (gSoundWalk.Record < 0) gSoundWalk.Record = 0;
    if (gSoundWalk.Record >= m.WordCount) return 1;
    ReadFil(gSoundWalk.Record);
    if (m.CurrentWord.empty() || m.CurrentWord[0] != gSoundWalk.First) return 2;
    if (Soundex(m.CurrentWord) != gSoundWalk.Key) continue;
    word = m.CurrentWord;
    return 0;
  }
}

// ---- Fonts ----------------------------------------------------------------------------------

void GetDefaultFontName(std::uint8_t codePage, std::string& name) {
  name = codePage < gFontNames.size() ? gFontNames[codePage] : gDefaultFontName;
  if (gCurrentMds != nullptr && gCurrentMds->DBControl->VersionStd.CodePage == codePage) {
    const TFontControl* f = GetTranslateTable(gCurrentMds->NoteType, gCurrentMds->NotePtr, 1);
    if (!f->FontName.empty()) name = f->FontName;
  }
}

TFontCharSet GetDefaultFontCharSet(std::uint8_t codePage) {
  if (gCurrentMds == nullptr || gCurrentMds->DBControl->VersionStd.CodePage != codePage) return 1;
  return GetTranslateTable(gCurrentMds->NoteType, gCurrentMds->NotePtr, 1)->FontCharSet;
}

void SetDefaultFont(std::uint8_t codePage, TEngineFont& font) {
  GetDefaultFontName(codePage, font.Name);
  font.CharSet = GetDefaultFontCharSet(codePage);
}

void SetFontForControl(TNoteType noteType, TNotePtr notePtr, TEngineFont& font) {
  const TFontControl* f = GetTranslateTable(noteType, notePtr, 1);
  font.Name = f->FontName.empty() ? gOpt.FontName : f->FontName;
  font.CharSet = f->FontCharSet;
}

// ---- Codecs and utilities -------------------------------------------------------------------

void Crush_I() {
  if (!gCrushWork) gCrushWork = std::make_unique<TCrushWork>();
  initCrush(*gCrushWork);
}

int Crush_W(const std::uint8_t* source, int& sourceLength, std::uint8_t* dest, bool final, int& destLength) {
  if (sourceLength < 0 || sourceLength >= 65536 || destLength < 0 || destLength >= 65536) return -1;
  if (!gCrushWork) Crush_I();
  return crush(source, sourceLength, dest, destLength, *gCrushWork, final);
}

void Expand_I() {
  if (!gExpandWork) gExpandWork = std::make_unique<TExpandWork>();
  initExpandCrush(*gExpandWork);
}

int Expand_W(const std::uint8_t* source, int& sourceLength, std::uint8_t* dest, bool final, int& destLength) {
  if (sourceLength < 0 || sourceLength >= 65536 || destLength < 0 || destLength >= 65536) return -1;
  if (!gExpandWork) Expand_I();
  return expandCrush(source, sourceLength, dest, destLength, *gExpandWork, final);
}

TWord VBCRC(const void* buffer, int length, TWord start) {
  if (length < 0 || length >= 65536) return 0;
  return crc(buffer, length, start);
}

std::int64_t FreeSpace(const std::string& folder) {
  struct statvfs s {};
  if (statvfs(folder.empty() ? "/" : folder.c_str(), &s) != 0) return -1;
  return static_cast<std::int64_t>(s.f_bavail) * static_cast<std::int64_t>(s.f_frsize) / 1024;
}

namespace {
// ASCII and the Windows-1252 letter pairs.
unsigned char FoldLower(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<unsigned char>(c + 32);
  if (c == 0x8A || c == 0x8C || c == 0x8E) return static_cast<unsigned char>(c + 16);
  if (c == 0x9F) return 0xFF;
  return c;
}
unsigned char FoldUpper(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) return static_cast<unsigned char>(c - 32);
  if (c == 0x9A || c == 0x9C || c == 0x9E) return static_cast<unsigned char>(c - 16);
  if (c == 0xFF) return 0x9F;
  return c;
}
}  // namespace

int SysCompare(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int d = FoldLower(static_cast<unsigned char>(a[i])) - FoldLower(static_cast<unsigned char>(b[i]));
    if (d != 0) return d < 0 ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

std::string SysLower(const std::string& text) {
  std::string s = text;
  for (char& c : s) c = static_cast<char>(FoldLower(static_cast<unsigned char>(c)));
  return s;
}

std::string SysUpper(const std::string& text) {
  std::string s = text;
  for (char& c : s) c = static_cast<char>(FoldUpper(static_cast<unsigned char>(c)));
  return s;
}

void ResetCallSearch() {
  gSoundWalk = TSoundWalk{};
  gCrushWork.reset();
  gExpandWork.reset();
  gSearchText.clear();
  gLastDamage.clear();
}
