// The notes control file of a text-database module (and of a compiled module that carries
// notes): lines "key=value" naming the module's abbreviation, kind, fonts, codes, language,
// people and categories. Its name is the module's notes control folder + the note type's
// suffix letter + "03000".
#pragma once

#include <cstdint>
#include <string>

#include "engine/catalogue/vocabulary.h"
#include "foundation/basetypes.h"

struct TNoteControl {
  std::string ModuleAbr;
  TNoteType NoteType = 4;
  std::string FontName;
  std::uint8_t FontStyle = 0;
  TFontCharSet FontCharSet = 1;
  std::string FixedFontName;
  TInt Radix = 50;
  std::uint8_t FontTranslate = 2;  // 1 DOS text, 2 none, 3 through Fonts.Map
  std::uint8_t ModuleCode = 6;
  TInt ModuleNoteIndex = 0;
  std::string AssociatedBibleVersion;
  std::uint8_t CodePage = 0;
  bool StrongsNumbers = false;
  bool FootNotes = false;
  bool Variants = false;
  bool LargeDatabase = false;
  bool ReverseDisplay = false;
  bool CaseSensitive = false;
  bool SmartScrolling = false;
  std::uint8_t Language = 0;
  std::string Author;
  std::string Title;
  std::string CopyRightHolder;
  std::string Creator;
  std::string CreationDatePlace;
  TCategories Categories;
};

// The defaults of every field but the abbreviation, which stays as it was.
void InitNotesCtl(TNoteControl& record);
// True when the file was read and converted. An unreadable file leaves the record as it
// was; a line without "=" is reported and ends the reading (what was read is used); a key
// that is not one of the 27 fails; a value that does not convert shows message 83 and fails.
bool LoadNotesCtl(const std::string& fileName, TNoteControl& record);
// The 26 lines of the file ("TopicBookType=" is never written); raises on a code outside its
// table.
TStringList NotesCtlLines(const TNoteControl& record);
// Writes the 26 lines, creating the folder; the old file stays whole when that fails.
bool SaveNotesCtl(const std::string& fileName, const TNoteControl& record);
