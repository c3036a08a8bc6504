// labels: unit foundation
// The string, array, sorting and look-up routines of unit common.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/common.h"
#include "platform/hooks.h"

namespace {

// Module text services with a table of their own, so a test can tell module lower-casing
// from the program's fold: this module lowers "\xc4" (A diaeresis) to a plain "a".
class FakeModuleText : public plat::ModuleTextServices {
 public:
  bool systemDictionary = false;
  std::vector<std::string> reversed;
  std::string Reverse(const std::string& text, int, int) override {
    reversed.push_back(text);
    return std::string(text.rbegin(), text.rend());
  }
  std::string Lower(const std::string& text, int, int) override {
    std::string out = text;
    for (char& c : out) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
      if (c == '\xc4') c = 'a';
    }
    return out;
  }
  // System dictionary lines carry a five-digit number before the word.
  std::string SystemDictionaryForm(const std::string& line) override { return line.size() > 6 ? line.substr(6) : line; }
  bool IsSystemDictionary(int noteType, int) override { return systemDictionary && noteType == 2; }
};

class WithModuleText : public ::testing::Test {
 protected:
  FakeModuleText fake;
  plat::ScopedHook<plat::ModuleTextServices> hook{plat::hooks().moduleText, &fake};
};

// --- arrays ---

TEST(Arrays, AltVersionRoutines) {
  TAltVersion target{9};
  AssignAltVersion(target, {4, 5, 6});
  EXPECT_EQ(target, (TAltVersion{4, 5, 6}));

  DeleteArrayItem(target, 1);
  EXPECT_EQ(target, (TAltVersion{4, 6}));
  DeleteArrayItem(target, 7);  // outside: no change
  DeleteArrayItem(target, -1);
  EXPECT_EQ(target, (TAltVersion{4, 6}));
  DeleteArrayItem(target, 0);
  DeleteArrayItem(target, 0);
  EXPECT_TRUE(target.empty());

  GrowArray(target, 3);  // empty: takes the given length
  EXPECT_EQ(target.size(), 3u);
  target = {1, 2};
  GrowArray(target, 9);  // non-empty: one more element
  EXPECT_EQ(target, (TAltVersion{1, 2, 0}));
}

TEST(Arrays, ConcatenateVerseListAddsCountsAndKeepsLengthCountPlusOne) {
  TVerseListArray target{2, 10, 11};
  ConcatenateVerseList(target, {3, 20, 21, 22});
  EXPECT_EQ(target, (TVerseListArray{5, 10, 11, 20, 21, 22}));
  EXPECT_EQ(target.size(), 6u);

  ConcatenateVerseList(target, {0});
  EXPECT_EQ(target.size(), 6u);
  TVerseListArray none;  // a list without its count element is given one
  ConcatenateVerseList(none, {1, 7});
  EXPECT_EQ(none, (TVerseListArray{1, 7}));
}

// --- comparisons ---

struct WildCase {
  std::string pattern, text;
  int expected;
};

TEST(WildStringCompare, Cases) {
  const WildCase cases[] = {
      {"ab*", "abxyz", 0},
      {"ab*", "ab", 0},
      {"ab*", "ac", 'b' - 'c'},
      {"a?c", "abc", 0},
      {"a?c", "a c", 0},
      {"abc", "abc  ", 0},           // blanks beyond the pattern match
      {"abc", "abcd", ' ' - 'd'},    // other extra characters do not
      {"abc", "ab", 'c' - ' '},
      {"abd", "abc", 1},
      {"*", "anything", 0},
      {"", "", 0},
      {"\xe9", "e", 0xe9 - 'e'},     // codes compare unsigned
      {"ABC", "abc", 'A' - 'a'},     // case counts
  };
  for (const WildCase& c : cases)
    EXPECT_EQ(WildStringCompare(c.pattern, c.text), c.expected) << c.pattern << " / " << c.text;
}

