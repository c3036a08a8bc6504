#include "compiler/driver/batch.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "compiler/notes/bmbldnts.h"
#include "compiler/bible/buildmodule.h"
#include "compiler/maintenance/audiocontrol.h"
#include "compiler/maintenance/converters.h"
#include "compiler/maintenance/moduletools.h"
#include "compiler/driver/syslog.h"
#include "foundation/system/screenchars.h"
#include "compiler/driver/toolhooks.h"
#include "compiler/maintenance/cdsummary.h"
#include "compiler/driver/systemtools.h"
#include "engine/codecs/crushfile.h"
#include "engine/catalogue/biblectl.h"
#include "foundation/messages/errors.h"
#include "foundation/messages/startuplog.h"
#include "foundation/files/swapjournal.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "foundation/system/winsys_system.h"
#include "platform/files.h"

const std::array<TToolEntry, 20> kToolTable = {{
    {"*", "DoNothing"},
    {"Build Module", "BuildModule"},
    {"Build Notes Module", "BuildNotes"},
    {"CD Summary", "CDSummary"},
    {"Compile Notes", "CompileNotes"},
    {"Compress Images", "CompressImages"},
    {"", ""},
    {"Expand Images", "ExpandImages"},
    {"", ""},
    {"*Check Module", "CheckModule"},
    {"*CheckNotes", "CheckNotes"},
    {"Convert Text", "ConvertText"},
    {"Convert Html/Xml to Vrn", "ConvertHtml2Vrn"},
    {"Convert Bible Text to New Format", "ConvertBibleText"},
    {"Create Module Unqiue Word List", "CreateUniqueWordList"},
    {"Convert Ascii Noteset to Ansi", "ConvertASCII2ANSI"},
    {"Build Dictionary Index", "BuildDictionaryIndex"},
    {"Move Noteset", "MoveNoteSet"},
    {"Create Audio Control File", "CreateAudioControlFile"},
    {"Convent Bible Text to Old Format", "RevertBibleText"},
}};

