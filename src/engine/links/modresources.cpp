#include "engine/links/modresources.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <vector>

#include "engine/text/associatedversion.h"
#include "engine/catalogue/biblectl.h"
#include "engine/text/callayer.h"
#include "engine/text/engstrings.h"
#include "engine/data/mds.h"
#include "engine/links/media.h"
#include "engine/links/mediahooks.h"
#include "engine/notes/notecalls.h"
#include "engine/links/sysdict.h"
#include "engine/catalogue/vocabulary.h"
#include "foundation/common.h"
#include "foundation/dlltypes.h"
#include "foundation/messages/errors.h"
#include "foundation/files/iolib.h"
#include "foundation/files/notefolders.h"
#include "foundation/messages/msgs.h"
#include "foundation/messages/startuplog.h"
#include "foundation/text/tools.h"
#include "foundation/vrntypes.h"
#include "foundation/config/windowtabs.h"
#include "foundation/files/winsys_files.h"
#include "platform/files.h"

namespace {

constexpr int kWindowTabQuestion = 292;
constexpr int kLicenceSection = 313;
constexpr const char* kCrLf = "\r\n";

// The module's notes folder; "" when the catalogue lacks the module.
std::string NotesFolder(TNoteType noteType, TNotePtr notePtr) {
  if (gBibleCtl == nullptr || !gBibleCtl->FindModuleType(noteType, notePtr)) {
    if (gBibleCtl != nullptr) gBibleCtl->EndAccess();
    return {};
  }
  const std::string folder = gBibleCtl->GetModuleNoteControlPath();
  gBibleCtl->EndAccess();
  return folder;
}

// The files of the notes folder matching the pattern, by name without case.
std::vector<std::string> MatchingFiles(const std::string& folder, const std::string& pattern) {
  std::vector<std::string> names;
  if (folder.empty()) return names;
  for (const plat::DirEntry& e : plat::ListFolder(plat::ResolvePath(folder), pattern))
    if (!e.isDir) names.push_back(e.name);
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return plat::FoldName(a) < plat::FoldName(b);
  });
  return names;
}

std::string Joined(const TStringList& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) text += kCrLf;
    text += lines[i];
  }
  return text;
}

std::string FileText(const std::string& path) {
  TStringList lines;
  if (path.empty() || !LoadFromFile(lines, path, false)) return {};
  return Joined(lines);
}

// The folder part of a path, with its delimiter; "" for a bare name.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A name that stays a file name in its folder.
bool IsPlainName(const std::string& name) {
  return !name.empty() && name.find_first_of("/\\") == std::string::npos && name.find("..") == std::string::npos;
}

// Character 31 and every blank, character 30, blank are no text of the viewer.
std::string WithoutPlaceholders(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\x1f') continue;
    if (text[i] == ' ' && i + 2 < text.size() && text[i + 1] == '\x1e' && text[i + 2] == ' ') {
      i += 2;
      continue;
    }
    out += text[i];
  }
  return out;
}

// The work slot's data set for the duration of a header load; a set made here goes again
// and the caller's current set comes back.
class UpdateDataSet {
 public:
  UpdateDataSet() : previous_(gCurrentMds) {
    set_ = MDSGet(0);
    if (set_ == nullptr) {
      set_ = MDSCreate(0);
      made_ = true;
    }
    gCurrentMds = set_;
  }
  ~UpdateDataSet() {
    if (made_) MDSDestroy(0);
    gCurrentMds = previous_;
  }
  UpdateDataSet(const UpdateDataSet&) = delete;
  UpdateDataSet& operator=(const UpdateDataSet&) = delete;
  TMds& set() { return *set_; }

 private:
  TMds* previous_;
  TMds* set_ = nullptr;
  bool made_ = false;
};

}  // namespace

void GetImagePath(TNoteType noteType, TNotePtr notePtr, TInt number, std::string& path) {
  path.clear();
  if (!FmtDecFits(number)) return;
  const std::string folder = NotesFolder(noteType, notePtr);
  const std::string stem = "i" + FmtDec(number);
  if (!MatchingFiles(folder, stem + ".*").empty()) path = plat::ResolvePath(folder) + stem;
}

void GetMultiMediaPath(TNoteType noteType, TNotePtr notePtr, TInt number, std::string& path) {
  path.clear();
  if (!FmtDecFits(number)) return;
  const std::string folder = NotesFolder(noteType, notePtr);
  const std::vector<std::string> names = MatchingFiles(folder, "m" + FmtDec(number) + ".*");
  if (!names.empty()) path = plat::ResolvePath(folder) + names.front();
}

