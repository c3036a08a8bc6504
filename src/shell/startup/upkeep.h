// Module folder upkeep: the placeholder modules, the personal notes module, the Latin parser,
// the Bible stories, the users' text modules and old-style folder names. Every decision goes
// to the start-up log.
#pragma once

#include <string>

#include "engine/enginehooks.h"
#include "foundation/basetypes.h"

// A folder replaced whole: the new content was made in staging (beside target); target is
// renamed aside, staging takes its name, and the old content goes. On a failure the old
// target is back in place and staging is removed. Neither path may end in "/".
bool ReplaceFolderFromStaging(const std::string& staging, const std::string& target);
// The hidden folder beside target in which its replacement is made ("." + name + suffix).
std::string StagingFolderFor(const std::string& target, const std::string& suffix);

void DeleteDummyModule(const std::string& name, int step, int last);
void InstallLatinParser();
void CopyBibleLandStories();
void BldDir();
void BldNote(const std::string& name, TInt value, const std::string& folder);
void ProcessChainIndex();
void MoveTextFilesToUserDirectory();
bool MoveTextFileToUserDirectory(const std::string& abbreviation, TNoteType noteType, const std::string& folder);
bool MigrateToNewDirectoryFormat(const std::string& alias);
void RenameBookNameFile(const std::string& folder);
