// labels: integration compiler compilergaps
// Whole texts through the compiler and back: every verse of the KJV and of a small module whose
// own book holds references, verse lists and decimal numbers ("Deuteronomy 17:17", "3:2,12",
// "0.46 meters"), compiled by vrn-tools and printed by vrn-verse, equals its source line after
// the changes the compiler and verse decoding make by rule (listed in ShownForm). One KJV
// build for the file.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/versions/versification.h"
#include "platform/files.h"
#include "support/kjvmodules.h"
#include "support/sandbox.h"

namespace {

namespace fs = std::filesystem;
using vrntest::Sandbox;

const std::string kFixture = std::string(VRN_TEST_DATA_DIR) + "/compiler/numbers/";

bool IsBlank(char c) { return c == ' '; }

// A source verse (Windows-1252) as VerseTxt's style 5 shows it, in UTF-8.
std::string ShownForm(const std::string& source) {
  std::string text;
  // Line formatting of code page English: 0x97 becomes "--", 0x96 "-"; with the Windows
  // character set 0x92 becomes "'".
  for (char c : source) {
    const auto u = static_cast<unsigned char>(c);
    text += u == 0x97 ? "--" : u == 0x96 ? "-" : u == 0x92 ? "'" : std::string(1, c);
  }
  // A dash standing alone between blanks is punctuation that joins the words on both sides
  // into one display unit: its blanks go ("word -- which" shows "word--which").
  for (std::size_t at; (at = text.find(" -- ")) != std::string::npos;) text.replace(at, 4, "--");
  // A literal "#" before a digit heads a word that decoding shows without it ("(#5)" shows "(5)"),
  // as it drops the number marks the line formatting adds.
  for (std::size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == '#' && std::isdigit(static_cast<unsigned char>(text[i + 1]))) text.erase(i, 1);
  // The tokeniser's case forms: a word keeps its first letter's case and whether it is all
  // capitals; one whose later letters mix cases shows them in lower case ("McDonald").
  for (std::size_t i = 0; i < text.size();) {
    std::size_t end = i;
    while (end < text.size() && std::isalpha(static_cast<unsigned char>(text[end]))) ++end;
    bool lower = false, upper = false;
    for (std::size_t k = i + 1; k < end; ++k) {
      lower = lower || std::islower(static_cast<unsigned char>(text[k]));
      upper = upper || std::isupper(static_cast<unsigned char>(text[k]));
    }
    if (lower && upper)
      for (std::size_t k = i + 1; k < end; ++k) text[k] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[k])));
    i = end > i ? end : i + 1;
  }
  // Display units are joined by one blank: blank runs are one blank, the verse trimmed.
  std::string out;
  for (char c : text) {
    if (IsBlank(c) && (out.empty() || IsBlank(out.back()))) continue;
    out += c;
  }
  while (!out.empty() && IsBlank(out.back())) out.pop_back();
  // Style 5 closes the verse with "\&".
  out += "\\&";
  const std::optional<std::string> utf8 = plat::CodePageToUtf8(out);
  return utf8 ? *utf8 : out;
}

// The style-3 full name of a KJV book: a numbered name gets a blank after its number.
std::string KjvBookName(int book) {
  std::string name(gBibleBooks[book].BookName);
  if (name.size() > 1 && name[0] >= '1' && name[0] <= '9' && name[1] != ' ') name.insert(1, " ");
  return name;
}

// "c:v text" lines of a source book file as reference (after the book name) and text.
std::vector<std::pair<std::string, std::string>> SourceVerses(const std::string& path) {
  std::vector<std::pair<std::string, std::string>> out;
  std::istringstream in(vrntest::KjvReadFile(path));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const std::size_t blank = line.find(' ');
    out.emplace_back(line.substr(0, blank), blank == std::string::npos ? "" : line.substr(blank + 1));
  }
  return out;
}

