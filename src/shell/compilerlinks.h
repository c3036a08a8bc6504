// The shell's side of user module creation, Compile Module and the System Tools: the tools'
// engine over the program's catalogue, the start-up's note set builder, the installation's
// module names, the note windows and the editor opener.
#pragma once

void InstallCompilerLinks();
