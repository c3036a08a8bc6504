#include "shell/startup/startup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>

#include "engine/catalogue/biblectl.h"
#include "engine/catalogue/categories.h"
#include "engine/catalogue/modulepaths.h"
#include "engine/codecs/cipher.h"
#include "engine/data/mds.h"
#include "engine/notes/notetext.h"
#include "foundation/config/installplace.h"
#include "engine/enginestate.h"
#include "engine/links/modresources.h"
#include "engine/links/sysdict.h"
#include "engine/notes/notes.h"
#include "engine/text/callayer.h"
#include "engine/versions/migrate.h"
#include "engine/versions/versification.h"
#include "foundation/config/cmdline.h"
#include "foundation/common.h"
#include "foundation/config/configur.h"
#include "foundation/dlltypes.h"
#include "foundation/messages/errors.h"
#include "foundation/messages/help.h"
#include "foundation/files/iolib.h"
#include "foundation/system/jaws.h"
#include "foundation/messages/msgs.h"
#include "foundation/system/screenchars.h"
#include "foundation/text/tools.h"
#include "foundation/messages/startuplog.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "foundation/system/winsys_system.h"
#include "platform/files.h"
#include "platform/hooks.h"
#include "platform/hooks_ext.h"
#include "platform/screenfacts.h"
#include "setup/cd/addcd.h"
#include "setup/cd/copy2hd.h"
#include "setup/maintenance/pdasync.h"
#include "setup/viewers/tutorial.h"
#include "setup/maintenance/dirbkup.h"
#include "setup/maintenance/maintenancehooks.h"
#include "setup/archives/archiveforms.h"
#include "setup/install/language.h"
#include "setup/install/setup.h"
#include "shell/desktops/desktop.h"
#include "shell/startup/autoload.h"
#include "shell/startup/debug.h"
#include "shell/startup/discovery.h"
#include "shell/mainwindow/keyrtns.h"
#include "shell/mainwindow/menumodel.h"
#include "shell/mainwindow/menutable.h"
#include "shell/startup/leastforms.h"
#include "study/clipboard/clpbrd.h"
#include "study/parsing/latinparser.h"
#include "study/parsing/parsing.h"
#include "shell/mainwindow/mainstate.h"
#include "shell/mainwindow/mainwindow.h"
#include "shell/mainwindow/quickstudy.h"
#include "shell/mainwindow/menumodel.h"
#include "shell/mainwindow/menus.h"
#include "shell/startup/modulefolders.h"
#include "shell/mainwindow/seams.h"
#include "shell/mainwindow/toolbar.h"
#include "shell/mainwindow/status.h"
#include "shell/startup/shutdown.h"
#include "shell/startup/strtstat.h"
#include "shell/startup/upkeep.h"

TMainWindowHost* MdiForm = nullptr;
std::string gMenuAccessKeys;
std::function<bool()> gConfigureUserSystemRunner;
std::function<void()> gSetupReadMeRunner;
std::function<void()> gVIFormRunner;

namespace {

constexpr int kMsgNoCrossReferences = 56;
constexpr int kMsgMainVersion = 69;
constexpr int kMsgFileHandles = 70;
constexpr int kMsgFontsAdded = 324;
// Caption, then what a shutdown that asked nothing kept (the kept files as its insert).
constexpr int kMsgKeptWork = 258;
constexpr int kMsgOldModules = 330;
constexpr int kMsgScreenNarrow = 331;
constexpr int kHelpStartupFailed = 52;

void Box(const std::string& text, const std::string& caption) { MessageBox(text, kMsgError, kMsgStylePlain, caption); }

// The maps picture 175 in the first note folder of the first picture module, as a crushed
// ".vrn" file, a ".bmp" or a file without extension.
bool MapsPictureInstalled() {
  std::string stem;
  if (!NotePth(ntIMG, 0, 175, stem) || stem.empty()) return false;
  for (const char* extension : {".vrn", ".bmp", ""})
    if (!plat::ResolvePath(stem + extension).empty() && plat::Attributes(plat::ResolvePath(stem + extension)) >= 0)
      return true;
  return false;
}

std::string CaptionError() {
  const std::string c = plat::hooksExt().mainFields->Caption(plat::kCaptionError);
  return c.empty() ? std::string("Error") : c;
}

void WriteScanKeys(bool all) {
  IniRegistryWrite("ScanForAudioCD", "true");
  IniRegistryWrite("ScanForVrnCD", "true");
  if (!all) return;
  IniRegistryWrite("RebuildSystemLibrary", "true");
  IniRegistryWrite("RebuildSystemDictionary", "true");
}

bool ModuleActive(const std::string& name, TNotePtr* notePtr = nullptr) {
  if (!gBibleCtl || name.empty()) return false;
  const bool found = gBibleCtl->FindActiveModule(name);
  if (found && notePtr) *notePtr = gBibleCtl->GetModuleNotePtr();
  gBibleCtl->EndAccess();
  return found;
}

}  // namespace

