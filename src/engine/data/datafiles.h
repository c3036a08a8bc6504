// Unit DllVrsn, version data files: the 13-byte index-file header, the blocked indexes
// (TextNdx.Dat, XrefNdx.Dat, XrefNdxs.Dat), the word list of Tokens.Dat (plain or
// front-coded), the token cache table TextOpt.Dat, the token stream of Text.Dat in its three
// size classes, the verse lists of Xref.Dat and the hot-token search.
//
// All integers little-endian; 24-bit numbers are three bytes, low byte first. The readers
// work on the current data set (gCurrentMds) and check every offset, length and count that
// comes from a file against the file it points into: a module file that does not hold what
// it claims raises "DllVrsn:<routine> - Damaged Module File <path>", never decodes zeros.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/data/mds.h"
#include "foundation/basetypes.h"

// ---- Index-file header -------------------------------------------------------------------

inline constexpr int kIndexHeaderSize = 13;

struct TIndexHeader {
  std::uint8_t Kind = 0;   // 0 old form without header, 1 blocked, 2 halved units / front-coded
  std::uint8_t Size1 = 0;  // record or block size; XrefNdx.Dat: the word-text part
  std::uint8_t Size2 = 0;  // XrefNdx.Dat: the verse-list part
  std::uint16_t Count16 = 0;
  std::int32_t TokenWork = 0;  // XrefNdx.Dat kind 2: half the Tokens.Dat bytes of a 32-word block
  std::int32_t Count32 = 0;    // used when Count16 is 0
};

TIndexHeader DecodeIndexHeader(const std::uint8_t* bytes);  // 13 bytes
// The header of an open slot (zeros past the end of a shorter file).
TIndexHeader ReadIndexHeader(int slot);

// A block size the blocked indexes use: 35 (8-bit lengths), 51 (12-bit) or 67 (16-bit).
bool IsBlockSize(int size);
// Item j (0..31) of a block of that size: the 24-bit base plus the lengths of items 0..j-1,
// and length j. False for another size.
bool DecodeBlock(const std::uint8_t* block, int size, int item, std::int64_t& offset, std::int64_t& length);

// ---- Geometry checks of DoInit -----------------------------------------------------------

// Each sets the data set's geometry from an index header when it is one the readers can
// walk and the file holds every entry the header and the version header promise; false
// (nothing trusted) otherwise.
bool TextIndexGeometry(TMds& set, const TIndexHeader& header);  // slot 1, every verse
bool WordIndexGeometry(TMds& set, const TIndexHeader& header);  // slot 5, every word record
bool StrongsIndexGeometry(TMds& set, const TIndexHeader& header);  // slot 6

// ---- Whole-file checks of DoInit ----------------------------------------------------------

// The text index against Text.Dat: -1 when every verse starts at or after the end of the one
// before and Text.Dat reaches as far as the last one; kSlotTextNdx for an index out of order;
// kSlotText for a sound index and a Text.Dat cut short or empty (the damaged file is then
// Text.Dat, not the index). Needs TextIndexGeometry; one pass over the index.
int TextIndexDamage(TMds& set);
// The word list whole, as the readers and the word look-up use it: every word record's text
// inside Tokens.Dat and at most 31 characters, a front-coded word keeping no more characters
// than the word before it has, the words in the ascending order of their stored bytes the
// compiler merges them in (a word after one holding 0x1C excepted, as the merge lets it), and
// the words' verse lists back to back inside Xref.Dat. False with the slot of the damaged
// file (kSlotTokens, kSlotXrefNdx, or kSlotXref for a sound index and an Xref.Dat cut short).
// Needs WordIndexGeometry; reads each block of the index and of Tokens.Dat once (the
// restore's module check calls it too).
bool CheckWordList(TMds& set, int& damagedSlot);

// ---- Raising the damage text -------------------------------------------------------------

// "DllVrsn:" + routine + " - Damaged Module File " + the slot's path.
[[noreturn]] void DamagedModuleFile(const std::string& routine, int slot);

// ---- Text index --------------------------------------------------------------------------

