// labels: integration search
// The hot-token rows kept on disk between sessions, over the whole KJV, plain and with
// Strong's numbers: a search answers the same verses whether its rows were made in this
// process, read back from the kept file after the data set was opened again (as in a new
// session), or not kept at all; a kept file that is damaged, cut, foreign to the module or
// stale after the module changed is never trusted (the rows are made again and the file
// replaced); and searches that alternate between two modules keep each module's work area.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/data/mds.h"
#include "engine/search/callsearch.h"
#include "engine/search/hotrowsfile.h"
#include "engine/search/search.h"
#include "engine/search/search_internal.h"
#include "engine/text/versetext.h"
#include "support/kjv_support.h"

namespace {

namespace fs = std::filesystem;

struct Query {
  TNotePtr notePtr;
  bool phrase;
  const char* text;
};

// Queries whose words are hot tokens (no verse list in the index), alone, in phrases, with
// words that have lists, with wildcards and beside Strong's numbers.
const Query kQueries[] = {
    {0, false, "the"},
    {0, true, "the"},
    {0, false, "and"},
    {0, false, "of"},
    {0, false, "in the beginning"},
    {0, true, "in the beginning"},
    {0, true, "and the"},
    {0, false, "truth ~ the"},
    {0, false, "faith & of"},
    {0, false, "th*"},
    {0, true, "the lord"},
    {1, false, "the"},
    {1, true, "in the beginning"},
    {1, false, "26 & the"},
    {1, false, "0430 | of"},
};

std::string Name(const Query& q) { return std::string(q.notePtr ? "KJVS " : "KJV ") + (q.phrase ? "phrase " : "") + q.text; }

class KeptRows : public kjvtest::KjvTest {
 protected:
  void SetUp() override {
    KjvTest::SetUp();
    gTextArea.VerseData.assign(kVerseSlots, 0);
    gTextArea.VerseMarkers.assign(kVerseSlots, 0);
    gSearch.RangeStart = 1;
    gSearch.RangeEnd = 0;
    folder_ = sandbox.Dir("home/.cache") + "vorlan-bible/search/";
  }
  void TearDown() override {
    hotrows::gFolder.clear();
    ResetSearch();
    gSearchArea.clear();
    KjvTest::TearDown();
  }

  // Closes both data sets: the next search opens its module again, as a new session does.
  void CloseAll() {
    for (TNotePtr notePtr : {0, 1})
      if (ctl().FindModuleType(5, notePtr)) {
        const TInt handle = ctl().GetModuleHandle();
        ctl().EndAccess();
        VrnCls(handle);
      }
  }

  std::vector<int> Run(const Query& q) {
    TVerseListArray list;
    const int r = q.phrase ? SearchPh(5, q.notePtr, 0, q.text, list) : SearchWd(5, q.notePtr, 0, q.text, list);
    EXPECT_EQ(r, 0) << Name(q) << ": " << SearchErrorText();
    if (r != 0 || list.empty()) return {};
    return std::vector<int>(list.begin() + 1, list.begin() + 1 + list[0]);
  }

  std::vector<std::vector<int>> RunAll() {
    std::vector<std::vector<int>> found;
    for (const Query& q : kQueries) found.push_back(Run(q));
    return found;
  }

  std::vector<fs::path> KeptFiles() const {
    std::vector<fs::path> files;
    if (fs::is_directory(folder_))
      for (const auto& e : fs::directory_iterator(folder_)) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
  }

  static std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }

  std::string folder_;
};

TEST_F(KeptRows, ColdWarmAndUnkeptRowsAnswerAlike) {
  // Not kept: every first use decodes the Bible, as a module without a kept file does.
  const std::vector<std::vector<int>> unkept = RunAll();
  for (std::size_t i = 0; i < std::size(kQueries); ++i) EXPECT_FALSE(unkept[i].empty()) << Name(kQueries[i]);
  EXPECT_TRUE(KeptFiles().empty());

  hotrows::gFolder = folder_;
  CloseAll();
  const int before = srch::gHotRowsDecodes;
  EXPECT_EQ(RunAll(), unkept);  // made again, and kept
  const int made = srch::gHotRowsDecodes - before;
  EXPECT_GT(made, 0);
  ASSERT_EQ(KeptFiles().size(), static_cast<std::size_t>(made));  // one file per module and decoding

  CloseAll();
  EXPECT_EQ(RunAll(), unkept);  // cold: read back, nothing decoded
  EXPECT_EQ(srch::gHotRowsDecodes - before, made);
  EXPECT_EQ(RunAll(), unkept);  // warm
  EXPECT_EQ(srch::gHotRowsDecodes - before, made);
}

