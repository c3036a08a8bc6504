#include "compiler/notes/compilemodule.h"

#include <algorithm>

#include "compiler/driver/batch.h"
#include "compiler/bible/deffile.h"
#include "compiler/driver/syslog.h"
#include "compiler/driver/systemtools.h"
#include "compiler/notes/userlinks.h"
#include "engine/catalogue/biblectl.h"
#include "engine/catalogue/categories.h"
#include "engine/catalogue/notesctl.h"
#include "engine/catalogue/vocabulary.h"
#include "engine/links/hypertext.h"
#include "engine/links/sysdict.h"
#include "engine/text/associatedversion.h"
#include "foundation/config/configur.h"
#include "foundation/files/iolib.h"
#include "foundation/messages/msgs.h"
#include "foundation/text/tools.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"

TCompileSettings gCompileSettings;
bool gCompileSettingsSaved = false;

void InitialCompileModule() { gCompileSettingsSaved = false; }

void SaveCompileSettings(const TCompileSettings& settings) {
  gCompileSettings = settings;
  gCompileSettingsSaved = true;
}

std::vector<std::string> CompileModuleRows() {
  std::vector<std::string> rows;
  if (gBibleCtl == nullptr) return rows;
  TInt handle = -1;
  while (gBibleCtl->GetNextModuleHandle(handle)) {
    const TNoteType type = gBibleCtl->GetModuleNoteType();
    if (type != ntGRK && type != ntHEB && type != ntTPC && type != ntNTS) continue;
    if (gBibleCtl->GetModuleDBCode() != 0 || !gBibleCtl->GetModuleSelected()) continue;
    const std::string abr = gBibleCtl->GetModuleAbr();
    if (abr == "SysLib" || abr == "SysDct") continue;
    rows.push_back(abr + " - " + gBibleCtl->GetModuleTitle());
  }
  gBibleCtl->EndAccess();
  std::sort(rows.begin(), rows.end());
  return rows;
}

void RunSystemToolsHeadless(TSystemTools& tools) {
  if (gSystemTools != &tools) return;
  Run();
  if (gSystemTools == &tools) Exit();
}

namespace {

void Message(int id, const std::string& insert, TCompileReport& report) {
  report.messages.emplace_back(id, insert);
  std::string shown;
  ErrMsgRtn(id, insert, shown);
}

// The note pointer when it names an installed Bible version, else -1.
TNotePtr ActiveVersion(TNotePtr version) {
  bool active = false;
  if (version >= 0 && gBibleCtl->FindModuleType(ntVSN, version)) {
    const std::string abr = gBibleCtl->GetModuleAbr();
    gBibleCtl->EndAccess();
    active = gBibleCtl->FindActiveModule(abr) && gBibleCtl->GetModuleNoteType() == ntVSN;
  }
  gBibleCtl->EndAccess();
  return active ? version : -1;
}

std::string FolderOf(const std::string& path) {
  std::string p = path;
  while (!p.empty() && p.back() == '/') p.pop_back();
  const std::size_t cut = p.find_last_of('/');
  return cut == std::string::npos ? std::string("./") : p.substr(0, cut + 1);
}

}  // namespace

