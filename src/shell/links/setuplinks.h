// What the setup's restore and the CD and folder maintenance tools need of the shell: the
// font archive installer, the move of a restored text module into the user data folder, and
// the maintenance host (histories, main-window state, stories path, menu item, rich-text
// header, the text viewer for the editor).
#pragma once

// Installs the shell's services for the restore and the maintenance tools.
void InstallSetupLinks();
