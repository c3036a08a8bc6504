#include "engine/notes/editload.h"

#include "engine/catalogue/biblectl.h"
#include "engine/text/callayer.h"
#include "engine/links/dictionary.h"
#include "engine/notes/notes.h"
#include "engine/notes/notetext.h"
#include "foundation/messages/msgs.h"
#include "foundation/files/winsys_files.h"

namespace {
TEditTableBlocks gTableBlocks;
constexpr int kMsgLoadFailed = 88;
// A text file's offsets in the editor are 32-bit.
constexpr std::int64_t kMaxTextFileBytes = 0x40000000;

bool LoadTextFile(TVerseStringList& lines, const std::string& fileName) {
  TStringList text;
  const std::int64_t size = FileLength(fileName);
  if (size < 0 || size > kMaxTextFileBytes || !LoadFromFile(text, fileName, false)) {
    std::string shown;
    ErrMsgRtn(kMsgLoadFailed, fileName, shown);
    return false;
  }
  lines.Assign(text);
  return true;
}
}  // namespace

TEditTableBlocks& EditTableBlocksHook() { return gTableBlocks; }

bool Edit_FormLoadTextFile(TVerseStringList& lines, const std::string& fileName, bool fromFile, TNoteType noteType,
                           TNotePtr notePtr, TInt noteNumber, std::uint8_t fontTranslate) {
  lines.Clear();
  bool answer = fromFile ? LoadTextFile(lines, fileName) : NoteRead(noteType, notePtr, noteNumber, lines);
  for (int i = 0; !fromFile && i < lines.Count(); ++i) {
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
  if (!fromFile) {
    for (int i = lines.Count() - 1; i >= 0; --i)
      if (lines[i] == kPossibleMissingCodes) lines.Delete(i);
    FormatDeleteExtraneousBlankLines(lines);
  }
  if (!lines.Empty() && IsDictionary(lines[0])) {
    std::string abbreviation;
    if (gBibleCtl != nullptr && !fromFile) abbreviation = gBibleCtl->Name(noteType, notePtr);
    TStringList text = lines.Strings();
    ConvertToExternalDictionary(text, abbreviation);
    lines.Assign(text);
  }
  if (gTableBlocks) gTableBlocks(lines);
  return answer;
}

void ResetEditLoad() { gTableBlocks = nullptr; }