TCompileReport CompileModules(const TCompileRequest& request, const TSystemToolsRunner& runner) {
  TCompileReport report;
  if (gBibleCtl == nullptr) return report;
  const bool compile = request.mode == 1;
  const std::string ud = MakePath(gUserDataPath);
  // 1
  for (const char* f : {"Tools.Txt", "Tools.Err", "Tools.Log"}) FileDelete(ud + f);
  TNoteType lastType = 12;
  TNotePtr lastPtr = -1;
  // 2
  for (const std::string& a : request.abbreviations) {
    const std::string c = UserCompiledModuleName(a);
    TCompileSettings checks = request.checks;
    if (compile) checks.CheckStrict = false;
    // 2.1
    if (userModuleLinks().IsInstallModule(c)) {
      Message(86, c, report);
      continue;
    }
    // 2.2
    if (!gBibleCtl->FindActiveModule(a)) {
      gBibleCtl->EndAccess();
      continue;
    }
    gBibleCtl->SetModuleSelected(true);
    const TNoteType type = gBibleCtl->GetModuleNoteType();
    const TNotePtr ptr = gBibleCtl->GetModuleNotePtr();
    const std::uint8_t textCode = gBibleCtl->GetModuleCode();
    const std::string modulePath = gBibleCtl->GetModulePath();
    const std::string controlFile = gBibleCtl->GetModuleNoteControlFile(type);
    const std::string association = gBibleCtl->GetModuleAssociatedBibleVersion();
    const TFontCharSet charSet = gBibleCtl->GetModuleFontCharSet();
    gBibleCtl->EndAccess();
    lastType = type;
    lastPtr = ptr;
    TNoteControl record;
    record.ModuleAbr = a;
    TDefFileTexts texts;
    bool smartScrolling = false;
    std::uint8_t language = 0;
    if (LoadNotesCtl(controlFile, record)) {
      texts.Author = record.Author;
      texts.CopyrightHolder = record.CopyRightHolder;
      texts.Creator = record.Creator;
      texts.CreationDatePlace = record.CreationDatePlace;
      texts.Categories = ConvertToExternalCategories(record.Categories, a);
      smartScrolling = record.SmartScrolling;
      language = record.Language;
    }
    if (type == ntTPC) {
      if (texts.Categories.empty()) {
        Message(39, a, report);
        continue;
      }
      if (compile) IniRegistryWrite("RebuildSystemLibrary", BoolToStr(true));
    }
    // 2.3
    if (type == ntTPC && texts.Author.empty()) {
      Message(35, a, report);
      continue;
    }
    // 2.4
    const std::string directory = FolderOf(modulePath);
    const std::string version = association.empty() ? record.AssociatedBibleVersion : association;
    TNotePtr versionPtr = -1;
    if (!version.empty() && gBibleCtl->FindActiveModule(version) && gBibleCtl->GetModuleNoteType() == ntVSN)
      versionPtr = gBibleCtl->GetModuleNotePtr();
    gBibleCtl->EndAccess();
    // A module that names no version (the personal notes a first start makes) reads its
    // verses in the main version, as the program shows and writes them.
    if (version.empty()) {
      bool substituted = true;
      versionPtr = ActiveVersion(GetAssociatedBibleVersion(type, ptr, substituted));
    }
    if (versionPtr < 0) {
      Message(34, a, report);
      continue;
    }
    if (language != 0) checks.CheckAns = checks.CheckGrammarErrors = false;
    // 2.5
    const std::string def = directory + c + ".def";
    if (checks.CreateControlFile) {
      TDefFileChecks d;
      d.Strict = checks.CheckStrict;
      d.EmbeddedBrackets = checks.AllowImbeddedBrackets;
      d.Orphans = checks.CheckOrphans;
      d.Grammar = checks.CheckGrammarErrors;
      d.AnCheck = checks.CheckAns;
      d.BlankLines = checks.CheckBlanks;
      d.SmartScrolling = smartScrolling;
      BuildDefFile(a, c, directory, charSet, d, texts);
    }
    if (!File_Exists(def)) {
      Message(118, a, report);
      report.stopped = true;
      break;
    }
    // 2.6: the compiled name's folder is the destination only when it holds what this
    // module compiles to; any other active module of that name is left alone.
    std::string destination = ud + c;
    if (gBibleCtl->FindActiveModule(c)) {
      const bool compiled = gBibleCtl->GetModuleDBCode() == 1 &&
                            gBibleCtl->GetModuleCode() == ConvertTextModuleCodeToModuleCode(textCode);
      const std::string path = gBibleCtl->GetModulePath();
      gBibleCtl->EndAccess();
      if (!compiled) {
        Message(65, c, report);
        if (checks.CreateControlFile) FileDelete(def);
        continue;
      }
      destination = path;
    } else {
      gBibleCtl->EndAccess();
    }
    while (destination.size() > 1 && destination.back() == '/') destination.pop_back();
    if (!Directory_Exists(destination) && !MakeDir(destination)) {
      if (checks.CreateControlFile) FileDelete(def);
      report.stopped = true;
      break;
    }
    TSystemTools tools;
    Prepare(tools, compile ? 4 : 10, versionPtr, true);
    tools.SourcePath = directory;
    tools.DestinationPath = destination;
    tools.ControlParms = c;
    tools.ControlPath = directory;
    Show(tools);
    tools.CompileDialogRun = true;
    SysLog("Processing Module: " + a, kSysHeader);
    // 2.7
    if (request.forceCompile || IsModuleToBeCompiled(c)) {
      report.run.push_back(a);
      (runner ? runner : RunSystemToolsHeadless)(tools);
    } else {
      SysLog("Module " + a + " not compiled. Already updated.", kSysHeader);
    }
    if (gSystemTools == &tools) Exit();
    // 2.8
    if (compile) {
      FileDelete(ud + "AutoEdit.Lst");
      if (gBibleCtl->FindActiveModule(c)) gBibleCtl->SetModuleSelected(true);
      gBibleCtl->EndAccess();
    }
    if (checks.CreateControlFile) FileDelete(def);
  }
  // 3
  if (File_Exists(ud + "Tools.Err") && FileRename(ud + "Tools.Err", ud + "Tools.Txt")) {
    userModuleLinks().EditFile(lastType, lastPtr, ud + "Tools.Txt");
    report.editedToolsTxt = true;
  } else if (userModuleLinks().ResetPending()) {
    userModuleLinks().ShutDownProgram();
  }
  FileDelete(ud + "Tools.Log");
  if (compile) BuildSystemDictionaryAndLibrary();
  return report;
}

std::vector<std::string> SelectToolRows(bool powerUser, int& selected) {
  std::vector<std::string> rows;
  selected = -1;
  if (!powerUser) return rows;
  for (int n = 1; n <= 19; ++n) {
    std::string name = kToolTable[static_cast<std::size_t>(n)].DisplayName;
    if (name.empty()) continue;
    if (name[0] == '*') name.erase(0, 1);
    if (n == 4) selected = static_cast<int>(rows.size());
    rows.push_back(std::to_string(n) + " " + name);
  }
  return rows;
}
