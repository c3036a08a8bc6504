// Note folders of a notes module: a notes module keeps its note files in numbered folders
// beside the module, named by the note set name and a two-digit number; folder 00 is the
// control folder and also holds the control file (a letter followed by "03000").
#pragma once

#include <functional>
#include <string>

#include "foundation/basetypes.h"

// The catalogue look-up the note file listing needs, installed by the catalogue unit: true
// when the module is in the catalogue, with its folder and alias. The default finds nothing.
using TNoteModuleLookup =
    std::function<bool(const std::string& abbreviation, std::string& folder, std::string& alias)>;
extern TNoteModuleLookup gNoteModuleLookup;
void ResetNoteModuleLookup();

// name + the last two digits of number + 100 ("Notes05"); number -1 gives the name alone.
std::string CreateNoteDirectory(const std::string& name, int number);
// The control folder's name: CreateNoteDirectory(name, 0).
std::string CreateNoteControlDirectory(const std::string& name);

// Steps through the files matching mask in the folders prefix + "00", "03", ..., "99".
// With first set it starts at folder 00 (and clears first); otherwise it goes on from the
// last answer. In folder 00 the control file ends that folder. Answers true with the full
// path (prefix + two digits + "/" + name) in file and the folder in folderNumber, or false
// at the end. Uses the ReadDir iteration, so no other ReadDir loop may run in between.
bool GetNextFileName(bool& first, const std::string& mask, std::string& file, int& folderNumber,
                     const std::string& prefix);

// Every note file of the module: element 0 is the control file's full path ("" when there
// is none), then all files of the numbered folders in GetNextFileName order. Empty when
// the module is not in the catalogue.
void GetNoteFileNames(const std::string& abbreviation, TFileNames& names);
