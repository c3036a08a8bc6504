#include "shell/compilerlinks.h"

#include <memory>

#include "compiler/enginebinding.h"
#include "compiler/toolhooks.h"
#include "compiler/userlinks.h"
#include "foundation/shellrtns.h"
#include "foundation/vrntypes.h"
#include "setup/restorefind.h"
#include "shell/childwin.h"
#include "shell/tiling.h"
#include "shell/upkeep.h"

void InstallCompilerLinks() {
  // The System Tools work on the program's own catalogue and data sets.
  compiler::toolHooks().engine = std::make_unique<compiler::CatalogueEngine>();
  TUserModuleLinks& l = userModuleLinks();
  l.BldNote = [](const std::string& name, TInt value, const std::string& folder) { BldNote(name, value, folder); };
  l.IsInstallModule = [](const std::string& name) { return IsInstallModule(name); };
  l.RefreshNoteWindows = [](TNoteType noteType, TNotePtr) {
    // The window manager tells a note window's note type, not its module: every note window
    // of that type is shown again, this module's among them.
    TChildWindows& windows = ChildWindows();
    int cursor = 0;
    TMdiChild* child = nullptr;
    while (windows.GetChild(cursor, child))
      if (windows.ChildKind(child) == Tiling::ctNTS && windows.ChildNoteType(child) == noteType) windows.FormRefresh(child, 0);
  };
  l.EditFile = [](TNoteType noteType, TNotePtr notePtr, const std::string& fileName) {
    ChildWindows().TB_Edit(1, noteType, notePtr, 0, fileName);
  };
  l.ResetPending = [] { return gResetProgram != 0; };
  l.ShutDownProgram = [] { ShutDownProgram(); };
}
