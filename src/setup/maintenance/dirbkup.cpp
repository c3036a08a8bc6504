#include "setup/maintenance/dirbkup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "foundation/files/iolib.h"
#include "foundation/messages/msgs.h"
#include "foundation/messages/startuplog.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "foundation/files/trashentry.h"
#include "foundation/files/winsys_files.h"
#include "platform/files.h"
#include "setup/maintenance/folderpaths.h"
#include "setup/maintenance/maintenancehooks.h"

namespace dirbkup {

namespace {

namespace fs = std::filesystem;

// A hand-edited file is still a command list, not a data dump.
constexpr std::int64_t kMaxCommandFileBytes = 64LL * 1024 * 1024;

std::string Fold(const std::string& s) { return plat::FoldName(s); }

std::string NativeOf(const std::string& text) {
  const auto native = plat::CodePageToUtf8(VBTrim(text), 1252);
  return native ? *native : std::string();
}

std::string TextOf(const std::string& native) { return plat::Utf8ToCodePageForDisplay(native, 1252); }

void Show(int message, const std::string& insert) {
  std::string shown;
  ErrMsgRtn(message, insert, shown);
}

bool IsFolder(const std::string& native) {
  struct stat st;
  return ::lstat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The file a copy replaces goes to the trash first, under its own name: a hard link (or a
// copy) beside it is trashed, so the file itself stays whole until the new one takes its place.
bool TrashCopyOf(const std::string& native) {
  struct stat st;
  if (::lstat(native.c_str(), &st) != 0) return true;  // nothing to keep
  if (!S_ISREG(st.st_mode)) return false;              // a copy replaces files only
  const std::size_t slash = native.rfind('/');
  const std::string side = native.substr(0, slash + 1) + "." + native.substr(slash + 1) + ".replaced";
  ::unlink(side.c_str());
  if (::link(native.c_str(), side.c_str()) != 0 && !FileCopyAlways(native, side)) return false;
  if (SendToRecycleBinAs(side, native)) return true;
  ::unlink(side.c_str());
  return false;
}

// A copy over an existing file: the old one is in the trash before the new one replaces it.
// A target already equal to the source (length and time) is left as it is.
bool CopyOver(const std::string& source, const std::string& target, bool damaged) {
  if (!damaged && FileCompare(source, target, true)) return true;
  return TrashCopyOf(target) && FileCopyAlways(source, target);
}

bool MakeFolder(const std::string& native) {
  if (IsFolder(native)) return true;
  if (const int fault = plat::InjectedWriteFault(plat::WriteStep::MakeDir, native)) {
    errno = fault;
    return false;
  }
  std::error_code ec;
  fs::create_directories(native, ec);
  return IsFolder(native);
}

bool Trash(const std::string& native) {
  if (IsFolder(native)) return false;  // Delete is for files; Rd removes an empty folder
  if (const int fault = plat::InjectedWriteFault(plat::WriteStep::Rename, native)) {
    errno = fault;
    return false;
  }
  return SendToRecycleBin(native);
}

enum class TVerb { None, Copy, Delete, MakeFolder, RemoveFolder };

TVerb VerbOf(const std::string& verb) {
  const std::string v = Fold(verb);
  if (v == "copy" || v == "xcopy") return TVerb::Copy;
  if (v == "del" || v == "delete") return TVerb::Delete;
  if (v == "md" || v == "mkdir") return TVerb::MakeFolder;
  if (v == "rd" || v == "rmdir") return TVerb::RemoveFolder;
  return TVerb::None;
}

std::vector<std::string> Roots(const TDirectoryBackupForm& form) { return {NativeOf(form.source), NativeOf(form.target)}; }

void PushBoth(TDirectoryBackupForm& form) {
  maintenanceHost().PushHistory(form.source, kSourceHistory);
  maintenanceHost().PushHistory(form.target, kTargetHistory);
  form.sourceHistory = maintenanceHost().History(kSourceHistory);
  form.targetHistory = maintenanceHost().History(kTargetHistory);
}

}  // namespace

std::string CommandFile() { return gUserDataPath + "Backup.Bat"; }

bool ParseCommand(const std::string& line, TBackupCommand& command) {
  command = {};
  const std::string text = VBTrim(line);
  std::size_t p = text.find(' ');
  command.verb = text.substr(0, p);
  if (command.verb.empty() || command.verb.find('"') != std::string::npos) return false;
  while (p != std::string::npos && p < text.size()) {
    p = text.find_first_not_of(' ', p);
    if (p == std::string::npos) break;
    if (text[p] != '"') {
      if (command.damaged || command.paths.size() != 2 || Fold(text.substr(p)) != Fold("{Damaged}")) return false;
      command.damaged = true;
      break;
    }
    const std::size_t close = text.find('"', p + 1);
    if (close == std::string::npos) return false;
    if (close + 1 < text.size() && text[close + 1] != ' ') return false;
    const auto native = plat::CodePageToUtf8(text.substr(p + 1, close - p - 1), 1252);
    if (!native || native->empty() || command.damaged) return false;
    command.paths.push_back(*native);
    p = close + 1;
  }
  return !command.paths.empty() && command.paths.size() <= 2;
}

std::string ConfinedToRoots(const std::string& path, const std::vector<std::string>& roots) {
  if (path.empty() || path[0] != '/' || plat::HasWildcards(path)) return "";
  const std::string normal = setuppaths::NoSlash(fs::path(path).lexically_normal().string());
  for (const std::string& root : roots) {
    if (root.empty() || root[0] != '/') continue;
    const std::string r = setuppaths::NoSlash(fs::path(root).lexically_normal().string());
    if (normal == r) return "";
    if (normal.compare(0, r.size() + 1, r + "/") != 0) continue;
    const std::string confined = plat::ConfinedPath(r + "/", normal.substr(r.size() + 1));
    if (!confined.empty()) return confined;
  }
  return "";
}

TExecuteResult ExecuteCommands(const TStringList& lines, const std::vector<std::string>& roots,
                               vrnbkup::TBackupEvents& events) {
  TExecuteResult result;
  const std::string total = std::to_string(lines.size());
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    if (VBTrim(line).empty()) continue;
    ++result.lines;
    TBackupCommand c;
    const bool parsed = ParseCommand(line, c);
    const TVerb verb = VerbOf(c.verb);
    if (verb == TVerb::None) {
      Show(kMsgInvalidCommand, c.verb);
      ++result.refused;
      continue;
    }
    std::vector<std::string> paths;
    for (const std::string& p : c.paths) paths.push_back(ConfinedToRoots(p, roots));
    const std::size_t wanted = verb == TVerb::Copy ? 2 : 1;
    const bool confined = std::none_of(paths.begin(), paths.end(), [](const std::string& p) { return p.empty(); });
    if (!parsed || paths.size() != wanted || !confined || (c.damaged && verb != TVerb::Copy)) {
      Show(kMsgInvalidCommand, VBTrim(line));
      ++result.refused;
      continue;
    }
    bool ok = true;
    switch (verb) {
      case TVerb::Delete:
        if (!(ok = Trash(paths[0]))) Show(kMsgDeleteFailed, TextOf(paths[0]));
        break;
      case TVerb::MakeFolder:
        if (!(ok = MakeFolder(paths[0]))) Show(kMsgCreateFolder, TextOf(paths[0]));
        break;
      case TVerb::RemoveFolder:
        if (IsFolder(paths[0]) && DirectoryEmpty(paths[0])) DirectoryDelete(paths[0]);
        break;
      case TVerb::Copy:
        events.Status(total + "/" + std::to_string(n + 1) + " " + TextOf(paths[0]));
        ok = CopyOver(paths[0], paths[1], c.damaged);
        if (!ok) Show(kMsgCopyFailed, TextOf(paths[0]));
        break;
      case TVerb::None:
        break;
    }
    if (!ok) ++result.failed;
    events.Status(total + "/" + std::to_string(n + 1));
    events.Pump();
  }
  return result;
}

// ---- The dialog ---------------------------------------------------------------------------

void FormShow(TDirectoryBackupForm& form) {
  GetMessage(kSection, form.caption);
  form.labels.assign(8, "");
  for (std::string& label : form.labels) GetMessage(0, label);
  CheckExcessMessageLines();
  TMaintenanceHost& host = maintenanceHost();
  const std::vector<std::string> sources = host.History(kSourceHistory), targets = host.History(kTargetHistory);
  form.source = sources.empty() ? std::string() : sources.front();
  form.target = targets.empty() ? std::string() : targets.front();
  for (const std::string& folder : {gSharedPath, gUserDataPath, gProgramPath}) {
    if (folder.empty()) continue;
    host.PushHistory(TextOf(folder), kSourceHistory);
    host.PushHistory(TextOf(folder), kTargetHistory);
  }
  form.sourceHistory = host.History(kSourceHistory);
  form.targetHistory = host.History(kTargetHistory);
  if (VBTrim(form.source).empty()) form.source = TextOf(gUserDataPath);
  if (VBTrim(form.target).empty()) form.target = TextOf(gUserDataPath);
  form.editEnabled = form.execEnabled = File_Exists(CommandFile());
}

void CmdStartClick(TDirectoryBackupForm& form, vrnbkup::TBackupEvents& events) {
  form.cancelEnabled = form.editEnabled = form.execEnabled = false;
  PushBoth(form);
  const std::string source = NativeOf(form.source), target = NativeOf(form.target);
  if (!source.empty() && Directory_Exists(source)) {
    vrnbkup::VrnBackup(MakePath(source), MakePath(target), CommandFile(), form.quick, events, form.lastPlan);
    for (const std::string& item : form.lastPlan.leftOut) StartupLog("DirBackup: Not listed - " + item);
    form.status = std::to_string(form.lastPlan.steps) + " " + form.source;
    if (!form.lastPlan.leftOut.empty())
      form.status += " (" + std::to_string(form.lastPlan.leftOut.size()) + " not listed, see Startup.Log)";
    form.editEnabled = form.execEnabled = File_Exists(CommandFile());
  }
  form.cancelEnabled = true;
}

void CmdEditClick(TDirectoryBackupForm& form) {
  form.closed = true;
  maintenanceHost().EditFiles({CommandFile()}, 3);
}

void CmdExecClick(TDirectoryBackupForm& form, vrnbkup::TBackupEvents& events) {
  form.execEnabled = false;
  TStringList lines;
  const std::int64_t length = FileLength(CommandFile());
  if (length > kMaxCommandFileBytes) {
    Show(kMsgInvalidCommand, TextOf(CommandFile()));
  } else if (length >= 0 && LoadFromFile(lines, CommandFile(), true)) {
    std::stable_sort(lines.begin(), lines.end(), vrnbkup::SortCompare);
    ExecuteCommands(lines, Roots(form), events);
  }
  form.execEnabled = true;
  FileDelete(CommandFile());
  CmdCancelClick(form);
}

void CmdCancelClick(TDirectoryBackupForm& form) {
  PushBoth(form);
  form.closed = true;
}

void SetFolderClick(TDirectoryBackupForm& form, bool source) {
  std::string folder = NativeOf(source ? form.source : form.target);
  BrowseDirectories(folder);
  if (folder.empty()) return;
  (source ? form.source : form.target) = TextOf(folder);
}

}  // namespace dirbkup

void InitialDirectoryBackup() { FileDelete(dirbkup::CommandFile()); }
