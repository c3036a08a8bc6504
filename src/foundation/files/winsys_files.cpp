#include "foundation/files/winsys_files.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>

#include "foundation/messages/errors.h"
#include "foundation/messages/startuplog.h"
#include "foundation/files/trashentry.h"
#include "foundation/text/textlines.h"
#include "foundation/text/tools.h"
#include "foundation/text/vb.h"
#include "foundation/system/winsys_system.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/hooks.h"
#include "platform/process.h"

std::int32_t gFileCopyResult = 0;

namespace {

constexpr std::size_t kCopyBlock = 65536;
const char* const kInvalidChars = "<>:\"/\\|%";
const char* const kValidChars = "[]______";

// A path as it can appear in a message or a log line (the program's code page).
std::string ForDisplay(const std::string& path) { return plat::Utf8ToCodePageForDisplay(path); }

bool StatRegular(const std::string& resolved, struct stat& st) {
  return !resolved.empty() && ::stat(resolved.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Opens a regular file for reading without ever blocking on a pipe or a device.
int OpenRegularForRead(const std::string& resolved, plat::Share share, struct stat& st) {
  const int fd = plat::OpenLocked(resolved, O_RDONLY | O_NONBLOCK, share);
  if (fd < 0) return -1;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = EISDIR;
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// Reads up to count bytes, retrying short reads; -1 on an error before anything was read.
ssize_t ReadFull(int fd, char* buffer, std::size_t count) {
  std::size_t got = 0;
  while (got < count) {
    const ssize_t n = ::read(fd, buffer + got, count - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return got > 0 ? static_cast<ssize_t>(got) : -1;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(got);
}

bool WriteFull(int fd, const char* data, std::size_t count) {
  while (count > 0) {
    const ssize_t n = ::write(fd, data, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    count -= static_cast<std::size_t>(n);
  }
  return true;
}

// Where the name part of a path begins: after the last '/', and for a drive path also after
// the drive and the last '\'.
std::size_t NamePartStart(const std::string& path) {
  std::size_t start = path.rfind('/');
  start = start == std::string::npos ? 0 : start + 1;
  if (plat::HasDrivePrefix(path)) {
    const std::size_t back = path.rfind('\\');
    start = std::max({start, std::size_t{2}, back == std::string::npos ? 0 : back + 1});
  }
  return start;
}

std::string ErrnoText(int e) {
  char buf[256];
  std::string text = ::strerror_r(e, buf, sizeof buf);
  text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }), text.end());
  if (text.size() > 255) text.resize(255);
  return text;
}

// ---- Recycle bin (the freedesktop trash) ----

std::string PercentEncode(const std::string& path) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
        c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string HomeTrash() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data && *data) return std::string(data) + "/Trash";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : "/") + "/.local/share/Trash";
}

// A private folder: made 0700 when missing; refused when it is a link or not ours.
bool PrivateDir(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  struct stat st;
  if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
  return true;
}

// The top folder of the mount that holds the path.
std::string MountTop(const std::string& absolute) {
  struct stat st;
  if (::lstat(absolute.c_str(), &st) != 0) return {};
  std::filesystem::path p = std::filesystem::path(absolute).parent_path();
  std::filesystem::path top = p;
  while (true) {
    struct stat up;
    if (::stat(p.c_str(), &up) != 0 || up.st_dev != st.st_dev) break;
    top = p;
    if (p == p.root_path()) break;
    p = p.parent_path();
  }
  return top.string();
}

std::string LocalIsoTime() {
  const std::time_t now = std::time(nullptr);
  std::tm lt{};
  ::localtime_r(&now, &lt);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &lt);
  return buf;
}

// ---- Movable global memory ----

struct GlobalBlock {
  std::unique_ptr<char[]> data;
  std::size_t size = 0;
  int locks = 0;
};
std::mutex gGlobalMutex;
std::set<GlobalBlock*> gGlobalBlocks;

GlobalBlock* LiveBlock(HGLOBAL handle) {
  auto* b = static_cast<GlobalBlock*>(handle);
  return gGlobalBlocks.count(b) ? b : nullptr;
}

int WinExecCode(int error) {
  switch (error) {
    case ENOENT:
      return 2;
    case ENOTDIR:
      return 3;
    case EACCES:
    case EPERM:
      return 5;
    case ENOEXEC:
      return 11;
    default:
      return 0;
  }
}

}  // namespace

