#include "shell/documents/htstrings.h"

#include <algorithm>

#include "engine/catalogue/biblectl.h"
#include "engine/data/mds.h"
#include "engine/enginehooks.h"
#include "engine/enginestate.h"
#include "engine/notes/noterich.h"
#include "engine/search/callsearch.h"
#include "engine/text/markup.h"
#include "engine/versions/dbcontrol.h"
#include "foundation/config/configur.h"
#include "foundation/messages/errors.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"

namespace {

TInt gLastSize = 0, gLastSize2 = 0;
bool gKeysChecked = false;

const std::string kChr29(1, '\x1D'), kChr31(1, '\x1F');

bool ProjectorMode() {
  const eng::UiState* ui = eng::engineHooks().uiState;
  return ui != nullptr && ui->ProjectorMode();
}

// Selects the module and reads its header's code page; false when it cannot be selected.
bool ModuleCodePage(TNoteType noteType, TNotePtr notePtr, TInt& codePage) {
  if (gBibleCtl == nullptr) return false;
  const bool same = gCurrentMds != nullptr && gCurrentMds->NoteType == noteType && gCurrentMds->NotePtr == notePtr;
  if (!SetMdsPtr(noteType, notePtr, same ? gCurrentMds->DisplayOptions : 0, -1) || gCurrentMds == nullptr)
    return false;
  codePage = gCurrentMds->DBControl->VersionStd.CodePage;
  return true;
}

bool IsUnicodeCodePage(TInt codePage) { return codePage == 3 || codePage == 11 || codePage == 12; }

void CheckKeys() {
  for (int i = 0; i <= std::min(gReps.LastIndex, kRepsSlots - 1); ++i) {
    const std::string& key = gReps.Entries[static_cast<std::size_t>(i)].Key;
    if (key.size() != 1) continue;
    const char c = key[0];
    if (c == '\x1D' || c == '\x1F' || c == kBoldRunKey || c == '[' || c == '\\' || c == ']' || c == '{' ||
        c == '}')
      continue;
    SignalContinue("TextBox:HtStrings - Invalid SearcString <" +
                   std::to_string(static_cast<unsigned char>(c)) + ">");
  }
}

}  // namespace

void ResetHTStrings() {
  gLastSize = 0;
  gLastSize2 = 0;
  gKeysChecked = false;
}

void GetNormalTextFontSize(TInt size, std::string& code) { code = "\\fs" + std::to_string(2 * size) + " "; }

void GetFootNoteFontSize(TInt size, std::string& code) {
  if (gConfigScreenReader || ProjectorMode())
    GetNormalTextFontSize(size, code);
  else
    code = "\\fs" + std::to_string((4 * size + 2) / 3) + " ";
}

void GetFont(TInt codePage, std::string& name, int& size, TFontCharSet& charSet, bool& bold) {
  const auto page = static_cast<std::uint8_t>(codePage);
  GetDefaultFontName(page, name);
  if (!name.empty()) {
    charSet = GetDefaultFontCharSet(page);
  } else {
    name = gOpt.FontName;
    charSet = gOpt.FontCharSet;
  }
  size = gOpt.FontSize;
  bold = codePage == 0 && (gOpt.FontStyle & kFontBold) != 0;
  if (codePage == 5) size = std::max(size, 15);
}

