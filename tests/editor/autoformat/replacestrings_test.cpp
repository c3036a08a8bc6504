// labels: unit importer
// The replacement list: every pair throughout the text, the guard against a find text inside
// its own replacement, and the passes at line starts and line ends.
#include "editor/autoformat/replacestrings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "foundation/vrntypes.h"
#include "support/librarysandbox.h"

namespace {

class ReplaceList : public vrntest::LibrarySandbox {
 protected:
  void List(const std::string& body) { std::ofstream(gUserDataPath + "Replace.Lst", std::ios::binary) << body; }
  std::string Apply(std::string text, TNoteType type = 12) {
    ReplaceStrings(text, type, kjv);
    return text;
  }
};

TEST_F(ReplaceList, WithoutTheListNothingChanges) { EXPECT_EQ(Apply("colour\r\n"), "colour\r\n"); }

TEST_F(ReplaceList, Pairs) {
  struct Row {
    const char* what;
    std::string list, in, out;
  };
  const Row rows[] = {
      {"every occurrence", "colour color\n", "colour, colours\r\ncolour", "color, colors\r\ncolor"},
      {"quoted tokens hold blanks", "\"a b\" \"a-b\"\n", "a b c a b", "a-b c a-b"},
      {"pairs in list order", "one two\ntwo three\n", "one", "three"},
      {"a find text inside its replacement is skipped", "Lord LORDship\nsame samesame\n", "same Lord",
       "same LORDship"},
      {"a line without a replacement is skipped", "lonely\n\n", "lonely", "lonely"},
      {"a leading blank also matches at a line start", "\" Lord\" \" LORD\"\n", "the Lord\r\nLord God",
       "the LORD\r\nLORD God"},
      {"a replacement without the blank gets the line end", "\" x\" y\n", "a x\r\nx b", "ay\r\ny b"},
      {"a trailing blank also matches at a line end", "\"amen \" \"Amen \"\n", "amen so amen\r\nend",
       "Amen so Amen\r\nend"},
      {"a trailing blank's replacement without it gets the line end", "\"v \" w\n", "v a v\r\n", "wa w\r\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    List(row.list);
    EXPECT_EQ(Apply(row.in), row.out);
  }
}

TEST_F(ReplaceList, AModuleWithoutItsOwnListTakesTheUserDataFolders) {
  List("colour color\n");
  EXPECT_EQ(Apply("colour", 5), "color");
}

}  // namespace
