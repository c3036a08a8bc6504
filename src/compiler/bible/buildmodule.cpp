#include "compiler/bible/buildmodule.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "compiler/bible/bookwork.h"
#include "compiler/bible/checkverses.h"
#include "compiler/bible/compiledataset.h"
#include "compiler/bible/makeversion.h"
#include "compiler/bible/passes.h"
#include "compiler/bible/refs.h"
#include "compiler/bible/sourceprep.h"
#include "compiler/driver/syslog.h"
#include "compiler/driver/systemtools.h"
#include "compiler/driver/toolhooks.h"
#include "engine/catalogue/biblectl.h"
#include "engine/text/engstrings.h"
#include "engine/versions/fontcontrol.h"
#include "engine/data/mds.h"
#include "engine/catalogue/vocabulary.h"
#include "foundation/common.h"
#include "foundation/messages/errors.h"
#include "foundation/files/iolib.h"
#include "foundation/files/notefolders.h"

namespace {

std::unique_ptr<BuildPasses>& Passes() {
  static std::unique_ptr<BuildPasses> passes;
  return passes;
}

}  // namespace

bool SysBreak() {
  compiler::toolHooks().messagePump->Pump();
  return gSystemTools && gSystemTools->Cancelled;
}

std::string GetSortFileName(int n) {
  return (gSystemTools ? gSystemTools->WorkingDir : std::string()) + "SortWork." + std::to_string(n);
}

void CloseSortFiles() {
  if (!gSystemTools) return;
  for (int n = 1; n <= 11; ++n)
    if (gSystemTools->SortFiles[n]) VBClose(gSystemTools->SortFiles[n]);
}

bool OpenSortFiles(int mode) {
  if (!gSystemTools) return false;
  CloseSortFiles();
  bool ok = true;
  for (int n = 1; n <= 11; ++n) {
    std::string name = GetSortFileName(n);
    if (gSystemTools->WorkingDir.empty() || !VBOpen(name, mode, gSystemTools->SortFiles[n])) {
      gSystemTools->SortFiles[n] = nullptr;
      SysLog("Unable to Open " + name, kSysError);
      ok = false;
    }
  }
  return ok;
}

void DeleteSortFiles() {
  if (!gSystemTools || gSystemTools->WorkingDir.empty()) return;
  CloseSortFiles();
  for (int n = 1; n <= 11; ++n) ::unlink(GetSortFileName(n).c_str());
}

BuildPasses& buildPasses() {
  if (!Passes()) Passes() = MakeCompilerPasses();
  return *Passes();
}
void SetBuildPasses(std::unique_ptr<BuildPasses> passes) { Passes() = std::move(passes); }
void ResetBuildPasses() { Passes().reset(); }

#include "foundation/messages/msgs.h"
#include "foundation/files/swapjournal.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "platform/files.h"

