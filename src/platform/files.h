// The file system as the program expects to see it: names found without regard to letter
// case, DOS wildcards, DOS attributes and date-times, sharing locks, atomic replacement of
// files, confinement of data-supplied paths, and names converted between a code page and
// the native UTF-8 paths.
//
// All paths here are native POSIX paths (UTF-8). A path that begins with a drive ("d:\x",
// "d:/x") is mapped through the drive table first (platform/drives.h).
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// ---- Letter case -------------------------------------------------------------------------

// The one case fold of file names: the Windows-1252 letters (ASCII, the Latin-1 capitals,
// Š Œ Ž Ÿ) mapped to lower case, whatever the locale. Valid UTF-8 is folded per character;
// a byte that is not part of valid UTF-8 is folded as a Windows-1252 character.
std::string FoldName(std::string_view name);

// Finds the file or folder a path names. Each component that does not exist in the given
// letter case is replaced by the first entry of its folder (names in byte order) that
// equals it under FoldName. From the first component that matches nothing on, the rest is
// kept as given, so the answer also names where a new file would go. A drive path is mapped
// first; an unknown drive gives "".
std::string ResolvePath(const std::string& path);

// Makes a file of exactly this name and letter case exist: a case variant of it is renamed
// (never a second file beside it), a missing file is created empty. The folder part is found
// without regard to case and is not renamed. False (errno set) when that fails.
bool CreateExactCase(const std::string& path);

// Renames so that the final component gets the letter case of `path`; used when `path` and
// an existing entry differ only in case. True when the entry now has that name.
bool RenameToExactCase(const std::string& existing, const std::string& path);

// Directory listings used by the resolver are cached per folder and checked against the
// folder's identity and change time; tests and benchmarks may switch the cache off.
void SetFolderCacheEnabled(bool on);
void ClearFolderCache();

// ---- DOS wildcards ------------------------------------------------------------------------

// DOS matching without regard to case: "*" any run, "?" one character; "*.*" is every name;
// a pattern ending in ".*" also matches the name without an extension ("i00007.*" matches
// "i00007"); a pattern ending in "." matches names without any dot.
bool MatchesDosWildcard(std::string_view pattern, std::string_view name);
bool HasWildcards(std::string_view pattern);

// ---- Attributes ---------------------------------------------------------------------------

inline constexpr int kAttrReadOnly = 0x01;
inline constexpr int kAttrHidden = 0x02;
inline constexpr int kAttrSysFile = 0x04;
inline constexpr int kAttrVolumeId = 0x08;
inline constexpr int kAttrDirectory = 0x10;
inline constexpr int kAttrArchive = 0x20;

// Read-only: no write bit at all. Hidden: the name begins with ".".
bool IsHiddenName(std::string_view name);
// DOS attributes of an entry (not following a final symlink's target for the hidden test);
// -1 when it does not exist.
int Attributes(const std::string& path);
bool IsReadOnly(const std::string& path);
// Read-only on: every write bit removed. Off: the owner's write bit added.
bool SetReadOnly(const std::string& path, bool readOnly);

// One entry of a folder listing.
struct DirEntry {
  std::string name;
  bool isDir = false;
  bool isSymlink = false;
  std::int64_t size = 0;
  std::time_t mtime = 0;
  int attributes = 0;
};
// The entries of a folder (without "." and ".."), sorted by name, optionally only those that
// match a DOS pattern. Symlinks are reported as what they point to, with isSymlink set.
std::vector<DirEntry> ListFolder(const std::string& folder, std::string_view pattern = {});

// ---- DOS date-time ------------------------------------------------------------------------

// DOS date-time of a local time: date word in the high half, time word in the low half;
// two-second steps; times before 1980 give 1980-01-01 00:00:00, after 2107 the last value.
std::uint32_t DosDateTimeFromTime(std::time_t t);
// The local time of a DOS date-time; false for an impossible date or time.
bool TimeFromDosDateTime(std::uint32_t dosDateTime, std::time_t& t);

// ---- Sharing locks ------------------------------------------------------------------------

// Advisory locks stand for the Windows sharing modes: a reader that lets others read takes
// a shared lock, an exclusive opener an exclusive one. Both never wait: -1 (errno EWOULDBLOCK
// for a conflict) when the lock is held elsewhere. The descriptor is close-on-exec.
enum class Share { DenyWrite, Exclusive };
int OpenLocked(const std::string& path, int flags, Share share, unsigned mode = 0666);

// ---- Atomic replacement -------------------------------------------------------------------

// While one is alive on a thread, AtomicWriter::Commit on that thread replaces its target
// without flushing the file or its folder: for a job that writes many files into a folder of
// its own and flushes each of them once when it is done (the module compiler's staging).
class DeferredSync {
 public:
  DeferredSync();
  ~DeferredSync();
  DeferredSync(const DeferredSync&) = delete;
  DeferredSync& operator=(const DeferredSync&) = delete;
  static bool Active();
};

// Writes a file through a temporary file in the same folder and renames it over the target
// on Commit, so that the old file stays whole until the new one is complete. The new file
// keeps the old one's mode (and owner where allowed); a new file gets the umask's mode. The
// final component gets the target's exact letter case (a case variant is renamed, never
// duplicated). A symlink target is replaced by the file, not written through.
//
// Write through Write() or fd(); a caller that wraps fd() in a stdio stream uses a dup()
// of it, flushes and closes that stream, then calls Commit(). Without Commit the temp file
// is removed.
class AtomicWriter {
 public:
  enum class ReadOnlyTarget { Refuse, Replace };

