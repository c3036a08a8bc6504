// labels: unit builder perf
// The work-file sort groups records by their leading bytes and orders each group by its last
// six: whatever order the records come in, the file must end in the byte order of whole
// records, as a plain sort of the records gives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "compiler/bible/tokenize.h"
#include "support/compilerrecorders.h"

namespace {

class FileSortOrder : public vrntest::CompilerFixture {
 protected:
  std::string work;
  void SetUp() override {
    CompilerFixture::SetUp();
    work = tools.WorkingDir = box.Dir("work");
  }
};

// One work-file record: kind, the token cut or padded to its width, five verse digits, flag.
std::string Record(char kind, std::string token, std::size_t width, int verse, char flag) {
  token.resize(width, ' ');
  std::string digits = std::to_string(100000 + verse % 100000).substr(1);
  return std::string(1, kind) + token + digits + flag;
}

struct Case {
  const char* what;
  std::size_t record;
  std::vector<std::string> records;
};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  // Verses of one token coming last first (a books list in reverse order).
  Case reversed{"verses of a token in falling order", 10, {}};
  for (int v = 400; v >= 1; --v) reversed.records.push_back(Record('\x02', v % 3 ? "The" : "And", 3, v, v % 2));
  cases.push_back(reversed);
  // One large group in verse order with the flags of a verse out of order ("The ... the").
  Case flags{"flags of one verse out of order", 10, {}};
  for (int v = 1; v <= 300; ++v) {
    flags.records.push_back(Record('\x02', "The", 3, v, '\x01'));
    flags.records.push_back(Record('\x02', "The", 3, v, '\x00'));
    if (v % 7 == 0) flags.records.push_back(Record('\x02', "The", 3, v, '\x04'));
  }
  cases.push_back(flags);
  // Kinds, bytes above 127, records equal in full, the long-token file.
  Case mixed{"kinds, high bytes, repeats, padded tokens", 38, {}};
  const char* tokens[] = {"Beginning", "\xC9tienne", "beginning", "Beginnings", " +.", "Aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"};
  for (int i = 0; i < 240; ++i) {
    const char kind = i % 5 == 0 ? '\x01' : i % 11 == 0 ? '\x03' : '\x02';
    mixed.records.push_back(Record(kind, tokens[(i * 7) % 6], 31, (i * 37) % 60 + 1, static_cast<char>(i % 3)));
  }
  mixed.records.push_back(mixed.records[3]);
  mixed.records.push_back(mixed.records[3]);
  cases.push_back(mixed);
  // Records of six bytes and fewer: all of them one group ordered by the whole record.
  Case shortRecords{"records of five bytes", 5, {}};
  for (int i = 0; i < 200; ++i) {
    std::string r(5, '\0');
    for (int k = 0; k < 5; ++k) r[static_cast<std::size_t>(k)] = static_cast<char>((i * (k + 3) * 53) % 256);
    shortRecords.records.push_back(r);
  }
  cases.push_back(shortRecords);
  // Seven bytes: a one-byte prefix, the rest the key within the group.
  Case seven{"records of seven bytes", 7, {}};
  for (int i = 0; i < 200; ++i) {
    std::string r(7, '\0');
    for (int k = 0; k < 7; ++k) r[static_cast<std::size_t>(k)] = static_cast<char>((i * (k + 5) * 71) % (k == 0 ? 4 : 256));
    seven.records.push_back(r);
  }
  cases.push_back(seven);
  return cases;
}

TEST_F(FileSortOrder, EndsInTheByteOrderOfWholeRecords) {
  int n = 0;
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    std::string bytes;
    for (const std::string& r : c.records) {
      ASSERT_EQ(r.size(), c.record);
      bytes += r;
    }
    std::vector<std::string> expected = c.records;
    std::sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
      return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
      });
    });
    std::string want;
    for (const std::string& r : expected) want += r;
    const std::string file = box.Write("work/Sort" + std::to_string(++n), bytes);
    ASSERT_TRUE(FileSort(file, static_cast<int>(c.record)));
    EXPECT_EQ(Read(file), want);
    EXPECT_EQ(tools.SystemLog.back(), "Sort Ending - Record Count - " + std::to_string(c.records.size()));
  }
}

}  // namespace
