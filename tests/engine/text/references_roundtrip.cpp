// labels: integration versetext
// Every verse of the standard versification formatted in styles 1, 2 and 3 reads back as
// itself, style 10 gives chapter:verse alone, and RefBook, RefChpr and RefVerse agree with the
// repository's KJV versification table (unpacked with gzip into the sandbox).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/text/callayer.h"
#include "support/references_support.h"
#include "platform/process.h"

namespace {

namespace fs = std::filesystem;

struct Row {
  int book;  // from 1
  std::vector<int> versesPerChapter;
};

class RoundTrip : public reftest::RefTest {
 protected:
  std::vector<Row> ReadVersification() {
    const std::string packed = sandbox.root() + "kjv-versification.tsv.gz";
    fs::copy_file(std::string(VRN_TEST_DATA_DIR) + "/kjv/kjv-versification.tsv.gz", packed);
    int error = 0;
    const pid_t pid = plat::Spawn({"gzip", {"-d", "-f", packed}, ""}, error);
    EXPECT_GE(pid, 0);
    EXPECT_EQ(plat::Wait(pid), 0);
    std::ifstream in(sandbox.root() + "kjv-versification.tsv");
    std::vector<Row> rows;
    for (std::string line; std::getline(in, line);) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream fields(line);
      Row row;
      std::string osis;
      int chapters = 0;
      fields >> row.book >> osis >> chapters;
      for (int c = 0, n = 0; c < chapters && fields >> n; ++c) row.versesPerChapter.push_back(n);
      rows.push_back(row);
    }
    return rows;
  }
};

TEST_F(RoundTrip, EveryVerseInStylesOneTwoThree) {
  AddVersion("KJV");
  const std::vector<Row> rows = ReadVersification();
  ASSERT_EQ(rows.size(), 66u);
  std::vector<std::string> failures;
  TInt verse = 0;
  for (const Row& row : rows) {
    for (std::size_t c = 0; c < row.versesPerChapter.size(); ++c) {
      for (int v = 1; v <= row.versesPerChapter[c]; ++v) {
        ++verse;
        const TInt chapter = static_cast<TInt>(c) + 1;
        if (RefBook(5, 0, verse) != row.book || RefChpr(5, 0, verse) != chapter || RefVerse(5, 0, verse) != v)
          failures.push_back(std::to_string(verse) + ": book/chapter/verse differ");
        for (int style : {1, 2, 3}) {
          std::string text;
          VrsToRef(5, 0, verse, text, style);
          const TInt back = RefToVrs(5, 0, text);
          if (back != verse)
            failures.push_back(std::to_string(verse) + " style " + std::to_string(style) + " \"" + text + "\" -> " +
                               std::to_string(back));
        }
        std::string bare;
        VrsToRef(5, 0, verse, bare, 10);
        if (bare != std::to_string(chapter) + ":" + std::to_string(v))
          failures.push_back(std::to_string(verse) + " style 10 \"" + bare + "\"");
        if (failures.size() >= 20) break;
      }
    }
  }
  EXPECT_EQ(verse, kBibleVerseCount);
  std::string first20;
  for (std::size_t i = 0; i < failures.size() && i < 20; ++i) first20 += failures[i] + "\n";
  EXPECT_TRUE(failures.empty()) << first20;
}

}  // namespace
