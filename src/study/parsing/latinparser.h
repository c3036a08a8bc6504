// The link to the outside Latin parser program (the catalogue's Latin module, note type 10,
// pointer 0): the word is written to an input file, the parser is run with the input and output
// files as its two arguments, and its analysis is read back and tidied (ParseLatin). The state
// lives for the run: the parser, whether it may run, the last word asked and its result.
//
// The parser runs only when it is a regular executable whose real path lies in the program or
// the user data folder, owned by root or the user, with neither it nor a folder between it and
// that folder writable by group or others; this is checked at InitialFloater and before each
// run. It gets an argument vector, its own folder as working folder (ours stays), and exchange
// files in a fresh private folder of the private temporary folder that goes after the run; it
// is killed with its process group after kLatinParserTimeLimitMs.
#pragma once

#include <string>

#include "foundation/basetypes.h"

inline constexpr long kLatinParserTimeLimitMs = 5000;
// The limit a run uses (tests shorten it).
long& LatinParserTimeLimit();
// The largest output read back; a larger one counts as no analysis.
inline constexpr long long kLatinOutputLimit = 256 * 1024;

// Start-up (after the catalogue is loaded, and again after the parser was installed) and
// shutdown of the Latin state.
void InitialFloater();
void FinalFloater();

// Runs the parser for the word (lower-cased first); true when an analysis is in the result
// list. The same word as last time answers from the list without a run. No analysis (no parser,
// a failed or killed run, empty output or "UNKNOWN") leaves the list empty.
bool GetLatinDefinition(const std::string& word);
// True while a parser is registered and may run.
bool IsLatinParser();

// The state for the floating window.
struct TLatinState {
  std::string ParserPath;       // the Latin module's program
  bool ParserPresent = false;
  bool ExchangeInUserFolder = false;  // the module's smart-scrolling flag (exchange files are always private here)
  std::string LastWord;
  std::string WidestLine;
  TStringList Result;
};
TLatinState& LatinState();

// Whether the file may be run as the Latin parser; when not, why (for the one log line).
bool IsSafeLatinParser(const std::string& path, std::string& why);

// Forgets the state and puts the time limit back (tests).
void ResetLatinParser();
