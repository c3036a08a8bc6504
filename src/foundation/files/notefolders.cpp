#include "foundation/files/notefolders.h"

#include <algorithm>
#include <array>
#include <vector>

#include "foundation/common.h"
#include "foundation/messages/errors.h"
#include "foundation/files/iolib.h"
#include "foundation/messages/msgs.h"
#include "foundation/files/swapjournal.h"
#include "foundation/text/vb.h"
#include "foundation/files/winsys_files.h"
#include "platform/files.h"
#include "platform/leftovers.h"
#include "platform/hooks.h"

namespace {

// Every folder is visited: modules of span 1000 or 200 use all of 00 to 99.
constexpr int kFolderStep = 1;
constexpr int kLastFolder = 99;
constexpr const char* kControlFileTail = "03000";

bool IsControlFileName(const std::string& name) {
  return name.size() == 6 && name.compare(1, 5, kControlFileTail) == 0;
}

std::string FolderOf(const std::string& prefix, int number) {
  return CreateNoteDirectory(prefix, number) + "/";
}

// A name that can only be one path component of the folder it is joined to.
bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

std::string LowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// Only a line that says nothing but "no note" marks an empty note; a note that merely
// mentions the words is kept.
bool SaysNoNote(const std::string& line) {
  std::string text = LowerAscii(VBTrim(line));
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text == "no note";
}

std::size_t TextLength(const TStringList& list) {
  std::size_t length = 0;
  for (const std::string& line : list) length += line.size() + 2;
  return length;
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

void SweepNoteFolders(const std::string& prefix) {
  if (prefix.empty()) return;
  for (int n = 0; n <= 99; ++n) {
    const std::string folder = plat::ResolvePath(CreateNoteDirectory(prefix, n));
    if (folder.empty() || !Directory_Exists(folder + "/")) continue;
    swapj::Sweep(folder, {});
    plat::RemoveLeftoverTempFiles(folder, plat::ProcessStart());
  }
}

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
  if (!gNoteModuleLookup || !gNoteModuleLookup(abbreviation, folder, alias) || !IsPlainName(alias)) return;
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

// ---- Note file lines ----------------------------------------------------------------------

bool IsHeaderLine(const std::string& line) {
  if (line.size() < 5) return false;
  const unsigned char first = static_cast<unsigned char>(line[0]);
  if (first == ' ' || first == 28 || first == 255) return false;
  return IsNumeric(line.substr(0, 5)) || line == "@@@@@";
}

bool IsHeader(std::string& line) {
  if (IsHeaderLine(line)) return true;
  if (line.size() >= 5 && line[0] != ' ') line.insert(line.begin(), ' ');
  return false;
}

// ---- Module note folders, clean-up and the note map ------------------------------------------

std::string gOutlineNoteSetName;

std::string CreateNoteDirectoryPath(const std::string& abbreviation, int number) {
  std::string folder, alias;
  if (gNoteModuleLookup && gNoteModuleLookup(abbreviation, folder, alias) && IsPlainName(alias))
    return MakePath(folder) + CreateNoteDirectory(alias, number);
  SignalContinue("Common:CreateNoteDirectoryPath - Unable to create note directory path for module: " + abbreviation);
  return IsPlainName(abbreviation) ? CreateNoteDirectory(abbreviation, number) : std::string();
}

bool IsNoteTextFile(const std::string& name, std::uint8_t noteType) {
  static constexpr char kLetters[] = "ghtiv";  // file letters of note types 0..4
  if (name.size() != 6 || noteType > 4 || !IsNumeric(name.substr(1))) return false;
  const char first = name[0] >= 'A' && name[0] <= 'Z' ? static_cast<char>(name[0] - 'A' + 'a') : name[0];
  return first == kLetters[noteType];
}

void FixOutlineModuleNote(const std::string& noteSetName, const std::string& fileName, TStringList& list) {
  if (gOutlineNoteSetName.empty() || LowerAscii(noteSetName) != LowerAscii(gOutlineNoteSetName)) return;
  if (fileName.find("22150") == std::string::npos) return;
  const auto first = std::find_if(list.begin(), list.end(), [](const std::string& l) { return l.rfind("22150", 0) == 0; });
  if (first != list.end()) list.erase(list.begin(), first);  // a file without that note stays whole
}

void CleanUpNotes(const std::string& noteSetName, const std::string& fileName, TStringList& list) {
  if (!LoadFromFile(list, fileName, false)) return;
  const std::size_t length = TextLength(list);
  FixOutlineModuleNote(noteSetName, fileName, list);
  int n = 0;  // lines of the current note below the walk
  for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
    list[i] = VBTrimRight(list[i]);
    const auto below = [&list](int at) { return at < static_cast<int>(list.size()) && list[at].empty(); };
    if (!IsHeaderLine(list[i])) {
      if (n == 0 && list[i].empty()) {
        list.erase(list.begin() + i);
        continue;
      }
      ++n;
      if (n >= 2 && list[i].empty() && below(i + 1)) {
        list.erase(list.begin() + i);
        --n;
      }
      continue;
    }
    while (n > 0 && below(i + 1)) {
      list.erase(list.begin() + i + 1);
      --n;
    }
    if (n == 1 && SaysNoNote(list[i + 1])) {
      list.erase(list.begin() + i + 1);
      n = 0;
    }
    if (n == 0) list.erase(list.begin() + i);
    n = 0;
  }
  if (!list.empty()) {
    if (TextLength(list) != length) SaveToFile(list, fileName, false);
    return;
  }
  FileDelete(fileName);
  const std::size_t slash = fileName.find_last_of('/');
  if (slash != std::string::npos) {
    const std::string folder = fileName.substr(0, slash + 1);
    if (DirectoryEmpty(folder)) DirectoryDelete(folder);
  }
}

std::uint16_t NotesPerFileCode(int notesPerFile) {
  switch (notesPerFile) {
    case 5: return 5;
    case 12: return 18;
    case 25: return 37;
    case 250: return 592;
    default: return 80;
  }
}

void BldNoteMap(const std::string& noteSetName, int preferredNotesPerFile, std::intptr_t statusText,
                const std::string& folder) {
  constexpr int kMapBits = kNoteMapBytes * 8;
  constexpr std::array<int, 5> kDivisors = {250, 50, 25, 12, 5};
  constexpr int kLastVerseFolder = 31;  // verse notes end at 31104
  std::vector<std::uint8_t> bitmap(kNoteMapBytes, 0);
  std::array<bool, 5> divides{true, true, true, true, true};
  int fileCount = 0;
  TInt previous = -1;  // the last header taken, across files
  std::string shown;
  const auto status = [statusText](const std::string& text) { plat::hooks().statusSink->SetText(statusText, text); };
  const std::string prefix = MakePath(folder) + noteSetName;

  for (int f = 0; f <= kLastVerseFolder; ++f) {
    const std::string noteFolder = FolderOf(prefix, f);
    TFileNames names;
    GetFileNames(noteFolder + "v?????", names);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
      status(name);
      if (name.size() != 6 || !IsNumeric(name.substr(1))) continue;
      if (f == 0 && IsControlFileName(name)) continue;
      const std::string path = noteFolder + name;
      TStringList list;
      CleanUpNotes(noteSetName, path, list);
      ++fileCount;
      std::int32_t fileNumber = 0;
      ReadInt32(name.substr(1), fileNumber);
      for (std::size_t d = 0; d < kDivisors.size(); ++d) divides[d] = divides[d] && fileNumber % kDivisors[d] == 0;

      TInt cur = 0;
      bool done = true;
      bool takenInFile = false;  // a header of this file was taken
      const auto setBit = [&](TInt verse, const std::string* following) {
        const std::size_t byte = static_cast<std::size_t>(verse - 1) / 8;
        const std::uint8_t mask = static_cast<std::uint8_t>(0x80 >> ((verse - 1) % 8));
        if (bitmap[byte] & mask) {
          if (following) ErrMsgRtn(58, path + " - " + following->substr(0, 5), shown);
          return;
        }
        bitmap[byte] |= mask;
      };
      for (const std::string& line : list) {
        // Lines led by a blank, and the marker lines (character 28 or 255 first), are note text.
        const unsigned char first = line.empty() ? ' ' : static_cast<unsigned char>(line[0]);
        if (first == ' ' || first == 28 || first == 255) {
          if (cur > 0 && line != " " && !line.empty()) done = false;
          continue;
        }
        // Any other line in column 1 is a header: one without a five-digit number is reported,
        // and the lines below it are not taken as text of the note above.
        std::int32_t d = 0;
        if (!IsHeaderLine(line) || !ReadInt32(line.substr(0, 5), d) || d > kMapBits) {
          ErrMsgRtn(84, name + " - " + line, shown);
          if (!done) setBit(cur, &line);
          done = true;
          cur = 0;  // the body of a header without a bit is not counted
          continue;
        }
        // Each header must follow the one before it. The same number opening the next file
        // is a note standing in two files, which the bit test reports; a header out of order
        // is reported and skipped, and `previous` stays, so one misplaced header is one message.
        if (d < previous || (d == previous && takenInFile)) {
          ErrMsgRtn(122, name + " - " + line, shown);
          continue;
        }
        takenInFile = true;
        if (!done) {
          setBit(cur, &line);
          done = true;
        }
        previous = d;
        cur = d;
      }
      if (!done) setBit(cur, nullptr);
    }
  }

  const std::string mapPath = MakePath(folder) + noteSetName + ".Map";
  TFileRec* block = nullptr;
  ErrChk("Common:BldNoteMap - Cannot create file: " + mapPath, VBOpen(mapPath, 3, block));
  PutRec(bitmap.data(), kNoteMapBytes, block);
  int notesPerFile = preferredNotesPerFile;
  if (fileCount > 0) {
    const auto preferred = std::find(kDivisors.begin(), kDivisors.end(), preferredNotesPerFile);
    const bool keep = preferred != kDivisors.end() && divides[static_cast<std::size_t>(preferred - kDivisors.begin())];
    if (!keep) {
      for (std::size_t d = 0; d < kDivisors.size(); ++d) {
        if (divides[d]) {
          notesPerFile = kDivisors[d];
          break;
        }
      }
    }
  }
  PutWord(NotesPerFileCode(notesPerFile), block);
  VBClose(block);
  status(" ");
}
