// labels: unit engine notesbuild
#include "engine/text/notelines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/scripttext.h"

namespace {

const std::string J = " \x1E ";

TNoteLineContext Context(std::uint8_t moduleCode = 6) {
  TNoteLineContext c;
  SetDefaultClasses(c);
  c.ModuleCode = moduleCode;
  return c;
}

struct Recorded {
  std::vector<std::string> reports, excerpts;
};

TNoteLineContext Recording(Recorded& r, std::uint8_t moduleCode = 6) {
  TNoteLineContext c = Context(moduleCode);
  c.Report = [&r](const std::string& m) { r.reports.push_back(m); };
  c.Excerpt = [&r](const std::string& m) { r.excerpts.push_back(m); };
  return c;
}

struct Case {
  std::string in, out;
};

TEST(ScriptText, LetterRulesOfTheThreeScripts) {
  EXPECT_TRUE(IsGreekCharacter('a', 'b', '~'));
  EXPECT_FALSE(IsGreekCharacter('j', 'k', 'a'));
  EXPECT_FALSE(IsGreekCharacter('s', ' ', 'o'));  // medial sigma at a word end
  EXPECT_TRUE(IsGreekCharacter('v', ' ', 'o'));
  EXPECT_FALSE(IsGreekCharacter('v', 'o', 'o'));
  EXPECT_TRUE(IsGreekCharacter('s', '\\', '~'));  // a one-letter run is exempt
  EXPECT_TRUE(IsHebrewCharacter('K', ' ', 'a'));
  EXPECT_FALSE(IsHebrewCharacter('K', 'a', 'a'));
  EXPECT_FALSE(IsHebrewCharacter('k', ' ', 'a'));
  EXPECT_TRUE(IsHebrewCharacter('k', 'a', 'a'));
  EXPECT_FALSE(IsHebrewCharacter('c', 'a', 'a'));
  EXPECT_TRUE(IsLatinCharacter("gloria", 3));
  EXPECT_FALSE(IsLatinCharacter("kyrie", 1));
  EXPECT_TRUE(IsLatinCharacter("Kalendae", 1));
  EXPECT_TRUE(IsLatinCharacter("a !!kyrie b", 5));
}

TEST(ScriptText, SmallLineRoutines) {
  EXPECT_TRUE(Edit_FormCheckHyphens("a---b"));
  EXPECT_FALSE(Edit_FormCheckHyphens("a--b"));
  EXPECT_FALSE(Edit_FormCheckHyphens("---b"));  // a run that begins the line is not tested
  EXPECT_FALSE(Edit_FormCheckHyphens("!!a---b"));
  EXPECT_EQ(Edit_SkipTokens("x !!abc y"), "x       y");
  EXPECT_EQ(SetOrphanCheck(1, "a \\- b \\+"), 0);
  EXPECT_EQ(SetOrphanCheck(0, "\\= poem"), 1);
  EXPECT_EQ(SetOrphanCheck(0, "plain"), 0);
  EXPECT_EQ(ConvertFrenchPunctuation(" Quoi ? Oui !"), " Quoi? Oui!");
  EXPECT_EQ(ConvertFrenchPunctuation(" ? x"), " ? x");  // the leading blank is put back
  EXPECT_EQ(ConvertFrenchPunctuation("a !!b ?"), "a !!b ?");
  EXPECT_TRUE(IsVerseTextMarker("a [] b"));
  EXPECT_TRUE(IsVerseTextMarker("??"));
  EXPECT_FALSE(IsVerseTextMarker("[ ]"));
}

TEST(NoteLineChecks, CheckLineCodesAndScripts) {
  struct Row {
    std::string paragraph;
    bool ok;
    std::string report, excerpt;
  } rows[] = {
      {"plain \\@italic\\@ text", true, "", ""},
      {"\\~abc\\~ is Greek", true, "", ""},
      {"\\~Greek\\~", false, "~Invalid Greek Character <j>", "\\~Greekj"},
      {"see \\\\#Gen 1:1 and no end", false, "~Unmatched Formatting Codes", "see \\\\#Gen 1:1 and no end"},
      {"\\@one only", false, "~Unmatched Formatting Codes", "\\@one only"},
      {"\\\\\\$bold large\\\\\\$", true, "", ""},
      {" \\! ", true, "", ""},
      {"\\;Kyrie\\;", false, "~Invalid Latin Character <K>", "\\;K"},
      {"\\;kyrie\\;", false, "~Invalid Latin Character <k>", "\\;k"},
      {"!!\\~jj x", true, "", ""},  // the exempt word hides its code too
      {"\\^Sab\\^", true, "", ""},
  };
  for (const Row& r : rows) {
    Recorded rec;
    TNoteLineContext c = Recording(rec);
    EXPECT_EQ(CheckLine(c, r.paragraph), r.ok) << r.paragraph;
    if (r.ok) {
      EXPECT_TRUE(rec.reports.empty()) << r.paragraph;
    } else {
      ASSERT_EQ(rec.reports.size(), 1u) << r.paragraph;
      EXPECT_EQ(rec.reports[0], r.report);
      EXPECT_EQ(rec.excerpts.at(0), r.excerpt);
    }
  }
}

TEST(NoteLineChecks, HebrewRunsAreNotTestedInBibleTexts) {
  Recorded rec;
  TNoteLineContext c = Recording(rec, 20);
  EXPECT_TRUE(CheckLine(c, "\\^ccc\\^"));
  TNoteLineContext n = Recording(rec, 6);
  EXPECT_FALSE(CheckLine(n, "\\^ccc\\^"));
}

TEST(NoteLineChecks, CheckXrefsCollectsAndReports) {
  Recorded rec;
  TNoteLineContext c = Recording(rec);
  std::vector<std::pair<std::string, TInt>> asked;
  c.ContextVerse = 7;
  c.ResolveLink = [&](const std::string& link, TInt verse) {
    asked.emplace_back(link, verse);
    return link.find("Bogus") == std::string::npos;
  };
  EXPECT_TRUE(CheckXrefs(c, "See \\\\#Gen 1:1\\\\ and \\\\bold\\\\ and \\\\#John 3:16 @@ \"title\"\\\\"));
  EXPECT_EQ(c.WorkList, (std::vector<std::string>{"#Gen 1:1", "#John 3:16"}));
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].second, 7);
  EXPECT_TRUE(CheckXrefs(c, "#Ps 23:1*note|x"));
  EXPECT_EQ(c.WorkList, (std::vector<std::string>{"#Ps 23:1"}));
  EXPECT_TRUE(CheckXrefs(c, "\\\\see \"Rom 8:28\"\\\\"));
  EXPECT_EQ(c.WorkList, (std::vector<std::string>{"\\\\#Rom 8:28\\\\"}));
  EXPECT_TRUE(CheckXrefs(c, "\\\\Explorer \"c:\\x1\"\\\\"));
  EXPECT_TRUE(c.WorkList.empty());
  EXPECT_FALSE(CheckXrefs(c, "\\\\#Bogus 1:1\\\\"));
  EXPECT_EQ(rec.reports, (std::vector<std::string>{"~Invalid Cross Reference "}));
  EXPECT_EQ(rec.excerpts, (std::vector<std::string>{"#Bogus 1:1Bogus"}));
  // A failed link whose first word is a number is not reported.
  EXPECT_TRUE(CheckXrefs(c, "\\\\#12 Bogus 1\\\\"));
}

