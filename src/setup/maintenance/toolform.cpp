#include "setup/maintenance/toolform.h"

#include <algorithm>

#include "engine/catalogue/biblectl.h"
#include "engine/catalogue/vocabulary.h"
#include "foundation/config/configur.h"
#include "foundation/files/iolib.h"
#include "foundation/messages/msgs.h"
#include "foundation/messages/startuplog.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "platform/files.h"
#include "setup/maintenance/maintenancehooks.h"

namespace toolform {

const TToolRow kToolTable[kTools] = {
    {12, TSource::InputHistory, TBrowse::OpenFile, TSource::Disabled, TBrowse::None},
    {13, TSource::SelectedBibles, TBrowse::Folder, TSource::SelectedNotesTexts, TBrowse::None},
    {14, TSource::RecordModules, TBrowse::None, TSource::OutputHistory, TBrowse::SaveFile},
    {15, TSource::TextModules, TBrowse::None, TSource::Disabled, TBrowse::None},
    {16, TSource::DictionaryTexts, TBrowse::None, TSource::Disabled, TBrowse::None},
    {17, TSource::MovableNoteSets, TBrowse::None, TSource::Disabled, TBrowse::None},
    {18, TSource::InputHistory, TBrowse::OpenFile, TSource::OutputHistory, TBrowse::SaveFile},
    {3, TSource::CdFolder, TBrowse::None, TSource::UserDataFolder, TBrowse::None},
    {19, TSource::SelectedNotesTexts, TBrowse::None, TSource::OutputHistory, TBrowse::Folder},
};

namespace {

bool CodeIn(std::uint8_t code, std::initializer_list<const char*> names) {
  return std::any_of(names.begin(), names.end(),
                     [&](const char* n) { return ConvertToModuleCode(n) == (code & 0x7F); });
}

// The abbreviations of the selected catalogue modules of the note types that pass the test.
std::vector<std::string> Modules(std::initializer_list<TNoteType> types,
                                 const std::function<bool(std::uint8_t code, std::uint8_t db, const std::string& path)>& take,
                                 bool sorted) {
  std::vector<std::string> out;
  if (!gBibleCtl) return out;
  for (TNoteType t : types) {
    for (TNotePtr p = 0; p < gBibleCtl->TypeCount[t]; ++p) {
      if (!gBibleCtl->FindModuleType(t, p)) continue;
      const std::string abbreviation = gBibleCtl->GetModuleAbr();
      const bool ok = gBibleCtl->GetModuleSelected() && !IsInstallationModule(abbreviation) &&
                      take(gBibleCtl->GetModuleCode(), gBibleCtl->GetModuleDBCode(), gBibleCtl->GetModulePath());
      gBibleCtl->EndAccess();
      if (ok) out.push_back(abbreviation);
    }
  }
  if (sorted)
    std::stable_sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
      return CompareFileName(a, b) < 0;
    });
  return out;
}

const std::initializer_list<TNoteType> kNoteSetTypes = {ntGRK, ntHEB, ntTPC, ntNTS, ntVSN};

std::vector<std::string> List(TSource source, bool& enabled) {
  enabled = true;
  switch (source) {
    case TSource::Disabled:
      enabled = false;
      return {};
    case TSource::InputHistory: return maintenanceHost().History(kInputHistory);
    case TSource::OutputHistory: return maintenanceHost().History(kOutputHistory);
    case TSource::SelectedBibles:
      return Modules({ntVSN, ntNTS}, [](std::uint8_t c, std::uint8_t, const std::string&) {
        return CodeIn(c, {"Bible", "NonStdBible", "Apocrypha", "Koran"});
      }, false);
    case TSource::SelectedNotesTexts:
      return Modules({ntNTS, ntVSN}, [](std::uint8_t c, std::uint8_t, const std::string&) {
        return CodeIn(c, {"BibleText", "ApocryphaText", "KoranText"});
      }, false);
    case TSource::RecordModules:
      return Modules(kNoteSetTypes, [](std::uint8_t, std::uint8_t db, const std::string&) { return db == 1; }, true);
    case TSource::TextModules:
      return Modules(kNoteSetTypes, [](std::uint8_t, std::uint8_t db, const std::string&) { return db == 0; }, true);
    case TSource::DictionaryTexts:
      return Modules({ntTPC}, [](std::uint8_t c, std::uint8_t db, const std::string&) {
        return db == 0 && CodeIn(c, {"Dictionary"});
      }, false);
    case TSource::MovableNoteSets:
      if (!IsVrnAdministrator()) return {};
      return Modules(kNoteSetTypes, [](std::uint8_t, std::uint8_t db, const std::string& path) {
        return db == 0 && (gSharedPath.empty() || path.rfind(gSharedPath, 0) != 0);
      }, true);
    case TSource::CdFolder: return {gCDPath};
    case TSource::UserDataFolder: return {gUserDataPath};
  }
  return {};
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Extension(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? "" : name.substr(dot);
}

// Shows a report in the host's viewer and removes it.
void HandOver(const std::vector<std::string>& files) {
  std::vector<std::string> present;
  for (const std::string& f : files)
    if (File_Exists(f)) present.push_back(f);
  if (present.empty()) return;
  maintenanceHost().EditFiles(present, 0);
  for (const std::string& f : present) FileDelete(f);
}

}  // namespace

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::vector<std::pair<std::string, std::string>> PatternPairs(const std::string& input, const std::string& output) {
  std::vector<std::pair<std::string, std::string>> pairs;
  const std::string folder = FolderOf(input), pattern = NameOf(input);
  if (pattern.empty() || pattern.find('/') != std::string::npos) return pairs;
  const std::string outFolder = FolderOf(output), ext = Extension(NameOf(output));
  for (const plat::DirEntry& e : plat::ListFolder(folder.empty() ? "./" : folder, pattern)) {
    if (e.isDir) continue;
    pairs.emplace_back(folder + e.name, outFolder + ExtractFilePrefix(e.name) + ext);
  }
  return pairs;
}

