// CRC-16 (the ARC variant: reflected polynomial 0xA001, no final XOR), the three-byte
// number packing of token streams and verse lists, and the DOS-time fold of a CRC.
#pragma once

#include <cstdint>

#include "foundation/basetypes.h"

// Bit-serial CRC of length bytes from start; a length of 0 gives start.
TWord CrcRtn(const void* buffer, int length, TWord start);
// The same CRC through the 256-entry table.
TWord crc(const void* buffer, int length, TWord start);

// Packs 0 <= n < 2^23 into three bytes (low 24 bits of the result): byte 0 = 0x80 | (n & 0x7F),
// bytes 1-2 = n >> 7 little-endian. Other n raise VrnError.
std::int32_t Encode(std::int32_t n);
// (byte 0 & 0x7F) + 128 * (bytes 1-2 as a 16-bit number) of the low 24 bits of v.
std::int32_t Decode(std::int32_t v);

// Makes w a valid DOS time of day: hours above 23 lose 16, minutes above 59 lose 32,
// two-second units above 29 lose 16.
TWord FixCRC(TWord w);
