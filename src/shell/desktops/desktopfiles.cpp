#include "shell/desktops/desktopfiles.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/catalogue/biblectl.h"
#include "engine/catalogue/vocabulary.h"
#include "engine/notes/notes.h"
#include "engine/notes/stringlist.h"
#include "engine/text/engstrings.h"
#include "foundation/common.h"
#include "foundation/config/configur.h"
#include "foundation/messages/errors.h"
#include "foundation/files/iolib.h"
#include "foundation/messages/msgs.h"
#include "foundation/messages/startuplog.h"
#include "foundation/text/vb.h"
#include "foundation/config/windowtabs.h"
#include "foundation/files/winsys_files.h"
#include "platform/files.h"
#include "platform/leftovers.h"
#include "shell/documents/childwin.h"
#include "shell/desktops/desktop.h"
#include "shell/mainwindow/mainstate.h"
#include "shell/mainwindow/menumodel.h"
#include "shell/mainwindow/menus.h"
#include "shell/mainwindow/quickstudy.h"
#include "shell/startup/startup.h"
#include "shell/mainwindow/status.h"
#include "shell/startup/strtstat.h"
#include "shell/mainwindow/toolbar.h"

const std::vector<std::string> kPreferredCommentaries = {"MHC", "JFB", "BARNES", "CLARKE", "GILL", "WESLEY"};

namespace {

constexpr std::size_t kMaxTitleBytes = 255;
// A desktop of every window kind with whole-Bible verse lists and topic stacks stays far
// below this; a larger file is no desktop the program wrote.
constexpr std::int64_t kMaxDesktopBytes = 16 << 20;
constexpr int kMsgOutOfDiskSpace = 129;

std::string Fold(const std::string& s) { return plat::FoldName(s); }
bool EqualNoCase(const std::string& a, const std::string& b) { return Fold(a) == Fold(b); }
bool EndsWithNoCase(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && EqualNoCase(s.substr(s.size() - tail.size()), tail);
}

TMdiFormFields* Fields() { return MdiForm ? &MdiForm->f : nullptr; }
void Tick(int value, bool on) {
  if (TMenuModel* m = MdiForm ? MdiForm->Menu() : nullptr; m && m->HasItem(value)) m->SetChecked(value, on);
}
void SetVisible(int value, bool on) {
  if (TMenuModel* m = MdiForm ? MdiForm->Menu() : nullptr; m && m->HasItem(value)) m->SetVisible(value, on);
}

void ShowMessage(int id, const std::string& insert) {
  std::string shown;
  ErrMsgRtn(id, insert, shown);
}

// The desktop-active flag cleared for a scope and put back after.
class ActiveFlagCleared {
 public:
  ActiveFlagCleared() : was_(MdiForm && MdiForm->f.DeskTopLoaded) {
    if (MdiForm) MdiForm->f.DeskTopLoaded = false;
  }
  ~ActiveFlagCleared() {
    if (MdiForm) MdiForm->f.DeskTopLoaded = was_;
  }
  bool was() const { return was_; }

