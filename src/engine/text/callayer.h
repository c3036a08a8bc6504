// Unit DLLVrn, the engine call layer: start and end, module facts, character mapping and
// the reference routines every window uses. A caller names a module by note type and note
// pointer; each routine selects its data set with SetMdsPtr and the caller number given
// beside it (a negative number keeps a failed selection quiet).
#pragma once

#include <cstdint>
#include <string>

#include "foundation/basetypes.h"

using TNoteType = std::uint8_t;
struct TMds;

// Makes the data set that was current when it was made current again when it goes, with the
// display options it had. A set that was closed meanwhile is selected again by its module.
class TCurrentDataSetGuard {
 public:
  TCurrentDataSetGuard();
  ~TCurrentDataSetGuard();
  TCurrentDataSetGuard(const TCurrentDataSetGuard&) = delete;
  TCurrentDataSetGuard& operator=(const TCurrentDataSetGuard&) = delete;
  TMds* Saved() const { return saved_; }

 private:
  TMds* saved_;
  TNoteType noteType_ = 12;
  TNotePtr notePtr_ = -1;
  std::uint8_t options_ = 0;
};

// What the call layer asks of the shell: the kind of the active document window (0 cross
// references, 1 search results, 2 passage, 3 note, 4 image; -1 none).
class TCallLayerShell {
 public:
  virtual ~TCallLayerShell() = default;
  virtual int ActiveChildKind() = 0;
};
// The installed shell interface; the default reports no active window.
TCallLayerShell& callLayerShell();
void SetCallLayerShell(TCallLayerShell* shell);  // null puts the default back

// ---- Start and end -----------------------------------------------------------------------

// 301 when the catalogue has no Bible version (note type 5, note pointer 0), else 0.
int VrnInit();
void VrnEnd();
// Milliseconds since the previous call or VrnInit (monotonic clock).
TInt ETimer();
// The engine's last parse error (reference and link parsers).
void Parserr(std::string& text);
// Sets it (the parsers; cleared by VrnInit).
void SetParseError(const std::string& text);

// ---- Module facts ------------------------------------------------------------------------

TInt CodePage(TNoteType noteType, TNotePtr notePtr);  // caller 11
// Bits 1 Strong's numbers, 2 right to left, 4 case sensitive, 8 footnotes, 16 alternates;
// 0 when the module cannot be selected (caller -28).
std::uint8_t VrsAttr(TNoteType noteType, TNotePtr notePtr);
// The module's catalogue handle when it is a database module (code 1); else -1.
TInt GetDataBaseHandle(TNoteType noteType, TNotePtr notePtr);
// The folder holds a Version.Dat of header format 6 or later.
bool IsValidVersion(const std::string& directory);
bool IsUserNoteSet(TNoteType noteType, TNotePtr notePtr);
// Whether search hits of the module are checked against the verse text (caller 12).
bool DoElm(TNoteType noteType, TNotePtr notePtr, TInt words);

// ---- Verse text --------------------------------------------------------------------------

// VerseTxt results.
inline constexpr int kVerseTxtDone = 0, kVerseTxtInvalid = 1;
// The last verse number that gets a placeholder when the module lacks it.
inline constexpr TInt kPlaceholderLastVerse = 31101;

// The display line of a verse: "||", the label of the style (0 and 6 the verse number, 1, 7
// and 8 the module's abbreviation, 2 the default one, 3 and 9 the full name, 10 chapter and
// verse, 4, 5 and above 10 none; 6, 7 and 9 add the module tag; every style but 4 and 5 gets
// the note mark and the paragraph sign or blank), then the verse (caller 27).
// 0 done; 1 a verse outside 1..31,101 the module lacks (a placeholder "<n>\par " with 0 for
// one inside); 999 when the verse cannot be decoded (text empty, reason in the start-up log
// and in VerseTxtFailure).
int VerseTxt(TNoteType noteType, TNotePtr notePtr, TInt verse, std::uint8_t options, std::string& text, int style,
             bool isAlternate, const TAltVersion& alternates, bool noMarkup);