namespace {

namespace fs = std::filesystem;
using compiler::toolHooks;

// Tool 5 over the source folder: its start, end and failure in the tools' log, each picture on
// the status line.
class TToolsCrushLog final : public TCrushLog {
 public:
  void Log(const std::string& text, bool isError) override { SysLog(text, isError ? kSysError : kSysInfo); }
  void Status(const std::string& text) override { SysStatus(text); }
};

bool CompressImagesTool() {
  std::string folder = gSystemTools ? gSystemTools->SourcePath : std::string();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  TToolsCrushLog log;
  return CompressImages(folder, log);
}

// The slots start with the routines of this library; later units fill the others.
std::map<std::string, ToolRoutine> BuiltInRoutines() {
  return {{"BuildModule", [] { return BuildModule(); }},
          {"CreateConfigurationSummary", [] { return cdsummary::CreateConfigurationSummary(); }},
          {"BuildNotes", [] { return BuildNotes(); }},
          {"CompressImages", [] { return CompressImagesTool(); }},
          {"ExpandImages", [] { return ExpandImages() == 1; }},
          {"CreateUniqueWordList", [] { return CreateUniqueWordList() == 1; }},
          {"BuildDictionaryIndex", [] { return BuildDictionaryIndex() == 1; }},
          {"MoveNoteSet", [] { return MoveNoteSet() == 1; }},
          {"CreateAudioControlFile", [] { return CreateAudioControlFile(); }},
          {"ConvertText", [] { return ConvertText() == 1; }},
          {"ConvertBibleText", [] { return ConvertBibleText() == 1; }},
          {"ConvertAscii2Ansi", [] { return ConvertAscii2Ansi() == 1; }},
          {"RevertBibleText", [] { return RevertBibleText() == 1; }}};
}

std::map<std::string, ToolRoutine>& Routines() {
  static std::map<std::string, ToolRoutine> routines = BuiltInRoutines();
  return routines;
}

// The tool whose display name an empty slot reports.
const std::map<std::string, int> kRoutineTool = {
    {"BuildModule", 1},          {"BuildNotes", 2},           {"CreateConfigurationSummary", 3},
    {"CompressImages", 5},       {"ExpandImages", 7},         {"ConvertText", 11},
    {"ConvertHtml2Vrn", 12},     {"ConvertBibleText", 13},    {"CreateUniqueWordList", 14},
    {"ConvertAscii2Ansi", 15},   {"BuildDictionaryIndex", 16}, {"MoveNoteSet", 17},
    {"CreateAudioControlFile", 18}, {"RevertBibleText", 19}};

bool CallRoutine(const std::string& name) {
  auto it = Routines().find(name);
  if (it == Routines().end() || !it->second) {
    auto t = kRoutineTool.find(name);
    SysLog(std::string(t == kRoutineTool.end() ? name.c_str() : kToolTable[t->second].DisplayName) + " - this tool has no routine",
           kSysError);
    return false;
  }
  return it->second();
}

bool RunTool(TSystemTools& st) {
  switch (st.CurrentTool) {
    case 0: return true;
    case 1: return CallRoutine("BuildModule");
    case 2: return CallRoutine("BuildNotes") && PlaceNotesOutput();
    case 3: return CallRoutine("CreateConfigurationSummary");
    case 4: {
      // A critical error also fails the notes build; it is said before the failure returns.
      const bool built = CallRoutine("BuildNotes");
      if (st.CriticalError) {
        SysLog("Critical Error. Module NOT COMPILED", kSysError);
        return false;
      }
      // A notes build that failed without a critical error still leaves a work file worth
      // compiling (its log says what went wrong); the tool fails with it all the same.
      SysLog("=======================================", kSysInfo);
      const bool compiled = CallRoutine("BuildModule");
      return built && compiled;
    }
    case 5: return CallRoutine("CompressImages");
    case 7: return CallRoutine("ExpandImages");
    case 9: return CallRoutine("BuildModule");
    case 10:
      if (!CallRoutine("BuildNotes")) return false;
      return st.CriticalError ? false : CallRoutine("BuildModule");
    case 11: return CallRoutine("ConvertText");
    case 12: return CallRoutine("ConvertHtml2Vrn");
    case 13: return CallRoutine("ConvertBibleText");
    case 14: return CallRoutine("CreateUniqueWordList");
    case 15: return CallRoutine("ConvertAscii2Ansi");
    case 16: return CallRoutine("BuildDictionaryIndex");
    case 17: return CallRoutine("MoveNoteSet");
    case 18: return CallRoutine("CreateAudioControlFile");
    case 19: return CallRoutine("RevertBibleText");
    default: return true;
  }
}

std::string WithSlash(std::string p) {
  for (char& c : p)
    if (c == '\\') c = '/';
  if (!p.empty() && p.back() != '/') p += '/';
  return p;
}

std::string FirstWord(const std::string& s) {
  std::istringstream in(s);
  std::string w;
  in >> w;
  return w;
}

bool HasWordNoCase(const std::string& text, const std::string& word) {
  std::istringstream in(text);
  std::string w;
  while (in >> w)
    if (plat::FoldName(w) == plat::FoldName(word)) return true;
  return false;
}

// Batch lines: blanks separate tokens, a double-quoted run is one token.
std::vector<std::string> Tokens(const std::string& line) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    std::string tok;
    if (line[i] == '"') {
      std::size_t e = line.find('"', i + 1);
      if (e == std::string::npos) e = line.size();
      tok = line.substr(i + 1, e - i - 1);
      i = e + 1;
    } else {
      std::size_t e = line.find_first_of(" \t", i);
      if (e == std::string::npos) e = line.size();
      tok = line.substr(i, e - i);
      i = e;
    }
    out.push_back(tok);
  }
  return out;
}

std::string Join(const std::vector<std::string>& tokens) {
  std::string line;
  for (const std::string& t : tokens) {
    if (!line.empty()) line += ' ';
    line += (t.find(' ') != std::string::npos || t.empty()) ? "\"" + t + "\"" : t;
  }
  return line;
}

bool ValidPattern(const std::string& name) {
  if (name.empty()) return false;
  for (unsigned char c : name)
    if (!std::isalnum(c) && c != '_' && c != '&' && c != '*' && c != '?') return false;
  return true;
}

std::string ReplaceDollar(std::string path, const std::string& module) {
  std::size_t p = path.find('$');
  if (p != std::string::npos) path.replace(p, 1, module);
  return path;
}

// A relative path names a place under the control folder; the process's folder never changes.
std::string AgainstControl(const std::string& path, const std::string& controlDir) {
  if (path.empty() || path[0] == '/' || controlDir.empty()) return path;
  return controlDir + path;
}

