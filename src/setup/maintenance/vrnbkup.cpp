#include "setup/maintenance/vrnbkup.h"

#include <sys/stat.h>

#include <algorithm>

#include "foundation/files/iolib.h"
#include "foundation/files/winsys_files.h"
#include "platform/files.h"
#include "setup/maintenance/folderpaths.h"

namespace vrnbkup {

namespace {

constexpr int kQuickStatusSteps = 1000, kFullStatusSteps = 100;

std::string Fold(const std::string& s) { return plat::FoldName(s); }

bool EqualNoCase(const std::string& a, const std::string& b) { return Fold(a) == Fold(b); }

std::string Extension(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A double quote would end the quoted path early, a control character would split or hide
// it, and the command file's reader takes "*" and "?" for wildcards it refuses.
bool CommandSafe(const std::string& name) {
  for (unsigned char c : name)
    if (c == '"' || c == '*' || c == '?' || c < 0x20 || c == 0x7F) return false;
  return true;
}

bool Skipped(const std::string& name, bool isDir) {
  if (plat::IsHiddenName(name)) return true;
  if (isDir) return EqualNoCase(name, "Recycled") || EqualNoCase(name, "RECYCLER");
  const std::string ext = Fold(Extension(name));
  return ext.rfind(".~", 0) == 0 || ext == ".bak";
}

// Lists one folder level into the listing; true when the folder holds anything that was
// listed, reported or recursed into.
bool ListLevel(const std::string& root, const std::string& relative, TTreeListing& out, TBackupEvents& events) {
  const std::string folder = root + relative;
  events.Pump();
  bool holds = false;
  for (const plat::DirEntry& e : plat::ListFolder(folder)) {
    const std::string path = folder + e.name;
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) continue;
    const bool dir = S_ISDIR(st.st_mode);
    if (Skipped(e.name, dir)) continue;
    const std::string rel = relative + e.name;
    std::string quoted;
    if (S_ISLNK(st.st_mode)) {
      out.leftOut.push_back("symbolic link: " + path);
    } else if (!CommandSafe(e.name)) {
      out.leftOut.push_back("name with a quote, wildcard or control character: " + path);
    } else if (!QuotedPath(path, quoted)) {
      out.leftOut.push_back("name outside the code page: " + path);
    } else if (dir) {
      if (!ListLevel(root, rel + "/", out, events)) out.emptyFolders.push_back(path);
    } else if (S_ISREG(st.st_mode)) {
      out.files.push_back({rel, path, static_cast<std::int64_t>(st.st_mtime), static_cast<std::int64_t>(st.st_size)});
    } else {
      continue;  // devices, pipes and sockets are the system's, not the user's
    }
    holds = true;
  }
  return holds;
}

bool ByFold(const TListingEntry& a, const TListingEntry& b) {
  const std::string fa = Fold(a.relative), fb = Fold(b.relative);
  return fa != fb ? fa < fb : a.relative < b.relative;
}

class TPlanner {
 public:
  TPlanner(const std::string& s, const std::string& t, bool quick, TBackupEvents& events, const TContentsEqual& equal)
      : s_(s), t_(t), quick_(quick), events_(events), equal_(equal) {}

  TBackupPlan Run(std::vector<TListingEntry> source, std::vector<TListingEntry> target) {
    std::sort(source.begin(), source.end(), ByFold);
    std::sort(target.begin(), target.end(), ByFold);
    TTreeListing sl{std::move(source), {}, {}}, tl{std::move(target), {}, {}};
    std::size_t i = 0, j = 0;
    TListingEntry a, b;
    bool haveA = ReadValues(sl, i, a), haveB = ReadValues(tl, j, b);
    while (haveA || haveB) {
      if (Step(haveA ? a.full : b.full)) {
        plan_.stopped = true;
        break;
      }
      const std::string ka = haveA ? Fold(a.relative) : std::string(), kb = haveB ? Fold(b.relative) : std::string();
      const int order = !haveA ? 1 : !haveB ? -1 : ka.compare(kb);
      if (order < 0) {
        OnlyIn(a, t_);
        haveA = ReadValues(sl, ++i, a);
      } else if (order > 0) {
        OnlyIn(b, s_);
        haveB = ReadValues(tl, ++j, b);
      } else {
        // One key: every spelling of a name in each tree.
        std::size_t i2 = i, j2 = j;
        while (i2 < sl.files.size() && Fold(sl.files[i2].relative) == ka) ++i2;
        while (j2 < tl.files.size() && Fold(tl.files[j2].relative) == kb) ++j2;
        Group(sl.files, i, i2, tl.files, j, j2);
        i = i2;
        j = j2;
        haveA = ReadValues(sl, i, a);
        haveB = ReadValues(tl, j, b);
      }
    }
    return std::move(plan_);
  }

  TBackupPlan plan_;

 private:
  bool Step(const std::string& path) {
    ++plan_.steps;
    if (plan_.steps % (quick_ ? kQuickStatusSteps : kFullStatusSteps) != 0) return false;
    events_.Status(std::to_string(plan_.steps) + " " + plat::Utf8ToCodePageForDisplay(path));
    return events_.Pump();
  }

  void Group(std::vector<TListingEntry>& s, std::size_t i, std::size_t i2, std::vector<TListingEntry>& t,
             std::size_t j, std::size_t j2) {
    if (i2 - i == 1 && j2 - j == 1) {
      TListingEntry& target = t[j];
      if (s[i].relative != target.relative) {
        // The target takes the source's spelling; the trees then agree on the name.
        const std::string wanted = t_ + s[i].relative;
        if (CheckFileNameCase(target.full, wanted)) {
          target.full = wanted;
          target.relative = s[i].relative;
        }
      }
      Compare(s[i], target);
      return;
    }
    // Several spellings in one tree: only names spelled alike are the same file.
    std::vector<bool> matched(j2 - j, false);
    for (std::size_t x = i; x < i2; ++x) {
      bool found = false;
      for (std::size_t y = j; y < j2; ++y) {
        if (!matched[y - j] && t[y].relative == s[x].relative) {
          matched[y - j] = found = true;
          Compare(s[x], t[y]);
          break;
        }
      }
      if (!found) OnlyIn(s[x], t_);
    }
    for (std::size_t y = j; y < j2; ++y)
      if (!matched[y - j]) OnlyIn(t[y], s_);
  }