// The damage text behind the last 999 of VerseTxt (it names the file); empty otherwise.
const std::string& VerseTxtFailure();
// Annotation colour codes ("~cf") as rich-text colour codes ("\cf").
std::string ConvertAnnotatedTextToExternalRTFFormat(const std::string& text);

// ---- Characters --------------------------------------------------------------------------

// Module quotes and dashes as Windows characters, "!!" removed; see the source for order.
void ConvertToAnsiCharacters(TNoteType noteType, TNotePtr notePtr, const std::string& text, std::string& out);
// Mode 0 module to Windows then ConvertToAnsiCharacters, 1 module to Windows, 2 Windows to
// module, 3 DOS to Windows, 4 Windows to DOS; other modes copy.
void WinMapStr(TNoteType noteType, TNotePtr notePtr, const std::string& text, std::string& out, int mode);
// Text a user typed (UTF-8 from a dialog or the command line) as the module's own bytes for
// the engine to match: converted strictly into the Windows code page of the module's character
// set, then through its character map. False when it is not UTF-8 or holds a character that
// code page lacks; why then names the character (its code point) and the code page, and
// character holds it in UTF-8.
bool TypedTextToModule(const std::string& utf8, TNoteType noteType, TNotePtr notePtr, std::string& out,
                       std::string& why, std::string* character = nullptr);
// The same first step alone: typed UTF-8 strictly into a Windows code page.
bool TypedTextToCodePage(const std::string& utf8, int codePage, std::string& out, std::string& why,
                         std::string* character = nullptr);
// The Windows code page of the module's character set.
int ModuleWindowsCodePage(TNoteType noteType, TNotePtr notePtr);
// A message insert for text that TypedTextToCodePage refused: the character's code point, the
// module and its code page, readable in any code page.
std::string TypedCharacterMissing(const std::string& character, const std::string& module, int codePage);
// Text typed into a box whose text the engine matches (a reference, a dictionary word, the
// editor's find), strictly into the code page: a character it lacks is said with message 80
// (its code point, the module and the code page), never turned into "?", and the result is false.
bool TypedBoxText(const std::string& utf8, int codePage, const std::string& module, std::string& out);
char WinMapChar(TNoteType noteType, TNotePtr notePtr, char character, int mode);
char WinMapKeyboardToAnsi(TNoteType noteType, TNotePtr notePtr, char character);
// chars = 1 reverses the characters; tokens = 1 reverses the blank-separated tokens.
void Reverse(std::string& text, int chars, int tokens);
// Word record w of the module's word list with its first letter as stored (caller 16).
bool ReadTokenFile(TNoteType noteType, TNotePtr notePtr, TInt w, std::string& word);

// ---- References --------------------------------------------------------------------------

TInt RefToVrs(TNoteType noteType, TNotePtr notePtr, const std::string& reference);  // caller 19
// Vrs2Ref in the style; the previous data set is current again afterwards (caller 29).
void VrsToRef(TNoteType noteType, TNotePtr notePtr, TInt verse, std::string& text, int style);
// Book from 1, chapter and verse in chapter of the verse; 0 for a verse the module lacks.
TInt RefBook(TNoteType noteType, TNotePtr notePtr, TInt verse);   // caller 17
TInt RefChpr(TNoteType noteType, TNotePtr notePtr, TInt verse);   // caller 18
TInt RefVerse(TNoteType noteType, TNotePtr notePtr, TInt verse);  // caller 20
// _GetRange with the previous data set current again afterwards.
int GetRange(TNoteType noteType, TNotePtr notePtr, const std::string& text, TInt& last, TInt& first);

// Makes the foundation's engine questions (plat::hooksExt().engine) answer from the engine:
// the last parse error, and the CD edition from the catalogue (8 without one).
void InstallEngineServices();

// Puts the call layer's own state back (tests).
void ResetCallLayer();