// Entry n (from 1) of index slot 1 (TextNdx.Dat: verse n) or 6 (XrefNdxs.Dat: Strong's
// number n). Offsets and lengths come back in bytes: the halved units of a kind-2 TextNdx.Dat
// are doubled here already (callers do not double again). Verse entries must lie in the file
// and point inside Text.Dat; a Strong's entry the file lacks is an empty list, one that points
// past Xref.Dat is damage.
void ReadNdx(TInt n, int slot, TInt& length, TInt& offset);

// ---- Word records ------------------------------------------------------------------------

// The engine's current-word entry, filled by ReadFil.
struct TWordIndexEntry {
  TInt XrefOffset = 0;
  TInt XrefLength = 0;
  TInt WordLength = 0;  // negative when the stored first letter is lower case
  TInt TokenOffset = 0;
};
extern TWordIndexEntry gWordIndexEntry;

// Word record w (0 <= w < WordCount): its verse list in Xref.Dat and its text in the
// current set's CurrentWord (first letter raised for modules that are not case sensitive).
// Overwriting CurrentWord, it sets LastToken to 0: the token text cached there is gone.
// Kept plus new characters above 31 raise "DLLVrsn:RdToken - Overflow".
void ReadFil(TInt w);

// ---- Token cache table -------------------------------------------------------------------

// Loads folder + "TextOpt.Dat" into the current set's CacheTable: exactly 13444 bytes, the
// last index at most 1023 and every used word at most 9 characters, else false (the table is
// then emptied). The old enciphered forms are not read.
bool LoadCacheTable(const std::string& folder);
// The same checks on a table image.
bool LoadCacheTableImage(TMds& set, const std::string& bytes);
// Token t among entries 128..L: its word and case flag.
bool FindCache(TInt token, std::uint8_t& caseFlag, std::string& word);

// ---- Text.Dat token stream ---------------------------------------------------------------

// Small: a byte below 0x80, else (byte 0 and 0x7F) + 128 x byte 1. Large: a byte below 0x80,
// else three bytes packed (Decode). Huge: every token a u16.
enum class TTokenCoding { Small, Large, Huge };
TTokenCoding TokenCoding(const TVersionStd& header);
// The token at position of bytes[0..length), position moved past it; false when the token
// runs past the end (the caller raises the damage text).
bool ReadToken(const std::uint8_t* bytes, std::size_t length, std::size_t& position, TTokenCoding coding,
               TInt& token);

// ---- Xref.Dat verse lists ----------------------------------------------------------------

inline constexpr TInt kMaxListVerses = 31102;
inline constexpr TInt kLastStrongsNumber = 8853;

// Decodes one verse list into out[0..count): 0; 5 a verse outside lowest..numberOfVerses or
// not above the one before; 6 more verses than 31102 or than capacity. lowest is 1 for verse
// keyed data sets and 0 for the rest, whose note 0 is a note like any other. A packed list (first byte
// with bit 7) adds each byte below 0x80 to the previous verse and starts an absolute number
// at each byte with bit 7 (three bytes when numberOfVerses is above 32767, else two); a list
// whose first byte is below 0x80 is plain 32-bit numbers, length div 4 of them. An absolute
// number cut off by the end of the list raises "DllVrsn:ListXref - Damaged Module File ...".
int ListXref(const std::uint8_t* bytes, std::size_t length, TInt numberOfVerses, TInt* out, TInt capacity,
             TInt& count, TInt lowest = 1);
// The bytes of Xref.Dat at offset; the range must lie in the file.
void ReadXref(TInt offset, TInt length, std::uint8_t* buffer);
// The verse list of Strong's number n (1..8853) from XrefNdxs.Dat: false when the module has
// no XrefNdxs.Dat; a number outside 1..8853 or an entry the file lacks is empty (0, 0).
bool StrongsNdx(TInt n, TInt& offset, TInt& length);

// ---- Hot tokens --------------------------------------------------------------------------

// The hot-token index (EncodingOffset..127) of the word, -1 when absent. Halves from the
// header's EncodingOffset up to the last non-empty code, comparing as the compiler sorts them:
// unsigned bytes over 9 positions, a position past the end of a text a blank.
TInt HotList(const std::string& word);
// The comparison HotList uses.
int HotTokenCompare(const std::string& a, const std::string& b);