class RoundTrip : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    box_ = std::make_unique<Sandbox>();
    places_ = vrntest::KjvPlacesOfThisBuild();
    kjv_ = std::make_unique<vrntest::KjvModule>(vrntest::BuildKjv(places_, box_->root(), "kjv.tsv", "KJV", false));
    if (kjv_->failure.empty()) numbers_ = BuildNumbers();
  }
  static void TearDownTestSuite() {
    kjv_.reset();
    box_.reset();
  }
  void SetUp() override { ASSERT_TRUE(kjv_->failure.empty()) << kjv_->failure; }

  // Ruth from the converted KJV (enough words for a module) and the fixture's book of
  // numbers, under the fixture's definition with its own book table; the failure or "".
  static std::string BuildNumbers() {
    const std::string root = box_->root() + "NUM/";
    for (const char* d : {"src", "ctl", "work", "user", "NUM"}) fs::create_directories(root + d);
    for (const std::string& f : {kjv_->source + "Ru", kjv_->source + "Copyrite.Dat", kFixture + "Nu"})
      fs::copy_file(f, root + "src/" + fs::path(f).filename().string(), fs::copy_options::overwrite_existing);
    fs::copy_file(kFixture + "NUM.def", root + "ctl/NUM.def", fs::copy_options::overwrite_existing);
    const std::string log = root + "build.txt";
    if (vrntest::RunWithOutput({places_.tools + "/vrn-tools", "BuildModule", "--source", root + "src/", "--destination",
                                root + "NUM/", "--working", root + "work/", "--control", root + "ctl/", "--user-data",
                                root + "user/", "--power-user", "NUM"},
                               log, true) != 0)
      return "vrn-tools: " + Sandbox::Read(log);
    return "";
  }

  // Ruth from the converted KJV and the given Numbers book under the fixture's definition,
  // built into a folder of its own; vrn-tools' exit code, its output in log.
  static int BuildWithNumbers(const std::string& name, const std::string& numbers, std::string& log) {
    const std::string root = box_->root() + name + "/";
    for (const char* d : {"src", "ctl", "work", "user", "NUM"}) fs::create_directories(root + d);
    for (const std::string& f : {kjv_->source + "Ru", kjv_->source + "Copyrite.Dat"})
      fs::copy_file(f, root + "src/" + fs::path(f).filename().string(), fs::copy_options::overwrite_existing);
    fs::copy_file(kFixture + "NUM.def", root + "ctl/NUM.def", fs::copy_options::overwrite_existing);
    std::ofstream(root + "src/Nu", std::ios::binary) << numbers;
    const int code = vrntest::RunWithOutput({places_.tools + "/vrn-tools", "BuildModule", "--source", root + "src/",
                                             "--destination", root + "NUM/", "--working", root + "work/", "--control",
                                             root + "ctl/", "--user-data", root + "user/", "--power-user", "NUM"},
                                            root + "build.txt", true);
    log = Sandbox::Read(root + "build.txt");
    return code;
  }

  // vrn-verse's whole-module lines of a compiled module folder.
  static std::vector<std::string> AllLines(const std::string& folder, const std::string& name) {
    const std::string out = box_->root() + name + "-all.txt";
    const int code = vrntest::RunWithOutput({places_.tools + "/vrn-verse", "verse", folder, "all"}, out);
    EXPECT_EQ(code, 0) << Sandbox::Read(out).substr(0, 2000);
    std::istringstream in(Sandbox::Read(out));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  static inline std::unique_ptr<Sandbox> box_;
  static inline vrntest::KjvPlaces places_;
  static inline std::unique_ptr<vrntest::KjvModule> kjv_;
  static inline std::string numbers_;
};

// Compares lines with the expected ones; the count of differing lines, the first reported.
int Differences(const std::vector<std::string>& want, const std::vector<std::string>& got, std::string& report) {
  int failures = 0;
  std::ostringstream out;
  for (std::size_t i = 0; i < want.size() || i < got.size(); ++i) {
    const std::string w = i < want.size() ? want[i] : "(none)", g = i < got.size() ? got[i] : "(none)";
    if (w == g) continue;
    if (++failures <= 20) out << "\n  expected: " << w << "\n  actual:   " << g;
  }
  report = out.str();
  return failures;
}

TEST_F(RoundTrip, EveryKjvVerseEqualsItsSource) {
  ASSERT_EQ(kjv_->verses.size(), std::size_t(kBibleVerseCount));
  std::vector<std::string> want;
  std::size_t verse = 0;
  TInt chapterBase = 0;
  for (int book = 0; book < kBibleBookCount; ++book) {
    for (TInt chapter = 1; chapter <= gBibleBooks[book].Chapters; ++chapter)
      for (int v = 1; v <= gBibleVersesPerChapter[chapterBase + chapter - 1]; ++v)
        want.push_back(KjvBookName(book) + " " + std::to_string(chapter) + ":" + std::to_string(v) + "\t" +
                       ShownForm(kjv_->verses[verse++]));
    chapterBase += gBibleBooks[book].Chapters;
  }
  const std::vector<std::string> got = AllLines(kjv_->folder, "KJV");
  std::string report;
  const int failures = Differences(want, got, report);
  EXPECT_EQ(failures, 0) << failures << " lines differ; the first ones:" << report;
}

