// labels: integration search perf
// The whole KJV, plain and with Strong's numbers, converted by tsv2vrn and compiled by
// vrn-tools once per run: a table of queries, as word and phrase search over the whole Bible,
// the Old and the New Testament, whose verse lists equal a scan of the converted source. A
// verse's words are the runs of letters and digits of its source text (the compiler's
// rewrites applied); in the Strong's source the digit-only words are its Strong's numbers.
// Each hit verse's text marks the words the scan matched.
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <string>
#include <vector>

#include "engine/data/datafiles.h"
#include "engine/data/mds.h"
#include "engine/search/callsearch.h"
#include "support/kjv_support.h"
#include "engine/search/search.h"
#include "engine/search/search_internal.h"
#include "foundation/vrntypes.h"
#include "support/searchscan.h"

namespace {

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

// The source verses of a module as the scan sees them.
std::vector<vrntest::ScanVerse> ScanOfModule(const vrntest::KjvModule& m, bool strongs) {
  std::vector<vrntest::ScanVerse> verses;
  for (const std::string& verse : m.verses) verses.push_back(ScanOf(verse, strongs));
  return verses;
}

class KjvSearch : public kjvtest::KjvTest {
 protected:
  static void SetUpTestSuite() {
    KjvTest::SetUpTestSuite();
    plainScan_ = ScanOfModule(Plain(), false);
    strongsScan_ = ScanOfModule(Strongs(), true);
  }
  static void TearDownTestSuite() {
    plainScan_.clear();
    strongsScan_.clear();
    KjvTest::TearDownTestSuite();
  }
  void SetUp() override {
    KjvTest::SetUp();
    gTextArea.VerseData.assign(kVerseSlots, 0);
    gTextArea.VerseMarkers.assign(kVerseSlots, 0);
  }
  void TearDown() override {
    ResetSearch();
    gSearchArea.clear();
    KjvTest::TearDown();
  }

  using Scan = std::vector<vrntest::ScanVerse>;
  static inline Scan plainScan_, strongsScan_;

  void Table(TNotePtr notePtr, const Scan& verses, const std::vector<std::string>& queries) {
    ASSERT_EQ(verses.size(), std::size_t(kBibleVerseCount));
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
          EXPECT_EQ(found, vrntest::ScanQuery(verses, q, phrase != 0, first, last, kFirstNTVerse, notePtr == 1));
        }
  }

  // The text of every hit verse (VerseSch, text with hits) marks exactly the words the scan
  // says the search matched there; the first 20 differences are named.
  void Marks(TNotePtr notePtr, const Scan& verses, const std::vector<std::string>& queries) {
    for (const std::string& q : queries)
      for (int phrase : {0, 1}) {
        if (phrase && !vrntest::ScanParse(q, true).phrase) continue;  // one word: as the word search
        SCOPED_TRACE(q + (phrase ? " (phrase)" : " (word)"));
        gSearch.RangeStart = 1;
        gSearch.RangeEnd = kBibleVerseCount;
        TVerseListArray list;
        ASSERT_EQ(phrase ? SearchPh(5, notePtr, 0, q, list) : SearchWd(5, notePtr, 0, q, list), 0) << SearchErrorText();
        ASSERT_GT(list[0], 0);
        std::vector<std::string> failures;
        for (TInt i = 1; i <= list[0] && failures.size() < 20; ++i) {
          const int v = list[static_cast<std::size_t>(i)];
          const vrntest::ScanVerse& verse = verses[static_cast<std::size_t>(v - 1)];
          const vrntest::ScanMarks want =
              vrntest::ScanMarked(verse, v, kFirstNTVerse, q, phrase != 0, notePtr == 1);
          Shown expected;
          for (std::size_t w : want.words) expected.words.push_back(verse.words[w]);
          for (std::size_t n : want.numbers) expected.numbers.push_back(verse.numbers[n]);
          std::string text;
          const int r = VerseSch(5, notePtr, v, 0, text, list, 1, 1, true);
          const Shown shown = MarkedIn(text);
          if (r != kVerseSchMatch || shown.words != expected.words || shown.numbers != expected.numbers)
            failures.push_back(std::to_string(v) + " (" + std::to_string(r) + "): expected " + expected.Text() +
                               ", marked " + shown.Text() + " in " + text);
        }
        for (const std::string& f : failures) ADD_FAILURE() << f;
      }
  }