  AtomicWriter() = default;
  ~AtomicWriter();
  AtomicWriter(const AtomicWriter&) = delete;
  AtomicWriter& operator=(const AtomicWriter&) = delete;

  // Creates the temp file. False (errno set) when the folder is missing or not writable, the
  // target is a folder, or the target is read-only and `readOnly` is Refuse (errno EACCES).
  bool Open(const std::string& target, ReadOnlyTarget readOnly = ReadOnlyTarget::Refuse);
  bool Write(const void* data, std::size_t size);
  bool Write(std::string_view text) { return Write(text.data(), text.size()); }
  // Sets the new file's modification time (kept through the rename).
  bool SetModificationTime(const std::timespec& mtime);
  // The new file's permission bits, in place of the old file's or the umask's (a program file
  // copied keeps its execute bits).
  void SetMode(unsigned mode) { newMode_ = static_cast<int>(mode & 07777); }
  // Flushes to disk and renames over the target. False (errno set) when anything failed
  // before, the target is locked by an exclusive opener, or the rename fails; the old file is
  // then untouched and the temp file gone.
  bool Commit();
  // Drops the temp file; the target is untouched.
  void Abort();

  bool isOpen() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  const std::string& target() const { return target_; }
  const std::string& tempPath() const { return temp_; }

 private:
  int fd_ = -1;
  bool failed_ = false;
  int error_ = 0;
  bool hadTarget_ = false;
  bool replaceReadOnly_ = false;
  unsigned oldMode_ = 0;
  int newMode_ = -1;
  unsigned oldUid_ = 0, oldGid_ = 0;
  std::string target_;   // exact final name (folder resolved)
  std::string variant_;  // an existing case variant of the final name, when there is one
  std::string temp_;
};

// Fault injection for tests: when set, the hook is asked before each write, the fsync and
// the rename of every AtomicWriter, before each FileRename (Rename, with the new name) and
// each MakeDir4File (MakeDir, with the folder); a non-zero answer fails that step with that
// errno (the old file stays, as after a real failure). Empty (the default) injects nothing.
enum class WriteStep { Write, Sync, Rename, MakeDir };
using WriteFaultHook = std::function<int(WriteStep step, const std::string& target)>;
void SetWriteFaultHook(WriteFaultHook hook);
// The hook's answer for a step (0 without a hook).
int InjectedWriteFault(WriteStep step, const std::string& target);

// ---- Confinement --------------------------------------------------------------------------

// Joins a data-supplied relative path (either delimiter) to its root when it stays inside:
// no absolute path, no drive, no ".." above the root, no symlink leading out of it (checked
// on the part that exists). Answers "" when the path would leave the root.
std::string ConfinedPath(const std::string& root, std::string_view relative);
inline bool IsConfined(const std::string& root, std::string_view relative) {
  return !ConfinedPath(root, relative).empty();
}

// ---- Code pages ---------------------------------------------------------------------------

// Names in 8-bit text (module data, desktop titles, message files) become paths through
// these. Both refuse (nullopt) rather than mangle: a byte sequence the code page does not
// define, invalid UTF-8, or a character the code page cannot hold. (Windows-1252's five
// unassigned bytes stand for the C1 controls of the same value, as Windows reads them, so
// every 1252 name converts and converts back unchanged.)
std::optional<std::string> CodePageToUtf8(std::string_view text, int codePage = 1252);
std::optional<std::string> Utf8ToCodePage(std::string_view utf8, int codePage = 1252);
// For messages and log lines only: characters the code page cannot hold become '?'.
std::string Utf8ToCodePageForDisplay(std::string_view utf8, int codePage = 1252);
// A document's bytes in the character encoding an iconv label names ("windows-1251",
// "koi8-r", "shift_jis"...) as UTF-8; a byte sequence the encoding does not define becomes
// U+FFFD. nullopt when the label names no encoding (labels are letters, digits and ".:_-()+"
// only, so no conversion option can ride on one).
std::optional<std::string> DecodeToUtf8(std::string_view bytes, std::string_view label);
// One character of UTF-8 at s[i], i moved past it; false (nothing consumed) for an invalid
// sequence (overlong forms, surrogates and values above U+10FFFF included).
bool NextUtf8(std::string_view s, std::size_t& i, char32_t& cp);
void AppendUtf8(char32_t cp, std::string& out);
// The character of a Windows-1252 byte (the five unassigned bytes are their C1 controls).
char32_t Cp1252Character(unsigned char b);
// UTF-16 units of the Basic Multilingual Plane (Latin-1 bytes widened, the RTF reader's text)
// as UTF-8; a lone surrogate is dropped.
std::string Utf16ToUtf8(std::u16string_view text);

// A file descriptor closed when it goes out of scope.
struct UniqueFd {
  int fd = -1;
  UniqueFd() = default;
  explicit UniqueFd(int f) : fd(f) {}
  ~UniqueFd();
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
};

// Reads up to count bytes, retrying interrupted and short reads; -1 on an error, fewer than
// count only at the end of the file.
long long ReadFully(int fd, void* buffer, std::size_t count);

}  // namespace plat
