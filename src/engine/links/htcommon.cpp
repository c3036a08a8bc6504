#include "engine/links/htcommon.h"

#include <algorithm>
#include <vector>

#include "engine/catalogue/biblectl.h"
#include "engine/text/callayer.h"
#include "engine/links/dictionary.h"
#include "engine/links/hypertext.h"
#include "engine/enginestate.h"
#include "engine/text/engstrings.h"
#include "engine/text/markup.h"
#include "engine/data/mds.h"
#include "engine/notes/notecalls.h"
#include "engine/notes/noterich.h"
#include "engine/text/passagelist.h"
#include "engine/catalogue/vocabulary.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"

namespace {

THtCommonHooks gHtHooks;

constexpr TInt kLastStandardVerse = 31102;
constexpr std::uint16_t kEscapeRows = 0x900, kRichCopyRow = 0x80, kBracketRows = 0x10;

// The module's code page from the catalogue; 0 when it is not there.
TInt CatalogueCodePage(TNoteType noteType, TNotePtr notePtr) {
  if (gBibleCtl == nullptr) return 0;
  TCatalogueCursorGuard cursor;
  if (!gBibleCtl->FindModuleType(noteType, notePtr)) return 0;
  return gBibleCtl->GetModuleCodePage();
}

bool IsGreekOrHebrew(TInt codePage) { return codePage == 4 || codePage == 5; }

// Leaves the point sizes for the registrar (-1 keeps the last ones) and registers the rows.
void RegisterRows(TNoteType noteType, TNotePtr notePtr, TInt size, TInt size2) {
  if (size != -1) gReps.Size = size;
  if (size2 != -1) gReps.Size2 = size2;
  if (const auto& rows = NoteRichHooks().HTStrings) rows(noteType, notePtr, false);
}

void RecordDisplayMode(int mode) {
  if (gHtHooks.DisplayMode) gHtHooks.DisplayMode(mode);
}

void Append(TVerseListArray& out, TInt verse) {
  out.push_back(verse);
  out[0] = static_cast<TInt>(out.size() - 1);
}

bool IsVerse(TInt v) { return v >= 1 && v <= kLastStandardVerse; }

}  // namespace

THtCommonHooks& HtCommonHooks() { return gHtHooks; }
void ResetHtCommonHooks() { gHtHooks = THtCommonHooks{}; }

bool HTPARSE(const std::string& text, Tht& link, TNoteType noteType, TInt verse, TNotePtr notePtr) {
  if ((noteType == ntNTS || noteType == ntVSN) && verse != -1) {
    const bool known = gBibleCtl != nullptr && [&] {
      TCatalogueCursorGuard cursor;
      return gBibleCtl->FindModuleType(noteType, notePtr);
    }();
    if (noteType == ntNTS || !known)
      RefBook(ntVSN, gMainVersion, verse);
    else
      RefBook(noteType, notePtr, verse);
  }
  if (!HTGet(text, link, noteType, notePtr, verse)) return false;
  if ((link.VerseList.empty() || link.VerseList[0] < 1) && link.NoteNmbr > 0)
    link.VerseList = TVerseListArray{1, link.NoteNmbr};
  return true;
}

void ExpandVerseList(const TVerseListArray& linkList, TVerseListArray& out) {
  if (out.empty()) out.push_back(0);
  // The count in element 0 decides where appending goes; one that does not match the array
  // is mended first.
  const TInt held = static_cast<TInt>(out.size() - 1);
  if (out[0] < 0 || out[0] > held) out[0] = held;
  out.resize(static_cast<std::size_t>(out[0]) + 1);
  if (linkList.empty() || linkList[0] < 1) return;
  const TInt count = std::min<TInt>(linkList[0], static_cast<TInt>(linkList.size() - 1));
  for (TInt i = 1; i <= count; ++i) {
    const TInt entry = linkList[static_cast<std::size_t>(i)];
    if (entry != 0) {
      Append(out, entry);
      continue;
    }
    // A 0 stands for the verses between its neighbours only when both are verses in order.
    if (i == 1 || i == count) continue;
    const TInt a = linkList[static_cast<std::size_t>(i - 1)], b = linkList[static_cast<std::size_t>(i + 1)];
    if (!IsVerse(a) || !IsVerse(b) || a >= b) continue;
    for (TInt v = a + 1; v < b; ++v) Append(out, v);
  }
}

void HTCOPY(TVerseListArray& list, const Tht& link) {
  if (link.VerseList.empty() || link.VerseList[0] < 1) return;
  ExpandVerseList(link.VerseList, list);
}

