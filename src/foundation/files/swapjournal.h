// Multi-file swaps that survive a kill. A swap stages every new file or folder in a hidden
// staging folder (an "area") beside its destination, then commits: the journal of the whole
// swap is written into the first area and flushed, and only then are the destinations
// touched (each old entry moved aside into the area, the new one renamed in). A kill at any
// moment leaves either no journal (nothing was touched: the areas are removed) or a committed
// journal, which the next start, or the next run of the same tool, finishes before it removes
// the areas. A live failure during the commit rolls every step back and says which path
// failed, so a swap ends old or new, never a mix.
//
// Each area holds a lock for the life of its swap, so a recovery never touches the work of a
// process that is still running.
#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace swapj {

// The name prefix of the areas this unit makes unless a caller names its own.
inline constexpr const char* kStagePrefix = ".vrnstage-";

class TSwap {
 public:
  TSwap() = default;
  ~TSwap();  // an uncommitted swap removes its areas; the destinations were never touched
  TSwap(const TSwap&) = delete;
  TSwap& operator=(const TSwap&) = delete;

  // The area inside folder (which must exist), made on first use as folder + prefix +
  // "XXXXXX" and locked; "" when it cannot be made. Renames go within one file system, so
  // a destination's area is made in the destination's own parent.
  std::string Area(const std::string& folder, const std::string& prefix = kStagePrefix);
  // A fresh name inside the area for a staged file or folder.
  std::string NewPath(const std::string& area);

  // The staged entry (inside an area) takes the final path's place; an old entry there is
  // moved aside into the same area. Folders are swapped as one entry.
  void Replace(const std::string& staged, const std::string& finalPath);
  // The final path goes (aside into the area). With toTrash the swap's owner sends the entry
  // from there to the trash once all is in place (afterPlacing); a recovery that finishes
  // the swap sends it there too, so a kill never loses it with the areas.
  void Remove(const std::string& finalPath, const std::string& area, bool toTrash = false);
  bool empty() const { return items_.empty(); }

  // Checks every step first (a folder where a file goes, a file where a folder must be
  // made), writes the journal, then puts everything in place. False with the path that
  // failed; everything is then as it was before the commit. afterPlacing runs once all is in
  // place, before the areas go: what a Remove moved aside (Aside) may be taken from there.
  bool Commit(std::string& failedPath, const std::function<void()>& afterPlacing = {});
  // Where Remove moves the final path's entry during the commit; "" when it is not removed.
  std::string Aside(const std::string& finalPath) const;
  // Where a Replace moved the old entry of the final path during the commit (from afterPlacing
  // on, until the areas go); "" when there was none.
  std::string Replaced(const std::string& finalPath) const;
  // Removes the areas (after a commit: the old entries kept aside).
  void Discard();

 private:
  struct Item {
    std::string staged;  // empty: a removal
    std::string final, backup;
    bool hadOld = false;
    bool trash = false;
  };
  struct AreaRec {
    std::string path;
    int lockFd = -1;
  };
  std::vector<AreaRec> areas_;
  std::vector<Item> items_;
  int counter_ = 0;
  bool committed_ = false;
};

// Finishes or rolls back the swap whose area this is, then removes its areas. An area still
// locked by a live process is left alone (false). An area without lock or journal is removed
// only when it was last changed before `olderThan` (0: whatever its age).
bool Recover(const std::string& area, std::time_t olderThan = 0);
// Recover over every hidden folder of the folder that is an area of this unit (it holds a
// lock, a journal or a pointer to its first area), and over those whose name begins with
// one of the prefixes (areas of older runs without a lock; removed when older than the run).
// Answers the number of areas removed.
int Sweep(const std::string& folder, const std::vector<std::string>& prefixes = {kStagePrefix});

// The time this process started: staging folders changed before it are not its own.
std::time_t RunStart();

// Test hook: called before each step of a commit, a rollback and a recovery ("journal",
// "make", "aside", "place", "restore", "unmake", "done", "remove"), with the path it concerns.
// A test kills a child process at the n-th step to stand for a kill at that moment.
using TStepHook = std::function<void(const std::string& step, const std::string& path)>;
void SetStepHook(TStepHook hook);

}  // namespace swapj
