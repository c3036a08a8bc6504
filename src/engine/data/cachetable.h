// The token cache table TextOpt.Dat: 13444 bytes, the last used entry L (128..1023, below 128
// empty), then for entries 128..1023 the token numbers (i32), the case flags (u8) and the
// words (length byte + 9 bytes). Bytes no entry uses are 0x7F.
#pragma once

#include <cstddef>
#include <string>

inline constexpr std::size_t kCacheTableSize = 13444;
inline constexpr int kCacheFirstEntry = 128, kCacheLastEntry = 1023;
inline constexpr std::size_t kCacheKeysOffset = 4, kCacheFlagsOffset = 3588, kCacheWordsOffset = 4484;
inline constexpr unsigned char kCacheFiller = 0x7F;

// The last used entry of a table image (no size check).
int CacheTableLastEntry(const std::string& table);
// Exactly 13444 bytes, L at most 1023, and a length byte of at most 9 for every used entry.
bool IsValidCacheTable(const std::string& table);
// A table without entries: count 0, every other byte 0x7F.
std::string EmptyCacheTable();
