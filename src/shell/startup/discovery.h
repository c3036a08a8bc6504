// Module discovery: the catalogue rebuilt from the module folders on the first run, after
// Reset Program or a reconfiguration. Every decision goes to the start-up log with its tag.
#pragma once

#include <string>

#include "engine/enginehooks.h"
#include "foundation/basetypes.h"

struct TBasicModule {
  const char* name;
  int step, last;
  std::uint8_t code;
  int radix;
  TNoteType noteType;
  const char* cdFolder;
};
extern const TBasicModule BasicModuleTable[16];
extern const int NoteDirectorySuffixes[14];
// The one sub-folder name the scan passes over.
extern const char* const kDiscoveryExcludedFolder;
// The program catalogue stamp's date.
extern const char* const kProgramDate;

// The reference-works folders found, appended to folders.
void GetReferenceWorks(TStringList& folders);
// Finds one note directory of name in the working list, removes it and resolves "???" in
// name from it; false when none matches.
bool CheckDirectories(TStringList& list, std::string& name, int step, int last);
bool CheckDBFiles(const TStringList& list, const std::string& name, char kind);
// 0..6: how a compiled module just read (the current data set) stands to the catalogue.
int CheckUpdate(const std::string& abbreviation, const std::string& folder);
// Copies a newer module from source into target through a staging folder.
bool UpdateModule(const std::string& abbreviation, const std::string& source, const std::string& target);
// Examines the folder of entry 0 (the caller removes it).
void GetDirectoryContents(TStringList& folders, bool first);
// The phase-2 setup run of a rebuild; always true.
bool GetModuleInfo();
// A catalogue loaded from its files: a note map whose code came from its name under the old
// rule (a "TSK" map as "Notes", any other as "Xrefs") gets the code the rebuild now gives.
void CorrectNoteMapCodes();
// The folders the last GetModuleInfo scanned, each ending in "/".
extern TStringList gScannedFolders;
// The CD set folders the CD options chose, the user language's first (none without a CD);
// gCDOption of them are scanned.
extern TStringList gCDDirectories;
