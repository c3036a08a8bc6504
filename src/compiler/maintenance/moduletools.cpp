#include "compiler/maintenance/moduletools.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "compiler/bible/expandfile.h"
#include "compiler/driver/syslog.h"
#include "compiler/driver/systemtools.h"
#include "engine/catalogue/biblectl.h"
#include "engine/catalogue/vocabulary.h"
#include "engine/data/mds.h"
#include "engine/links/dictionary.h"
#include "engine/notes/notetext.h"
#include "engine/text/callayer.h"
#include "engine/text/engstrings.h"
#include "foundation/common.h"
#include "foundation/config/configur.h"
#include "foundation/files/iolib.h"
#include "foundation/files/notefolders.h"
#include "foundation/files/swapjournal.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "platform/files.h"

namespace {

constexpr std::uint8_t kDictionaryCode = 8;

std::string Caption() { return gSystemTools ? gSystemTools->Caption : std::string(); }
std::string SourceField() { return gSystemTools ? ToolField(gSystemTools->SourcePath) : std::string(); }

std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string WithoutLeadingZeros(const std::string& number) {
  const std::size_t first = number.find_first_not_of('0');
  return first == std::string::npos ? "0" : number.substr(first);
}

// Both files replaced, or neither (a failure before the first rename leaves both).
bool ReplaceTogether(const std::string& first, const TStringList& a, const std::string& second, const TStringList& b) {
  auto text = [](const TStringList& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
  };
  plat::AtomicWriter one, two;
  if (!one.Open(first) || !one.Write(text(a))) {
    SysLog("File not saved: " + first, kSysError);
    return false;
  }
  if (!two.Open(second) || !two.Write(text(b))) {
    SysLog("File not saved: " + second, kSysError);
    return false;
  }
  if (!one.Commit()) {
    SysLog("File not saved: " + first, kSysError);
    return false;
  }
  if (!two.Commit()) {
    SysLog("File not saved: " + second, kSysError);
    return false;
  }
  return true;
}

}  // namespace

TToolDataSet::TToolDataSet() : saved_(gCurrentMds) {}
TToolDataSet::~TToolDataSet() { gCurrentMds = saved_; }

std::string ToolField(const std::string& field) {
  std::string f = field;
  while (f.size() > 1 && (f.back() == '/' || f.back() == '\\')) f.pop_back();
  return f;
}

bool FlushAndResetNoteBuffer() {
  if (!NoteTextFlushNoteBuffer()) {
    SysLog("Unable to write the note buffer: " + gNoteTextBuffer.FilePath, kSysError);
    return false;
  }
  NoteTextReset();
  return true;
}

// ---- Tool 7 ------------------------------------------------------------------------------------

int ExpandImages() {
  if (gSystemTools) gSystemTools->DestinationPath.clear();
  SysLog("Expand Images Starting", kSysInfo);
  std::string folder = gSystemTools ? gSystemTools->SourcePath : std::string();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  std::vector<plat::DirEntry> entries = plat::ListFolder(folder, "*.vrn");
  std::sort(entries.begin(), entries.end(), [](const plat::DirEntry& a, const plat::DirEntry& b) { return a.name < b.name; });
  for (const plat::DirEntry& entry : entries) {
    if (entry.isDir) continue;
    const std::string path = folder + entry.name;
    SysStatus("Expanding " + path);
    const std::string target = folder + entry.name.substr(0, entry.name.find('.') + 1) + "BMP";
    if (!ExpandFile(path, target)) {
      SysLog("Conversion failed for " + path, kSysError);
      return 0;
    }
    FileDelete(path);
  }
  SysLog("Expand Images Finished", kSysInfo);
  return 1;
}

// ---- Tool 14 -----------------------------------------------------------------------------------

int CreateUniqueWordList() {
  TToolDataSet keepDataSet;
  SysLog("Create Unique Word List - Started", kSysInfo);
  const std::string name = SourceField();
  if (!gBibleCtl || !gBibleCtl->FindActiveModule(name)) {
    if (gBibleCtl) gBibleCtl->EndAccess();
    SysLog("Note Module not defined: " + name, kSysError);
    return 0;
  }
  const TNoteType type = gBibleCtl->GetModuleNoteType();
  const TNotePtr ptr = gBibleCtl->GetModuleNotePtr();
  const bool compiled = gBibleCtl->GetModuleDBCode() == 1;
  const bool hebrew = gBibleCtl->GetModuleCodePage() == 5;
  const std::string abbreviation = gBibleCtl->GetModuleAbr();
  gBibleCtl->EndAccess();
  if (!compiled) {
    SysLog("Module not in compiled format " + name, kSysError);
    return 0;
  }
  TStringList upper, lower;
  std::string word;
  for (TInt w = 0; ReadTokenFile(type, ptr, w, word); ++w) {
    if (hebrew) word = ReverseString(word);
    if (word.empty()) continue;
    if (IsUpper(type, ptr, word[0]))
      upper.push_back(word);
    else if (IsLower(type, ptr, word[0]))
      lower.push_back(word);
  }
  std::string folder = gSystemTools ? gSystemTools->DestinationPath : std::string();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  if (!ReplaceTogether(folder + abbreviation + ".Upr", upper, folder + abbreviation + ".Lwr", lower)) return 0;
  SysLog("Lowercase Word Count: " + std::to_string(lower.size()), kSysInfo);
  SysLog("Uppercase Word Count: " + std::to_string(upper.size()), kSysInfo);
  SysLog("Create Unique Word List - Ended", kSysInfo);
  return 1;
}

