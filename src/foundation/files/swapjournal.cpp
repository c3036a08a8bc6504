#include "foundation/files/swapjournal.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <set>

#include "foundation/messages/startuplog.h"
#include "foundation/files/trashentry.h"
#include "platform/files.h"

namespace swapj {

namespace {

namespace fs = std::filesystem;

constexpr const char* kLockName = ".lock";
constexpr const char* kJournalName = "journal";
constexpr const char* kPrimaryName = ".primary";
constexpr const char* kJournalMagic = "VrnSwap 1";

const std::time_t gRunStart = std::time(nullptr);
TStepHook gStepHook;

void Step(const char* step, const std::string& path) {
  if (gStepHook) gStepHook(step, path);
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}
bool IsDir(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
std::string NoSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}
std::string ParentOf(const std::string& path) {
  const std::string p = NoSlash(path);
  const std::size_t slash = p.find_last_of('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : p.substr(0, slash);
}

void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

void RemoveTree(const std::string& path) {
  std::error_code ec;
  fs::remove_all(path, ec);
}

// A live step of a commit: the write-fault hook of the tests may fail it.
bool LiveRename(const std::string& from, const std::string& to) {
  if (const int fault = plat::InjectedWriteFault(plat::WriteStep::Rename, to)) {
    errno = fault;
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
}

std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '%' || c == '\t' || c == '\n' || c == '\r') {
      static const char* hex = "0123456789ABCDEF";
      out += '%';
      out += hex[(static_cast<unsigned char>(c) >> 4) & 15];
      out += hex[static_cast<unsigned char>(c) & 15];
    } else {
      out += c;
    }
  }
  return out;
}
bool Unescape(const std::string& s, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      out += s[i];
      continue;
    }
    if (i + 2 >= s.size()) return false;
    auto digit = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1; };
    const int hi = digit(s[i + 1]), lo = digit(s[i + 2]);
    if (hi < 0 || lo < 0) return false;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return true;
}

struct Journal {
  char state = 'C';  // C committed (finish it), R rolling back
  std::vector<std::string> areas, dirs;
  struct Item {
    std::string staged, final, backup;
    bool hadOld = false;
  };
  std::vector<Item> items;
  std::vector<std::string> trash;  // finals whose removed entry goes to the trash
};

std::string Encode(const Journal& j) {
  std::string text = std::string(kJournalMagic) + "\n" + "S " + j.state + "\n";
  for (const std::string& a : j.areas) text += "A " + Escape(a) + "\n";
  for (const std::string& d : j.dirs) text += "D " + Escape(d) + "\n";
  for (const Journal::Item& i : j.items)
    text += "I " + Escape(i.staged) + "\t" + Escape(i.final) + "\t" + Escape(i.backup) + "\t" + (i.hadOld ? "1" : "0") + "\n";
  for (const std::string& t : j.trash) text += "T " + Escape(t) + "\n";
  return text + "E\n";
}

bool Decode(const std::string& text, Journal& j) {
  std::vector<std::string> lines;
  std::size_t b = 0;
  for (std::size_t e; (e = text.find('\n', b)) != std::string::npos; b = e + 1) lines.push_back(text.substr(b, e - b));
  if (lines.size() < 3 || lines.front() != kJournalMagic || lines.back() != "E") return false;
  for (std::size_t n = 1; n + 1 < lines.size(); ++n) {
    const std::string& l = lines[n];
    if (l.size() < 2 || l[1] != ' ') return false;
    const std::string rest = l.substr(2);
    std::string value;
    switch (l[0]) {
      case 'S':
        if (rest != "C" && rest != "R") return false;
        j.state = rest[0];
        break;
      case 'A':
      case 'D':
      case 'T':
        if (!Unescape(rest, value) || value.empty()) return false;
        (l[0] == 'A' ? j.areas : l[0] == 'D' ? j.dirs : j.trash).push_back(value);
        break;
      case 'I': {
        std::vector<std::string> f;
        std::size_t s = 0;
        for (std::size_t t; (t = rest.find('\t', s)) != std::string::npos; s = t + 1) f.push_back(rest.substr(s, t - s));
        f.push_back(rest.substr(s));
        Journal::Item item;
        if (f.size() != 4 || !Unescape(f[0], item.staged) || !Unescape(f[1], item.final) ||
            !Unescape(f[2], item.backup) || item.final.empty() || item.backup.empty() || (f[3] != "0" && f[3] != "1"))
          return false;
        item.hadOld = f[3] == "1";
        j.items.push_back(item);
        break;
      }
      default:
        return false;
    }
  }
  return !j.areas.empty();
}

