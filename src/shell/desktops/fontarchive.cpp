#include "shell/desktops/fontarchive.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <vector>

#include "compiler/driver/toolhooks.h"
#include "engine/text/engstrings.h"
#include "foundation/messages/errors.h"
#include "foundation/files/iolib.h"
#include "foundation/messages/msgs.h"
#include "foundation/messages/startuplog.h"
#include "foundation/text/tools.h"
#include "foundation/system/ttfname.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "foundation/system/winsys_system.h"
#include "platform/files.h"
#include "platform/fontregistry.h"

namespace {

constexpr int kMsgFontInstallFailure = 67;
constexpr std::size_t kHeaderSize = 96;
constexpr std::size_t kBlockSize = 4096;
constexpr const char* kFontsReg = "Fonts.Reg";

// Files the program keeps in the user data folder; an archive entry never replaces one.
constexpr const char* kKeptFiles[] = {"user.ini",  "setup.del",  "autoload.lst", "bible.ctl",
                                      "bible.ext", "zuvur.evu",  "startup.log",  "desktop.idt"};

std::string Fold(const std::string& s) { return Tools::FoldLower(s); }

std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string StemOf(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

void ShowFontFailure(const std::string& insert) {
  std::string shown;
  ErrMsgRtn(kMsgFontInstallFailure, insert, shown);
}

std::string FontRegPath() { return GetVRNFontDirectory() + kFontsReg; }

TStringList ReadFontReg() {
  TStringList lines;
  if (File_Exists(FontRegPath())) LoadFromFile(lines, FontRegPath(), false);
  lines.erase(std::remove_if(lines.begin(), lines.end(),
                             [](const std::string& l) { return l.find_first_not_of(' ') == std::string::npos; }),
              lines.end());
  return lines;
}

bool SaveFontReg(const TStringList& lines) {
  MakeDir(GetVRNFontDirectory());
  const bool saved = SaveToFile(lines, FontRegPath(), false);
  if (!saved) StartupLog("  Font: Unable to save " + FontRegPath());
  return saved;
}

// Registers the file and links it where the desktop's font tools find it.
bool Register(const std::string& face, const std::string& target) {
  if (!AddFontToRegistry(face, target)) return false;
  if (!plat::LinkFontFile(target))
    StartupLog("  Font: " + FileNameOf(target) + " - Not linked into " + plat::FontLinkFolder() +
               " Err:" + std::to_string(errno));
  return true;
}

void BroadcastFontChange() {
  const std::string failed = plat::RunFontCacheUpdate();
  if (!failed.empty()) StartupLog("  Font: Font cache not updated: " + failed);
  LoadProgramFonts();
}

// Reads n bytes unless the end of the file comes first; the count read (a read error counts as
// the end, so the caller reports the archive damaged).
std::size_t ReadFull(int fd, char* buffer, std::size_t n) {
  const long long got = plat::ReadFully(fd, buffer, n);
  return got < 0 ? 0 : static_cast<std::size_t>(got);
}

using Fd = plat::UniqueFd;

std::int16_t Int16At(const char* p) {
  return static_cast<std::int16_t>(static_cast<std::uint8_t>(p[0]) | static_cast<std::uint8_t>(p[1]) << 8);
}

// Unpacks one entry's data into the user data folder; raises as the archive's reader does.
void UnpackEntry(int fd, const std::string& archive, const std::string& target, int blocks, int remainder,
                 std::uint32_t archiveTime) {
  plat::AtomicWriter out;
  if (!out.Open(target, plat::AtomicWriter::ReadOnlyTarget::Replace))
    Signal("Fonts:FontLoad - Unable to create file: " + target);
  std::vector<char> buffer(kBlockSize);
  const auto piece = [&](std::size_t size, const char* damaged) {
    if (ReadFull(fd, buffer.data(), size) != size) Signal(std::string(damaged) + archive);
    if (!out.Write(buffer.data(), size)) Signal("Fonts:FontLoad - I/O error writing file: " + target);
  };
  for (int b = 0; b < blocks; ++b) piece(kBlockSize, "Fonts:FontLoad1 - Damaged Font Archive: ");
  for (int left = remainder; left > 0; left -= static_cast<int>(kBlockSize))
    piece(std::min<std::size_t>(static_cast<std::size_t>(left), kBlockSize), "Fonts:FontLoad2 - Damaged Font Archive: ");
  if (!out.Commit()) Signal("Fonts:FontLoad - I/O error writing file: " + target);
  if (archiveTime) SetFDT(target, archiveTime);
}

}  // namespace

std::string GetVRNFontDirectory() { return SysQueryDosDevice(gProgramPath) + "Fonts/"; }

std::string StrFPas(const char* field, std::size_t length) {
  std::size_t n = 0;
  while (n < length && field[n] != '\0') ++n;
  while (n > 0 && field[n - 1] == ' ') --n;
  return std::string(field, n);
}

bool IsAcceptableFontEntryName(const std::string& name) {
  if (name.empty() || name == "." || name == ".." || name[0] == '.') return false;
  for (unsigned char c : name)
    if (c < 32 || c == 127 || c == '/' || c == '\\' || c == ':') return false;
  const std::string folded = Fold(name);
  for (const char* kept : kKeptFiles)
    if (folded == kept) return false;
  return plat::CodePageToUtf8(name).has_value();
}

bool IsAcceptableFaceName(const std::string& face) {
  if (face.empty()) return false;
  for (unsigned char c : face)
    if (c < 32 || c == 127 || c == '"' || c == '=' || c == '[' || c == ']') return false;
  return true;
}

std::string FontRegLine(const std::string& face, const std::string& file) {
  return "\"" + face + "\" \"" + file + "\"";
}

void SortFontRegLines(TStringList& lines) {
  std::stable_sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
    const std::string fa = Fold(a), fb = Fold(b);
    return fa != fb ? fa < fb : a < b;
  });
}

