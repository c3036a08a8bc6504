// What the setup's restore needs of the shell: the font archive installer and the move of a
// restored text module into the user data folder.
#pragma once

// Installs the shell's services for the restore (restore::SetRestoreServices).
void InstallSetupLinks();
