// Unit DllVrsn, verse decoding: one verse of the current data set read from Text.Dat, filtered
// by its segment, footnotes, variant readings and Strong's numbers into gTextArea's token
// array, each token turned into its text (hot token, cached word, word record or Strong's
// number), the tokens grouped into display units with their punctuation and case rules, and
// the units joined into one line of the program's markup ("\!", "\&", "\_", "\~", "\^",
// " \:", " \.", "||", characters 20, 29 and 31).
//
// Tokens, offsets and lengths come from module files and are not trusted: a token outside the
// module's ranges raises its Getext text, a verse whose bytes end inside a token or lie outside
// Text.Dat raises the damage text of datafiles.h, and the builders answer 999 for any of them.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/basetypes.h"

using TNoteType = std::uint8_t;

// Verse-building result of a decoding failure.
inline constexpr int kVerseFailed = 999;
// Verses of more than this many tokens report progress while they are built.
inline constexpr TInt kProgressTokens = 32000;
// Progress window of a long verse.
inline constexpr int kVerseProgressWindow = 11;

// ---- Token filters -------------------------------------------------------------------------

// Token 4 steps the variant state 0 -> 1 -> 2 -> 0 and is dropped; other tokens pass in
// common text, and inside a variant only in the reading the options choose (bit 4: second).
bool Variants(TInt token);
// Variants first; token 0 toggles the footnote state and is dropped; inside a footnote only
// with options bit 2.
bool FootNote(TInt token);

// ---- Decoding ------------------------------------------------------------------------------

// Reads verse (1..NumberOfVerses) of the current data set into gTextArea.VerseData
// ([0] = count, [1..count] tokens; the marker array kept as long), keeping the segments of
// SegmentMask (at most three), dropping Strong's tokens without options bit 1, footnotes,
// variants, a trailing separator and, in Bible modules, the join token. Sets gRef.VerseNumber.
// Raises the Getext texts for tokens out of range and the damage text for a damaged verse.
void Getext(TInt verse);

// The text of hot token n (below 5: empty), its first letter lowered for modules that are not
// case sensitive when the token's case flag is 0.
std::string HotToken(TInt n);
// Puts the display text of the token into the current set's CurrentWord. The last token's text
// is kept (LastToken) except for Strong's tokens, whose form follows the testament of gRef:
// "\!<0d>\!" (Hebrew, d up to 8674) and "\!<d>\!" (Greek, d up to 5624), else "\!(d)\!";
// each Strong's number met is recorded for the exegesis lists (Exegesis ops 3 and 4).
void FindTok(TInt token, bool useCache);

// Two sets of Strong's numbers met while decoding: op 2 empties both and resets their cursors;
// op 3 adds a Hebrew number (0..9000), op 4 a Greek one (0..6000), other numbers are ignored
// (false); op 0 and op 1 put the next Hebrew or Greek number after the cursor into number
// (false when none is left).
bool Exegesis(TInt& number, int op);

// Whether a Strong's number hidden by the display options stood just before token position
// (1-based) of the last verse decoded.
bool HiddenNumberBefore(TInt position);

// ---- Display text --------------------------------------------------------------------------

// One display unit from token position index (1-based) of gTextArea; index is left at the
// first token of the next unit.
void BldToken(TInt& index, std::string& unit);
// Appends part, or puts it in front for modules shown right to left.
void BldText(std::string& text, const std::string& part);

// Appends verse (decoded by Getext; tokens = its token count) to text: the user's annotated
// form when noMarkup is false and the verse is annotated, else the module's own text. 0, or
// 999 when decoding failed (text is then as it was).
int BldVerse(bool noMarkup, TNoteType noteType, TNotePtr notePtr, TInt verse, TInt tokens, std::string& text,
             const std::string& label, bool isAlternate, const TAltVersion& alternates, std::uint8_t options);
// The module's own text of the decoded verse; 0, or 999 on any exception.
int BldVerseBinary(TInt tokens, std::string& text, const std::string& label, const TAltVersion& alternates,
                   bool isAlternate);
// The exception text behind the last 999 of BldVerseBinary (it names the damaged file);
// empty after a verse that was built.
const std::string& LastBuildFailure();
// An annotated verse: label, the annotation lines ("\&\&" before each when there are several),
// "||", then the annotation formatter's output in place of text. 0.
int BldVerseMarkup(const TStringList& annotation, std::string& text, const std::string& label, TNoteType noteType,
                   TNotePtr notePtr, std::uint8_t options);

// Empties the exegesis sets and the decoding scratch buffer (tests; the engine end).
void ResetVerseText();
