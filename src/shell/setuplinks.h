// What the setup's restore needs of the shell: the font archive installer.
#pragma once

// Installs the shell's services for the restore (restore::SetRestoreServices).
void InstallSetupLinks();
