// The hot-token pass of the Bible-version builder: the most frequent short tokens become the
// one-byte codes 5-127 of the version header, the next most frequent are cached in TextOpt.Dat
// (written here with token numbers 0; the text maker fills them in).
#pragma once

#include <cstdint>
#include <string>

class TDBControl;

// Hotokens.Txt records: six hexadecimal digits of 1048576 less (count + 1), the token in
// characters 7-15 blank-filled, "*" in character 16 when every occurrence was capitalised.
inline constexpr int kHotRecordSize = 16;
inline constexpr int kFirstPlace = 5, kLastHotPlace = 127, kLastCachePlace = 1023, kLastPlaceRead = 2047;

// Reads the frequency-sorted Hotokens.Txt at path, fills the hot-token table of the compile
// data set's header, writes TextOpt.Dat into the destination (also kept as the data set's cache
// table) and deletes Hotokens.Txt. True when TextOpt.Dat was written.
bool HotTokens(const std::string& path);

// The value of a hexadecimal text; a character outside "0123456789ABCDEFabcdef" logs
// "Invalid Hex Number - " + text (severity 3) and is skipped.
std::int32_t HexToInt(const std::string& text);

// Case flag of a hot token or cache entry: the capital mark is "*" or the text is a
// punctuation piece (begins with a blank).
bool HotTokenCaseFlag(const std::string& text, char capitalMark);