std::function<std::string()> gToday = [] { return LocalTimeText("%Y%m%d"); };

// ---- The program's start -------------------------------------------------------------------

std::string MenuAccessKeys() {
  std::string keys = "1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (int c = 0xE0; c <= 0xFF; ++c) keys += static_cast<char>(c);
  for (int c = 0xC0; c <= 0xDF; ++c) keys += static_cast<char>(c);
  return keys;
}

const std::vector<TInitialiser>& UnitInitialisers() {
  static const std::vector<TInitialiser> table = {
      {"InitialVRNTypes", InitialVRNTypes},
      {"InitialDLLTypes", InitialDLLTypes},
      {"InitialBibleDat", InitialBibleDat},
      {"InitialIOLib", InitialIOLib},
      {"InitialBibleCtl", [] { ::InitialBibleCtl(); }},
      {"InitialVrnAdministrator", InitialVrnAdministrator},
      {"InitialDebug", InitialDebug},
      {"InitialClpBrd", InitialClpBrd},
      {"InitialStartUp", InitialStartUp},
      {"InitialDLLInit", InitialDLLInit},
      {"InitialDLLNotes", InitialDLLNotes},
      {"InitialRandom", InitialRandom},
      {"InitialKeyRtns", InitialKeyRtns},
      {"InitialCompileModule", InitialCompileModule},
      {"InitialDirectoryBackup", InitialDirectoryBackup},
      {"InitialFloater", InitialFloater},
      {"InitialPopRtns", InitialPopRtns},
      {"InitialMwpCntrl", [] { gInitialMwpCntrlRoutine(); }},
      {"InitialMigrate", InitialMigrate},
  };
  return table;
}

void RunInitialisers(const std::vector<TInitialiser>& table) {
  for (const TInitialiser& i : table) {
    try {
      i.run();
    } catch (const std::exception& e) {
      StartupLog(std::string("Initial: ") + i.name + " failed: " + e.what());
    }
  }
}

bool InitialVRN() {
  gMenuAccessKeys = MenuAccessKeys();
  RunInitialisers(UnitInitialisers());
  if (!gSetupPath.empty()) SetupJawsClasses("Vrn");
  if (setup::DoSetup(PShutdown)) {
    StartupLog("Phase 1 Initialisation Completed");
    return false;
  }
  InitialAudio(false);
  return true;
}

void InitialStartUp() { OptInit(); }

void GetDefaultColours(std::uint32_t& text, std::uint32_t& third, std::uint32_t& background, int kind) {
  text = 0;
  third = 32768;
  background = kind <= 3 ? 14811135u : (kind == 4 ? 16777215u : 15138790u);
}

void SetDefaultColours() {
  for (int k = 0; k < kColourKinds; ++k)
    GetDefaultColours(gOpt.TextColour[k], gOpt.HighlightColour[k], gOpt.BackgroundColour[k], k);
}

