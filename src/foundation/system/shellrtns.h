// Shell, disk-space and request routines of unit common: opening documents and folders
// with the desktop's programs, free disk space, the remembered default folder and the
// requests posted to the main window.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/files/linktarget.h"

// Opens a document with the desktop's program for it. A path beginning "?:" is looked for
// on the drives in the order "cdefghijklmnoprstuvwxzqy". The target then passes the link
// check (foundation/linktarget.h) for its origin: from module text it must lie in the module
// roots, and a program opens only after the user's Yes. A missing file (logged) or a folder
// opens nothing.
void LinkToDocument(const std::string& path, TLinkOrigin origin = TLinkOrigin::ModuleText,
                    const std::string& moduleFolder = "");
// Opens a folder (or a document, under the same check) with the desktop's program for it.
void LinkToWindowsExplorer(const std::string& path, TLinkOrigin origin = TLinkOrigin::ModuleText,
                           const std::string& moduleFolder = "");
// Free kilobytes of the file system that holds the path: a drive path "x:..." through the
// drive table (0 for a drive that does not exist), a native path through the nearest
// existing folder. 64-bit: large disks do not wrap.
std::int64_t FreeHardDriveSpace(const std::string& path);
void SaveDefaultDirectory(const std::string& folder);
void SetDefaultDirectory();
// Posts CMShutDown to the main window.
void ShutDownProgram();
// Posts CMExecuteDictionary to the main window; the argument is not used.
void DoClick(void* menuItem);
// Shows text + " - Dll Error Message <" + the engine's parse-error text + ">". Without a
// parse-error text there is nothing to add: text alone is shown, or, when the caller's own
// message follows (followed), only logged.
void WinError(const std::string& text, bool followed = false);

// True for a file that runs as a program when opened (IsExecutableTarget of the native path).
bool IsProgramFile(const std::string& path);
