// The one check every program or document target of a link passes before it is opened (a
// link of note type 8, the explorer, or 9, the document reader, and the tool-bar buttons).
//
// Module text comes from CDs, shared folders and downloads, so what it names is confined:
// a relative target resolves against the linking module's folder, and the target, with every
// symlink followed, must be an existing file or folder inside one of the module roots. A
// program (execute bit, "#!" or ELF start, .desktop, script or program extension) or a bare
// program name found on PATH opens from module text only after the user said Yes. A target
// of the user's own tool-bar button skips the roots and the question; one a desktop file
// brought (a copied or shared desktop) skips the roots but a program still waits for Yes. Opening always hands an
// argument vector to the launcher (platform/launcher.h): "xdg-open" and the path for
// documents and folders, the program itself for a program.
#pragma once

#include <string>
#include <vector>

#include "foundation/basetypes.h"

enum class TLinkOrigin { ModuleText, UserButton, DesktopFile };

// The module roots that module text may name targets in. The start-up fills the list (the
// program, user data, shared and CD folders and the additional module folders); while it is
// empty the four folder globals of vrntypes.h serve.
extern TStringList gLinkTargetRoots;
TStringList LinkTargetRoots();

// The message section of the question asked before a program named by module text starts.
inline constexpr int kLinkProgramQuestion = 134;

enum class TLinkVerdict { Refuse, Ask, Open };

struct TLinkDecision {
  TLinkVerdict Verdict = TLinkVerdict::Refuse;
  std::string Path;               // the canonical file or folder, or the bare program name
  bool Folder = false;
  std::vector<std::string> Argv;  // what the launcher gets once the verdict allows it
  std::string Reason;             // why a target was refused
};

// A regular file that runs as a program when opened: an execute bit, a "#!" or ELF start,
// or a .desktop, script or program extension.
bool IsExecutableTarget(const std::string& path);

// The decision for one target; looks at the file system, asks nobody, opens nothing.
TLinkDecision CheckLinkTarget(const std::string& target, TLinkOrigin origin, const std::string& moduleFolder,
                              const TStringList& roots);

// Checks the target against LinkTargetRoots(), asks the question when the check wants it
// (No is the default) and starts the launcher. A refusal is written to the start-up log
// under the routine's name. A folder is opened only when folderAllowed. True when started.
bool OpenLinkTarget(const std::string& target, TLinkOrigin origin, const std::string& moduleFolder,
                    const std::string& routine, bool folderAllowed = true);

// Empties gLinkTargetRoots (tests).
void ResetLinkTargets();