void OptInit() {
  SetDefaultColours();
  SetDefaultFonts();
  gFontNames[0] = gOpt.StandardFontName;
  gOpt.StandardFontChosen = 0;
  gOpt.Printer = "PRN";
  gOpt.PrinterLeftMargin = 6;
  gOpt.PrinterTopMargin = 6;
  gOpt.PrinterLineSize = 65;
  gOpt.PrinterPageSize = 59;
  gOpt.PrinterLineSpacing = 100;
  gOpt.PrinterIndex = -1;
  gDisplayOptions = 0;
  gMainVersion = 0;
}

void OptSave() {
  if (!MdiForm) return;
  EnvDeskTopSave(GetDeskTopPath(MdiForm->f.DeskTopName));
}

std::string ProgramCatalogueStamp() { return gProgramVersion + " " + kProgramDate; }

std::string ProgramFileName() { return gProgramPath + "Vrn"; }

// ---- The driver ---------------------------------------------------------------------------

void NtsInit() {
  if (!gBibleCtl) return;
  for (TNoteType t = 0; t <= 5; ++t) gBibleCtl->SetModuleDefault(t, 0);
}

bool CheckFiles() { return SysSetHandleCount(255) > 30; }

bool Loadmsgs() {
  const std::uint8_t r = LoadMessages(gProgramPath + "Messages." + gOpt.Language);
  bool loaded = r == 0;
  if (!loaded) {
    if (r == 2 && gOpt.Language != "ENG") {
      gOpt.Language = "ENG";
      Box("Message File Corrupted, using English Message File Instead.", "Initialisation");
      const std::uint8_t e = LoadMessages(gProgramPath + "Messages.ENG");
      loaded = e == 0;
      if (!loaded) {
        Box("Unable to Load Message File: " + gProgramPath + "Messages.Eng", "Initialisation");
        if (e == 2) Box("English Message File Corrupted. See Tools.Err", "Initialisation");
      }
    } else {
      Box("Message File Corrupted. See Tools.Err.", "Initialisation");
    }
  }
  if (!loaded) return false;
  std::string line;
  GetMessage(1, line);
  GetMessage(0, line);
  if (line.find("2.00.04") == std::string::npos) {
    Box("Wrong Revision of Message File, Requires 2.00.04", "Initialisation");
    return false;
  }
  return true;
}

void BldMsg() {
  const std::string list = gUserDataPath + "Setup.Del";
  if (File_Exists(list)) {
    TStringList lines;
    LoadFromFile(lines, list, false);
    for (std::size_t i = lines.size(); i-- > 0;)
      if (setup::RemoveSetupLeftover(lines[i])) lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
    if (lines.empty())
      FileDelete(list);
    else
      SaveToFile(lines, list, false);
    FilesDelete(gProgramPath + "Desktop_.90?");
    tutorial::DeletePowerPointTutorialFromHardDrive();
  }
  const std::string fonts = gProgramPath + "Fonts.Win";
  if (File_Exists(fonts) && gFontLoadRoutine(fonts)) FileDelete(fonts);
}