bool FontCleanup(const std::string& fileName) {
  // Old copies lived in the system's folders; nothing of ours is there now, so a same-named
  // file there belongs to someone else and stays. The "metrp" family is renewed in the
  // program's own folder only.
  if (Fold(fileName).rfind("metrp", 0) == 0) FilesDelete(GetVRNFontDirectory() + "metrp*.ttf");
  for (const std::string& folder : {WindowsSystemDirectory(), WindowsFontDirectory()}) {
    if (folder.empty() || !File_Exists(folder + fileName)) continue;
    StartupLog("  Font: Not deleted " + folder + StemOf(fileName) + ".*");
  }
  return false;
}

bool FontInstaller(const std::string& fileName, const std::string& faceName) {
  if (!IsAcceptableFontEntryName(fileName) || !IsAcceptableFaceName(faceName)) {
    StartupLog("  Font: " + fileName + " - Refused face name or file name: " + faceName);
    return false;
  }
  const std::string fontFolder = GetVRNFontDirectory();
  const std::string target = fontFolder + fileName;
  const std::string source = gUserDataPath + fileName;
  if (FontCleanup(fileName)) FileDelete(target);

  StartupLog("  Font: " + fileName + " - Installing");
  bool copied = false;
  if (File_Exists(target) && FileLength(target) == FileLength(source) && FileCompare(source, target, false)) {
    StartupLog("  Font: " + fileName + " - Already present in " + target);
  } else {
    errno = 0;
    if (!FileCopy(source, target)) {
      StartupLog("  Font: " + fileName + " - Unable to copy to " + target + " from " + source +
                 " Err:" + std::to_string(errno));
      return false;
    }
    StartupLog("  Font: " + fileName + " - Copied to " + target);
    gFontsAdded = 1;
    copied = true;
  }

  TStringList lines = ReadFontReg();
  const TStringList before = lines;
  bool result = true;
  const auto fail = [&](const std::string& what) {
    StartupLog("   Font: " + faceName + what);
    if (copied) FileDelete(target);
    result = false;
  };

  if (!IsFontInstalled(faceName, target)) {
    if (Register(faceName, target))
      gFontsAdded = 1;
    else
      fail(" Registry not changed");
  }
  if (result) {
    auto line = std::find_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return Fold(DllMisc::Token(l, 1)) == Fold(faceName); });
    if (line != lines.end()) {
      if (DllMisc::Token(*line, 1) != faceName) {
        if (Register(faceName, target)) {
          *line = FontRegLine(faceName, target);
          gFontsAdded = 1;
        } else {
          fail(" Registry not changed");
        }
      }
    } else if (Register(faceName, target)) {
      lines.push_back(FontRegLine(faceName, target));
    } else {
      fail(" Registry not added");
    }
  }
  SortFontRegLines(lines);
  if (lines != before) SaveFontReg(lines);
  return result;
}

bool InstallTrueTypeFont(const std::string& path) {
  const std::string name = FileNameOf(path);
  const std::string local = gUserDataPath + name;
  if (plat::ResolvePath(FolderOf(path)) != plat::ResolvePath(gUserDataPath) && !FileCopy(path, local)) return false;
  return FontInstaller(name, GetTTFName(local) + " (TrueType)");
}

