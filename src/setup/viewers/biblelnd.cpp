#include "setup/viewers/biblelnd.h"

#include <algorithm>
#include <fstream>

#include "engine/codecs/crushfile.h"
#include "foundation/messages/msgs.h"
#include "foundation/messages/startuplog.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "platform/files.h"
#include "setup/maintenance/maintenancehooks.h"

namespace biblelnd {

namespace {

std::string IndexFile(const std::string& folder) {
  for (const std::string& ext : {gOpt.Language, std::string("Eng")}) {
    if (ext.empty()) continue;
    const std::string path = plat::ResolvePath(folder + "BibleLnd." + ext);
    if (!path.empty() && File_Exists(path)) return path;
  }
  return "";
}

// The first line of a story file, at most a line's worth read.
std::string FirstLine(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string line;
  char c;
  while (line.size() < 1024 && in.get(c) && c != '\n') line += c;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

std::string Story(const std::string& line) { return line.substr(0, 2); }

}  // namespace

void FormShow(TBibleLandForm& form) {
  if (form.shown) return;
  form.shown = true;
  GetMessage(kSection, form.caption);
  GetMessage(0, form.title);
  CheckExcessMessageLines();
  form.folder = MakePath(maintenanceHost().BibleLandPath());
  form.stories.clear();
  const std::string index = form.folder.size() > 1 ? IndexFile(form.folder) : "";
  const std::int64_t size = index.empty() ? -1 : FileLength(index);
  if (!index.empty() && (size < 0 || size > kMaxIndexBytes)) StartupLog("BibleLnd: " + index + " is too large");
  TStringList lines;
  if (!index.empty() && size >= 0 && size <= kMaxIndexBytes && LoadFromFile(lines, index, false)) {
    form.indexMode = true;
    form.indexLines.clear();
    for (const std::string& l : lines)
      if (l.size() >= 5) form.indexLines.push_back(l);  // shorter lines name no page
    for (std::size_t i = 0; i < form.indexLines.size(); ++i)
      if (form.indexLines[i].substr(2, 2) == "01")
        form.stories.push_back({form.indexLines[i].substr(5), static_cast<int>(i), ""});
  } else if (form.folder.size() > 1) {
    for (const plat::DirEntry& e : plat::ListFolder(form.folder, "*.svp")) {
      if (e.isDir) continue;
      const std::string first = FirstLine(form.folder + e.name);
      const std::size_t colon = first.find(':');
      const std::string title = colon == std::string::npos ? "" : VBTrim(first.substr(colon + 1));
      if (!title.empty()) form.stories.push_back({title, -1, form.folder + e.name});
    }
  }
  std::stable_sort(form.stories.begin(), form.stories.end(),
                   [](const TStoryEntry& a, const TStoryEntry& b) { return CompareFileName(a.title, b.title) < 0; });
  form.selected = form.stories.empty() ? -1 : 0;
  form.closed = form.stories.empty();
}

int CmdOKClick(TBibleLandForm& form) {
  if (form.selected < 0 || form.selected >= static_cast<int>(form.stories.size())) return -1;
  const TStoryEntry& s = form.stories[static_cast<std::size_t>(form.selected)];
  if (form.indexMode) return s.line;
  StartupLog("BibleLnd: outside story viewer not available (" + s.path + ")");
  return -1;
}

void FormInit(TShowBibleStoryForm& form, int firstLine, const TStringList& lines, const std::string& folder) {
  form.lines = &lines;
  form.folder = MakePath(folder);
  const int count = static_cast<int>(lines.size());
  form.first = form.last = form.current = std::clamp(firstLine, 0, std::max(0, count - 1));
  if (count == 0) return;
  const std::string story = Story(lines[static_cast<std::size_t>(form.first)]);
  while (form.last + 1 < count && Story(lines[static_cast<std::size_t>(form.last + 1)]) == story) ++form.last;
}

void FormShow(TShowBibleStoryForm& form) {
  GetMessage(kStorySection, form.caption);
  GetMessage(0, form.previousCaption);
  GetMessage(0, form.nextCaption);
  CheckExcessMessageLines();
  if (form.lines && !form.lines->empty()) form.caption = (*form.lines)[static_cast<std::size_t>(form.first)].substr(5);
  SetUpFrame(form);
}

void SetUpFrame(TShowBibleStoryForm& form) {
  form.text.clear();
  form.picture.clear();
  form.pictureName.clear();
  if (!form.lines || form.lines->empty()) return;
  const std::string& line = (*form.lines)[static_cast<std::size_t>(form.current)];
  form.text = line.substr(5);
  const std::string name = "i0" + line.substr(0, 4) + ".vrn";
  const std::string path = plat::ConfinedPath(form.folder, name);
  const std::string resolved = path.empty() ? "" : plat::ResolvePath(path);
  if (resolved.empty() || !File_Exists(resolved)) {
    StartupLog("BibleLnd: picture " + name + (path.empty() ? " leaves the stories folder" : " is missing"));
    return;
  }
  form.pictureName = resolved;
  if (!ExpandCrushedBytes(resolved, form.picture, kMaxPictureBytes))
    StartupLog("BibleLnd: picture " + resolved + " is damaged");
}

void CmdNextClick(TShowBibleStoryForm& form) {
  if (form.current >= form.last) {
    form.closed = true;
    return;
  }
  ++form.current;
  SetUpFrame(form);
}

void CmdPreviousClick(TShowBibleStoryForm& form) {
  if (form.current <= form.first) return;
  --form.current;
  SetUpFrame(form);
}

}  // namespace biblelnd
