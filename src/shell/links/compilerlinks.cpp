#include "shell/links/compilerlinks.h"

#include <memory>

#include "compiler/driver/enginebinding.h"
#include "compiler/driver/toolhooks.h"
#include "compiler/notes/userlinks.h"
#include "compiler/notes/usermodules.h"
#include "foundation/text/tools.h"
#include "foundation/system/shellrtns.h"
#include "foundation/vrntypes.h"
#include "setup/archives/restorefind.h"
#include "shell/links/importertool.h"
#include "shell/documents/childwin.h"
#include "shell/mainwindow/keyrtns.h"
#include "shell/mainwindow/mainstate.h"
#include "shell/mainwindow/tiling.h"
#include "shell/startup/upkeep.h"

namespace {

// The five System Tools values the main window keeps between uses (and saves on the desktop).
class WindowPaths : public compiler::RememberedPaths {
 public:
  compiler::ToolPaths Get() override {
    if (MdiForm == nullptr) return own_;
    const TMdiFormFields& f = MdiForm->f;
    return {f.SourcePath, f.DestinationPath, f.WorkingPath, f.ControlParm, f.ControlPath};
  }
  void Set(const compiler::ToolPaths& p) override {
    own_ = p;
    if (MdiForm == nullptr) return;
    TMdiFormFields& f = MdiForm->f;
    f.SourcePath = p.source;
    f.DestinationPath = p.destination;
    f.WorkingPath = p.working;
    f.ControlParm = p.controlParms;
    f.ControlPath = p.control;
  }

 private:
  compiler::ToolPaths own_;
};

// The System Tools' path histories are the main window's input histories (slots 12 to 15).
class WindowHistory : public compiler::History {
 public:
  std::vector<std::string> Load(int slot) override {
    const TStringList& entries = KeyEntries(slot);
    return {entries.begin(), entries.end()};
  }
  void Push(int slot, const std::string& text) override { KeyPush(text, slot); }
};

}  // namespace

std::string RenameInCommand(const std::string& command, const std::string& oldName, const std::string& newName) {
  // The command's ends count as blanks, so a name that starts or ends it is found too.
  const std::string padded = " " + command + " ";
  const std::string folded = Tools::FoldLower(padded), wanted = Tools::FoldLower(" " + oldName + " ");
  const std::size_t at = folded.find(wanted);
  if (oldName.empty() || at == std::string::npos) return command;
  const std::string renamed = padded.substr(0, at) + " " + newName + " " + padded.substr(at + wanted.size());
  return renamed.substr(1, renamed.size() - 2);
}

void InstallCompilerLinks() {
  // The System Tools work on the program's own catalogue and data sets.
  compiler::toolHooks().engine = std::make_unique<compiler::CatalogueEngine>();
  compiler::toolHooks().rememberedPaths = std::make_unique<WindowPaths>();
  compiler::toolHooks().history = std::make_unique<WindowHistory>();
  InstallHtmlImportTool();
  gRenameToolBarCommands = [](const std::string& oldName, const std::string& newName) {
    if (MdiForm == nullptr) return;
    for (TButtons& b : MdiForm->f.Buttons) b.Hypertext = RenameInCommand(b.Hypertext, oldName, newName);
  };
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
  l.CloseAllChildWindows = [] { ChildWindows().MdiCloseAll(); };
  l.ResetPending = [] { return gResetProgram != 0; };
  l.ShutDownProgram = [] { ShutDownProgram(); };
}