TEST(WildStringCompareText, IgnoresCaseWithFileNameRulesAndStarEndsTheCompare) {
  EXPECT_EQ(WildStringCompareText("AB*", "abcdef"), 0);
  EXPECT_EQ(WildStringCompareText("Version.Dat", "VERSION.DAT"), 0);
  EXPECT_EQ(WildStringCompareText("\xc9T\xc9", "\xe9t\xe9"), 0);
  EXPECT_EQ(WildStringCompareText("i0000?.*", "I00007.JPG"), 0);
  EXPECT_NE(WildStringCompareText("abc", "abd"), 0);
}

TEST(CompareString, ThreeWayWithoutCaseAndStarPrefix) {
  const WildCase cases[] = {
      {"ABC", "abc", 0},   // here: pattern column is the text, text column the pattern
      {"abd", "ABC", 1},
      {"ab", "abc", -1},
      {"Genesis", "GEN*", 0},
      {"Ge", "GEN*", -1},
      {"Exodus", "GEN*", -1},
      {"Habakkuk", "GEN*", 1},
      {"a_", "AB", 1},     // compared in upper case: '_' sorts after 'B'
      {"", "*", 0},
  };
  for (const WildCase& c : cases)
    EXPECT_EQ(CompareString(c.pattern, c.text), c.expected) << c.pattern << " vs " << c.text;
}

TEST(PosText, CommonFormFindsWithoutCase) {
  EXPECT_EQ(PosText("$LIBRARY", "x $Library"), 3);
  EXPECT_EQ(PosText("q", "abc"), 0);
}

// --- editing ---

TEST(Editing, ReplaceString) {
  EXPECT_EQ(ReplaceString("aaa", "aa", "b"), "ba");  // left to right, no overlap
  EXPECT_EQ(ReplaceString("aXbX", "X", "--"), "a--b--");
  EXPECT_EQ(ReplaceString("Abc", "a", "z"), "Abc");  // case-sensitive
  EXPECT_EQ(ReplaceString("abc", "x", "y"), "abc");
  EXPECT_EQ(ReplaceString("abc", "", "y"), "abc");
  EXPECT_EQ(ReplaceString("aa", "a", "aa"), "aaaa");  // replacements are not searched again
}

TEST(Editing, BlanksAndShortCuts) {
  EXPECT_EQ(DeleteSpaces("  a   b  "), " a b ");
  EXPECT_EQ(DeleteSpaces("a b"), "a b");
  EXPECT_EQ(RemoveExcessBlanks("  a   b  "), "a b");
  EXPECT_EQ(RemoveExcessBlanks("\ta  b\r\n"), "a b");
  EXPECT_EQ(RemoveExcessBlanks("   "), "");
  EXPECT_EQ(DeleteShortCutKey("&File &&Open"), "File Open");
}

// --- numbers ---