 private:
  bool was_;
};

std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
std::string WithoutUsr(const std::string& name) {
  return EndsWithNoCase(name, ".Usr") ? name.substr(0, name.size() - 4) : name;
}

std::string TodayDaily() {
  const std::string t = DesktopHost().Today();
  if (t.size() != 8) return "0000/00/00";
  return t.substr(0, 4) + "/" + t.substr(4, 2) + "/" + t.substr(6, 2);
}

// Caption, what a shutdown kept, a desktop put in the trash, a desktop renamed ".bad"; from
// line 11 the caption and text of the windows a desktop could not open.
constexpr int kMsgKept = 258;

// The program's own default desktop, as this run wrote it from the template (at a first start
// before the catalogue is read): its windows of modules the program does not ship (a
// commentary a new user lacks) are left out without a word, as the start-up log records.
std::string gWrittenDefault;
constexpr std::size_t kMissingCaption = 11, kMissingText = 12;

// The windows a desktop left out for modules not installed here: named to the user, with
// the desktop (its title as the file holds it), so that a window gone from it is never a
// silent loss.
void SayModulesMissing(const std::string& title, const std::vector<std::string>& modules) {
  if (modules.empty()) return;
  std::string names;
  for (const std::string& m : modules) names += (names.empty() ? "" : ", ") + m;
  TStringList lines;
  GetMessageList(kMsgKept, lines, "");
  if (lines.size() <= kMissingText) return;
  // The names first: the title, the user's own text, is put in last and never read for marks.
  const std::string text = ReplaceString(ReplaceString(lines[kMissingText], "%2", names), "%1", title);
  MessageBox(text, kMsgWarning, kMsgStylePlain, lines[kMissingCaption]);
}

// Where a damaged desktop went, said to the user (line 2 or 3 of the kept texts).
void SayPutAside(const std::string& path, std::size_t line) {
  TStringList lines;
  GetMessageList(kMsgKept, lines, plat::Utf8ToCodePageForDisplay(path));
  if (lines.size() > line) MessageBox(lines[line], kMsgInformation, kMsgStylePlain, lines[0]);
}

// A damaged desktop is kept where the user can find it: the trash, else beside itself; the
// user is told where.
void PutAsideDamaged(const std::string& path, const std::string& error) {
  if (SendToRecycleBin(path)) {
    StartupLog("ENV: Damaged desktop moved to the trash: " + path + " (" + error + ")");
    SayPutAside(path, 2);
    return;
  }
  const std::string bad = path + ".bad";
  if (::rename(plat::ResolvePath(path).c_str(), plat::ResolvePath(bad).c_str()) == 0) {
    StartupLog("ENV: Damaged desktop renamed to " + bad + " (" + error + ")");
    SayPutAside(path, 3);
  } else {
    StartupLog("ENV: Damaged desktop left in place: " + path + " (" + error + "; " + std::strerror(errno) + ")");
  }
}

// A desktop in a tiled mode (Horizontal to Single Window) laid out by that mode once it is
// loaded at the start: the default desktop's template and a desktop saved before its windows
// were ever tiled hold sizes of their own, and the first new window would re-tile them then,
// breaking every line of the passage window again.
void TileByMode() {
  const TMdiFormFields* f = Fields();
  if (f && f->WindowMode >= 2 && f->WindowMode <= 6) DesktopHost().TileWindow();
}

}  // namespace

// ---- names -----------------------------------------------------------------------------------

std::string DesktopFolder() { return gUserDataPath + "Desktops/"; }

std::string EnvDeskTopDefaults() {
  std::string product = gProductName;
  if (const std::size_t dash = product.find('-'); dash != std::string::npos) product.erase(dash);
  return VBTrim(product) + " DeskTop";
}

bool IsDefaultDesktop(const std::string& title) { return title == EnvDeskTopDefaults(); }

bool DesktopTitleName(const std::string& title, std::string& name) {
  static const std::string kInvalid = "<>:\"/\\|%*?";
  std::string t = title;
  for (char& c : t)
    if (static_cast<unsigned char>(c) < 32 || kInvalid.find(c) != std::string::npos) c = '_';
  t = VBTrim(t);
  if (!t.empty() && t[0] == '.') t[0] = '_';
  name = t;
  if (t.size() > kMaxTitleBytes || EqualNoCase(t, kDailyDesktopFile) || EqualNoCase(WithoutUsr(t), kDailyDesktopFile))
    return false;
  return true;
}

std::string GetDeskTopPath(const std::string& name) {
  if (EqualNoCase(name, kDailyDesktopFile)) return DesktopFolder() + kDailyDesktopFile;
  if (name == "*.Usr") return DesktopFolder() + name;
  std::string valid;
  if (!DesktopTitleName(name, valid) || valid.empty()) return "";
  if (!EndsWithNoCase(valid, ".Usr")) valid += ".Usr";
  std::string native;
  if (!CodePageNameToPath(valid, 1252, native)) return "";
  return DesktopFolder() + native;
}

bool IsValidDeskTopFileName(const std::string& name) {
  const std::string file = FileNameOf(name);
  return EndsWithNoCase(file, ".Usr") || EqualNoCase(file, kDesktopTemplate);
}

// ---- titles ----------------------------------------------------------------------------------

TInt EnvDeskTopTitle(const std::string& path, std::string& title) {
  title.clear();
  if (!IsValidDeskTopFileName(path)) return -1;
  TStringList lines;
  if (!LoadFromFile(lines, path, false)) return -1;
  StripComments(lines);
  if (lines.size() < 2 || lines[0].compare(0, 10, "RunNumber=") != 0 || lines[1].compare(0, 8, "DeskTop=") != 0)
    return -1;
  std::int32_t run = 0;
  if (!ReadInt32(lines[0].substr(10), run)) return -1;
  std::string named;
  const bool valid = DesktopTitleName(lines[1].substr(8), named) && !named.empty();
  // The title and the file never part: a title that names another file gives way.
  const std::string fileTitle = WithoutUsr(FileNameOf(path));
  std::string namedPath;
  if (valid) CodePageNameToPath(named, 1252, namedPath);
  title = valid && EqualNoCase(namedPath, fileTitle) ? named : fileTitle;
  if (!valid || !EqualNoCase(namedPath, fileTitle)) {
    std::string fromFile;
    if (PathToCodePageName(fileTitle, 1252, fromFile)) title = fromFile;
  }
  return run;
}

