// Unit DllCalls, markup half: the table of markup keys (gReps) and the rewriting of a line
// of text, each key in turn replaced by its opening or closing fragment.
//
// The rewriting works on a line split into literal runs and entry markers: keys are looked
// for, in entry order, only inside literal runs (left to right, without overlap), so a key
// never matches into an earlier key's marker and no escape character has to be found; a
// "\break" that is not preceded by a backslash is kept whole and no key matches into it;
// "*break" and "~~break" are ordinary text.
#pragma once

#include <array>
#include <cstdint>
#include <string>

inline constexpr int kRepsSlots = 223;

// The key the note converter gives the toggles of a "\\" run that reads as no link (bold
// text), where the row in force for "\\" belongs to the same mode as the key's: the mode that
// shows "\\" in a link's colour has the key shown bold. A byte no note text holds; the
// converter drops it from its input.
inline constexpr char kBoldRunKey = '\x04';

struct TReplacements {
  std::uint16_t Mask = 0;    // groups the entry belongs to
  std::uint8_t Kind = 0;     // 0 plain; 1-3 font state; 4 opens with the fragment flag; 5 font fragment
  std::string Key;
  std::string Opening;
  std::string Closing;
};

struct TReps {
  std::uint16_t Mask = 0;  // active groups; an entry takes part when its mask lies within
  std::int32_t Size = 0, Size2 = 0;  // point sizes of the last registration of the display tables
  std::int32_t LastIndex = 0;        // last entry in use, -1 empty (HTClr)
  std::uint8_t FontState = 0;        // 1, 2 or 3: which font fragment is in force
  std::array<std::string, 3> FontFragments;  // fragments 1, 2, 3 at indexes 0, 1, 2
  std::array<TReplacements, kRepsSlots> Entries;
};

// Slots whose character (slot + 32) rich text treats specially: never given a key.
bool IsReservedRepsSlot(int slot);

void HTClr();
// Appends an entry; raises "DllCalls:HTRep1 - Null input key" for an empty key and
// "DllCalls:HTRep2/HTRep3 - Out of String Space" when the table is full.
void HTRep(std::uint16_t mask, const std::string& key, const std::string& opening, const std::string& closing,
           std::uint8_t kind);
// The row that replaces the key under the active mask (its first active row); null when none.
const TReplacements* HTRowInForce(const std::string& key);
// Sets the active mask; answers the previous one.
std::uint16_t HTSelect(std::uint16_t mask);
// Flag set: fragment 2; otherwise fragment 1, 2 or 3 by the state; any other state leaves
// fragment unchanged.
void HtStgFont(int state, bool flag, std::string& fragment);
// Rewrites line: the first occurrence of an active key writes its opening fragment, the
// next its closing one, and so on alternately (kinds 4 and 5 always open).
void HTStr(const std::string& line, std::string& out);
