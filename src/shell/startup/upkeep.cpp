#include "shell/startup/upkeep.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>

#include "engine/catalogue/biblectl.h"
#include "engine/catalogue/modulepaths.h"
#include "foundation/messages/errors.h"
#include "foundation/files/iolib.h"
#include "foundation/messages/msgs.h"
#include "foundation/files/notefolders.h"
#include "foundation/messages/startuplog.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "platform/files.h"
#include "shell/startup/leastforms.h"
#include "study/parsing/latinparser.h"

namespace {

constexpr int kMsgCreateDirectory = 50;

bool RemoveIfEmpty(const std::string& folder) {
  if (!Directory_Exists(folder)) return false;
  if (!DirectoryEmpty(folder)) return false;
  return DirectoryDelete(folder);
}

std::string TwoDigits(int n) {
  char b[4];
  std::snprintf(b, sizeof b, "%02d", n % 100);
  return b;
}

}  // namespace

void DeleteDummyModule(const std::string& name, int step, int last) {
  if (!gBibleCtl || !gBibleCtl->FindModule(name)) return;
  const bool text = gBibleCtl->GetModuleDBCode() == 0;
  const TInt handle = gBibleCtl->GetModuleHandle();
  gBibleCtl->EndAccess();
  if (!text && plat::FoldName(name) != plat::FoldName("Image")) return;
  for (int offset = 0; offset <= last; offset += step) {
    const std::string folder = CreateNoteDirectoryPath(name, offset);
    if (folder.empty() || folder[0] != '/') continue;  // never a folder relative to the working one
    RemoveIfEmpty(folder);
    if (Directory_Exists(folder)) return;  // one still holds files: the module stays
  }
  StartupLog("  Dummy-Module-0: Obsolete Module: " + name + " Deleted");
  std::string line;
  gBibleCtl->DeleteEntry(handle, line);
  StartupLog("  Dummy-Module-1: " + line);
}

void InstallLatinParser() {
  if (!gBibleCtl) return;
  std::string program;
  for (const std::string& folder : {gProgramPath, gUserDataPath, gSharedPath}) {
    if (folder.empty()) continue;
    if (File_Exists(folder + "Latin/Words.Exe")) {
      program = plat::ResolvePath(folder + "Latin/Words.Exe");
      break;
    }
  }
  if (program.empty()) return;
  std::string date;
  if (gBibleCtl->FindModule("Latin")) date = gBibleCtl->GetModuleDate();
  gBibleCtl->EndAccess();
  gBibleCtl->AddModuleWithNoteType("Latin", 10);
  gBibleCtl->SetModuleCode(25);
  gBibleCtl->SetModulePath(program);
  gBibleCtl->SetModuleDBCode(3);
  gBibleCtl->SetModuleDate(date);
  gBibleCtl->SetModuleSmartScrolling(!date.empty() && date >= "2003/12/10");
  gBibleCtl->SetModuleTitle("Words 1.97 - Latin-to-English Dictionary Program");
  gBibleCtl->SetModuleAuthor("Latin parser");
  gBibleCtl->EndAccess();
  StartupLog("  Dummy-2: Module Added to Zuvur.Evu Latin");
  InitialFloater();
}

void CopyBibleLandStories() {
  SetBibleLandPath();
  const std::string stories = gBibleLandPath;
  if (stories.empty() || !IsOnHardDrive(stories)) {
    StartupLog("BibleLnd: Stories not on Hard Drive");
  } else if (gCDPath.empty()) {
    StartupLog("BibleLnd: Stories CD not mounted");
  } else {
    const std::string cd = gCDPath + "BibleLnd/";
    if (File_Exists(stories + "BibleLnd.Bat") &&
        (File_Exists(cd + "BibleLnd." + gOpt.Language) || File_Exists(cd + "BibleLnd" + "Eng"))) {
      // The stories are made whole beside the old ones, which go only after the copy.
      const std::string staging = StagingFolderFor(stories, ".copy");
      DirectoryDeleteTree(staging);
      if (DirectoryCopyTree(cd, staging + "/", 0, "*.*") && ReplaceFolderFromStaging(staging, stories)) {
        StartupLog("BibleLnd: Stories updated on Hard Drive");
      } else {
        DirectoryDeleteTree(staging);
        StartupLog("BibleLnd: Stories updated failed");
      }
    } else {
      StartupLog("BibleLnd: Stories already updated on Hard Drive");
    }
  }
  StartupLog("BibleLnd: Path: " + stories);
}

void BldNote(const std::string& name, TInt value, const std::string& folder) {
  for (int offset = 0; offset <= 30; offset += 3) RemoveIfEmpty(folder + CreateNoteDirectory(name, offset));
  const std::string map = folder + name + ".Map";
  if (File_Exists(map)) return;
  std::string bytes(3888, '\0');
  const auto v = static_cast<std::uint32_t>(value);
  for (int k = 0; k < 4; ++k) bytes += static_cast<char>((v >> (8 * k)) & 0xFF);
  plat::AtomicWriter out;
  if (!(out.Open(map) && out.Write(bytes) && out.Commit()))
    SignalContinue("Startup:BldNote - Unable to create file: " + map);
}

