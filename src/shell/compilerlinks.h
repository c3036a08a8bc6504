// The shell's side of user module creation and Compile Module: the start-up's note set
// builder, the installation's module names, the note windows and the editor opener.
#pragma once

void InstallCompilerLinks();
