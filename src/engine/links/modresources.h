// Module resource routines of unit common: a module's own files in its notes folder
// (pictures "i00007.*", multimedia files "m00007.*", the read-me "<ABR>.doc" and the rights
// notice "Copyrite.Dat"), small catalogue questions about modules, the main window's
// window-tab modules, finding a text in a rich-edit box and re-registering a module from its
// version header. Every catalogue look-up ends with EndAccess.
//
// The multimedia window, the sound player and the text viewer are reached through
// engine/mediahooks.h. Read-me files and rights notices are shown as plain text.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/basetypes.h"

using TNoteType = std::uint8_t;

inline constexpr TInt kTestImageNumber = 193;
inline constexpr const char* kRightsNoticeFile = "Copyrite.Dat";

// Notes folder + "i" + five digits, without extension, when a file of that stem exists
// (any extension); else empty (also for a module the catalogue lacks, and for a number
// outside 0 to 99999, which five digits cannot name).
void GetImagePath(TNoteType noteType, TNotePtr notePtr, TInt number, std::string& path);
// The full name of the first file, by name without case, matching notes folder + "m" +
// five digits + ".*"; else empty (as for a picture number outside 0 to 99999).
void GetMultiMediaPath(TNoteType noteType, TNotePtr notePtr, TInt number, std::string& path);
// The module's multimedia file, else the fallback module's, in the multimedia window.
void ShowMultiMedia(TNoteType noteType, TNotePtr notePtr, TNoteType fallbackType, const std::string& title,
                    TInt number, TNotePtr fallbackPtr);
// Closes the multimedia window; a wave file plays without a window when the sound player
// takes it, anything else is shown. A failure reports "Invalid WAV format file: " + path.
void SoundPlayer(TNoteType noteType, TNotePtr notePtr, TNoteType fallbackType, const std::string& title,
                 TInt number, TNotePtr fallbackPtr);

// The read-me of the selected entry of a module list (abbreviation = its first token): the
// notes folder's "<ABR>.doc", else its "Copyrite.Dat", else empty; empty as well when nothing
// is selected or the abbreviation is no plain name ("/", "\" or "..").
void SetUpReadMe(const TStringList& items, int itemIndex, std::string& path);
// Shows the read-me, the rights notice and the licence (message section 313) as plain text.
void ShowModuleReadme(const TStringList& items, int itemIndex);

// The module for test pictures and its picture number (always 193): "Map" + the language, else
// "MapENG", else the first picture module, each only when it is on the disk; none is type 12.
void GetTestImage(TNoteType& noteType, TNotePtr& notePtr, TInt& imageNumber);
// The catalogue keeps entries of basic modules that were never installed: true when the
// module's files are on the disk (a text module's note folders or note map, a compiled
// module's folder with its header).
bool ModuleOnDisk(const std::string& abbreviation);
// The user's own modules: note types 0-2 pointer 1 and note type 4 pointer 0; otherwise the
// module's extension flag.
bool PersonalNotes(TNoteType noteType, TNotePtr notePtr);
// True above note type 5; otherwise the module's selected flag.
bool SelectItem(TNoteType noteType, TNotePtr notePtr);
// A compiled module (DB code 1) is answered by its user-compiled text twin (of its
// abbreviation, else of its alias); any other module by itself. Results start as 12 / -1.
bool FindTextModuleForBinaryModule(TNoteType noteType, TNotePtr notePtr, TNoteType& textNoteType,
                                   TNotePtr& textNotePtr);
// For a notes module that follows verses by smart scrolling: the nearest verse at or before
// the verse that has a note, not crossing the start of its chapter; -1 otherwise.
TInt SmartNoteMTst(TNoteType noteType, TNotePtr notePtr, TInt verse);

// Appends the abbreviation to the window-tab modules unless it is listed; with ask, only
// after Yes to the question of message section 292.
void AddWindowTabModule(const std::string& abbreviation, bool ask);
bool IsWindowTabModule(const std::string& abbreviation);

// The 0-based position of text (without case) in a rich-edit box's plain text, searching
// from start to the end and then from the top. The occurrence at the caret, one less than
// the text's length away from start, is passed over; -1 when there is no other one.
TInt FindTextLocation(const std::string& text, const std::string& boxText, TInt start);

// Re-registers a module in the catalogue from its version header, logging "UPDT: " lines;
// with rebuild, the system dictionary and library follow. True when the header loaded.
bool UpDateConfiguration(const std::string& abbreviation, bool rebuild);

// Text in a module's DOS character set in the Windows character set.
std::string ConvertString2Ansi(const std::string& text);