TEST_F(KeptRows, AnUntrustworthyFileIsMadeAgain) {
  hotrows::gFolder = folder_;
  const Query the{0, false, "the"};
  const std::vector<int> want = Run(the);
  ASSERT_EQ(KeptFiles().size(), 1u);
  const fs::path kept = KeptFiles()[0];
  const std::string good = Bytes(kept);
  const std::string plainText = Plain().folder + "Text.Dat";

  struct Case {
    const char* name;
    std::function<void()> damage;
  };
  const Case cases[] = {
      {"cut short", [&] { Write(kept, good.substr(0, good.size() - 1)); }},
      {"cut to its header", [&] { Write(kept, good.substr(0, 200)); }},
      {"empty", [&] { Write(kept, ""); }},
      {"a byte more", [&] { Write(kept, good + '\0'); }},
      {"a row bit flipped", [&] {
         std::string bad = good;
         bad[bad.size() / 2] = static_cast<char>(bad[bad.size() / 2] ^ 0x10);
         Write(kept, bad);
       }},
      {"the checksum changed", [&] {
         std::string bad = good;
         bad.back() = static_cast<char>(bad.back() ^ 1);
         Write(kept, bad);
       }},
      {"another module's folder", [&] {
         std::string bad = good;
         bad[12] = static_cast<char>(bad[12] ^ 1);  // the first byte of the folder's name
         Write(kept, bad);
       }},
      {"the module changed since", [&] {
         struct stat st;
         ASSERT_EQ(::stat(plainText.c_str(), &st), 0);
         const timespec times[2] = {st.st_atim, {st.st_mtim.tv_sec - 60, st.st_mtim.tv_nsec}};
         ASSERT_EQ(::utimensat(AT_FDCWD, plainText.c_str(), times, 0), 0);
       }},
      {"a folder in its place", [&] {
         fs::remove(kept);
         fs::create_directory(kept);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CloseAll();
    c.damage();
    const int before = srch::gHotRowsDecodes;
    EXPECT_EQ(Run(the), want);
    EXPECT_EQ(srch::gHotRowsDecodes, before + 1);  // refused: made by decoding
    CloseAll();
    EXPECT_EQ(Run(the), want);
    const bool replaced = fs::is_regular_file(kept);
    EXPECT_EQ(srch::gHotRowsDecodes, before + (replaced ? 1 : 2));  // the replaced file is read back
    if (!replaced) fs::remove(kept);
  }
}

TEST_F(KeptRows, NoCacheFolderStillSearches) {
  // A file where the folder should be: the rows cannot be kept, the search still answers.
  fs::create_directories(fs::path(folder_).parent_path().parent_path());
  Write(fs::path(folder_).parent_path(), "not a folder");
  hotrows::gFolder = folder_;
  const std::vector<int> kept = Run({0, false, "the"});
  hotrows::gFolder.clear();
  CloseAll();
  EXPECT_EQ(Run({0, false, "the"}), kept);
  EXPECT_FALSE(kept.empty());
}

TEST_F(KeptRows, AlternatingModulesKeepTheirWorkAreas) {
  const Query plain{0, false, "faith & love"}, strongs{1, false, "26 & love"};
  const std::vector<int> plainWant = Run(plain);
  const TInt* plainArea = gSearchArea.data();
  const std::vector<int> strongsWant = Run(strongs);
  const TInt* strongsArea = gSearchArea.data();
  ASSERT_NE(plainArea, strongsArea);  // the two modules' areas differ in size
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(Run(plain), plainWant);
    EXPECT_EQ(gSearchArea.data(), plainArea);
    EXPECT_EQ(Run(strongs), strongsWant);
    EXPECT_EQ(gSearchArea.data(), strongsArea);
  }
}

}  // namespace
