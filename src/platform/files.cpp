#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <iconv.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/drives.h"

namespace plat {
namespace {

// ---- UTF-8 --------------------------------------------------------------------------------

// Decodes one character at s[i]; false (nothing consumed) when the bytes there are not
// valid UTF-8 (overlong forms, surrogates and values above U+10FFFF included).
bool DecodeUtf8(std::string_view s, std::size_t& i, char32_t& cp) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    cp = b0;
    ++i;
    return true;
  }
  int len;
  char32_t min;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return false;
  }
  if (i + len > s.size()) return false;
  for (int k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  i += len;
  return true;
}

void EncodeUtf8(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Windows-1252 bytes 0x80..0x9F; the five unassigned ones stand for the C1 control of the
// same value, as Windows converts them, so that every byte has exactly one character.
const char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t Cp1252ToUnicode(unsigned char b) {
  if (b >= 0x80 && b <= 0x9F) return kCp1252High[b - 0x80];
  return b;
}

// -1 when Windows-1252 has no byte for the character.
int UnicodeToCp1252(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (int k = 0; k < 32; ++k)
    if (kCp1252High[k] == cp) return 0x80 + k;
  return -1;
}

char32_t FoldChar(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  switch (c) {
    case 0x0160:
      return 0x0161;
    case 0x0152:
      return 0x0153;
    case 0x017D:
      return 0x017E;
    case 0x0178:
      return 0x00FF;
    default:
      return c;
  }
}

// ---- Small POSIX helpers ------------------------------------------------------------------

bool Lstat(const std::string& p, struct stat& st) { return ::lstat(p.c_str(), &st) == 0; }

// Splits at the last '/': folder part with its '/', and the final component.
void SplitLast(const std::string& p, std::string& folder, std::string& name) {
  const std::size_t slash = p.rfind('/');
  if (slash == std::string::npos) {
    folder.clear();
    name = p;
  } else {
    folder = p.substr(0, slash + 1);
    name = p.substr(slash + 1);
  }
}

std::string DirOrDot(const std::string& folder) { return folder.empty() ? std::string(".") : folder; }

// A drive path mapped, an embedded NUL refused: "" for a path that names nothing.
std::string Native(const std::string& path) {
  if (path.find('\0') != std::string::npos) return {};
  if (HasDrivePrefix(path)) return MapDrivePath(path);
  return path;
}

unsigned CurrentUmask() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.compare(0, 6, "Umask:") == 0) return static_cast<unsigned>(std::strtoul(line.c_str() + 6, nullptr, 8));
  const mode_t m = ::umask(022);
  ::umask(m);
  return m;
}

std::int64_t NowNs() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

std::int64_t Ns(const timespec& ts) { return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec; }

// ---- Folder listings for the resolver -----------------------------------------------------

struct FolderListing {
  std::int64_t mtimeNs = 0;
  std::unordered_map<std::string, std::string> firstByFold;  // folded name -> first name in byte order
};

struct FolderKey {
  dev_t dev;
  ino_t ino;
  bool operator<(const FolderKey& o) const { return dev != o.dev ? dev < o.dev : ino < o.ino; }
};

std::mutex gCacheMutex;
bool gCacheEnabled = true;
std::map<FolderKey, std::shared_ptr<const FolderListing>> gFolderCache;
constexpr std::size_t kCacheFolders = 64;
// A listing is reused only when the folder had not changed for this long before it was
// read: a change within the same tick of a coarse file-system clock could otherwise leave
// the change time as it was.
constexpr std::int64_t kSettledNs = 2'000'000'000;

bool ReadNames(const std::string& dir, std::vector<std::string>& names) {
  DIR* d = ::opendir(dir.c_str());
  if (!d) return false;
  while (dirent* e = ::readdir(d)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    names.emplace_back(e->d_name);
  }
  ::closedir(d);
  return true;
}

