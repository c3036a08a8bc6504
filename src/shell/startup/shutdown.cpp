#include "shell/startup/shutdown.h"

#include <exception>

#include "engine/links/mediahooks.h"
#include "engine/catalogue/biblectl.h"
#include "engine/catalogue/categories.h"
#include "engine/links/dictionary.h"
#include "engine/text/callayer.h"
#include "foundation/files/iolib.h"
#include "foundation/messages/msgs.h"
#include "foundation/messages/startuplog.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "platform/hooks.h"
#include "platform/hooks_ext.h"
#include "setup/archives/archiveforms.h"
#include "shell/mainwindow/keyrtns.h"
#include "shell/startup/leastforms.h"
#include "shell/mainwindow/mainstate.h"
#include "shell/documents/mdictl.h"
#include "shell/mainwindow/quickstudy.h"
#include "shell/mainwindow/seams.h"
#include "shell/startup/strtstat.h"
#include "shell/documents/floater.h"
#include "study/clipboard/clpbrd.h"
#include "study/parsing/latinparser.h"

std::function<void(const std::string&)> gShutdownProbe;

namespace {

constexpr int kMsgEditorOpen = 138;

struct Step {
  const char* name;
  bool needsWindow;  // part of step 2: only while the main window exists
  std::function<void()> run;
};

void SaveDesktop() {
  TMdiFormFields& f = MdiForm->f;
  if (!f.ReadyFlag || !f.DeskTopLoaded) return;
  const std::string path = GetDeskTopPath(f.DeskTopName);
  if (!path.empty() && !IsFileReadOnly(path)) EnvDeskTopSave(path);
}

void DeleteCatalogueFiles() {
  gBibleCtl->DeleteControlFile();
  for (const char* f : {"Zuvur.Evu", "Bible.Ctl", "Bible.Ext"}) FileDelete(gUserDataPath + f);
  gResetProgram = 0;
}

const std::vector<Step>& Steps() {
  static const std::vector<Step> steps = {
      {"LockSynchronize", false, [] { LockSynchronize(); }},
      {"MigrateModulesToVersionTwo", true, [] { MigrateModulesToVersionTwo(); }},
      {"DesktopSave", true,
       [] {
         TMdiFormFields& f = MdiForm->f;
         if (!f.ReadyFlag) return;
         SaveDesktop();
         f.ReadyFlag = false;
         MdiCloseAll();
       }},
      {"UnloadDictionaries", true,
       [] {
         if (!MdiForm->f.ListsCreated) return;
         UnloadDictionaries();
         MdiForm->f.LoadedDictionaries.clear();
       }},
      {"FreeWindowLists", true,
       [] {
         TMdiFormFields& f = MdiForm->f;
         f.PrinterModules.clear();
         f.CustomCascade.clear();
         f.SearchModules.clear();
         f.BookMarks.clear();
         f.ButtonFunctionNames.clear();
         f.MissingAssociations.clear();
         f.ListsCreated = false;
       }},
      {"QSFormDestroy", true, [] { QSFormDestroy(); }},
      {"DeleteFloatingWindows", true, [] { MdiForm->DeleteFloatingWindows(); }},
      {"MultiMediaClose", true, [] { MediaHooks().MultiMediaClose(); }},
      {"NewModules", true, [] { MdiForm->f.NewModules.clear(); }},
      {"CloseServerTransportLayer", true, [] { CloseServerTransportLayer(); }},
      {"SaveStartupLogFile", true, [] { SaveStartupLogFile(); }},
      {"ReleaseMainWindow", true,
       [] {
         archiveforms::BindBackupCompression(nullptr);
         MdiForm = nullptr;
       }},
      {"KeyEnd", false, [] { KeyEnd(); }},
      {"VerseLists", false,
       [] {
         gVerseList = {};
         gUserVerseList = {};
       }},
      {"VrnEnd", false, [] { VrnEnd(); }},
      {"Catalogue", false,
       [] {
         if (gResetProgram)
           DeleteCatalogueFiles();
         else
           gBibleCtl->FileSave(gUserDataPath);
       }},
      {"FreeCatalogue", false,
       [] {
         delete gBibleCtl;
         gBibleCtl = nullptr;
       }},
      {"AltVersions", false, [] { gAltVersions = {}; }},
      {"FinalMsgs", false, [] { FinalMsgs(); }},
      {"FinalBibleDat", false, [] { FinalBibleDat(); }},
      {"VBCloseAll", false, [] { VBCloseAll(); }},
      {"FinalFloater", false, [] { FinalFloater(); }},
      {"FinalStartupStatus", false, [] { FinalStartupStatus(); }},
      {"FinalClpBrd", false, [] { FinalClpBrd(); }},
  };
  return steps;
}

}  // namespace

void SaveDesktopBeforeExit() {
  if (!MdiForm) return;
  SaveDesktop();
  MdiForm->f.ReadyFlag = false;
}

std::vector<std::string> ShutdownStepNames() {
  std::vector<std::string> names;
  for (const Step& s : Steps()) names.push_back(s.name);
  return names;
}

void PShutdown() {
  if (!gBibleCtl) return;
  const bool window = MdiForm != nullptr;
  bool reported = false;
  for (const Step& s : Steps()) {
    if (s.needsWindow && !window) continue;
    try {
      if (gShutdownProbe) gShutdownProbe(s.name);
      s.run();
    } catch (const std::exception& e) {
      StartupLog(std::string("Shutdown: ") + s.name + " failed: " + e.what());
      if (!reported) {
        reported = true;
        const std::string caption = plat::hooksExt().mainFields->Caption(plat::kCaptionError);
        MessageBox("FormClose: Error closing program, forced Shutdown in Progress", kMsgError, kMsgStylePlain,
                   caption.empty() ? std::string("Error") : caption);
      }
    }
  }
}

bool FormClose(TMainWindowHost&) {
  // A reading in progress stops first: otherwise it keeps the program from closing.
  SetAudioInterruptFlg();
  if (IsAudioActive()) return false;
  if (IsEditorActive()) {
    // Refused: the program goes on and nothing is closed; the editor's own close later ends
    // only the editor.
    std::string shown;
    ErrMsgRtn(kMsgEditorOpen, "", shown);
    return false;
  }
  PShutdown();
  return true;
}