void FormShow(TConversionToolsForm& form) {
  if (!gUserDataPath.empty()) SetPath(gUserDataPath);
  GetMessage(kSection, form.caption);
  for (std::string* s : {&form.inputLab, &form.outputLab, &form.parmsLab, &form.toolsLab}) GetMessage(0, *s);
  CheckExcessMessageLines();
  std::string title;
  GetMessage(kNamesSection, title);
  form.toolNames.assign(kTools, "");
  for (std::string& n : form.toolNames) GetMessage(0, n);
  CheckExcessMessageLines();
  form.tool = -1;
  form.okEnabled = form.browseInputEnabled = form.browseOutputEnabled = false;
  form.inputEnabled = form.outputEnabled = form.parmsEnabled = false;
}

void ToolsClick(TConversionToolsForm& form, int index) {
  if (index < 0 || index >= kTools) return;
  form.tool = index;
  form.okEnabled = true;
  form.browseInputEnabled = form.browseOutputEnabled = false;
  form.inputEnabled = form.outputEnabled = true;
  form.parmsEnabled = false;
  form.inputs.clear();
  form.outputs.clear();
  form.parmsList.clear();
  form.input.clear();
  form.output.clear();
  form.parms.clear();
  const TToolRow& row = kToolTable[index];
  form.inputs = List(row.input, form.inputEnabled);
  form.outputs = List(row.output, form.outputEnabled);
  form.browseInputEnabled = row.browseInput != TBrowse::None;
  form.browseOutputEnabled = row.browseOutput != TBrowse::None;
  if (!form.inputs.empty()) form.input = form.inputs.front();
  if (!form.outputs.empty()) form.output = form.outputs.front();
  if (row.input == TSource::MovableNoteSets && !IsVrnAdministrator()) form.okEnabled = false;
}

bool ExecCommand(TConversionToolsForm& form, int toolIndex, std::vector<std::string>& log) {
  if (toolIndex < 0 || toolIndex >= kTools) return false;
  if (toolIndex == 7 && (gCDPath.empty() || !Directory_Exists(gCDPath))) {
    StartupLog("Conversion Tools: CD Summary needs the program CD");
    return false;
  }
  const std::string err = gUserDataPath + "Tools.Err";
  FileDelete(gUserDataPath + "Tools.Log");
  FileDelete(err);
  TSystemToolRun run;
  run.tool = kToolTable[toolIndex].systemTool;
  run.referenceVersion = maintenanceHost().MainVersion();
  run.source = form.input;
  run.destination = form.output;
  run.parameters = form.parms;
  run.controlPath = gUserDataPath;
  maintenanceHost().RunSystemTool(run);
  if (toolIndex == 0) {
    const std::string html = gUserDataPath + "html.log";
    TStringList lines;
    if (File_Exists(html) && LoadFromFile(lines, html, false)) {
      log.push_back("*" + form.input);
      for (const std::string& l : lines) log.push_back("   " + l);
    }
    FileDelete(html);
    FileDelete(err);
    return true;
  }
  if (toolIndex == 7) {
    const std::string summary = gUserDataPath + "Summary.Txt";
    const bool made = File_Exists(summary);
    if (made) HandOver({summary, err});
    FileDelete(err);
    return made;
  }
  if (File_Exists(err)) {
    HandOver({err});
    return false;
  }
  return true;
}

bool CmdOKClick(TConversionToolsForm& form, const std::function<void()>& pump) {
  if (form.tool < 0 || !form.okEnabled) return false;
  maintenanceHost().MdiCloseAll();
  std::vector<std::string> log;
  form.input = VBTrim(form.input);
  form.output = VBTrim(form.output);
  form.parms = VBTrim(form.parms);
  const std::pair<const std::string*, int> histories[] = {
      {&form.input, kInputHistory}, {&form.output, kOutputHistory}, {&form.parms, kParmsHistory}};
  for (const auto& [text, slot] : histories)
    if (!text->empty()) maintenanceHost().PushHistory(*text, slot);
  std::vector<std::pair<std::string, std::string>> pairs;
  if (form.tool == 0) pairs = PatternPairs(form.input, form.output);
  if (pairs.empty()) pairs.emplace_back(form.input, form.output);
  bool ok = true;
  for (const auto& [in, out] : pairs) {
    if (pump) pump();
    form.input = in;
    form.output = out;
    if (!ExecCommand(form, form.tool, log)) {
      ok = false;
      break;
    }
  }
  if (!log.empty()) {
    const std::string html = gUserDataPath + "html.log";
    if (SaveToFile(TStringList(log.begin(), log.end()), html, true)) HandOver({html});
  }
  form.closed = true;
  return ok;
}

}  // namespace toolform
