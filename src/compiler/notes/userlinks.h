// What user module creation and the Compile Module run need of the shell: the start-up's note
// set builder, the installation's module names, the pop-up menus, the note windows and the
// editor. The shell installs them; each default does nothing and answers "no".
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/basetypes.h"

using TNoteType = std::uint8_t;

struct TUserModuleLinks {
  // The start-up's BldNote: empty note folders of name removed, folder + name + ".Map" made
  // when missing with value as its notes-per-file word.
  std::function<void(const std::string& name, TInt value, const std::string& folder)> BldNote;
  // The name is one of the installation's modules.
  std::function<bool(const std::string& name)> IsInstallModule;
  std::function<void()> PopMenuRefresh;
  // Every open note window of this module is shown again.
  std::function<void(TNoteType noteType, TNotePtr notePtr)> RefreshNoteWindows;
  // The editor opens a text file for the module.
  std::function<void(TNoteType noteType, TNotePtr notePtr, const std::string& fileName)> EditFile;
  // The main window's child windows are closed (the System Tools dialog is shown).
  std::function<void()> CloseAllChildWindows;
  // A program reset is pending: the program is shut down.
  std::function<bool()> ResetPending;
  std::function<void()> ShutDownProgram;
};

// The installed links; every member is callable.
TUserModuleLinks& userModuleLinks();
// The defaults again (tests).
void ResetUserModuleLinks();
