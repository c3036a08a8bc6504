// The editor's loading of a module entry as editable text, which the engine also needs (the
// system dictionary reads every dictionary's word list through it). The editor subsystem
// reaches it from here.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/notes/stringlist.h"
#include "foundation/basetypes.h"

using TNoteType = std::uint8_t;

inline constexpr const char* kPossibleMissingCodes = "***Possible Missing Codes";

// Puts the table blocks of a text into the editor's form; the editor installs it, the
// default leaves the lines as they are.
using TEditTableBlocks = std::function<void(TVerseStringList&)>;
TEditTableBlocks& EditTableBlocksHook();

// Reads the note into lines: mapped from DOS (font-translate mode 1) or through the module's
// character map (mode 3) to Windows characters, every control character but CR and LF shown
// as "%", "***Possible Missing Codes" lines and extra blank lines removed, a dictionary word
// list ("$Index" first) in its edited form. True when the note was read or a control
// character was replaced. With the from-file flag the text file is read as it stands (message
// 88 names a file that cannot be read or is larger than 1 GB), a word list also in its edited
// form. Both end with the tables in the editor's form.
bool Edit_FormLoadTextFile(TVerseStringList& lines, const std::string& fileName, bool fromFile, TNoteType noteType,
                           TNotePtr notePtr, TInt noteNumber, std::uint8_t fontTranslate);

// Puts the table-block hook back (tests).
void ResetEditLoad();
