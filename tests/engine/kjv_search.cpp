// labels: integration search
// The whole KJV, plain and with Strong's numbers, converted by tsv2vrn and compiled by
// vrn-tools once per run: a table of queries, as word and phrase search over the whole Bible,
// the Old and the New Testament, whose verse lists equal a scan of the converted source. A
// verse's words are the runs of letters and digits of its source text (the compiler's
// rewrites applied); in the Strong's source the digit-only words are its Strong's numbers.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/callsearch.h"
#include "engine/references_support.h"
#include "engine/search.h"
#include "foundation/vrntypes.h"
#include "support/searchscan.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const fs::path kTools = fs::path(VRN_STAGE_DIR).parent_path() / "tools";

int Run(const std::vector<std::string>& argv, const std::string& outFile) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

bool WordChar(unsigned char c) { return std::isalnum(c) || (c >= 0xC0 && c != 0xD7 && c != 0xF7); }

// The source verse as the scan sees it.
vrntest::ScanVerse ScanOf(const std::string& line, bool strongs) {
  vrntest::ScanVerse v;
  std::string text;
  for (char c : line) {
    const auto u = static_cast<unsigned char>(c);
    text += u == 0x97 ? "--" : u == 0x96 ? "-" : u == 0x92 ? "'" : std::string(1, c);
  }
  for (std::size_t i = 0; i < text.size();) {
    if (!WordChar(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < text.size() && WordChar(static_cast<unsigned char>(text[j]))) ++j;
    const std::string w = text.substr(i, j - i);
    if (strongs && vrntest::ScanIsNumber(w))
      v.numbers.push_back(std::stoi(w));
    else
      v.words.push_back(w);
    i = j;
  }
  return v;
}

struct Built {
  std::string folder, failure;
  std::vector<vrntest::ScanVerse> verses;
};

Built Build(const vrntest::Sandbox& box, const std::string& tsvName, const std::string& name, bool strongs) {
  Built b;
  const std::string root = box.Dir(name);
  const std::string tsv = root + tsvName;
  fs::copy_file(std::string(VRN_TEST_DATA_DIR) + "/kjv/" + tsvName + ".gz", tsv + ".gz");
  const std::string src = box.Dir(name + "/src"), ctl = box.Dir(name + "/ctl"), dst = box.Dir(name + "/" + name),
                    work = box.Dir(name + "/work");
  std::vector<std::string> convert = {(kTools / "tsv2vrn").string()};
  if (strongs) convert.push_back("--strongs");
  for (const std::string& a : {tsv, src, ctl, name}) convert.push_back(a);
  if (Run({"gzip", "-d", "-f", tsv + ".gz"}, root + "gzip.txt") != 0 || Run(convert, root + "convert.txt") != 0 ||
      Run({(kTools / "vrn-tools").string(), "BuildModule", "--source", src, "--destination", dst, "--working", work,
           "--control", ctl, "--user-data", box.Dir(name + "/user"), "--power-user", name},
          root + "build.txt") != 0) {
    b.failure = "build of " + name + " failed";
    return b;
  }
  for (int book = 0; book < kBibleBookCount; ++book) {
    std::istringstream in(vrntest::Sandbox::Read(src + std::string(gBibleBooks[book].BookAbr)));
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty()) continue;
      const std::size_t blank = line.find(' ');
      b.verses.push_back(ScanOf(blank == std::string::npos ? std::string() : line.substr(blank + 1), strongs));
    }
  }
  b.folder = dst;
  return b;
}

struct Kjv {
  vrntest::Sandbox box;
  Built plain, strongs;
  Kjv() : plain(Build(box, "kjv.tsv", "KJV", false)), strongs(Build(box, "kjv-strongs.tsv", "KJVS", true)) {}
};
std::unique_ptr<Kjv> gKjv;

class KjvSearch : public reftest::RefTest {
 protected:
  static void SetUpTestSuite() {
    if (!gKjv) gKjv = std::make_unique<Kjv>();
  }
  static void TearDownTestSuite() { gKjv.reset(); }
  void SetUp() override {
    RefTest::SetUp();
    ASSERT_TRUE(gKjv->plain.failure.empty()) << gKjv->plain.failure;
    ASSERT_TRUE(gKjv->strongs.failure.empty()) << gKjv->strongs.failure;
    ASSERT_EQ(Add("KJV", 0, gKjv->plain.folder, 1), 0);
    ASSERT_EQ(Add("KJVS", 0, gKjv->strongs.folder, 1), 1);
    gTextArea.VerseData.assign(kVerseSlots, 0);
    gTextArea.VerseMarkers.assign(kVerseSlots, 0);
  }
  void TearDown() override {
    ResetSearch();
    gSearchArea.clear();
    RefTest::TearDown();
  }

  void Table(TNotePtr notePtr, const Built& module, const std::vector<std::string>& queries) {
    ASSERT_EQ(module.verses.size(), std::size_t(kBibleVerseCount));
    const std::pair<int, int> ranges[] = {{1, kBibleVerseCount}, {1, kFirstNTVerse - 1}, {kFirstNTVerse, kBibleVerseCount}};
    for (const std::string& q : queries)
      for (const auto& [first, last] : ranges)
        for (int phrase : {0, 1}) {
          SCOPED_TRACE(q + (phrase ? " (phrase) " : " (word) ") + std::to_string(first) + ".." + std::to_string(last));
          gSearch.RangeStart = first;
          gSearch.RangeEnd = last;
          TVerseListArray list;
          const int r = phrase ? SearchPh(5, notePtr, 0, q, list) : SearchWd(5, notePtr, 0, q, list);
          ASSERT_EQ(r, 0) << SearchErrorText();
          const std::vector<int> found(list.begin() + 1, list.begin() + 1 + list[0]);
          EXPECT_EQ(found, vrntest::ScanQuery(module.verses, q, phrase != 0, first, last, kFirstNTVerse, notePtr == 1));
        }
  }
};

TEST_F(KjvSearch, PlainQueriesEqualTheScan) {
  Table(0, gKjv->plain,
        {"grace", "truth", "grace & truth", "grace | truth", "grace ~ truth", "grace @2 truth", "in beginning",
         "the beginning", "in the beginning", "love one another", "in ... beginning", "in * beginning", "lov*", "*eth",
         "*ord*", "l?ve", "?ove", "the", "truth ~ the", "th*", "s*", "verily verily I say"});
  TVerseListArray list;
  EXPECT_EQ(SearchWd(5, 0, 0, "qwxz", list), kSearchNoWord);
  EXPECT_EQ(SearchErrorText(), "qwxz");
}

TEST_F(KjvSearch, StrongsQueriesEqualTheScan) {
  Table(1, gKjv->strongs, {"0430", "430", "7225", "in the beginning", "grace & truth"});
}

}  // namespace
