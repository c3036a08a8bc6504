// The main window's command handlers, one per menu command.
#include "shell/ui/mdiform.h"

bool TMdiForm::RunCommand(int, const void*) { return false; }
bool TMdiForm::HasCommandHandler(int) const { return false; }