TEST(NoteLineChecks, FootnoteBracesCompareAtBlankLines) {
  Recorded rec;
  TNoteLineContext c = Recording(rec);
  c.Footnotes = true;
  EXPECT_TRUE(CheckFootNotes(c, "text {a} more {"));
  EXPECT_FALSE(CheckFootNotes(c, "   "));
  EXPECT_EQ(rec.reports, (std::vector<std::string>{"~Unmatched Footnotes "}));
  EXPECT_TRUE(CheckFootNotes(c, ""));  // counters were reset
  c.NoCheck = true;
  EXPECT_TRUE(CheckFootNotes(c, "{"));
}

TEST(NoteLineChecks, AnAndGrammar) {
  struct Row {
    std::string line;
    std::string message;
    int position;
  } an[] = {
      {"an hour", "", 0},
      {"a unique thing", "", 0},
      {"a one", "", 0},
      {"an heir", "", 0},
      {"It was a apple today.", "Word <apple> requires <an> not <a> before it.", 10},
      {"An user", "Word <user> requires <a> not <an> before it.", 4},
      {"a !!apple", "", 0},
      {"a, euro", "", 0},
  };
  for (const Row& r : an) {
    int pos = -1;
    std::string msg = "x";
    DoAnACheck(r.line, pos, msg);
    EXPECT_EQ(msg, r.message) << r.line;
    EXPECT_EQ(pos, r.position) << r.line;
  }
  int pos = 0;
  std::string msg;
  DoGrammarCheck("It is when", pos, msg);
  EXPECT_EQ(msg, "Word <when> must not follow the verb--to be");
  EXPECT_EQ(pos, 7);
  DoGrammarCheck("It Is when", pos, msg);
  EXPECT_EQ(msg, "");
  DoGrammarCheck("is \"be where\" when", pos, msg);
  EXPECT_EQ(msg, "");
  EXPECT_FALSE(WordRequiresAn("u"));
  EXPECT_TRUE(WordRequiresAn("umbrella"));
  EXPECT_FALSE(WordRequiresAn("house"));
}