namespace {

std::string MultiMediaFile(TNoteType noteType, TNotePtr notePtr, TNoteType fallbackType, TInt number,
                           TNotePtr fallbackPtr) {
  std::string path;
  GetMultiMediaPath(noteType, notePtr, number, path);
  if (path.empty()) GetMultiMediaPath(fallbackType, fallbackPtr, number, path);
  return path;
}

// A media item whose file is missing says so instead of doing nothing.
void ReportMissingMedia(const std::string& title, TInt number) {
  constexpr int kMsgEntryNotShown = 142;
  std::string shown;
  ErrMsgRtn(kMsgEntryNotShown,
            "media item " + std::to_string(number) + (title.empty() ? std::string() : " of " + title) +
                ": its file is not installed",
            shown);
}

}  // namespace

void ShowMultiMedia(TNoteType noteType, TNotePtr notePtr, TNoteType fallbackType, const std::string& title,
                    TInt number, TNotePtr fallbackPtr) {
  const std::string path = MultiMediaFile(noteType, notePtr, fallbackType, number, fallbackPtr);
  if (path.empty()) {
    ReportMissingMedia(title, number);
    return;
  }
  MediaHooks().MultiMediaFormInit(path, title);
}

void SoundPlayer(TNoteType noteType, TNotePtr notePtr, TNoteType fallbackType, const std::string& title,
                 TInt number, TNotePtr fallbackPtr) {
  std::string path;
  try {
    MediaHooks().MultiMediaClose();
    path = MultiMediaFile(noteType, notePtr, fallbackType, number, fallbackPtr);
    if (path.empty()) {
      ReportMissingMedia(title, number);
      return;
    }
    const std::string name = path.substr(path.find_last_of('/') + 1);
    const std::size_t dot = name.rfind('.');
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
    if (GetMultiMediaNoteType(extension) == ntSSP && MediaHooks().AsyncSoundPlayer(path)) return;
    MediaHooks().MultiMediaFormInit(path, title);
  } catch (const std::exception&) {
    SignalContinue("Invalid WAV format file: " + path);
  }
}

void SetUpReadMe(const TStringList& items, int itemIndex, std::string& path) {
  path.clear();
  if (itemIndex < 0 || itemIndex >= static_cast<int>(items.size())) return;
  const std::string abbreviation = Tools::Token(items[static_cast<std::size_t>(itemIndex)], 1);
  if (!IsPlainName(abbreviation) || gBibleCtl == nullptr) return;
  const bool found = gBibleCtl->FindModule(abbreviation);
  const std::string folder = found ? gBibleCtl->GetModuleNoteControlPath() : std::string();
  gBibleCtl->EndAccess();
  if (folder.empty()) return;
  for (const std::string& name : {abbreviation + ".doc", std::string(kRightsNoticeFile)}) {
    if (File_Exists(folder + name)) {
      path = plat::ResolvePath(folder + name);
      return;
    }
  }
}

void ShowModuleReadme(const TStringList& items, int itemIndex) {
  TTextViewerRequest viewer;
  viewer.AutoClose = false;
  SetUpReadMe(items, itemIndex, viewer.Caption);
  viewer.FontName = gOpt.FontName;
  viewer.FontSize = gOpt.FontSize;
  viewer.FontCharSet = gOpt.FontCharSet;
  viewer.FontStyle = gOpt.FontStyle;

  TStringList licence;
  GetMessageList(kLicenceSection, licence, "");
  licence.insert(licence.begin() + (licence.empty() ? 0 : 1), std::string());
  WrapLines(licence);
  const std::string folder = FolderOf(viewer.Caption);
  const std::string rights = folder.empty() ? std::string() : FileText(folder + kRightsNoticeFile);
  const std::string tail = rights + kCrLf + Joined(licence);

  std::string readMe = FileText(viewer.Caption);
  if (gCurrentMds != nullptr && gCurrentMds->DBControl && gCurrentMds->DBControl->VersionStd.WindowsCharSet == 0)
    readMe = ConvertString2Ansi(readMe);
  viewer.Text = WithoutPlaceholders(readMe.empty() ? tail : readMe + kCrLf + tail);
  MediaHooks().ShowText(viewer);
}

