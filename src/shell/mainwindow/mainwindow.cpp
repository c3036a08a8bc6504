#include "shell/mainwindow/mainwindow.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "foundation/files/iolib.h"
#include "foundation/files/winsys_files.h"
#include "platform/files.h"

TFormBounds MdiFormBounds(int areaLeft, int areaTop, int areaWidth, int areaHeight) {
  return {areaWidth / 20 + areaLeft, areaHeight / 20 + areaTop, areaWidth / 10 * 9, areaHeight / 10 * 9};
}

std::optional<TFormBounds> WindowMaximizeStep(TMdiFormFields& f, const TFormBounds& current,
                                              const TFormBounds& workArea) {
  const bool wasMaximized = f.DeskTopMaximized;
  std::optional<TFormBounds> target;
  if (wasMaximized) {
    target = TFormBounds{f.RestoreLeft, f.RestoreTop, f.RestoreWidth, f.RestoreHeight};
  } else {
    if (current == workArea) {
      f.DeskTopMaximized = true;
      return std::nullopt;
    }
    f.RestoreLeft = current.left;
    f.RestoreTop = current.top;
    f.RestoreWidth = current.width;
    f.RestoreHeight = current.height;
    target = workArea;
  }
  f.DeskTopMaximized = !wasMaximized;
  return target;
}

TFormBounds WorkAreaAsWindowBounds(const TFormBounds& workArea, int frameWidth, int frameHeight) {
  return {workArea.left, workArea.top, std::max(1, workArea.width - std::max(0, frameWidth)),
          std::max(1, workArea.height - std::max(0, frameHeight))};
}

bool ScaleDesktopSizes(TMdiFormFields& f, int newWidth, int newHeight) {
  if (!f.DeskTopLoaded || (newWidth == f.LastWidth && newHeight == f.LastHeight)) return false;
  // A first size (or a zero one) has nothing to scale from. The products are taken in 64 bits
  // (a size times a window size passes 32 bits) and the results kept to the 32-bit range.
  auto scale = [](TInt v, int now, int last) {
    const std::int64_t r = static_cast<std::int64_t>(v) * now / last;
    return static_cast<TInt>(std::clamp<std::int64_t>(r, INT32_MIN, INT32_MAX));
  };
  if (f.LastWidth > 0) {
    f.EditorWidth = scale(f.EditorWidth, newWidth, f.LastWidth);
    f.VrnStyleWidth = scale(f.VrnStyleWidth, newWidth, f.LastWidth);
    f.VrnStyleNoteWidth = scale(f.VrnStyleNoteWidth, newWidth, f.LastWidth);
  }
  if (f.LastHeight > 0) {
    f.EditorHeight = scale(f.EditorHeight, newHeight, f.LastHeight);
    f.VrnStyleHeight = scale(f.VrnStyleHeight, newHeight, f.LastHeight);
  }
  f.LastWidth = newWidth;
  f.LastHeight = newHeight;
  return true;
}

namespace {

std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// The existing "BibleLnd" folder under base, found without regard to case; "" when none.
std::string StoriesFolder(const std::string& base) {
  if (base.empty()) return {};
  const std::string folder = plat::ResolvePath(WithSlash(base) + "BibleLnd");
  return Directory_Exists(folder) ? WithSlash(folder) : std::string();
}

bool HasIndex(const std::string& folder) {
  return !folder.empty() && File_Exists(plat::ResolvePath(folder + "Index.Htm"));
}

bool HasStoriesFile(const std::string& folder) {
  if (folder.empty()) return false;
  for (const plat::DirEntry& e : plat::ListFolder(folder)) {
    if (e.isDir) continue;
    const std::string name = plat::FoldName(e.name);
    const auto dot = name.rfind('.');
    if ((dot == std::string::npos ? name : name.substr(0, dot)) == "biblelnd") return true;
  }
  return false;
}

}  // namespace

void FindBibleLandPath(TMdiFormFields& f, const std::string& cdFolder, const std::string& programFolder) {
  f.BibleLandPath.clear();
  f.BibleLandIndex = false;
  const std::string cd = StoriesFolder(cdFolder), program = StoriesFolder(programFolder);
  for (const std::string* folder : {&cd, &program}) {
    if (HasIndex(*folder)) {
      f.BibleLandPath = *folder;
      f.BibleLandIndex = true;
    }
  }
  if (f.BibleLandIndex) return;
  for (const std::string* folder : {&cd, &program})
    if (HasStoriesFile(*folder)) f.BibleLandPath = *folder;
}

bool DesktopBeginStep(TMdiFormFields& f) {
  const bool first = f.DesktopUpdateCount == 0 && f.DeskTopLoaded;
  ++f.DesktopUpdateCount;
  return first;
}

bool DesktopEndStep(TMdiFormFields& f) {
  if (f.DesktopUpdateCount > 0) --f.DesktopUpdateCount;
  return f.DesktopUpdateCount == 0 && f.DeskTopLoaded;
}