std::uint16_t DisplayModeMask(int displayMode, TInt codePage, bool extraBit) {
  if (displayMode == kDisplayEditorCopy) return 0x400;
  int mode = displayMode;
  if ((codePage == 3 || codePage == 10) && mode >= 0 && mode <= 3) mode += 5;
  std::uint16_t mask = 0;
  switch (mode) {
    case 0: mask = 0x3A; break;
    case 1: mask = 0x68; break;
    case 2: mask = 0x69; break;
    case 3: mask = 0xB8; break;
    case 5: mask = 0x0A; break;
    case 6: mask = 0x48; break;
    case 7: mask = 0x49; break;
    case 8: mask = 0x88; break;
    default: break;
  }
  mask |= extraBit ? kEscapeRows | kRichCopyRow : kEscapeRows;
  if (codePage == 4) mask &= static_cast<std::uint16_t>(~kBracketRows);
  return mask;
}

TInt HTXTBOX(TNoteType noteType, TNotePtr notePtr, int displayMode, TInt mask, bool extraBit, TInt size,
             TInt size2) {
  RegisterRows(noteType, notePtr, size, size2);
  RecordDisplayMode(displayMode);
  const std::uint16_t selected = DisplayModeMask(displayMode, CatalogueCodePage(noteType, notePtr), extraBit);
  HTSelect(selected);
  return static_cast<TInt>((static_cast<std::uint32_t>(mask) & 0xFFFF0000u) | selected);
}

std::uint16_t HTPRT(TNoteType noteType, TNotePtr notePtr) {
  RegisterRows(noteType, notePtr, gOpt.FontSize, gOpt.FixedFontSize);
  RecordDisplayMode(kDisplayPrint);
  return HTSelect(4);
}

void FmtTitle(TNotePtr versionPtr, TNoteType noteType, TNotePtr, std::string& title, TInt number) {
  switch (noteType) {
    case ntGRK:
    case ntTPC:
      title = std::to_string(number);
      return;
    case ntHEB:
      title = "0" + std::to_string(number);
      return;
    case ntNTS:
    case ntVSN: {
      const int style = gHtHooks.VerseReferenceFormat ? gHtHooks.VerseReferenceFormat() : 1;
      std::string reference;
      VrsToRef(ntVSN, versionPtr, number, reference, style);
      if (IsGreekOrHebrew(CodePage(ntVSN, versionPtr)))
        title = reference;
      else
        WinMapStr(ntVSN, versionPtr, reference, title, 0);
      return;
    }
    default:
      return;
  }
}

void MapVerseToAnsiFont(TNoteType noteType, TNotePtr notePtr, std::string& text) {
  if (!IsGreekOrHebrew(CodePage(noteType, notePtr))) {
    std::string mapped;
    WinMapStr(noteType, notePtr, text, mapped, 0);
    text = mapped;
    return;
  }
  if (const std::size_t at = text.find('\x14'); at != std::string::npos) text[at] = '\xB6';
}

void MapNoteToAnsiFont(TNoteType noteType, TNotePtr notePtr, const std::string& text, std::string& result,
                       int kind) {
  result = text;
  if (kind == 1) {
    std::string dos;
    WinMapStr(noteType, notePtr, text, dos, 3);
    ConvertToAnsiCharacters(noteType, notePtr, dos, result);
  } else if (kind == 3) {
    WinMapStr(noteType, notePtr, text, result, 0);
  } else {
    ConvertToAnsiCharacters(noteType, notePtr, text, result);
  }
}

void GetEditBoxText(const std::string& text, std::string& result) {
  SetMdsPtr(ntVSN, gMainVersion, gDisplayOptions, -1);
  WinMapStr(ntVSN, gMainVersion, VBTrim(text), result, 2);
}

bool IsFootNote(const std::string& token, TNoteType noteType, TNotePtr notePtr) {
  if (token.size() < 3 || token.front() != '{' || token.back() != '}') return false;
  const std::uint8_t classes = IsType(token.substr(1, token.size() - 2), noteType, notePtr);
  return (classes & ~(2 | 4)) == 0;
}

bool ReadsAsLink(const std::string& run) {
  std::string text = run;
  HTExtrct(text);
  std::vector<std::string> words;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t end = std::min(text.find(' ', i), text.size());
    if (end > i) words.push_back(text.substr(i, end - i));
    i = end + 1;
  }
  if (words.empty()) return false;
  std::string command = words[0];
  if (const std::size_t underscore = command.find('_'); underscore != std::string::npos) command.erase(underscore);
  const int code = NoteCmd(command);
  if (code == 0 || code == 1) return true;
  if (code == 2) return false;
  if (text.find('#') != std::string::npos) return true;
  std::string last = words.back();
  if (words.size() > 2 && words[words.size() - 2] == "@@") last = words[words.size() - 3];
  if (const std::size_t mark = last.find_last_not_of("0123456789"); mark != std::string::npos) {
    // "G-3056" and "H_430" name an entry by its number; "Gen.1.1" is a reference, no entry.
    const char c = last[mark];
    const bool entry = c == '-' || c == '_' || (c == '.' && last.find_first_of("0123456789") > mark);
    if (!entry) return false;
    last.erase(0, mark + 1);
  }
  return !last.empty();
}