// Puts Version.$$$ back over Version.Dat however the check ends.
class VersionDatGuard {
 public:
  explicit VersionDatGuard(const std::string& destination) {
    dat_ = plat::ResolvePath(destination + "Version.Dat");
    saved_ = destination + "Version.$$$";
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(dat_, ec))) return;
    fs::remove(saved_, ec);
    active_ = fs::copy_file(dat_, saved_, fs::copy_options::overwrite_existing, ec) && !ec;
  }
  ~VersionDatGuard() {
    if (!active_) return;
    if (::rename(saved_.c_str(), dat_.c_str()) != 0)
      SysLog("Cannot restore " + dat_ + " from " + saved_, kSysError);
  }
  VersionDatGuard(const VersionDatGuard&) = delete;
  VersionDatGuard& operator=(const VersionDatGuard&) = delete;

 private:
  std::string dat_, saved_;
  bool active_ = false;
};

// The run's private work folder, removed with its content at the end. It holds a lock (as a
// swap's staging folder does) for the life of the run, so the next run removes the folders
// of killed runs without touching one a run still uses.
class WorkFolder {
 public:
  // The run's own folder inside parent, which is made when it is missing (a first build
  // names a working folder nobody has made yet).
  bool Make(const std::string& parent) {
    std::error_code ec;
    if (!parent.empty()) fs::create_directories(plat::ResolvePath(parent), ec);
    RemoveLeftovers(WithSlash(parent));
    std::string pattern = WithSlash(parent) + kPrefix + "XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) return false;
    path_ = std::string(buf.data()) + "/";
    // The lock gets its name only once it is held.
    const std::string temp = path_ + ".lock.tmp";
    lock_ = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lock_ < 0 || ::flock(lock_, LOCK_EX | LOCK_NB) != 0 || ::rename(temp.c_str(), (path_ + ".lock").c_str()) != 0) {
      fs::remove_all(path_, ec);
      path_.clear();
      return false;
    }
    return true;
  }
  ~WorkFolder() {
    if (path_.empty()) return;
    std::error_code ec;
    fs::remove_all(path_, ec);
    ::close(lock_);
  }
  const std::string& path() const { return path_; }

 private:
  static constexpr const char* kPrefix = "VrnTools.";
  // The work folders of earlier runs whose lock nobody holds (or, without one, made before
  // this run began).
  static void RemoveLeftovers(const std::string& parent) {
    for (const plat::DirEntry& e : plat::ListFolder(parent)) {
      if (!e.isDir || e.isSymlink || e.name.size() != std::strlen(kPrefix) + 6 || e.name.rfind(kPrefix, 0) != 0) continue;
      if (swapj::Recover(parent + e.name, swapj::RunStart())) StartupLog("Tools: removed the work folder of an earlier run: " + parent + e.name);
    }
  }
  std::string path_;
  int lock_ = -1;
};

void RunBatch(TSystemTools& st) {
  st.UseHistory = false;
  compiler::ToolPaths before{st.SourcePath, st.DestinationPath, st.WorkingPath, st.ControlParms, st.ControlPath};
  std::vector<std::string> parms = Tokens(st.ControlParms);
  ProcessBatch(parms.size() > 1 ? parms[1] : "");
  toolHooks().rememberedPaths->Set(before);
}

}  // namespace

void SetToolRoutine(const std::string& name, ToolRoutine routine) { Routines()[name] = std::move(routine); }
void ResetToolRoutines() { Routines() = BuiltInRoutines(); }

bool TestSpace(const std::string& path, std::int64_t megabytes) {
  return toolHooks().freeSpace->FreeKilobytes(path) / 1024 > megabytes;
}

bool CheckDestinationDirectory(const std::string& path) {
  std::uint8_t tool = gSystemTools ? gSystemTools->CurrentTool : 0;
  if (tool != 1 && tool != 3 && tool != 4 && tool != 5 && tool != 7) return true;
  std::error_code ec;
  return fs::is_directory(plat::ResolvePath(path), ec);
}

bool IsModuleToBeCompiled(const std::string& moduleName) {
  TSystemTools* st = gSystemTools;
  if (!st || st->RequestedTool != 4) return true;
  compiler::ToolEngine& engine = *toolHooks().engine;
  if (!engine.FindActiveModule(moduleName)) return true;
  std::error_code ec;
  std::string text = plat::ResolvePath(WithSlash(st->DestinationPath) + "Text.Dat");
  if (!fs::exists(text, ec)) return true;
  auto textTime = fs::last_write_time(text, ec);
  for (const std::string& f : engine.NoteFileNames(WithSlash(st->SourcePath), moduleName)) {
    std::error_code e2;
    auto t = fs::last_write_time(f, e2);
    if (!e2 && t > textTime) return true;
  }
  return false;
}

