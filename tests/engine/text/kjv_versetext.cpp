// labels: integration versetext
// The whole KJV, plain and with Strong's numbers, converted by tsv2vrn and compiled by
// vrn-tools once per test run, decoded verse for verse through VerseTxt against the converted
// source; and the verse lines of Gen 1:1 and Gen 1:6 in every style.
//
// The source of a verse is the text after its key in the source line with the compiler's
// documented rewrites only (0x97 "--", 0x96 "-", 0x92 "'", blank runs to one blank, trimmed).
// The decoded side is style 5 without "\&", each Strong's text turned back into its number;
// without Strong's numbers shown the source loses every number and the blank before it.
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <vector>

#include "support/kjv_support.h"
#include "foundation/config/configur.h"
#include "foundation/vrntypes.h"

namespace {

using vrntest::KjvModule;

// The compiler's documented rewrites of a source line.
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
  return out;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Every digit-only word goes with the blank before it; punctuation after it stays.
std::string WithoutNumbers(const std::string& text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const bool wordStart = i == 0 || text[i - 1] == ' ';
    std::size_t end = i;
    while (end < text.size() && IsDigit(text[end])) ++end;
    const bool number = wordStart && end > i && (end == text.size() || !std::isalpha(static_cast<unsigned char>(text[end])));
    if (number) {
      if (!out.empty() && out.back() == ' ') out.pop_back();
      i = end;
      continue;
    }
    out += text[i++];
  }
  return out;
}

// Style 5 without "\&"; "\!<0d>\!", "\!<d>\!" and "\!(d)\!" back to d.
std::string DecodedText(const std::string& line) {
  std::string out;
  for (std::size_t i = 0; i < line.size();) {
    if (line.compare(i, 2, "\\&") == 0) {
      i += 2;
      continue;
    }
    if (line.compare(i, 2, "\\!") == 0 && i + 2 < line.size() && (line[i + 2] == '<' || line[i + 2] == '(')) {
      const char close = line[i + 2] == '<' ? '>' : ')';
      std::size_t at = i + 3;
      if (close == '>' && at < line.size() && line[at] == '0') ++at;
      std::size_t end = at;
      while (end < line.size() && IsDigit(line[end])) ++end;
      if (end > at && line.compare(end, 3, std::string(1, close) + "\\!") == 0) {
        out += line.substr(at, end - at);
        i = end + 3;
        continue;
      }
    }
    out += line[i++];
  }
  return out;
}

class KjvVerseText : public kjvtest::KjvTest {
 protected:
  void SetUp() override {
    KjvTest::SetUp();
    gConfigScreenReader = false;
  }
  void TearDown() override {
    gConfigScreenReader = false;
    KjvTest::TearDown();
  }

  // Every verse of the module against its expected text; the first 20 differences named.
  void RoundTrip(TNotePtr notePtr, std::uint8_t options, const KjvModule& module, bool dropNumbers) {
    ASSERT_EQ(module.verses.size(), std::size_t(kBibleVerseCount));
    int failures = 0;
    std::ostringstream report;
    for (TInt verse = 1; verse <= kBibleVerseCount; ++verse) {
      std::string expected = SourceText(module.verses[static_cast<std::size_t>(verse - 1)]);
      if (dropNumbers) expected = WithoutNumbers(expected);
      std::string line;
      const int result = VerseTxt(5, notePtr, verse, options, line, 5, false, TAltVersion{}, true);
      const std::string actual = DecodedText(line);
      if (result == 0 && actual == expected) continue;
      if (++failures <= 20) {
        std::string reference;
        VrsToRef(5, notePtr, verse, reference, 3);
        report << "\n" << reference << " (" << verse << ", result " << result << ")\n  expected: " << expected
               << "\n  actual:   " << actual;
      }
    }
    EXPECT_EQ(failures, 0) << failures << " verses differ; the first ones:" << report.str();
  }
};

TEST_F(KjvVerseText, PlainModuleDecodesToItsSource) { RoundTrip(0, 0, Plain(), false); }

TEST_F(KjvVerseText, StrongsModuleWithNumbersShown) { RoundTrip(1, 1, Strongs(), false); }

TEST_F(KjvVerseText, StrongsModuleWithoutNumbers) { RoundTrip(1, 0, Strongs(), true); }

// The lines as VerseTxt builds them: "||", the label of the style in "\!", the verse text with
// its closing "\&", "||"; style 4 has no label and loses the blank after "||", style 5 has
// neither the label nor "||". Gen 1:6 begins a paragraph: the labelled styles carry the sign
// (character 20) after the label, outside screen-reader mode only.
TEST_F(KjvVerseText, GoldenLinesOfGenesisOneOneAndSix) {
  gProgramPath = std::string(VRN_SOURCE_DIR) + "/data/";
  ParaMInt();
  ASSERT_FALSE(gParagraphMap.empty());
  const std::string one = "In the beginning God created the heaven and the earth.\\&";
  const std::string six =
      "And God said, Let there be a firmament in the midst of the waters, and let it divide the waters from the "
      "waters.\\&";
  struct Style {
    int style;
    const char* label1;  // Gen 1:1
    const char* label6;  // Gen 1:6 before its paragraph sign
  };
  const Style styles[] = {
      {0, "1", "6"},          {1, "Ge 1:1", "Ge 1:6"},   {2, "Ge 1:1", "Ge 1:6"}, {3, "Genesis 1:1", "Genesis 1:6"},
      {4, nullptr, nullptr},  {5, nullptr, nullptr},     {6, "1", "6"},           {7, "Ge 1:1", "Ge 1:6"},
      {8, "Ge 1:1", "Ge 1:6"}, {9, "Genesis 1:1", "Genesis 1:6"}, {10, "1:1", "1:6"},
  };
  for (const bool screenReader : {false, true}) {
    gConfigScreenReader = screenReader;
    for (const Style& s : styles) {
      const bool tagged = s.style == 6 || s.style == 7 || s.style == 9;
      const std::string tag = tagged ? " \\!(KJV)\\!" : "";
      std::string want1, want6;
      if (s.style == 5) {
        want1 = one;
        want6 = six;
      } else if (s.style == 4) {
        want1 = "||" + one + "||";
        want6 = "||" + six + "||";
      } else {
        const std::string sign = screenReader ? " " : " \x14 ";
        want1 = "||\\!" + std::string(s.label1) + " \\!" + tag + " " + one + "||";
        want6 = "||\\!" + std::string(s.label6) + sign + "\\!" + tag + " " + six + "||";
      }
      for (const auto& [verse, want] : {std::pair{TInt{1}, want1}, std::pair{TInt{6}, want6}}) {
        std::string line;
        EXPECT_EQ(VerseTxt(5, 0, verse, 0, line, s.style, false, TAltVersion{}, true), 0);
        EXPECT_EQ(line, want) << "Gen 1:" << verse << " style " << s.style << (screenReader ? " screen reader" : "");
      }
    }
  }
  // The Strong's module shows the numbers by testament form, Hebrew in Genesis.
  std::string line;
  EXPECT_EQ(VerseTxt(5, 1, 1, 1, line, 5, false, TAltVersion{}, true), 0);
  EXPECT_EQ(line,
            "In the beginning \\!<07225>\\! God \\!<0430>\\! created \\!<01254>\\! the heaven \\!<08064>\\! and "
            "\\!<0853>\\! the earth \\!<0776>\\!.\\&");
}

}  // namespace
