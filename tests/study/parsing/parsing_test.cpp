// labels: unit floating
// Greek parsing codes from the shipped message 15 (its 77 elements in their groups; a 79th line
// reported) read as lines of meaning, and the Latin parser's abbreviations as words, whole
// tokens only.
#include <gtest/gtest.h>

#include <fstream>

#include "foundation/messages/msgs.h"
#include "foundation/vrntypes.h"
#include "study/parsing/parsing.h"
#include "support/msgfixture.h"
#include "support/recorders.h"
#include "support/sandbox.h"

namespace {

TStringList ShippedCodes() {
  std::ifstream in(std::string(VRN_SOURCE_DIR) + "/data/messages/ENG/ControlGreekParsingCodes.txt", std::ios::binary);
  TStringList lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

class GreekParsing : public ::testing::Test {
 protected:
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;

  void SetUp() override { Load(ShippedCodes()); }
  void TearDown() override {
    ResetParsing();
    ResetMsgs();
    gOpt = TOpt();
  }
  void Load(const TStringList& section15) {
    ResetMsgs();
    gOpt.Language = "ENG";
    TMessageBodies bodies = vrntest::StandardMessageBodies();
    bodies[15] = section15;
    ASSERT_EQ(LoadMessages(vrntest::WriteMessageFile(sandbox.root() + "Messages.TST", vrntest::MessageFileLines(bodies))), 0);
    InitaliseGreekParsingsCodes();
  }
};

TEST_F(GreekParsing, TheShippedSectionFillsElevenGroupsInOrder) {
  ASSERT_EQ(ShippedCodes().size(), 78u);
  int total = 0;
  for (std::size_t g = 0; g < kParseGroupSizes.size(); ++g) {
    EXPECT_EQ(static_cast<int>(ParseCodes(static_cast<TParseGroup>(g)).size()), kParseGroupSizes[g]) << g;
    total += kParseGroupSizes[g];
  }
  EXPECT_EQ(total, kParseCodeCount);
  EXPECT_EQ(ParseCodes(TParseGroup::PartOfSpeech).front(), (TParseCode{"N", "Noun"}));
  EXPECT_EQ(ParseCodes(TParseGroup::UndeclinedWord).back(), (TParseCode{"HEB", "Hebrew word"}));
  EXPECT_TRUE(hooks.messages.shown.empty());
  EXPECT_EQ(ParseCode("  V  Verb form "), "V");
  EXPECT_EQ(ParseDescription("  V  Verb form "), "Verb form");
}

TEST_F(GreekParsing, CodesReadAsLines) {
  struct Row {
    const char* code;
    const char* text;
    const char* widest;
  } rows[] = {
      // Indicative: part of speech, tense, voice, mood, person and number.
      {"V-PAI-3S", "Verb\r\nPresent\r\nActive\r\nIndicative\r\nThird person singular", "XXThird person singular"},
      // A participle's third token is its case, number and gender.
      {"V-AAP-NSM", "Verb\r\nAorist\r\nActive\r\nParticiple\r\nNominative\r\nSingular\r\nMasculine", "XXParticiple"},
      // A second aorist takes "2" and the next character as its tense.
      {"V-2AAI-1P", "Verb\r\nSecond aorist\r\nActive\r\nIndicative\r\nFirst person plural", "XXFirst person plural"},
      // Other parts of speech: case, number, gender and a suffix.
      {"A-NSM-C", "Adjective\r\nNominative\r\nSingular\r\nMasculine\r\nComparative", "XXComparative"},
      {"T-GPF", "Definite article\r\nGenitive\r\nPlural\r\nFeminine", "XXDefinite article"},
      // Undeclined words: whole codes, and first tokens with a suffix after them.
      {"N-PRI", "Indeclinable proper noun", "Indeclinable proper noun"},
      {"CONJ", "Conjunction", "Conjunction"},
      {"PRT-N", "Particle\r\nNegative", "XXParticle"},
      // Brackets are read past.
      {"<V-PAI-3S>", "Verb\r\nPresent\r\nActive\r\nIndicative\r\nThird person singular", "XXThird person singular"},
      // Lower case, capitals that are no part of speech, and an empty code: nothing.
      {"v-pai-3s", "", ""},
      {"V-PAI-3s", "", ""},
      {"LORD", "", ""},
      {"", "", ""},
  };
  for (const Row& r : rows) {
    std::string widest = "stale", text = "stale";
    ParseGreek(r.code, widest, text);
    EXPECT_EQ(text, r.text) << r.code;
    EXPECT_EQ(widest, r.widest) << r.code;
  }
}

TEST_F(GreekParsing, ALineToSpareIsReported) {
  TStringList lines = ShippedCodes();
  lines.push_back("Z A line of too many");
  Load(lines);
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_EQ(hooks.messages.shown[0].text,
            "Msg:CheckExcessMessageLines - Too many lines in Message: <ControlGreekParsingCodes>");
  EXPECT_EQ(static_cast<int>(ParseCodes(TParseGroup::UndeclinedWord).size()), 8);
}

TEST(LatinParsing, AbbreviationsBecomeWordsWholeTokensOnly) {
  ASSERT_EQ(LatinReplacements().size(), 56u);
  struct Row {
    const char* in;
    const char* out;
  } rows[] = {
      {"ADJECT", "Adject"},
      {"TO_BEING", "ToBeing"},
      {"TO_BE", "ToBe"},
      {"SEMIDEP", "SemiDep"},  // not SEMIDep: DEP stands inside it, no token of its own
      {"DEMONST DEMONS", "Demons Demons"},
      {"FUTP FUT", "FutP Fut"},
      {"IMPF IMP", "Imperf Imp"},
      {"PERFDEF PERF", "PerfDef Perf"},
      {"PPL VPAR TACKON", "PPL VPar TackOn"},
      {"amo, amare  V (1st) [XXXAO]  ACTIVE PRES IND 1 S", "amo, amare  V (1st) [XXXAO]  Active Pres Ind 1 S"},
      {"ABLATIVE NOMEN DAT.", "ABLATIVE NOMEN Dat."},
      {"ADJ2 X_ADJ ADJ", "ADJ2 X_ADJ Adj"},
      {"", ""},
  };
  for (const Row& r : rows) {
    std::string result = "stale";
    ParseLatin(r.in, result);
    EXPECT_EQ(result, r.out) << r.in;
  }
  for (const auto& [abbreviation, replacement] : LatinReplacements()) {
    std::string result;
    ParseLatin(abbreviation, result);
    EXPECT_EQ(result, replacement);
  }
}

}  // namespace
