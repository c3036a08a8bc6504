// labels: unit messages
// The TrueType name reader on fonts made by the test writer (support/ttfwriter.h), damaged ones included,
// and the replay of the fuzzer's seed corpus.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/system/ttfname.h"
#include "support/sandbox.h"
#include "support/ttfwriter.h"

namespace {

using vrntest::NameRecord;

std::string Font(const std::vector<NameRecord>& records) { return vrntest::TrueTypeFont(records); }

std::string Name(const std::string& font) {
  return GetTTFNameFromBytes(reinterpret_cast<const std::uint8_t*>(font.data()), font.size());
}

const NameRecord kFullName{3, 1, 0x0409, 4, u"Vorlan Serif Regular"};

TEST(TrueTypeName, ReadsTheWindowsFullName) {
  const struct {
    const char* what;
    std::vector<NameRecord> records;
    std::string name;
  } cases[] = {
      {"full name of 20 characters", {kFullName}, "Vorlan Serif Regular"},
      {"after other records", {{1, 0, 0, 4, u"Mac"}, {3, 1, 0x0409, 1, u"Family"}, kFullName}, "Vorlan Serif Regular"},
      {"any encoding", {{3, 10, 0x0409, 4, u"Wide"}}, "Wide"},
      {"only for Macintosh", {{1, 0, 0, 4, u"Vorlan Serif Regular"}}, ""},
      {"only German", {{3, 1, 0x0407, 4, u"Vorlan Serif Standard"}}, ""},
      {"no full name", {{3, 1, 0x0409, 1, u"Vorlan Serif"}}, ""},
      {"code page letters", {{3, 1, 0x0409, 4, u"Caf\u00e9 \u20ac"}}, "Caf\xe9 \x80"},
      {"letters the code page lacks", {{3, 1, 0x0409, 4, u"Noto \u6f22 \U0001F600"}}, "Noto ? ?"},
      {"a zero ends the name", {{3, 1, 0x0409, 4, std::u16string(u"Short\0Rest", 10)}}, "Short"},
      {"empty name", {{3, 1, 0x0409, 4, u""}}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Name(Font(c.records)), c.name) << c.what;
}

TEST(TrueTypeName, DamagedFontsGiveNothing) {
  const std::string good = Font({kFullName});
  const std::size_t nameAt = 12 + 32 + 56;
  const struct {
    const char* what;
    std::string font;
  } cases[] = {
      {"cut in the name text", good.substr(0, good.size() - 6)},
      {"cut in the name records", good.substr(0, nameAt + 10)},
      {"cut in the table directory", good.substr(0, 30)},
      {"empty", ""},
      {"not a font", "This is not a font file at all, only text that goes on for a while."},
      {"name table offset past the end", [&] {
         std::string f = good;
         f[12 + 16 + 8] = '\x7f';
         return f;
       }()},
      {"string offset past the end", [&] {
         std::string f = good;
         f[nameAt + 4] = '\xff';
         return f;
       }()},
      {"record count far too large", [&] {
         std::string f = Font({{1, 0, 0, 4, u"Mac"}});
         f[nameAt + 2] = '\xff';
         f[nameAt + 3] = '\xff';
         return f;
       }()},
      {"table count far too large", [&] {
         std::string f = Font({{1, 0, 0, 4, u"Mac"}});
         f[4] = '\xff';
         f[5] = '\xff';
         return f;
       }()},
      {"name longer than the file", [&] {
         std::string f = good;
         f[nameAt + 6 + 8] = '\x0f';
         return f;
       }()},
  };
  for (const auto& c : cases) EXPECT_EQ(Name(c.font), "") << c.what;
}

TEST(TrueTypeName, FromFiles) {
  vrntest::Sandbox sandbox;
  EXPECT_EQ(GetTTFName(sandbox.Write("fonts/Vorlan.ttf", Font({kFullName}))), "Vorlan Serif Regular");
  EXPECT_EQ(GetTTFName(sandbox.root() + "fonts/VORLAN.TTF"), "Vorlan Serif Regular");  // found without case
  EXPECT_EQ(GetTTFName(sandbox.root() + "fonts/missing.ttf"), "");
  EXPECT_EQ(GetTTFName(sandbox.Dir("fonts/folder.ttf")), "");
}

TEST(TrueTypeName, SeedCorpusReplays) {
  const std::string folder = std::string(VRN_TEST_DATA_DIR) + "/ttfname";
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = GetTTFName(entry.path().string());
    EXPECT_EQ(name, entry.path().filename() == "valid.ttf" ? "Vorlan Serif Regular" : "") << entry.path();
    ++seeds;
  }
  EXPECT_GE(seeds, 4);
}

TEST(TrueTypeName, ByteOrder) {
  EXPECT_EQ(Reverse(0x11223344u), 0x44332211u);
  EXPECT_EQ(ReverseWord(0xA1B2), 0xB2A1);
  unsigned char buffer[5] = {0x00, 0x41, 0x20, 0xAC, 0x99};
  Wide2String(buffer, 5);  // the odd last byte stays
  EXPECT_EQ(buffer[0], 0x41);
  EXPECT_EQ(buffer[1], 0x00);
  EXPECT_EQ(buffer[2], 0xAC);
  EXPECT_EQ(buffer[3], 0x20);
  EXPECT_EQ(buffer[4], 0x99);
}

}  // namespace