TEST_F(RoundTrip, NumbersAndReferencesInVersesEqualTheirSource) {
  ASSERT_TRUE(numbers_.empty()) << numbers_;
  std::vector<std::string> want;
  for (const auto& [book, file] : {std::pair<std::string, std::string>{"Ruth", kjv_->source + "Ru"},
                                   std::pair<std::string, std::string>{"Numbers", kFixture + "Nu"}})
    for (const auto& [reference, text] : SourceVerses(file)) want.push_back(book + " " + reference + "\t" + ShownForm(text));
  ASSERT_EQ(want.size(), std::size_t(94));
  const std::vector<std::string> got = AllLines(box_->root() + "NUM/NUM/", "NUM");
  std::string report;
  const int failures = Differences(want, got, report);
  EXPECT_EQ(failures, 0) << failures << " lines differ; the first ones:" << report;
  // The rules themselves, on the fixture's lines that need them.
  ASSERT_EQ(got.size(), want.size());
  const std::pair<std::size_t, std::string> shown[] = {
      {85, "Numbers 1:1\tThe king shall not multiply wives to himself, as Deuteronomy 17:17 saith.\\&"},
      {86, "Numbers 1:2\tThe cubit was about 0.46 meters, or 1.5 feet; 7.5% of 2.5.\\&"},
      {87, "Numbers 1:3\tRead John 3:16A and 3John 2 at 12:30, and 1 Kings 8:1-3.\\&"},
      {89, "Numbers 1:5\tThe king's word--which is sure--stood.\\&"},
      {92, "Numbers 1:8\tAnd Mcdonald said unto the LORD, (Psalm 23:1) is (5) here.\\&"},
      {93, "Numbers 1:9\tRead (1 Timothy 3:2,12; Titus 1:5-6), Acts 2:1,4-6,8 and John 3:2a.\\&"},
  };
  for (const auto& [line, text] : shown) EXPECT_EQ(got[line], text);
}

// A book saved as UTF-8 (as today's editors save) compiles in the module's code page: its
// letters are the letters written, never the code page's reading of their bytes, and a letter
// the code page lacks stops the build naming the file and line, leaving no module.
TEST_F(RoundTrip, AUtf8BookCompilesInTheModulesCodePage) {
  const std::string numbers =
      "\xEF\xBB\xBF"
      "1:1 Jesus was baptizing in \xC3\x86non near to Salim.\r\n"
      "1:2 The na\xC3\xAFve caf\xC3\xA9 stood in the fa\xC3\xA7" "ade\xE2\x80\x99s shade.\r\n"
      "1:3 He said \xE2\x80\x94 Lo \xE2\x80\x94 I come.\r\n"
      "1:4 Zo\xC3\xAB and No\xC3\xABl sang \xC2\xAB" "again\xC2\xBB.\r\n"
      "1:5 And the people went up.\r\n"
      "1:6 And they came unto the city.\r\n"
      "1:7 And the king was glad.\r\n"
      "1:8 And it was so.\r\n"
      "1:9 Then they went home.\r\n";
  std::string log;
  ASSERT_EQ(BuildWithNumbers("UTF", numbers, log), 0) << log;
  const std::vector<std::string> got = AllLines(box_->root() + "UTF/NUM/", "UTF");
  std::vector<std::string> want;
  for (const auto& [reference, text] : SourceVerses(kjv_->source + "Ru")) want.push_back("Ruth " + reference + "\t" + ShownForm(text));
  for (const char* line : {
           "Numbers 1:1\tJesus was baptizing in \xC3\x86non near to Salim.\\&",
           "Numbers 1:2\tThe na\xC3\xAFve caf\xC3\xA9 stood in the fa\xC3\xA7" "ade's shade.\\&",
           "Numbers 1:3\tHe said--Lo--I come.\\&",
           "Numbers 1:4\tZo\xC3\xAB and No\xC3\xABl sang \xC2\xAB" "again\xC2\xBB.\\&",
           "Numbers 1:5\tAnd the people went up.\\&",
           "Numbers 1:6\tAnd they came unto the city.\\&",
           "Numbers 1:7\tAnd the king was glad.\\&",
           "Numbers 1:8\tAnd it was so.\\&",
           "Numbers 1:9\tThen they went home.\\&",
       })
    want.push_back(line);
  std::string report;
  const int failures = Differences(want, got, report);
  EXPECT_EQ(failures, 0) << failures << " lines differ; the first ones:" << report;

  // Greek in an English module: the build stops at the line that holds it.
  std::string greek = numbers;
  greek.replace(greek.find("Lo"), 2, "\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82");
  EXPECT_NE(BuildWithNumbers("GRK", greek, log), 0) << log;
  const std::string said = "Character not in the Module's Code Page 1252 <U+03BB, which the code page 1252 of the "
                           "module does not hold> At - File: " + box_->root() + "GRK/src/Nu-3";
  bool found = false;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    found = found || line == said || line.find(said) != std::string::npos;
  }
  EXPECT_TRUE(found) << log;
  EXPECT_FALSE(fs::exists(box_->root() + "GRK/NUM/Text.Dat"));
}

}  // namespace
