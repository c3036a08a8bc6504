// labels: unit importer
// The legacy script fonts mapped to the program's transliteration: per font what is kept, what
// is mapped, what is dropped, and the substitutions a second pass would carry on; then the
// script check of a converted item.
#include <gtest/gtest.h>

#include <functional>

#include "editor/importer/scriptfonts.h"

namespace {

struct FontRow {
  const char* what;
  std::function<std::string(const std::string&)> convert;
  std::string in, out;
};

TEST(ScriptFonts, EachFontMapsEveryCharacterOnceAndDropsWhatItDoesNotName) {
  const auto koine = ConvertKoineToVRNGrk, bsc = ConvertBSCGreekToVRNGrk, gideon = ConvertGideonToVRNHeb,
             hebrew = ConvertBSCHebrewToVRNHeb;
  const FontRow rows[] = {
      {"koine kept", koine, " !'()*,-.0129:;@ABCXYZ_abcxz", " !'()*,-.0129:;@ABCXYZ_abcxz"},
      {"koine mapped", koine, "\x83\xA1\xA2\xA7\xAA\xAE\xB6\xBA\xDF", "#~{<[|>]/"},
      {"koine dropped", koine, "&Jj\"#$%+/<=>?[\\]`{|}~\x80\xFF", ""},
      {"koine q and y change places once", koine, "qyyq^", "yqqy "},
      {"BSC Greek kept", bsc, " ()+,-.09;ABZ_abz~\xB6", " ()+,-.09;ABZ_abz~\xB6"},
      {"BSC Greek mapped", bsc, "\x83\x87\x88\xAA\xAF\xBF\xBA\xBC\xED", "/()[}}]]]"},
      {"BSC Greek dropped", bsc, "&JVjv!'*:@<>[]{}\x80", ""},
      {"BSC Greek quote becomes v, v itself goes", bsc, "\"v\"", "vv"},
      {"BSC Greek q and y change places once", bsc, "qy", "yq"},
      {"gideon kept", gideon, " abdghklmnpqrtvwyz", " abdghklmnpqrtvwyz"},
      {"gideon mapped", gideon, "/WABCc\xE7" "DFfGHKLMNPQRTVYZ", "ww-bsssdjjghklmnpqrtvyz"},
      {"gideon mapped bytes", gideon, "\x88\x89\xAF\xC6\xCB\xDA\xB5\xC3\xC5\xE3", "NKKKKKMUaP"},
      {"gideon blanks", gideon, "$&(*?J~", "       "},
      {"gideon dropped", gideon, "EIOUeiou0129!@#", ""},
      {"gideon results a second pass would drop", gideon, "SsXx[j\xC3", "oouuexU"},
      {"BSC Hebrew kept", hebrew, " 0189_abdghklmnpqrtwyz\x93\x94\xB6", " 0189_abdghklmnpqrtwyz\x93\x94\xB6"},
      {"BSC Hebrew to K, N, M, s", hebrew, "':;EIe/<?Vv\x82\x95\xA0\xAD\xAF", "KKKKKKNMssssssss"},
      {"BSC Hebrew letters", hebrew, "ABCcDFfGHJKiLO\xFDMNPQRTWYZ[\x8A", "abvvdjjghUkklllmnpqrtwyzPP"},
      {"BSC Hebrew punctuation bytes", hebrew, "\x83\x8D\x8E\x8F\x90\x91\x92\x96\x98\x9A\x9B", ";[]{}`')(<>"},
      {"BSC Hebrew dropped", hebrew, "!\"#&*+,-.=>@]^`{|}~\x80\xFF", ""},
      {"BSC Hebrew results a second pass would map again", hebrew, "UuSsXxojJ", "eeoouuwxU"},
  };
  for (const FontRow& row : rows) EXPECT_EQ(row.convert(row.in), row.out) << row.what;
}

TEST(ScriptFonts, GreekPhoneticSpellingExpandsInOnePass) {
  EXPECT_EQ(ConvertVRnGreekToPhonetic("CFHQVYcfhqvy"), "ChPhEPsSThchphepssth");
  EXPECT_EQ(ConvertVRnGreekToPhonetic("C"), "Ch");  // never "Ce"
  EXPECT_EQ(ConvertVRnGreekToPhonetic("abg 12.~"), "abg 12.~");
  EXPECT_EQ(ConvertVRnHebrewToPhonetic("Sbr kl"), "Sbr kl");
}

struct CheckRow {
  const char* what;
  std::string text;
  int language, font;
  std::string converted;
  std::vector<std::string> problems;
};

TEST(ScriptFonts, CheckLanguageConvertsThenReportsTheFirstBadCharacter) {
  const CheckRow rows[] = {
      {"empty", "", 1, kFontKoine, "", {}},
      {"empty Hebrew", "", 2, kFontHebrewTl, "", {}},
      {"Greek final sigma", "logov", 1, kFontVRNGrk, "logov", {}},
      {"Greek medial sigma at the end, first only", "logos logos", 1, kFontVRNGrk, "logos logos",
       {"Invalid Greek Character <s>"}},
      {"Greek tested converted: the font drops J", "aJb", 1, kFontKoine, "ab", {}},
      {"Greek J unconverted", "aJb", 1, kFontVRNGrk, "aJb", {"Invalid Greek Character <J>"}},
      {"font 6 spelled phonetically", "Ch", 1, kFontGreekTl, "Che", {}},
      {"font 5 only transliterated", "Ch", 1, kFontGreek, "Ch", {}},
      {"Hebrew tested converted: i is k, not at a word start", "ia", 2, kFontHebrew, "ka",
       {"Invalid Hebrew Character <k>"}},
      {"Hebrew k inside a word", "ai", 2, kFontHebrew, "ak", {}},
      {"font 8 only transliterated", "Sbr", 2, kFontHebrewTl, "obr", {}},
      {"Latin tested as written: the slash is no letter", "a/b", 3, kFontGideon, "awb", {}},
      {"Latin w as written", "wab", 3, kFontGideon, "wab", {"Invalid Latin Character <w>"}},
      {"scholar and no font unchanged", "Kw", 0, kFontScholar, "Kw", {}},
      {"no language, no test", "logos", 0, kFontNone, "logos", {}},
  };
  for (const CheckRow& row : rows) {
    TStringList problems{"earlier"};
    EXPECT_EQ(CheckLanguage(row.text, row.language, row.font, problems), row.converted) << row.what;
    std::vector<std::string> expected{"earlier"};
    expected.insert(expected.end(), row.problems.begin(), row.problems.end());
    EXPECT_EQ(problems, expected) << row.what;
  }
}

}  // namespace