void Prepare(TSystemTools& st, int tool, std::int32_t referenceVersion, bool autoRun, bool useHistory) {
  if (tool < 0 || tool >= static_cast<int>(kToolTable.size()) || !*kToolTable[tool].BatchName) tool = 0;
  st.EditErrors.clear();
  DeleteAutoEditList();
  compiler::ToolPaths p = toolHooks().rememberedPaths->Get();
  st.SourcePath = p.source;
  st.DestinationPath = p.destination;
  st.WorkingPath = p.working;
  st.ControlParms = p.controlParms;
  st.ControlPath = p.control;
  st.RequestedTool = static_cast<std::uint8_t>(tool);
  st.ReferenceVersion = referenceVersion;
  st.AutoRun = autoRun;
  st.Caption = std::string("System Tools - ") + kToolTable[tool].DisplayName;
  if (tool == 12) st.Caption += " <" + st.SourcePath + ">";
  st.CheckOnly = tool == 9 || tool == 10;
  st.UseHistory = useHistory && !autoRun;
  if (st.UseHistory)
    for (int slot = 12; slot <= 15; ++slot) st.PathHistories[slot - 12] = toolHooks().history->Load(slot);
}

void Show(TSystemTools& st) {
  gSystemTools = &st;
  SysLogOpen();
  st.FirstShow = true;
  CloseSortFiles();
  st.WorkingPath = WindowsTempDirectory();
  st.Cancelled = false;
}