bool ReadSmall(const std::string& path, std::string& text) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  text.clear();
  char buf[8192];
  ssize_t n;
  // A journal lists every file of one module; a few megabytes at most.
  constexpr std::size_t kMaxJournal = 64u << 20;
  while ((n = ::read(fd, buf, sizeof buf)) > 0 && text.size() < kMaxJournal) text.append(buf, static_cast<std::size_t>(n));
  ::close(fd);
  return n == 0;
}

// The journal replaces the one before it in one rename, flushed, so a kill leaves the old
// state or the new.
bool WriteJournal(const std::string& area, const Journal& j) {
  const std::string temp = area + "/" + kJournalName + ".tmp", final = area + "/" + kJournalName;
  ::unlink(temp.c_str());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const std::string text = Encode(j);
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  if (ok) {
    Step("journal", final);
    ok = ::rename(temp.c_str(), final.c_str()) == 0;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  SyncFolder(area);
  return true;
}

// Every step is taken only when its state says it is still due, so a second run after a
// kill goes on where the first stopped.
bool RollForward(const Journal& j, bool live, std::string& failedPath) {
  for (const std::string& d : j.dirs) {
    if (IsDir(d)) continue;
    Step("make", d);
    if (::mkdir(d.c_str(), 0755) != 0 && !(errno == EEXIST && IsDir(d))) {
      failedPath = d;
      return false;
    }
  }
  for (const Journal::Item& i : j.items) {
    const bool removal = i.staged.empty();
    if (!removal && !Exists(i.staged)) continue;  // in place already
    if (i.hadOld && Exists(i.final) && !Exists(i.backup)) {
      Step("aside", i.final);
      if (!(live ? LiveRename(i.final, i.backup) : ::rename(i.final.c_str(), i.backup.c_str()) == 0)) {
        failedPath = i.final;
        return false;
      }
    }
    if (removal) continue;
    Step("place", i.final);
    if (!(live ? LiveRename(i.staged, i.final) : ::rename(i.staged.c_str(), i.final.c_str()) == 0)) {
      failedPath = i.final;
      return false;
    }
  }
  std::set<std::string> folders;
  for (const Journal::Item& i : j.items) folders.insert(ParentOf(i.final));
  for (const std::string& f : folders) SyncFolder(f);
  return true;
}

void RollBack(const Journal& j) {
  for (auto it = j.items.rbegin(); it != j.items.rend(); ++it) {
    const Journal::Item& i = *it;
    if (!i.staged.empty() && !Exists(i.staged) && Exists(i.final)) {
      Step("restore", i.final);
      ::rename(i.final.c_str(), i.staged.c_str());
    }
    if (Exists(i.backup)) {
      Step("restore", i.final);
      ::rename(i.backup.c_str(), i.final.c_str());
    }
  }
  for (auto it = j.dirs.rbegin(); it != j.dirs.rend(); ++it) {
    Step("unmake", *it);
    ::rmdir(it->c_str());
  }
  std::set<std::string> folders;
  for (const Journal::Item& i : j.items) folders.insert(ParentOf(i.final));
  for (const std::string& f : folders) SyncFolder(f);
}

// The journal goes first: once it is gone the areas hold nothing a recovery needs.
void RemoveAreas(const std::vector<std::string>& areas) {
  if (areas.empty()) return;
  Step("done", areas.front());
  ::unlink((areas.front() + "/" + kJournalName).c_str());
  SyncFolder(areas.front());
  for (auto it = areas.rbegin(); it != areas.rend(); ++it) {
    Step("remove", *it);
    RemoveTree(*it);
  }
}

// -1: no lock file; 0: locked by a live process; otherwise the descriptor, now holding it.
int TakeLock(const std::string& area) {
  const int fd = ::open((area + "/" + kLockName).c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return 0;
  }
  return fd;
}

bool IsArea(const std::string& path) {
  return Exists(path + "/" + kLockName) || Exists(path + "/" + kJournalName) || Exists(path + "/" + kPrimaryName);
}

}  // namespace

// ---- TSwap ------------------------------------------------------------------------------

TSwap::~TSwap() { Discard(); }

