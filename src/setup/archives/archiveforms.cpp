#include "setup/archives/archiveforms.h"

#include <sys/stat.h>

#include <algorithm>

#include "engine/catalogue/biblectl.h"
#include "engine/data/mds.h"
#include "engine/search/callsearch.h"
#include "foundation/files/iolib.h"
#include "foundation/messages/msgs.h"
#include "foundation/system/shellrtns.h"
#include "foundation/text/tools.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "platform/files.h"
#include "setup/archives/backup.h"
#include "setup/archives/restore.h"

namespace archiveforms {

namespace {

TArchiveFormServices gDefaultServices;
TArchiveFormServices* gServices = &gDefaultServices;

bool FolderExists(const std::string& folder) {
  struct stat st {};
  return !folder.empty() && ::stat(plat::ResolvePath(folder).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The section's lines after its first, in order.
std::vector<std::string> SectionLines(int section, std::string& first, int count) {
  GetMessage(section, first);
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) {
    std::string line;
    GetMessage(0, line);
    lines.push_back(line);
  }
  return lines;
}

bool IsSpellingEntry(const TBackupForm& form, const std::string& entry) {
  return (!form.spellSysText.empty() && entry == form.spellSysText) ||
         (!form.spellUsrText.empty() && entry == form.spellUsrText);
}

// Enables OK and the range controls again however a run ends.
struct Reenable {
  TBackupForm& form;
  ~Reenable() {
    form.controlsEnabled = true;
    form.okEnabled = false;
    form.range.clear();
  }
};

int gOwnCompression = 0;
int* gCompression = &gOwnCompression;

}  // namespace

int& BackupCompression() { return *gCompression; }
void BindBackupCompression(int* store) { gCompression = store ? store : &gOwnCompression; }

std::int64_t TArchiveFormServices::FreeKb(const std::string& folder) { return FreeSpace(folder); }

TArchiveFormServices& formServices() { return *gServices; }
void SetArchiveFormServices(TArchiveFormServices* s) { gServices = s ? s : &gDefaultServices; }

// ---- Backup -------------------------------------------------------------------------------

void BackupFormShow(TBackupForm& form) {
  std::vector<std::string> lines = SectionLines(kBackupSection, form.caption, 11);
  form.labels.assign(lines.begin(), lines.begin() + 9);
  form.spellSysText = lines[9];
  form.spellUsrText = lines[10];
  CheckExcessMessageLines();
  form.compression = std::clamp(BackupCompression(), 0, 2);
  form.history = formServices().History(kFolderHistory);
  if (form.directory.empty() && !form.history.empty()) form.directory = form.history.front();
  BackupSelectModules(form);
}

void BackupInit(TBackupForm& form, TNoteType noteType) {
  if (!gBibleCtl) return;
  for (TNotePtr p = 0; p < gBibleCtl->TypeCount[noteType]; ++p) {
    if (!gBibleCtl->FindModuleType(noteType, p)) continue;
    const std::string abbreviation = gBibleCtl->GetModuleAbr();
    const bool text = gBibleCtl->GetModuleDBCode() == 0;
    bool offered = gBibleCtl->GetModuleSelected();
    if (!offered) {
      const std::string a = Lower(abbreviation);
      offered = (noteType == 5 && (a.rfind("lang", 0) == 0 || a.rfind("install", 0) == 0 || a.rfind("beta", 0) == 0) &&
                 formServices().SystemToolsVisible()) ||
                backup::IsSystemMarkup(abbreviation, noteType);
    }
    gBibleCtl->EndAccess();
    if (offered && (!form.showTextModules || text)) form.noteNames.push_back(gBibleCtl->Title(noteType, p));
  }
}

void BackupInitSpellingDictionaries(TBackupForm& form) {
  if (!backup::SpellingDictionariesExist()) return;
  form.noteNames.push_back(form.spellSysText);
  form.noteNames.push_back(form.spellUsrText);
}

void BackupSelectModules(TBackupForm& form) {
  form.noteNames.clear();
  for (TNoteType t : {TNoteType(4), TNoteType(2), TNoteType(0), TNoteType(1), TNoteType(5)}) BackupInit(form, t);
  BackupInitSpellingDictionaries(form);
  std::sort(form.noteNames.begin(), form.noteNames.end());
  form.selected = -1;
  form.okEnabled = false;
}

void BackupDirectoryChange(TBackupForm& form, const std::string& folder) {
  form.directory = folder;
  form.okEnabled = form.selected >= 0 && FolderExists(folder);
}

void BackupNoteNamesClick(TBackupForm& form, int index) {
  form.rangeEnabled = form.setRangeEnabled = false;
  if (index < 0 || index >= static_cast<int>(form.noteNames.size())) return;
  form.selected = index;
  const std::string first = Tools::Token(form.noteNames[index], 1);
  if (gBibleCtl && gBibleCtl->FindActiveModule(first)) {
    const TNoteType t = gBibleCtl->GetModuleNoteType();
    if (gBibleCtl->GetModuleDBCode() == 0 && (t == 0 || t == 1 || t == 2 || t == 4)) {
      form.rangeEnabled = true;
      form.setRangeEnabled = t == 4;
    }
    gBibleCtl->EndAccess();
  }
  form.okEnabled = true;
  BackupDirectoryChange(form, form.directory);
}

void BackupCmdSetRangeClick(TBackupForm& form) {
  if (form.selected < 0 || !gBibleCtl) return;
  const std::string first = Tools::Token(form.noteNames[form.selected], 1);
  if (!gBibleCtl->FindActiveModule(first)) return;
  const TNoteType t = gBibleCtl->GetModuleNoteType();
  const TNotePtr p = gBibleCtl->GetModuleNotePtr();
  gBibleCtl->EndAccess();
  std::string range = form.range;
  if (formServices().SetRanges(t, p, range)) form.range = range;
}

bool BackupCmdOKClick(TBackupForm& form, arc::TArchiveEvents& events) {
  if (form.selected < 0 || form.selected >= static_cast<int>(form.noteNames.size())) return false;
  form.controlsEnabled = false;
  form.okEnabled = false;
  Reenable reenable{form};
  backup::TBackupJob job;
  job.internetFormat = form.compression == 2;
  job.compress = form.compression == 0;
  job.range = form.range;
  VBCloseAll();
  job.target = MakePath(form.directory);
  formServices().PushHistory(form.directory, kFolderHistory);
  const std::string entry = form.noteNames[form.selected];
  if (IsSpellingEntry(form, entry)) {
    job.abbreviation = Tools::Token(entry, 1);
    job.noteType = 12;
    job.title = entry;
  } else {
    job.abbreviation = Tools::Token(entry, 1);
    if (!gBibleCtl || !gBibleCtl->FindActiveModule(job.abbreviation)) return false;
    job.noteType = gBibleCtl->GetModuleNoteType();
    job.notePtr = gBibleCtl->GetModuleNotePtr();
    gBibleCtl->EndAccess();
    job.title = IsInstallationModule(job.abbreviation) ? job.abbreviation : gBibleCtl->Title(job.noteType, job.notePtr);
  }
  form.cancel = false;
  const bool ok = backup::RunBackup(job, events);
  VBCloseAll();
  SetDefaultDirectory();
  return ok;
}

void BackupExit(TBackupForm& form) {
  SaveDefaultDirectory(form.directory);
  form.cancel = true;
  BackupCompression() = form.compression;
}

// ---- Restore ------------------------------------------------------------------------------

void RestoreFormShow(TRestoreForm& form) {
  ShutDownAllDatabases();
  form.savedCurrentFolder = CurDir();
  std::vector<std::string> lines = SectionLines(kRestoreSection, form.caption, 3);
  form.directoryLabel = lines[0];
  form.fileLabel = lines[1];
  form.freeSpaceText = lines[2];
  CheckExcessMessageLines();
  form.history = formServices().History(kFolderHistory);
  if (form.directory.empty()) form.directory = form.history.empty() ? CurDir() : form.history.front();
  form.names.clear();
  form.titles.clear();
  form.selected = -1;
  form.okEnabled = false;
}

void RestoreDirectoryChange(TRestoreForm& form, const std::string& folder, arc::TArchiveEvents& events) {
  form.directory = folder;
  form.names.clear();
  form.titles.clear();
  form.selected = -1;
  form.okEnabled = false;
  if (!FolderExists(folder)) return;
  for (const plat::DirEntry& e : plat::ListFolder(MakePath(folder)))
    if (!e.isDir) form.names.push_back(e.name);
  const std::int64_t freeKb = FreeHardDriveSpace(folder);
  form.status = form.freeSpaceText + " " + std::to_string(freeKb / 1024) + " MB";
  restore::FilePurge(form.names, events);
  form.titles = restore::UpdateTitleBox(folder, form.names);
}

void RestoreTitleClick(TRestoreForm& form, int index) {
  if (index < 0 || index >= static_cast<int>(form.names.size())) return;
  form.selected = index;
  form.okEnabled = true;
}

constexpr int kMsgModulesAdded = 316;

bool RestoreCmdOKClick(TRestoreForm& form, arc::TArchiveEvents& events) {
  form.controlsEnabled = false;
  form.okEnabled = false;
  struct Guard {
    TRestoreForm& f;
    ~Guard() {
      f.controlsEnabled = true;
      f.status.clear();
    }
  } guard{form};
  if (form.selected < 0) {
    events.Error(arc::kMsgNoArchiveChosen, "");
    return false;
  }
  const std::string archive = MakePath(form.directory) + form.names[form.selected];
  const std::string title = form.titles[form.selected];
  restore::TRestoreResult r;
  if (!Tools::Token(title, 1).empty() && Tools::Token(title, 1)[0] == '$') {
    r = restore::ArcRestoreAccounting(archive, title, events);
  } else {
    r = restore::ArcRestore(archive, events);
    formServices().PushHistory(form.directory, kFolderHistory);
  }
  SaveDefaultDirectory(form.directory);
  // The chosen archive stays chosen (OK restores it again); a restore that went through says so.
  form.okEnabled = true;
  if (r.ok) {
    std::string shown;
    ErrMsgRtn(kMsgModulesAdded, r.moduleName, shown);
  }
  return r.ok;
}

void RestoreExit(TRestoreForm& form) {
  SaveDefaultDirectory(form.directory);
  if (!form.savedCurrentFolder.empty()) SetPath(form.savedCurrentFolder);
  if (gFontsAdded) {
    std::string shown;
    ErrMsgRtn(restore::kMsgFontsAdded, "", shown);
  }
  formServices().UpdateChildren();
}

}  // namespace archiveforms
