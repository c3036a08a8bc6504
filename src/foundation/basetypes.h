// Scalar and list types every unit shares (the rest of the shared types are in vrntypes.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using TInt = std::int32_t;
using TWord = std::uint16_t;
using TFontCharSet = std::uint8_t;
using TNotePtr = std::int32_t;
using TStringList = std::vector<std::string>;  // a string list: lines of a text file, names
using TVerseListArray = std::vector<std::int32_t>;  // [0] = count n, [1..n] verse numbers
using TAltVersion = std::vector<TNotePtr>;
using TCategories = std::vector<std::int32_t>;
using TFileNames = std::vector<std::string>;
using TStringArray = std::vector<std::string>;
