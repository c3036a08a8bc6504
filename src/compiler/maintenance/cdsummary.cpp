#include "compiler/maintenance/cdsummary.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>

#include "compiler/driver/syslog.h"
#include "compiler/driver/systemtools.h"
#include "engine/catalogue/vocabulary.h"
#include "engine/versions/dbcontrol.h"
#include "engine/versions/migrate.h"
#include "foundation/common.h"
#include "foundation/files/winsys_files.h"
#include "platform/files.h"

namespace cdsummary {

namespace {

constexpr std::int32_t kUserModuleToolsLimit = 1020000;

std::string Fold(const std::string& s) { return plat::FoldName(s); }
bool Same(const std::string& a, const std::string& b) { return Fold(a) == Fold(b); }
std::string Shown(const std::string& path) { return plat::Utf8ToCodePageForDisplay(path); }

std::string ExtensionOf(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

bool IsNotesName(const std::string& name) {
  for (const char* n : {"greek", "hebrew", "topics", "3topics", "4topics"})
    if (Same(name, n)) return true;
  return false;
}

bool Contains(const TStringList& list, const std::string& name) {
  return std::any_of(list.begin(), list.end(), [&](const std::string& e) { return Same(e, name); });
}

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string Quality(const TDBControl& h) {
  const std::int32_t errors = h.VersionStd.ErrorCount;
  if (errors == 0) {
    const bool userModule = h.VersionExt.Author == "User Generated Module";
    return userModule && h.VersionStd.CompileToolsVersion <= kUserModuleToolsLimit ? "Unknown" : "Excellent";
  }
  if (errors <= 10) return "Good";
  if (errors <= 25) return "***Poor***";
  return "***Awful***";
}

std::string CompileDateOf(const TDBControl& h) {
  const std::size_t n = std::min<std::size_t>(h.VersionStd.CompileDate[0], 8);
  return std::string(reinterpret_cast<const char*>(h.VersionStd.CompileDate + 1), n);
}

std::int64_t DataSize(const std::string& folder) {
  std::int64_t sum = 0;
  for (const char* f : {"Text.Dat", "Xref.Dat"}) {
    const std::int64_t n = FileLength(folder + f);
    if (n > 0) sum += n;
  }
  return sum;
}

}  // namespace

std::string FmtDate(const std::string& text) {
  if (text.size() != 8 || !std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= '0' && c <= '9'; }))
    return text;
  return text.substr(0, 4) + "/" + text.substr(4, 2) + "/" + text.substr(6, 2);
}

std::string FmtToolsVersion(std::int64_t number) {
  std::string digits = std::to_string(number < 0 ? -number : number);
  while (digits.size() < 8) digits += '0';
  if (digits[0] > '5') digits = "0" + digits.substr(0, digits.size() - 1);
  std::string text;
  for (std::size_t i = 0; i < 8; i += 2) text += (i ? "." : "") + digits.substr(i, 2);
  const std::size_t first = text.find_first_not_of('0');
  return first == std::string::npos ? text : text.substr(first);
}

void DeleteDirectory(TStringList& list, const std::string& name) {
  const auto it = std::find_if(list.begin(), list.end(), [&](const std::string& e) { return Same(e, name); });
  if (it != list.end()) list.erase(it);
}

void PutLineSort(TSummary& summary, const std::string& line) {
  summary.queued.emplace_back(summary.currentAbbreviation, line);
}

void LogError(TSummary& summary, const std::string& moduleDirectory, const std::string& message) {
  SysLog("CD Summary - " + Shown(moduleDirectory) + " " + message, kSysError);
  PutLineSort(summary, "*** ERROR *** " + Shown(moduleDirectory) + " " + message);
  PutLineSort(summary, " ");
}