void EnvDeskTopSetTitle(const std::string& path, const std::string& title) {
  TStringList lines;
  if (!LoadFromFile(lines, path, false)) return;
  if (lines.size() < 2) lines.resize(2);
  lines[1] = "DeskTop=" + title;
  WriteLinesAtomically(path, lines);
}

std::vector<TDesktop> ListDesktops() {
  std::vector<TDesktop> out;
  for (const plat::DirEntry& e : plat::ListFolder(DesktopFolder(), "*.Usr")) {
    if (e.isDir || !IsValidDeskTopFileName(e.name) || !EndsWithNoCase(e.name, ".Usr")) continue;
    TDesktop d;
    d.File = e.name;
    d.RunNumber = EnvDeskTopTitle(DesktopFolder() + e.name, d.Title);
    if (d.RunNumber == -1) continue;
    out.push_back(d);
  }
  return out;
}

// ---- daily desktop ---------------------------------------------------------------------------

bool ReadDailyDesktop(std::string& title, std::string& date) {
  TStringList lines;
  if (!LoadFromFile(lines, GetDeskTopPath(kDailyDesktopFile), false) || lines.empty()) return false;
  title = lines[0];
  date = lines.size() > 1 ? lines[1] : "";
  return true;
}

bool WriteDailyDesktop(const std::string& title, const std::string& date) {
  return WriteLinesAtomically(GetDeskTopPath(kDailyDesktopFile), {title, date});
}

// ---- writing ---------------------------------------------------------------------------------

bool WriteLinesAtomically(const std::string& path, const TStringList& lines) {
  if (path.empty()) {
    errno = ENOENT;
    return false;
  }
  MakeDir4File(path);
  plat::AtomicWriter out;
  if (!out.Open(plat::ResolvePath(path))) return false;
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  // The failure's errno (a full disk) outlives the temporary file's removal.
  if (!out.Write(bytes)) {
    const int error = errno;
    out.Abort();
    errno = error;
    return false;
  }
  return out.Commit();
}

bool EnvDeskTopSave(const std::string& path) {
  if (path.empty() || IsFileReadOnly(path)) {
    ShowMessage(kMsgDesktopCannotSave, path);
    return false;
  }
  std::sort(gWindowTabModules.begin(), gWindowTabModules.end());
  // The file carries the next run number; the count keeps it only once the file is saved.
  TMdiFormFields* f = Fields();
  if (f) ++f->RunNumber;
  const TStringList lines = EnvDeskTopText();
  StatusUpDt();
  if (!WriteLinesAtomically(path, lines)) {
    const int error = errno;
    if (f) --f->RunNumber;
    StartupLog(std::string("ENV: Desktop not saved: ") + path + " (" + std::strerror(error) + ")");
    ShowMessage(error == ENOSPC || error == EDQUOT ? kMsgOutOfDiskSpace : kMsgDesktopCannotSave, path);
    return false;
  }
  return true;
}

// ---- loading ---------------------------------------------------------------------------------

