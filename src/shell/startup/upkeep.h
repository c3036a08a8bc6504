// Module folder upkeep: the placeholder modules, the personal notes module, the Latin parser,
// the Bible stories, the users' text modules and old-style folder names. Every decision goes
// to the start-up log.
#pragma once

#include <string>

#include "engine/enginehooks.h"
#include "foundation/basetypes.h"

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