bool SetupWinFirstRun() {
  TMdiFormFields* f = MdiForm ? &MdiForm->f : nullptr;
  if (IsVrnAdministrator()) {
    const bool accepted = gConfigureUserSystemRunner ? gConfigureUserSystemRunner() : true;
    if (!accepted) {
      if (f) f->ConfigurationCancelled = true;
      return false;
    }
    if (f) f->AdministratorRunNumberPending = true;
  } else {
    UpdateUserConfiguration();
    delete gBibleCtl;
    gBibleCtl = new TBibleCtl;
    InitialAudio(false);
  }
  // Every first start builds the system dictionary and library from what is installed.
  IniRegistryWrite("RebuildSystemLibrary", "true");
  IniRegistryWrite("RebuildSystemDictionary", "true");
  if (gConfigScreenReader) {
    if (gVIFormRunner)
      gVIFormRunner();
    else
      StartupLog("Setup: support page for visually impaired users not shown (no forms)");
  }
  BldDir();
  gBibleCtl->DeleteControlFile();
  if (plat::screenFacts()->ScreenWidth() < 1024) {
    std::string text, shown;
    GetScreenCharacteristicsValues(75, text);
    ErrMsgRtn(kMsgScreenNarrow, text, shown);
  }
  gBibleCtl->SetCdRomPath(gCDPath);
  gBibleCtl->SetCdDate(GetCdRomDate());
  gBibleCtl->SetCdType(GetCDRomType());
  gBibleCtl->SetHardDiskPath(gProgramPath);
  gBibleCtl->SetSharedHardDiskPath(gSharedPath);
  gBibleCtl->SetUserHardDiskPath(gUserDataPath);
  gBibleCtl->SetPgm(ProgramCatalogueStamp());
  gBibleCtl->SetSystemInfo("");
  if (gConfigInstallSupplementaryCD) {
    addcd::AddSupplementaryMaterial("");
    gConfigInstallSupplementaryCD = false;
  }
  GetModuleInfo();
  if (!gCDPath.empty()) gBibleCtl->DeleteInactiveEntries();
  if (gBibleCtl->FindModule("Notes") && gBibleCtl->GetModuleTitle().empty())
    gBibleCtl->SetModuleTitle("My Personal Notes");
  gBibleCtl->EndAccess();
  gBibleCtl->SetAlternateTitles();
  MoveTextFilesToUserDirectory();
  ProcessChainIndex();
  AutoLoadModule();
  gBibleCtl->FileSave(gUserDataPath);
  gBibleCtl->FileLoad(gUserDataPath);
  UserIniLog("IniFile");
  if (gBibleCtl->GetModuleTSK() == -1) {
    std::string shown;
    ErrMsgRtn(kMsgNoCrossReferences, "", shown);
  }
  if (!gCDPath.empty() && !File_Exists(gCDPath + "filechk.idx") && gConfigInstallVrnCD2HD && f) f->CopyCDPending = true;
  ZuvurEvuLog(gProgramPath + "Zuvur.Evu" + " After Install or Reset");
  return true;
}

bool SetupWin() {
  TMdiFormFields* f = MdiForm ? &MdiForm->f : nullptr;
  // At every start, for every user: stale font copies and list lines go, and the listed fonts
  // join this program's font database.
  gFontsCleanupRoutine();
  if (ReconfigureSystem()) gBibleCtl->DeleteControlFile();
  if (gBibleCtl->GetControlFileExists()) {
    gBibleCtl->EndAccess();
    if (gBibleCtl->GetPgm() != ProgramCatalogueStamp()) gBibleCtl->SetPgm(ProgramCatalogueStamp());
    CorrectNoteMapCodes();
    if (AutoLoadModule() > 0) {
      gBibleCtl->FileSave(gUserDataPath);
      gBibleCtl->FileLoad(gUserDataPath);
    }
  } else {
    gBibleCtl->EndAccess();
    if (!SetupWinFirstRun()) return false;
  }
  // A module the tools built into the catalogue since the last start is new to this run, as
  // one added here is: the desktop that loads selects it, and from then on it is the user's.
  for (const std::string& m : TakeNewModules()) {
    const bool found = gBibleCtl->FindActiveModule(m);
    gBibleCtl->EndAccess();
    if (!found) continue;
    StartupLog("  New: Module added by the tools " + m);
    maintenanceHost().AddNewModule(m);
  }
  if (IsVrnAdministrator() && f && f->CopyCDPending) {
    copy2hd::RunCopyCD(true);
    ZuvurEvuLog(gProgramPath + "Zuvur.Evu" + " After CD Copy");
  }
  MigrateModulesToVersionTwo();
  BuildSystemDictionaryAndLibrary();
  ShutDownAllDatabases();
  return true;
}

