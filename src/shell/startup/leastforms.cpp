#include "shell/startup/leastforms.h"

#include "compiler/maintenance/migrate2.h"
#include "compiler/maintenance/modulestatus_core.h"
#include "engine/catalogue/biblectl.h"
#include "engine/catalogue/notesctl.h"
#include "engine/versions/migrate.h"
#include "foundation/config/configur.h"
#include "foundation/files/iolib.h"
#include "foundation/files/notefolders.h"
#include "foundation/messages/startuplog.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "shell/mainwindow/mainwindow.h"
#include "shell/mainwindow/menumodel.h"

std::string gBibleLandPath;
bool gBibleLandIndex = false;



void MigrateModulesToVersionTwo() { Migrate::MigrateModulesToVersionTwo(); }

bool IsModuleListFile() { return ModStat::IsModuleListFile(); }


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
