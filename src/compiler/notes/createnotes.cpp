#include "compiler/notes/createnotes.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "compiler/notes/userlinks.h"
#include "compiler/notes/usermodules.h"
#include "engine/catalogue/biblectl.h"
#include "engine/catalogue/modulepaths.h"
#include "engine/catalogue/vocabulary.h"
#include "foundation/common.h"
#include "foundation/config/configur.h"
#include "foundation/messages/errors.h"
#include "foundation/files/iolib.h"
#include "foundation/messages/msgs.h"
#include "foundation/text/tools.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "platform/files.h"

namespace {

namespace fs = std::filesystem;

std::string WithoutTrailingSlash(std::string p) {
  while (p.size() > 1 && (p.back() == '/' || p.back() == '\\')) p.pop_back();
  return p;
}

// The path as the file system resolves it, ".." and links followed as far as it exists.
fs::path Normal(const std::string& p) {
  std::error_code ec;
  fs::path n = fs::weakly_canonical(fs::path(plat::ResolvePath(p)), ec);
  return ec ? fs::path(p).lexically_normal() : n;
}

bool Inside(const std::string& path, const std::string& folder) {
  const fs::path p = Normal(path), f = Normal(WithoutTrailingSlash(folder));
  auto fi = f.begin(), pi = p.begin();
  for (; fi != f.end(); ++fi, ++pi) {
    if (fi->empty()) continue;  // the trailing separator of a folder
    if (pi == p.end() || *pi != *fi) return false;
  }
  return true;
}

// The nearest folder of path that exists, where a new module's folders would be made.
std::string NearestExisting(std::string p) {
  std::error_code ec;
  while (!p.empty() && !fs::exists(plat::ResolvePath(p), ec)) {
    const std::size_t cut = p.find_last_of('/');
    if (cut == std::string::npos || cut == 0) return cut == 0 ? "/" : "";
    p = p.substr(0, cut);
  }
  return p;
}

void Show(int id, const std::string& insert, TCreateNotesOutcome& out) {
  out.message = id;
  out.insert = insert;
  std::string shown;
  ErrMsgRtn(id, insert, shown);
}

}  // namespace

bool IsBibleTextKind(std::uint8_t code) { return code == 20 || code == 23 || code == 24; }

int NoteKindRow(std::uint8_t code) {
  const auto it = std::find(kNoteKindCodes.begin(), kNoteKindCodes.end(), code);
  return it == kNoteKindCodes.end() ? -1 : static_cast<int>(it - kNoteKindCodes.begin());
}

int CreationMessage(TNoteType noteType) {
  switch (noteType) {
    case ntGRK: return 51;
    case ntHEB: return 52;
    case ntTPC: return 55;
    default: return 54;
  }
}