bool WinInit() {
  SetUpSystemHelpPath();
  if (!Loadmsgs()) return false;
  // Said before the forms of a first start that the damage brings back.
  ShowDamagedFileNotices();
  InitialStartupStatus();
  const TOpt saved = gOpt;
  EnvDeskTopSetUp(false);
  if (MdiForm) MdiForm->f.DeskTopName = EnvDeskTopDefaults();
  gOpt = saved;
  BldMsg();
  if (ShowSplashMenu()) ShowOpeningScreen();
  if (MdiForm && MdiForm->f.StartupAborted) return false;
  const bool r = SetupWin();
  if (!CheckFiles()) {
    std::string shown;
    ErrMsgRtn(kMsgFileHandles, "Error Status " + std::to_string(errno), shown);
  }
  if (MdiForm) MdiForm->f.OldModuleReminder = true;
  return r;
}

int PStartUp() {
  try {
    TLanguageTable table;
    if (table.Count() == 0) return -1;
    if (table.Count() > 1 && gLanguagePageRunner) gLanguagePageRunner(table);
    // Closing the page takes the selection too, so the setup messages are set at every start.
    if (!table.Done()) table.CmdOKClick();
  } catch (const VrnError& e) {
    SignalContinue(e.what());
    return -1;
  }
  if (!MakeDir(gUserDataPath)) {
    if (MdiForm) MdiForm->f.StartupAborted = true;
    return -1;
  }
  if (!File_Exists(gUserDataPath + "Desktop.Idt")) RestoreDefaultDesktop(false);
  if (!WinInit()) return -1;
  const int r = VrnInit();
  if (r == 0 && MdiForm) MdiForm->f.SearchText.clear();
  NtsInit();
  return r;
}

void SetMaintenanceMenuStates(TMenuModel& menu) {
  // The debug switch and the module tools are the power user's; the upgrade list's report and
  // What's New only where their files are.
  const bool power = Userlevel(1);
  menu.SetVisibleByName("DebugState", power);
  if (auto* tree = dynamic_cast<TMenuTree*>(&menu)) tree->SetCheckedByName("DebugState", false);
  menu.SetVisibleByName("ToolsSystemTools", power);
  menu.SetEnabledByName("ToolsSystemTools", power);
  menu.SetVisible(miHelpWhatisNew, File_Exists(gProgramPath + "WhatsNew." + gOpt.Language));
  menu.SetVisible(miToolsModuleStatus, IsModuleListFile());
  menu.SetVisible(miToolsPDASync, pdasync::IsPDAInterfaceActive());
  // Without a tutorial file the tutorial menu would open nothing.
  menu.SetVisible(miHelpGettingStartedTutorial, !tutorial::TutorialFile().empty());
  // File > Open > Bible Stories only where stories are installed.
  if (menu.HasItem(miViewBibleStories)) {
    TMdiFormFields found;
    FindBibleLandPath(found, gCDPath, gProgramPath);
    menu.SetVisible(miViewBibleStories, !found.BibleLandPath.empty());
  }
  for (int item : {miToolsCopyCDFilesToDisk, miToolsAddSupplementaryMaterial, miToolsDiagnosticsTestPrinter,
                   miToolsDiagnosticsTestMouse, miToolsDiagnosticsTestAudio, miToolsDiagnosticsTestVGA,
                   miToolsDiagnosticsTestCDRom})
    menu.SetVisible(item, IsAdministrator());
}

