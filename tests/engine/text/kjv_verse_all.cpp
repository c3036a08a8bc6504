// labels: integration enginegaps compilergaps
// vrn-verse's whole-module form over the plain KJV that tsv2vrn and vrn-tools make: one line
// per verse in order, the style-3 reference, a tab and the verse text, checked against the TSV
// it came from in one run.
//
// The text of a verse is its source line with the compiler's documented rewrites only (0x97
// "--", 0x96 "-", 0x92 "'", blank runs to one blank, trimmed), shown as UTF-8, and the closing
// "\&" of VerseTxt's style 5.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/versions/versification.h"
#include "platform/files.h"
#include "support/kjvmodules.h"

namespace {

namespace fs = std::filesystem;

std::string SourceText(const std::string& line) {
  std::string out;
  for (char c : line) {
    const auto u = static_cast<unsigned char>(c);
    const std::string piece = u == 0x97 ? "--" : u == 0x96 ? "-" : u == 0x92 ? "'" : std::string(1, c);
    for (char p : piece) {
      if (p == ' ' && (out.empty() || out.back() == ' ')) continue;
      out += p;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  const std::optional<std::string> utf8 = plat::CodePageToUtf8(out);
  return utf8 ? *utf8 : out;
}

// The full book name of style 3: a numbered name gets a blank after its number.
std::string BookName(int book) {
  std::string name(gBibleBooks[book].BookName);
  if (!name.empty() && name[0] >= '1' && name[0] <= '9' && name.size() > 1 && name[1] != ' ') name.insert(1, " ");
  return name;
}

TEST(KjvVerseAll, EveryVerseOnItsOwnLineEqualsItsSource) {
  vrntest::Sandbox box;
  const vrntest::KjvPlaces places = vrntest::KjvPlacesOfThisBuild();
  vrntest::KjvModule kjv = vrntest::BuildKjv(places, box.root(), "kjv.tsv", "KJV", false);
  ASSERT_TRUE(kjv.failure.empty()) << kjv.failure;
  ASSERT_EQ(kjv.verses.size(), std::size_t(kBibleVerseCount));

  const std::string outFile = box.root() + "all.txt";
  ASSERT_EQ(vrntest::RunWithOutput({places.tools + "/vrn-verse", "verse", kjv.folder, "all"}, outFile), 0)
      << vrntest::Sandbox::Read(outFile).substr(0, 2000);
  std::istringstream in(vrntest::Sandbox::Read(outFile));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), std::size_t(kBibleVerseCount));

  int failures = 0;
  std::ostringstream report;
  std::size_t verse = 0;
  for (int book = 0; book < kBibleBookCount; ++book) {
    const TInt firstChapter = [&] {
      TInt c = 0;
      for (int b = 0; b < book; ++b) c += gBibleBooks[b].Chapters;
      return c;
    }();
    for (TInt chapter = 1; chapter <= gBibleBooks[book].Chapters; ++chapter) {
      const int verses = gBibleVersesPerChapter[firstChapter + chapter - 1];
      for (int v = 1; v <= verses; ++v, ++verse) {
        const std::string want = BookName(book) + " " + std::to_string(chapter) + ":" + std::to_string(v) + "\t" +
                                 SourceText(kjv.verses[verse]) + "\\&";
        if (lines[verse] == want) continue;
        if (++failures <= 20) report << "\n  expected: " << want << "\n  actual:   " << lines[verse];
      }
    }
  }
  EXPECT_EQ(verse, std::size_t(kBibleVerseCount));
  EXPECT_EQ(failures, 0) << failures << " lines differ; the first ones:" << report.str();
  EXPECT_EQ(lines.front(), "Genesis 1:1\tIn the beginning God created the heaven and the earth.\\&");
}

}  // namespace
