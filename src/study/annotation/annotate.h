// Verse annotation: the words of a Bible verse coloured and styled by the user, kept in the
// system note module "SysMrk" (one note per verse; in it one block per annotated Bible module,
// a "&*& " header line with the module's abbreviation and the annotated verse on one line, its
// colour codes written "~cf"). The engine shows an annotated verse from here (the verse-text
// seams), and the annotation dialog (study/annotation/ui/annotate_ui.h) marks text through
// MarkText.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/basetypes.h"

using TNoteType = std::uint8_t;

inline constexpr const char* kAnnotationModule = "SysMrk";
inline constexpr const char* kAnnotationTitle = "System Annotated Text Control File";
inline constexpr std::uint8_t kAnnotationModuleCode = 6;  // Notes

// Creates "SysMrk" in the user data folder when the catalogue lacks it (not selected, its notes
// control file saved), remembers its note pointer and installs the verse-text seams.
void CreateAnnotatedTextControlSet();
// The note pointer of "SysMrk"; -1 until it is found.
extern TNotePtr gAnnotatedTextNotePtr;
// The verse text's IsMarkupOnText and FormatMarkupVerseText from this unit.
void InstallAnnotation();
// Forgets the note pointer and removes the seams (tests).
void ResetAnnotation();

namespace Annotate {

// The colour grid's index i opens with "\cf" i+1; text colour and link colour close.
inline constexpr const char* kCloseColour = "\\cf17 ";
inline constexpr const char* kCloseLinkColour = "\\cf18 ";
// The style list's toggles, in the order of message 29's lines.
inline constexpr int kStyleCount = 11;
extern const char* const kStyleCodes[kStyleCount];

std::string BuildHeader(const std::string& abbreviation);
bool IsHeader(const std::string& line);
// Index of the first header line equal to header; -1 when none.
int FindHeader(const TStringList& lines, const std::string& header);
// The first length characters hold an odd number of "\\" or of "\_" codes: inside a link.
bool IsTextBolded(const std::string& text, std::size_t length);
// "{", "}", "\!<", ">\!", "\!(", ")\!" and "\\II\\" as the characters 25 to 31, and back.
std::string ConvertToInternalFormat(const std::string& text);
std::string ConvertToExternalFormat(const std::string& text);
std::string ConvertAnnotatedTextToInternalRTFFormat(const std::string& text);  // "\cf" -> "~cf"
// Length of the style or colour code at 0-based pos ("\cf" digits and its blank); 0 for none.
std::size_t RtfCodeSize(const std::string& text, std::size_t pos);
// The 0-based position of visible character n (1-based) of the internal text; the text's
// length when it has fewer.
std::size_t GetSelStart(const std::string& text, std::size_t n);
// From 0-based pos the first text character (line breaks, 25, 26, 31, Strong's groups, "\&"
// and known codes stepped over); the text's length when none.
std::size_t GetNextTextCharacter(const std::string& text, std::size_t pos);

// The annotation with the box's selection (offsets of visible characters) given the code:
// a colour index 0..15, or -1 with a style index 0..10. Markup inside the selection stays
// outside the code. Answers the new annotation; the annotation itself when nothing is
// selected.
std::string MarkText(const std::string& annotation, int selStart, int selLength, int colourIndex, int styleIndex);

// An annotated verse (framed with "||") with what the display options hide removed, and the
// marker " {*}" before the closing "||". The header facts are the version's attributes.
std::string FormatMarkupVerseText(const std::string& text, std::uint8_t versionAttributes, std::uint8_t displayFlags);

bool IsSystemMarkup(TNoteType noteType, TNotePtr notePtr);
// The block of the module for the verse; false (lines empty) when none or unreadable.
bool ReadAnnotatedText(TNoteType noteType, TNotePtr notePtr, TInt verse, TStringList& lines);
// Replaces the block (removes it when lines join to nothing); the result of the write.
bool WriteAnnotatedText(TNoteType noteType, TNotePtr notePtr, TInt verse, const TStringList& lines);
// True for a Bible version with a block for the verse, its line in lines when given; the
// current data set as it was.
bool IsMarkupOnText(TNoteType noteType, TNotePtr notePtr, TInt verse, TStringList* lines);

}  // namespace Annotate