namespace {

// Copies one named file when the folder holds it (any letter case); the copy lands under a
// temporary name and is renamed, so a link planted in the destination is replaced, not written through.
bool CopyIfPresent(const std::string& from, const std::string& destination, const std::string& name) {
  std::string source = plat::ResolvePath(from + name);
  struct stat st {};
  if (::stat(source.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (!FileCopy(source, destination + name)) {
    SysLog("Unable to Copy " + source, kSysError);
    return false;
  }
  return true;
}

}  // namespace

void FileSetup(const std::string& from, const std::string& destination, const std::string& moduleName) {
  for (const std::string& name : {std::string("Fonts.Map"), std::string("Fonts.Win"), moduleName + ".Doc",
                                  std::string("Copyrite.Dat")})
    CopyIfPresent(from, destination, name);
}

void CopyFonts(const std::string& fontsFolder, const std::string& destination) {
  gFontsAdded = 0;
  CopyIfPresent(fontsFolder, destination, "Fonts.Map");
  bool load = CopyIfPresent(fontsFolder, destination, "Fonts.Win");
  for (const plat::DirEntry& e : plat::ListFolder(plat::ResolvePath(fontsFolder), "*.ttf"))
    if (!e.isDir && CopyIfPresent(fontsFolder, destination, e.name)) load = true;
  if (!load) return;
  compiler::toolHooks().fonts->FontLoad(destination);
  if (gFontsAdded) {
    std::string shown;
    ErrMsgRtn(324, "", shown);
  }
}

namespace {

namespace fs = std::filesystem;

constexpr std::uint8_t kCodeNonStdBible = 1, kCodeApocrypha = 11, kCodeKoran = 14, kCodeBibleText = 20,
                       kCodeApocryphaText = 23, kCodeKoranText = 24;
constexpr TNoteType kNoteTypeGreek = 0, kNoteTypeHebrew = 1, kNoteTypeVersion = 5;

// The text-module codes whose sources are verse-keyed notes.
bool IsVerseKeyedText(std::uint8_t code) {
  return code == kCodeBibleText || code == kCodeApocryphaText || code == kCodeKoranText;
}

// Both name the same folder (through links, case variants or a second spelling).
bool SameFolder(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  std::error_code ec;
  const fs::path pa = plat::ResolvePath(a), pb = plat::ResolvePath(b);
  if (fs::exists(pa, ec) && fs::exists(pb, ec)) {
    const bool same = fs::equivalent(pa, pb, ec);
    if (!ec) return same;
  }
  return fs::weakly_canonical(pa, ec).lexically_normal() == fs::weakly_canonical(pb, ec).lexically_normal();
}

// Files of a previous build in the destination, removed before a new one.
std::vector<std::string> BuildFileNames(const std::string& module) {
  return {"Fonts.Map",    "Copyrite.Dat", "Control.Dat", "Fonts.Win",   "Id.Dat",        module,
          module + ".Doc", "Text.Dat",    "TextNdx.Dat", "TextOpt.Dat", "Tokens.Dat",    "Verse.Dat",
          "Version.Dat",  "Version.Ext",  "VerseNdx.Dat", "Xref.Dat",   "XrefNdx.Dat",   "XrefNdxs.Dat",
          "Version.$$$"};
}

bool HasExtension(const std::string& folded, const char* extension) {
  const std::size_t n = std::char_traits<char>::length(extension);
  return folded.size() >= n && folded.compare(folded.size() - n, n, extension) == 0;
}

bool IsBuildFile(const std::vector<std::string>& folded, const std::string& name) {
  return std::find(folded.begin(), folded.end(), plat::FoldName(name)) != folded.end();
}

// The new module is made in a folder beside the destination and takes its place only when its
// header is saved: whatever fails before, the previous module stays as it was. The swap is
// journaled (swapj), so a kill during it is finished or undone by the next build or start.
class StagingFolder {
 public:
  StagingFolder() = default;
  StagingFolder(const StagingFolder&) = delete;
  StagingFolder& operator=(const StagingFolder&) = delete;

  // Makes the folder and carries over what the destination holds besides a previous build
  // (hard links, so the old module is never touched); step 2's report of those files. The
  // files a notes builder of this run left in notesOutput take the place of the destination's
  // note map, index notes and copyright text.
  bool Make(const std::string& destination, const std::string& module, const std::string& notesOutput = {}) {
    std::string target = plat::ResolvePath(destination);
    while (target.size() > 1 && target.back() == '/') target.pop_back();
    // The staging area is made in the destination's parent, which a bare name ("MYB") lacks.
    if (std::error_code ec; !target.empty() && target[0] != '/') {
      const fs::path here = fs::current_path(ec);
      if (!ec) target = (here / target).lexically_normal().string();
    }
    target_ = target;
    const fs::path t(target);
    const std::string prefix = "." + t.filename().string() + ".new.";
    // What a killed build of this module left is finished or undone first.
    swapj::Sweep(t.parent_path().string(), {prefix});
    const std::string area = swap_.Area(t.parent_path().string(), prefix);
    if (area.empty()) return false;
    path_ = area + "/" + t.filename().string();
    if (::mkdir(path_.c_str(), 0700) != 0) return false;
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0) ::chmod(path_.c_str(), old.st_mode & 07777);
    else ::chmod(path_.c_str(), 0755);
    std::vector<std::string> names;
    for (const std::string& n : BuildFileNames(module)) names.push_back(plat::FoldName(n));
    for (const plat::DirEntry& e : plat::ListFolder(target + "/")) {
      const std::string folded = plat::FoldName(e.name);
      const std::string from = target + "/" + e.name, to = path_ + "/" + e.name;
      if (!(e.isDir && !e.isSymlink) && IsBuildFile(names, e.name)) continue;  // made anew
      if (!notesOutput.empty() && !e.isDir && IsNotesOutputFile(folded)) continue;  // the notes builder's instead
      if (!Carry(from, to)) {
        SysLog("Unable to Copy " + from, kSysError);
        return false;
      }
      if (e.isDir && !e.isSymlink) continue;
      if (HasExtension(folded, ".jpg") || HasExtension(folded, ".jpeg") || folded == "index.dat" || folded[0] == 'x')
        continue;
      SysLog("File not deleted: " + e.name, kSysWarning);
    }
    if (notesOutput.empty()) return true;
    for (const plat::DirEntry& e : plat::ListFolder(notesOutput)) {
      if (e.isDir || e.isSymlink) continue;
      if (!Carry(notesOutput + e.name, path_ + "/" + e.name)) {
        SysLog("Unable to Copy " + notesOutput + e.name, kSysError);
        return false;
      }
    }
    return true;
  }

  // Flushes every file the build left in the folder, then the folder itself: the build's
  // writers defer their own flushes to this one pass.
  bool Sync() const {
    bool ok = true;
    for (const plat::DirEntry& e : plat::ListFolder(folder())) {
      if (e.isDir || e.isSymlink) continue;
      const int fd = ::open((folder() + e.name).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
      ok = fd >= 0 && ::fsync(fd) == 0 && ok;
      if (fd >= 0) ::close(fd);
    }
    return SyncPath(path_) && ok;
  }

  // Puts the new module in the destination's place; the previous one goes.
  bool Swap() {
    swap_.Replace(path_, target_);
    std::string failed;
    if (!swap_.Commit(failed)) return false;
    path_.clear();
    return true;
  }

  // The rename of the swap made durable.
  bool SyncParent() const { return SyncPath(fs::path(target_).parent_path().string()); }

  std::string folder() const { return path_ + "/"; }

 private:
  // What a notes builder makes for the destination: the note map, the index notes ("x" and
  // five characters) and the copyright text.
  static bool IsNotesOutputFile(const std::string& folded) {
    return folded == "index.dat" || folded == "copyrite.dat" || (folded.size() == 6 && folded[0] == 'x');
  }

  static bool SyncPath(const std::string& path) {
    const int fd = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
  }

  static bool Carry(const std::string& from, const std::string& to) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(from, ec);
    if (ec) return false;
    if (fs::is_symlink(status)) {
      fs::copy_symlink(from, to, ec);
      return !ec;
    }
    if (fs::is_directory(status)) {
      fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::create_hard_links | fs::copy_options::copy_symlinks, ec);
      if (!ec) return true;
      fs::remove_all(to, ec);
      fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
      return !ec;
    }
    if (::link(from.c_str(), to.c_str()) == 0) return true;
    return FileCopy(from, to);
  }

  swapj::TSwap swap_;
  std::string path_, target_;
};

// A file of the run's own work folder, made fresh (never through a planted link).
bool WriteWorkFile(const std::string& path, const std::string& content) {
  ::unlink(path.c_str());
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
  ok = ::close(fd) == 0 && ok;
  return ok;
}

bool FileIn(const std::string& folder, const std::string& name) {
  std::error_code ec;
  return fs::is_regular_file(plat::ResolvePath(folder + name), ec);
}

// Step 13. Only the run's own work files go: the control path holds the user's inputs
// (books.inp, NewBkNms.Lst, Fonts.Map), which a build reads and never removes.
void CleanUp(const TSystemTools& st) {
  DeleteSortFiles();
  if (st.WorkingDir.empty()) return;
  for (const std::string& name : {std::string("Hotokens.Txt"), std::string("books.inp"), st.ModuleName})
    if (!name.empty()) ::unlink((st.WorkingDir + name).c_str());
}

// Sorts held in memory at once (each holds its file and two numbers a record): the two
// largest files, of three- and four-letter words, side by side stay within the memory the
// serial sort of the largest one took.
constexpr std::size_t kSortsInFlight = 2;

// A cancel, or a pass that failed, ends the build.
bool Pass(bool (BuildPasses::*pass)()) { return !SysBreak() && (buildPasses().*pass)(); }
bool Sort(const std::string& file, int recordSize) {
  return !SysBreak() && buildPasses().FileSort(file, recordSize);
}

// Steps 3 to 12 into the staging folder (the destination of a check); false goes to the
// clean-up with the step that failed in gSystemTools->FailedStep.
bool BuildSteps(TSystemTools& st, CompileDataSet& compile) {
  const auto failed = [&st](const char* step) {
    st.FailedStep = step;
    return false;
  };
  // 3
  if (!CreateVersionFile(compile.Select(), st.ControlDir, st.ModuleName)) return failed("MakeVersion");
  TDBControl& header = compile.Select();
  // The notes builder left verse notes in the engine's numbering whatever their source's: the
  // module's New Testament starts at the note of the reference version's first one.
  if (SourcePrep::IsNotesModule(header))
    if (const TDBControl* reference = compiler::references().Header(ntVSN, st.ReferenceVersion))
      if (const TInt note = VerseToVerseNote(reference->VersionStd.FirstNTVerse); note > 0)
        header.VersionStd.FirstNTVerse = note;
  const bool textModule = header.VersionStd.NoteText != 0;
  const std::uint8_t code = header.VersionStd.ModuleCode;
  const std::string moduleControl = ModuleControlPath(st.SourceDir, st.ModuleName);
  // 4
  if (textModule || IsVerseKeyedText(code)) {
    DirectoryCopyTree(moduleControl, st.DestinationDir, 0, "i?????.*");
    DirectoryCopyTree(moduleControl, st.DestinationDir, 0, "m?????.*");
    FileSetup(moduleControl, st.DestinationDir, st.ModuleName);
  } else {
    FileSetup(st.SourceDir, st.DestinationDir, st.ModuleName);
  }
  // 5
  std::string fontsFolder;
  if (textModule) {
    if (!WriteWorkFile(st.WorkingDir + "books.inp", st.WorkingDir + st.ModuleName + "\r\n")) {
      SysLog("Unable to Create " + st.WorkingDir + "books.inp", kSysError);
      return failed("FileSetup");
    }
    fontsFolder = moduleControl;
  } else {
    if (!FileIn(st.DestinationDir, "Copyrite.Dat")) SysLog("Unable to Copy " + st.SourceDir + "Copyrite.Dat", kSysError);
    fontsFolder = st.ControlDir;
  }
  // 6
  CopyFonts(fontsFolder, st.DestinationDir);
  // 7
  if (SysBreak()) return failed("Cancelled");
  if (textModule) {
    if (IsVerseKeyedText(code) && !CheckVerses(compile.Select())) return failed("CheckVerses");
    if (FileIn(moduleControl, "Fonts.Map"))
      LoadTrTables(12, -1, header.VersionStd.CodePage, moduleControl, header.VersionStd.WindowsCharSet);
    NotesTranslateTable(false);
  } else {
    if (!CheckVerses(compile.Select())) return failed("CheckVerses");
    if (SysBreak()) return failed("Cancelled");
    NotesTranslateTable(true);
  }
  // 8: a book that failed to tokenise leaves the index without its numbers
  compile.Select();
  ErrorToleranceMode();
  if (st.ErrorCount < 11 || st.BatchRun) {
    if (!buildPasses().Tokenize()) return failed("Tokenize");
  }
  compile.Select();
  ErrorToleranceMode();
  header.VersionStd.ErrorCount = st.ErrorCount;
  // 9: asked in every run, a batch's too (only the tokenising goes ahead in a batch)
  if (header.VersionStd.ErrorCount > 10) {
    const std::string errors = "Module has " + std::to_string(header.VersionStd.ErrorCount) +
                               " serious formatting errors which should be corrected first.";
    if (compiler::toolHooks().questions->Ask(errors + " Do you wish to continue?", "Compile") != 6) {
      SysLog(errors, kSysError);
      return failed("Tokenize");
    }
  }
  if (st.CheckOnly) return true;
  // 10: the eleven sorts are independent of each other; side by side where the passes allow
  std::vector<std::string> sortFiles;
  for (int n = 1; n <= 11; ++n) sortFiles.push_back(GetSortFileName(n));
  bool sorted = true;
  compiler::RunBooks<char>(
      sortFiles.size(), buildPasses().SortsSideBySide(), kSortsInFlight,
      [&sortFiles](std::size_t n, compiler::TBookRun&, char&) {
        return buildPasses().FileSort(sortFiles[n], n + 1 >= 11 ? 38 : static_cast<int>(n) + 8);
      },
      [&sorted](std::size_t) {
        if (SysBreak()) sorted = false;
        return sorted;
      },
      [&sorted](std::size_t, char&, bool ok) {
        if (!ok) sorted = false;
        return ok;
      });
  if (!sorted) return failed("FileSort");
  // 11
  if (!Pass(&BuildPasses::Merge)) return failed("Merge");
  if (!Sort(st.WorkingDir + "Hotokens.Txt", 16)) return failed("FileSort");
  if (!Pass(&BuildPasses::HotTokens)) return failed("HotTokens");
  if (!Pass(&BuildPasses::OptXrefIndex)) return failed("OptXrefIndex");
  if (!Pass(&BuildPasses::MakeText)) return failed("MakeText");
  if (SysBreak()) return failed("Cancelled");
  buildPasses().OptTextIndex();
  // 12, up to the header's save (the catalogue follows once the module is in place)
  TDBControl& done = compile.Select();
  done.VersionStd.ModuleCode = ConvertTextModuleCodeToModuleCode(done.VersionStd.ModuleCode);
  const std::uint8_t catalogued = done.VersionStd.ModuleCode;
  if (catalogued == kModuleCodeBible || catalogued == kCodeNonStdBible || catalogued == kCodeApocrypha ||
      catalogued == kCodeKoran)
    done.VersionStd.NoteText = 0;
  if (!done.VersionSave(st.DestinationDir)) {
    SysLog("Unable to Save " + st.DestinationDir + "Version.Dat", kSysError);
    return failed("VersionSave");
  }
  const TNoteType type = ModuleCodeToNoteType(catalogued);
  if (type == kNoteTypeGreek || type == kNoteTypeHebrew || type == kNoteTypeVersion)
    ::unlink(plat::ResolvePath(st.DestinationDir + "Index.Dat").c_str());
  return true;
}

// Runs the steps with the staging folder standing in for the destination.
bool StagedBuild(TSystemTools& st, CompileDataSet& compile) {
  if (st.CheckOnly) return BuildSteps(st, compile);
  const std::string destination = st.DestinationDir;
  StagingFolder staging;
  // 2: the previous build stays in the destination until the new one replaces it; what the
  // notes builder of this run made goes into the new one only
  const std::string notesOutput = st.NotesOutput;
  st.NotesCopyright = false;
  st.NotesOutput.clear();
  if (!staging.Make(destination, st.ModuleName, notesOutput)) {
    SysLog("Unable to Create a Staging Folder beside " + destination, kSysError);
    st.FailedStep = "Destination";
    return false;
  }
  st.DestinationDir = staging.folder();
  bool built = false;
  try {
    // The passes replace their work and module files without flushing each; the module's
    // files are flushed once below, before the swap. Work files need no durability.
    plat::DeferredSync deferred;
    built = BuildSteps(st, compile);
  } catch (...) {
    st.DestinationDir = destination;
    throw;
  }
  st.DestinationDir = destination;
  if (!built) return false;
  if (!staging.Sync()) {
    SysLog("Unable to Save the Module Files in " + staging.folder(), kSysError);
    st.FailedStep = "Destination";
    return false;
  }
  if (!staging.Swap()) {
    SysLog("Unable to Replace " + destination, kSysError);
    st.FailedStep = "Destination";
    return false;
  }
  if (!staging.SyncParent()) {
    SysLog("Unable to Save the Folder Holding " + destination, kSysError);
    st.FailedStep = "Destination";
    return false;
  }
  compile.Select();
  if (gBibleCtl != nullptr) gBibleCtl->AddModuleFromVersionData(destination);
  return true;
}

}  // namespace

