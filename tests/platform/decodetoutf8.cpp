// labels: unit importer
// A document's bytes in an encoding named by its label, as UTF-8 through iconv.
#include <gtest/gtest.h>

#include "platform/files.h"

namespace {

TEST(DecodeToUtf8, ReadsTheLabelsEncodingAndMarksWhatItDoesNotDefine) {
  struct Row {
    const char* label;
    std::string bytes, utf8;
  };
  const Row rows[] = {
      {"windows-1251", "\xC1\xEE\xE3", "\xD0\x91\xD0\xBE\xD0\xB3"},
      {"KOI8-R", "\xE2\xCF\xC7", "\xD0\x91\xD0\xBE\xD0\xB3"},
      {"iso-8859-7", "\xC1\xE1", "\xCE\x91\xCE\xB1"},
      {"cp1253", "a\xAA" "b", "a\xEF\xBF\xBD" "b"},              // a byte the code page does not define
      {"shift_jis", "\x82\xA0x\x81", "\xE3\x81\x82x\xEF\xBF\xBD"},  // a lead byte cut off at the end
      {"utf-16le", std::string("a\0", 2), "a"},
      {"ascii", "", ""},
  };
  for (const Row& row : rows) {
    const auto out = plat::DecodeToUtf8(row.bytes, row.label);
    ASSERT_TRUE(out.has_value()) << row.label;
    EXPECT_EQ(*out, row.utf8) << row.label;
  }
}

TEST(DecodeToUtf8, RefusesLabelsThatNameNoEncodingOrCarryOptions) {
  for (const char* label : {"", "x-no-such", "cp1251//TRANSLIT", "cp1251//IGNORE", "utf-8,utf-16", "a b",
                            "../../etc/gconv"})
    EXPECT_FALSE(plat::DecodeToUtf8("text", label).has_value()) << label;
  EXPECT_FALSE(plat::DecodeToUtf8("text", std::string(65, 'a')).has_value());
}

}  // namespace
