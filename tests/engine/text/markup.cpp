// labels: unit engine codecs
#include "engine/text/markup.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/enginestate.h"
#include "foundation/messages/errors.h"
#include "support/raised.h"

namespace {

using vrntest::RaisedText;

std::string Str(const std::string& line) {
  std::string out;
  HTStr(line, out);
  return out;
}

class Markup : public ::testing::Test {
 protected:
  void SetUp() override {
    gReps = TReps{};
    HTClr();
    HTSelect(0x0001);
  }
};

TEST_F(Markup, TableRoutines) {
  EXPECT_EQ(gReps.LastIndex, -1);
  EXPECT_EQ(gReps.FontState, 1);
  EXPECT_EQ(RaisedText([] { HTRep(1, "", "a", "b", 0); }), "DllCalls:HTRep1 - Null input key");
  for (int i = 0; i < 59; ++i) HTRep(1, "k" + std::to_string(i), "", "", 0);
  EXPECT_EQ(gReps.LastIndex, 58);
  HTRep(1, "sixtieth", "", "", 0);
  EXPECT_EQ(gReps.LastIndex, 62);  // slots 59, 60, 61 are reserved
  EXPECT_EQ(gReps.Entries[62].Key, "sixtieth");
  for (int s : {59, 60, 61}) {
    EXPECT_TRUE(gReps.Entries[s].Key.empty());
    EXPECT_EQ(gReps.Entries[s].Mask, 0);
  }
  int keys = 60;
  while (gReps.LastIndex < 222) HTRep(1, "m" + std::to_string(keys++), "", "", 0);
  EXPECT_EQ(keys, 218);  // 223 slots less the five reserved
  EXPECT_TRUE(gReps.Entries[91].Key.empty());
  EXPECT_TRUE(gReps.Entries[93].Key.empty());
  EXPECT_EQ(RaisedText([] { HTRep(1, "more", "", "", 0); }), "DllCalls:HTRep3 - Out of String Space");

  EXPECT_EQ(HTSelect(0x00FF), 0x0001);
  EXPECT_EQ(HTSelect(0x0001), 0x00FF);

  gReps.FontFragments = {"F1", "F2", "F3"};
  struct Case {
    int state;
    bool flag;
    const char* fragment;
  } cases[] = {{1, false, "F1"}, {2, false, "F2"}, {3, false, "F3"}, {1, true, "F2"}, {3, true, "F2"},
               {0, false, "keep"}, {4, false, "keep"}};
  for (const auto& c : cases) {
    std::string f = "keep";
    HtStgFont(c.state, c.flag, f);
    EXPECT_EQ(f, c.fragment) << c.state << c.flag;
  }
}

TEST_F(Markup, KeysAlternateOpeningAndClosing) {
  HTRep(1, "\\!", "<b>", "</b>", 0);
  HTRep(1, "\\_", "<u>", "</u>", 0);
  HTRep(2, "\\&", "<hit>", "</hit>", 0);  // not in the active groups
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"\\!7\\!", "<b>7</b>"},
      {"a\\!b\\!c\\!d", "a<b>b</b>c<b>d"},
      {"\\_x\\!y\\!\\_", "<u>x<b>y</b></u>"},
      {"keep \\& as is \\&", "keep \\& as is \\&"},
      {"no keys", "no keys"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Str(c.in), c.out) << c.in;
  HTSelect(3);
  EXPECT_EQ(Str("\\&x\\&"), "<hit>x</hit>");
}

TEST_F(Markup, BreakAndItsLookAlikesSurvive) {
  HTRep(1, "b", "[B]", "[/B]", 0);
  HTRep(1, "*", "[S]", "[/S]", 0);
  HTRep(1, "~", "[T]", "[/T]", 0);
  // "\break" is one word no key matches into; "*break" and "~~break" are plain text.
  EXPECT_EQ(Str("x\\break y"), "x\\break y");
  EXPECT_EQ(Str("*break"), "[S][B]reak");
  EXPECT_EQ(Str("~~break"), "[T][/T][B]reak");
  // Preceded by a backslash it is not the word: "\\break" is text like any other.
  EXPECT_EQ(Str("\\\\break"), "\\\\[B]reak");
}

TEST_F(Markup, KeysNeverMatchIntoMarkers) {
  // The marker of entry 1 is E followed by '!' (1 + 32); a later key "!" must not eat it.
  HTRep(1, "ab", "<1>", "</1>", 0);
  HTRep(1, "!", "<2>", "</2>", 0);
  HTRep(1, "abab", "<never>", "", 0);  // earlier entries take the text first
  EXPECT_EQ(Str("ab!ab!"), "<1><2></1></2>");
  EXPECT_EQ(Str("abab"), "<1></1>");
}

TEST_F(Markup, NoEscapeCharacterNeeded) {
  // Every byte from 255 down to last index + 33 already in the line: it still converts.
  HTRep(1, "\\!", "<b>", "</b>", 0);
  std::string line = "\\!";
  for (int c = 255; c >= gReps.LastIndex + 33; --c) line += static_cast<char>(c);
  line += "\\!";
  std::string expected = "<b>" + line.substr(2, line.size() - 4) + "</b>";
  EXPECT_EQ(Str(line), expected);
}

TEST_F(Markup, FontKinds) {
  gReps.FontFragments = {"{F1}", "{F2}", "{F3}"};
  HTRep(1, "\\h", "<head>", "</head>", 3);   // heading: font state 3 while open
  HTRep(1, "\\n", "<note>", "</note>", 4);   // footnote: sets the fragment flag
  HTRep(1, "\\f", "<font>", "</font>", 5);   // writes the font fragment in force
  HTRep(1, "\\s", "<s>", "</s>", 2);
  struct Case {
    const char* in;
    const char* out;
    int stateAfter;
  } cases[] = {
      {"\\f", "<font>{F1}", 1},
      {"\\hx\\fy\\h", "<head>x<font>{F3}y</head>", 1},
      {"\\n\\f", "<note><font>{F1}", 1},         // kind 5 clears the flag it follows
      {"\\n\\s\\s", "<note><s></s>{F2}", 1},     // while the flag is set a closing adds fragment 2
      {"\\n\\n", "<note><note>", 1},             // kind 4 always opens
      {"\\f\\f", "<font>{F1}<font>{F1}", 1},     // kind 5 always opens
      {"\\s", "<s>", 2},                          // an unclosed kind 2 leaves its font state
  };
  for (const auto& c : cases) {
    gReps.FontState = 1;
    EXPECT_EQ(Str(c.in), c.out) << c.in;
    EXPECT_EQ(gReps.FontState, c.stateAfter) << c.in;
  }
}

}  // namespace
