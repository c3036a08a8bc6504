#include "engine/notes/editload.h"

#include "engine/catalogue/biblectl.h"
#include "engine/text/callayer.h"
#include "engine/links/dictionary.h"
#include "engine/notes/notes.h"
#include "engine/notes/notetext.h"

namespace {
TEditTableBlocks gTableBlocks;
}  // namespace

TEditTableBlocks& EditTableBlocksHook() { return gTableBlocks; }

bool Edit_FormLoadTextFile(TVerseStringList& lines, const std::string& fileName, bool fromFile, TNoteType noteType,
                           TNotePtr notePtr, TInt noteNumber, std::uint8_t fontTranslate) {
  (void)fileName;
  lines.Clear();
  if (fromFile) return false;
  bool answer = NoteRead(noteType, notePtr, noteNumber, lines);
  for (int i = 0; i < lines.Count(); ++i) {
    std::string& line = lines[i];
    if (fontTranslate == 1 || fontTranslate == 3) {
      std::string mapped;
      WinMapStr(noteType, notePtr, line, mapped, fontTranslate == 1 ? 3 : 1);
      line = mapped;
    }
    for (char& c : line) {
      const unsigned char u = static_cast<unsigned char>(c);
      if (u < ' ' && c != '\r' && c != '\n') {
        c = '%';
        answer = true;
      }
    }
  }
  for (int i = lines.Count() - 1; i >= 0; --i)
    if (lines[i] == kPossibleMissingCodes) lines.Delete(i);
  FormatDeleteExtraneousBlankLines(lines);
  if (!lines.Empty() && IsDictionary(lines[0])) {
    std::string abbreviation;
    if (gBibleCtl != nullptr) abbreviation = gBibleCtl->Name(noteType, notePtr);
    TStringList text = lines.Strings();
    ConvertToExternalDictionary(text, abbreviation);
    lines.Assign(text);
  }
  if (gTableBlocks) gTableBlocks(lines);
  return answer;
}

void ResetEditLoad() { gTableBlocks = nullptr; }