TCreateNotesOutcome CreateOrUpdateNoteSet(const TCreateNotesInput& in, TNoteControl& record) {
  TCreateNotesOutcome out;
  // 1
  const std::string abr = GetModuleName(in.name);
  out.abbreviation = abr;
  if (abr.empty() || gBibleCtl == nullptr) return out;
  if (userModuleLinks().IsInstallModule(abr)) {
    Show(86, abr, out);
    return out;
  }
  const int row = in.kindRow >= 0 && in.kindRow < static_cast<int>(kNoteKindCodes.size()) ? in.kindRow : 9;
  const std::uint8_t code = kNoteKindCodes[static_cast<std::size_t>(row)];
  const TNoteType noteType = ModuleCodeToNoteType(code);
  const int creationMessage = CreationMessage(noteType);

  // 2: the last path component is compared with the name, not the path's text.
  std::string path = WithoutTrailingSlash(TrimBlanks(in.path));
  if (path.empty()) path = WithoutTrailingSlash(gUserDataPath);
  std::string parent;
  if (!PathEndsInName(path, abr)) {
    parent = path;
    path += "/" + abr;
  } else {
    parent = path.substr(0, path.size() - abr.size() - 1);
    if (parent.empty()) parent = "/";
  }
  const std::string control = WithoutTrailingSlash(parent) + "/" + abr + "00";

  // The shared folder is the administrator's: a path into it from anyone else is refused, and
  // any other path must be writable before anything is made there.
  const std::string shared = GetSharedDirectoryPath();
  if (!shared.empty() && Inside(path, shared) && !IsVrnAdministrator()) {
    Show(creationMessage, path, out);
    return out;
  }
  const std::string existing = NearestExisting(control);
  if (existing.empty() || !ReadWriteAccess(existing)) {
    Show(creationMessage, path, out);
    return out;
  }

  // 3
  bool madeControl = false;
  if (!Directory_Exists(control) && !IsOnHardDrive(path)) {
    if (!MakeDir(control)) {
      Show(creationMessage, path, out);
      return out;
    }
    madeControl = true;
  }
  // A refusal below takes back the empty folder made for it.
  auto refuse = [&](int id, const std::string& insert) {
    if (madeControl) DirectoryDelete(control);
    Show(id, insert, out);
    return out;
  };

  // 4
  record.ModuleAbr = abr;
  record.Title = in.title;
  record.ModuleCode = code;
  record.NoteType = noteType;
  if (code == 5 || code == 8) IniRegistryWrite("RebuildSystemLibrary", BoolToStr(true));
  if (IsBibleTextKind(code)) {
    record.StrongsNumbers = in.strongs;
    record.Variants = in.variants;
    record.FootNotes = in.footnotes;
    record.LargeDatabase = in.largeDatabase && in.strongs;
    record.CaseSensitive = in.caseSensitive;
    record.ReverseDisplay = in.reverseDisplay;
    record.SmartScrolling = false;
  } else {
    record.StrongsNumbers = record.Variants = record.FootNotes = record.LargeDatabase = false;
    record.CaseSensitive = record.ReverseDisplay = false;
    record.SmartScrolling = in.smartScrolling;
  }
  const std::vector<std::string> languages = LoadLanguages();
  const int language = in.languageRow >= 0 && in.languageRow < static_cast<int>(languages.size()) ? in.languageRow : 0;
  record.Language = GetLanguageCode(languages[static_cast<std::size_t>(language)]);
  record.Author = TrimBlanks(in.author);
  record.CopyRightHolder = TrimBlanks(in.copyrightHolder);
  record.Creator = TrimBlanks(in.creator);
  record.CreationDatePlace = TrimBlanks(in.creationDatePlace);

  // 5, 6
  if (noteType == ntTPC) {
    record.Categories = in.checkedCategories;
    if (record.Categories.empty()) return refuse(39, abr);
  }
  if (record.Author.empty()) return refuse(35, abr);

  // 7
  record.AssociatedBibleVersion = Tools::Token(in.associatedRow, 1);
  if (record.AssociatedBibleVersion.empty() && code != 22 &&
      (IsBibleTextKind(code) || (record.FontCharSet != 0 && record.FontCharSet != 1)))
    return refuse(34, abr);

  // 8
  if (!record.AssociatedBibleVersion.empty() && gBibleCtl->FindActiveModule(record.AssociatedBibleVersion)) {
    record.CodePage = gBibleCtl->GetModuleCodePage();
    const std::string version = MakePath(gBibleCtl->GetModulePath());
    gBibleCtl->EndAccess();
    for (const char* f : {"Fonts.Map", "Fonts.Win"})
      if (File_Exists(version + f)) FileCopy(version + f, control + "/" + f);
  } else {
    gBibleCtl->EndAccess();
  }

  // 9
  record.FontTranslate = File_Exists(control + "/Fonts.Map") ? 3 : in.dosText ? 1 : 2;
  const TInt radix = GetUserRadix(in.radixChecked);
  const std::string index = TrimBlanks(in.noteIndex);
  record.ModuleNoteIndex = !index.empty() && index.size() < 10 && IsNumeric(index) ? std::stoi(index) : 0;
  path = WithoutTrailingSlash(parent) + "/" + abr;
  Config(path);

  // 10: an existing module's notes stay where its radix put them until the rebuild moves them.
  bool existed = false;
  TInt ownRadix = radix;
  if (gBibleCtl->FindActiveModule(abr)) {
    existed = gBibleCtl->GetModuleDBCode() == 0;
    ownRadix = gBibleCtl->GetModuleRadix();
  }
  gBibleCtl->EndAccess();
  record.Radix = existed ? ownRadix : radix;
  gBibleCtl->AddModuleFromNoteControlData(record, path);
  if (!gBibleCtl->FindActiveModule(abr)) {
    gBibleCtl->EndAccess();
    return refuse(creationMessage, path);
  }
  gBibleCtl->SetModuleSelected(true);
  gBibleCtl->EndAccess();
  if (noteType == ntNTS) {
    userModuleLinks().BldNote(abr, GetUserRadixInHex(radix), WithoutTrailingSlash(parent) + "/");
    if (RebuildNoteModule(abr, radix, gUserDataPath) != 0) {
      out.rebuildMessage = 53;
      std::string shown;
      ErrMsgRtn(53, abr, shown);
    }
    userModuleLinks().PopMenuRefresh();
  }

  // 11
  if (!gBibleCtl->FindActiveModule(abr)) {
    gBibleCtl->EndAccess();
    return refuse(creationMessage, path);
  }
  gBibleCtl->SetModulePath(path);
  record.Radix = gBibleCtl->GetModuleRadix();  // the radix the notes are under now
  const std::string controlFile = gBibleCtl->GetModuleNoteControlFile(noteType);
  const TNoteType entryType = gBibleCtl->GetModuleNoteType();
  const TNotePtr entryPtr = gBibleCtl->GetModuleNotePtr();
  gBibleCtl->EndAccess();
  if (!SaveNotesCtl(controlFile, record)) {
    Show(creationMessage, controlFile, out);
    return out;
  }
  if (gBibleCtl->FindActiveModule(abr)) gBibleCtl->SetModuleDate(gBibleCtl->GetModuleLastAccessDate(entryType, entryPtr));
  gBibleCtl->EndAccess();
  if (!gBibleCtl->FileSave(MakePath(gUserDataPath))) SignalContinue("Cannot save the module catalogue in " + gUserDataPath);
  out.done = true;
  userModuleLinks().RefreshNoteWindows(entryType, entryPtr);
  return out;
}