bool FontLoad(const std::string& archive) {
  if (!IsAdministrator()) return false;
  if (!MakeDir(GetVRNFontDirectory())) {
    ShowFontFailure(gProgramPath);
    return false;
  }
  bool result = true;
  const std::string folder = FolderOf(archive);
  for (const plat::DirEntry& e : plat::ListFolder(plat::ResolvePath(folder.empty() ? "./" : folder), "*.ttf")) {
    if (e.isDir) continue;
    const std::string path = folder + e.name;
    if (!InstallTrueTypeFont(path)) {
      ShowFontFailure(path);
      result = false;
    }
  }

  Fd in;
  in.fd = ::open(plat::ResolvePath(archive).c_str(), O_RDONLY | O_CLOEXEC);
  if (in.fd < 0) return false;  // the caller keeps an archive that was not installed
  const off_t length = ::lseek(in.fd, 0, SEEK_END);
  if (length < 0 || ::lseek(in.fd, 0, SEEK_SET) != 0) return false;
  const std::uint32_t archiveTime = GetFDT(archive);
  const std::string damaged = "Fonts:FontLoad1 - Damaged Font Archive: " + archive;

  std::int64_t left = length;
  while (left > 0) {
    char header[kHeaderSize];
    if (ReadFull(in.fd, header, kHeaderSize) != kHeaderSize) Signal(damaged);
    const std::string fileName = StrFPas(header, 12);
    const std::string faceName = StrFPas(header + 12, 40);
    const int blocks = Int16At(header + 92), remainder = Int16At(header + 94);
    if (blocks < 0 || remainder < 0) Signal(damaged);
    const std::int64_t dataLength = static_cast<std::int64_t>(blocks) * kBlockSize + remainder;
    left -= static_cast<std::int64_t>(kHeaderSize) + dataLength;

    const bool isFont = Tools::PosText("nofont", faceName) == 0;
    if (!IsAcceptableFontEntryName(fileName) || (isFont && !IsAcceptableFaceName(faceName))) {
      StartupLog("  Font: Archive entry refused: \"" + fileName + "\" \"" + faceName + "\" in " + archive);
      if (left < 0 || ::lseek(in.fd, dataLength, SEEK_CUR) < 0) Signal(damaged);
      result = false;
      continue;
    }
    const std::string pathName = *plat::CodePageToUtf8(fileName);
    const std::string unpacked = gUserDataPath + pathName;
    UnpackEntry(in.fd, archive, unpacked, blocks, remainder, archiveTime);
    if (!isFont) continue;
    if (FontInstaller(pathName, faceName)) {
      FileDelete(unpacked);
    } else {
      ShowFontFailure(fileName);
      result = false;
      const std::string stem = Fold(StemOf(fileName));
      if (stem == "vrngrk" || stem == "vrnheb") FileDelete(unpacked);
    }
  }
  if (gFontsAdded) BroadcastFontChange();
  return result;
}

bool FontsCleanup() {
  bool result = false;
  const std::string fontFolder = GetVRNFontDirectory();
  TStringList lines = ReadFontReg();
  bool changed = false;
  for (std::size_t i = lines.size(); i-- > 0;) {
    const std::string file = DllMisc::Token(lines[i], 2);
    if (FontCleanup(FileNameOf(file))) result = true;
    if (file.empty() || !File_Exists(file)) {
      StartupLog("  Font: Registry line deleted, file does not exist: " + lines[i]);
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
      changed = true;
    }
  }
  SortFontRegLines(lines);
  for (std::size_t i = 1; i < lines.size();) {
    if (Fold(lines[i]) == Fold(lines[i - 1])) {
      StartupLog("  Font: Registry duplicate line deleted " + lines[i]);
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
      changed = true;
      result = true;
    } else {
      ++i;
    }
  }
  for (const plat::DirEntry& e : plat::ListFolder(plat::ResolvePath(fontFolder))) {
    if (e.isDir || Fold(e.name) == Fold(kFontsReg)) continue;
    const bool listed = std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
      return Fold(FileNameOf(DllMisc::Token(l, 2))) == Fold(e.name);
    });
    if (listed) continue;
    if (FontCleanup(e.name)) result = true;
    if (FileDelete(fontFolder + e.name)) StartupLog("  Font: Deleted " + fontFolder + e.name);
  }
  if (changed) SaveFontReg(lines);
  LoadProgramFonts();
  return result;
}

void LoadProgramFonts() {
  const std::string fontFolder = plat::ResolvePath(GetVRNFontDirectory());
  std::vector<std::string> files;
  for (const std::string& line : ReadFontReg()) {
    const std::string file = DllMisc::Token(line, 2);
    // Only our own folder: the list is a file anyone with the program folder may edit.
    if (FolderOf(plat::ResolvePath(file)) != fontFolder || !File_Exists(file)) continue;
    files.push_back(plat::ResolvePath(file));
  }
  for (const std::string& refused : plat::AddFontFilesToDatabase(files))
    StartupLog("  Font: Not usable in this program: " + refused);
}

namespace {

class ArchiveFonts final : public compiler::Fonts {
 public:
  void FontLoad(const std::string& folder) override { ::FontLoad(MakePath(folder) + "Fonts.Win"); }
};

}  // namespace

void InstallFontArchive() { compiler::toolHooks().fonts = std::make_unique<ArchiveFonts>(); }