// ---- Tool 16 -----------------------------------------------------------------------------------

int BuildDictionaryIndex() {
  TToolDataSet keepDataSet;
  SysLog(Caption() + " - Started", kSysInfo);
  const std::string name = SourceField();
  if (!gBibleCtl || !gBibleCtl->FindActiveModule(name)) {
    if (gBibleCtl) gBibleCtl->EndAccess();
    SysLog("Note Module not defined: " + name, kSysError);
    return 0;
  }
  const TNotePtr ptr = gBibleCtl->GetModuleNotePtr();
  const TNoteType type = gBibleCtl->GetModuleNoteType();
  const bool text = gBibleCtl->GetModuleDBCode() == 0;
  const std::uint8_t code = gBibleCtl->GetModuleCode();
  const TInt indexNote = gBibleCtl->GetModuleNoteIndex();
  const std::string abbreviation = gBibleCtl->GetModuleAbr();
  gBibleCtl->EndAccess();
  if (!text) {
    SysLog("Module not in text format " + name, kSysError);
    return 0;
  }
  if (code != kDictionaryCode) {
    SysLog("Module not in a Dictionary " + name, kSysError);
    return 0;
  }
  if (!FlushAndResetNoteBuffer()) return 0;

  TFileNames files;
  GetNoteFileNames(abbreviation, files);
  TStringList index = {"$Index"};
  for (std::size_t f = 1; f < files.size(); ++f) {
    const std::string& file = files[f];
    if (!IsNoteTextFile(FileNameOf(file), ntTPC)) continue;
    SysStatus("Processing " + file);
    TStringList lines;
    if (!LoadFromFile(lines, file, false)) {
      // A partial index would hide every entry of the files not read.
      SysLog("Unable to Open " + file, kSysError);
      return 0;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (!IsHeaderLine(lines[i])) continue;
      const std::string number = lines[i].substr(0, 5);
      TInt value = 0;
      if (number != "@@@@@" && ReadInt32(number, value) && value == indexNote) continue;
      const std::string shown = WithoutLeadingZeros(number);
      if (i + 1 >= lines.size() || IsHeaderLine(lines[i + 1])) {
        SysLog("Missing Entry at Topic - " + shown, kSysError);
        continue;
      }
      const std::string body = ReplaceString(lines[i + 1], "\\$", "\\\\");
      const std::size_t open = body.find("\\\\");
      const std::size_t close = open == std::string::npos ? std::string::npos : body.find("\\\\", open + 2);
      const std::string key = close == std::string::npos ? std::string() : TrimWhite(body.substr(open + 2, close - open - 2));
      if (key.empty()) {
        SysLog("Missing BOLDED Index Entry at Topic - " + shown, kSysError);
        continue;
      }
      index.push_back(number + " " + key);
      if (key.find('-') != std::string::npos) {
        std::string joined = key;
        joined.erase(std::remove(joined.begin(), joined.end(), '-'), joined.end());
        index.push_back(number + " " + joined);
      }
    }
  }
  if (SortDictionary(index, abbreviation, indexNote) != 1) {
    SysLog("Error sorting Dictionary Index", kSysError);
    return 0;
  }
  ConvertToInternalDictionary(index, abbreviation);
  if (!NoteTextWrite(type, ptr, indexNote, TVerseStringList(index), "", false, true)) {
    SysLog("Unable to update Dictionary Index", kSysError);
    return 0;
  }
  SysLog(Caption() + " - Ended", kSysInfo);
  return 1;
}

// ---- Tool 17 -----------------------------------------------------------------------------------