bool ShowDetails(TSummary& summary, const std::string& moduleDirectory, bool fromNotes) {
  TDBControl h;
  // Reading a master's header must not queue the master for migration.
  const TStringList queue = gMigrateQueue;
  const bool read = h.VersionLoad(moduleDirectory, moduleDirectory);
  gMigrateQueue = queue;
  if (!read) {
    SysLog("Unable to Open - " + Shown(moduleDirectory) + "Version.Dat", kSysError);
    return false;
  }
  const TVersionStd& v = h.VersionStd;
  const TVersionExt& e = h.VersionExt;
  summary.currentAbbreviation = e.ModuleShortTitle;
  const std::string date = FmtDate(CompileDateOf(h));
  summary.compileDates.push_back(date + " " + e.ModuleShortTitle + " " + e.ModuleTitle);
  auto put = [&summary](const std::string& line) { PutLineSort(summary, line); };
  if (h.HeaderFormat == 6 || h.HeaderFormat == 7) put("****Version " + std::to_string(h.HeaderFormat) + " Module");
  put("  " + Shown(moduleDirectory));
  put("    Module Name         " + e.ModuleTitle);
  put("    Module Abreviation  " + e.ModuleShortTitle);
  put("    Module Code         " + ConvertFromModuleCode(v.ModuleCode));
  put("    Module Author       " + e.Author);
  put("    Module Copyrightholder - " + e.CopyrightHolder);
  put("    Module Language     " +
      std::string(v.LanguageCode < gLanguageNames.size() ? gLanguageNames[v.LanguageCode] : "Undefined"));
  put("    Module CodePage     " + (v.CodePage < gCodePageNames.size() ? ConvertFromCodePage(v.CodePage) : "*"));
  put("    Module Quality      " + Quality(h) + " Errors = " + std::to_string(v.ErrorCount));
  put(v.WindowsCharSet ? "    Module Charset      WINDOWS ANSI" : "    Module Charset      DOS ASCII");
  if (v.LargeDataBase)
    put("    Module DateBase     Large");
  else if (v.HugeDataBase)
    put(v.StrongsNumbers ? "    Module DataBase     Medium" : "    Module DataBase     Medium (Obsolete)");
  else
    put("    Module DateBase     Compact");
  if (v.CaseSensitive) put("    Module is Case Sensitive");
  if (v.SmartScrolling) put("    Module uses Smart Scrolling");
  put("    Module Compile Date " + date);
  if (v.CompileToolsVersion != 0) put("    Compile Tools Version " + FmtToolsVersion(v.CompileToolsVersion));

  for (TInt n = 126; n >= kFirstHotToken; --n) {
    if (h.GetHotTokens(n) == "\xDF\xFF") {
      LogError(summary, moduleDirectory, " Damaged ANSI File, Recompile");
      break;
    }
  }
  const std::int64_t size = DataSize(moduleDirectory);
  if (size > 0) {
    if (std::find(summary.dataSizes.begin(), summary.dataSizes.end(), size) != summary.dataSizes.end())
      LogError(summary, moduleDirectory, " Identical Files");
    summary.dataSizes.push_back(size);
  }
  const TNoteType type = ModuleCodeToNoteType(v.ModuleCode);
  const bool indexNotNeeded = type == 5 || type == 0 || type == 1 || type == 2;
  const std::string index = moduleDirectory + "Index.Dat";
  const bool hasIndex = File_Exists(index);
  if (fromNotes && !indexNotNeeded && v.ModuleCode != kModuleCodeBook && v.ModuleCode != 8 && !hasIndex)
    LogError(summary, moduleDirectory, " Missing Index.Dat File");
  if (indexNotNeeded && hasIndex) {
    LogError(summary, moduleDirectory, " Redundant Index.Dat File");
    const std::string file = plat::ResolvePath(index);
    if (!IsRegularFile(file) || !SendToRecycleBin(file))
      SysLog("CD Summary - Index.Dat Not Deleted " + Shown(file), kSysWarning);
  }
  put(" ");
  return true;
}

