#include "shell/startup/leastforms.h"

#include <cstdio>

#include "compiler/maintenance/migrate2.h"
#include "compiler/maintenance/modulestatus_core.h"
#include "engine/catalogue/biblectl.h"
#include "engine/catalogue/notesctl.h"
#include "engine/versions/migrate.h"
#include "foundation/configur.h"
#include "foundation/iolib.h"
#include "foundation/notefolders.h"
#include "foundation/startuplog.h"
#include "foundation/vrntypes.h"
#include "foundation/winsys_files.h"
#include "shell/mainwindow/mainwindow.h"
#include "shell/mainwindow/menumodel.h"

std::string gBibleLandPath;
bool gBibleLandIndex = false;

void InitialClpBrd() {}
void FinalClpBrd() {}
void InitialFloater() {}
void FinalFloater() {}
void HideAllFloatingWindows() {}
void CreateFloatingWindow() {}
void DeleteFloatingWindows() {}
void InitialAudio(bool) {}

void AudioBibleStartupLog() {
  StartupLog("Audio: Audio Not Enabled");
  StartupLog("Audio: Audio Lexicons Disabled");
}

bool IsAudioActive() { return false; }
bool IsAudioBibleEnabled() { return false; }

void EditorBringToFront() {}
bool IsEditorActive() { return false; }
int UpdateSystemDictionaries() { return 0; }


void MigrateModulesToVersionTwo() { Migrate::MigrateModulesToVersionTwo(); }

bool IsModuleListFile() { return ModStat::IsModuleListFile(); }

bool DoSetup() {
  if (gSetupPath.empty()) return false;
  // Said on stderr too: the install source run has no log folder yet.
  const std::string line = "Setup: this build has no setup phase; install source " + gSetupPath + " not used";
  StartupLog(line);
  std::fprintf(stderr, "Vrn: %s\n", line.c_str());
  return true;
}

bool IsPDAInterfaceActive() { return Directory_Exists(gUserDataPath + "PDA/"); }
bool DeletePowerPointTutorialFromHardDrive() { return DirectoryDeleteTree(gProgramPath + "Tutor" + "ENG"); }

bool ShowTutorialMenu() {
  LoadUserConfiguration();
  return !gConfigDoNotShowTutorialMenu;
}

void SetBibleLandPath() {
  TMdiFormFields local;
  TMdiFormFields& f = MdiForm ? MdiForm->f : local;
  FindBibleLandPath(f, gCDPath, gProgramPath);
  gBibleLandPath = f.BibleLandPath;
  gBibleLandIndex = f.BibleLandIndex;
  // File > Open > Bible Stories only where stories were found.
  if (MdiForm && MdiForm->Menu() && MdiForm->Menu()->HasItem(miViewBibleStories))
    MdiForm->Menu()->SetVisible(miViewBibleStories, !f.BibleLandPath.empty());
}