TEST(Numbers, IsNumeric) {
  const std::pair<const char*, bool> cases[] = {
      {"123", true},         {"-5", true},   {"0", true},          {"2147483647", true},
      {"-2147483648", true}, {"", false},    {"-", false},         {"1-2", false},
      {"--1", false},        {"12a", false}, {" 12", false},       {"+1", false},
      {"2147483648", false}, {"-2147483649", false}, {"99999999999999999999", false},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(IsNumeric(text), expected) << "[" << text << "]";
  EXPECT_TRUE(IsNumber('0'));
  EXPECT_TRUE(IsNumber('9'));
  EXPECT_FALSE(IsNumber('a'));
  EXPECT_FALSE(IsNumber(' '));
}

TEST(Numbers, SetLineNumber) {
  struct Case {
    std::string text, name;
    std::int32_t number;
  };
  const Case cases[] = {
      {"Genesis - 12", "Genesis", 12},
      {"Psalm-x", "Psalm", 0},
      {"  Notes  ", "Notes", 0},
      {" Intro -3-4", "Intro", 0},  // only the first "-" splits; "3-4" is no number
      {"Ruth-7", "Ruth", 7},
  };
  for (const Case& c : cases) {
    std::int32_t number = -1;
    std::string name = "?";
    SetLineNumber(c.text, number, name);
    EXPECT_EQ(name, c.name) << c.text;
    EXPECT_EQ(number, c.number) << c.text;
  }
}

// --- line breaking ---

TEST(LineBreaking, BufBreak) {
  EXPECT_EQ(BufBreak("hello world foo", 20, 100), 15);  // fits: whole length
  EXPECT_EQ(BufBreak("aaaa bbbb cccc", 7, 100), 4);     // backward to the blank after aaaa
  EXPECT_EQ(BufBreak("abcdefg hij", 6, 100), 7);        // forward to the blank after abcdefg
  EXPECT_EQ(BufBreak("abcdefg hij", 6, 7), 6);          // forward stops at the limit
  // Backward needs a non-blank before the blank: the first blank of a pair does not break.
  EXPECT_EQ(BufBreak("ab  cdefgh", 5, 5), 2);
  EXPECT_EQ(BufBreak("abcdefghijkl", 6, 100), 6);       // no blank anywhere near: count
}

TEST(LineBreaking, BufChopCutsAtTheFirstCarriageReturn) {
  std::string buffer = "abcd\rfghij klmnopqrstuvwxyz";
  std::string line;
  BufChop(buffer, 20, 100, line);
  EXPECT_EQ(line, "abcd\r");
  EXPECT_EQ(buffer, "fghij klmnopqrstuvwxyz");

  buffer = "abcd\r\nef";
  BufChop(buffer, 20, 100, line);
  EXPECT_EQ(line, "abcd\r");
  EXPECT_EQ(buffer, "\nef");  // the LF after the cut stays

  buffer = "aaaa bbbb cccc";
  BufChop(buffer, 7, 100, line);
  EXPECT_EQ(line, "aaaa");
  EXPECT_EQ(buffer, " bbbb cccc");  // so does the blank
}

TEST(LineBreaking, WrapLines) {
  TStringList list{"Genesis", "one", "", "two"};
  WrapLines(list);
  EXPECT_EQ(list, (TStringList{"Genesis one", "", " two"}));

  list = {"a", "b", " c", "d", "", ""};  // trailing empty lines go first
  WrapLines(list);
  EXPECT_EQ(list, (TStringList{"a b", " c d"}));

  list = {"x", "   ", " y"};  // a blank-only line before a blank-begun one stays as it is
  WrapLines(list);
  EXPECT_EQ(list, (TStringList{"x", "", "   ", " y"}));

  list = {"", "", ""};
  WrapLines(list);
  EXPECT_TRUE(list.empty());
}

// --- module helpers ---

TEST_F(WithModuleText, ReverserTrimsAndSkipsEmptyText) {
  std::string text = "  abc  ";
  Reverser(text, 5, 1);
  EXPECT_EQ(text, "cba");
  text = "   ";
  Reverser(text, 5, 1);
  EXPECT_EQ(text, "");
  EXPECT_EQ(fake.reversed, (std::vector<std::string>{"abc"}));
}

TEST(ModuleHelpers, SmallPredicates) {
  EXPECT_TRUE(QualityCheck("x", 10));
  EXPECT_FALSE(QualityCheck("x", 11));
  EXPECT_TRUE(IsGoTo("see there ==>"));
  EXPECT_TRUE(IsGoTo("==>"));
  EXPECT_FALSE(IsGoTo("=>"));
  EXPECT_FALSE(IsGoTo("==> x"));
  EXPECT_TRUE(IsFloppyDrive("a:\\x"));
  EXPECT_TRUE(IsFloppyDrive("B:/"));
  EXPECT_FALSE(IsFloppyDrive("c:\\"));
  EXPECT_FALSE(IsFloppyDrive("bible/"));  // a relative name is no drive
  EXPECT_FALSE(IsFloppyDrive(""));
  EXPECT_TRUE(IsUserCompiledTextModuleName("_KJV"));
  EXPECT_FALSE(IsUserCompiledTextModuleName("KJV"));
  EXPECT_EQ(CreateUserCompiledTextModuleName("KJV"), "_KJV");
  EXPECT_EQ(CreateUserCompiledTextModuleName("_KJV"), "_KJV");
}

TEST(ModuleHelpers, GetLanguageCode) {
  const std::pair<const char*, int> cases[] = {
      {"ENG", 0},    {"eng", 0},       {"POL", 14},       {"german", 2}, {"Ukraine", 9}, {"spc", 8},
      {"Undefined", 15}, {"", 15},     {"Klingon", 15},   {"ENGLISH", 0},
  };
  for (const auto& [text, code] : cases) EXPECT_EQ(GetLanguageCode(text), code) << text;
  EXPECT_EQ(gLanguageAbbreviations[kNoLanguage], "");
  EXPECT_EQ(gLanguageNames[kNoLanguage], "Undefined");
}

// --- sorting ---

TEST(Sorting, SortStringsFollowsTheEntry) {
  TStringList list{"pear", "Apple", "banana", "apple"};
  EXPECT_EQ(SortStrings(list, 0), 3);
  EXPECT_EQ(list, (TStringList{"Apple", "apple", "banana", "pear"}));

  list = {"b", "a", "b"};  // the selected entry is duplicated: the first copy
  EXPECT_EQ(SortStrings(list, 2), 1);

  list = {"pear", "Apple", "apple"};
  EXPECT_EQ(SortStrings(list, 2), 1);  // the case-sensitive copy, not "Apple"

  list = {"z", "y"};
  EXPECT_EQ(SortStrings(list, -1), -1);
  EXPECT_EQ(list, (TStringList{"y", "z"}));

  list = {"x"};
  EXPECT_EQ(SortStrings(list, 5), 5);  // one entry: untouched, same index
}

TEST(Sorting, SortStringArrayTrimsSortsAndDropsAdjacentDuplicates) {
  TStringArray array{"b  ", "a", "B", "b", "a "};
  SortStringArray(array);
  EXPECT_EQ(array, (TStringArray{"a", "b", "B", "b"}));

  array = {"x  "};
  SortStringArray(array);  // one element: left alone
  EXPECT_EQ(array, (TStringArray{"x  "}));
}

// --- look-up ---

TEST(LookUp, LocateItem) {
  const TStringList list{"a", " 1", " 2", "b", ""};
  EXPECT_EQ(LocateItem(list, 2), 0);
  EXPECT_EQ(LocateItem(list, 0), 0);
  EXPECT_EQ(LocateItem(list, 3), 3);
  EXPECT_EQ(LocateItem(list, 4), 3);  // an empty line reads as blank-begun
  EXPECT_EQ(LocateItem(TStringList{" x", " y"}, 1), 1);
}

TEST_F(WithModuleText, LocateStringFindsTheFirstLineOfTheEntry) {
  const TStringList list{"apple", " body", "berry", " b1", " b2", "cherry", "date"};
  EXPECT_EQ(LocateString(2, 0, list, "berry"), 2);
  EXPECT_EQ(LocateString(2, 0, list, "apple"), 0);
  EXPECT_EQ(LocateString(2, 0, list, "Cherry"), 5);
  EXPECT_EQ(LocateString(2, 0, list, "date"), 6);
  EXPECT_EQ(LocateString(2, 0, list, "\xc4pple"), 0);  // key lowered by the module's table
  EXPECT_EQ(LocateString(2, 0, list, "banana"), -2);   // not found: minus the nearest position
  EXPECT_EQ(LocateString(2, 0, list, "zebra"), -6);
  EXPECT_EQ(LocateString(2, 0, list, ""), 0);
  EXPECT_EQ(LocateString(2, 0, TStringList{}, "x"), 0);
}

TEST_F(WithModuleText, LocateStringOnOneLine) {
  const TStringList list{"m"};
  EXPECT_EQ(LocateString(2, 0, list, "m"), 0);
  EXPECT_EQ(LocateString(2, 0, list, "a"), 0);
}

TEST_F(WithModuleText, LocateStringComparesTheSystemDictionaryForm) {
  fake.systemDictionary = true;
  const TStringList list{"00001 Aaron", "00002 Abel", " more", "00003 Cain"};
  EXPECT_EQ(LocateString(2, 0, list, "abel"), 1);
  EXPECT_EQ(LocateString(2, 0, list, "cain"), 3);
  EXPECT_EQ(LocateString(4, 0, list, "abel"), -3);  // another module compares the raw line
}

}  // namespace