void ShowDirectory(TSummary& summary, const std::string& directory) {
  SysLog("Processing Directory: " + Shown(directory), kSysInfo);
  TStringList notes, batches, subdirectories, textDirectories;
  std::vector<plat::DirEntry> entries = plat::ListFolder(directory);
  std::stable_sort(entries.begin(), entries.end(),
                   [](const plat::DirEntry& a, const plat::DirEntry& b) { return Fold(a.name) < Fold(b.name); });
  for (const plat::DirEntry& entry : entries) {
    const std::string& name = entry.name;
    if (plat::IsHiddenName(name)) continue;
    const std::string path = directory + name;
    const std::string ext = ExtensionOf(name);
    const bool dotted = name.find('.') != std::string::npos;
    if (entry.isDir && !entry.isSymlink) {
      if (IsNotesName(name)) notes.push_back(name);
      if (!dotted && name.rfind("image", 0) != 0) {
        subdirectories.push_back(name);
        if (File_Exists(path + "/Text.Dat")) textDirectories.push_back(name);
      } else if (dotted) {
        SysLog("CD Summary - File Dropped - " + Shown(path), kSysWarning);
      }
      continue;
    }
    if (!entry.isSymlink && Same(ext, "Map") && !Same(name, "Paragrap.Map")) {
      notes.push_back(name.substr(0, name.size() - 4));
    } else if (!entry.isSymlink && name.size() > 5 && name[0] == '_' && Same(ext, "Bat")) {
      batches.push_back(name.substr(1, name.size() - 5));
    } else if (!entry.isSymlink && IsNotesName(name)) {
      notes.push_back(name);
    } else if (name != "bible.dct" && name != "manual.exe") {
      SysLog("CD Summary - File Dropped - " + Shown(path), kSysWarning);
    }
  }

  for (const std::string& name : TStringList(subdirectories)) {
    const std::string path = directory + name + "/";
    if (!plat::ListFolder(path).empty()) continue;
    if (::rmdir(path.c_str()) == 0)
      SysLog("CD Summary - Empty Directory Deleted " + Shown(path), kSysWarning);
    else
      SysLog("CD Summary - Empty Directory Not Deleted " + Shown(path) + " (" + std::strerror(errno) + ")", kSysWarning);
    DeleteDirectory(subdirectories, name);
    DeleteDirectory(textDirectories, name);
    if (Contains(notes, name)) {
      DeleteDirectory(notes, name);
      SysLog("CD Summary - Spurious Notes.Map file " + Shown(directory + name) + ".Map", kSysWarning);
    }
    if (Contains(batches, name)) {
      DeleteDirectory(batches, name);
      SysLog("CD Summary - Spurious Versions.Bat file " + Shown(directory + "_" + name) + ".Bat", kSysWarning);
    }
  }

  summary.report.push_back("Contents of directory " + Shown(directory));
  summary.report.push_back(" ");
  summary.queued.clear();
  std::set<std::string> examined;
  auto examine = [&](const std::string& name, bool fromNotes) {
    if (!examined.insert(Fold(name)).second) return;
    if (ShowDetails(summary, directory + name + "/", fromNotes)) DeleteDirectory(subdirectories, name);
  };
  for (const std::string& name : batches) examine(name, false);
  for (const std::string& name : notes) examine(name, true);
  for (const std::string& name : textDirectories) examine(name, false);

  std::stable_sort(summary.queued.begin(), summary.queued.end(),
                   [](const auto& a, const auto& b) { return Fold(a.first) < Fold(b.first); });
  for (const auto& [key, line] : summary.queued) summary.report.push_back(line);
  summary.queued.clear();
  if (subdirectories.size() > 1) {
    summary.report.push_back("  Unaccounted for Directories");
    summary.report.push_back("");
    for (const std::string& name : subdirectories) summary.report.push_back("  " + Shown(directory + name) + "/");
    summary.report.push_back("");
  }
}

bool CreateConfigurationSummary(const std::string& source, const std::string& destination) {
  SysLog("CD Summary Started", kSysInfo);
  const std::string target = destination + "Summary.Txt";
  plat::AtomicWriter out;
  if (!out.Open(target, plat::AtomicWriter::ReadOnlyTarget::Replace)) {
    SysLog("CD Summary - Unable to open destination file " + Shown(destination), kSysError);
    return false;
  }
  TSummary summary;
  std::vector<plat::DirEntry> entries = plat::ListFolder(source);
  std::stable_sort(entries.begin(), entries.end(),
                   [](const plat::DirEntry& a, const plat::DirEntry& b) { return Fold(a.name) < Fold(b.name); });
  for (const plat::DirEntry& e : entries)
    if (e.isDir && !e.isSymlink && plat::MatchesDosWildcard("Bible*", e.name) && !Same(e.name, "BibleLnd"))
      ShowDirectory(summary, source + e.name + "/");
  summary.report.push_back("");
  summary.report.push_back("Modules Sorted by Compile Date");
  summary.report.push_back("");
  std::stable_sort(summary.compileDates.begin(), summary.compileDates.end(),
                   [](const std::string& a, const std::string& b) { return Fold(a) < Fold(b); });
  summary.report.insert(summary.report.end(), summary.compileDates.begin(), summary.compileDates.end());
  std::string text;
  for (const std::string& line : summary.report) text += line + "\r\n";
  if (!out.Write(text) || !out.Commit()) {
    SysLog("CD Summary - Unable to open destination file " + Shown(destination), kSysError);
    return false;
  }
  SysLog("CD Summary Completed", kSysInfo);
  return true;
}

bool CreateConfigurationSummary() {
  if (!gSystemTools) return false;
  return CreateConfigurationSummary(gSystemTools->SourceDir, gSystemTools->DestinationDir);
}

}  // namespace cdsummary
