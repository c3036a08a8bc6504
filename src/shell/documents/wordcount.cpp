#include "shell/documents/wordcount.h"

#include "engine/data/mds.h"
#include "engine/links/htcommon.h"
#include "engine/text/callayer.h"
#include "engine/text/engstrings.h"
#include "engine/versions/dbcontrol.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"

namespace {

bool IsNumber(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

int CountOccurrences(std::string text, const std::string& pattern) {
  if (pattern.empty()) return 0;
  int count = 0;
  for (std::size_t at = text.find(pattern); at != std::string::npos; at = text.find(pattern, at)) {
    ++count;
    text[at] = '\x01';
  }
  return count;
}

int WordCount(TNoteType noteType, TNotePtr notePtr, const TVerseListArray& verses, std::uint8_t displayOptions,
              const std::string& word, bool caseSensitive) {
  const std::string trimmed = VBTrim(word);
  if (trimmed.empty()) return -1;
  HTPRT(noteType, notePtr);
  const std::string pattern = caseSensitive ? word : Lower(noteType, notePtr, word);
  std::uint8_t options = displayOptions;
  if (noteType == 5) {
    if (IsNumber(trimmed)) SetMdsPtr(noteType, notePtr, 0, 0);
    if (gCurrentMds && gCurrentMds->DBControl && gCurrentMds->DBControl->VersionStd.StrongsNumbers != 0)
      options |= kDisplayStrongs;
  }
  int total = 0;
  const std::size_t n = verses.empty() ? 0 : static_cast<std::size_t>(verses[0]);
  for (std::size_t i = 1; i <= n && i < verses.size(); ++i) {
    std::string text;
    VerseTxt(noteType, notePtr, verses[i], options, text, 4, false, gAltVersions, false);
    total += CountOccurrences(caseSensitive ? text : Lower(noteType, notePtr, text), pattern);
  }
  return total;
}
