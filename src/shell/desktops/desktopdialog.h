// The Desktops dialog's rules apart from its widgets: what each page lists, selects and
// enables, and the page operations (create, daily, lock, delete, rename, save over) on the
// Desktops folder. The Qt form (shell/desktops/ui/desktops.h) renders the layout and calls these.
#pragma once

#include <string>
#include <vector>

// Pages: the tab index.
enum TDeskTopsPage : int {
  dpLoad = 0, dpCreate = 1, dpDaily = 2, dpLock = 3, dpDelete = 4, dpRename = 5, dpSaveAs = 6, dpMerge = 7
};
inline constexpr int kDeskTopsPages = 8;
// Message sections of the page captions, and the pages' help topics.
inline constexpr int kDeskTopsCaptionSection[kDeskTopsPages] = {187, 163, 172, 188, 173, 223, 225, 203};
inline constexpr int kDeskTopsHelpTopic[kDeskTopsPages] = {55, 72, 27, 56, 28, 88, 91, 70};
inline constexpr int kDeskTopsTabSection = 12;

// One entry of the list: what is shown, and the file it stands for.
struct TDeskTopsEntry {
  std::string Title;  // shown (with the lock marker on the Lock page)
  std::string Name;   // the desktop's title
  std::string File;   // its file name in the Desktops folder
  bool Locked = false;
};

struct TDeskTopsLayout {
  std::vector<TDeskTopsEntry> Entries;
  int Selected = -1;
  bool ListVisible = true, NameVisible = false, DefaultVisible = false, OkEnabled = true;
  bool FocusName = false, FocusOk = false;
};

// The layout of a page: the current and the daily desktop's titles, the lock marker.
TDeskTopsLayout DeskTopsLayout(int page, const std::string& currentTitle, const std::string& dailyTitle,
                               const std::string& lockMarker);

// Create: a new desktop saved from the current state under the typed name. False (the
// dialog stays) for a name that is empty, refused, or another desktop's (message 62).
bool DeskTopsCreate(const std::string& typed);
// Daily: with an entry the daily desktop is written, without one it is removed.
void DeskTopsDaily(const TDeskTopsEntry* selected);
// Lock or unlock an entry (the Lock page's click); the entry's title and flag follow.
void DeskTopsLock(TDeskTopsEntry& entry, const std::string& lockMarker);
// Delete: the file goes to the trash; false when it could not.
bool DeskTopsDelete(const TDeskTopsEntry& entry);
// Rename: false (message 62) when the name is refused, names another desktop's file, or the
// rename failed; a change of letter case alone is a rename.
bool DeskTopsRename(const TDeskTopsEntry& entry, const std::string& typed);
// Save over: the current desktop is saved into the entry's file under its title.
bool DeskTopsSaveAs(const TDeskTopsEntry& entry);
