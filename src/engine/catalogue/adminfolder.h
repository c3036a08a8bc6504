// The administrator's user data folder that the program folder's User.Ini names: a value
// any writer of that file chose, so it is taken only as a folder the user already has.
#pragma once

#include <string>

// The stored folder normalised (no ".", "..", doubled delimiters or links, a trailing '/')
// when it is an existing folder the user owns and no system folder, or the installation's
// shared folder; "" with why it is not, else.
std::string UsableAdministratorFolder(const std::string& stored, std::string& why);
// The start-up log's line for the stored folder GetUDPath did not take; "" when it took it or
// none is stored.
std::string RefusedAdministratorFolder();
