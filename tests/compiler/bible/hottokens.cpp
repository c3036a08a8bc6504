// labels: unit builder
#include "compiler/bible/hottokens.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "compiler/driver/systemtools.h"
#include "engine/data/cachetable.h"
#include "engine/data/datafiles.h"
#include "engine/data/mds.h"
#include "support/recorders.h"
#include "support/sandbox.h"

namespace {

struct Candidate {
  std::string token;
  int count;
  char mark;  // '*' always capitalised
};

// One sorted Hotokens.Txt record as the merger writes it.
std::string Record(const Candidate& c) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "%06X", 1048576 - (c.count + 1));
  std::string r = hex + c.token;
  r.resize(15, ' ');
  return r + c.mark;
}

// n distinct candidates, most frequent first; their names run against the frequency order
// (the commonest is "Zz..."), every seventh always capitalised, every eleventh a punctuation piece.
std::vector<Candidate> Candidates(int n) {
  std::vector<Candidate> c;
  for (int i = 0; i < n; ++i) {
    const int k = n - 1 - i;
    std::string name;
    name += static_cast<char>('A' + k / 26 % 26);
    name += static_cast<char>('a' + k % 26);
    name += static_cast<char>('a' + k / 676 % 26);
    if (i % 11 == 3) name = " +" + name;
    c.push_back({name, 900000 - 97 * i, i % 7 == 0 && name[0] != ' ' ? '*' : ' '});
  }
  return c;
}

std::int32_t I32(const std::string& b, std::size_t at) {
  std::int32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

class HotTokensTest : public ::testing::Test {
 protected:
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  TSystemTools tools;

  HotTokensTest() {
    gSystemTools = &tools;
    tools.WorkingDir = sandbox.Dir("work");
    tools.DestinationDir = sandbox.Dir("dest");
    tools.WordRecordCount = 2000000;
    gCurrentMds = MDSCreate(-1);
    gCurrentMds->DBControl->VersionStd.EncodingOffset = 5;
  }
  ~HotTokensTest() override {
    MDSDestroy(-1);
    gSystemTools = nullptr;
  }

  std::string Write(const std::vector<Candidate>& c) {
    std::string bytes;
    for (const Candidate& x : c) bytes += Record(x);
    return sandbox.Write("work/Hotokens.Txt", bytes);
  }
  bool Logged(const std::string& text) const {
    return std::find(tools.SystemLog.begin(), tools.SystemLog.end(), text) != tools.SystemLog.end();
  }
  const TDBControl& Header() const { return *gCurrentMds->DBControl; }
};

// The fixtures of 100, 696 (places up to 700), 700 and 2,100 records: header table and cache table.
TEST_F(HotTokensTest, FillsHotCodesAlphabeticallyAndCachesTheNextInPlaceOrder) {
  struct Case {
    int records, count;
  } cases[] = {{100, 104}, {696, 700}, {700, 704}, {2100, 1023}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.records);
    const std::vector<Candidate> c = Candidates(k.records);
    const std::string path = Write(c);
    ASSERT_TRUE(HotTokens(path));
    EXPECT_FALSE(std::filesystem::exists(path));

    // Codes 5..: the first 123 places, in the order of their 10-character field.
    const std::size_t hot = std::min<std::size_t>(c.size(), 123);
    std::vector<Candidate> expected(c.begin(), c.begin() + static_cast<long>(hot));
    auto field = [](const Candidate& x) {
      std::string f = x.token;
      f.resize(9, ' ');
      return f + x.mark;
    };
    std::sort(expected.begin(), expected.end(), [&](const Candidate& a, const Candidate& b) { return field(a) < field(b); });
    for (TInt code = 5; code <= 127; ++code) {
      const std::size_t i = static_cast<std::size_t>(code - 5);
      if (i < hot) {
        EXPECT_EQ(Header().GetHotTokens(code), expected[i].token) << code;
        EXPECT_EQ(Header().GetHotTokensCase(code), expected[i].mark == '*' || expected[i].token[0] == ' ') << code;
        EXPECT_EQ(HotList(expected[i].token), code);
      } else {
        EXPECT_EQ(Header().GetHotTokens(code), "") << code;
        EXPECT_FALSE(Header().GetHotTokensCase(code)) << code;
      }
    }
    // Codes follow the alphabet, not the frequency.
    EXPECT_NE(HotList(c[0].token), 5);

    const std::string table = vrntest::Sandbox::Read(tools.DestinationDir + "TextOpt.Dat");
    ASSERT_EQ(table.size(), kCacheTableSize);
    EXPECT_EQ(I32(table, 0), k.count);
    EXPECT_EQ(std::memcmp(table.data(), gCurrentMds->CacheTable.data(), kCacheTableSize), 0);
    for (int place = 128; place <= 1023; ++place) {
      const std::size_t i = static_cast<std::size_t>(place - 128);
      const std::string word = table.substr(kCacheWordsOffset + 10 * i, 10);
      if (place <= k.count) {
        const Candidate& x = c[static_cast<std::size_t>(place - 5)];
        ASSERT_EQ(I32(table, kCacheKeysOffset + 4 * i), 0) << place;
        ASSERT_EQ(table[kCacheFlagsOffset + i], (x.mark == '*' || x.token[0] == ' ') ? 1 : 0) << place;
        ASSERT_EQ(word.substr(0, 1 + x.token.size()), static_cast<char>(x.token.size()) + x.token) << place;
        ASSERT_EQ(word.substr(1 + x.token.size()), std::string(9 - x.token.size(), '\x7F')) << place;
      } else {
        ASSERT_EQ(table.substr(kCacheKeysOffset + 4 * i, 4), std::string(4, '\x7F')) << place;
        ASSERT_EQ(table[kCacheFlagsOffset + i], '\x7F') << place;
        ASSERT_EQ(word, std::string(10, '\x7F')) << place;
      }
    }
  }
}