std::string ModuleControlPath(const std::string& source, const std::string& moduleName) {
  std::string path = source + CreateNoteControlDirectory(moduleName) + "/";
  std::error_code ec;
  if (!fs::is_directory(plat::ResolvePath(path), ec) && !IsUserCompiledTextModuleName(moduleName))
    path = source + CreateNoteControlDirectory(CreateUserCompiledTextModuleName(moduleName)) + "/";
  return path;
}

void NotesTranslateTable(bool isBibleVersion) {
  TCharTable& classes = GetTranslateTable(12, -1, 0)->ClassTable;
  classes[static_cast<unsigned char>('#')] = isBibleVersion ? kClassOther : kClassCapital;
  classes[static_cast<unsigned char>('&')] = isBibleVersion ? kClassSmall : kClassOther;
  classes[0xFF] = isBibleVersion ? kClassSmall : kClassOther;
}

void ErrorToleranceMode() {
  if (!Userlevel(1)) return;
  if (gCurrentMds != nullptr) gCurrentMds->DBControl->VersionStd.ErrorCount = 0;
  if (gSystemTools != nullptr) gSystemTools->ErrorCount = 0;
}

bool BuildModule() {
  TSystemTools* stp = gSystemTools;
  if (stp == nullptr) return false;
  TSystemTools& st = *stp;
  // 1
  std::string name = DllMisc::Token(st.ControlParameters, 1);
  if (name.empty()) {
    std::string destination = st.DestinationDir;
    while (!destination.empty() && destination.back() == '/') destination.pop_back();
    name = ExtractFilePrefix(destination);
  }
  // No parameters and no destination (a check started with no module chosen) name nothing.
  if (name.empty()) {
    SysLog("Missing Module Name", kSysError);
    return false;
  }
  if (!ValidateModuleAbr(name)) {
    SysLog("Invalid Module Name: " + name, kSysError);
    return false;
  }
  st.ModuleName = name;
  // Work files never land in the process's current folder.
  if (st.WorkingDir.empty()) {
    SysLog("Working Directory not set", kSysError);
    return false;
  }
  // Emptying a destination that is the source or control folder would delete the inputs.
  if (SameFolder(st.DestinationDir, st.SourceDir) || SameFolder(st.DestinationDir, st.ControlDir)) {
    SysLog("Destination Directory must differ from Source and Control Paths: " + st.DestinationDir, kSysError);
    return false;
  }
  bool built = false;
  {
    CompileDataSet compile;
    try {
      built = StagedBuild(st, compile);
    } catch (const VrnError& e) {
      SysLog(e.what(), kSysError);
      if (st.FailedStep.empty()) st.FailedStep = "BuildModule";
      built = false;
    }
  }
  // 13
  CleanUp(st);
  return built;
}
