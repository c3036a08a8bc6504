#include "shell/documents/dispnote.h"

#include <algorithm>

#include "engine/catalogue/biblectl.h"
#include "engine/links/htcommon.h"
#include "engine/links/modresources.h"
#include "engine/text/callayer.h"
#include "foundation/files/winsys_files.h"
#include "foundation/text/vb.h"
#include "shell/documents/htstrings.h"

namespace {

std::string FirstToken(const std::string& line) {
  const std::size_t a = line.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  const std::size_t b = line.find_first_of(" \t", a);
  return line.substr(a, b == std::string::npos ? std::string::npos : b - a);
}

}  // namespace

std::uint8_t TranslateNotesRule(const TTranslateFacts& facts) {
  std::uint8_t mode = kTranslateNone;
  if (facts.translateOption && facts.textModule) mode = kTranslateDos;
  if (facts.personalNotes) mode = facts.fontTranslate;
  if (facts.fontsMap) mode = kTranslateModuleMap;
  return mode;
}

std::uint8_t TranslateNotes(TNoteType noteType, TNotePtr notePtr) {
  TTranslateFacts facts;
  facts.translateOption = gOpt.TranslateNotes != 0;
  facts.personalNotes = PersonalNotes(noteType, notePtr);
  if (gBibleCtl) {
    if (gBibleCtl->FindModuleType(noteType, notePtr)) {
      facts.textModule = gBibleCtl->GetModuleDBCode() == 0;
      facts.fontTranslate = gBibleCtl->GetModuleFontTranslate();
      const std::string folder = gBibleCtl->GetModuleNoteControlPath();
      facts.fontsMap = !folder.empty() && File_Exists(folder + "Fonts.Map");
    }
    gBibleCtl->EndAccess();
  }
  return TranslateNotesRule(facts);
}

void DeleteBreakLines(TVerseStringList& lines) {
  for (int i = lines.Count() - 1; i >= 0; --i)
    if (FirstToken(lines[i]) == "\\break") lines.Delete(i);
}

std::string NoteTitle(const std::string& baseCaption, TInt n, TInt linesLoaded, TInt number, bool debug) {
  if (!debug) return baseCaption;
  return baseCaption + "(" + std::to_string(n) + " / " + std::to_string(linesLoaded) + " - " + std::to_string(number) +
         ")";
}

TPersonalNotesFonts::TPersonalNotesFonts(TNoteType noteType, TNotePtr notePtr) {
  if (!PersonalNotes(noteType, notePtr) || !gBibleCtl) return;
  std::string name, fixed;
  TFontCharSet charSet = 1;
  std::uint8_t style = 0;
  const bool found = gBibleCtl->FindModuleType(noteType, notePtr);
  if (found) {
    name = gBibleCtl->GetModuleFontName();
    fixed = gBibleCtl->GetModuleFixedFontName();
    charSet = gBibleCtl->GetModuleFontCharSet();
    style = gBibleCtl->GetModuleFontStyle();
  }
  gBibleCtl->EndAccess();
  if (!found) return;
  swapped_ = true;
  fontName_ = gOpt.FontName;
  fontCharSet_ = gOpt.FontCharSet;
  fontStyle_ = gOpt.FontStyle;
  fixedFontName_ = gOpt.FixedFontName;
  fixedFontCharSet_ = gOpt.FixedFontCharSet;
  if (!name.empty()) {
    gOpt.FontName = name;
    gOpt.FontCharSet = charSet;
    gOpt.FontStyle = style;
  }
  if (!fixed.empty()) {
    gOpt.FixedFontName = fixed;
    gOpt.FixedFontCharSet = charSet;
  }
}

TPersonalNotesFonts::~TPersonalNotesFonts() {
  if (!swapped_) return;
  gOpt.FontName = fontName_;
  gOpt.FontCharSet = fontCharSet_;
  gOpt.FontStyle = fontStyle_;
  gOpt.FixedFontName = fixedFontName_;
  gOpt.FixedFontCharSet = fixedFontCharSet_;
}

std::string UnresolvedLinkAt(const std::string& paragraph, TInt caret) {
  // Back from the caret (the character under it counts) to the link's opening mark, as the
  // link text under the caret is found; only a "*" standing as a word is the mark.
  const TInt size = static_cast<TInt>(paragraph.size());
  for (TInt i = std::clamp<TInt>(caret + 1, 0, size); i >= 1; --i) {
    const std::size_t at = static_cast<std::size_t>(i - 1);
    const char c = paragraph[at];
    if (c == '#' || c == '(' || c == '\\' || c == '{') return {};
    if (c != '*') continue;
    const bool word = (at == 0 || paragraph[at - 1] == ' ') && (at + 1 == paragraph.size() || paragraph[at + 1] == ' ');
    if (!word) return {};
    const std::size_t end = paragraph.find_first_of("*\\", at + 1);
    return TrimBlanks(paragraph.substr(at, end == std::string::npos ? std::string::npos : end - at));
  }
  return {};
}

TNoteLinkScan ScanNoteLinks(const TNoteParagraph& paragraph, TNoteType noteType, TNotePtr notePtr, TInt number,
                            bool crossReferenceModule, std::uint8_t translate) {
  TNoteLinkScan scan;
  gVerseList = {0};
  TInt context = number;
  std::string unresolved;  // the caret's link when it is marked as leading nowhere
  for (TInt i = 0; i < kMaxCollectedParagraphs; ++i) {
    std::string shown;
    TInt position = 0;
    if (!paragraph(i, shown, position)) break;
    std::string text = shown;
    if (translate == kTranslateDos)
      WinMapStr(noteType, notePtr, shown, text, 4);
    else if (translate == kTranslateModuleMap)
      WinMapStr(noteType, notePtr, shown, text, 2);
    std::string word;
    HTSTRIP(text, position, true, word);
    if (IsFootNote(word, noteType, notePtr)) {
      scan.End = TNoteLinkScan::FootNote;
      scan.Marker = word;
      return scan;
    }
    std::string linkText;
    HTSTRIP(text, position, false, linkText);
    if (i == 0) {
      scan.Text = linkText;
      // The link's opening mark is not part of the text found; the mark "*" says the link
      // leads nowhere, which is told when what follows it is no link either.
      unresolved = UnresolvedLinkAt(text, position);
    }
    if (linkText.empty()) break;
    Tht link;
    if (!HTPARSE(linkText, link, noteType, context, notePtr)) break;
    scan.End = TNoteLinkScan::Parsed;
    const bool list = link.LinkKind == 2;
    if (list) {
      HTCOPY(gVerseList, link);
      if (!link.VerseList.empty() && link.VerseList[0] > 0 &&
          static_cast<std::size_t>(link.VerseList[0]) < link.VerseList.size())
        context = link.VerseList[static_cast<std::size_t>(link.VerseList[0])];
    }
    scan.Link = std::move(link);
    if (!(list && crossReferenceModule && text.find('#') != std::string::npos)) break;
  }
  if (scan.End == TNoteLinkScan::Nothing && !unresolved.empty()) {
    scan.Text = unresolved;
    scan.Unresolved = true;
  }
  if (scan.End == TNoteLinkScan::Nothing && !scan.Text.empty()) scan.End = TNoteLinkScan::NoLink;
  return scan;
}
