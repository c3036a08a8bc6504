// The shell's side of user module creation, Compile Module and the System Tools: the tools'
// engine over the program's catalogue, the start-up's note set builder, the installation's
// module names, the note windows and the editor opener.
#pragma once

#include <string>

// Also the System Tools' remembered paths on the main window, and the rename of a user module
// in the tool-bar buttons' commands.
void InstallCompilerLinks();
// The command with its first blank-delimited oldName (any case) made newName.
std::string RenameInCommand(const std::string& command, const std::string& oldName, const std::string& newName);