// The first entry of the folder (names in byte order) equal to name under the fold; "" when none.
std::string FindCaseVariant(const std::string& folder, const std::string& name) {
  const std::string dir = DirOrDot(folder);
  struct stat st;
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
  const FolderKey key{st.st_dev, st.st_ino};
  const std::string folded = FoldName(name);
  bool cache;
  {
    std::lock_guard<std::mutex> lock(gCacheMutex);
    cache = gCacheEnabled;
    auto it = cache ? gFolderCache.find(key) : gFolderCache.end();
    if (it != gFolderCache.end() && it->second->mtimeNs == Ns(st.st_mtim)) {
      auto hit = it->second->firstByFold.find(folded);
      return hit == it->second->firstByFold.end() ? std::string() : hit->second;
    }
  }
  std::vector<std::string> names;
  if (!ReadNames(dir, names)) return {};
  const std::int64_t mtimeNs = Ns(st.st_mtim);
  if (!cache || NowNs() - mtimeNs < kSettledNs) {
    // Not worth keeping: one pass. The fold keeps the length in bytes, so only names of the
    // same length need folding.
    std::string best;
    for (const std::string& n : names)
      if (n.size() == folded.size() && (best.empty() || n < best) && FoldName(n) == folded) best = n;
    return best;
  }
  std::sort(names.begin(), names.end());
  auto listing = std::make_shared<FolderListing>();
  listing->mtimeNs = mtimeNs;
  listing->firstByFold.reserve(names.size());
  for (std::string& n : names) listing->firstByFold.emplace(FoldName(n), std::move(n));
  auto hit = listing->firstByFold.find(folded);
  std::string found = hit == listing->firstByFold.end() ? std::string() : hit->second;
  std::lock_guard<std::mutex> lock(gCacheMutex);
  if (gFolderCache.size() >= kCacheFolders) gFolderCache.clear();
  gFolderCache[key] = std::move(listing);
  return found;
}

// ---- DOS wildcard matching over folded characters -----------------------------------------

std::u32string FoldedChars(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    char32_t cp;
    if (!DecodeUtf8(s, i, cp)) cp = Cp1252ToUnicode(static_cast<unsigned char>(s[i++]));
    out += FoldChar(cp);
  }
  return out;
}

