// The note line checks and the line normalisation of the notes-module builder: the paragraph
// checks (codes paired, script runs, passage links, footnote braces), the orphan, grammar and
// a/an checks, and the fixers that put join marks where the tokeniser must split words,
// numbers and punctuation. Each fixer is one pass that builds a new string. The editor's
// paragraph check shares DoAnACheck and DoGrammarCheck. Positions are 1-based.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/basetypes.h"

using TNoteType = std::uint8_t;

// Check option bits of a module's definition file.
inline constexpr std::uint8_t kOptCheckAns = 1;
inline constexpr std::uint8_t kOptOrphanCheck = 2;
inline constexpr std::uint8_t kOptMixedCaseTokens = 4;
inline constexpr std::uint8_t kOptCheckGrammar = 8;
inline constexpr std::uint8_t kOptCheckStrict = 16;
inline constexpr std::uint8_t kOptCharacterMapping = 32;
inline constexpr std::uint8_t kOptBlankLines = 64;
inline constexpr std::uint8_t kOptImbeddedBrackets = 128;
// The bits that ask for a check.
inline constexpr std::uint8_t kOptAnyCheck =
    kOptCheckAns | kOptOrphanCheck | kOptCheckGrammar | kOptCheckStrict | kOptBlankLines | kOptImbeddedBrackets;

// The three bytes of a join mark.
inline const std::string kJoinMarkText = " \x1E ";

// What the checks and fixers need to know of the module being built.
struct TNoteLineContext {
  std::uint8_t ModuleCode = 6;
  TNoteType NoteType = 4;
  std::uint8_t Options = 0;
  std::uint8_t CodePage = 1;   // 0: the DOS code page
  bool Footnotes = false;      // the module has footnotes
  bool Alternates = false;     // the module has variant readings ("|")
  bool NoCheck = false;
  bool NotALexicon = true;
  bool OrphanState = true;     // the token check is on (SetOrphanCheck)
  TInt ContextVerse = 0;       // where relative links resolve
  // Character classes of the working module, and the letters and digits of the associated
  // Bible version (for the join marks around dashes, apostrophes and ellipses).
  std::array<std::uint8_t, 256> Classes{};
  std::array<bool, 256> RefAlphaNumeric{};
  // Footnote brace counters.
  int OpenBraces = 0, CloseBraces = 0;
  // The links the last CheckXrefs collected.
  std::vector<std::string> WorkList;
  // A note error ("~" + text), an excerpt for the log, a link resolution at the context verse.
  std::function<void(const std::string&)> Report;
  std::function<void(const std::string&)> Excerpt;
  std::function<bool(const std::string&, TInt)> ResolveLink;

  std::uint8_t ClassOf(char c) const { return Classes[static_cast<unsigned char>(c)]; }
};

// Classes with the letters A-Z, a-z as letters, digits as digits, everything else 8 (tests and
// a module without tables).
void SetDefaultClasses(TNoteLineContext& context);

bool CheckLine(TNoteLineContext& context, const std::string& paragraph);
bool CheckXrefs(TNoteLineContext& context, const std::string& paragraph);
bool CheckFootNotes(TNoteLineContext& context, const std::string& line);
void NoteEditCheck(TNoteLineContext& context, const std::string& line);

// message is empty when the line passes; else the text without "~" and position its word's.
void DoAnACheck(const std::string& line, int& position, std::string& message);
void DoGrammarCheck(const std::string& line, int& position, std::string& message);
bool WordRequiresAn(const std::string& word);

enum class TSpecialDirection { After, Before };
// Where a join mark belongs for the mark of `length` characters at `position`, or -1.
int IsSpecialCharacters(const TNoteLineContext& context, const std::string& line, int position, int length,
                        TSpecialDirection direction);

void FixOrphanFormatCodes(std::string& line);
void FixGrkHeb(const TNoteLineContext& context, std::string& line, bool greek);
void FixAbbreviations(const TNoteLineContext& context, std::string& line);
std::string FixNumericPunctuation(const TNoteLineContext& context, const std::string& line);
void FixPunctuationImbedded(const TNoteLineContext& context, std::string& line, char bracket, bool after);
void FixXref(std::string& line);
void FixCase(const TNoteLineContext& context, std::string& line);
void FixLongToken(std::string& line);
void FixBlanks(std::string& line);
// The join marks around dashes, apostrophes and ellipses, duplicates collapsed, trailing
// blanks cut.
void FixSpecialCharacters(const TNoteLineContext& context, std::string& line);

// The whole chain a line passes before it is written, in the builder's order (footnote braces,
// Greek and Hebrew runs, abbreviations, numeric punctuation, brackets, links, case, long
// tokens, blanks, special characters). The written line is this + " " + byte 31.
std::string NormaliseNoteLine(TNoteLineContext& context, const std::string& line);