namespace {

// A copy of a note folder or map beside its new place, the old one left as it is: hard links
// where the two places share a file system.
bool StageCopy(const std::string& from, const std::string& to, bool folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path source = plat::ResolvePath(from);
  if (!folder) {
    if (::link(source.c_str(), to.c_str()) == 0) return true;
    fs::copy_file(source, to, ec);
    return !ec;
  }
  fs::copy(source, to, fs::copy_options::recursive | fs::copy_options::create_hard_links | fs::copy_options::copy_symlinks, ec);
  if (!ec) return true;
  fs::remove_all(to, ec);
  ec.clear();
  fs::copy(source, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
  return !ec;
}

}  // namespace

bool MoveNoteSetFolders(const std::string& abbreviation, std::uint8_t noteType, const std::string& folder) {
  std::string target = folder;
  if (!target.empty() && target.back() != '/') target += '/';
  if (!MakeDir(target) || !gBibleCtl || !gBibleCtl->FindModule(abbreviation)) {
    if (gBibleCtl) gBibleCtl->EndAccess();
    return false;
  }
  // The stored path is the module's folder and its alias.
  const std::string path = gBibleCtl->GetModulePath();
  const std::string alias = gBibleCtl->GetModuleAlias().empty() ? abbreviation : gBibleCtl->GetModuleAlias();
  gBibleCtl->EndAccess();
  if (path.empty() || path == "*") return false;
  const std::string from = path.substr(0, path.find_last_of('/') + 1);
  // What a killed move left in either folder is finished or undone first (its journal lies
  // with the catalogue, which the start's sweep takes up).
  for (const std::string& folder : {from, target})
    if (!folder.empty()) swapj::Sweep(folder);
  if (from.empty() || CompareFileName(from, target) == 0) return false;

  struct Moved {
    std::string From, To;
    bool Folder;
  };
  std::vector<Moved> planned;
  if (noteType == ntNTS && File_Exists(from + alias + ".Map")) planned.push_back({from + alias + ".Map", target + alias + ".Map", false});
  for (int n = 0; n <= 99; ++n) {
    const std::string dir = from + CreateNoteDirectory(alias, n);
    if (Directory_Exists(dir)) planned.push_back({dir, target + CreateNoteDirectory(alias, n), true});
  }
  // Never over something already in the shared folder.
  for (const Moved& step : planned)
    if (File_Exists(step.To) || Directory_Exists(step.To)) return false;

  // The folders, the map and the catalogue that names their place are one change: each staged
  // beside its place and swapped in by one journaled commit, which the next start (or run of
  // the tools) finishes or undoes after a kill.
  swapj::TSwap swap;
  const std::string prefix = ".move-" + alias + ".";
  const std::string into = gUserDataPath.empty() || gUserDataPath.back() == '/' ? gUserDataPath : gUserDataPath + "/";
  const std::string catalogue = into.empty() ? "" : swap.Area(plat::ResolvePath(into), prefix);
  const std::string newArea = swap.Area(plat::ResolvePath(target), prefix);
  // The old parts go aside into the catalogue's area where they can (one file system): a kill
  // while the areas go then leaves nothing in a folder no catalogue entry names any more.
  struct stat data {}, module {};
  const bool oneDevice = !catalogue.empty() && ::stat(catalogue.c_str(), &data) == 0 &&
                         ::stat(plat::ResolvePath(from).c_str(), &module) == 0 && data.st_dev == module.st_dev;
  const std::string oldArea = oneDevice ? catalogue : swap.Area(plat::ResolvePath(from), prefix);
  if (catalogue.empty() || newArea.empty() || oldArea.empty()) return false;
  for (const Moved& step : planned) {
    const std::string staged = swap.NewPath(newArea);
    if (!StageCopy(step.From, staged, step.Folder)) return false;
    swap.Replace(staged, plat::ResolvePath(step.To));
    swap.Remove(plat::ResolvePath(step.From), oldArea);
  }
  auto setPath = [&](const std::string& value) {
    if (!gBibleCtl->FindModule(abbreviation)) {
      gBibleCtl->EndAccess();
      return false;
    }
    gBibleCtl->SetModulePath(value);
    gBibleCtl->EndAccess();
    return true;
  };
  const std::string saved = catalogue + "/catalogue/";
  if (!MakeDir(saved) || !setPath(target + alias) || !gBibleCtl->FileSave(saved)) {
    setPath(path);
    return false;
  }
  for (const plat::DirEntry& e : plat::ListFolder(saved))
    if (!e.isDir) swap.Replace(saved + e.name, plat::ResolvePath(into + e.name));
  std::string failed;
  if (!swap.Commit(failed)) {
    SysLog("Unable to Replace " + failed, kSysError);
    setPath(path);
    return false;
  }
  return true;
}

int MoveNoteSet() {
  TToolDataSet keepDataSet;
  const std::string caption = Caption();
  SysLog(caption + " - Started", kSysInfo);
  const std::string name = SourceField();
  if (!gBibleCtl || !gBibleCtl->FindActiveModule(name)) {
    if (gBibleCtl) gBibleCtl->EndAccess();
    SysLog("Module not defined: " + name, kSysError);
    return 0;
  }
  const TNoteType type = gBibleCtl->GetModuleNoteType();
  const bool text = gBibleCtl->GetModuleDBCode() == 0;
  const std::string abbreviation = gBibleCtl->GetModuleAbr();
  gBibleCtl->EndAccess();
  if (!text) {
    SysLog("Module not in text format " + name, kSysError);
    return 0;
  }
  if (!FlushAndResetNoteBuffer()) return 0;
  int result = 0;
  if (!gSharedPath.empty() && ReadWriteAccess(gSharedPath) && MoveNoteSetFolders(abbreviation, type, gSharedPath)) {
    ReconfigureSystem();
    result = 1;
  } else {
    SysLog("Module not moved: " + name, kSysError);
  }
  SysLog(caption + " - Ended", kSysInfo);
  return result;
}
