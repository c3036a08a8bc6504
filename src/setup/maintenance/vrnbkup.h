// Directory backup: two folder trees kept equal. Both trees are listed, compared file by file,
// and the commands that make them equal are written to the command file Backup.Bat (in the
// program's code page, CR LF, sorted, replaced whole). The newer copy of a file wins in
// either direction. Nothing on disk changes here but the letter case of a target file whose
// name differs from its source's only in case.
//
// Names that would not survive a command line are left out and reported: a symbolic link, a
// name holding a double quote or a control character, and a name the code page cannot hold.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/basetypes.h"
#include "setup/maintenance/maintenancehooks.h"

namespace vrnbkup {

// One listed file.
struct TListingEntry {
  std::string relative;  // below the tree's root, "/" between folders, as spelled on disk
  std::string full;      // the native path
  std::int64_t mtime = 0;  // seconds
  std::int64_t size = 0;
};

// A tree's listing, sorted by relative path without case (SortCompare).
struct TTreeListing {
  std::vector<TListingEntry> files;
  std::vector<std::string> emptyFolders;  // native, without the trailing "/"
  std::vector<std::string> leftOut;       // "<reason>: <path>"
};

using TBackupEvents = TMaintenanceEvents;

// Lists a tree: names beginning with "." and folders named "Recycled" or "RECYCLER" are
// passed over, as are files whose extension begins with ".~" or is ".bak" and anything that
// is neither a folder, a file nor a link. A folder below the root that holds nothing gets an
// "Rd" entry.
TTreeListing VrnDirectory(const std::string& folder, TBackupEvents& events);

// The reading of the next entry: false past the end, where the relative path is sixteen
// characters 255 (after every name).
bool ReadValues(const TTreeListing& listing, std::size_t index, TListingEntry& entry);
// Renames the target file so that its name takes the source's letter case (never over another
// file); true when it now has that name.
bool CheckFileNameCase(const std::string& targetFull, const std::string& wantedFull);
// The file-name order of two lines or paths (without case).
bool SortCompare(const std::string& a, const std::string& b);

// The quoted form of a native path in a command line (code page); false when the code page
// cannot hold it.
bool QuotedPath(const std::string& native, std::string& quoted);

// The commands that make the trees equal and what was left out. sourceRoot and targetRoot
// are native folders ending in "/".
struct TBackupPlan {
  TStringList commands;  // sorted
  std::int64_t steps = 0;
  std::vector<std::string> leftOut;
  bool stopped = false;
};
using TContentsEqual = std::function<bool(const std::string& a, const std::string& b)>;
TBackupPlan PlanBackup(const std::string& sourceRoot, const std::string& targetRoot, const TTreeListing& source,
                       const TTreeListing& target, bool quick, TBackupEvents& events,
                       const TContentsEqual& contentsEqual = {});

// Adds the command that brings file `from` to `to`: an "Md" line for a new folder first; a
// "Delete" line for a backup copy (a name holding "~"), "XCopy" for an empty file,
// "Copy ... {Damaged}" for a content mismatch, "Copy" otherwise.
void CopyFile(TStringList& commands, std::vector<std::string>& madeFolders, const TListingEntry& from,
              const std::string& to, bool toExists, bool damaged);

// Lists both trees, plans and saves the command file (atomically). False when a tree cannot
// be read or the file cannot be written; the plan is filled either way.
bool VrnBackup(const std::string& sourceRoot, const std::string& targetRoot, const std::string& commandFile,
               bool quick, TBackupEvents& events, TBackupPlan& plan);

}  // namespace vrnbkup