void BldDir() {
  BldNote("Notes", 80, gUserDataPath);
  for (int n = 0; n <= 30; n += 3) RemoveIfEmpty(gProgramPath + "2topic" + TwoDigits(n));
  for (const char* f : {"2greek00", "2greek03", "2hebre00", "2hebre03", "2hebre06"}) RemoveIfEmpty(gProgramPath + f);
  for (int n = 0; n <= 28; ++n) RemoveIfEmpty(gProgramPath + "2image" + TwoDigits(n));
}

void ProcessChainIndex() {
  if (!gBibleCtl) return;
  for (const char* name : {"ChainNotes", "TopicalIndex"}) {
    if (!gBibleCtl->FindModule(name)) continue;
    const TInt handle = gBibleCtl->GetModuleHandle();
    gBibleCtl->EndAccess();
    if (gBibleCtl->GetModuleThemes() == -1) {
      gBibleCtl->SetModuleHandle(handle);
      gBibleCtl->SetModuleCode(21);
    }
    gBibleCtl->EndAccess();
  }
}

bool MigrateToNewDirectoryFormat(const std::string& alias) {
  if (alias.size() != 7 && alias.size() != 8) return true;
  bool ok = true;
  const std::string base = gBibleCtl && gBibleCtl->FindModule(alias) ? gBibleCtl->GetModulePath() : gProgramPath;
  if (gBibleCtl) gBibleCtl->EndAccess();
  const std::string oldAlias = alias.substr(0, 6);  // the new name less (length - 6) before the suffix
  for (int n = 0; n <= 99; ++n) {
    const std::string newName = base + CreateNoteDirectory(alias, n);
    const std::string oldName = base + CreateNoteDirectory(oldAlias, n);
    if (Directory_Exists(newName) || !Directory_Exists(oldName)) continue;
    if (!DirectoryRename(oldName, newName)) {
      std::string shown;
      ErrMsgRtn(kMsgCreateDirectory, oldName + "-> " + newName, shown);
      if (gBibleCtl && gBibleCtl->FindModule(alias)) gBibleCtl->SetModuleHeader(2);
      if (gBibleCtl) gBibleCtl->EndAccess();
      ok = false;
    }
  }
  return ok;
}

bool MoveTextFileToUserDirectory(const std::string& abbreviation, TNoteType noteType, const std::string& folder) {
  const std::string target = folder;
  if (!MakeDir(target)) return false;
  if (!gBibleCtl || !gBibleCtl->FindModule(abbreviation)) return false;
  const std::string from = gBibleCtl->GetModulePath();
  const std::string alias = gBibleCtl->GetModuleAlias().empty() ? abbreviation : gBibleCtl->GetModuleAlias();
  gBibleCtl->EndAccess();
  bool ok = true;
  if (noteType == 4 && File_Exists(from + alias + ".Map")) ok = FileRename(from + alias + ".Map", target + alias + ".Map");
  for (int n = 0; ok && n <= 99; ++n) {
    const std::string dir = from + CreateNoteDirectory(alias, n);
    if (Directory_Exists(dir)) ok = DirectoryRename(dir, target + CreateNoteDirectory(alias, n));
  }
  if (ok && gBibleCtl->FindModule(abbreviation)) {
    gBibleCtl->SetModulePath(target);
    gBibleCtl->EndAccess();
  }
  return ok;
}

void RenameBookNameFile(const std::string& folder) {
  const std::string file = folder + "BookName.Lst";
  if (!File_Exists(file)) return;
  TStringList lines;
  if (!LoadFromFile(lines, file, false)) return;
  if (lines.size() == 66) FileRename(file, folder + "NewBkNms.Lst");
}

void MoveTextFilesToUserDirectory() {
  if (!gBibleCtl) return;
  const bool separate = CompareFileName(gProgramPath, gUserDataPath) != 0;
  for (TNoteType type : {0, 1, 2, 4}) {
    for (TNotePtr p = 0;; ++p) {
      if (!gBibleCtl->FindModuleType(type, p)) break;
      const std::string abbr = gBibleCtl->GetModuleAbr();
      const std::string alias = gBibleCtl->GetModuleAlias();
      const bool text = gBibleCtl->GetModuleDBCode() == 0;
      const int code = gBibleCtl->GetModuleCode();
      const std::string path = gBibleCtl->GetModulePath();
      const std::string control = gBibleCtl->GetModuleNoteControlPath();
      gBibleCtl->EndAccess();
      if (abbr.empty() || abbr[0] == '&') continue;
      if (text) {
        MigrateToNewDirectoryFormat(alias.empty() ? abbr : alias);
        if (separate && IsOnHardDrive(path) && !IsOnUserHardDrive(path)) {
          if (code == 19 && abbr.compare(0, 3, "Lib") == 0) {
            StartupLog("  MoveTextFiles-1: Module: " + abbr + " Not Moved - Library");
          } else if (MoveTextFileToUserDirectory(abbr, type, gUserDataPath)) {
            StartupLog("  MoveTextFiles-3: Module: " + abbr + " Moved to <" + gUserDataPath + ">");
          } else {
            StartupLog("  MoveTextFiles-2: Module: " + abbr + " Not Moved - Error");
          }
        }
      }
      if (code == 20 || code == 23 || code == 24) RenameBookNameFile(control);
    }
  }
  if (separate && Directory_Exists(gProgramPath + "Desktops/") && !Directory_Exists(gUserDataPath + "Desktops/"))
    DirectoryRename(gProgramPath + "Desktops", gUserDataPath + "Desktops");
}