bool EnvDeskTopLoad(const std::string& path, bool merge) {
  TDesktopHost& host = DesktopHost();
  host.SetBusy(true);
  ProgressFormBegin(kDesktopProgressStep, path);
  host.BeginUpdate();
  struct Ending {
    TDesktopHost& host;
    bool updating = true;
    void EndUpdate() {
      if (updating) host.EndUpdate();
      updating = false;
    }
    ~Ending() {
      EndUpdate();
      if (MdiForm) MdiForm->f.PowerUser = gPowerUser || MdiForm->f.PowerUser;
      ProgressFormEnd(kDesktopProgressStep);
      host.SetBusy(false);
    }
  } ending{host};

  TStringList lines;
  struct stat st {};
  if (::stat(plat::ResolvePath(path).c_str(), &st) == 0 && st.st_size > kMaxDesktopBytes) {
    const std::int64_t size = st.st_size;
    SignalContinue("Error Loading desktop: " + path);
    PutAsideDamaged(path, std::to_string(size) + " bytes, more than a desktop holds");
    return false;
  }
  if (!LoadFromFile(lines, path, false)) {
    SignalContinue("Attempt to load non-existent Desktop <" + path + ">");
    static bool rebuilding = false;
    if (!rebuilding) {
      rebuilding = true;
      RestoreDefaultDesktop(false);
      rebuilding = false;
    }
    return false;
  }
  if (!merge) {
    // The desktop being loaded keeps its name through the closing of the windows before it.
    const std::string name = MdiForm ? MdiForm->f.DeskTopName : std::string();
    ChildWindows().MdiCloseAll();
    if (MdiForm) MdiForm->f.DeskTopName = name;
  }
  const bool ready = MdiForm && MdiForm->f.ReadyFlag;
  std::string title;
  EnvDeskTopTitle(path, title);
  const bool debugDesktop = Fold(path).find(Fold("DebugDesktop")) != std::string::npos;
  TEnvLoadResult result;
  if (debugDesktop) {
    result = EnvLoad(lines, merge, title);
    if (ready) host.SetButtons();
  } else {
    try {
      result = EnvLoad(lines, merge, title);
      if (ready) host.SetButtons();
    } catch (const std::exception& e) {
      ending.EndUpdate();
      SignalContinue("Error Loading desktop: " + path);
      PutAsideDamaged(path, e.what());
      return false;
    }
  }
  ending.EndUpdate();
  if (ready && result.Completed && MdiForm) {
    std::vector<TButtons>& buttons = MdiForm->f.Buttons;
    bool damaged = false;
    for (int i = static_cast<int>(buttons.size()) - 1; i >= 0; --i) {
      if (buttons[static_cast<std::size_t>(i)].Action != miUnknown) continue;
      if (i >= kFunctionKeyButtons)
        FormButtonDelete(i);
      else
        damaged = true;
    }
    // One message for the tool bar, however many of its lines are obsolete: the file's when the
    // tool bar goes back to its defaults, else the first line that named no function.
    if (damaged || FileCreationDate(path) < "20000704") {
      ShowMessage(kMsgObsoleteToolBar, path);
      for (int i = static_cast<int>(buttons.size()) - 1; i >= kFunctionKeyButtons; --i) FormButtonDelete(i);
      SetButtonDefaults();
    } else if (!result.ObsoleteButtons.empty()) {
      ShowMessage(kMsgObsoleteToolBar, result.ObsoleteButtons.front());
    }
    EnvConfigDefaults();
    QuickStudyDesktopLoaded();
    StatusUpDt();
  }
  if (result.Completed && path != gWrittenDefault)
    SayModulesMissing(title.empty() ? plat::Utf8ToCodePageForDisplay(WithoutUsr(FileNameOf(path))) : title,
                      result.ModulesMissing);
  return true;
}

void EnvConfigDefaults() {
  if (!gBibleCtl) return;
  TBibleCtl& c = *gBibleCtl;
  auto firstTopic = [&](std::uint8_t code, bool selectedOnly) -> TNotePtr {
    for (TNotePtr p = 0; p <= kMaxModuleHandle; ++p) {
      if (!c.FindModuleType(ntTPC, p)) break;
      if (c.GetModuleCode() == code && (!selectedOnly || c.GetModuleSelected())) {
        c.EndAccess();
        return p;
      }
    }
    c.EndAccess();
    return -1;
  };
  auto select = [&](TNoteType t, TNotePtr p) {
    if (p >= 0 && c.FindModuleType(t, p)) c.SetModuleSelected(true);
    c.EndAccess();
  };
  // 1. The library index, code 19.
  if (c.DefaultLibrary == -1) {
    c.DefaultLibrary = firstTopic(19, false);
    select(ntTPC, c.DefaultLibrary);
  }
  SetVisible(miLibraryIndicies, c.DefaultLibrary != -1);
  if (c.DefaultLibrary != -1) select(ntTPC, c.DefaultLibrary);
  // 2. The dictionary, code 8.
  if (c.DefaultDictionary == -1) {
    c.DefaultDictionary = firstTopic(8, true);
    if (c.DefaultDictionary == -1) {
      c.DefaultDictionary = firstTopic(8, false);
      select(ntTPC, c.DefaultDictionary);
    }
  }
  SetVisible(miViewDictionary, c.DefaultDictionary != -1);
  // 3. The topic module.
  if (c.GetModuleDefault(ntTPC) == -1 && c.FindActiveModule("TOPICS")) {
    const TNotePtr p = c.GetModuleNotePtr();
    c.EndAccess();
    c.SetModuleDefault(ntTPC, p);
  }
  c.EndAccess();
  // 4. The main version.
  select(ntVSN, gMainVersion);
  if (gMainVersion >= 0) c.SetModuleDefault(ntVSN, gMainVersion);
  // 5. The default module of each other kind the selection preferences offer is selected, as
  // those preferences tick it: the note and search dialogs list selected modules only, and a
  // desktop that names no notes module (a new user's) would leave the personal notes unlisted.
  for (const TNoteType t : {ntNTS, ntTPC, ntGRK, ntHEB}) {
    const TNotePtr p = c.GetModuleDefault(t);
    if (p >= 0 && c.FindModuleType(t, p)) {
      const std::string abr = c.GetModuleAbr();
      if (!IsInstallationModule(abr) && !EqualNoCase(abr, "SysMrk")) c.SetModuleSelected(true);
    }
    c.EndAccess();
  }
}