bool Glob(const std::u32string& p, const std::u32string& n) {
  std::size_t pi = 0, ni = 0, star = std::u32string::npos, mark = 0;
  while (ni < n.size()) {
    if (pi < p.size() && (p[pi] == U'?' || p[pi] == n[ni])) {
      ++pi, ++ni;
    } else if (pi < p.size() && p[pi] == U'*') {
      star = pi++;
      mark = ni;
    } else if (star != std::u32string::npos) {
      pi = star + 1;
      ni = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == U'*') ++pi;
  return pi == p.size();
}

bool DosMatch(const std::u32string& p, const std::u32string& n) {
  if (p == U"*" || p == U"*.*") return true;
  if (p.size() >= 2 && p.compare(p.size() - 2, 2, U".*") == 0 && Glob(p.substr(0, p.size() - 2), n)) return true;
  if (p.size() >= 2 && p.back() == U'.')
    return n.find(U'.') == std::u32string::npos && Glob(p.substr(0, p.size() - 1), n);
  return Glob(p, n);
}

int AttributesOf(const struct stat& st, const std::string& name) {
  int a = 0;
  if (S_ISDIR(st.st_mode))
    a |= kAttrDirectory;
  else
    a |= kAttrArchive;
  if ((st.st_mode & 0222) == 0) a |= kAttrReadOnly;
  if (IsHiddenName(name)) a |= kAttrHidden;
  return a;
}

std::string LastComponent(const std::string& p) {
  std::string s = p;
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  const std::size_t slash = s.rfind('/');
  return slash == std::string::npos ? s : s.substr(slash + 1);
}

// ---- iconv for code pages other than 1252 -------------------------------------------------

std::optional<std::string> Iconv(std::string_view in, const std::string& to, const std::string& from) {
  iconv_t cd = ::iconv_open(to.c_str(), from.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out(in.size() * 4 + 16, '\0');
  char* inp = const_cast<char*>(in.data());
  std::size_t inLeft = in.size();
  char* outp = out.data();
  std::size_t outLeft = out.size();
  const std::size_t r = ::iconv(cd, &inp, &inLeft, &outp, &outLeft);
  const bool ok = r != static_cast<std::size_t>(-1) && inLeft == 0 &&
                  ::iconv(cd, nullptr, nullptr, &outp, &outLeft) != static_cast<std::size_t>(-1);
  ::iconv_close(cd);
  // iconv counts a character it had to replace as irreversible: refuse those too.
  if (!ok || r != 0) return std::nullopt;
  out.resize(out.size() - outLeft);
  return out;
}

std::string CodePageName(int codePage) { return "CP" + std::to_string(codePage); }

}  // namespace

// ---- Letter case --------------------------------------------------------------------------

std::string FoldName(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (std::size_t i = 0; i < name.size();) {
    char32_t cp;
    if (DecodeUtf8(name, i, cp)) {
      EncodeUtf8(FoldChar(cp), out);
    } else {
      // Not UTF-8: fold the byte as a Windows-1252 character, keeping it a single byte.
      const auto b = static_cast<unsigned char>(name[i++]);
      const int folded = UnicodeToCp1252(FoldChar(Cp1252ToUnicode(b)));
      out += static_cast<char>(folded < 0 ? b : folded);
    }
  }
  return out;
}

std::string ResolvePath(const std::string& path) {
  const std::string p = Native(path);
  if (p.empty()) return {};
  struct stat st;
  if (Lstat(p, st)) return p;
  std::string out;
  std::size_t i = 0;
  if (p[0] == '/') {
    out = "/";
    i = 1;
  }
  bool matching = true, changed = false;
  while (i <= p.size()) {
    std::size_t j = p.find('/', i);
    if (j == std::string::npos) j = p.size();
    std::string comp = p.substr(i, j - i);
    const bool last = j == p.size();
    if (!comp.empty()) {
      if (matching && comp != "." && comp != "..") {
        // The whole path as given is known to be missing: no need to test it again.
        const bool knownMissing = last && !changed;
        if (knownMissing || !Lstat(out + comp, st)) {
          std::string found = FindCaseVariant(out, comp);
          if (found.empty()) {
            matching = false;
          } else {
            changed = changed || found != comp;
            comp = std::move(found);
          }
        }
      }
      out += comp;
    }
    if (!last) out += '/';
    i = j + 1;
  }
  return out;
}

bool RenameToExactCase(const std::string& existing, const std::string& path) {
  if (existing == path) return true;
  struct stat a, b;
  if (!Lstat(existing, a)) return false;
  if (Lstat(path, b)) {
    // The same entry under another spelling (a file system that ignores case) may be
    // renamed; a different file of that name must not be replaced.
    if (a.st_dev != b.st_dev || a.st_ino != b.st_ino) {
      errno = EEXIST;
      return false;
    }
    return ::rename(existing.c_str(), path.c_str()) == 0;
  }
  if (::renameat2(AT_FDCWD, existing.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  return ::rename(existing.c_str(), path.c_str()) == 0;
}

// Splits a file path into its resolved folder and its name; false (errno set) when the path
// names no file.
static bool ResolveFileTarget(const std::string& path, std::string& folder, std::string& name) {
  const std::string p = Native(path);
  std::string folderPart;
  SplitLast(p, folderPart, name);
  if (p.empty() || name.empty() || name == "." || name == "..") {
    errno = p.empty() ? ENOENT : EISDIR;
    return false;
  }
  folder = folderPart.empty() ? std::string() : ResolvePath(folderPart);
  return true;
}

bool CreateExactCase(const std::string& path) {
  std::string folder, name;
  if (!ResolveFileTarget(path, folder, name)) return false;
  const std::string exact = folder + name;
  struct stat st;
  if (Lstat(exact, st)) {
    if (S_ISDIR(st.st_mode)) {
      errno = EISDIR;
      return false;
    }
    return true;
  }
  const std::string variant = FindCaseVariant(folder, name);
  if (!variant.empty()) {
    if (::stat((folder + variant).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      errno = EISDIR;
      return false;
    }
    return RenameToExactCase(folder + variant, exact);
  }
  const int fd = ::open(exact.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) return errno == EEXIST;
  ::close(fd);
  return true;
}

void SetFolderCacheEnabled(bool on) {
  std::lock_guard<std::mutex> lock(gCacheMutex);
  gCacheEnabled = on;
  gFolderCache.clear();
}

void ClearFolderCache() {
  std::lock_guard<std::mutex> lock(gCacheMutex);
  gFolderCache.clear();
}

// ---- DOS wildcards ------------------------------------------------------------------------

bool MatchesDosWildcard(std::string_view pattern, std::string_view name) {
  return DosMatch(FoldedChars(pattern), FoldedChars(name));
}

bool HasWildcards(std::string_view pattern) { return pattern.find_first_of("*?") != std::string_view::npos; }

// ---- Attributes ---------------------------------------------------------------------------

bool IsHiddenName(std::string_view name) { return !name.empty() && name[0] == '.' && name != "." && name != ".."; }

int Attributes(const std::string& path) {
  const std::string p = ResolvePath(path);
  struct stat st;
  if (p.empty() || (::stat(p.c_str(), &st) != 0 && !Lstat(p, st))) return -1;
  return AttributesOf(st, LastComponent(p));
}

bool IsReadOnly(const std::string& path) {
  const int a = Attributes(path);
  return a >= 0 && (a & kAttrReadOnly) != 0;
}

bool SetReadOnly(const std::string& path, bool readOnly) {
  const std::string p = ResolvePath(path);
  struct stat st;
  if (p.empty() || ::stat(p.c_str(), &st) != 0) return false;
  mode_t mode = st.st_mode & 07777;
  mode = readOnly ? (mode & ~static_cast<mode_t>(0222)) : (mode | S_IWUSR);
  return ::chmod(p.c_str(), mode) == 0;
}

std::vector<DirEntry> ListFolder(const std::string& folder, std::string_view pattern) {
  std::vector<DirEntry> out;
  const std::string dir = folder.empty() ? std::string(".") : ResolvePath(folder);
  if (dir.empty()) return out;
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return out;
  DIR* d = ::fdopendir(dfd);
  if (!d) {
    ::close(dfd);
    return out;
  }
  const std::u32string pat = FoldedChars(pattern);
  while (dirent* e = ::readdir(d)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    if (!pattern.empty() && !DosMatch(pat, FoldedChars(e->d_name))) continue;
    DirEntry entry;
    entry.name = e->d_name;
    struct stat st;
    if (::fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    entry.isSymlink = S_ISLNK(st.st_mode);
    if (entry.isSymlink) {
      struct stat target;
      if (::fstatat(dfd, e->d_name, &target, 0) == 0) st = target;
    }
    entry.isDir = S_ISDIR(st.st_mode);
    entry.size = entry.isDir || S_ISLNK(st.st_mode) ? 0 : static_cast<std::int64_t>(st.st_size);
    entry.mtime = st.st_mtim.tv_sec;
    entry.attributes = AttributesOf(st, entry.name);
    out.push_back(std::move(entry));
  }
  ::closedir(d);
  std::sort(out.begin(), out.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  return out;
}

// ---- DOS date-time ------------------------------------------------------------------------

std::uint32_t DosDateTimeFromTime(std::time_t t) {
  std::tm lt{};
  if (!::localtime_r(&t, &lt)) return (0x21u << 16);
  const int year = lt.tm_year + 1900;
  if (year < 1980) return (0x21u << 16);  // 1980-01-01 00:00:00
  if (year > 2107) return ((127u << 9 | 12u << 5 | 31u) << 16) | (23u << 11 | 59u << 5 | 29u);
  const unsigned date = static_cast<unsigned>((year - 1980) << 9 | (lt.tm_mon + 1) << 5 | lt.tm_mday);
  const unsigned time = static_cast<unsigned>(lt.tm_hour << 11 | lt.tm_min << 5 | std::min(lt.tm_sec, 59) / 2);
  return date << 16 | time;
}

bool TimeFromDosDateTime(std::uint32_t dosDateTime, std::time_t& t) {
  const unsigned date = dosDateTime >> 16, time = dosDateTime & 0xFFFF;
  std::tm lt{};
  lt.tm_year = static_cast<int>(date >> 9) + 80;
  lt.tm_mon = static_cast<int>((date >> 5) & 0x0F) - 1;
  lt.tm_mday = static_cast<int>(date & 0x1F);
  lt.tm_hour = static_cast<int>(time >> 11);
  lt.tm_min = static_cast<int>((time >> 5) & 0x3F);
  lt.tm_sec = static_cast<int>(time & 0x1F) * 2;
  lt.tm_isdst = -1;
  if (lt.tm_mon < 0 || lt.tm_mon > 11 || lt.tm_mday < 1 || lt.tm_hour > 23 || lt.tm_min > 59 || lt.tm_sec > 59)
    return false;
  const std::tm asked = lt;
  const std::time_t r = ::mktime(&lt);
  if (r == static_cast<std::time_t>(-1)) return false;
  // mktime moves an impossible day (30 February) into the next month.
  if (lt.tm_mday != asked.tm_mday || lt.tm_mon != asked.tm_mon) return false;
  t = r;
  return true;
}

// ---- Sharing locks ------------------------------------------------------------------------

int OpenLocked(const std::string& path, int flags, Share share, unsigned mode) {
  const std::string p = ResolvePath(path);
  if (p.empty()) {
    errno = ENOENT;
    return -1;
  }
  const int fd = ::open(p.c_str(), flags | O_CLOEXEC, static_cast<mode_t>(mode));
  if (fd < 0) return -1;
  if (::flock(fd, (share == Share::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
    const int e = errno;
    ::close(fd);
    errno = e;
    return -1;
  }
  return fd;
}

// ---- Atomic replacement -------------------------------------------------------------------

namespace {
WriteFaultHook gWriteFaultHook;
int InjectedFault(WriteStep step, const std::string& target) {
  return gWriteFaultHook ? gWriteFaultHook(step, target) : 0;
}
}  // namespace

void SetWriteFaultHook(WriteFaultHook hook) { gWriteFaultHook = std::move(hook); }
int InjectedWriteFault(WriteStep step, const std::string& target) { return InjectedFault(step, target); }

AtomicWriter::~AtomicWriter() { Abort(); }

void AtomicWriter::Abort() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
  failed_ = false;
  error_ = 0;
}

bool AtomicWriter::Open(const std::string& target, ReadOnlyTarget readOnly) {
  Abort();
  hadTarget_ = replaceReadOnly_ = false;
  variant_.clear();
  std::string folder, name;
  if (!ResolveFileTarget(target, folder, name)) return false;
  target_ = folder + name;
  struct stat st;
  std::string existing;
  if (Lstat(target_, st)) {
    existing = target_;
  } else {
    const std::string v = FindCaseVariant(folder, name);
    if (!v.empty()) existing = variant_ = folder + v;
  }
  if (!existing.empty()) {
    // A symlink is replaced, but the file it pointed to lends its mode.
    struct stat followed;
    if (::stat(existing.c_str(), &followed) == 0) st = followed;
    if (S_ISDIR(st.st_mode)) {
      errno = EISDIR;
      return false;
    }
    if (S_ISREG(st.st_mode)) {
      hadTarget_ = true;
      oldMode_ = st.st_mode & 07777;
      oldUid_ = st.st_uid;
      oldGid_ = st.st_gid;
      if ((oldMode_ & 0222) == 0) {
        if (readOnly == ReadOnlyTarget::Refuse) {
          errno = EACCES;
          return false;
        }
        replaceReadOnly_ = true;
      }
    }
  }
  std::string tmpl = folder + "." + name.substr(0, 64) + ".~XXXXXX";
  const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
  if (fd < 0) return false;
  fd_ = fd;
  temp_ = tmpl;
  return true;
}

bool AtomicWriter::Write(const void* data, std::size_t size) {
  if (fd_ < 0) {
    errno = EBADF;
    return false;
  }
  if (failed_) {
    errno = error_;
    return false;
  }
  if (const int e = InjectedFault(WriteStep::Write, target_)) {
    failed_ = true;
    error_ = errno = e;
    return false;
  }
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd_, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failed_ = true;
      error_ = n < 0 ? errno : ENOSPC;
      errno = error_;
      return false;
    }
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool AtomicWriter::SetModificationTime(const std::timespec& mtime) {
  if (fd_ < 0) {
    errno = EBADF;
    return false;
  }
  const timespec times[2] = {{0, UTIME_OMIT}, mtime};
  return ::futimens(fd_, times) == 0;
}

namespace {
thread_local int tDeferredSync = 0;
}  // namespace

DeferredSync::DeferredSync() { ++tDeferredSync; }
DeferredSync::~DeferredSync() { --tDeferredSync; }
bool DeferredSync::Active() { return tDeferredSync > 0; }

bool AtomicWriter::Commit() {
  auto fail = [this](int e) {
    Abort();
    errno = e;
    return false;
  };
  if (fd_ < 0) return fail(EBADF);
  if (failed_) return fail(error_);
  if (hadTarget_ && !replaceReadOnly_) {
    // Giving the file back to its owner needs the right to; without it the writer owns it.
    if ((oldUid_ != ::geteuid() || oldGid_ != ::getegid()) && ::fchown(fd_, oldUid_, oldGid_) != 0) errno = 0;
    if (::fchmod(fd_, newMode_ >= 0 ? static_cast<mode_t>(newMode_) : oldMode_) != 0) return fail(errno);
  } else if (newMode_ >= 0) {
    if (::fchmod(fd_, static_cast<mode_t>(newMode_)) != 0) return fail(errno);
  } else if (::fchmod(fd_, 0666 & ~CurrentUmask()) != 0) {
    return fail(errno);
  }
  if (const int e = InjectedFault(WriteStep::Sync, target_)) return fail(e);
  if (!DeferredSync::Active() && ::fsync(fd_) != 0) return fail(errno);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) return fail(errno);

  // An exclusive opener of the old file keeps it from being replaced, as its sharing mode would.
  int lockFd = -1;
  const std::string existing = !variant_.empty() ? variant_ : (hadTarget_ ? target_ : std::string());
  if (!existing.empty()) {
    lockFd = ::open(existing.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (lockFd >= 0 && ::flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
      ::close(lockFd);
      return fail(EBUSY);
    }
  }
  auto unlock = [&lockFd] {
    if (lockFd >= 0) ::close(lockFd);
    lockFd = -1;
  };
  if (!variant_.empty() && !RenameToExactCase(variant_, target_)) {
    const int e = errno;
    unlock();
    return fail(e);
  }
  if (const int e = InjectedFault(WriteStep::Rename, target_)) {
    unlock();
    return fail(e);
  }
  if (::rename(temp_.c_str(), target_.c_str()) != 0) {
    const int e = errno;
    unlock();
    return fail(e);
  }
  temp_.clear();
  unlock();
  if (DeferredSync::Active()) return true;
  std::string folder, name;
  SplitLast(target_, folder, name);
  const int dfd = ::open(DirOrDot(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

// ---- Confinement --------------------------------------------------------------------------

std::string ConfinedPath(const std::string& root, std::string_view relative) {
  if (root.empty() || relative.find('\0') != std::string_view::npos) return {};
  if (HasDrivePrefix(relative) || (!relative.empty() && (relative[0] == '/' || relative[0] == '\\'))) return {};
  std::vector<std::string> parts;
  std::size_t i = 0;
  while (i <= relative.size()) {
    std::size_t j = relative.find_first_of("/\\", i);
    if (j == std::string_view::npos) j = relative.size();
    const std::string comp(relative.substr(i, j - i));
    if (comp == "..") {
      if (parts.empty()) return {};
      parts.pop_back();
    } else if (!comp.empty() && comp != ".") {
      parts.push_back(comp);
    }
    i = j + 1;
  }
  std::string joined = root.back() == '/' ? root : root + "/";
  for (std::size_t k = 0; k < parts.size(); ++k) joined += (k ? "/" : "") + parts[k];
  if (!parts.empty() && !relative.empty() && (relative.back() == '/' || relative.back() == '\\')) joined += '/';

  // Links: the deepest part that exists must lie inside the root once every link is followed.
  char buf[PATH_MAX];
  if (!::realpath(root.c_str(), buf)) return joined;  // nothing exists below a missing root
  const std::string realRoot = buf;
  std::string probe = ResolvePath(joined);
  while (probe.size() > 1 && probe.back() == '/') probe.pop_back();
  struct stat st;
  while (!probe.empty() && !Lstat(probe, st)) {
    const std::size_t slash = probe.rfind('/');
    probe = slash == std::string::npos ? std::string() : probe.substr(0, slash);
  }
  if (probe.empty()) return joined;
  if (!::realpath(probe.c_str(), buf)) return {};  // a dangling link could lead anywhere
  const std::string real = buf;
  if (real == realRoot || (real.size() > realRoot.size() && real.compare(0, realRoot.size(), realRoot) == 0 &&
                           (realRoot == "/" || real[realRoot.size()] == '/')))
    return joined;
  return {};
}

// ---- Code pages ---------------------------------------------------------------------------

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char16_t c : text)
    if (c < 0xD800 || c > 0xDFFF) EncodeUtf8(c, out);
  return out;
}

bool NextUtf8(std::string_view s, std::size_t& i, char32_t& cp) { return DecodeUtf8(s, i, cp); }
void AppendUtf8(char32_t cp, std::string& out) { EncodeUtf8(cp, out); }
char32_t Cp1252Character(unsigned char b) { return Cp1252ToUnicode(b); }

std::optional<std::string> DecodeToUtf8(std::string_view bytes, std::string_view label) {
  if (label.empty() || label.size() > 64) return std::nullopt;
  for (char c : label)
    if (!std::isalnum(static_cast<unsigned char>(c)) && std::string_view(".:_-()+").find(c) == std::string_view::npos)
      return std::nullopt;
  const std::string from(label);
  iconv_t cd = ::iconv_open("UTF-8", from.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2 + 16);
  char* inp = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  char buffer[16384];
  // Flushed at the end (inp null) for encodings that keep a shift state.
  for (bool flushing = false;;) {
    char* outp = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t r = flushing ? ::iconv(cd, nullptr, nullptr, &outp, &outLeft)
                                   : ::iconv(cd, &inp, &inLeft, &outp, &outLeft);
    out.append(buffer, static_cast<std::size_t>(outp - buffer));
    if (r != static_cast<std::size_t>(-1)) {
      if (flushing) break;
      flushing = true;
      continue;
    }
    if (errno == E2BIG) continue;
    // An undefined or cut-off sequence: one replacement character, and on past its first byte.
    if (flushing || inLeft == 0) break;
    EncodeUtf8(0xFFFD, out);
    ++inp;
    --inLeft;
  }
  ::iconv_close(cd);
  return out;
}

std::optional<std::string> CodePageToUtf8(std::string_view text, int codePage) {
  if (codePage == 1252) {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (char c : text) EncodeUtf8(Cp1252ToUnicode(static_cast<unsigned char>(c)), out);
    return out;
  }
  return Iconv(text, "UTF-8", CodePageName(codePage));
}

std::optional<std::string> Utf8ToCodePage(std::string_view utf8, int codePage) {
  if (codePage == 1252) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
      char32_t cp;
      if (!DecodeUtf8(utf8, i, cp)) return std::nullopt;
      const int b = UnicodeToCp1252(cp);
      if (b < 0) return std::nullopt;
      out += static_cast<char>(b);
    }
    return out;
  }
  std::size_t i = 0;
  char32_t cp;
  while (i < utf8.size())
    if (!DecodeUtf8(utf8, i, cp)) return std::nullopt;
  return Iconv(utf8, CodePageName(codePage), "UTF-8");
}

std::string Utf8ToCodePageForDisplay(std::string_view utf8, int codePage) {
  if (auto whole = Utf8ToCodePage(utf8, codePage)) return *whole;
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t start = i;
    char32_t cp;
    if (!DecodeUtf8(utf8, i, cp)) {
      ++i;
      out += '?';
      continue;
    }
    auto one = Utf8ToCodePage(utf8.substr(start, i - start), codePage);
    out += one ? *one : std::string("?");
  }
  return out;
}

UniqueFd::~UniqueFd() {
  if (fd >= 0) ::close(fd);
}

long long ReadFully(int fd, void* buffer, std::size_t count) {
  auto* bytes = static_cast<unsigned char*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = ::read(fd, bytes + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<long long>(done);
}

}  // namespace plat
