#include "shell/desktops/desktopdialog.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "foundation/messages/msgs.h"
#include "foundation/messages/startuplog.h"
#include "foundation/files/winsys_files.h"
#include "platform/files.h"
#include "shell/desktops/desktop.h"
#include "shell/desktops/desktopfiles.h"
#include "shell/mainwindow/mainstate.h"
#include "shell/mainwindow/status.h"

namespace {

bool EqualNoCase(const std::string& a, const std::string& b) { return plat::FoldName(a) == plat::FoldName(b); }

std::string WithoutUsr(const std::string& file) {
  return file.size() >= 4 && EqualNoCase(file.substr(file.size() - 4), ".Usr") ? file.substr(0, file.size() - 4) : file;
}

void NameRefused(const std::string& name) {
  std::string shown;
  ErrMsgRtn(kMsgDesktopName, name, shown);
}

std::string CurrentTitle() { return MdiForm ? MdiForm->f.DeskTopName : ""; }
void SetCurrentTitle(const std::string& title) {
  if (MdiForm) MdiForm->f.DeskTopName = title;
  StatusUpDt();
}

bool SameFile(const std::string& a, const std::string& b) { return EqualNoCase(a, b); }

}  // namespace

TDeskTopsLayout DeskTopsLayout(int page, const std::string& currentTitle, const std::string& dailyTitle,
                               const std::string& lockMarker) {
  TDeskTopsLayout l;
  l.DefaultVisible = page == dpLoad;
  if (page == dpCreate) {
    l.ListVisible = false;
    l.NameVisible = true;
  }
  if (page == dpRename) l.NameVisible = true;
  for (const TDesktop& d : ListDesktops()) {
    if (page == dpDelete && EqualNoCase(d.Title, currentTitle)) continue;
    if (page == dpLock && IsDefaultDesktop(d.Title)) continue;
    TDeskTopsEntry e;
    e.Title = e.Name = d.Title;
    e.File = d.File;
    e.Locked = IsFileReadOnly(DesktopFolder() + d.File);
    if (e.Locked && page >= dpDelete) continue;
    if (page == dpLock && e.Locked) e.Title += " (" + lockMarker + ")";
    const int index = static_cast<int>(l.Entries.size());
    if (page == dpDaily && !dailyTitle.empty() && EqualNoCase(WithoutUsr(d.File), dailyTitle)) l.Selected = index;
    if ((page == dpLoad || page == dpCreate) && EqualNoCase(d.Title, currentTitle)) l.Selected = index;
    l.Entries.push_back(e);
  }
  if (!l.ListVisible) l.Selected = -1;
  switch (page) {
    case dpCreate:
      l.FocusName = true;
      l.OkEnabled = false;
      break;
    case dpDaily:
      l.OkEnabled = l.Entries.size() > 2;
      break;
    case dpRename:
      l.Selected = -1;
      l.OkEnabled = false;
      break;
    default:
      l.FocusOk = true;
      l.OkEnabled = l.Selected != -1;
      break;
  }
  return l;
}

bool DeskTopsCreate(const std::string& typed) {
  std::string name;
  const bool allowed = DesktopTitleName(typed, name);
  if (allowed && name.empty()) return false;
  const std::string path = allowed ? GetDeskTopPath(name) : "";
  // A name that is another desktop's would overwrite it unasked.
  if (!allowed || path.empty() || File_Exists(path)) {
    NameRefused(name.empty() ? typed : name);
    return false;
  }
  SetCurrentTitle(name);
  return EnvDeskTopSave(path);
}

void DeskTopsDaily(const TDeskTopsEntry* selected) {
  const std::string daily = GetDeskTopPath(kDailyDesktopFile);
  if (!selected) {
    FileDelete(daily);
    return;
  }
  if (!WriteDailyDesktop(selected->Name, "0000/00/00")) FileDelete(daily);
}

void DeskTopsLock(TDeskTopsEntry& entry, const std::string& lockMarker) {
  const std::string path = DesktopFolder() + entry.File;
  if (entry.Locked) {
    if (FileReadOnlyClr(path)) {
      entry.Locked = false;
      entry.Title = entry.Name;
    }
    return;
  }
  if (EqualNoCase(entry.Name, CurrentTitle())) {
    // The locked file is not written again: the default desktop becomes current.
    EnvDeskTopSave(path);
    SetCurrentTitle(EnvDeskTopDefaults());
  }
  if (FileReadOnlySet(path)) {
    entry.Locked = true;
    entry.Title = entry.Name + " (" + lockMarker + ")";
  }
}

bool DeskTopsDelete(const TDeskTopsEntry& entry) { return SendToRecycleBin(DesktopFolder() + entry.File); }

bool DeskTopsRename(const TDeskTopsEntry& entry, const std::string& typed) {
  std::string name;
  const bool allowed = DesktopTitleName(typed, name);
  if (allowed && name.empty()) return false;
  const std::string from = DesktopFolder() + entry.File;
  const std::string to = allowed ? GetDeskTopPath(name) : "";
  if (!allowed || to.empty()) {
    NameRefused(name.empty() ? typed : name);
    return false;
  }
  const std::string toFile = to.substr(DesktopFolder().size());
  bool renamed = false;
  if (SameFile(toFile, entry.File)) {
    renamed = toFile == entry.File || plat::RenameToExactCase(plat::ResolvePath(from), to);
  } else if (plat::Attributes(to) >= 0) {
    // Another desktop has that name: renaming onto it would delete it.
    NameRefused(name);
    return false;
  } else {
    renamed = std::rename(plat::ResolvePath(from).c_str(), to.c_str()) == 0;
    if (!renamed) StartupLog("ENV: Desktop not renamed: " + from + " (" + std::strerror(errno) + ")");
  }
  if (!renamed) {
    NameRefused(name);
    return false;
  }
  if (EqualNoCase(entry.Name, CurrentTitle())) SetCurrentTitle(name);
  EnvDeskTopSetTitle(to, name);
  return true;
}

bool DeskTopsSaveAs(const TDeskTopsEntry& entry) {
  SetCurrentTitle(entry.Name);
  return EnvDeskTopSave(DesktopFolder() + entry.File);
}