TEST_F(HotTokensTest, FewCandidatesLeaveUpperCodesEmptyAndHotListStillHalves) {
  const std::vector<Candidate> c = {{"The", 900, ' '}, {"God", 800, '*'}, {"  .", 700, ' '}, {"And", 600, ' '},
                                    {"Lord", 500, ' '}};
  ASSERT_TRUE(HotTokens(Write(c)));
  // Alphabetical: "  .", "And", "God", "Lord", "The".
  const char* order[] = {"  .", "And", "God", "Lord", "The"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(HotList(order[i]), 5 + i) << order[i];
  for (const char* between : {" ", "Ant", "Goe", "Lo", "Zz", "A"}) EXPECT_EQ(HotList(between), -1) << between;
  EXPECT_TRUE(Header().GetHotTokensCase(5));   // punctuation piece
  EXPECT_FALSE(Header().GetHotTokensCase(6));
  EXPECT_TRUE(Header().GetHotTokensCase(7));   // always capitalised
  const std::string table = vrntest::Sandbox::Read(tools.DestinationDir + "TextOpt.Dat");
  EXPECT_EQ(I32(table, 0), 9);  // the last place read
  EXPECT_EQ(table.substr(4), EmptyCacheTable().substr(4));
}

TEST_F(HotTokensTest, LogsHitRatiosOfTheRunningSums) {
  const std::vector<Candidate> c = Candidates(1500);
  ASSERT_TRUE(HotTokens(Write(c)));
  std::int64_t sums[5] = {2000000 / 200 - 1, 0, 0, 0, 0};
  for (std::size_t i = 0; i < c.size(); ++i) {
    const std::size_t place = i + 5;
    sums[place <= 127 ? 0 : place <= 255 ? 1 : place <= 511 ? 2 : place <= 1023 ? 3 : 4] += c[i].count + 1;
  }
  const char* lines[] = {"Hot Tokens Hit Ratio at  127: ", "Hot Tokens Hit Ratio at  255: ",
                         "Hot Tokens Hit Ratio at  511: ", "Hot Tokens Hit Ratio at 1023: ",
                         "Hot Tokens Hit Ratio at 2047: "};
  std::int64_t running = 0;
  for (int i = 0; i < 5; ++i) {
    running += sums[i];
    EXPECT_TRUE(Logged(lines[i] + std::to_string(100 * running / 2000000) + "%")) << lines[i];
  }
  EXPECT_TRUE(Logged("HotTokens Starting"));
  EXPECT_TRUE(Logged("HotTokens Ended"));
}

TEST_F(HotTokensTest, HexToIntSkipsInvalidCharacters) {
  EXPECT_EQ(HexToInt("0FFFFF"), 0xFFFFF);
  EXPECT_EQ(HexToInt("00abCD"), 0xABCD);
  EXPECT_TRUE(tools.SystemLog.empty());
  EXPECT_EQ(HexToInt("0F?F"), 0xFF);
  EXPECT_TRUE(Logged("Invalid Hex Number - 0F?F"));
  // A record with a bad count character still counts the others.
  std::string bad = Record({"The", 10, ' '});
  bad[2] = 'x';
  const std::string path = sandbox.Write("work/Hotokens.Txt", bad);
  ASSERT_TRUE(HotTokens(path));
  EXPECT_TRUE(Logged("Invalid Hex Number - " + bad.substr(0, 6)));
  EXPECT_EQ(Header().GetHotTokens(5), "The");
}

TEST_F(HotTokensTest, FailuresAreLoggedAndNeverWriteThroughALink) {
  EXPECT_FALSE(HotTokens(tools.WorkingDir + "Missing.Txt"));
  EXPECT_TRUE(Logged("Unable to Open File " + tools.WorkingDir + "Missing.Txt"));

  // A link planted at the target is replaced; the file it points at keeps its bytes.
  const std::string outside = sandbox.Write("outside", "keep");
  ASSERT_EQ(::symlink(outside.c_str(), (tools.DestinationDir + "TextOpt.Dat").c_str()), 0);
  ASSERT_TRUE(HotTokens(Write(Candidates(10))));
  EXPECT_EQ(vrntest::Sandbox::Read(outside), "keep");
  struct stat st {};
  ASSERT_EQ(::lstat((tools.DestinationDir + "TextOpt.Dat").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));

  tools.DestinationDir = sandbox.root() + "absent/";
  EXPECT_FALSE(HotTokens(Write(Candidates(10))));
  EXPECT_TRUE(Logged("Unable to Open File " + tools.DestinationDir + "TextOpt.Dat"));
}

}  // namespace
