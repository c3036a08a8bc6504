#include "engine/data/cachetable.h"

#include <cstdint>
#include <cstring>

int CacheTableLastEntry(const std::string& table) {
  std::int32_t last = 0;
  if (table.size() >= sizeof last) std::memcpy(&last, table.data(), sizeof last);
  return last;
}

bool IsValidCacheTable(const std::string& table) {
  if (table.size() != kCacheTableSize) return false;
  const int last = CacheTableLastEntry(table);
  if (last > kCacheLastEntry) return false;
  for (int entry = kCacheFirstEntry; entry <= last; ++entry) {
    const std::size_t at = kCacheWordsOffset + static_cast<std::size_t>(entry - kCacheFirstEntry) * 10;
    if (static_cast<unsigned char>(table[at]) > 9) return false;
  }
  return true;
}

std::string EmptyCacheTable() {
  std::string table(kCacheTableSize, static_cast<char>(kCacheFiller));
  std::memset(table.data(), 0, 4);
  return table;
}
