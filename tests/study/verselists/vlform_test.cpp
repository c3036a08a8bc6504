// labels: unit verselists hardening
// Verse-list files over the whole KJV: BuildVerseList worked out by hand (runs, chapter groups,
// three books, wraps, the run's last verse kept behind its "-", version switches left out),
// random lists written and read back at three line sizes, Append, a failure at each step of
// the atomic replace, and the reader's faults (an unreadable file, a damaged one, a binary one
// refused with its line, a title that reads as a reference). The .Lst fixtures are in
// tests/data/verselists, the seeds of the reader's fuzz target too.
#include "study/verselists/vlform.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>

#include "foundation/messages/msgs.h"
#include "fuzz/verselist_fuzz.h"
#include "foundation/messages/startuplog.h"
#include "foundation/vrntypes.h"
#include "platform/files.h"
#include "study/verselists/vrslst.h"
#include "support/kjvmodules.h"
#include "support/compiledkjvsandbox.h"
#include "support/msgfixture.h"
#include "support/sandbox.h"

namespace {

using VLForm::BuildVerseList;

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Fixture(const std::string& name) { return std::string(VRN_TEST_DATA_DIR) + "/verselists/" + name; }

TVerseListArray List(std::vector<TInt> verses) {
  verses.insert(verses.begin(), static_cast<TInt>(verses.size()));
  return verses;
}

class VerseListFiles : public vrntest::CompiledKjvSandbox {
 protected:

  void SetUp() override {
    CompiledKjvSandbox::SetUp();
    ASSERT_EQ(LoadMessages(vrntest::StagedMessageFile()), 0) << "build program_files first";
    gOpt.PrinterLineSize = 65;
    gVerseList = {0};
    gUserVerseList = {0};
  }
  void TearDown() override {
    plat::SetWriteFaultHook(nullptr);
    LibrarySandbox::TearDown();
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> texts;
    for (const vrntest::ShownMessage& m : hooks.messages.shown) texts.push_back(m.text);
    return texts;
  }
};

TEST_F(VerseListFiles, BuildVerseListByHand) {
  const TInt john316 = 26137, ex11 = 1534, ge21 = 32, ge31 = 57;
  const struct {
    const char* name;
    std::string title;
    TVerseListArray list;
    std::int64_t size;
    TStringList lines;
  } cases[] = {
      {"a run of three and a single", "User List", List({1, 2, 3, 5}), 65, {"User List", "", "# Ge 1:1-3,5"}},
      {"two consecutive stay two", "User List", List({1, 2}), 65, {"User List", "", "# Ge 1:1,2"}},
      {"a run across a chapter", "T", List({30, 31, 32, 33}), 65, {"T", "", "# Ge 1:30-2:2"}},
      {"one verse", "T", List({john316}), 65, {"T", "", "# Joh 3:16"}},
      {"an empty list", "T", List({}), 65, {"T", ""}},
      {"an empty title and list", "", List({}), 65, {""}},
      {"an empty title", "", List({john316}), 65, {"", "# Joh 3:16"}},
      {"three books", "T", List({1, ex11, john316}), 65, {"T", "", "# Ge 1:1", "# Ex 1:1", "# Joh 3:16"}},
      {"chapter groups", "T", List({1, ge21, ge31}), 65, {"T", "", "# Ge 1:1  2:1  3:1"}},
      {"a run of three books' ends stays apart", "T", List({1532, 1533, 1534}), 65, {"T", "", "# Ge 50:25,26", "# Ex 1:1"}},
      // "# Ge 1:1,3" is 10 long: the next verse still joins it; at 12 the line is full.
      {"wrap at 10", "T", List({1, 3, 5, 7, 9, 11, 13}), 10, {"T", "", "# Ge 1:1,3,5", "# Ge 1:7,9,11", "# Ge 1:13"}},
      {"the run's last verse stays behind its dash", "T", List({1, 3, 5, 6, 7, 9}), 10,
       {"T", "", "# Ge 1:1,3,5-7", "# Ge 1:9"}},
      {"a version switch is left out", "T", List({1, 31103, 2}), 65, {"T", "", "# Ge 1:1,2"}},
      {"a number without a verse is left out", "T", List({40000, john316}), 65, {"T", "", "# Joh 3:16"}},
  };
  for (const auto& c : cases) EXPECT_EQ(BuildVerseList(c.title, c.list, c.size), c.lines) << c.name;

  // Wraps at 65: every odd verse of Genesis 1 to 3 (each reference adds 3 to 5 characters).
  TVerseListArray odd{0};
  for (TInt v = 1; v <= 80; v += 2) odd.push_back(v);
  odd[0] = static_cast<TInt>(odd.size()) - 1;
  const TStringList lines = BuildVerseList("", odd, 65);
  // The first line is 66 long when it is full: a line may pass the size by one reference.
  EXPECT_EQ(lines, (TStringList{"", "# Ge 1:1,3,5,7,9,11,13,15,17,19,21,23,25,27,29,31  2:2,4,6,8,10,12",
                                "# Ge 2:14,16,18,20,22,24  3:1,3,5,7,9,11,13,15,17,19,21,23"}));
}

TEST_F(VerseListFiles, RandomListsComeBackAtEachLineSize) {
  std::mt19937 random(43);
  for (const std::int64_t size : {std::int64_t{10}, std::int64_t{65}, VLForm::kUnlimitedLineSize}) {
    TVerseListArray list{0};
    // Ascending, with gaps of 1 (runs), 2 and longer ones that cross chapters and books.
    for (TInt v = 1 + static_cast<TInt>(random() % 50); v <= 31102;) {
      list.push_back(v);
      const unsigned pick = random() % 10;
      v += pick < 5 ? 1 : pick < 8 ? 2 + static_cast<TInt>(random() % 30) : 100 + static_cast<TInt>(random() % 900);
    }
    list[0] = static_cast<TInt>(list.size()) - 1;
    gOpt.PrinterLineSize = size > 100000 ? 2147483647 : static_cast<int>(size);
    const std::string file = userData + "Random.Lst";
    ASSERT_TRUE(VLForm::VLPut(file, false, "User List", list)) << size;
    gUserVerseList = {2, 7, 8};
    ASSERT_TRUE(VLForm::VLGet(file, false)) << size;
    EXPECT_EQ(gUserVerseList, list) << size;
    EXPECT_EQ(gVerseList, list) << size;
    EXPECT_TRUE(Shown().empty()) << size << ": " << testing::PrintToString(Shown());
    if (size == 10) {
      const std::string bytes = Slurp(file);
      EXPECT_EQ(bytes.rfind("User List\r\n\r\n# ", 0), 0u);
      EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    }
  }
}

TEST_F(VerseListFiles, AppendPutsTheSecondListBehindTheFirst) {
  const std::string file = userData + "Two.Lst";
  ASSERT_TRUE(VLForm::VLPut(file, false, "User List", List({1, 2, 3})));
  ASSERT_TRUE(VLForm::VLPut(file, true, "Found", List({26137})));
  EXPECT_EQ(Slurp(file), "User List\r\n\r\n# Ge 1:1-3\r\nFound\r\n\r\n# Joh 3:16\r\n");
  // A file that does not end its last line gets a line end before the list.
  {
    std::ofstream(userData + "Open.Lst", std::ios::binary) << "Mine\r\n\r\n# Ex 1:1";
  }
  ASSERT_TRUE(VLForm::VLPut("Open.Lst", true, "", List({1})));
  EXPECT_EQ(Slurp(userData + "Open.Lst"), "Mine\r\n\r\n# Ex 1:1\r\n\r\n# Ge 1:1\r\n");
  // Reading: Replace takes the file alone, Append behind the user list (twice is twice).
  gUserVerseList = List({5});
  ASSERT_TRUE(VLForm::VLGet(file, false));
  EXPECT_EQ(gUserVerseList, List({1, 2, 3, 26137}));
  ASSERT_TRUE(VLForm::VLGet(file, true));
  EXPECT_EQ(gUserVerseList, List({1, 2, 3, 26137, 1, 2, 3, 26137}));
  EXPECT_EQ(gVerseList, gUserVerseList);
}

TEST_F(VerseListFiles, AFailureAtAnyStepKeepsTheFileAndSaysSo) {
  const std::string file = userData + "Kept.Lst";
  const std::string old = "Old\r\n\r\n# Ex 1:1\r\n";
  {
    std::ofstream(file, std::ios::binary) << old;
  }
  for (const plat::WriteStep step : {plat::WriteStep::Write, plat::WriteStep::Sync, plat::WriteStep::Rename}) {
    for (const bool append : {false, true}) {
      hooks.messages.shown.clear();
      plat::SetWriteFaultHook([step](plat::WriteStep s, const std::string&) { return s == step ? EIO : 0; });
      EXPECT_FALSE(VLForm::VLPut(file, append, "User List", List({1, 2, 3})));
      plat::SetWriteFaultHook(nullptr);
      EXPECT_EQ(Slurp(file), old) << static_cast<int>(step) << append;
      EXPECT_EQ(Shown(), std::vector<std::string>{"VLForm:VLPut2 - Unable to write line for file: " + file + ": Input/output error"})
          << static_cast<int>(step);
    }
  }
  // No folder to write into.
  hooks.messages.shown.clear();
  EXPECT_FALSE(VLForm::VLPut(userData + "missing/New.Lst", false, "", List({1})));
  EXPECT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(userData + "missing"));
}