  // A file of one tree only. Something already in the other tree's place that the listing did
  // not show (a spelling of another case, a folder, a link) is not overwritten.
  void OnlyIn(const TListingEntry& from, const std::string& otherRoot) {
    const std::string to = otherRoot + from.relative;
    const std::string resolved = plat::ResolvePath(to);
    struct stat st;
    if (!resolved.empty() && ::lstat(resolved.c_str(), &st) == 0) {
      plan_.leftOut.push_back("other file in its place: " + resolved);
      return;
    }
    CopyFile(plan_.commands, made_, from, to, false, false);
  }

  void Compare(const TListingEntry& a, const TListingEntry& b) {
    if (a.mtime != b.mtime || a.size != b.size) {
      const bool sourceOlder = a.mtime != b.mtime ? a.mtime < b.mtime : a.size < b.size;
      if (sourceOlder)
        CopyFile(plan_.commands, made_, b, a.full, true, false);
      else
        CopyFile(plan_.commands, made_, a, b.full, true, false);
      return;
    }
    if (quick_) return;
    const bool same = equal_ ? equal_(a.full, b.full) : FileCompare(a.full, b.full, false);
    if (!same) CopyFile(plan_.commands, made_, b, a.full, true, true);
  }

  std::string s_, t_;
  bool quick_;
  TBackupEvents& events_;
  TContentsEqual equal_;
  std::vector<std::string> made_;
};

}  // namespace

bool QuotedPath(const std::string& native, std::string& quoted) {
  const auto text = plat::Utf8ToCodePage(native, 1252);
  if (!text) return false;
  quoted = "\"" + *text + "\"";
  return true;
}

TTreeListing VrnDirectory(const std::string& folder, TBackupEvents& events) {
  TTreeListing out;
  ListLevel(MakePath(folder), "", out, events);
  std::stable_sort(out.files.begin(), out.files.end(),
                   [](const TListingEntry& a, const TListingEntry& b) { return SortCompare(a.relative, b.relative); });
  return out;
}

bool ReadValues(const TTreeListing& listing, std::size_t index, TListingEntry& entry) {
  if (index < listing.files.size()) {
    entry = listing.files[index];
    return true;
  }
  entry = TListingEntry{std::string(16, '\xFF'), "", 0, 0};
  return false;
}

bool CheckFileNameCase(const std::string& targetFull, const std::string& wantedFull) {
  return plat::RenameToExactCase(targetFull, wantedFull);
}

bool SortCompare(const std::string& a, const std::string& b) { return CompareFileName(a, b) < 0; }

void CopyFile(TStringList& commands, std::vector<std::string>& madeFolders, const TListingEntry& from,
              const std::string& to, bool toExists, bool damaged) {
  std::string qFrom, qTo;
  QuotedPath(from.full, qFrom);
  QuotedPath(to, qTo);
  if (!toExists) {
    const std::string folder = setuppaths::ParentFolder(to);
    const bool listed = std::any_of(madeFolders.begin(), madeFolders.end(),
                                    [&](const std::string& f) { return EqualNoCase(f, folder); });
    if (!listed && !Directory_Exists(folder)) {
      madeFolders.push_back(folder);
      std::string qFolder;
      QuotedPath(folder, qFolder);
      commands.push_back(" Md " + qFolder);
    }
  }
  const std::string name = NameOf(from.full);
  if (name.find('~') != std::string::npos)  // a backup copy ("~" in its name) is not carried over
    commands.push_back(" Delete " + qFrom);
  else if (from.size == 0)
    commands.push_back(" XCopy " + qFrom + " " + qTo);
  else if (damaged)
    commands.push_back("   Copy " + qFrom + " " + qTo + " {Damaged}");
  else
    commands.push_back("Copy " + qFrom + " " + qTo);
}

TBackupPlan PlanBackup(const std::string& sourceRoot, const std::string& targetRoot, const TTreeListing& source,
                       const TTreeListing& target, bool quick, TBackupEvents& events,
                       const TContentsEqual& contentsEqual) {
  TPlanner planner(MakePath(sourceRoot), MakePath(targetRoot), quick, events, contentsEqual);
  TBackupPlan plan = planner.Run(source.files, target.files);
  for (const TTreeListing* l : {&source, &target}) {
    for (const std::string& folder : l->emptyFolders) {
      std::string q;
      QuotedPath(folder, q);
      plan.commands.push_back("Rd " + q);
    }
    plan.leftOut.insert(plan.leftOut.end(), l->leftOut.begin(), l->leftOut.end());
  }
  std::stable_sort(plan.commands.begin(), plan.commands.end(), SortCompare);
  return plan;
}

bool VrnBackup(const std::string& sourceRoot, const std::string& targetRoot, const std::string& commandFile,
               bool quick, TBackupEvents& events, TBackupPlan& plan) {
  const TTreeListing source = VrnDirectory(sourceRoot, events);
  const TTreeListing target = VrnDirectory(targetRoot, events);
  plan = PlanBackup(sourceRoot, targetRoot, source, target, quick, events);
  if (plan.stopped) return false;
  return SaveToFile(plan.commands, commandFile, true);
}

}  // namespace vrnbkup