bool Run() {
  TSystemTools* stp = gSystemTools;
  if (!stp || stp->Running) return false;
  TSystemTools& st = *stp;
  compiler::ToolHooks& h = toolHooks();
  if (st.AutoRun) st.OKEnabled = false;
  // 2
  st.SourcePath = TrimWhite(st.SourcePath);
  st.DestinationPath = TrimWhite(st.DestinationPath);
  st.ControlParms = TrimWhite(st.ControlParms);
  st.ControlPath = TrimWhite(st.ControlPath);
  st.WorkingPath = TrimWhite(st.WorkingPath);
  st.ErrorCount = 0;
  if (st.UseHistory) {
    h.history->Push(12, st.SourcePath);
    h.history->Push(13, st.DestinationPath);
    h.history->Push(14, st.ControlParms);
    h.history->Push(15, st.ControlPath);
  }
  // 3
  if (st.RequestedTool == 1 || st.RequestedTool == 2 || st.RequestedTool == 4) {
    std::string destination = st.DestinationPath.empty() ? st.SourcePath : st.DestinationPath;
    if (!TestSpace(st.WorkingPath, 200)) {
      SysLog("Insufficient Free Working Space, Minimum 200 MB Required.", kSysError);
      return false;
    }
    if (!TestSpace(destination, 50)) {
      SysLog("Insufficient Free Destination Space, Minimum 50 MB Required.", kSysError);
      return false;
    }
  }
  // 4, 12 (a batch line never starts another batch)
  std::vector<std::string> parms = Tokens(st.ControlParms);
  if (!st.BatchRun && !parms.empty() && parms[0] == "batch") {
    RunBatch(st);
    return true;
  }
  // 5
  st.Running = true;
  st.ExitEnabled = false;
  st.SystemLog.clear();
  h.logBox->Show(st.SystemLog);
  if (st.RequestedTool != 12) h.engine->CloseAllModules();
  h.engine->UnloadDictionaries();
  h.engine->SelectMainVersion();
  h.engine->MakeCompileDataSet();
  st.Cancelled = false;
  st.WordRecordCount = st.TotalRecordCount = st.HotRecordCount = 0;
  st.LineNumber = st.VerseLine = st.CurrentVerse = 0;
  CloseSortFiles();
  // 6
  if (st.DestinationPath.empty()) st.DestinationPath = st.SourcePath;
  if (st.ControlPath.empty()) st.ControlPath = st.SourcePath;
  st.SourceDir = WithSlash(st.SourcePath);
  st.DestinationDir = WithSlash(st.DestinationPath);
  st.ControlDir = WithSlash(st.ControlPath);
  h.rememberedPaths->Set({st.SourcePath, st.DestinationPath, st.WorkingPath, st.ControlParms, st.ControlPath});
  st.ControlParameters = st.ControlParms;
  st.ModuleName = parms.empty() ? "" : parms[0];
  st.NoCheck = HasWordNoCase(st.ControlParms, "NoCheck");
  st.NoNumbers = HasWordNoCase(st.ControlParms, "NoNumbers");
  h.engine->VersionClear();
  st.CurrentTool = st.RequestedTool;
  st.CriticalError = false;
  st.NotesCopyright = false;
  st.NotesOutput.clear();
  st.LastError.clear();
  st.FailedStep.clear();
  SysLogOpen();
  bool ok = true;
  WorkFolder work;
  if (!st.ModuleName.empty() && !ValidateModuleAbr(st.ModuleName)) {
    SysLog("Invalid Module Name: " + st.ModuleName, kSysError);
    st.CurrentTool = 0;
    ok = false;
  } else if (!work.Make(st.WorkingPath.empty() ? WindowsTempDirectory() : st.WorkingPath)) {
    SysLog("Cannot create a work folder in " + st.WorkingPath, kSysError);
    st.CurrentTool = 0;
    ok = false;
  }
  st.WorkingDir = work.path();
  // 7: No runs nothing, and the run has failed; Yes makes the folder. A module build (tools 1
  // and 4) makes its destination itself: the new module is built beside it and takes its
  // name, so a folder that is not there yet is simply where the module goes.
  if (st.CurrentTool != 0 && !CheckDestinationDirectory(st.DestinationDir) &&
      (st.CurrentTool == 1 || st.CurrentTool == 4)) {
    std::error_code ec;
    const fs::path destination = fs::path(plat::ResolvePath(st.DestinationDir)).parent_path();
    const std::string parent = destination.parent_path().string();
    if (!parent.empty() && !fs::create_directories(parent, ec) && ec) {
      SysLog("Unable to Create " + parent, kSysError);
      st.FailedStep = "Destination";
      st.CurrentTool = 0;
      ok = false;
    }
  } else if (st.CurrentTool != 0 && !CheckDestinationDirectory(st.DestinationDir)) {
    const std::string question = "Destination Directory not Found: " + st.DestinationDir;
    std::error_code ec;
    if (h.questions->Ask(question, "No Directory") != 6) {
      SysLog(question, kSysError);
      st.FailedStep = "Destination";
      st.CurrentTool = 0;
      ok = false;
    } else if (!fs::create_directories(plat::ResolvePath(st.DestinationDir), ec) && ec) {
      SysLog("Unable to Create " + st.DestinationDir, kSysError);
      st.FailedStep = "Destination";
      st.CurrentTool = 0;
      ok = false;
    }
  }
  // 8
  st.WorkList.clear();
  if (!Userlevel(1) && (st.CurrentTool == 1 || st.CurrentTool == 2 || st.CurrentTool == 5 || st.CurrentTool == 7))
    st.CurrentTool = 0;
  // 9, 10
  try {
    std::optional<VersionDatGuard> keep;
    if (st.CurrentTool == 9 || st.CurrentTool == 10) keep.emplace(st.DestinationDir);
    if (!RunTool(st)) ok = false;
  } catch (const VrnError& e) {
    SysLog(e.what(), kSysError);
    ok = false;
  } catch (const std::exception& e) {
    // A fault of the tool itself: the run ends like any failed one, its work files removed.
    SysLog(std::string("Internal Error: ") + e.what(), kSysError);
    if (st.FailedStep.empty()) st.FailedStep = "Internal";
    ok = false;
  } catch (...) {
    SysLog("Internal Error: unknown exception", kSysError);
    if (st.FailedStep.empty()) st.FailedStep = "Internal";
    ok = false;
  }
  // 11 (the work folder, holding the file named after the module, goes with `work`)
  st.WorkList.clear();
  CloseSortFiles();
  h.engine->FreeCompileDataSet();
  SysLogClose();
  SysLog("Process Completed", kSysInfo);
  st.ExitEnabled = true;
  st.Running = false;
  st.WorkingDir.clear();
  if (st.AutoRun || st.CloseAfterRun) Exit();
  return ok;
}

void Cancel() {
  TSystemTools* st = gSystemTools;
  if (!st) return;
  SysLog("Operation Cancelled", kSysError);
  SysLogClose();
  if (st->Cancelled) {
    if (st->Running)
      st->CloseAfterRun = true;
    else
      Exit();
  }
  if (gSystemTools) st->Cancelled = true;
}