std::string TSwap::Area(const std::string& folder, const std::string& prefix) {
  const std::string base = NoSlash(folder);
  for (const AreaRec& a : areas_)
    if (ParentOf(a.path) == base) return a.path;
  if (!IsDir(base)) return "";
  std::string pattern = base + "/" + prefix + "XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) return "";
  // The lock file gets its name only once it is locked: a sweep never finds it free while
  // this swap lives.
  const std::string lockTemp = pattern + "/" + kLockName + ".tmp";
  const int fd = ::open(lockTemp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0 ||
      ::rename(lockTemp.c_str(), (pattern + "/" + kLockName).c_str()) != 0) {
    if (fd >= 0) ::close(fd);
    RemoveTree(pattern);
    return "";
  }
  if (!areas_.empty()) {
    // A later area names the first, whose journal covers it.
    const std::string pointer = pattern + "/" + kPrimaryName;
    const int p = ::open(pointer.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    const std::string text = areas_.front().path + "\n";
    const bool ok = p >= 0 && ::write(p, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                    ::fsync(p) == 0;
    if (p >= 0) ::close(p);
    if (!ok) {
      ::close(fd);
      RemoveTree(pattern);
      return "";
    }
  }
  areas_.push_back({pattern, fd});
  return pattern;
}

std::string TSwap::NewPath(const std::string& area) { return NoSlash(area) + "/n" + std::to_string(++counter_); }

void TSwap::Replace(const std::string& staged, const std::string& finalPath) {
  const std::string area = ParentOf(staged);
  for (Item& i : items_) {
    if (i.final != finalPath) continue;
    // The later entry for the same place wins; the earlier one stays in the area.
    i.staged = staged;
    return;
  }
  items_.push_back({staged, finalPath, area + "/b" + std::to_string(++counter_), false});
}

void TSwap::Remove(const std::string& finalPath, const std::string& area, bool toTrash) {
  for (const Item& i : items_)
    if (i.final == finalPath) return;
  items_.push_back({"", finalPath, NoSlash(area) + "/b" + std::to_string(++counter_), false, toTrash});
}

std::string TSwap::Aside(const std::string& finalPath) const {
  for (const Item& i : items_)
    if (i.final == finalPath && i.staged.empty()) return i.backup;
  return "";
}

std::string TSwap::Replaced(const std::string& finalPath) const {
  for (const Item& i : items_)
    if (i.final == finalPath && !i.staged.empty() && i.hadOld) return i.backup;
  return "";
}

bool TSwap::Commit(std::string& failedPath, const std::function<void()>& afterPlacing) {
  if (areas_.empty()) {
    if (items_.empty()) return true;
    failedPath = items_.front().final;
    return false;
  }
  Journal j;
  for (const AreaRec& a : areas_) j.areas.push_back(a.path);
  std::set<std::string> planned;
  for (Item& i : items_) {
    struct stat st {};
    i.hadOld = ::lstat(i.final.c_str(), &st) == 0;
    const bool stagedIsDir = !i.staged.empty() && IsDir(i.staged);
    // A folder is never replaced by a file (it would take the folder's contents with it).
    if ((!i.staged.empty() && !Exists(i.staged)) || (i.hadOld && S_ISDIR(st.st_mode) && !i.staged.empty() && !stagedIsDir)) {
      failedPath = i.final;
      return false;
    }
    if (i.staged.empty() && !i.hadOld) continue;
    // The folders to make, outermost first; a file where one must be fails now.
    std::vector<std::string> chain;
    for (std::string p = ParentOf(i.final); !p.empty() && p != "/" && !IsDir(p); p = ParentOf(p)) {
      if (Exists(p)) {
        failedPath = i.final;
        return false;
      }
      chain.push_back(p);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
      if (planned.insert(*it).second) j.dirs.push_back(*it);
    j.items.push_back({i.staged, i.final, i.backup, i.hadOld});
    if (i.trash && i.staged.empty()) j.trash.push_back(i.final);
  }
  if (!WriteJournal(areas_.front().path, j)) {
    failedPath = areas_.front().path + "/" + kJournalName;
    return false;
  }
  if (!RollForward(j, true, failedPath)) {
    j.state = 'R';
    WriteJournal(areas_.front().path, j);
    RollBack(j);
    std::vector<std::string> paths;
    for (const AreaRec& a : areas_) paths.push_back(a.path);
    RemoveAreas(paths);
    for (AreaRec& a : areas_) ::close(a.lockFd);
    areas_.clear();
    items_.clear();
    return false;
  }
  committed_ = true;
  if (afterPlacing) afterPlacing();
  Discard();
  return true;
}

void TSwap::Discard() {
  std::vector<std::string> paths;
  for (const AreaRec& a : areas_) paths.push_back(a.path);
  if (committed_) {
    RemoveAreas(paths);
  } else {
    for (auto it = paths.rbegin(); it != paths.rend(); ++it) RemoveTree(*it);
  }
  for (AreaRec& a : areas_) ::close(a.lockFd);
  areas_.clear();
  items_.clear();
  committed_ = false;
}

// ---- Recovery ---------------------------------------------------------------------------

bool Recover(const std::string& areaPath, std::time_t olderThan) {
  const std::string area = NoSlash(areaPath);
  struct stat st {};
  if (::lstat(area.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  const int lock = TakeLock(area);
  if (lock == 0) return false;  // its swap is still running
  if (lock < 0 && olderThan != 0 && st.st_mtime >= olderThan) return false;
  std::string text;
  Journal j;
  bool removed = true;
  if (ReadSmall(area + "/" + kJournalName, text)) {
    if (!Decode(text, j) || NoSlash(j.areas.front()) != area) {
      StartupLog("Staging folder " + area + " holds a damaged journal; left for inspection");
      if (lock > 0) ::close(lock);
      return false;
    }
    // The other areas of the swap are this process's now too.
    std::vector<int> locks;
    for (std::size_t n = 1; n < j.areas.size(); ++n) {
      const int l = TakeLock(j.areas[n]);
      if (l == 0) {
        for (int h : locks) ::close(h);
        if (lock > 0) ::close(lock);
        return false;
      }
      if (l > 0) locks.push_back(l);
    }
    std::string failed;
    if (j.state == 'C' && RollForward(j, false, failed)) {
      // A removal the swap's owner sends to the trash goes there, as the live commit does it,
      // rather than with the areas.
      for (const std::string& t : j.trash)
        for (const Journal::Item& i : j.items)
          if (i.final == t && i.staged.empty() && Exists(i.backup) && !SendToRecycleBinAs(i.backup, i.final)) {
            const bool back = !Exists(i.final) && ::rename(i.backup.c_str(), i.final.c_str()) == 0;
            StartupLog("Staging folder " + area + ": " + i.final + " could not go to the trash" +
                       (back ? "; left in its place" : "; kept in " + area));
          }
      StartupLog("Staging folder " + area + ": an interrupted swap was finished");
    } else {
      if (j.state == 'C') {
        StartupLog("Staging folder " + area + ": an interrupted swap could not be finished at " + failed +
                   "; rolled back");
        j.state = 'R';
        WriteJournal(area, j);
      } else {
        StartupLog("Staging folder " + area + ": an interrupted swap was rolled back");
      }
      RollBack(j);
    }
    RemoveAreas(j.areas);
    for (int h : locks) ::close(h);
  } else if (ReadSmall(area + "/" + kPrimaryName, text)) {
    const std::string primary = NoSlash(text.substr(0, text.find('\n')));
    if (!primary.empty() && primary != area && IsDir(primary) && !Recover(primary, 0) && IsDir(primary)) {
      removed = false;  // the first area's swap runs on, or waits for inspection
    } else {
      RemoveTree(area);
    }
  } else {
    RemoveTree(area);
  }
  if (lock > 0) ::close(lock);
  return removed && !Exists(area);
}

int Sweep(const std::string& folder, const std::vector<std::string>& prefixes) {
  const std::string base = NoSlash(plat::ResolvePath(folder));
  if (base.empty() || !IsDir(base)) return 0;
  int removed = 0;
  for (const plat::DirEntry& e : plat::ListFolder(base + "/")) {
    if (!e.isDir || e.isSymlink || e.name.empty() || e.name[0] != '.') continue;
    const std::string path = base + "/" + e.name;
    if (!IsDir(path)) continue;
    if (IsArea(path)) {
      if (Recover(path, RunStart())) ++removed;
      continue;
    }
    const bool named = std::any_of(prefixes.begin(), prefixes.end(),
                                   [&](const std::string& p) { return !p.empty() && e.name.rfind(p, 0) == 0; });
    if (named && Recover(path, RunStart())) ++removed;
  }
  return removed;
}

std::time_t RunStart() { return gRunStart; }

void SetStepHook(TStepHook hook) { gStepHook = std::move(hook); }

}  // namespace swapj
