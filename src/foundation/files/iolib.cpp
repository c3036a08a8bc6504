#include "foundation/files/iolib.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <new>
#include <string_view>

#include "foundation/messages/startuplog.h"
#include "foundation/vrntypes.h"
#include "foundation/files/trashentry.h"
#include "foundation/files/winsys_files.h"
#include "foundation/system/winsys_system.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/hooks.h"

std::vector<TFileRec*> gOpenFiles;
std::int32_t gIOStatus = 0;
std::optional<std::deque<std::string>> gReadDirList;
TStringList gSetupMessages(27);

TFileRec::TFileRec() = default;
TFileRec::~TFileRec() = default;

namespace {

std::int32_t gPendingIO = 0;  // the I/O result TClear hands to gIOStatus

// ---- Path helpers --------------------------------------------------------------------------

std::string FolderPart(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NamePart(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string WithSlash(const std::string& folder) {
  if (folder.empty() || folder.back() == '/') return folder;
  return folder + '/';
}

// Without the trailing '/', except that the root folder stays "/".
std::string NoSlash(const std::string& folder) {
  std::string f = folder;
  while (f.size() > 1 && f.back() == '/') f.pop_back();
  return f;
}

// The native name of an existing entry, found without regard to case ("" for an unknown drive).
std::string Native(const std::string& path) { return plat::ResolvePath(NoSlash(path)); }

bool LStat(const std::string& path, struct stat& st) { return !path.empty() && ::lstat(path.c_str(), &st) == 0; }

bool Exists(const std::string& native) {
  struct stat st;
  return LStat(native, st);
}

bool IsRealDir(const std::string& native) {
  struct stat st;
  return LStat(native, st) && S_ISDIR(st.st_mode);
}

bool IsLink(const std::string& native) {
  struct stat st;
  return LStat(native, st) && S_ISLNK(st.st_mode);
}

bool SameEntry(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return LStat(a, sa) && LStat(b, sb) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// True when `inner` is `outer` or lies below it (both native, existing prefixes resolved).
bool IsWithin(const std::string& inner, const std::string& outer) {
  std::string i = WithSlash(inner), o = WithSlash(outer);
  return i.compare(0, o.size(), o) == 0;
}

int CompareNoCase(const std::string& a, const std::string& b) {
  std::string fa = plat::FoldName(a), fb = plat::FoldName(b);
  if (fa != fb) return fa < fb ? -1 : 1;
  return a == b ? 0 : (a < b ? -1 : 1);
}

void SortNoCase(std::vector<std::string>& list) {
  std::stable_sort(list.begin(), list.end(),
                   [](const std::string& a, const std::string& b) { return CompareNoCase(a, b) < 0; });
}

// Creates the folder with all missing parents.
bool ForceDirectories(const std::string& folder) {
  std::string native = Native(folder);
  if (native.empty()) return false;
  std::size_t pos = native[0] == '/' ? 1 : 0;
  while (pos <= native.size()) {
    std::size_t next = native.find('/', pos);
    if (next == std::string::npos) next = native.size();
    std::string prefix = native.substr(0, next);
    if (!prefix.empty() && ::mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) return false;
    pos = next + 1;
  }
  struct stat st;
  return ::stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The entries of a folder matching a DOS mask's pattern; dot files are hidden and left out
// unless asked for. A mask that ends in '/' names no entry.
std::vector<plat::DirEntry> Listing(const std::string& folder, const std::string& pattern, bool withHidden) {
  std::vector<plat::DirEntry> out;
  if (pattern.empty()) return out;
  std::string native = folder.empty() ? std::string(".") : Native(folder);
  if (native.empty()) return out;
  for (auto& e : plat::ListFolder(native, pattern))
    if (withHidden || !plat::IsHiddenName(e.name)) out.push_back(std::move(e));
  return out;
}

// Keeps an outer ReadDir iteration across a routine that lists folders itself.
class ReadDirGuard {
 public:
  ReadDirGuard() : saved_(std::move(gReadDirList)) { gReadDirList.reset(); }
  ~ReadDirGuard() { gReadDirList = std::move(saved_); }
  ReadDirGuard(const ReadDirGuard&) = delete;
  ReadDirGuard& operator=(const ReadDirGuard&) = delete;

 private:
  std::optional<std::deque<std::string>> saved_;
};

// ---- Block streams ---------------------------------------------------------------------------

void SetStatus(TFileRec* block, int code) {
  block->IOStatus = code;
  gPendingIO = code;
}

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Reads up to size bytes; the count read, -1 on an error.
ssize_t ReadUpTo(int fd, char* data, std::size_t size) {
  std::size_t got = 0;
  while (got < size) {
    ssize_t n = ::read(fd, data + got, size - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(got);
}

// Writes raw bytes of a block to its destination: the replacement file or the descriptor.
// A failure sets errno and marks the block so that VBClose keeps the old file.
bool BlockWrite(TFileRec* block, const char* data, std::size_t size) {
  if (block->writeFailed) {
    errno = EIO;
    return false;
  }
  bool ok;
  if (block->replacement) {
    ok = block->replacement->Write(data, size);
  } else {
    int fd = block->Kind == kTextBlock ? block->textFd : block->binFd;
    ok = fd >= 0 && WriteAll(fd, data, size);
    if (fd < 0) errno = EBADF;
  }
  if (!ok) {
    if (errno == 0) errno = EIO;
    block->writeFailed = true;
  }
  return ok;
}

bool FlushText(TFileRec* block) {
  if (!block->textWriting || block->printer || block->textLen == 0) return true;
  bool ok = BlockWrite(block, block->TextBuffer.get(), block->textLen);
  block->textLen = 0;
  return ok;
}

// Fills the read buffer; false at end of file or on an error (errno set, 0 at the end).
bool FillText(TFileRec* block) {
  block->textPos = 0;
  block->textLen = 0;
  ssize_t n;
  do {
    n = ::read(block->textFd, block->TextBuffer.get(), kTextBufferSize);
  } while (n < 0 && errno == EINTR);
  if (n <= 0) {
    if (n == 0) errno = 0;
    return false;
  }
  block->textLen = static_cast<std::size_t>(n);
  return true;
}

int BinaryFd(const TFileRec* block) { return block->replacement ? block->replacement->fd() : block->binFd; }

// End of a binary stream: the position at or beyond the file's length. An error reads as
// not at the end, so that the read that follows reports it.
bool BinaryEof(const TFileRec* block) {
  int fd = BinaryFd(block);
  struct stat st;
  off_t pos = ::lseek(fd, 0, SEEK_CUR);
  if (pos < 0 || ::fstat(fd, &st) != 0) return false;
  return pos >= st.st_size;
}

int OpenReader(const std::string& name) {
  std::string native = Native(name);
  if (native.empty()) {
    errno = ENOENT;
    return -1;
  }
  // Non-blocking only for the open itself, so that a FIFO cannot hang it.
  int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    errno = EISDIR;
    return -1;
  }
  int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

bool RefuseReadOnly(const std::string& native) {
  if (Exists(native) && plat::IsReadOnly(native)) {
    errno = EACCES;
    return true;
  }
  return false;
}

// Modes 2 and 3: a replacement for the target, with the target locked while it exists.
bool OpenReplacement(TFileRec* block) {
  std::string native = Native(block->Name);
  if (native.empty()) {
    errno = ENOENT;
    return false;
  }
  if (RefuseReadOnly(native)) return false;
  if (Exists(native) && !IsLink(native)) {
    block->lockFd = plat::OpenLocked(native, O_RDONLY | O_NONBLOCK, plat::Share::Exclusive);
    if (block->lockFd < 0) return false;
  }
  // The writer gets the caller's spelling: the replaced file takes its exact letter case.
  block->replacement = std::make_unique<plat::AtomicWriter>();
  if (!block->replacement->Open(block->Name, plat::AtomicWriter::ReadOnlyTarget::Refuse)) {
    int err = errno;
    block->replacement.reset();
    if (block->lockFd >= 0) ::close(block->lockFd);
    block->lockFd = -1;
    errno = err;
    return false;
  }
  return true;
}

// Mode 5: append, or create the file when it is missing.
int OpenAppend(const std::string& name) {
  std::string native = Native(name);
  if (native.empty()) {
    errno = ENOENT;
    return -1;
  }
  if (RefuseReadOnly(native)) return -1;
  int fd = plat::OpenLocked(native, O_WRONLY | O_APPEND, plat::Share::Exclusive);
  if (fd < 0 && errno == ENOENT) fd = plat::OpenLocked(native, O_WRONLY | O_CREAT | O_APPEND, plat::Share::Exclusive);
  return fd;
}

bool InProgramOrUserFolder(const std::string& name) {
  auto under = [&](const std::string& folder) {
    if (folder.empty()) return false;
    std::string f = plat::FoldName(WithSlash(folder));
    return plat::FoldName(name).compare(0, f.size(), f) == 0;
  };
  return under(gProgramPath) || under(gUserDataPath);
}

// Opens the stream of a fresh block; errno set on failure.
bool OpenStream(TFileRec* block, int mode) {
  switch (mode) {
    case 0:
      block->textFd = OpenReader(block->Name);
      return block->textFd >= 0;
    case 1:
      block->Kind = kBinaryBlock;
      block->binFd = OpenReader(block->Name);
      return block->binFd >= 0;
    case 2:
      block->textWriting = true;
      if (IsWindowsPrinter(block->Name)) {
        block->printer = true;
        if (plat::hooks().linePrinter->Begin(gOpt.PrinterFixedFontName, gOpt.PrinterFixedFontSize,
                                             gOpt.PrinterFixedFontCharSet))
          return true;
        errno = EIO;
        return false;
      }
      return OpenReplacement(block);
    case 3:
      block->Kind = kBinaryBlock;
      return OpenReplacement(block);
    case 4: {
      block->Kind = kBinaryBlock;
      std::string native = Native(block->Name);
      if (native.empty()) {
        errno = ENOENT;
        return false;
      }
      if (RefuseReadOnly(native)) return false;
      block->binFd = plat::OpenLocked(native, O_RDWR, plat::Share::Exclusive);
      return block->binFd >= 0;
    }
    case 5:
      block->textWriting = true;
      block->textFd = OpenAppend(block->Name);
      return block->textFd >= 0;
    default:
      errno = EINVAL;
      return false;
  }
}

// Closes the stream; false when written data could not be kept (the caller reports it).
bool CloseStream(TFileRec* block, std::string& problem) {
  bool ok = true;
  if (block->Kind == kTextBlock) {
    if (block->printer) {
      ok = plat::hooks().linePrinter->End();
    } else if (block->textWriting) {
      ok = FlushText(block);
    }
    if (block->textFd >= 0) {
      if (::close(block->textFd) != 0 && block->textWriting) ok = false;
      block->textFd = -1;
    }
    if (!ok && !block->replacement) problem = "IoLib:VBClose - Write failed: ";
  } else if (block->binFd >= 0) {
    ::close(block->binFd);
    block->binFd = -1;
  }
  if (block->replacement) {
    if (block->lockFd >= 0) ::close(block->lockFd);
    block->lockFd = -1;
    if (ok && !block->writeFailed && block->replacement->Commit()) return true;
    block->replacement->Abort();
    problem = "IoLib:VBClose - Write failed, the old file is kept: ";
    return false;
  }
  return ok;
}

// ---- Folder helpers --------------------------------------------------------------------------

void ShowFolderWarning(const std::string& text) {
  std::string message = gSetupMessages.size() > 12 ? gSetupMessages[12] : std::string();
  plat::hooks().messageDialog->Show(message + text, gProductName, "", 1);
}

// Removes a folder tree without ever following a link: a link is removed, not its target.
bool DeleteTreeNative(const std::string& native) {
  if (IsLink(native)) return ::unlink(native.c_str()) == 0 || errno == ENOENT;
  if (!IsRealDir(native)) return !Exists(native);
  std::vector<std::string> files, folders;
  for (const auto& e : plat::ListFolder(native, "*.*")) {
    std::string path = WithSlash(native) + e.name;
    if (e.isDir && !e.isSymlink) {
      struct stat st;
      if (LStat(path, st)) ::chmod(path.c_str(), (st.st_mode & 07777) | S_IRWXU);
      folders.push_back(path);
    } else if (!(e.attributes & plat::kAttrVolumeId)) {
      files.push_back(path);
    }
  }
  for (const auto& f : files) {
    if (IsLink(f))
      ::unlink(f.c_str());
    else
      FileDelete(f);
  }
  for (const auto& d : folders) DeleteTreeNative(d);
  ::rmdir(native.c_str());
  return !Exists(native);
}

// Recreates a link beside the copy, with the same text; the link is not followed.
bool CopyLink(const std::string& source, const std::string& target) {
  std::string text(4096, '\0');
  ssize_t n = ::readlink(source.c_str(), text.data(), text.size());
  if (n < 0 || static_cast<std::size_t>(n) >= text.size()) return false;
  text.resize(static_cast<std::size_t>(n));
  if (IsLink(target) || (Exists(target) && !IsRealDir(target))) ::unlink(target.c_str());
  return ::symlink(text.c_str(), target.c_str()) == 0;
}

// Makes room for a file copy: a link standing where the copy goes is removed, so that
// clearing attributes and copying never write through it.
void ClearCopyTarget(const std::string& target) {
  if (IsLink(target)) ::unlink(target.c_str());
  if (Exists(target)) FileReadOnlyClr(target);
}

// The copy of one level of DirectoryCopyTree; both folders native and ending in '/'.
bool CopyTreeLevel(const std::string& source, const std::string& target, std::intptr_t statusControl,
                   const std::string& mask) {
  bool answer = MakeDir(target);
  if (!answer) return false;
  std::vector<std::string> folders;
  for (const auto& e : Listing(source, mask, false)) {
    if (e.isDir && !e.isSymlink) {
      folders.push_back(e.name);
      continue;
    }
    if (!answer) continue;
    if (e.attributes & (plat::kAttrHidden | plat::kAttrSysFile)) continue;
    if (statusControl) plat::hooks().statusSink->SetText(statusControl, source + e.name);
    if (e.isSymlink) {
      answer = CopyLink(source + e.name, target + e.name);
    } else {
      ClearCopyTarget(target + e.name);
      answer = FileCopy(source + e.name, target + e.name);
    }
  }
  for (const auto& f : folders) {
    if (!answer) break;
    // A link standing where a subfolder of the copy goes would lead the copy out of the target.
    if (IsLink(target + f)) return false;
    answer = CopyTreeLevel(source + f + "/", target + f + "/", statusControl, mask);
  }
  return answer;
}

// The whole tree of a move across file systems: every entry, hidden ones included, with
// links kept as links; each copied file is compared with its source. Everything made is
// recorded (folders before their content) so that a failure can take exactly that back.
bool CopyAllForMove(const std::string& source, const std::string& target, std::vector<std::string>& made) {
  struct stat st;
  if (!LStat(NoSlash(source), st)) return false;
  if (!Exists(NoSlash(target))) {
    if (::mkdir(NoSlash(target).c_str(), (st.st_mode & 07777) | S_IRWXU) != 0) return false;
    made.push_back(NoSlash(target));
  }
  std::vector<std::string> folders;
  for (const auto& e : plat::ListFolder(NoSlash(source), "*.*")) {
    std::string from = source + e.name, to = target + e.name;
    if (e.isDir && !e.isSymlink) {
      folders.push_back(e.name);
      continue;
    }
    if (Exists(to)) return false;
    bool ok = e.isSymlink ? CopyLink(from, to) : FileCopy(from, to);
    if (Exists(to)) made.push_back(to);
    if (!ok) return false;
    if (!e.isSymlink && !FileCompare(from, to, false)) return false;
  }
  for (const auto& f : folders)
    if (!CopyAllForMove(source + f + "/", target + f + "/", made)) return false;
  struct stat done;
  if (LStat(NoSlash(source), done)) ::chmod(NoSlash(target).c_str(), done.st_mode & 07777);
  return true;
}

void TreeLevel(const std::string& folder, const std::string& mask, std::intptr_t statusText, TStringList& list) {
  std::vector<std::string> folders;
  for (const auto& e : Listing(folder, mask, false)) {
    if (e.isSymlink) continue;  // a listing never reaches out of its root through a link
    if (e.isDir)
      folders.push_back(folder + e.name + "/");
    else if (!(e.attributes & (plat::kAttrHidden | plat::kAttrSysFile)))
      list.push_back(folder + e.name);
  }
  for (const auto& f : folders) {
    if (statusText) plat::hooks().statusSink->SetText(statusText, f);
    TreeLevel(f, mask, statusText, list);
  }
  SortNoCase(list);
}

}  // namespace

// ---- File control blocks ---------------------------------------------------------------------

void TClear() {
  gIOStatus = gPendingIO;
  gPendingIO = 0;
}

int IsValidFileCB(TFileRec* block) {
  auto it = std::find(gOpenFiles.begin(), gOpenFiles.end(), block);
  return it == gOpenFiles.end() ? -1 : static_cast<int>(it - gOpenFiles.begin());
}

void TCheck(TFileRec* block, std::uint8_t kind, const std::string& operation) {
  if (IsValidFileCB(block) < 0) Signal("IoLib:TCheck3 - Invalid FP Pointer at " + operation);
  if (block->Kind != kind) Signal("IoLib:TCheck1 - Mixed fileType " + operation + " <" + block->Name + "> ");
}

bool IsWindowsPrinter(const std::string& name) { return plat::FoldName(name) == "prn"; }

bool IsMacFormatTextFile(const std::string& name) {
  TFileRec* block = nullptr;
  if (!VBOpen(name, 1, block)) return false;
  char buffer[512];
  int count = sizeof buffer;
  bool read = false;
  try {
    read = GetRec(buffer, count, block);
  } catch (const VrnError&) {
    read = false;
  }
  VBClose(block);
  if (!read || count <= 0) return false;
  // Lines ended by CR alone. A file without any line end (one line, or a first line longer
  // than the sample) is not one.
  const std::string_view sample(buffer, static_cast<std::size_t>(count));
  if (sample.find('\n') != std::string_view::npos || sample.find('\r') == std::string_view::npos) return false;
  SignalContinue("Unable to read Macintosh CR delimited text file (No CRLF characters): " + name);
  return true;
}

bool VBOpen(const std::string& name, int mode, TFileRec*& block) {
  if (block != nullptr && IsValidFileCB(block) >= 0) Signal("IoLib:VBOpen - File Already Open " + block->Name);
  TClear();
  if (plat::HasDrivePrefix(name) && !SysGetDriveType(name[0])) return false;
  std::string working = CreateValidFileName(name);
  if (working.empty()) return false;
  std::string openName = (mode == 5 && InProgramOrUserFolder(name)) ? name : working;
  // Appending keeps the caller's letter case; the replacement of modes 2 and 3 gives the
  // target its exact case when it is renamed into place.
  if (mode == 5) FileCreateCaseSensitiveFileName(openName);
  if (mode == 0 && Userlevel(1) && IsMacFormatTextFile(working)) return false;

  TFileRec* fresh = new (std::nothrow) TFileRec;
  if (fresh == nullptr) {
    block = nullptr;
    return false;
  }
  fresh->Name = openName;
  fresh->Kind = kTextBlock;
  fresh->mode = mode;
  errno = 0;
  bool opened = OpenStream(fresh, mode);
  SetStatus(fresh, opened ? 0 : (errno != 0 ? errno : EIO));
  if (!opened) {
    delete fresh;
    block = nullptr;
    return false;
  }
  if (fresh->Kind == kTextBlock) fresh->TextBuffer = std::make_unique<char[]>(kTextBufferSize);
  gOpenFiles.push_back(fresh);
  block = fresh;
  return true;
}

void VBClose(TFileRec*& block) {
  TClear();
  if (block == nullptr) return;
  int index = IsValidFileCB(block);
  if (index < 0) TCheck(block, kTextBlock, "VBClose");
  gOpenFiles.erase(gOpenFiles.begin() + index);
  std::string problem;
  if (!CloseStream(block, problem)) SignalContinue(problem + block->Name);
  delete block;
  block = nullptr;
  TClear();
}

void VBCloseAll() {
  while (!gOpenFiles.empty()) {
    TFileRec* last = gOpenFiles.back();
    VBClose(last);
  }
  gReadDirList.reset();
}

void InitialIOLib() {
  TClear();
  SysSetHandleCount(255);
  gOpenFiles.clear();
  gReadDirList.reset();
}

void FinalIOLib() {
  VBCloseAll();
  gOpenFiles.clear();
}

namespace {

// One line of a text block; a lone CR ends it only when crEndsLine (CR LF always is one end).
bool ReadTextLine(std::string& line, TFileRec* block, bool crEndsLine, const char* name) {
  TClear();
  if (block == nullptr) return false;
  TCheck(block, kTextBlock, name);
  if (block->textWriting || block->textFd < 0) {
    SetStatus(block, EBADF);
    return false;
  }
  if (block->textPos >= block->textLen && !FillText(block)) {
    SetStatus(block, errno);
    return false;
  }
  line.clear();
  for (;;) {
    const char* start = block->TextBuffer.get() + block->textPos;
    const char* end = block->TextBuffer.get() + block->textLen;
    const char* stop = start;
    while (stop != end && *stop != '\n' && (*stop != '\r' || !crEndsLine)) ++stop;
    line.append(start, stop);
    block->textPos = static_cast<std::size_t>(stop - block->TextBuffer.get());
    if (stop != end) {
      ++block->textPos;
      if (*stop == '\n' && !crEndsLine && !line.empty() && line.back() == '\r') line.pop_back();
      if (*stop == '\r') {
        // CR LF counts as one line end, also when the LF begins the next buffer.
        if (block->textPos >= block->textLen && !FillText(block)) {
          if (errno != 0) {
            SetStatus(block, errno);
            return false;
          }
        }
        if (block->textPos < block->textLen && block->TextBuffer[block->textPos] == '\n') ++block->textPos;
      }
      break;
    }
    if (!FillText(block)) {
      if (errno != 0) {
        SetStatus(block, errno);
        return false;
      }
      break;  // the last line has no line end
    }
  }
  while (line.size() > 1 && line.back() == ' ') line.pop_back();
  SetStatus(block, 0);
  return true;
}

}  // namespace

bool GetLine(std::string& line, TFileRec* block) { return ReadTextLine(line, block, true, "GetLine"); }

bool GetLineLF(std::string& line, TFileRec* block) { return ReadTextLine(line, block, false, "GetLine"); }

bool PutLine(const std::string& line, TFileRec* block) {
  TClear();
  if (block == nullptr) return true;
  TCheck(block, kTextBlock, "PutLine");
  bool ok;
  errno = 0;
  if (!block->textWriting) {
    errno = EBADF;
    ok = false;
  } else if (block->printer) {
    ok = plat::hooks().linePrinter->Line(line);
    if (!ok) errno = EIO;
  } else {
    ok = true;
    const std::size_t need = line.size() + 2;
    if (block->textLen + need > kTextBufferSize) ok = FlushText(block);
    if (ok && need > kTextBufferSize) {
      ok = BlockWrite(block, line.data(), line.size()) && BlockWrite(block, "\r\n", 2);
    } else if (ok) {
      std::memcpy(block->TextBuffer.get() + block->textLen, line.data(), line.size());
      std::memcpy(block->TextBuffer.get() + block->textLen + line.size(), "\r\n", 2);
      block->textLen += need;
    }
  }
  SetStatus(block, ok ? 0 : (errno != 0 ? errno : EIO));
  if (!ok) Signal("IoLib:PutLine - Disk Full: " + block->Name);
  return true;
}

bool GetRec(void* buffer, int& count, TFileRec* block) {
  TClear();
  if (block == nullptr) return false;
  TCheck(block, kBinaryBlock, "GetRec");
  if (BinaryEof(block)) {
    count = 0;
    SetStatus(block, 0);
    return false;
  }
  ssize_t n = ReadUpTo(BinaryFd(block), static_cast<char*>(buffer), count > 0 ? static_cast<std::size_t>(count) : 0);
  if (n < 0) {
    SetStatus(block, errno);
    Signal("IoLib:GetRec - Error, File:" + block->Name + ", IOStat: " + std::to_string(block->IOStatus));
  }
  count = static_cast<int>(n);
  SetStatus(block, 0);
  return true;
}

bool PutRec(const void* buffer, int count, TFileRec* block) {
  TClear();
  if (block == nullptr) return true;
  TCheck(block, kBinaryBlock, "PutRec");
  errno = 0;
  bool ok = count <= 0 || BlockWrite(block, static_cast<const char*>(buffer), static_cast<std::size_t>(count));
  SetStatus(block, ok ? 0 : (errno != 0 ? errno : EIO));
  return ok;
}

TWord GetWord(TFileRec* block) {
  TClear();
  if (block == nullptr) return 0;
  TCheck(block, kBinaryBlock, "GetWord");
  if (BinaryEof(block)) {
    SetStatus(block, 0);
    return 0;
  }
  unsigned char bytes[2];
  ssize_t n = ReadUpTo(BinaryFd(block), reinterpret_cast<char*>(bytes), 2);
  if (n < 0) {
    SetStatus(block, errno);
    Signal("IoLib:GetWord - Error, File:" + block->Name + ", IOStat: " + std::to_string(block->IOStatus));
  }
  // Half a value before the end of the file is a truncated file, not a zero.
  SetStatus(block, n < 2 ? kIOPartialValue : 0);
  if (n < 2) return 0;
  return static_cast<TWord>(bytes[0] | (bytes[1] << 8));
}

bool PutWord(TWord value, TFileRec* block) {
  TClear();
  if (block == nullptr) return true;
  TCheck(block, kBinaryBlock, "PutWord");
  const char bytes[2] = {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
  errno = 0;
  bool ok = BlockWrite(block, bytes, 2);
  SetStatus(block, ok ? 0 : (errno != 0 ? errno : EIO));
  return ok;
}

bool IOSeek(std::int64_t position, TFileRec* block) {
  TClear();
  if (block == nullptr) return false;
  TCheck(block, kBinaryBlock, "IOSeek");
  bool ok = position >= 0 && ::lseek(BinaryFd(block), static_cast<off_t>(position), SEEK_SET) >= 0;
  SetStatus(block, ok ? 0 : (position < 0 ? EINVAL : errno));
  return ok;
}

// ---- Files and folders -----------------------------------------------------------------------

bool ReadDir(const std::string& mask, int /*attributes*/, bool start, std::string& name) {
  if (start) {
    std::vector<std::string> names;
    for (auto& e : Listing(FolderPart(mask), NamePart(mask), false)) names.push_back(std::move(e.name));
    if (names.size() > 1) SortNoCase(names);
    gReadDirList.emplace(names.begin(), names.end());
  }
  name.clear();
  if (!gReadDirList) return false;
  if (gReadDirList->empty()) {
    gReadDirList.reset();
    return false;
  }
  name = std::move(gReadDirList->front());
  gReadDirList->pop_front();
  return true;
}

void GetFileNames(const std::string& mask, TFileNames& names) {
  std::string name;
  for (bool more = ReadDir(mask, 0, true, name); more; more = ReadDir(mask, 0, false, name)) names.push_back(name);
}

bool FilesDelete(const std::string& mask) {
  ReadDirGuard keep;
  std::string folder = FolderPart(mask);
  for (const auto& e : Listing(folder, NamePart(mask), false)) {
    if (e.isDir) continue;
    if (!FileDelete(folder + e.name)) return false;
  }
  return true;
}

bool FileRename(const std::string& oldName, const std::string& newName) {
  if (const int fault = plat::InjectedWriteFault(plat::WriteStep::Rename, newName)) {
    errno = fault;
    return false;
  }
  if (CompareFileName(oldName, newName) != 0) {
    const std::string oldNative = Native(oldName);
    if (oldNative.empty() || !Exists(oldNative)) return false;
    // The new name in the caller's letter case; `existing` is a case variant of it when one
    // is there, which the moved file replaces.
    const std::string existing = Native(newName);
    const std::string exact =
        FolderPart(newName).empty() ? NamePart(newName) : WithSlash(Native(FolderPart(newName))) + NamePart(newName);
    if (existing.empty() || NamePart(exact).empty()) return false;
    // rename(2) replaces the target in one step: at every moment the new name holds the old
    // target or the moved file, never nothing.
    if (::rename(oldNative.c_str(), existing.c_str()) == 0) {
      if (existing != exact && Exists(existing)) plat::RenameToExactCase(existing, exact);
      return true;
    }
    const int error = errno;
    // Across file systems the copy goes to a temporary file beside the target and replaces
    // it only when complete (FileCopy), so a failed copy leaves both files as they were. The
    // source goes only once the target holds the same bytes.
    if (error == EXDEV && File_Exists(oldNative) && !IsRealDir(existing)) FileCopy(oldNative, exact);
    if (File_Exists(oldNative) && FileCompare(oldNative, exact, false)) return FileDelete(oldNative);
    errno = error;
    return false;
  }
  // Only the letter case changes: the folder first, then the name.
  std::string oldFolder = NoSlash(FolderPart(oldName)), newFolder = NoSlash(FolderPart(newName));
  if (oldFolder != newFolder && !oldFolder.empty()) FileRename(oldFolder, newFolder);
  std::string oldNative = Native(oldName);
  std::string target = WithSlash(Native(FolderPart(newName))) + NamePart(newName);
  if (FolderPart(newName).empty()) target = NamePart(newName);
  if (oldNative.empty() || !Exists(oldNative)) return false;
  if (oldNative == target) return true;
  // Both spellings as two files: renaming would lose one of them.
  if (Exists(target) && !SameEntry(oldNative, target)) return false;
  return plat::RenameToExactCase(oldNative, target);
}

int FileAttributes(const std::string& name) {
  std::string native = Native(name);
  if (native.empty()) return 0;
  int attributes = plat::Attributes(native);
  return attributes < 0 ? 0 : attributes;
}

std::string FileCreationDate(const std::string& name) {
  std::string native = Native(name);
  struct stat st;
  if (native.empty() || ::stat(native.c_str(), &st) != 0) return "00000000";
  std::tm local{};
  std::time_t t = st.st_mtime;
  if (!::localtime_r(&t, &local)) return "00000000";
  char text[16];
  std::strftime(text, sizeof text, "%Y%m%d", &local);
  return text;
}

bool MakeDir(const std::string& folder) {
  if (Directory_Exists(folder)) {
    DirectoryRename(folder, folder);
    return true;
  }
  std::string native = Native(folder);
  if (Exists(native) && !IsRealDir(native)) {
    // A file in the folder's way goes to the trash, not away for good.
    if (!SendToRecycleBin(native)) {
      StartupLog("IoLib:MakeDir - File in the way could not be moved to the trash: " + native);
      ShowFolderWarning(" <*" + folder + "*>");
      return false;
    }
    StartupLog("IoLib:MakeDir - File in the way moved to the trash: " + native);
  }
  if (ForceDirectories(folder) && Directory_Exists(folder)) {
    bool writable = ReadWriteAccess(WithSlash(folder));
    if (!writable) ShowFolderWarning(" <" + folder + ">");
    return writable;
  }
  ShowFolderWarning(" <*" + folder + "*>");
  return false;
}

bool MakeDir4File(const std::string& fileName) {
  if (const int fault = plat::InjectedWriteFault(plat::WriteStep::MakeDir, FolderPart(fileName))) {
    errno = fault;
    return false;
  }
  return MakeDir(FolderPart(fileName));
}

bool Directory_Exists(const std::string& folder) {
  if (folder.empty()) return false;
  std::string native = Native(folder);
  struct stat st;
  return !native.empty() && ::stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void DirectoryName(std::string& folder) { folder = MakePath(folder); }

bool DirectoryEmpty(const std::string& folder) { return Listing(folder, "*.*", false).empty(); }

bool DirectoryDelete(const std::string& folder) {
  std::string native = Native(folder);
  if (native.empty()) return true;
  if (IsRealDir(native)) ::rmdir(native.c_str());
  return !IsRealDir(native);
}

bool DirectoryDeleteTree(const std::string& folder) {
  TClear();
  std::string native = Native(folder);
  if (native.empty()) return true;
  ReadDirGuard keep;
  return DeleteTreeNative(native);
}

bool DirectoryCopyTree(const std::string& source, const std::string& target, std::intptr_t statusControl,
                       const std::string& mask) {
  TClear();
  std::string from = Native(source), to = Native(target);
  if (from.empty() || to.empty()) return false;
  // A target inside the source would grow with every level copied.
  if (IsWithin(to, from)) return false;
  ReadDirGuard keep;
  return CopyTreeLevel(WithSlash(from), WithSlash(to), statusControl, mask);
}

void DirectoryTree(const std::string& folder, const std::string& mask, std::intptr_t statusText, TStringList& list) {
  TClear();
  ReadDirGuard keep;
  TreeLevel(WithSlash(folder), mask, statusText, list);
}

bool DirectoryRename(const std::string& oldName, const std::string& newName) {
  std::string oldNative = Native(oldName);
  if (oldNative.empty() || !Directory_Exists(oldNative)) return false;
  std::string newParent = FolderPart(NoSlash(newName));
  std::string newNative = (newParent.empty() ? std::string() : WithSlash(Native(newParent))) + NamePart(NoSlash(newName));
  if (newNative.empty() || newNative == "/") return false;
  if (oldNative == newNative) return true;
  if (Exists(newNative) && SameEntry(oldNative, newNative)) return plat::RenameToExactCase(oldNative, newNative);
  // Never merge into, or replace, something that holds data already.
  if (Exists(newNative) && (!IsRealDir(newNative) || !plat::ListFolder(newNative).empty())) return false;
  if (::rename(oldNative.c_str(), newNative.c_str()) == 0) return true;
  if (errno != EXDEV || IsLink(oldNative)) return false;
  std::vector<std::string> made;
  if (CopyAllForMove(WithSlash(oldNative), WithSlash(newNative), made)) return DeleteTreeNative(oldNative);
  for (auto it = made.rbegin(); it != made.rend(); ++it) {
    if (IsRealDir(*it))
      ::rmdir(it->c_str());
    else
      ::unlink(it->c_str());
  }
  return false;
}

std::string StagingFolderFor(const std::string& target, const std::string& suffix) {
  const std::string t = NoSlash(target);
  const std::size_t slash = t.rfind('/');
  const std::string parent = slash == std::string::npos ? std::string() : t.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? t : t.substr(slash + 1);
  return parent + "." + name + suffix;
}

bool ReplaceFolderFromStaging(const std::string& staging, const std::string& target, bool trashOld) {
  const std::string s = NoSlash(staging), t = NoSlash(target);
  if (!IsRealDir(s)) return false;
  const std::string aside = StagingFolderFor(t, ".old");
  const std::string resolved = plat::ResolvePath(t);
  const bool had = !resolved.empty() && IsRealDir(resolved);
  if (had) {
    DirectoryDeleteTree(aside);
    if (::rename(resolved.c_str(), aside.c_str()) != 0) {
      DirectoryDeleteTree(s);
      return false;
    }
  }
  const std::string finalName = had ? resolved : t;
  if (::rename(s.c_str(), finalName.c_str()) != 0) {
    if (had) ::rename(aside.c_str(), resolved.c_str());
    DirectoryDeleteTree(s);
    return false;
  }
  if (had) {
    // A folder the trash cannot take stays aside, hidden, rather than being lost.
    if (!trashOld)
      DirectoryDeleteTree(aside);
    else if (!SendToRecycleBinAs(aside, finalName))
      StartupLog("Folder not moved to the trash, kept as: " + aside);
  }
  return true;
}

void FindDirectory(const std::string& path, const std::string& driveLetters, bool firstOnly, std::string& found) {
  found.clear();
  SysSetErrorMode(true);
  for (char letter : driveLetters) {
    if (!SysGetDriveType(letter)) continue;
    std::string candidate = std::string(1, letter) + path;
    if (File_Exists(candidate) || Directory_Exists(candidate)) {
      found += letter;
      if (firstOnly) break;
    }
  }
  SysSetErrorMode(false);
}

bool SetPath(const std::string& folder) {
  std::string native = Native(folder);
  return !native.empty() && ::chdir(native.c_str()) == 0;
}

void BrowseDirectories(std::string& folder) {
  std::string picked = folder;
  if (plat::hooks().folderPicker->Pick(picked, "") && !picked.empty()) {
    folder = MakePath(picked);
    SetPath(folder);
  } else {
    folder.clear();
  }
}

bool BrowseInstallDirectories(std::string& folder) {
  std::string start = NoSlash(folder);
  while (!start.empty() && !Directory_Exists(start)) {
    std::string parent = NoSlash(FolderPart(start));
    if (parent == start || (plat::HasDrivePrefix(start) && start.size() <= 3)) break;
    start = parent;
  }
  if (Directory_Exists(start)) SetPath(start);
  std::string picked = start.empty() ? folder : WithSlash(start);
  if (!plat::hooks().folderPicker->Pick(picked, "") || picked.empty()) return false;
  folder = MakePath(picked);
  SetPath(folder);
  return true;
}
