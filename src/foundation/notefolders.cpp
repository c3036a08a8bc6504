#include "foundation/notefolders.h"

#include "foundation/iolib.h"
#include "foundation/winsys_files.h"

namespace {

constexpr int kFolderStep = 3;
constexpr int kLastFolder = 99;
constexpr const char* kControlFileTail = "03000";

bool IsControlFileName(const std::string& name) {
  return name.size() == 6 && name.compare(1, 5, kControlFileTail) == 0;
}

std::string FolderOf(const std::string& prefix, int number) {
  return CreateNoteDirectory(prefix, number) + "/";
}

}  // namespace

TNoteModuleLookup gNoteModuleLookup;

void ResetNoteModuleLookup() { gNoteModuleLookup = nullptr; }

std::string CreateNoteDirectory(const std::string& name, int number) {
  if (number == -1) return name;
  // Kept to 00..99 for any number, so the name always ends in exactly two digits.
  int digits = ((number + 100) % 100 + 100) % 100;
  std::string result = name;
  result += static_cast<char>('0' + digits / 10);
  result += static_cast<char>('0' + digits % 10);
  return result;
}

std::string CreateNoteControlDirectory(const std::string& name) { return CreateNoteDirectory(name, 0); }

bool GetNextFileName(bool& first, const std::string& mask, std::string& file, int& folderNumber,
                     const std::string& prefix) {
  std::string name;
  bool more;
  if (first) {
    first = false;
    folderNumber = 0;
    more = ReadDir(FolderOf(prefix, folderNumber) + mask, 0, true, name);
  } else {
    more = ReadDir(FolderOf(prefix, folderNumber) + mask, 0, false, name);
  }
  for (;;) {
    if (more) {
      if (folderNumber == 0 && IsControlFileName(name)) {
        more = false;  // the rest of the control folder holds no note files
        continue;
      }
      std::string path = FolderOf(prefix, folderNumber) + name;
      if (Directory_Exists(path)) {  // a stray sub-folder is not a note file
        more = ReadDir(FolderOf(prefix, folderNumber) + mask, 0, false, name);
        continue;
      }
      file = path;
      return true;
    }
    // This folder is used up (an abandoned control folder may leave names queued).
    gReadDirList.reset();
    if (folderNumber + kFolderStep > kLastFolder) {
      file.clear();
      return false;
    }
    folderNumber += kFolderStep;
    more = ReadDir(FolderOf(prefix, folderNumber) + mask, 0, true, name);
  }
}

void GetNoteFileNames(const std::string& abbreviation, TFileNames& names) {
  names.clear();
  std::string folder, alias;
  if (!gNoteModuleLookup || !gNoteModuleLookup(abbreviation, folder, alias)) return;
  std::string prefix = MakePath(folder) + alias;

  std::string controlFolder = CreateNoteControlDirectory(prefix) + "/";
  TFileNames control;
  GetFileNames(controlFolder + "?" + kControlFileTail, control);
  names.push_back(control.empty() ? std::string() : controlFolder + control.front());

  bool first = true;
  std::string file;
  int folderNumber = 0;
  while (GetNextFileName(first, "*", file, folderNumber, prefix)) names.push_back(file);
}