  // The marked units of a display text: "\_" pairs, Strong's texts as their numbers.
  struct Shown {
    std::vector<std::string> words;
    std::vector<int> numbers;
    std::string Text() const {
      std::string t = "[";
      for (const std::string& w : words) t += " " + w;
      for (int n : numbers) t += " #" + std::to_string(n);
      return t + " ]";
    }
  };
  static Shown MarkedIn(const std::string& text) {
    Shown s;
    for (std::size_t at = text.find("\\_"); at != std::string::npos;) {
      const std::size_t end = text.find("\\_", at + 2);
      if (end == std::string::npos) {
        s.words.push_back("<unclosed>");
        break;
      }
      const std::string unit = text.substr(at + 2, end - at - 2);
      std::string digits;
      for (char c : unit)
        if (c >= '0' && c <= '9') digits += c;
      if (unit.rfind("\\!", 0) == 0 && !digits.empty())
        s.numbers.push_back(std::stoi(digits));
      else
        s.words.push_back(unit);
      at = text.find("\\_", end + 2);
    }
    return s;
  }
};

TEST_F(KjvSearch, PlainQueriesEqualTheScan) {
  Table(0, plainScan_,
        {"grace", "truth", "grace & truth", "grace | truth", "grace ~ truth", "grace @2 truth", "in beginning",
         "the beginning", "in the beginning", "love one another", "in ... beginning", "in * beginning", "lov*", "*eth",
         "*ord*", "l?ve", "?ove", "the", "truth ~ the", "th*", "s*", "verily verily I say", "faith & love", "faith*",
         "the | of", "and the", "the Lord", "the ... of", "the & and", "to ~ the", "beginning in the",
         "the and in beginning", "another one love"});
  TVerseListArray list;
  EXPECT_EQ(SearchWd(5, 0, 0, "qwxz", list), kSearchNoWord);
  EXPECT_EQ(SearchErrorText(), "qwxz");
}

// The queries whose lists are checked against the text, with every check answered by the
// data set's token verses (made once per decoding), in place of decoding each verse.
TEST_F(KjvSearch, TokenVersesAnswerAsTheCheck) {
  const TInt saved = gSearchTokenVersesFrom;
  gSearchTokenVersesFrom = 0;
  Table(0, plainScan_, {"th*", "*eth", "lov*", "*ord*", "l?ve", "in the beginning", "faith & love", "the ... of"});
  Table(1, strongsScan_, {"in the beginning", "grace & truth", "the ~ 0430"});
  gSearchTokenVersesFrom = saved;
}