void EnvConfig(bool atStartup) {
  ActiveFlagCleared cleared;
  TMdiFormFields* f = Fields();
  if (f && !f->DeskTopName.empty())
    EnvDeskTopLoad(GetDeskTopPath(f->DeskTopName), false);
  else if (f)
    f->DeskTopName = EnvDeskTopDefaults();
  if (f) f->PowerUser = f->PowerUser || gPowerUser;
  if (atStartup) {
    EnvConfigDefaults();
    StatusUpDt();
    DesktopHost().SetFormDefaults();
    DesktopHost().FormResize();
    TileByMode();
  }
}

void EnvDeskTopSetUp(bool atStartup) {
  // What a save that a kill cut short left in the folder goes before it is listed.
  plat::RemoveLeftoverTempFiles(plat::ResolvePath(DesktopFolder()), plat::ProcessStart());
  TMdiFormFields* f = Fields();
  const std::vector<TDesktop> desktops = ListDesktops();
  bool chosen = false;
  std::string title = f ? f->DeskTopName : "";
  if (atStartup) {
    std::string daily, date;
    if (ReadDailyDesktop(daily, date)) {
      const std::string today = TodayDaily();
      std::string candidate;
      if (date != today) {
        if (!WriteDailyDesktop(daily, today)) FileDelete(GetDeskTopPath(kDailyDesktopFile));
        candidate = daily;
      }
      if (!candidate.empty()) {
        const std::string path = GetDeskTopPath(candidate);
        std::string found;
        if (!path.empty() && File_Exists(path) && EnvDeskTopTitle(path, found) != -1) {
          title = found;
          chosen = true;
        } else if (path.empty() || !File_Exists(path)) {
          FileDelete(GetDeskTopPath(kDailyDesktopFile));
        }
      }
    }
    if (!chosen && !title.empty())
      for (const TDesktop& d : desktops)
        if (EqualNoCase(d.Title, title)) {
          title = d.Title;
          chosen = true;
        }
  }
  TInt highest = 0;
  const TDesktop* best = nullptr;
  for (const TDesktop& d : desktops) {
    if (!best || d.RunNumber >= best->RunNumber) best = &d;
    highest = std::max(highest, d.RunNumber);
  }
  if (f) f->RunNumber = highest;
  if (!chosen) title = best ? best->Title : "";
  if (f) {
    f->DeskTopName = title;
    f->PowerUser = f->PowerUser || gPowerUser;
  }
  EnvConfig(atStartup);
}

bool CreateNewDesktop() {
  if (!MdiForm || !IsDefaultDesktop(MdiForm->f.DeskTopName)) return false;
  if (QueryMessage(kQueryCreateDesktop, "", 0)) DeskTopsDialog()(1);
  return true;
}

bool LoadDesktop(const std::string& title, bool merge) {
  TMdiFormFields* f = Fields();
  if (!f) return false;
  if (title != f->DeskTopName) {
    const std::string current = GetDeskTopPath(f->DeskTopName);
    if (!current.empty() && !IsFileReadOnly(current)) EnvDeskTopSave(current);
    f->DeskTopName = title;
  }
  const std::string path = GetDeskTopPath(title);
  if (path.empty()) return false;
  if (IsFileReadOnly(path) && !QueryMessage(kQueryLoadLocked, title, 0)) return false;
  bool loaded = false;
  {
    f->DeskTopLoaded = false;
    loaded = EnvDeskTopLoad(path, merge);
    f->DeskTopLoaded = true;
  }
  DesktopHost().SetButtons();
  DesktopHost().FormResize();
  return loaded;
}