TEST(NoteLineChecks, NoteEditCheckByOptions) {
  Recorded rec;
  TNoteLineContext c = Recording(rec);
  c.Options = kOptOrphanCheck | kOptCheckAns | kOptCheckGrammar;
  NoteEditCheck(c, " word , next -- \\- ++++ ... !!, a apple is where ; x==>");
  EXPECT_EQ(rec.reports, (std::vector<std::string>{"~Orphan Token <,>", "~Orphan Token <;>",
                                                   "~Word <where> must not follow the verb--to be",
                                                   "~Word <apple> requires <an> not <a> before it."}));
  rec.reports.clear();
  NoteEditCheck(c, "00012 , ,");  // a note header
  EXPECT_TRUE(rec.reports.empty());
  c.OrphanState = false;
  NoteEditCheck(c, " , ;");
  EXPECT_TRUE(rec.reports.empty());
  c.Options = 0;
  c.OrphanState = true;
  NoteEditCheck(c, " , a apple");
  EXPECT_TRUE(rec.reports.empty());
}

TEST(NoteLineFixers, OrphanFormatCodes) {
  const Case cases[] = {
      {" wait . . . then", " wait ... then"},
      {"( inner )", "(inner)"},
      {"say \", no", "say ,\" no"},
      {"x (+) y", "x !!(+) y"},
      {"see # Gen", "see #Gen"},
      {"word \\@ next", "word\\@ next"},
      {"word \\@next", "word \\@next"},
      {" \\+ text", " \\+text"},
      {" \\& text", " \\& text"},
      {"abc", "abc"},
  };
  for (const Case& c : cases) {
    std::string s = c.in;
    FixOrphanFormatCodes(s);
    EXPECT_EQ(s, c.out) << c.in;
  }
}

TEST(NoteLineFixers, EachFixerOnItsOwn) {
  TNoteLineContext c = Context();
  auto apply = [&](void (*f)(const TNoteLineContext&, std::string&), std::string s) {
    f(c, s);
    return s;
  };
  EXPECT_EQ(apply([](const TNoteLineContext& x, std::string& s) { FixGrkHeb(x, s, true); }, "a \\~abc\\~ d"),
            "a \\~a" + J + "b" + J + "c\\~ d");
  EXPECT_EQ(apply([](const TNoteLineContext& x, std::string& s) { FixGrkHeb(x, s, false); }, "\\^ab\\^ cd"),
            "\\^a" + J + "b\\^ cd");
  const Case abbreviations[] = {
      {"U.S.A", "U." + J + "S." + J + "A"},
      {"and/or", "and/" + J + "or"},
      {". x", ". x"},
      {"word\\@more", "word" + J + "\\@more"},
      {"word\\@.", "word\\@."},
      {"a;b", "a; b"},
      {"a;)", "a;)"},
      {"x=y", "x" + J + "=" + J + "y"},
      {"a == b", "a == b"},
      {"1,000", "1,000"},
      {"),x", "), x"},
      {"a,b", "a,b"},
  };
  for (const Case& k : abbreviations) EXPECT_EQ(apply(FixAbbreviations, k.in), k.out) << k.in;
  TNoteLineContext heb = Context(3);
  std::string h = "ab'cd 'x";
  FixAbbreviations(heb, h);
  EXPECT_EQ(h, "ab'" + J + "cd 'x");

  const Case numeric[] = {
      {"12,3", "#12," + J + "#3"},
      {"1,2,3", "#1," + J + "#2," + J + "#3"},
      {"Gen 1:1-3", "Gen #1:" + J + "#1-" + J + "#3"},
      {"iv.3", "iv." + J + "#3"},
      {"a12.5", "a" + J + "#12." + J + "#5"},
      {"#1John", "##1John"},
      {"no numbers", "no numbers"},
  };
  for (const Case& k : numeric) EXPECT_EQ(FixNumericPunctuation(c, k.in), k.out) << k.in;

  std::string b = "f(x) (y)";
  FixPunctuationImbedded(c, b, '(', false);
  FixPunctuationImbedded(c, b, ')', true);
  EXPECT_EQ(b, "f" + J + "(x)" + " (y)");
  std::string z = "a(b)c";
  FixPunctuationImbedded(c, z, '(', false);
  FixPunctuationImbedded(c, z, ')', true);
  EXPECT_EQ(z, "a" + J + "(b)" + J + "c");
  std::string x = "# a # b";
  FixXref(x);
  EXPECT_EQ(x, "#a #b");

  const Case cases[] = {
      {"camelCase", "camel" + J + "Case"},
      {"x1Y", "x1" + J + "Y"},
      {"a-1", "a-" + J + "1"},
      {"(12", "(12"},
      {"#12", "#12"},
      {"ABc", "A" + J + "Bc"},
      {"ABC", "ABC"},
  };
  for (const Case& k : cases) EXPECT_EQ(apply(FixCase, k.in), k.out) << k.in;
  TNoteLineContext dos = Context();
  dos.CodePage = 0;
  std::string ae = "x AEsop OED OEuvre";
  FixCase(dos, ae);
  EXPECT_EQ(ae, "x \xC6sop \x8C" "D \x8C" "uvre");  // " OE" of "OED" too
}