// Phrases whose group lists are checked through the data set's kept phrase text (made once
// per decoding, beside the token verses) answer as the check that decodes each verse, over
// the whole Bible and each Testament: common and rare words, words that meet only across a
// verse end, punctuation, case, wildcards, operators and the decoding that shows Strong's
// numbers; a gap, a word that stands for any token and Strong's numbers in the phrase are
// still checked verse by verse.
TEST_F(KjvSearch, PhraseTextAnswersAsTheVerseCheck) {
  struct Case {
    TNotePtr notePtr;
    const char* query;
    bool fromText;  // the kept phrase text answers (the check decodes no verse)
    bool none;      // no verse holds the phrase
  };
  const Case cases[] = {
      {0, "and the", true, false},
      {0, "of the", true, false},
      {0, "and he said", true, false},
      {0, "in the beginning", true, false},
      {0, "love one another", true, false},
      {0, "bottomless pit", true, false},
      {0, "Alpha and Omega", true, false},
      {0, "day thus", true, true},  // Genesis 1:31 ends "day", 2:1 begins "Thus"
      {0, "garden but", true, true},
      {0, "Behold, I", true, false},
      {0, "saith the LORD", true, false},
      {0, "saith the Lord", true, false},
      {0, "SAITH THE lord", true, false},
      {0, "the LORD's house", true, false},
      {0, "th* lord", true, false},
      {0, "l?ve one", true, false},
      {0, "the lord & and the", true, false},
      {0, "and the | of the", true, false},
      {0, "and the ~ the lord", true, false},
      {0, "in ... beginning", false, false},
      {0, "the * of", false, false},
      {1, "and the", true, false},
      {1, "in the beginning", true, false},
      {1, "day thus", true, true},
      {1, "God 0430", false, false},
      // A Strong's number in another group shows the numbers: the phrase group is checked on
      // the phrase text of that decoding.
      {1, "26 & love one another", true, false},
      {1, "0430 & and the", true, false},
  };
  const std::pair<int, int> ranges[] = {{1, kBibleVerseCount}, {1, kFirstNTVerse - 1}, {kFirstNTVerse, kBibleVerseCount}};
  const TInt saved = gSearchTokenVersesFrom;
  auto run = [](const Case& c) {
    TVerseListArray list;
    EXPECT_EQ(SearchPh(5, c.notePtr, 0, c.query, list), 0) << SearchErrorText();
    return list.empty() ? std::vector<int>{} : std::vector<int>(list.begin() + 1, list.begin() + 1 + list[0]);
  };
  for (const Case& c : cases)
    for (const auto& [first, last] : ranges) {
      SCOPED_TRACE(std::string(c.notePtr ? "KJVS " : "KJV ") + c.query + " " + std::to_string(first) + ".." +
                   std::to_string(last));
      gSearch.RangeStart = first;
      gSearch.RangeEnd = last;
      gSearchTokenVersesFrom = INT_MAX;
      const std::vector<int> want = run(c);
      if (c.none || (first == 1 && last == kBibleVerseCount)) {
        EXPECT_EQ(want.empty(), c.none);
      }
      gSearchTokenVersesFrom = 0;
      const int before = srch::gPhraseTextChecks;
      EXPECT_EQ(run(c), want);
      // (In a Testament without the words there is no list to check.)
      if (!c.fromText || (first == 1 && last == kBibleVerseCount)) {
        EXPECT_EQ(srch::gPhraseTextChecks > before, c.fromText);
      }
    }
  // The plain phrases the scan of the source reads alike, through the phrase text.
  Table(0, plainScan_, {"and the", "of the", "and he said", "bottomless pit", "Alpha and Omega", "day thus", "garden but",
                        "th* lord", "l?ve one", "the lord & and the"});
  gSearchTokenVersesFrom = saved;
}

TEST_F(KjvSearch, StrongsQueriesEqualTheScan) {
  Table(1, strongsScan_, {"0430", "430", "7225", "in the beginning", "grace & truth", "26", "0430 & the", "the ~ 0430",
                          "26 & the", "the", "7225 & in the", "the beginning in"});
}

// The word look-up over the whole word list of both KJVs: every word is found at its record,
// and a text between two words (or before the first, after the last) at the record after it.
TEST_F(KjvSearch, EveryWordIsFoundAtItsRecord) {
  for (TNotePtr notePtr : {0, 1}) {
    SCOPED_TRACE(notePtr);
    TVerseListArray list;
    ASSERT_EQ(SearchWd(5, notePtr, 0, "grace", list), 0);  // the module current
    TMds& m = *gCurrentMds;
    ASSERT_GT(m.WordCount, 1000);
    std::vector<std::string> words;
    for (TInt r = 0; r < m.WordCount; ++r) {
      ReadFil(r);
      words.push_back(m.CurrentWord);
    }
    int wrong = 0;
    auto expect = [&](const std::string& text, TInt record, bool exists) {
      bool found = !exists;
      const TInt at = Find(text, found);
      if ((at != record + 257 || found != exists) && ++wrong <= 5)
        ADD_FAILURE() << "\"" << text << "\" at " << at - 257 << (found ? " found" : "") << ", not " << record;
    };
    expect("", 0, false);
    for (TInt r = 0; r < m.WordCount; ++r) {
      if (r + 1 < m.WordCount) ASSERT_LT(words[r], words[r + 1]) << r;
      expect(words[r], r, true);
      expect(words[r] + std::string(1, '\0'), r + 1, false);
    }
    expect("\xff\xff", m.WordCount, false);
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(KjvSearch, HitVersesMarkTheMatchedWords) {
  Marks(0, plainScan_,
        {"grace & truth", "grace | truth", "grace ~ truth", "grace @2 truth", "in the beginning", "love one another",
         "in ... beginning", "in * beginning", "lov*", "*ord*", "l?ve", "truth ~ the", "verily verily I say"});
  Marks(1, strongsScan_, {"0430", "7225", "in the beginning", "grace & truth"});
}

}  // namespace
