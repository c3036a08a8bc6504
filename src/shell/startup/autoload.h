// Installation of the module archives waiting in "AutoLoad.Lst" at start-up.
#pragma once

#include <functional>
#include <string>

#include "foundation/basetypes.h"

// Restores an archive (its first volume's full name) into the destination folder; true on
// success. The default is the setup's archive restore; a test may put another in its place.
using TInstallArchive = std::function<bool(const std::string& archive, const std::string& destination, int flag)>;
extern TInstallArchive gInstallArchive;

// The modules installed by this run, for the main window to open (its NewModules).
extern TStringList gAutoLoadedModules;
// The text of "AutoLoad.Lst" as this run wrote it back (lines not installed yet); empty
// when this run left no list.
extern std::string gAutoLoadListWritten;

// Installs the archives of "AutoLoad.Lst" (after collecting those lying in the temporary,
// program and user data folders) into the program folder when it is writable, else into the
// user data folder, each through a staging folder. An installed archive's volumes are deleted
// only from those three folders (an install source keeps its own); what an archive of the
// setup's install source brings into the program folder joins the setup's manifest. Answers
// the number installed.
TInt AutoLoadModule();

// True when "AutoLoad.Lst" waits in the user data folder and is not the list this run wrote
// back itself (which would otherwise end every start).
bool AutoLoadListWaiting();


void ResetAutoLoad();
