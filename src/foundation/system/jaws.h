// The screen reader's control file Vrn.jcf: it maps the program's control classes to the
// classes the screen reader knows, and is written into each of its settings folders.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/basetypes.h"

// The 41 lines of the control file.
void BuildJawsControlFile(TStringList& lines);
// A top-level window captioned "JAWS", or a screen reader running in the desktop session.
bool JawsScreenReaderExists();
// The screen reader's settings folders (sorted, each with a trailing '/'); empty without a
// window captioned "JAWS".
TStringList JawsSettingsDirectories();
// The program file of the process that owns a window; empty when the window does not exist.
std::string GetProcessNameFromWnd(std::intptr_t window);
// The program file of a process (both read /proc/<pid>/exe; GetExeTH finds the process in
// the process table first). Empty when it cannot be read.
std::string GetExePS(long processId);
std::string GetExeTH(long processId);
// Writes <folder><name>.jcf into every settings folder that lacks it; true when at least
// one lacked it. Existing files are never overwritten.
bool SetupJawsClasses(const std::string& name);
