// SIGTERM and SIGINT end the program as a logout does, whatever it is doing: through a
// self-pipe the loop answers every open form with Cancel (and every later one), ends the event
// loops, and after the main loop the editor's unsaved text is kept and the main window closed,
// so the orderly shutdown runs. A process still alive ten seconds after the signal ends there.
#pragma once

class TMdiForm;

void InstallShutdownSignals(TMdiForm& window);
// After the main loop: when a signal ended it, the editor's unsaved text kept (editor.h), the
// editor closed and the main window closed.
void FinishSignalledShutdown(TMdiForm& window);