void HTStrings(TInt size, TInt size2, bool useFont4, TNoteType noteType, TNotePtr notePtr) {
  using namespace htmode;
  const std::string bold = (gOpt.FontStyle & kFontBold) ? "\\b1 " : "\\b0 ";
  TInt codePage = 0;
  const bool selected = ModuleCodePage(noteType, notePtr, codePage);
  std::string f = (selected && codePage != 0 && codePage != 4 && codePage != 5 ? "\\f10 " : "\\f1 ") + bold;

  if (size == -1) size = gLastSize;
  gLastSize = size;
  if (size2 == -1) size2 = gLastSize2;
  gLastSize2 = size2;
  gReps.Size = size;
  gReps.Size2 = size2;

  std::string fn, n;
  GetFootNoteFontSize(size, fn);
  GetNormalTextFontSize(size, n);
  const std::string h = "\\b1 \\fs" + std::to_string((22 * size + 9) / 10) + " ";
  const std::string s2 = "\\fs" + std::to_string(2 * size2) + " ";
  if (useFont4) {
    n = s2;
    f = "\\f4 " + bold;
  }
  const std::string z = "\\fs0  " + n;
  const std::string fnN = f + n;

  HTClr();
  // Font fragment k belongs to font state k: 1 normal, 2 footnote, 3 heading (the sizes the
  // row kinds 1, 2 and 3 switch to); fragment 2 is also the one written inside braces.
  gReps.FontFragments = {n, fn, h};

  HTRep(kSnippet, "\\\\", "", "", 0);
  HTRep(kSnippet, "\\%", "", "", 0);
  HTRep(kSnippet, "\\@", "", "", 0);
  HTRep(kSnippet, "\\!", "", "", 0);
  HTRep(kSnippet, "\\$", "", "", 0);
  HTRep(kSnippet, kChr31, fnN + "... ", " ...\\par ", 1);

  HTRep(kParagraphs, "||", "\\li360\\fi-360 " + fnN, "\\par ", 1);
  HTRep(kParagraphs, "|*", "\\li360\\fi-360 " + fnN, "\\par ", 1);
  HTRep(kParagraphs, "\\$", h, fnN, 3);
  HTRep(kParagraphs, kChr31, " ", " ", 0);

  HTRep(kRichCopy, "\\\\", "\\b1 ", "\\b0 ", 0);
  HTRep(kRichCopy, "||", fnN, "", 0);
  HTRep(kRichCopy, "\\_", "\\ul1 \\b1 ", "\\ul0 \\b0 ", 0);
  HTRep(kRichCopy, "\\page", "\\page", "\\page", 0);
  HTRep(kRichCopy, "\\$", h, fnN, 3);
  HTRep(kRichCopy, kChr31, " ", " ", 0);

  HTRep(kEditorCopy, "||", "", "", 0);

  HTRep(kPlain, "\\\\", "", "", 0);
  HTRep(kPlain, "||", "", "", 0);
  HTRep(kPlain, "\\_", "", "", 0);
  HTRep(kPlain, "\\~", "~", "~", 0);
  HTRep(kPlain, "\\;", "", "", 0);
  HTRep(kPlain, "\\^", "^", "^", 0);
  for (const std::string& key : {std::string("\\&"), std::string("\\page"), std::string("\\."), std::string("\\:"),
                                 std::string("\\+"), std::string("\\-"), std::string("\\="), std::string("\\!"),
                                 kChr29, std::string("\\$")})
    HTRep(kPlain, key, "", "", 0);

  HTRep(kListReset, "||", fnN, "", 1);

  HTRep(kBrackets, "[[", "[[", "[[", 0);
  HTRep(kBrackets, "]]", "]]", "]]", 0);
  HTRep(kBrackets, "[", "\\i1 ", "\\i1 ", 0);
  HTRep(kBrackets, "]", "\\i0 ", "\\i0 ", 0);

  if (!(selected && IsUnicodeCodePage(codePage))) {
    if (gConfigScreenReader) {
      HTRep(kBraces, "{", fn + "\\{", fn + "\\{", 0);
      HTRep(kBraces, "}", "\\}" + n, "\\}" + n, 0);
    } else {
      HTRep(kBraces, "{", fn + "\\i1 \\{", fn + "\\i1 \\{", 4);
      HTRep(kBraces, "}", "\\}\\i0 " + n, "\\}\\i0 ", 5);
    }
  }

  HTRep(kFormat, "\\\\", "\\cf18 ", "\\cf17 ", 0);
  HTRep(kFormat, "\\_", "\\ul1 \\cf18 ", "\\cf17 \\ul0 ", 0);
  HTRep(kFormat, "\\%", "\\ul1 ", "\\ul0 ", 0);
  HTRep(kFormat, "\\@", "\\i1 ", "\\i0 ", 0);
  HTRep(kFormat, "\\!", fn, n, 2);
  HTRep(kFormat, "\\:", "\\f", f, 0);
  HTRep(kFormat, "\\.", "\\f10 ", f, 0);
  HTRep(kFormat, "\\-", s2 + "\\f4 ", s2 + "\\f4 ", 0);
  HTRep(kFormat, "\\+", fnN, fnN, 0);
  HTRep(kFormat, "\\=", fnN, fnN, 0);
  HTRep(kFormat, "\\&", "\\par ", "\\par ", 0);
  HTRep(kFormat, "\\page", "\\page", "\\page", 0);
  HTRep(kFormat, kChr29, z, z, 0);
  HTRep(kFormat, "\\$", h, "\\b0 " + n, 3);

  HTRep(kScriptFonts, "\\~", "\\f3 ", f, 0);
  HTRep(kScriptFonts, "\\^", "\\f2 ", f, 0);
  HTRep(kScriptFonts, "\\;", "\\i1 ", "\\i0 ", 0);
  HTRep(kScriptFontsNote, "\\~", "\\f3 ", "\\f4 ", 0);
  HTRep(kScriptFontsNote, "\\^", "\\f2 ", "\\f4 ", 0);
  HTRep(kScriptFontsNote, "\\;", "\\i1 ", "\\i0 ", 0);

  HTRep(kEscapes, "\\", "\\\\", "\\\\", 0);
  HTRep(kEscapes, "{", "\\{", "\\{", 0);
  HTRep(kEscapes, "}", "\\}", "\\}", 0);

  // The bold toggle of a "\\" run that reads as no link (the note converter's key): where
  // "\\" shows a link's colour, such a run shows bold.
  HTRep(kFormat, std::string(1, kBoldRunKey), "\\b1 ", bold, 0);

  if (!gKeysChecked) {
    gKeysChecked = true;
    CheckKeys();
  }
}

