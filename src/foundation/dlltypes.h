// Unit dlltypes: the character maps between the DOS and the Windows code page. The
// engine's records of this unit are declared with the engine code that owns their fields.
#pragma once

#include <array>
#include <cstdint>

#include "foundation/basetypes.h"

using TCharacterMap = std::array<std::uint8_t, 256>;

extern TCharacterMap gDosToWinMap;
extern TCharacterMap gWinToDosMap;

// Number of built-in (DOS, Windows) pairs and the pairs themselves, DOS code first.
inline constexpr int kDosWinPairCount = 44;
extern const std::array<std::array<std::uint8_t, 2>, kDosWinPairCount> gDosWinPairs;

// Builds both maps: the pairs, then identity for every code no pair names, DOS 255 -> blank.
void InitialDLLTypes();
// Enters one pair; raises "DllTypes:InitTables - Duplicate Mapping Enter: <pair> <dos> <win>"
// when either code is already mapped.
void InitTables(int pair, int dosCode, int winCode);