bool ModuleOnDisk(const std::string& abbreviation) {
  if (gBibleCtl == nullptr || !gBibleCtl->FindModule(abbreviation)) {
    if (gBibleCtl) gBibleCtl->EndAccess();
    return false;
  }
  std::string path = gBibleCtl->GetModulePath();
  const std::string alias = gBibleCtl->GetModuleAlias();
  const bool text = gBibleCtl->GetModuleDBCode() == 0;
  gBibleCtl->EndAccess();
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (path.empty() || path == "*" || path[0] != '/') return false;
  if (!text) return File_Exists(path + "/Version.Dat");
  if (File_Exists(path + ".Map")) return true;
  // The note folders lie beside the module's path: its folder + the alias and two digits.
  const std::string folder = path.substr(0, path.rfind('/') + 1);
  if (alias.empty() || alias.find('/') != std::string::npos) return false;
  for (int n = 0; n <= 99; ++n)
    if (Directory_Exists(folder + CreateNoteDirectory(alias, n))) return true;
  return false;
}

void GetTestImage(TNoteType& noteType, TNotePtr& notePtr, TInt& imageNumber) {
  imageNumber = kTestImageNumber;
  noteType = ntUnassigned;
  notePtr = -1;
  if (gBibleCtl == nullptr) return;
  for (const std::string& name : {"Map" + gOpt.Language, std::string("MapENG")}) {
    const bool found = gBibleCtl->FindModule(name);
    const TNotePtr ptr = found ? gBibleCtl->GetModuleNotePtr() : -1;
    gBibleCtl->EndAccess();
    if (found && ModuleOnDisk(name)) {
      noteType = ntTPC;
      notePtr = ptr;
      return;
    }
  }
  for (TNotePtr p = 0; p < gBibleCtl->TypeCount[ntIMG]; ++p) {
    const bool found = gBibleCtl->FindModuleType(ntIMG, p);
    const std::string abbreviation = found ? gBibleCtl->GetModuleAbr() : std::string();
    gBibleCtl->EndAccess();
    if (found && ModuleOnDisk(abbreviation)) {
      noteType = ntIMG;
      notePtr = p;
      return;
    }
  }
}

bool PersonalNotes(TNoteType noteType, TNotePtr notePtr) {
  if ((noteType <= ntTPC && notePtr == 1) || (noteType == ntNTS && notePtr == 0)) return true;
  if (gBibleCtl == nullptr) return false;
  const bool answer = gBibleCtl->FindModuleType(noteType, notePtr) && gBibleCtl->GetModuleExtension() != 0;
  gBibleCtl->EndAccess();
  return answer;
}

bool SelectItem(TNoteType noteType, TNotePtr notePtr) {
  if (noteType > ntVSN) return true;
  if (gBibleCtl == nullptr) return false;
  const bool answer = gBibleCtl->FindModuleType(noteType, notePtr) && gBibleCtl->GetModuleSelected();
  gBibleCtl->EndAccess();
  return answer;
}

bool FindTextModuleForBinaryModule(TNoteType noteType, TNotePtr notePtr, TNoteType& textNoteType,
                                   TNotePtr& textNotePtr) {
  textNoteType = ntUnassigned;
  textNotePtr = -1;
  if (gBibleCtl == nullptr) return false;
  bool found = gBibleCtl->FindModuleType(noteType, notePtr);
  if (found && gBibleCtl->GetModuleDBCode() == 1) {
    const std::string abbreviation = gBibleCtl->GetModuleAbr();
    const std::string alias = gBibleCtl->GetModuleAlias();
    found = gBibleCtl->FindModule(CreateUserCompiledTextModuleName(abbreviation)) ||
            (!alias.empty() && gBibleCtl->FindModule(CreateUserCompiledTextModuleName(alias)));
  }
  if (found) {
    textNoteType = gBibleCtl->GetModuleNoteType();
    textNotePtr = gBibleCtl->GetModuleNotePtr();
  }
  gBibleCtl->EndAccess();
  return found;
}

TInt SmartNoteMTst(TNoteType noteType, TNotePtr notePtr, TInt verse) {
  if (noteType != ntNTS) return -1;
  for (TInt v = verse; v >= 1; --v) {
    if (NoteMTst(noteType, notePtr, v)) return v;
    if (SmartScrollingFlag(noteType, notePtr) == 0) return -1;
    bool substituted = false;
    const TNotePtr version = GetAssociatedBibleVersion(noteType, notePtr, substituted);
    if (RefVerse(ntVSN, version, v) == 1) return -1;
  }
  return -1;
}

