// The Bible stories' rules without Qt. The Bible-land folder (the main window's) holds either
// a story index "BibleLnd." + language (else "BibleLnd.Eng"): one line per page, characters
// 1-2 the story, 3-4 the page ("01" the first, whose text is the story's title), 5 a
// separator, the text from 6 on, and a crushed picture "i0" + characters 1-4 + ".vrn" per
// page; or story files "*.svp" titled after the first ":" of their first line, which only an
// outside viewer program shows. That program is not started here (the list stays, and OK
// says so in the log). Pictures are expanded in memory; a name from the index must stay in
// the folder.
#pragma once

#include <string>
#include <vector>

#include "foundation/basetypes.h"

namespace biblelnd {

inline constexpr int kSection = 151;
inline constexpr int kStorySection = 152;
inline constexpr int kHelpTopic = 10;
inline constexpr std::int64_t kMaxIndexBytes = 4 * 1024 * 1024;
inline constexpr std::size_t kMaxPictureBytes = 64 * 1024 * 1024;

struct TStoryEntry {
  std::string title;
  int line = -1;     // index mode: the story's first line
  std::string path;  // a story file
};

struct TBibleLandForm {
  std::string caption, title;
  std::string folder;
  bool shown = false, indexMode = false;
  TStringList indexLines;
  std::vector<TStoryEntry> stories;  // sorted by title
  int selected = -1;
  bool closed = false;
};

void FormShow(TBibleLandForm& form);
// The index line of the chosen story to show, or -1 (no index: logged, nothing started).
int CmdOKClick(TBibleLandForm& form);

struct TShowBibleStoryForm {
  std::string caption, previousCaption, nextCaption;
  const TStringList* lines = nullptr;
  std::string folder;
  int first = 0, last = 0, current = 0;
  std::string text;         // the page's text
  std::string picture;      // the page's picture, expanded
  std::string pictureName;  // its file in the folder
  bool closed = false;
};

void FormInit(TShowBibleStoryForm& form, int firstLine, const TStringList& lines, const std::string& folder);
void FormShow(TShowBibleStoryForm& form);
// The current page's text and picture; a missing or damaged picture is logged.
void SetUpFrame(TShowBibleStoryForm& form);
void CmdNextClick(TShowBibleStoryForm& form);
void CmdPreviousClick(TShowBibleStoryForm& form);

}  // namespace biblelnd