TEST_F(VerseListFiles, ANameWithoutAFolderIsInTheUserDataFolder) {
  ASSERT_TRUE(VLForm::VLPut("Bare.Lst", false, "", List({26137})));
  EXPECT_EQ(Slurp(userData + "Bare.Lst"), "\r\n# Joh 3:16\r\n");
  EXPECT_EQ(VLForm::VerseListPath(" Bare.Lst "), userData + "Bare.Lst");
  EXPECT_EQ(VLForm::VerseListPath("/tmp/x.Lst"), "/tmp/x.Lst");
  // Found in another letter case.
  ASSERT_TRUE(VLForm::VLGet("BARE.lst", false));
  EXPECT_EQ(gUserVerseList, List({26137}));
}

TEST_F(VerseListFiles, AFileThatCannotBeReadChangesNothing) {
  const TVerseListArray user = List({7, 8}), current = List({9});
  std::filesystem::create_directories(userData + "Folder.Lst");
  for (const std::string& name : {userData + "Missing.Lst", userData + "Folder.Lst"}) {
    gUserVerseList = user;
    gVerseList = current;
    hooks.messages.shown.clear();
    for (const bool append : {false, true}) EXPECT_FALSE(VLForm::VLGet(name, append)) << name;
    EXPECT_EQ(gUserVerseList, user) << name;
    EXPECT_EQ(gVerseList, current) << name;
    ASSERT_EQ(hooks.messages.shown.size(), 2u) << name;
    EXPECT_NE(hooks.messages.shown[0].text.find("Nothing was imported from " + name), std::string::npos)
        << hooks.messages.shown[0].text;
  }
}

TEST_F(VerseListFiles, TheFixturesReadAsTheyShould) {
  const struct {
    const char* file;
    TVerseListArray list;
    int boxes;
  } cases[] = {
      // Written by this program: a title, runs, chapter groups, two books.
      {"program.Lst", List({1, 2, 3, 5, 57, 26137, 26138, 26139}), 0},
      // Two lists one after the other, LF line ends, blanks before "#".
      {"twolists.Lst", List({26137, 1, 2}), 0},
      // A title that reads as a reference adds nothing; only "#" lines are read.
      {"referencetitle.Lst", List({26137}), 0},
      // One bad "#" line among good ones: one box, reading goes on.
      {"oneinvalid.Lst", List({1, 26137}), 1},
  };
  for (const auto& c : cases) {
    hooks.messages.shown.clear();
    gUserVerseList = List({5});
    ASSERT_TRUE(VLForm::VLGet(Fixture(c.file), false)) << c.file;
    EXPECT_EQ(gUserVerseList, c.list) << c.file;
    EXPECT_EQ(static_cast<int>(hooks.messages.shown.size()), c.boxes) << c.file;
  }
  EXPECT_NE(hooks.messages.shown[0].text.find(Fixture("oneinvalid.Lst") + ", line 4: # Nowhere 9:9"), std::string::npos)
      << hooks.messages.shown[0].text;
}

