#include "compiler/notes/userlinks.h"

#include "foundation/messages/startuplog.h"

namespace {

TUserModuleLinks Defaults() {
  TUserModuleLinks l;
  l.BldNote = [](const std::string& name, TInt, const std::string& folder) {
    StartupLog("BldNote: no note set builder installed for " + folder + name);
  };
  l.IsInstallModule = [](const std::string&) { return false; };
  l.PopMenuRefresh = [] {};
  l.RefreshNoteWindows = [](TNoteType, TNotePtr) {};
  l.EditFile = [](TNoteType, TNotePtr, const std::string& fileName) {
    StartupLog("Edit: no editor for " + fileName);
  };
  l.CloseAllChildWindows = [] {};
  l.ResetPending = [] { return false; };
  l.ShutDownProgram = [] {};
  return l;
}

}  // namespace

TUserModuleLinks& userModuleLinks() {
  static TUserModuleLinks links = Defaults();
  return links;
}

void ResetUserModuleLinks() { userModuleLinks() = Defaults(); }
