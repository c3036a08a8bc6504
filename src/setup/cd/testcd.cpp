#include "setup/cd/testcd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <optional>

#include "engine/catalogue/modulepaths.h"
#include "engine/codecs/crc.h"
#include "engine/search/callsearch.h"
#include "foundation/files/iolib.h"
#include "foundation/messages/msgs.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "platform/files.h"

namespace testcd {

namespace {

constexpr const char* kListName = "filechk.lst";
constexpr const char* kCrcName = "filechk.crc";

bool AllowedCharacter(unsigned char c) {
  return c == '.' || c == ':' || c == '\\' || c == '_' || c == '~' || std::isdigit(c) || (c >= 'A' && c <= 'Z') ||
         (c >= 'a' && c <= 'z');
}


bool HasParentStep(const std::string& relative) {
  std::size_t start = 0;
  while (start <= relative.size()) {
    std::size_t end = relative.find('/', start);
    if (end == std::string::npos) end = relative.size();
    if (relative.compare(start, end - start, "..") == 0 && end - start == 2) return true;
    start = end + 1;
  }
  return false;
}

std::string Relative(const std::string& listed) {
  std::string r = listed;
  std::replace(r.begin(), r.end(), '\\', '/');
  while (!r.empty() && r.front() == '/') r.erase(r.begin());
  return r;
}

void AddError(TVerifyCDForm& form, const std::string& text) {
  form.errors.push_back(text);
  ++form.errorCount;
}

// The value of a listed file; contents, when given, stand for the file's bytes.
TWord CrcOf(TVerifyCDForm& form, const std::string& listedPath, std::int64_t number, const std::string* contents) {
  const std::string path = VBTrim(listedPath);
  const std::size_t slash = path.rfind('\\');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string root = DriveRoot();
  const auto native = plat::CodePageToUtf8(Relative(path), 1252);
  const std::string relative = native ? *native : std::string();
  form.status = std::to_string(number) + "/" + std::to_string(form.expected) + " " +
                plat::Utf8ToCodePageForDisplay(root) + Relative(path);
  TWord crc = CrcRtn(name.data(), static_cast<int>(name.size()), 0xFFFF);
  // One line (and one error) per character outside the set.
  for (const unsigned char c : name)
    if (!AllowedCharacter(c)) AddError(form, form.badNameText + " " + form.status);
  for (const unsigned char c : folder)
    if (!AllowedCharacter(c)) AddError(form, form.badFolderText + " " + form.status);
  form.lastBlocks = 0;
  std::string file;
  if (!relative.empty() && !HasParentStep(relative)) file = plat::ConfinedPath(root, relative);
  if (file.empty() || root.empty()) {
    AddError(form, form.badFolderText + " " + form.status);
    return FixCRC(crc);
  }
  if (contents) {
    for (std::size_t at = 0; at < contents->size(); at += kBlockBytes) {
      const std::size_t n = std::min<std::size_t>(kBlockBytes, contents->size() - at);
      crc = CrcRtn(contents->data() + at, static_cast<int>(n), crc);
      ++form.lastBlocks;
    }
    form.sizeTotal += (static_cast<std::int64_t>(contents->size()) + 2047) / 2048;
    return FixCRC(crc);
  }
  const int fd = ::open(plat::ResolvePath(file).c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st;
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (fd >= 0) ::close(fd);
    AddError(form, form.cannotOpenText + " " + form.status);
    return FixCRC(crc);
  }
  form.sizeTotal += (static_cast<std::int64_t>(st.st_size) + 2047) / 2048;
  std::string block(kBlockBytes, '\0');
  for (;;) {
    const long long n = plat::ReadFully(fd, block.data(), block.size());
    if (n <= 0) {
      if (n < 0) AddError(form, form.cannotOpenText + " " + form.status);
      break;
    }
    crc = CrcRtn(block.data(), static_cast<int>(n), crc);
    ++form.lastBlocks;
  }
  ::close(fd);
  return FixCRC(crc);
}

// The stored values: two bytes each, little-endian.
std::optional<std::string> ReadCrcFile(const std::string& file) {
  const std::int64_t length = FileLength(file);
  if (length < 0 || length > 2 * kMaxFiles) return std::nullopt;
  const int fd = ::open(plat::ResolvePath(file).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(length), '\0');
  const long long n = plat::ReadFully(fd, bytes.data(), bytes.size());
  ::close(fd);
  if (n != length) return std::nullopt;
  return bytes;
}

bool IsDroppedFromList(const std::string& lower) {
  auto ends = [&lower](const std::string& tail) {
    return lower.size() >= tail.size() && lower.compare(lower.size() - tail.size(), tail.size(), tail) == 0;
  };
  if (ends(".bak") || ends(std::string("\\") + kCrcName)) return true;
  for (const char* part : {"cdverify.bat", "_filechk.bat", "_cdromck.exe", "rename.log", "recycled"})
    if (lower.find(part) != std::string::npos) return true;
  return lower.size() > 1 && std::isdigit(static_cast<unsigned char>(lower[1]));
}

// Every file of the tree, links not followed.
void ListTree(const std::string& folder, TVerifyCDForm& form, TMaintenanceEvents& events, TStringList& out) {
  form.status = plat::Utf8ToCodePageForDisplay(folder);
  events.Status(form.status);
  events.Pump();
  for (const plat::DirEntry& e : plat::ListFolder(folder)) {
    if (e.isSymlink) continue;
    if (e.isDir)
      ListTree(folder + e.name + "/", form, events, out);
    else
      out.push_back(folder + e.name);
  }
}

}  // namespace

std::string CheckFolder() { return gCDPath; }

std::string DriveRoot() { return gCDPath.empty() ? std::string() : CdDriveRoot(gCDPath); }

bool ListedPath(const std::string& driveRoot, const std::string& native, std::string& listed) {
  if (driveRoot.empty() || native.compare(0, driveRoot.size(), driveRoot) != 0) return false;
  std::string relative = "/" + native.substr(driveRoot.size());
  std::replace(relative.begin(), relative.end(), '/', '\\');
  const auto text = plat::Utf8ToCodePage(relative, 1252);
  if (!text) return false;
  listed = SysLower(*text);
  return true;
}

void FormShow(TVerifyCDForm& form) {
  GetMessage(kSection, form.caption);
  for (std::string* s : {&form.errorListLabel, &form.successText, &form.failureText, &form.badNameText,
                         &form.badFolderText, &form.mismatchText, &form.cannotOpenText})
    GetMessage(0, *s);
  CheckExcessMessageLines();
  const std::string folder = CheckFolder();
  const bool both = !folder.empty() && File_Exists(folder + kCrcName) && File_Exists(folder + kListName);
  const std::int64_t length = both ? FileLength(folder + kCrcName) : 0;
  form.okEnabled = both && length >= 0 && length <= 2 * kMaxFiles;
  form.expected = form.okEnabled ? length / 2 : 0;
  form.lockCDVisible = Userlevel(1);
}

TWord ComputeCRCForFile(TVerifyCDForm& form, const std::string& listedPath, std::int64_t number) {
  return CrcOf(form, listedPath, number, nullptr);
}

void CmdOKClick(TVerifyCDForm& form, TMaintenanceEvents& events) {
  form.errors.clear();
  form.errorCount = 0;
  form.stop = false;
  const std::string folder = CheckFolder();
  const std::string list = folder + kListName, crcFile = folder + kCrcName;
  TStringList lines;
  const std::int64_t listLength = FileLength(list);
  if (folder.empty() || listLength < 0 || listLength > 512 * kMaxFiles || !LoadFromFile(lines, list, false)) {
    AddError(form, form.cannotOpenText + " " + list);
    form.status = form.failureText;
    return;
  }
  if (static_cast<std::int64_t>(lines.size()) != form.expected) {
    AddError(form, form.mismatchText + " " + list);
    form.status = form.failureText;
    return;
  }
  const std::optional<std::string> stored = ReadCrcFile(crcFile);
  if (!stored || static_cast<std::int64_t>(stored->size() / 2) < form.expected) {
    AddError(form, form.cannotOpenText + " " + crcFile);
    form.status = form.failureText;
    return;
  }
  form.sizeTotal = 0;
  for (std::size_t i = 0; i < lines.size() && !form.stop; ++i) {
    const TWord want = static_cast<TWord>(static_cast<unsigned char>((*stored)[2 * i]) |
                                          static_cast<unsigned char>((*stored)[2 * i + 1]) << 8);
    const TWord got = ComputeCRCForFile(form, lines[i], static_cast<std::int64_t>(i) + 1);
    events.Status(form.status);
    if (got != want) AddError(form, form.mismatchText + " " + form.status);
    if (form.errorCount > kMaxErrors) break;
    if (i % 10 == 0 && events.Pump()) form.stop = true;
  }
  if (form.errorCount > 0) {
    form.status = form.failureText;
  } else {
    form.okEnabled = false;
    form.status = form.successText;
  }
}

void CmdLockCDClick(TVerifyCDForm& form, TMaintenanceEvents& events) {
  if (!Userlevel(1)) return;
  form.paths.clear();
  form.errors.clear();
  form.errorCount = 0;
  form.stop = false;
  const std::string folder = CheckFolder(), root = DriveRoot();
  const std::string list = folder + kListName, crcFile = folder + kCrcName;
  if (folder.empty() || root.empty()) {
    AddError(form, form.cannotOpenText + " " + list);
    form.status = form.failureText;
    return;
  }
  // The drive root's own files and the program CD's tree; nothing else of the drive.
  TStringList files;
  if (folder != root)
    for (const plat::DirEntry& e : plat::ListFolder(root))
      if (!e.isDir && !e.isSymlink) files.push_back(root + e.name);
  ListTree(folder, form, events, files);
  if (std::none_of(files.begin(), files.end(), [&](const std::string& f) { return f == list; }))
    files.push_back(list);
  for (const std::string& file : files) {
    std::string listed;
    if (!ListedPath(root, file, listed)) {
      AddError(form, form.badNameText + " " + plat::Utf8ToCodePageForDisplay(file));
      continue;
    }
    const bool inRoot = listed.find('\\', 1) == std::string::npos;
    if (IsDroppedFromList(listed) || !(inRoot || IsOnCDRom(file))) continue;
    form.paths.push_back(listed);
  }
  std::string listText;
  for (const std::string& p : form.paths) listText += p + "\r\n";
  std::string listedList;
  ListedPath(root, list, listedList);
  plat::AtomicWriter listOut, crcOut;
  if (!listOut.Open(list, plat::AtomicWriter::ReadOnlyTarget::Replace) || !listOut.Write(listText)) {
    AddError(form, form.cannotOpenText + " " + list);
    form.status = form.failureText;
    return;
  }
  if (!crcOut.Open(crcFile, plat::AtomicWriter::ReadOnlyTarget::Replace)) {
    AddError(form, form.cannotOpenText + " " + crcFile);
    form.status = form.failureText;
    return;
  }
  form.expected = static_cast<std::int64_t>(form.paths.size());
  form.sizeTotal = 0;
  std::string values;
  for (std::size_t i = 0; i < form.paths.size() && !form.stop; ++i) {
    const bool self = form.paths[i] == listedList;
    const TWord v = CrcOf(form, form.paths[i], static_cast<std::int64_t>(i) + 1, self ? &listText : nullptr);
    values += static_cast<char>(v & 0xFF);
    values += static_cast<char>(v >> 8);
    events.Status(form.status);
    if (i % 10 == 0 && events.Pump()) form.stop = true;
  }
  // A stopped build leaves both old files; the list is not put in place without its values.
  if (form.stop || !crcOut.Write(values) || !listOut.Commit() || !crcOut.Commit()) {
    listOut.Abort();
    crcOut.Abort();
    AddError(form, form.cannotOpenText + " " + crcFile);
    form.status = form.failureText;
    return;
  }
  form.status = form.successText + " " + std::to_string(form.sizeTotal / 512 + 1) + " MB";
  form.okEnabled = true;
}

void CmdExitClick(TVerifyCDForm& form) {
  form.stop = true;
  form.paths.clear();
  form.closed = true;
}

}  // namespace testcd