TEST_F(VerseListFiles, ADamagedFileShowsTenBoxesAndTheCountOfTheRest) {
  gStartupLogList.clear();
  ASSERT_TRUE(VLForm::VLGet(Fixture("damaged.Lst"), false));
  EXPECT_EQ(gUserVerseList, List({1, 26137}));
  const std::vector<std::string> shown = Shown();
  ASSERT_EQ(shown.size(), 11u);
  EXPECT_NE(shown[0].find(Fixture("damaged.Lst") + ", line 3: # Qq 1:1"), std::string::npos) << shown[0];
  EXPECT_NE(shown[10].find(": 15 more lines are not verse references (listed in Startup.Log)"), std::string::npos)
      << shown[10];
  int logged = 0;
  for (const std::string& l : gStartupLogList) logged += l.find("VLForm:VLGet - Invalid Reference: ") != std::string::npos;
  EXPECT_EQ(logged, 25);
}

// A file with control bytes is no verse list: refused with the line they are on, nothing of it
// taken, its bytes never shown; the end-of-file mark of older editors is no such byte.
TEST_F(VerseListFiles, AFileWithControlBytesIsRefusedWithItsLine) {
  const struct {
    const char* name;
    std::string bytes;
    int line;  // 0: read
  } cases[] = {
      {"binary.Lst", vrntest::Sandbox::Read(Fixture("binary.Lst")), 4},
      {"nul.Lst", std::string("# Ge 1:1\r\n# Joh 3:16\0\r\n", 22), 2},
      {"escape.Lst", "Title \x1B[31m\r\n# Ge 1:1\r\n", 1},
      {"eof.Lst", "# Ge 1:1\r\n\x1A", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    hooks.messages.shown.clear();
    gUserVerseList = List({5});
    gVerseList = List({5});
    const std::string path = sandbox.Write(c.name, c.bytes);
    if (c.line == 0) {
      ASSERT_TRUE(VLForm::VLGet(path, false));
      EXPECT_EQ(gUserVerseList, List({1}));
      EXPECT_TRUE(Shown().empty());
      continue;
    }
    EXPECT_FALSE(VLForm::VLGet(path, false));
    EXPECT_EQ(gUserVerseList, List({5}));
    EXPECT_EQ(gVerseList, List({5}));
    EXPECT_EQ(Shown(), std::vector<std::string>{"Nothing was imported from " + path + ", line " + std::to_string(c.line) +
                                                " (not a verse list). What was stored before is unchanged."});
  }
}

// The fuzz target's seeds, the damaged files among them, hold its rules.
TEST_F(VerseListFiles, TheFuzzSeedsHoldTheRules) {
  int seeds = 0;
  for (const auto& e : std::filesystem::directory_iterator(std::string(VRN_TEST_DATA_DIR) + "/verselists")) {
    SCOPED_TRACE(e.path().string());
    const std::string input = vrntest::Sandbox::Read(e.path().string());
    EXPECT_TRUE(verselistfuzz::VerseListLoad(reinterpret_cast<const std::uint8_t*>(input.data()), input.size()));
    ++seeds;
  }
  EXPECT_GE(seeds, 6);
}

TEST(VerseListSort, SSortSortsTheCountedElements) {
  const struct {
    TVerseListArray in, out;
  } cases[] = {
      {{4, 5, 3, 5, 1}, {4, 1, 3, 5, 5}},
      {{0}, {0}},
      {{1, 9}, {1, 9}},
      {{3, 30, 20, 10, 99}, {3, 10, 20, 30, 99}},  // elements past the count stay
      {{9, 3, 1, 2}, {9, 1, 2, 3}},                // a count past the array sorts what is there
  };
  for (const auto& c : cases) {
    TVerseListArray list = c.in;
    SSort(list);
    EXPECT_EQ(list, c.out) << testing::PrintToString(c.in);
  }
  std::mt19937 random(7);
  TVerseListArray big{1000};
  for (int i = 0; i < 1000; ++i) big.push_back(static_cast<TInt>(random() % 31102) + 1);
  SSort(big);
  EXPECT_TRUE(std::is_sorted(big.begin() + 1, big.end()));
}

}  // namespace