void FormShow(TMainWindowHost& window) {
  TMdiFormFields& f = window.f;
  // 1. A program file dated after today means the clock is wrong.
  const std::string fileDate = FileCreationDate(ProgramFileName());
  if (!fileDate.empty() && fileDate > gToday()) {
    Box("System date incorrect: " + LocalTimeText("%B %-d, %Y"), "System Date");
    window.CloseWindow();
    return;
  }
  // 2-4. Run-time state to its defaults.
  MdiForm = &window;
  // The Backup dialog's compression is the desktop's setting: saved and loaded with it.
  archiveforms::BindBackupCompression(&f.BackupCompression);
  f.StartupAborted = false;
  FileDelete(gUserDataPath + "AutoEdit.Lst");
  f.BookMarks.clear();
  NtsInit();
  GetWinColours();
  f.IconSize = 22;
  f.LastWidth = window.WindowWidth();
  f.LastHeight = window.WindowHeight();
  f.PendingDictionary = 12;
  f.EditorRightMargin = 75;
  f.EditorShowRightMargin = false;
  gOpt.EditorTabSize = 8;
  gOpt.EditorMaximumMemoLines = 200;
  f.ShowAlternateVersions = true;
  f.SearchBiblesOnly = true;
  plat::MainWindowFields& fields = *plat::hooksExt().mainFields;
  fields.SetCaption(plat::kCaptionOk, "OK");
  fields.SetCaption(plat::kCaptionQuestion, "Confirm");
  fields.SetCaption(plat::kCaptionError, "Error");
  f.AutomaticPasteIntoWordProcessor = true;
  f.SearchModules.clear();
  gAltVersions = {};
  f.LoadedDictionaries.clear();
  f.CustomCascade.clear();
  f.MissingAssociations.clear();
  f.ListsCreated = true;
  f.ReadyFlag = false;
  f.WordWrap = true;
  f.StandardMenuCaptions = 1;
  f.ShortBookNames = 3;
  SetBibleLandPath();
  f.EditorWrapEditorText = true;
  f.EditorTop = f.EditorLeft = f.EditorWidth = f.EditorHeight = 0;
  f.PrinterModules.clear();
  f.NewModules.clear();
  f.FloatingWindowLookup = true;
  f.DictionaryWidth = -(window.ClientWidth() / 6);
  f.IconToolBar = 2;
  f.ButtonsPerRow = 6;
  f.DebugFlag = false;
  f.AdministratorRunNumberPending = false;
  f.ShowHints = true;
  gConfigScreenReader = false;
  f.DeskTopLoaded = false;
  f.ShowToolBar = true;
  f.PrintCount = 0;
  window.SetBusyCursor(true);
  f.CopyRTFMode = true;
  SetNewWindowFlg(false);
  gResetProgram = 0;
  gFontsAdded = 0;
  f.SourcePath.clear();
  f.DestinationPath.clear();
  f.WorkingPath.clear();
  f.ControlPath.clear();
  f.ControlParm.clear();
  f.CopyCDPending = false;
  // 5-8. The driver.
  MenuInit();
  const int r = PStartUp();
  if (f.ConfigurationCancelled) {
    window.CloseWindow();
    return;
  }
  if (r != 0) {
    window.SetBusyCursor(false);
    if (!f.StartupAborted) {
      TB_Help(kHelpStartupFailed, "");
      MessageBox("FormShow: Initialisation failed; Restart Program <" + gProgramPath + ">", kMsgError, kMsgStylePlain,
                 CaptionError());
      StartupLog("Initialisation Failed; Restart Program");
    }
    if (gBibleCtl) {
      ZuvurEvuLog(gUserDataPath + "Zuvur.Evu" + " File");
      gBibleCtl->DeleteControlFile();
    }
    WriteScanKeys(true);
    window.CloseWindow();
    return;
  }
  // 9-10.
  AddAdditionalVRNDirectoriesToLinkRoots();
  CreateAnnotatedTextControlSet();
  LoadUserConfiguration();
  if (!MenuTitleLoad()) return;
  {
    std::string first, line;
    GetMessage(1, first);  // first line: the product; the third: maps image number and module
    GetMessage(0, line);
    GetMessage(0, line);
    const std::string maps = Tools::Token(line, 2);
    TNotePtr ptr = 0;
    if (ModuleActive(maps, &ptr)) {
      f.MapsNotePtr = ptr;
      f.MapsImageNumber = 0;
      f.MapsEnabled = true;
    } else {
      const std::string digits = line.substr(0, 5);
      TInt number = 22019;
      try {
        if (!digits.empty() && digits.find_first_not_of("0123456789 ") == std::string::npos) number = std::stoi(digits);
      } catch (const std::exception&) {
      }
      f.MapsImageNumber = number;
      f.MapsNotePtr = 0;
      f.MapsEnabled = MapsPictureInstalled();
    }
    // 10. The menu states that depend on what is installed.
    if (TMenuModel* menu = window.Menu()) {
      const bool shame = first.find(':') != std::string::npos;
      menu->SetEnabled(miHelpHallOfShame, shame);
      menu->SetVisible(miHelpHallOfShame, shame);
      menu->SetEnabled(miToolsCopyCDFilesToDisk, plat::hooksExt().audio->AudioBibleOnCDDrive());
      TNoteType testType = 12;
      TNotePtr testPtr = -1;
      TInt testNumber = 0;
      GetTestImage(testType, testPtr, testNumber);
      menu->SetEnabled(miToolsDiagnosticsTestVGA, testType != 12);
      SetMaintenanceMenuStates(*menu);
      menu->SetEnabled(miViewMaps, f.MapsEnabled);
    }
  }
  // 11-13.
  f.WindowMode = 7;
  NtsInit();
  f.ReadyFlag = true;
  f.DisplayOptionsIdle = true;
  gFontNames = {};
  gFontNames[0] = gOpt.FontName;
  gFontNames[1] = "VRNGrk";
  gFontNames[2] = "VRNHeb";
  gFontNames[4] = "BrowalliaUPC";
  TileVrnStyleInitial();
  FormResize();
  // 14-15. The main version: the language's own when installed, else the first plain Bible.
  TNotePtr main = -1;
  if (!ModuleActive(gLanguageFormValue, &main)) {
    main = -1;
    for (TNotePtr p = 0; gBibleCtl && gBibleCtl->FindModuleType(5, p); ++p)
      if (gBibleCtl->GetModuleCode() == 0) {
        main = p;
        break;
      }
    if (gBibleCtl) gBibleCtl->EndAccess();
  }
  gMainVersion = main;
  if (gMainVersion == -1 || !SetMdsPtr(5, gMainVersion, gDisplayOptions, -50)) {
    std::string shown;
    ErrMsgRtn(kMsgMainVersion, "", shown);
    if (gBibleCtl) gBibleCtl->DeleteControlFile();
    WriteScanKeys(false);
    window.CloseWindow();
    return;
  }
  // 16-19.
  SetRng(gMainVersion, f.DefaultRange);
  StatusUpDt();
  window.RefreshButtons();
  window.SetBusyCursor(false);
  CustomInit();
  f.DeskTopName = StartupDeskTop();
  QSFormCreateInit();
  if (IniRegistryRead("LoadDefaultDesktop", 1) != "true") {
    EnvDeskTopSetUp(true);
  } else {
    RestoreDefaultDesktop(false);
    IniRegistryWrite("LoadDefaultDesktop", "false");
  }
  // 18. The display font for whatever sets no font of its own, then the forms' look again.
  DesktopHost().SetDefaultFontName(gOpt.FontName.substr(0, 31));
  DesktopHost().SetFormDefaults();
  f.DeskTopLoaded = true;
  f.ProcessMessagesFlag = true;
  if (f.ShowToolBar && window.ToolBar())
    for (const TButtons& b : f.Buttons)
      if (b.Control) window.ToolBar()->SetButtonVisible(b.Control, true);
  CreateQuickStudyForm();
  InitaliseGreekParsingsCodes();
  AudioEnableMenu();
  StandardShortCuts();
  // 20-23.
  bool showTutorial = false;
  if (gFontsAdded) {
    std::string shown;
    ErrMsgRtn(kMsgFontsAdded, "", shown);
    showTutorial = true;
  } else {
    showTutorial = tutorial::ShowTutorialMenu();
  }
  if (showTutorial) {
    if (tutorial::TutorialFile().empty())
      StartupLog("Tutorial: no tutorial file in " + gProgramPath);
    else if (maintenanceForms().Tutorial)
      maintenanceForms().Tutorial();
    else
      StartupLog("Tutorial: not shown (no forms)");
  }
  if (IsVrnAdministrator()) {
    if (f.Sockets) OpenServerTransportLayer();
    LoadUserConfiguration();
    if (gConfigInstallAudioCD2HD) {
      const std::string caption = window.Menu() ? window.Menu()->Caption(mimnuAudio) : std::string();
      addcd::AddSupplementaryMaterial(caption);
      gConfigInstallAudioCD2HD = false;
      IniRegistryWrite("ScanForAudioCD", maintenanceHost().AudioBibleOnHardDrive() ? "false" : "true");
    }
    SaveUserConfiguration();
  }
  FormResize();
  if (f.AdministratorRunNumberPending) {
    f.AdministratorRunNumberPending = false;
    SetAdministratorRunNumber();
  }
  Spell::UpdateSystemDictionaries();
  f.StartupComplete = true;
  window.FocusWindow();
  LoadDefaultDictionary();
  plat::hooks().progress->End(19);
  ShowUndefinedModules();
  ShowKeptWork();
  window.PostInitialization();
}

