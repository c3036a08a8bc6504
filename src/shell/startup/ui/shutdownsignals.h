// SIGTERM and SIGINT end the program as a logout does: through a self-pipe the loop posts
// CMShutDown to the main window, so the orderly shutdown runs.
#pragma once

class TMdiForm;

void InstallShutdownSignals(TMdiForm& window);
