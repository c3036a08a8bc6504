// Unit DllVrsn: the Windows character-set names every file of the program uses when it
// writes a character set as text.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "foundation/basetypes.h"

struct TCharSetName {
  std::string_view Name;
  TFontCharSet Value;
};
// Twenty rows in search order; the last (empty) name stands for the default set.
extern const std::array<TCharSetName, 20> gCharSetNames;

// The value of the first row named exactly value (case counts), else value as a decimal
// number 0..255, else raises "DllVrsn:GetFontCharSet - Invalid CharSet Value <value> in File
// <fileName>". An empty value gives 1.
TFontCharSet GetFontCharSet(const std::string& value, const std::string& fileName);
// The name of the first row with that value, or its decimal digits.
std::string GetFontCharSetStr(TFontCharSet charSet);