namespace {

// The lines of a text as views: CR LF, LF or CR end a line.
std::vector<std::string_view> LineViews(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

}  // namespace

void SplitLines(const std::string& text, TStringList& list) {
  for (const std::string_view line : LineViews(text)) list.emplace_back(line);
}

// ---- Files --------------------------------------------------------------------------------

bool File_Exists(const std::string& name) {
  if (name.empty()) return false;
  SysSetErrorMode(true);
  struct stat st;
  const bool exists = StatRegular(plat::ResolvePath(name), st);
  SysSetErrorMode(false);
  return exists;
}

std::int64_t FileLength(const std::string& name) {
  struct stat st;
  const int fd = OpenRegularForRead(plat::ResolvePath(name), plat::Share::DenyWrite, st);
  if (fd < 0) return -1;
  ::close(fd);
  return static_cast<std::int64_t>(st.st_size);
}

bool FileCompare(const std::string& a, const std::string& b, bool byDate) {
  const std::int64_t la = FileLength(a), lb = FileLength(b);
  if (la < 0 || la != lb) return false;
  if (byDate) return GetFDT(a) == GetFDT(b);
  struct stat st;
  const int fa = OpenRegularForRead(plat::ResolvePath(a), plat::Share::DenyWrite, st);
  if (fa < 0) return false;
  const int fb = OpenRegularForRead(plat::ResolvePath(b), plat::Share::DenyWrite, st);
  if (fb < 0) {
    ::close(fa);
    return false;
  }
  std::vector<char> ba(kCopyBlock), bb(kCopyBlock);
  bool same = true;
  for (;;) {
    const ssize_t na = ReadFull(fa, ba.data(), kCopyBlock), nb = ReadFull(fb, bb.data(), kCopyBlock);
    if (na != nb || na < 0 || std::memcmp(ba.data(), bb.data(), static_cast<std::size_t>(na)) != 0) {
      same = false;
      break;
    }
    if (na == 0) break;
  }
  ::close(fa);
  ::close(fb);
  return same;
}

// The copy goes to a temp file beside the target that replaces it only when complete, so a
// failed copy keeps the old target. A read-only target is replaced, as deleting it first did.
bool FileCopy(const std::string& source, const std::string& target) {
  if (FileCompare(source, target, true)) return true;
  return FileCopyAlways(source, target);
}

bool FileCopyAlways(const std::string& source, const std::string& target) {
  gFileCopyResult = 0;
  struct stat st;
  const int in = OpenRegularForRead(plat::ResolvePath(source), plat::Share::DenyWrite, st);
  if (in < 0) {
    gFileCopyResult = 1;
    return false;
  }
  plat::AtomicWriter out;
  if (!out.Open(target, plat::AtomicWriter::ReadOnlyTarget::Replace)) {
    ::close(in);
    gFileCopyResult = 2;
    return FileCompare(source, target, true);
  }
  std::vector<char> buffer(kCopyBlock);
  for (;;) {
    const ssize_t n = ReadFull(in, buffer.data(), kCopyBlock);
    if (n == 0) break;
    if (n < 0 || !out.Write(buffer.data(), static_cast<std::size_t>(n))) {
      ::close(in);
      gFileCopyResult = 3;
      return false;
    }
  }
  ::close(in);
  if (target != "con") out.SetModificationTime(st.st_mtim);
  return out.Commit();
}

void FileCreateCaseSensitiveFileName(const std::string& name) { plat::CreateExactCase(name); }

bool FileDelete(const std::string& name) {
  const std::string p = plat::ResolvePath(name);
  if (p.empty()) return true;
  struct stat st;
  if (::lstat(p.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) ::unlink(p.c_str());
  return !StatRegular(p, st);
}

bool FileReadOnlyClr(const std::string& name) { return plat::SetReadOnly(name, false); }
bool FileSetArchived(const std::string& name) { return plat::SetReadOnly(name, false); }
bool FileReadOnlySet(const std::string& name) { return plat::SetReadOnly(name, true); }

bool IsFileReadOnly(const std::string& name) {
  const std::string valid = CreateValidFileName(name);
  return File_Exists(valid) && plat::IsReadOnly(valid);
}

// ---- Raw handles --------------------------------------------------------------------------

int F_Open(const std::string& name, int mode) {
  struct stat st;
  if (mode == 0) return OpenRegularForRead(plat::ResolvePath(name), plat::Share::DenyWrite, st);
  if (mode != 1 && mode != 2) {
    errno = EINVAL;
    return -1;
  }
  if (!plat::CreateExactCase(name)) return -1;
  const std::string p = plat::ResolvePath(name);
  if (plat::IsReadOnly(p)) {
    errno = EACCES;
    return -1;
  }
  return plat::OpenLocked(p, mode == 1 ? O_WRONLY : O_RDWR, plat::Share::Exclusive);
}

int F_Read(int handle, void* buffer, int count) {
  if (count <= 0) return 0;
  char* b = static_cast<char*>(buffer);
  const ssize_t n = handle < 0 ? -1 : ReadFull(handle, b, static_cast<std::size_t>(count));
  const std::size_t kept = n > 0 ? static_cast<std::size_t>(n) : 0;
  std::memset(b + kept, 0, static_cast<std::size_t>(count) - kept);
  return static_cast<int>(n);
}

bool F_Write(int handle, const void* buffer, int count) {
  if (handle < 0 || count < 0) return false;
  return WriteFull(handle, static_cast<const char*>(buffer), static_cast<std::size_t>(count));
}

void F_Close(int handle) {
  if (handle >= 0) ::close(handle);
}

bool F_IsValidFileHandle(int handle) { return handle >= 0; }

// ---- File date-times ----------------------------------------------------------------------

std::uint32_t GetFDT(const std::string& name) {
  struct stat st;
  const int fd = OpenRegularForRead(plat::ResolvePath(name), plat::Share::DenyWrite, st);
  if (fd < 0) return 0;
  ::close(fd);
  return SwapWords(plat::DosDateTimeFromTime(st.st_mtim.tv_sec));
}

bool SetFDT(const std::string& name, std::uint32_t packed) {
  std::time_t t;
  if (!plat::TimeFromDosDateTime(SwapWords(packed), t)) return false;
  const int fd = F_Open(name, 2);
  if (fd < 0) return false;
  const timespec times[2] = {{0, UTIME_OMIT}, {t, 0}};
  const bool ok = ::futimens(fd, times) == 0;
  ::close(fd);
  return ok;
}

std::uint32_t SwapWords(std::uint32_t value) { return (value << 16) | (value >> 16); }

// ---- Names and folders --------------------------------------------------------------------

std::string MakePath(const std::string& folder) {
  std::string f = VBTrim(folder);
  if (!f.empty() && f.back() != '/') f += '/';
  return f;
}

std::string UnMakePath(const std::string& folder) {
  if (folder.size() > 1 && folder.back() == '/') return folder.substr(0, folder.size() - 1);
  return folder;
}

std::string ExtractFilePrefix(const std::string& path) {
  std::string name = path.substr(NamePartStart(path));
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

int CompareFileName(const std::string& a, const std::string& b) {
  const int c = plat::FoldName(a).compare(plat::FoldName(b));
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::string CreateValidFileName(const std::string& path) {
  const std::size_t start = NamePartStart(path);
  return path.substr(0, start) + Tools::Translate(path.substr(start), kValidChars, kInvalidChars);
}

bool IsValidFileName(const std::string& path) {
  return path.find_first_of(kInvalidChars, NamePartStart(path)) == std::string::npos;
}

void* PtrAdd(void* pointer, std::intptr_t offset) { return static_cast<char*>(pointer) + offset; }

// The test file is made new (never through a link or an old file of that name) and removed.
bool ReadWriteAccess(const std::string& folder) {
  const std::string f = MakePath(folder);
  if (f.empty()) return false;
  if (plat::HasDrivePrefix(f) && !plat::IsUsableDriveType(plat::DriveType(f[0]))) return false;
  SysSetErrorMode(true);
  bool ok = false;
  const std::string dir = plat::ResolvePath(f);
  std::error_code ec;
  if (!dir.empty()) {
    std::filesystem::create_directories(dir, ec);
    struct stat st;
    if (::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      const std::string test = MakePath(dir) + "$$$.$$$";
      ::unlink(test.c_str());
      const int fd = ::open(test.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
      if (fd >= 0) {
        ok = WriteFull(fd, "$$$.$$$", 7);
        ok = ::close(fd) == 0 && ok;
        ::unlink(test.c_str());
      }
    }
  }
  SysSetErrorMode(false);
  return ok;
}

// ---- Whole text files ---------------------------------------------------------------------

bool LoadTextFromFile(std::string& text, const std::string& name, bool showMessage) {
  const std::string valid = CreateValidFileName(name);
  text.clear();
  if (!File_Exists(valid)) return false;
  struct stat st;
  const int fd = OpenRegularForRead(plat::ResolvePath(valid), plat::Share::DenyWrite, st);
  bool ok = fd >= 0;
  if (ok) {
    if (st.st_size > 0) text.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[kCopyBlock];
    for (;;) {
      const ssize_t n = ReadFull(fd, buffer, sizeof buffer);
      if (n < 0) ok = false;
      if (n <= 0) break;
      text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
  }
  if (!ok) {
    text.clear();
    if (showMessage) SysMessageBox("File not loaded: " + ForDisplay(valid), "LoadFromFile", 0);
  }
  return ok;
}

namespace {

// A trailing end-of-file mark (^Z), however often repeated, is not text.
void DropEndOfFileMarks(std::vector<std::string_view>& lines) {
  while (!lines.empty() && !lines.back().empty() && lines.back().back() == '\x1A') {
    lines.back().remove_suffix(1);
    if (lines.back().empty()) lines.pop_back();
  }
}

}  // namespace

std::vector<std::string_view> TextLines(std::string_view text) {
  std::vector<std::string_view> lines = LineViews(text);
  DropEndOfFileMarks(lines);
  return lines;
}

void ForEachTextLine(std::string_view text, const std::function<void(std::string_view)>& line) {
  // Only a run of lines that end in ^Z at the very end can change, so such a run waits until
  // a line without one follows it or the text ends.
  std::vector<std::string_view> held;
  const auto take = [&](std::string_view l) {
    if (!l.empty() && l.back() == '\x1A') {
      held.push_back(l);
      return;
    }
    for (const std::string_view h : held) line(h);
    held.clear();
    line(l);
  };
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    take(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) take(text.substr(start));
  DropEndOfFileMarks(held);
  for (const std::string_view h : held) line(h);
}

bool LoadFromFile(TStringList& list, const std::string& name, bool showMessage) {
  list.clear();
  std::string text;
  if (!LoadTextFromFile(text, name, showMessage)) return false;
  const std::vector<std::string_view> lines = TextLines(text);
  list.reserve(lines.size());
  for (const std::string_view line : lines) list.emplace_back(line);
  return true;
}

// The list replaces the file only once it is written completely; a failed write keeps the
// old file. A read-only file is not replaced.
bool SaveToFile(const TStringList& list, const std::string& name, bool showMessage) {
  const std::string valid = CreateValidFileName(name);
  plat::AtomicWriter out;
  bool ok = out.Open(valid, plat::AtomicWriter::ReadOnlyTarget::Refuse);
  if (ok) {
    std::string text;
    for (const std::string& line : list) {
      text += line;
      text += "\r\n";
    }
    ok = out.Write(text) && out.Commit();
  }
  if (!ok && showMessage) SysMessageBox("File not saved: " + ForDisplay(valid), "SaveToFile", 0);
  return ok;
}

// ---- Shell, short names, drives -----------------------------------------------------------

bool SendToRecycleBin(const std::string& path) {
  // The entry keeps the name the file has on the disk, whatever the case the caller used.
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  const std::string resolved = plat::ResolvePath(p);
  return SendToRecycleBinAs(resolved, resolved);
}

bool SendToRecycleBinAs(const std::string& path, const std::string& original) {
  std::string p = path, o = original;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  while (o.size() > 1 && o.back() == '/') o.pop_back();
  p = plat::ResolvePath(p);
  struct stat st;
  if (p.empty() || o.empty() || ::lstat(p.c_str(), &st) != 0) return false;
  std::error_code ec;
  const std::string absolute = std::filesystem::absolute(p, ec).lexically_normal().string();
  if (ec || absolute == "/") return false;
  const std::string named = std::filesystem::absolute(o, ec).lexically_normal().string();
  // The entry keeps the name it had in its folder, which a restore puts back.
  if (ec || named == "/") return false;

  // The home trash when the item is on the same file system, else the mount's own trash.
  std::string trash = HomeTrash(), shownPath = named;
  struct stat home;
  std::filesystem::create_directories(trash, ec);
  if (::stat(trash.c_str(), &home) != 0 || home.st_dev != st.st_dev) {
    const std::string top = MountTop(absolute);
    if (top.empty() || (top != "/" && named.compare(0, top.size() + 1, top + "/") != 0)) return false;
    trash = (top == "/" ? std::string() : top) + "/.Trash-" + std::to_string(::geteuid());
    shownPath = named.substr(top == "/" ? 1 : top.size() + 1);
  }
  if (absolute.compare(0, trash.size() + 1, trash + "/") == 0) return false;
  const std::string files = trash + "/files/", info = trash + "/info/";
  if (!PrivateDir(trash) || !PrivateDir(files) || !PrivateDir(info)) return false;

  const std::string base = std::filesystem::path(named).filename().string();
  for (int n = 1; n < 10000; ++n) {
    const std::string name = n == 1 ? base : base + "." + std::to_string(n);
    const std::string infoFile = info + name + ".trashinfo";
    const int fd = ::open(infoFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    struct stat taken;
    if (::lstat((files + name).c_str(), &taken) == 0) {
      ::close(fd);
      ::unlink(infoFile.c_str());
      continue;
    }
    const std::string text =
        "[Trash Info]\nPath=" + PercentEncode(shownPath) + "\nDeletionDate=" + LocalIsoTime() + "\n";
    const bool written = WriteFull(fd, text.data(), text.size());
    ::close(fd);
    if (!written || ::rename(p.c_str(), (files + name).c_str()) != 0) {
      ::unlink(infoFile.c_str());
      return false;
    }
    return true;
  }
  return false;
}

std::string MountFolder(const std::string& path) {
  if (path.empty() || path[0] != '/') return "";
  std::filesystem::path p = std::filesystem::path(path).lexically_normal();
  std::error_code ec;
  while (!std::filesystem::exists(p, ec) && p.has_parent_path() && p != p.parent_path()) p = p.parent_path();
  // MountTop looks from the parent of an existing entry.
  const std::string top = MountTop((p / ".").string());
  return top.empty() ? "/" : top;
}

// There are no short names: the path is its own short form.
std::string GetShortDirectoryName(const std::string& path) { return path; }

std::string SysQueryDosDevice(const std::string& path) {
  if (!plat::HasDrivePrefix(path)) return path;
  const std::string mapped = plat::MapDrivePath(path);
  return mapped.empty() ? path : mapped;
}

bool CodePageNameToPath(const std::string& name, int codePage, std::string& path) {
  auto converted = plat::CodePageToUtf8(name, codePage);
  if (!converted) {
    SignalContinue("WinSys:CodePageNameToPath - Name not valid in code page " + std::to_string(codePage) + ": " + name);
    return false;
  }
  path = *converted;
  return true;
}

bool PathToCodePageName(const std::string& path, int codePage, std::string& name) {
  auto converted = plat::Utf8ToCodePage(path, codePage);
  if (!converted) {
    SignalContinue("WinSys:PathToCodePageName - Name cannot be held in code page " + std::to_string(codePage) +
                   ": " + ForDisplay(path));
    return false;
  }
  name = *converted;
  return true;
}

// ---- Windows and processes ----------------------------------------------------------------

bool EnumWindowsProc(const std::string& className, const std::string& caption, std::intptr_t handle,
                     TWindowList& list) {
  const std::string cls = className.substr(0, 255), cap = caption.substr(0, 255);
  for (const TWindowListItem& item : list)
    if (item.ClassName == cls && item.Caption == cap) return true;
  list.push_back({cls, cap, handle});
  return true;
}

void GetWindowList(TWindowList& list) {
  list.clear();
  for (const plat::WindowInfo& w : plat::hooks().windowList->Windows())
    if (!EnumWindowsProc(w.className, w.caption, w.handle, list)) break;
}

std::intptr_t SysFindWindow(const std::string& className, const std::string& caption) {
  const std::string cls = Tools::FoldLower(className), cap = Tools::FoldLower(caption);
  for (const plat::WindowInfo& w : plat::hooks().windowList->Windows()) {
    if (!cls.empty() && Tools::FoldLower(w.className) != cls) continue;
    if (!cap.empty() && Tools::FoldLower(w.caption) != cap) continue;
    return w.handle;
  }
  return 0;
}

bool WinExecuteWait(const std::string& program, const std::vector<std::string>& args, int hidden,
                    const std::string& workingFolder, long timeLimitMs) {
  if (timeLimitMs <= 0) return WinExecuteWaitCode(program, args, workingFolder) >= 0;
  int error = 0;
  const pid_t pid = plat::Spawn({program, args, workingFolder, true, true}, error);
  if (pid < 0) {
    StartupLog("WinExecuteWait failed with error: " + std::to_string(error) + " " +
               ForDisplay(plat::ArgvForDisplay(program, args)));
    return false;
  }
  int code = 0;
  if (plat::WaitFor(pid, timeLimitMs, code) == 1) return true;
  plat::KillGroup(pid);
  StartupLog("WinExecuteWait killed after " + std::to_string(timeLimitMs) + " ms: " +
             ForDisplay(plat::ArgvForDisplay(program, args)));
  return false;
}

int WinExecuteWaitCode(const std::string& program, const std::vector<std::string>& args,
                       const std::string& workingFolder) {
  int error = 0;
  const pid_t pid = plat::Spawn({program, args, workingFolder}, error);
  if (pid < 0) {
    StartupLog("WinExecuteWait failed with error: " + std::to_string(error) + " " +
               ForDisplay(plat::ArgvForDisplay(program, args)));
    return -1;
  }
  const int code = plat::Wait(pid);
  return code < 0 ? 128 : code;  // started, but not to be waited for
}

// ---- Logged system calls ------------------------------------------------------------------

void ClearError() { errno = 0; }

void ProcessWindowsErrorMessage(const std::string& name) {
  const int e = errno;
  if (e == 0) return;
  const std::string text = ErrnoText(e);
  if (!text.empty()) ProcessWindowsErrorMessageDisplay(name, text);
}

void ProcessWindowsErrorMessageDisplay(const std::string& name, const std::string& text) {
  plat::hooks().messageDialog->Show(text, "Windows Error: " + name, "", 0);
  StartupLog("Windows Error (" + name + ") " + text);
}

int SysCreateProcess(const std::string& program, const std::vector<std::string>& args,
                     const std::string& workingFolder, int hidden, TProcessInformation& info) {
  ClearError();
  int error = 0;
  const pid_t pid = plat::Spawn({program, args, workingFolder}, error);
  if (pid < 0) {
    info = {};
    errno = error;
    ProcessWindowsErrorMessage("CreateProcess");
    return 0;
  }
  info.hProcess = pid;
  info.dwProcessId = pid;
  return 1;
}

std::uint32_t SysWaitForSingleObject(std::intptr_t handle, std::uint32_t milliseconds) {
  ClearError();
  int code = 0;
  const int r = handle > 0 ? plat::WaitFor(static_cast<pid_t>(handle),
                                           milliseconds == INFINITE ? -1L : static_cast<long>(milliseconds), code)
                           : (errno = EINVAL, -1);
  if (r == 1) return WAIT_OBJECT_0;
  if (r == 0) return WAIT_TIMEOUT;
  ProcessWindowsErrorMessage("WaitForSingleObject");
  return WAIT_FAILED;
}

bool SysGetExitCodeProcess(std::intptr_t handle, std::int32_t& exitCode) {
  int code = 0;
  if (handle <= 0 || plat::WaitFor(static_cast<pid_t>(handle), 0, code) != 1) return false;
  exitCode = code;
  return true;
}

int SysWinExec(const std::string& program, const std::vector<std::string>& args, int show,
               const std::string& workingFolder) {
  ClearError();
  int error = 0;
  if (plat::SpawnDetached({program, args, workingFolder}, error) < 0) {
    errno = error;
    ProcessWindowsErrorMessage("WinExec");
    return WinExecCode(error);
  }
  return 33;
}

std::uint32_t SysGetTickCount() {
  ClearError();
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  const auto ms = static_cast<std::uint64_t>(ts.tv_sec) * 1000 + static_cast<std::uint64_t>(ts.tv_nsec) / 1000000;
  ProcessWindowsErrorMessage("GetTickCount");
  return static_cast<std::uint32_t>(ms);
}

int SysGetVersionEx(TOSVersionInfo& info) {
  ClearError();
  info = TOSVersionInfo{};
  info.dwOSVersionInfoSize = sizeof(TOSVersionInfo);
  info.dwMajorVersion = 6;
  info.dwMinorVersion = 0;
  info.dwBuildNumber = 6000;
  info.dwPlatformId = VER_PLATFORM_WIN32_NT;
  return 1;
}

void SysGlobalMemoryStatus(TMemoryStatus& status) {
  status = TMemoryStatus{};
  status.dwLength = sizeof(TMemoryStatus);
  std::uint64_t total = 0, avail = 0, swapTotal = 0, swapFree = 0;
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  std::uint64_t kb;
  std::string unit;
  while (meminfo >> key >> kb) {
    std::getline(meminfo, unit);
    if (key == "MemTotal:") total = kb * 1024;
    if (key == "MemAvailable:") avail = kb * 1024;
    if (key == "SwapTotal:") swapTotal = kb * 1024;
    if (key == "SwapFree:") swapFree = kb * 1024;
  }
  status.dwTotalPhys = total;
  status.dwAvailPhys = std::min(avail, total);
  status.dwMemoryLoad = total ? static_cast<std::uint32_t>(100 - status.dwAvailPhys * 100 / total) : 0;
  status.dwTotalPageFile = total + swapTotal;
  status.dwAvailPageFile = status.dwAvailPhys + swapFree;
  // The address space left to the process: its limit (or the 47-bit user space) less its size.
  std::uint64_t space = std::uint64_t{1} << 47;
  rlimit lim{};
  if (::getrlimit(RLIMIT_AS, &lim) == 0 && lim.rlim_cur != RLIM_INFINITY) space = lim.rlim_cur;
  std::uint64_t used = 0;
  std::ifstream self("/proc/self/status");
  std::string line;
  while (std::getline(self, line))
    if (line.compare(0, 7, "VmSize:") == 0) used = std::strtoull(line.c_str() + 7, nullptr, 10) * 1024;
  status.dwTotalVirtual = space;
  status.dwAvailVirtual = used < space ? space - used : 0;
}

namespace {
std::atomic<bool> gGlobalAllocRefused{false};
}  // namespace

void SysGlobalAllocRefuse(bool refuse) { gGlobalAllocRefused = refuse; }

HGLOBAL SysGlobalAlloc(std::size_t bytes) {
  ClearError();
  auto block = std::make_unique<GlobalBlock>();
  if (!gGlobalAllocRefused) block->data.reset(new (std::nothrow) char[bytes ? bytes : 1]());
  if (!block->data) {
    errno = ENOMEM;
    ProcessWindowsErrorMessage("GlobalAlloc");
    return nullptr;
  }
  block->size = bytes;
  std::lock_guard<std::mutex> lock(gGlobalMutex);
  GlobalBlock* b = block.release();
  gGlobalBlocks.insert(b);
  return b;
}

HGLOBAL SysGlobalFree(HGLOBAL handle) {
  ClearError();
  std::lock_guard<std::mutex> lock(gGlobalMutex);
  GlobalBlock* b = LiveBlock(handle);
  if (!b) {
    errno = EINVAL;
    ProcessWindowsErrorMessage("GlobalFree");
    return handle;
  }
  gGlobalBlocks.erase(b);
  delete b;
  return nullptr;
}

void* SysGlobalLock(HGLOBAL handle) {
  ClearError();
  std::lock_guard<std::mutex> lock(gGlobalMutex);
  GlobalBlock* b = LiveBlock(handle);
  if (!b) {
    errno = EINVAL;
    ProcessWindowsErrorMessage("GlobalLock");
    return nullptr;
  }
  ++b->locks;
  return b->data.get();
}

bool SysGlobalUnlock(HGLOBAL handle) {
  ClearError();
  std::lock_guard<std::mutex> lock(gGlobalMutex);
  GlobalBlock* b = LiveBlock(handle);
  if (!b || b->locks == 0) {
    errno = EINVAL;
    ProcessWindowsErrorMessage("GlobalUnlock");
    return false;
  }
  // Unlocked for good is a plain 0 without an error, which is not reported.
  return --b->locks > 0;
}

std::size_t SysGlobalSize(HGLOBAL handle) {
  std::lock_guard<std::mutex> lock(gGlobalMutex);
  const GlobalBlock* b = LiveBlock(handle);
  return b ? b->size : 0;
}

int SysMessageBox(const std::string& text, const std::string& caption, int type) {
  ClearError();
  const int answer = plat::hooks().messageDialog->Show(text, caption, "", type);
  if (answer == 0) ProcessWindowsErrorMessage("MessageBox");
  return answer;
}

bool SysPostMessage(unsigned message, std::intptr_t wParam, std::intptr_t lParam) {
  ClearError();
  const bool ok = plat::hooks().mainWindow->PostMessage(message, wParam, lParam);
  if (!ok) ProcessWindowsErrorMessage("PostMessage");
  return ok;
}

int SysSetHandleCount(int n) {
  ClearError();
  rlimit lim{};
  if (::getrlimit(RLIMIT_NOFILE, &lim) != 0) {
    ProcessWindowsErrorMessage("SetHandleCount");
    return 0;
  }
  if (n > 0 && lim.rlim_cur < static_cast<rlim_t>(n)) {
    rlimit want = lim;
    want.rlim_cur = std::min<rlim_t>(static_cast<rlim_t>(n), lim.rlim_max);
    if (::setrlimit(RLIMIT_NOFILE, &want) == 0) lim = want;
  }
  const int granted = static_cast<int>(std::min<rlim_t>(lim.rlim_cur, INT_MAX));
  if (granted < n) {
    if (errno == 0) errno = EMFILE;
    ProcessWindowsErrorMessage("SetHandleCount");
  }
  return granted;
}

std::uint32_t SysSleep(std::uint32_t milliseconds, bool alertable) {
  timespec left{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
  while (::nanosleep(&left, &left) != 0) {
    if (errno != EINTR) break;
    if (alertable) return 0xC0;
  }
  return 0;
}

// ---- SendMessage --------------------------------------------------------------------------

std::string SysSendMessageName(unsigned message) {
  using namespace winmsg;
  switch (message) {
    case WM_FONTCHANGE:
      return "WM_FONTCHANGE";
    case EM_SCROLLCARET:
      return "EM_SCROLLCARET";
    case EM_GETLINECOUNT:
      return "EM_GETLINECOUNT";
    case EM_LINEINDEX:
      return "EM_LINEINDEX";
    case EM_LINEFROMCHAR:
      return "EM_LINEFROMCHAR";
    case EM_GETFIRSTVISIBLELINE:
      return "EM_GETFIRSTVISIBLELINE";
    case WM_KEYDOWN:
      return "WM_KEYDOWN";
    case WM_KEYUP:
      return "WM_KEYUP";
    case WM_VSCROLL:
      return "WM_VSCROLL";
    case WM_LBUTTONDOWN:
      return "WM_LBUTTONDOWN";
    case WM_LBUTTONUP:
      return "WM_LBUTTONUP";
    case WM_LBUTTONDBLCLK:
      return "WM_LBUTTONDBLCLK";
    case CM_ChildTRichEditWideCaret:
      return "CM_ChildTRichEditWideCaret";
    default:
      return "Unknown(" + std::to_string(message) + ")";
  }
}

bool SysSendMessageSucceeded(unsigned message, std::intptr_t result) {
  using namespace winmsg;
  switch (message) {
    case WM_FONTCHANGE:
    case EM_SCROLLCARET:
    case EM_POSFROMCHAR:
    case EM_CHARFROMPOS:
    case EM_SETEVENTMASK:
      return true;
    case EM_GETLINECOUNT:
    case EM_LINEINDEX:
    case EM_LINEFROMCHAR:
    case EM_GETFIRSTVISIBLELINE:
    case CM_ChildTRichEditWideCaret:
      return result >= 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_VSCROLL:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
      return result == 0;
    default:
      return false;
  }
}

std::intptr_t SysSendMessageCheck(unsigned message, std::intptr_t result) {
  if (!SysSendMessageSucceeded(message, result)) ProcessWindowsErrorMessage("SendMessage(" + SysSendMessageName(message) + ")");
  return result;
}
