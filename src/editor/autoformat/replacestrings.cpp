#include "editor/autoformat/replacestrings.h"

#include "engine/catalogue/listfiles.h"
#include "foundation/common.h"
#include "foundation/text/tools.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"

namespace {

constexpr TNoteType kUserList = 12;

// The same pair once more with the find text's blank at one end read as a line end; the
// replacement's blank at that end becomes the line end, or the line end is added there.
void ReplaceAtLineEnd(std::string& text, const std::string& find, const std::string& replacement, bool atStart) {
  const char end = atStart ? '\n' : '\r';
  std::string f = find, r = replacement;
  if (atStart) {
    f.front() = end;
    if (r.front() == ' ') r.front() = end;
    else r.insert(r.begin(), end);
  } else {
    f.back() = end;
    if (r.back() == ' ') r.back() = end;
    else r.push_back(end);
  }
  if (r.find(f) != std::string::npos) return;
  text = ReplaceString(text, f, r);
}

}  // namespace

void ReplaceStrings(std::string& text, TNoteType noteType, TNotePtr notePtr) {
  const std::string file =
      noteType == kUserList ? gUserDataPath + "Replace.Lst" : GetFileNameForList(noteType, notePtr, "Replace.Lst");
  if (!File_Exists(file)) return;
  TStringList list;
  if (!LoadFromFile(list, file, false)) return;
  for (const std::string& line : list) {
    const std::string find = Tools::Token(line, 1), replacement = Tools::Token(line, 2);
    // A find text inside its own replacement would be found again in what replaced it.
    if (find.empty() || replacement.empty() || replacement.find(find) != std::string::npos) continue;
    if (text.find(find) != std::string::npos) text = ReplaceString(text, find, replacement);
    if (find.front() == ' ' && find.size() > 1) ReplaceAtLineEnd(text, find, replacement, true);
    if (find.back() == ' ' && find.size() > 1) ReplaceAtLineEnd(text, find, replacement, false);
  }
}