bool IsWindowTabModule(const std::string& abbreviation) {
  return std::any_of(gWindowTabModules.begin(), gWindowTabModules.end(),
                     [&](const std::string& entry) { return CompareModuleAbr(entry, abbreviation) == 0; });
}

void AddWindowTabModule(const std::string& abbreviation, bool ask) {
  if (IsWindowTabModule(abbreviation)) return;
  if (ask && !QueryMessage(kWindowTabQuestion, abbreviation, 0)) return;
  gWindowTabModules.push_back(abbreviation);
}

TInt FindTextLocation(const std::string& text, const std::string& boxText, TInt start) {
  if (text.empty() || text.size() > boxText.size()) return -1;
  const std::string needle = Tools::FoldLower(text);
  const std::string hay = Tools::FoldLower(boxText);
  const TInt length = static_cast<TInt>(text.size());
  const TInt from = std::clamp<TInt>(start, 0, static_cast<TInt>(hay.size()));
  // The occurrence at the caret is the one the caller stands on: passed over, wherever the
  // search meets it.
  auto atCaret = [&](std::size_t p) { return std::llabs(static_cast<long long>(p) - start) < length; };
  for (std::size_t p = hay.find(needle, static_cast<std::size_t>(from)); p != std::string::npos;
       p = hay.find(needle, p + 1))
    if (!atCaret(p)) return static_cast<TInt>(p);
  for (std::size_t p = hay.find(needle); p != std::string::npos && p < static_cast<std::size_t>(from);
       p = hay.find(needle, p + 1))
    if (!atCaret(p)) return static_cast<TInt>(p);
  return -1;
}

bool UpDateConfiguration(const std::string& abbreviation, bool rebuild) {
  if (gBibleCtl == nullptr || !gBibleCtl->FindModule(abbreviation)) {
    if (gBibleCtl != nullptr) gBibleCtl->EndAccess();
    StartupLog("UPDT: Module not found: " + abbreviation);
    return false;
  }
  const std::string folder = MakePath(gBibleCtl->GetModulePath());
  gBibleCtl->EndAccess();
  if (!File_Exists(folder + "TextOpt.Dat")) StartupLog("UPDT: Update for v6 module: " + abbreviation);

  UpdateDataSet update;
  TDBControl& header = *update.set().DBControl;
  if (!header.VersionLoad(folder, folder)) {
    StartupLog("UPDT: LoadVersion failed for module: " + abbreviation);
    return false;
  }
  if (gBibleCtl->FindModule(abbreviation)) gBibleCtl->SetModuleAbr(header.VersionExt.ModuleShortTitle);
  gBibleCtl->EndAccess();
  gBibleCtl->AddModuleFromVersionData(folder);
  if (gBibleCtl->GetModuleHandle() >= 0) {
    gBibleCtl->SetModuleAbr(abbreviation);
    if (rebuild && UpdateDictionaryAndLibrary()) BuildSystemDictionaryAndLibrary();
  }
  gBibleCtl->EndAccess();
  StartupLog("UPDT: LoadVersion OK for module: " + abbreviation);
  return true;
}

std::string ConvertString2Ansi(const std::string& text) {
  const bool ellipsis = text.find(". . .") != std::string::npos || text.find("...") != std::string::npos;
  const bool dos = std::any_of(text.begin(), text.end(), [](char c) {
    const auto b = static_cast<std::uint8_t>(c);
    return (b >= 0x80 && b <= 0xAF) || b == 0xE1 || b == 0xFF;
  });
  if (!ellipsis && !dos) return text;
  // The DOS to Windows map every module's tables share (direction 3).
  std::string out = text;
  for (char& c : out) c = static_cast<char>(gDosToWinMap[static_cast<std::uint8_t>(c)]);
  if (!ellipsis) return out;
  // Ellipses close up to their words; one at the start of a line keeps a blank before it,
  // the first line included. A pass that changes nothing ends the loop.
  for (;;) {
    std::string next = ReplaceString(out, ". . .", "...");
    next = ReplaceString(next, " ...", "...");
    next = ReplaceString(next, "... ", "...");
    next = ReplaceString(next, "\n...", "\n ...");
    if (next.rfind("...", 0) == 0) next.insert(0, " ");
    const bool changed = next != out;
    out = std::move(next);
    if (!changed || out.find(". . .") == std::string::npos) break;
  }
  return out;
}
