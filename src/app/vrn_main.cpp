// The program block of Vrn: the exception reporter, the unit starts built so far, shutdown.
#include <cstdio>

#include "compiler/passes.h"
#include "editor/editmsgcheck.h"
#include "engine/catalogue/biblectl_queries.h"
#include "engine/text/callayer.h"
#include "engine/text/engstrings.h"
#include "engine/data/mds.h"
#include "engine/versions/migrate.h"
#include "engine/notes/notes.h"
#include "foundation/configur.h"
#include "foundation/dlltypes.h"
#include "foundation/iolib.h"
#include "foundation/reporter.h"
#include "foundation/vrntypes.h"
#include "foundation/winsys_system.h"

int main(int argc, char** argv) {
  return RunGuarded([] {
    InitialWinSys();
    InitialVRNTypes();
    InitialDLLTypes();
    InitialIOLib();
    InitialVrnAdministrator();
    InitialDLLNotes();
    InitialMigrate();
    InstallEditorMessageFileCheck();
    InstallEngineModuleTextServices();
    InstallDataSetSelector();
    InstallCatalogueQueries();
    InstallEngineServices();
    InstallCompilerPasses();
    std::printf("Vrn %s: unit start-up complete\n", gProgramVersion.c_str());
    VBCloseAll();
    FinalWinSys();
    return 0;
  });
}
