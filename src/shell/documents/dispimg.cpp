#include "shell/documents/dispimg.h"

#include <algorithm>
#include <cctype>

#include "compiler/bible/expandfile.h"
#include "engine/catalogue/biblectl.h"
#include "engine/catalogue/vocabulary.h"
#include "engine/notes/notes.h"
#include "foundation/messages/errors.h"
#include "foundation/messages/startuplog.h"
#include "foundation/files/winsys_files.h"
#include "platform/files.h"
#include "shell/desktops/desktop.h"

namespace {

constexpr TNoteType kImages = 3;

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool EndsWithoutCase(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && Lower(text.substr(text.size() - tail.size())) == Lower(tail);
}

// The first file (not a folder) of the stem with any extension; its name, or empty.
std::string FirstMatch(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string stem = slash == std::string::npos ? path : path.substr(slash + 1);
  if (stem.empty()) return "";
  for (const plat::DirEntry& e : plat::ListFolder(folder, stem + ".*"))
    if (!e.isDir) return e.name;
  return "";
}

// The image module's folder, where NoteRetry's other places are rooted; empty without one.
std::string ImageModuleFolder() {
  if (!gBibleCtl) return "";
  std::string folder;
  if (gBibleCtl->FindModuleType(kImages, 0)) folder = gBibleCtl->GetModulePath();
  gBibleCtl->EndAccess();
  return folder;
}

}  // namespace

bool DispImg_GetImagePath(std::string& path, const std::string& folder) {
  // Each retry names another place; a bound keeps a rule that cycles from running on.
  for (int tries = 0; tries < 16 && !path.empty(); ++tries) {
    const std::string found = FirstMatch(path);
    if (!found.empty()) {
      const std::size_t dot = found.find_last_of('.');
      const std::string extension = dot == std::string::npos ? std::string() : found.substr(dot);
      const std::size_t slash = path.find_last_of('/');
      const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
      const std::string temp = folder + kTempBitmap;
      if (extension.empty()) {
        const bool copied = FileCopy(dir + found, temp);
        path = copied ? temp : std::string();
        return copied;
      }
      if (Lower(extension) == ".vrn") {
        const bool expanded = ExpandFile(dir + found, temp);
        path = expanded ? temp : std::string();
        return expanded;
      }
      if (!EndsWithoutCase(path, extension)) path = dir + found;
      return false;
    }
    const std::string moduleFolder = ImageModuleFolder();
    if (moduleFolder.empty() || !NoteRetry(path, moduleFolder)) break;
  }
  path.clear();
  return false;
}

TImgSize DispImg_ResizeRule(const TImgFacts& f) {
  TImgSize s;
  s.clientWidth = f.clientWidth;
  s.clientHeight = f.clientHeight;
  if (f.pictureHeight < f.usableHeight - f.frameHeight) {
    s.clientHeight = f.pictureHeight;
  } else {
    s.windowHeight = f.usableHeight;
    s.clientHeight = f.usableHeight - f.frameHeight;
  }
  if (f.pictureWidth < f.usableWidth - f.frameWidth) {
    s.clientWidth = f.pictureWidth;
  } else {
    s.windowWidth = f.usableWidth;
    s.clientWidth = f.usableWidth - f.frameWidth;
  }
  if (s.clientWidth == f.pictureWidth && s.clientHeight == f.pictureHeight) return s;
  int reserved = 0;
  if (s.clientWidth < f.pictureWidth) {
    s.horizontalRange = f.pictureWidth;
    reserved = f.scrollBarWidth;
  } else {
    s.clientWidth = f.pictureWidth;
  }
  if (s.clientHeight + reserved < f.pictureHeight)
    s.verticalRange = f.pictureHeight;
  else
    s.clientHeight = f.pictureHeight;
  return s;
}

TImgPan DispImg_PanRule(int pictureWidth, int pictureHeight, int clientWidth, int clientHeight, int controlLeft,
                        int controlTop, int left, int top, int x, int y) {
  TImgPan p;
  p.left = left;
  p.top = top;
  if (clientWidth < 1 || clientHeight < 1) return p;
  if (pictureWidth > clientWidth) {
    p.left = static_cast<int>(-static_cast<long long>(pictureWidth - clientWidth) * (x + controlLeft) / clientWidth);
    p.pan = true;
  }
  if (pictureHeight > clientHeight) {
    p.top = static_cast<int>(-static_cast<long long>(pictureHeight - clientHeight) * (y + controlTop) / clientHeight);
    p.pan = true;
  }
  return p;
}

TImgRect DispImg_PrintRect(int pageWidth, int pageHeight, int dpx, int dpy, int pictureWidth, int pictureHeight) {
  TImgRect r{dpx, dpy, 0, 0};
  const long long roomW = pageWidth - 2LL * dpx, roomH = pageHeight - 2LL * dpy;
  if (pictureWidth < 1 || pictureHeight < 1 || roomW < 1 || roomH < 1) return r;
  const long long k = std::min(roomW / pictureWidth, roomH / pictureHeight);
  if (k >= 1) {
    r.width = static_cast<int>(k * pictureWidth);
    r.height = static_cast<int>(k * pictureHeight);
    return r;
  }
  // Larger than the space: its proportions within the margins.
  if (roomW * pictureHeight <= roomH * pictureWidth) {
    r.width = static_cast<int>(roomW);
    r.height = static_cast<int>(roomW * pictureHeight / pictureWidth);
  } else {
    r.height = static_cast<int>(roomH);
    r.width = static_cast<int>(roomH * pictureWidth / pictureHeight);
  }
  return r;
}

std::string DispImg_ErrorText(const std::string& code, TNotePtr imageNotePtr, TInt number, TNoteType noteTypeImage,
                              TNotePtr notePtrImage) {
  return "Error(" + code + ") Loading Image." + " ImageNotePtr=" + NotePtrToStr(kImages, imageNotePtr) +
         " ImageNoteNmbr=" + std::to_string(number) + " NoteTypeImage=" + NoteTypeToStr(noteTypeImage) +
         " NotePtrImage=" + NotePtrToStr(noteTypeImage, notePtrImage);
}

std::string DispImg_PathText(const std::string& imagePath, const std::string& fileName) {
  return "ImagePath <" + imagePath + ">" + " FileName <" + fileName + ">";
}

std::string DispImg_MissingText(const std::string& code, TInt number, const std::string& moduleName,
                                const std::string& file) {
  const std::string picture = "Picture " + std::to_string(number) + " of \"" + moduleName + "\"";
  if (code == "1") return picture + " cannot be shown: " + file + " is not a picture this program reads.";
  if (code == "2") return picture + " is not installed: there is no file " + file + ".";
  return picture + " is not installed: the module has no place for it.";
}

void ErrorRtn(const std::string& code, TNotePtr imageNotePtr, TInt number, const std::string& fileName,
              const std::string& imagePath, TNotePtr notePtrImage, TNoteType noteTypeImage, const std::string& file) {
  StartupLog("DispImg: " + DispImg_ErrorText(code, imageNotePtr, number, noteTypeImage, notePtrImage) + " " +
             DispImg_PathText(imagePath, fileName));
  const bool holder = !fileName.empty() && noteTypeImage != 12;
  const std::string name = gBibleCtl ? (holder ? gBibleCtl->Name(noteTypeImage, notePtrImage)
                                              : gBibleCtl->Name(kImages, imageNotePtr))
                                     : std::string();
  SignalContinue(DispImg_MissingText(code, number, name, plat::Utf8ToCodePageForDisplay(file)));
}