void Exit() {
  TSystemTools* st = gSystemTools;
  if (!st) return;
  compiler::ToolHooks& h = toolHooks();
  if (st->CurrentTool != 12) h.engine->CloseAllModules();
  // A run closed the files at its end: the memory line goes in before they close for good.
  if (Userlevel(1)) {
    if (!st->ToolsLog && !st->ToolsErr) SysLogOpen(false);
    SysLog(GetMemoryStatus(), kSysHeader);
  }
  SysLogClose();
  h.engine->SelectMainVersion();
  if (!st->EditErrors.empty() && !WriteAutoEditList(st->EditErrors))
    SignalContinue("Cannot save " + gUserDataPath + "AutoEdit.Lst");
  st->EditErrors.clear();
  st->Closed = true;
  gSystemTools = nullptr;
}

void ProcessBatch(const std::string& fileName) {
  TSystemTools* stp = gSystemTools;
  if (!stp) return;
  TSystemTools& st = *stp;
  st.BatchRun = true;
  std::string controlDir = WithSlash(TrimWhite(st.ControlPath.empty() ? st.SourcePath : st.ControlPath));
  std::string name = fileName.empty() ? "Batch.Run" : fileName;
  std::vector<std::string> lines;
  {
    std::ifstream in(plat::ResolvePath(AgainstControl(name, controlDir)), std::ios::binary);
    if (!in) {
      SysLog("Batch Load Path not found: " + name, kSysError);
      st.SystemLog.clear();
      toolHooks().logBox->Show(st.SystemLog);
      st.BatchRun = false;
      return;
    }
    std::string line;
    while (std::getline(in, line)) {
      while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
      lines.push_back(line);
    }
  }
  // 2: the "$" in the paths as they were when the batch started
  std::string destinationWithDollar = st.DestinationPath, sourceWithDollar = st.SourcePath;
  // 3, 4
  std::vector<std::string> annotated;
  std::vector<std::vector<std::string>> runs;
  for (const std::string& line : lines) {
    if (!line.empty() && line[0] == '*') continue;
    std::vector<std::string> tokens = Tokens(line);
    if (tokens.size() < 2) continue;
    std::string pattern = FirstWord(tokens[1]);
    if (!ValidPattern(pattern)) {
      SysLog("Invalid Module Name: " + pattern, kSysError);
      continue;
    }
    for (const plat::DirEntry& e : plat::ListFolder(plat::ResolvePath(controlDir), pattern + ".def")) {
      if (e.isDir) continue;
      std::string module = e.name.substr(0, e.name.rfind('.'));
      if (!ValidateModuleAbr(module)) {
        SysLog("Invalid Module Name: " + module, kSysError);
        continue;
      }
      std::vector<std::string> copy = tokens;
      copy[1] = module + tokens[1].substr(pattern.size());
      runs.push_back(copy);
    }
  }
  // 5
  for (std::vector<std::string>& tokens : runs) {
    std::string text = Join(tokens);
    int tool = -1;
    for (int i = 0; i < static_cast<int>(kToolTable.size()); ++i)
      if (*kToolTable[i].BatchName && tokens[0] == kToolTable[i].BatchName) tool = i;
    if (tool < 0) {
      annotated.push_back(text + " ***Batch Command Invalid: " + tokens[0]);
      continue;
    }
    Prepare(st, tool, st.ReferenceVersion, false);
    std::string module = FirstWord(tokens[1]);
    st.ControlParms = tokens[1];
    st.DestinationPath = ReplaceDollar(destinationWithDollar, module);
    st.SourcePath = ReplaceDollar(sourceWithDollar, module);
    if (tokens.size() > 2) st.SourcePath = AgainstControl(tokens[2], controlDir);
    if (tokens.size() > 3) st.DestinationPath = AgainstControl(tokens[3], controlDir);
    if (tokens.size() > 4) st.WorkingPath = AgainstControl(tokens[4], controlDir);
    if (tokens.size() > 5) st.ControlPath = AgainstControl(tokens[5], controlDir);
    else st.ControlPath = controlDir;
    st.CurrentTool = st.RequestedTool;
    std::string destination = WithSlash(st.DestinationPath.empty() ? st.SourcePath : st.DestinationPath);
    if (!CheckDestinationDirectory(destination))
      text += " ***Destination Directory Invalid " + destination;
    else if (IsModuleToBeCompiled(module))
      Run();
    else
      text += " ***Not Compiled, UpToDate already";
    annotated.push_back(text);
    if (gSystemTools != &st) return;  // the dialog closed during the run
  }
  // 6
  st.SystemLog = annotated;
  toolHooks().logBox->Show(st.SystemLog);
  st.BatchRun = false;
}