TEST(NoteLineFixers, LongTokensAndBlanks) {
  std::string t(60, 'a');
  FixLongToken(t);
  EXPECT_EQ(t, std::string(29, 'a') + J + std::string(29, 'a') + J + "aa");
  std::string d = std::string(20, 'a') + "-" + std::string(20, 'b');
  FixLongToken(d);
  EXPECT_EQ(d, std::string(20, 'a') + "-" + std::string(20, 'b'));
  const Case blanks[] = {
      {"a b", "a b"},
      {"a  b", "a \x1C" "b"},
      {"a   b", "a \xFF b"},
      {"a    b", "a \xFF\xFF b"},
      {"a     b", "a \xFF \xFF b"},
      {"a      b", "a \xFF\xFF \xFF b"},
  };
  for (const Case& k : blanks) {
    std::string s = k.in;
    FixBlanks(s);
    EXPECT_EQ(s, k.out) << k.in.size();
  }
}

TEST(NoteLineFixers, JoinMarksAroundDashesApostrophesEllipses) {
  TNoteLineContext c = Context();
  EXPECT_EQ(IsSpecialCharacters(c, "a--b", 2, 2, TSpecialDirection::After), 4);
  EXPECT_EQ(IsSpecialCharacters(c, "a --b", 3, 2, TSpecialDirection::After), -1);
  EXPECT_EQ(IsSpecialCharacters(c, "a--b", 2, 2, TSpecialDirection::Before), 2);
  EXPECT_EQ(IsSpecialCharacters(c, "a-- b", 2, 2, TSpecialDirection::Before), -1);
  const Case cases[] = {
      {"word--word", "word--" + J + "word"},
      {"don't", "don'" + J + "t"},
      {"so...then", "so..." + J + "then"},
      {"so... then", "so... then"},
      {"well-known", "well-" + J + "known"},
      {"a -- b", "a -- b"},
      {"plain", "plain"},
  };
  for (const Case& k : cases) {
    std::string s = k.in;
    FixSpecialCharacters(c, s);
    EXPECT_EQ(s, k.out) << k.in;
  }
}

TEST(NoteLineFixers, ChainInOrder) {
  TNoteLineContext c = Context();
  const Case cases[] = {
      {"00012", "00012"},
      {" In the beginning", " In the beginning"},
      {" God's  word", " God'" + J + "s \x1Cword"},
      {" U.S.A   ", " U." + J + "S." + J + "A"},
      {" \\~logos\\~", " \\~l" + J + "o" + J + "g" + J + "o" + J + "s\\~"},
  };
  for (const Case& k : cases) EXPECT_EQ(NormaliseNoteLine(c, k.in), k.out) << k.in;
  TNoteLineContext bible = Context(20);
  EXPECT_EQ(NormaliseNoteLine(bible, " v 12,3 \\~ab\\~"), " v #12," + J + "#3 \\~ab\\~");
  TNoteLineContext lexicon = Context(2);
  lexicon.NotALexicon = false;
  EXPECT_EQ(NormaliseNoteLine(lexicon, " \\~ab\\~"), " \\~ab\\~");
}

}  // namespace
