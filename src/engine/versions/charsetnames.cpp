#include "engine/versions/charsetnames.h"

#include "foundation/common.h"
#include "foundation/messages/errors.h"

const std::array<TCharSetName, 20> gCharSetNames = {{
    {"Ansi", 0},          {"Default", 1},   {"Symbol", 2},       {"Mac", 77},      {"Shiftjis", 128},
    {"Hangeul", 129},     {"Johab", 130},   {"Gb2312", 134},     {"ChineseBig5", 136}, {"Greek", 161},
    {"Turkish", 162},     {"Vietnamese", 163}, {"Hebrew", 177},  {"Arabic", 178},  {"Baltic", 186},
    {"Russian", 204},     {"Thai", 222},    {"EastEurope", 238}, {"OEM", 255},     {"", 1},
}};

TFontCharSet GetFontCharSet(const std::string& value, const std::string& fileName) {
  for (const TCharSetName& row : gCharSetNames)
    if (row.Name == value) return row.Value;
  std::int32_t number = 0;
  if (ReadInt32(value, number) && number >= 0 && number <= 255) return static_cast<TFontCharSet>(number);
  Signal("DllVrsn:GetFontCharSet - Invalid CharSet Value " + value + " in File " + fileName);
}

std::string GetFontCharSetStr(TFontCharSet charSet) {
  for (const TCharSetName& row : gCharSetNames)
    if (row.Value == charSet) return std::string(row.Name);
  return std::to_string(charSet);
}
