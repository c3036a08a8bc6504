// Shell, disk-space and request routines of unit common: opening documents and folders
// with the desktop's programs, free disk space, the remembered default folder and the
// requests posted to the main window.
#pragma once

#include <cstdint>
#include <string>

// Opens a document with the desktop's program for it. A path beginning "?:" is looked for
// on the drives in the order "cdefghijklmnoprstuvwxzqy". Program files (a .desktop file, a
// file beginning "#!" or with the ELF mark) are never opened; the refusal is logged.
void LinkToDocument(const std::string& path);
// Opens a folder (or a document, under the same rules) with the desktop's program for it.
void LinkToWindowsExplorer(const std::string& path);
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
// Shows text + " - Dll Error Message <" + the engine's parse-error text + ">".
void WinError(const std::string& text);

// True for a file the document opener must not be handed (see LinkToDocument).
bool IsProgramFile(const std::string& path);
