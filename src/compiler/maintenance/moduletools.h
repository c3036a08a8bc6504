// Small System Tools: expanding the crushed pictures of a folder, the word lists of a
// compiled module, the index note of a dictionary, and moving a note set to the shared folder.
// Each reads the dialog's fields from gSystemTools and reports through SysLog; 1 when it did
// its job, 0 when it did not.
#pragma once

#include <string>

#include <cstdint>

#include "foundation/basetypes.h"

// Tool 7: every "*.vrn" of the source folder expanded into its base name (up to and
// including the first ".") + "BMP"; the compressed file is deleted once its picture is in place.
int ExpandImages();
// Tool 14: "<module>.Upr" and "<module>.Lwr" in the destination folder, the module's index words
// by the case of their first letter (Hebrew words reversed). Both lists are replaced together
// or not at all.
int CreateUniqueWordList();
// Tool 16: the dictionary's index note from the bold key of every entry. An unreadable note
// file leaves the stored index as it is.
int BuildDictionaryIndex();
// Tool 17: the text module's note folders (and the map of a notes module) into the shared
// folder, its catalogue path with them; a failed move puts back what moved.
int MoveNoteSet();

struct TMds;
// Makes the data set that was current when a tool started (the run's compile set, which no
// tool closes) current again when the tool ends, so the run frees it.
class TToolDataSet {
 public:
  TToolDataSet();
  ~TToolDataSet();
  TToolDataSet(const TToolDataSet&) = delete;
  TToolDataSet& operator=(const TToolDataSet&) = delete;

 private:
  TMds* saved_;
};

// What tools that touch note files directly do first: writes the note buffer back and empties
// it. False (logged, severity 3) when the buffer could not be written.
bool FlushAndResetNoteBuffer();
// The dialog field without the trailing delimiter the dialog adds to paths.
std::string ToolField(const std::string& field);

// Moves the folders "<alias>NN" (and, for note type 4, "<alias>.Map") from the module's folder
// into `folder` and points the catalogue entry there, the catalogue saved in the user data
// folder: one journaled change, so a failure or a kill at any step leaves the folders and the
// catalogue as they were or as they are after the move. False when nothing was moved.
bool MoveNoteSetFolders(const std::string& abbreviation, std::uint8_t noteType, const std::string& folder);