void InstallHTStrings() {
  NoteRichHooks().HTStrings = [](TNoteType noteType, TNotePtr notePtr, bool poetry) {
    HTStrings(gReps.Size, gReps.Size2, poetry, noteType, notePtr);
  };
}

void HTSTRIP(const std::string& text, TInt caret, bool modeFlag, std::string& result) {
  constexpr char kLiteralBackslash = '\x01';
  TInt n = caret;
  // 1. Escapes: "\\" to a placeholder, "\{" and "\}" to the brace.
  result.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() &&
        (text[i + 1] == '\\' || text[i + 1] == '{' || text[i + 1] == '}')) {
      // One character goes at 1-based position result.size() + 1.
      if (static_cast<TInt>(result.size()) + 1 <= n) --n;
      result += text[i + 1] == '\\' ? kLiteralBackslash : text[i + 1];
      ++i;
      continue;
    }
    result += text[i];
  }
  n = std::clamp<TInt>(n, 0, static_cast<TInt>(result.size()));

  // 2. Back from the caret to the link's opening mark.
  char closing = 0;
  TInt s = n;
  for (TInt i = n; i >= 1; --i) {
    const char c = result[static_cast<std::size_t>(i - 1)];
    if (c == ' ') {
      s = i;
      continue;
    }
    if (c != '#' && c != '(' && c != '*' && c != '\\' && c != '{') continue;
    if (modeFlag) {
      if (c == '{') {
        closing = '}';
        s = i - 1;
      }
    } else if (c == '(' || c == '{') {
      closing = c == '(' ? ')' : '}';
      s = i;
    }
    if (c == '#') s = i - 1;
    result.erase(0, static_cast<std::size_t>(s));
    n -= s;
    break;
  }

  // 3. A section between two asterisks goes, the first asterisk left as a blank.
  for (std::size_t star = result.find('*'); star != std::string::npos; star = result.find('*', star + 1)) {
    result[star] = ' ';
    const std::size_t next = result.find('*', star + 1);
    const std::size_t end = next == std::string::npos ? result.size() : next + 1;
    const TInt cutFrom = static_cast<TInt>(star) + 1;  // 0-based start of the cut
    const TInt cutLength = static_cast<TInt>(end) - cutFrom;
    if (cutFrom < n) n -= std::min(cutLength, n - cutFrom);
    result.erase(static_cast<std::size_t>(cutFrom), static_cast<std::size_t>(cutLength));
  }

  // 4. A backslash left ends the text.
  if (const std::size_t slash = result.find('\\'); slash != std::string::npos) result.erase(slash);

  // 5. The closing mark.
  if (closing != 0) {
    if (const std::size_t at = result.find(closing); at != std::string::npos) {
      const TInt position = static_cast<TInt>(at) + 1;
      if (position < n) {
        result.erase(0, at + 1);
        n -= position;
      } else {
        result.erase(modeFlag ? at + 1 : at);
      }
    }
  }

  // 6.
  if (static_cast<TInt>(result.size()) < n) result.clear();
  result = TrimBlanks(result);
  std::replace(result.begin(), result.end(), kLiteralBackslash, '\\');
  if (result.size() >= 2 && result.front() == '<' && result.back() == '>') result = result.substr(1, result.size() - 2);
}

void CentreChildPosition(int areaLeft, int areaWidth, int areaHeight, int width, int height, int& left, int& top) {
  top = (areaHeight - height) / 2;
  left = areaLeft + (areaWidth - width) / 2;
}