void RestoreDefaultDesktop(bool saveFirst) {
  TMdiFormFields* f = Fields();
  if (saveFirst && f) {
    const std::string current = GetDeskTopPath(f->DeskTopName);
    if (!current.empty() && !IsFileReadOnly(current)) EnvDeskTopSave(current);
  }
  // 2.
  MakeDir(DesktopFolder());
  const std::string copy = gUserDataPath + kDesktopTemplate;
  FileCopy(gProgramPath + kDesktopTemplate, copy);
  TStringList lines;
  if (!LoadFromFile(lines, copy, false)) {
    SignalContinue("Attempt to load non-existent Desktop <" + copy + ">");
    return;
  }
  StripComments(lines);
  // 3.
  for (std::string& line : lines) {
    if (!EqualNoCase(line, "NotePtr=" + kPreferredCommentaries[0])) continue;
    std::string chosen;
    if (gBibleCtl) {
      for (const std::string& abr : kPreferredCommentaries)
        if (gBibleCtl->FindActiveModule(abr)) {
          chosen = gBibleCtl->GetModuleAbr();
          gBibleCtl->EndAccess();
          break;
        }
      gBibleCtl->EndAccess();
      if (chosen.empty() && gBibleCtl->FindModuleType(ntNTS, 0)) chosen = gBibleCtl->GetModuleAbr();
      gBibleCtl->EndAccess();
    }
    if (!chosen.empty()) line = "NotePtr=" + chosen;
    break;
  }
  // 4.
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (lines[i] != "NoteNmbr=$") continue;
    std::string above = lines[i - 1];
    std::replace(above.begin(), above.end(), '=', ' ');
    const std::string abr = DllMisc::Token(above, 2);
    lines[i] = "NoteNmbr=0";
    if (gBibleCtl && !abr.empty() && gBibleCtl->FindModule(abr)) {
      const TNoteType t = gBibleCtl->GetModuleNoteType();
      const TNotePtr p = gBibleCtl->GetModuleNotePtr();
      gBibleCtl->EndAccess();
      const std::string today = DesktopHost().Today();
      const std::string mmdd = today.size() == 8 ? today.substr(4, 2) + "/" + today.substr(6, 2) : "";
      TVerseStringList notes;
      if (!mmdd.empty() && NoteRead(t, p, 0, notes))
        for (int n = 0; n < notes.Count(); ++n) {
          if (notes[n].find(mmdd) == std::string::npos) continue;
          const std::string first = DllMisc::Token(notes[n], 1);
          lines[i] = "NoteNmbr=" + (first.size() > 5 ? first.substr(first.size() - 5) : first);
          break;
        }
    }
    if (gBibleCtl) gBibleCtl->EndAccess();
    break;
  }
  // 5.
  const std::string title = EnvDeskTopDefaults();
  if (f) f->DeskTopName = title;
  const std::string path = GetDeskTopPath(title);
  if (lines.size() < 2) lines.resize(2);
  lines[1] = "DeskTop=" + title;
  if (!WriteLinesAtomically(path, lines)) {
    ShowMessage(kMsgDesktopCannotSave, path);
    return;
  }
  gWrittenDefault = path;
  // 6.
  bool wasActive = false;
  {
    ActiveFlagCleared cleared;
    wasActive = cleared.was();
    EnvDeskTopLoad(path, false);
  }
  SetDefaultFonts();
  // 7.
  TMdiChild* passage = nullptr;
  if (gConfigScreenReader) {
    if (f && f->WindowMode != 6) DesktopHost().SetWindowMode(6);
    TChildWindows& windows = ChildWindows();
    int cursor = 0;
    TMdiChild* child = nullptr;
    while (windows.GetChild(cursor, child))
      if (windows.ChildKind(child) == 2) {
        passage = child;
        break;
      }
    Tick(miOptionsFloatingWindowLookup, false);
    Tick(miOptionsFloatingWindowWordLookup, false);
  }
  TileByMode();
  // 8.
  if (wasActive) {
    OptSave();
    DesktopHost().FormResize();
    DesktopHost().SetFormDefaults();
    ChildWindows().MdiRefresh(15);
    DesktopHost().FormResize();
  }
  // 9.
  if (passage) ChildWindows().BringToFront(passage);
}

namespace {
void NoDialog(int page) { StartupLog("Desktop: Desktops dialog (page " + std::to_string(page) + ") not available"); }
}  // namespace

TDeskTopsDialogFn& DeskTopsDialog() {
  static TDeskTopsDialogFn fn = NoDialog;
  return fn;
}