void CMInitialization() {
  if (IsServerOpen()) return;
  if (Userlevel(1))
    MessageBox("System Tools Activated.", kMsgInformation, kMsgStylePlain,
               plat::hooksExt().mainFields->Caption(plat::kCaptionInformation));
  if (MdiForm && MdiForm->f.OldModuleReminder) ShowOldModuleMessage();
}

void ShowKeptWork() {
  const std::vector<std::string> kept = TakeKeptWork();
  if (kept.empty()) return;
  std::string files;
  for (const std::string& k : kept) files += (files.empty() ? "" : ", ") + plat::Utf8ToCodePageForDisplay(k);
  TStringList lines;
  GetMessageList(kMsgKeptWork, lines, files);
  if (lines.size() < 2) return;
  MessageBox(lines[1], kMsgInformation, kMsgStylePlain, lines[0]);
}

void ShowDamagedFileNotices() {
  // Lines of the kept-work section: 4 the caption, 5 and 6 the damaged file, 7 and 8 where it
  // went, 9 and 10 what it means for the user's settings.
  constexpr std::size_t kCaption = 4, kFile = 5, kTrash = 7, kRenamed = 8, kMeaning = 9;
  for (const TDamagedFileNotice& n : TakeDamagedFileNotices()) {
    TStringList lines;
    GetMessageList(kMsgKeptWork, lines, "");
    if (lines.size() <= kMeaning + 1) {
      StartupLog("Startup: damaged " + n.file + " not said (message section " + std::to_string(kMsgKeptWork) +
                 " is short)");
      continue;
    }
    const std::size_t kind = n.kind == TDamagedFileKind::Settings ? 0 : 1;
    const auto with = [](std::string line, const std::string& insert) {
      if (const std::size_t at = line.find("%1"); at != std::string::npos)
        line.replace(at, 2, plat::Utf8ToCodePageForDisplay(insert));
      return line;
    };
    std::string text = with(lines[kFile + kind], n.file);
    if (n.where == TSetAside::Trash) text += " " + lines[kTrash];
    if (n.where == TSetAside::Renamed) text += " " + with(lines[kRenamed], n.keptAt);
    text += " " + lines[kMeaning + kind];
    MessageBox(text, kMsgInformation, kMsgStylePlain, lines[kCaption]);
  }
}

void ShowOldModuleMessage() {
  const long now = std::stol(LocalTimeText("%Y%m"));
  const std::string file = FileCreationDate(ProgramFileName());
  long program = now;
  try {
    if (!file.empty()) program = std::stol(file) / 100 + 400;
  } catch (const std::exception&) {
  }
  std::string cdDate = gBibleCtl ? gBibleCtl->GetCDDate() : std::string();
  std::string digits;
  for (char c : cdDate)
    if (c != '/') digits += c;
  long cd = now;
  try {
    const long d = digits.empty() ? 0 : std::stol(digits) / 100;
    cd = d < 198800 ? now : d + 500;
  } catch (const std::exception&) {
  }
  const int run = MdiForm ? MdiForm->f.RunNumber : 0;
  if ((program < now || cd < now) && run % 20 == 0) {
    TStringList lines;
    GetMessageList(kMsgOldModules, lines, "");
    WrapLines(lines);
    ShowTextWindow(cdDate, lines);
  }
  plat::hooks().progress->Status("");
}
