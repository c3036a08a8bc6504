// labels: unit versetext
// Verse decoding and display text over small hand-built modules: token sequences through
// Getext and BldVerse (segments, variants, footnotes, case bytes, Strong's numbers by
// testament, punctuation classes, marks, "#" words, Greek and Hebrew runs, Chinese separators,
// right-to-left units), the word sources and their case rules, the exegesis sets, the version
// tags, annotated verses, the progress of a very long verse and damaged modules.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "engine/data/datafiles.h"
#include "engine/enginestate.h"
#include "engine/versions/fontcontrol.h"
#include "engine/data/mds.h"
#include "engine/text/versetext.h"
#include "engine/notes/notecalls.h"
#include "engine/notes/notes.h"
#include "engine/text/annotationhooks.h"
#include "foundation/messages/msgs.h"
#include "foundation/vrntypes.h"
#include "fuzz/versetext_fuzz.h"
#include "support/modulebytes.h"
#include "support/msgfixture.h"
#include "support/raised.h"
#include "support/recorders.h"
#include "support/sandbox.h"

using namespace vrntest::modbytes;
using vrntest::RaisedText;

namespace {

const std::string kEnd = "\\&||";  // a left-to-right main-version verse ends so

// A Bible version of 40 verses (1..20 Old Testament, 21.. New) whose hot tokens are the
// punctuation classes and a few words, and whose word list holds the words the cases need.
struct VerseModule {
  FixtureModule f;

  VerseModule() {
    std::vector<std::string> hot = {"  )",  "  ,",     "  .",      " +\x1e", " +\x1f", " +--", " +)", " +,",
                                    " +\x14", " +!!ab", " +\\&x", " -(",     "And",    "in",   "the"};
    std::sort(hot.begin(), hot.end(), [](const std::string& a, const std::string& b) { return HotTokenCompare(a, b) < 0; });
    f.hotTokens = hot;
    f.words = {"beginning", "God",  "grace", "lord", "lORD", "gOD",  "#12ab", "#3x", "#ab",
               "##cd",      "\xffzz", "abcdefghijklmnopqrstuvwxyzabcd",    "logos", "kai", "Theos",
               "a\x1c" "b", "wo\x1f", "3:16",  "alpha", "beta", "gamma", "x",     "y",   "was",
               " +;",       "xy!!z"};
    // In the byte order a compiled list has (the cases find their words by W).
    std::sort(f.words.begin(), f.words.end());
    f.wordVerses.assign(f.words.size(), {});
    f.cache.clear();
    f.verses.assign(40, {H("the")});
  }
  int H(const std::string& text) const {
    const auto it = std::find(f.hotTokens.begin(), f.hotTokens.end(), text);
    if (it == f.hotTokens.end()) throw std::logic_error("no hot token " + text);
    return 5 + static_cast<int>(it - f.hotTokens.begin());
  }
  int W(const std::string& text) const {
    const auto it = std::find(f.words.begin(), f.words.end(), text);
    if (it == f.words.end()) throw std::logic_error("no word " + text);
    return 257 + static_cast<int>(it - f.words.begin());
  }
  TVersionStd& V() { return f.header.VersionStd; }
};

class VerseText : public ::testing::Test {
 protected:
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  int folders = 0;

  void SetUp() override {
    TMessageBodies bodies = vrntest::StandardMessageBodies();
    ASSERT_EQ(LoadMessages(vrntest::WriteMessageFile(sandbox.root() + "Messages.TST", vrntest::MessageFileLines(bodies))), 0);
    gTextArea.VerseData.assign(kVerseSlots, 0);
    gTextArea.VerseMarkers.assign(kVerseSlots, 0);
    gMainVersion = 0;
  }
  void TearDown() override {
    ResetDataSets();
    FreeFontControlList();
    ResetVerseText();
    ResetAnnotationHooks();
    gTextArea = TTextArea{};
    gRef = TRef{};
    gReps = TReps{};
    gMainVersion = 0;
    FinalMsgs();
    ResetMsgs();
  }

  // Writes the module (files changed first) and opens it as note pointer notePtr; the
  // segment mask of a first-segment entry.
  void Open(const VerseModule& module, TNotePtr notePtr = 0, const std::function<void(ModuleFiles&)>& change = nullptr) {
    ModuleFiles files = module.f.Files();
    if (change) change(files);
    const std::string folder = sandbox.Dir("m" + std::to_string(++folders));
    ASSERT_TRUE(WriteFolder(folder, files));
    ResetDataSets();
    gCurrentMds = MDSCreate(-1);
    ASSERT_EQ(DoInit(5, notePtr, folder), 0);
    gCurrentMds->SegmentMask = 1;
  }
  TMds& M() { return *gCurrentMds; }

  // The verse through Getext and BldVerse; "<raised: text>" or "<code>" on failure.
  std::string Show(TInt verse, std::uint8_t options = 0, const std::string& label = "",
                   const std::vector<TInt>& marks = {}) {
    M().DisplayOptions = options;
    try {
      Getext(verse);
    } catch (const VrnError& e) {
      return std::string("<raised: ") + e.what() + ">";
    }
    for (TInt position : marks) gTextArea.VerseMarkers[static_cast<std::size_t>(position)] = 1;
    std::string text;
    const int r = BldVerse(true, 5, M().NotePtr, verse, gTextArea.VerseData[0], text, label, false, {}, options);
    for (TInt position : marks) gTextArea.VerseMarkers[static_cast<std::size_t>(position)] = 0;
    return r == 0 ? text : "<" + std::to_string(r) + ">";
  }
  std::vector<TInt> Tokens() const {
    return std::vector<TInt>(gTextArea.VerseData.begin() + 1, gTextArea.VerseData.begin() + 1 + gTextArea.VerseData[0]);
  }
};

// ---- Token sequences --------------------------------------------------------------------------

TEST_F(VerseText, TokenSequences) {
  VerseModule base;
  auto h = [&](const char* t) { return base.H(t); };
  auto w = [&](const char* t) { return base.W(t); };
  const int strongs = 23900;
  struct Case {
    const char* what;
    std::vector<int> tokens;
    std::string expected;  // without the closing "\&||"
    std::uint8_t options = 0;
    TInt verse = 1;
    std::vector<TInt> marks = {};
    std::function<void(VerseModule&)> change = nullptr;
  } cases[] = {
      {"plain Bible text", {1, h("in"), h("the"), w("beginning"), w("God"), h("  ,"), w("grace"), h("  .")},
       "In the beginning God, grace."},
      // Three segments: only the one the entry shows.
      {"first segment", {w("alpha"), 3, w("beta"), 3, w("gamma")}, "alpha"},
      {"trailing separator", {w("alpha"), 3}, "alpha"},
      // Variants: x is the first reading, y the second.
      {"first reading", {w("God"), 4, w("x"), 4, w("y"), 4, w("was")}, "God x was"},
      {"second reading", {w("God"), 4, w("x"), 4, w("y"), 4, w("was")}, "God y was", 4},
      // Footnotes between two 0 tokens.
      {"footnote hidden", {w("God"), 0, w("grace"), 0, w("was")}, "God was"},
      {"footnote shown", {w("God"), 0, w("grace"), 0, w("was")}, "God grace was", 2},
      // Case bytes.
      {"capital", {1, w("lord")}, "Lord"},
      {"all capitals", {2, w("lord")}, "LORD"},
      {"capital hot token", {1, h("the"), w("lord")}, "The lord"},
      {"case byte at the end: no empty unit", {w("God"), 1}, "God"},
      // Strong's numbers by testament, on and off.
      {"Strong's in Genesis", {w("God"), strongs + 1}, "God \\!<01>\\!", 1},
      {"Strong's in Matthew", {w("God"), strongs + 1}, "God \\!<1>\\!", 1, 25},
      {"Strong's off", {w("God"), strongs + 1}, "God", 0},
      // Punctuation after a hidden number stays on the word before it, as without the number;
      // an opening mark keeps its blank.
      {"closing mark after a hidden number", {w("grace"), h("  ,"), strongs + 1, h("  ."), w("God")}, "grace,. God", 0},
      {"closing mark after a shown number", {w("grace"), h("  ,"), strongs + 1, h("  .")}, "grace, \\!<01>\\!.", 1},
      {"opening mark after a hidden number", {w("grace"), h("  ,"), strongs + 1, h(" -("), w("God"), h("  )")},
       "grace, (God)", 0},
      {"large Hebrew number", {strongs + 8700}, "\\!(8700)\\!", 1},
      {"large Greek number", {strongs + 5700}, "\\!(5700)\\!", 1, 25},
      // Marks: the highlight pair, never cut (30 characters + 4).
      {"marked word", {w("God"), w("grace")}, "God \\_grace\\_", 0, 1, {2}},
      {"30-character marked word", {w("abcdefghijklmnopqrstuvwxyzabcd")}, "\\_abcdefghijklmnopqrstuvwxyzabcd\\_", 0, 1, {1}},
      // Punctuation classes of a Bible module.
      {"prefix class", {w("God"), h(" -("), w("grace"), h("  )")}, "God (grace)"},
      {"class + joins", {w("God"), h(" +--"), w("grace")}, "God--grace"},
      {"join mark after blank class", {w("God"), h("  ,"), h(" +\x1e"), w("grace")}, "God,grace"},
      {"join token removed", {w("God"), h(" +\x1f"), w("grace")}, "God grace"},
      {"unit beginning with )", {w("grace"), h("  ,"), h(" +)")}, "grace,)"},
      {"punctuation from the word list", {w("God"), w(" +;"), w("grace")}, "God;grace"},
      {"+\\& piece", {w("God"), h(" +\\&x")}, "God \\&x"},
      {"!! piece", {w("God"), h(" +!!ab")}, "God ab"},
      {"!! inside a word", {w("xy!!z")}, "z"},
      // "#" words of Bible modules.
      {"# number", {w("#12ab")}, "12ab"},
      {"# digit", {w("#3x")}, "#3X"},
      {"# letter", {w("#ab")}, "#Ab"},
      {"## letter", {w("##cd")}, "#Cd"},
      {"character 255", {w("\xffzz")}, "  z"},
      {"text ending in character 31", {w("wo\x1f"), w("God")}, "wo\x1fGod"},
      // Not a Bible module.
      {"no Bible: paragraph sign skipped", {w("God"), h(" +\x14"), w("grace")}, "God grace", 0, 1, {},
       [](VerseModule& m) { m.V().NoteText = 1; }},
      {"no Bible: class + ends a unit", {w("God"), h(" +,"), w("grace")}, "God , grace", 0, 1, {},
       [](VerseModule& m) { m.V().NoteText = 1; }},
      {"no Bible: character 28 takes it in", {w("a\x1c" "b"), h(" +,"), w("grace")}, "a b, grace", 0, 1, {},
       [](VerseModule& m) { m.V().NoteText = 1; }},
      {"no Bible: join token kept", {w("God"), h(" +\x1f"), w("grace")}, "God \x1fgrace", 0, 1, {},
       [](VerseModule& m) { m.V().NoteText = 1; }},
      {"no Bible: # word unchanged", {w("#ab")}, "#ab", 0, 1, {}, [](VerseModule& m) { m.V().NoteText = 1; }},
      // Greek and Hebrew runs.
      {"Greek runs", {w("God"), w("logos"), w("kai"), w("Theos")}, "God \\~logos kai \\~Theos", 0, 1, {},
       [](VerseModule& m) { m.V().LanguageCode = 4; }},
      {"Greek run over a marked word", {w("God"), w("logos")}, "God \\~\\_logos\\_\\~", 0, 1, {2},
       [](VerseModule& m) { m.V().LanguageCode = 4; }},
      {"Hebrew run", {w("God"), w("grace")}, "\\^God grace\\^", 0, 1, {},
       [](VerseModule& m) { m.V().LanguageCode = 5; }},
      // Chinese: character 29 between units.
      {"character 29", {w("God"), w("grace")}, "God\x1dgrace", 0, 1, {},
       [](VerseModule& m) { m.V().CodePage = 3; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VerseModule module;
    if (c.change) c.change(module);
    module.f.verses[static_cast<std::size_t>(c.verse - 1)] = c.tokens;
    Open(module);
    EXPECT_EQ(Show(c.verse, c.options, "", c.marks), c.expected + kEnd);
  }
}

TEST_F(VerseText, WordsGoThroughTheReplacementList) {
  VerseModule module;
  module.f.verses[0] = {module.W("God"), module.W("grace")};
  module.f.verses[1] = {1, module.W("grace"), module.H("  .")};
  Open(module, 0, [](ModuleFiles& f) { f["Replace.Lst"] = "grace favour\r\nlord master\r\n"; });
  EXPECT_EQ(Show(1), "God favour" + kEnd);
  EXPECT_EQ(Show(2), "Favour." + kEnd);  // the case byte raises the replacement
}

TEST_F(VerseText, SegmentMasksAndTheirLimit) {
  VerseModule module;
  module.f.verses[0] = {module.W("alpha"), 3, module.W("beta"), 3, module.W("gamma")};
  module.f.verses[1] = {module.W("alpha"), 3, module.W("beta"), 3, module.W("gamma"), 3, module.W("x")};
  Open(module);
  const std::pair<std::uint8_t, std::string> masks[] = {{1, "alpha"}, {2, "beta"}, {4, "gamma"}};
  for (const auto& [mask, word] : masks) {
    M().SegmentMask = mask;
    EXPECT_EQ(Show(1), word + kEnd) << int(mask);
  }
  // A fourth segment is an error.
  M().SegmentMask = 1;
  EXPECT_EQ(Show(2), "<raised: DLLVrsn:Getext - More than three segments at 2>");
}

TEST_F(VerseText, SeparatorKeptBetweenShownSegmentsStartsALine) {
  VerseModule module;
  module.f.verses[0] = {module.W("alpha"), 3, module.W("beta")};
  Open(module);
  M().SegmentMask = 3;
  Getext(1);
  EXPECT_EQ(Tokens(), (std::vector<TInt>{module.W("alpha"), 3, module.W("beta")}));
  gRef.Verse = 7;
  TInt index = 2;
  std::string unit;
  BldToken(index, unit);
  EXPECT_EQ(unit, "\r\n 7 ");
  EXPECT_EQ(index, 3);
}

// ---- Word sources and their case rules ----------------------------------------------------

TEST_F(VerseText, WordSourcesAndFirstLetters) {
  struct Case {
    const char* what;
    std::function<void(VerseModule&)> change;
    std::string word;  // the token's word (or "hot:" + hot token)
    bool useCache;
    std::string expected;
  } cases[] = {
      {"stored lower, read back lower", nullptr, "lord", true, "lord"},
      {"capitalised word", nullptr, "God", true, "God"},
      {"LORD kept without FoldAllCaps", [](VerseModule& m) { m.V().FoldAllCaps = 0; }, "lORD", true, "LORD"},
      {"GOD kept without FoldAllCaps", [](VerseModule& m) { m.V().FoldAllCaps = 0; }, "gOD", true, "GOD"},
      {"LORD lowered with FoldAllCaps", nullptr, "lORD", true, "lORD"},
      {"case sensitive keeps the record", [](VerseModule& m) { m.V().CaseSensitive = 1; }, "lord", true, "lord"},
      {"cache: case flag 0 lowers", [](VerseModule& m) { m.f.cache = {{m.W("God"), 0, "God"}}; }, "God", true, "god"},
      {"cache: case flag 255 keeps", [](VerseModule& m) { m.f.cache = {{m.W("God"), 255, "God"}}; }, "God", true, "God"},
      {"cache: case sensitive keeps",
       [](VerseModule& m) {
         m.f.cache = {{m.W("God"), 0, "God"}};
         m.V().CaseSensitive = 1;
       },
       "God", true, "God"},
      {"cache: character 127 first", [](VerseModule& m) { m.f.cache = {{m.W("God"), 0, "\x7fGod"}}; }, "God", true, "\x7fGod"},
      {"cache: character 255 first", [](VerseModule& m) { m.f.cache = {{m.W("God"), 0, "\xffGod"}}; }, "God", true, "\xffGod"},
      {"cache not asked", [](VerseModule& m) { m.f.cache = {{m.W("God"), 0, "Cached"}}; }, "God", false, "God"},
      {"hot token, case flag 0", nullptr, "hot:And", true, "and"},
      {"hot token, case flag 255",
       [](VerseModule& m) { m.V().HotTokensCase[m.H("And")] = 255; }, "hot:And", true, "And"},
      {"hot token, case sensitive", [](VerseModule& m) { m.V().CaseSensitive = 1; }, "hot:And", true, "And"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VerseModule module;
    if (c.change) c.change(module);
    Open(module);
    const std::string word = c.word;
    const TInt t = word.rfind("hot:", 0) == 0 ? module.H(word.substr(4)) : module.W(word);
    FindTok(t, c.useCache);
    EXPECT_EQ(M().CurrentWord, c.expected);
    EXPECT_EQ(M().LastToken, t);
  }
  EXPECT_EQ(HotToken(4), "");
}

TEST_F(VerseText, LastTokenIsKeptButStrongsFollowsTheTestament) {
  VerseModule module;
  module.V().FirstNTVerse = 23146;
  Open(module);
  // The text of the last token stays even when CurrentWord was changed behind its back.
  FindTok(module.W("God"), true);
  M().CurrentWord = "changed";
  FindTok(module.W("God"), true);
  EXPECT_EQ(M().CurrentWord, "changed");
  // One Strong's token: Hebrew at 23,145, Greek at 23,146.
  gRef.VerseNumber = 23145;
  FindTok(23900 + 7, true);
  EXPECT_EQ(M().CurrentWord, "\\!<07>\\!");
  gRef.VerseNumber = 23146;
  FindTok(23900 + 7, true);
  EXPECT_EQ(M().CurrentWord, "\\!<7>\\!");
  TInt n = -1;
  ASSERT_TRUE(Exegesis(n, 0));
  EXPECT_EQ(n, 7);
  ASSERT_TRUE(Exegesis(n, 1));
  EXPECT_EQ(n, 7);
}

TEST(VerseTextExegesis, TwoBoundedSetsWithCursors) {
  TInt n = 0;
  ASSERT_TRUE(Exegesis(n, 2));
  struct Add {
    int op;
    TInt number;
    bool taken;
  } adds[] = {{3, 8674, true}, {3, 0, true}, {3, 9000, true}, {3, 9001, false}, {3, -1, false},
              {4, 6000, true}, {4, 6001, false}, {4, 12, true},   {4, 12, true},   {3, 8674, true}};
  for (const Add& a : adds) {
    TInt number = a.number;
    EXPECT_EQ(Exegesis(number, a.op), a.taken) << a.op << " " << a.number;
  }
  auto all = [](int op) {
    std::vector<TInt> out;
    for (TInt m = 0; Exegesis(m, op);) out.push_back(m);
    return out;
  };
  EXPECT_EQ(all(0), (std::vector<TInt>{0, 8674, 9000}));
  EXPECT_EQ(all(1), (std::vector<TInt>{12, 6000}));
  EXPECT_TRUE(all(0).empty());  // the cursor stays at the end
  ASSERT_TRUE(Exegesis(n, 2));
  EXPECT_TRUE(all(0).empty());
  EXPECT_TRUE(all(1).empty());
  EXPECT_FALSE(Exegesis(n, 5));
  ResetVerseText();
}

// ---- Right to left ------------------------------------------------------------------------

TEST_F(VerseText, RightToLeftUnits) {
  struct Case {
    const char* what;
    std::uint8_t codePage;
    std::vector<TInt> marks;
    std::string expected;
  } cases[] = {
      // Arabic: closing punctuation to the front of its unit, units in front of the text.
      {"code page 1", 1, {}, ".grace God \\&||"},
      // Other scripts: each unit reversed; the mark pair "_\" reads "\_" afterwards.
      {"code page 0", 0, {}, ".ecarg doG \\&||"},
      {"code page 0, marked", 0, {2}, ".\\_ecarg\\_ doG \\&||"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VerseModule module;
    module.V().ReverseDisplay = 1;
    module.V().CodePage = c.codePage;
    module.f.verses[0] = {module.W("God"), module.W("grace"), module.H("  .")};
    Open(module);
    EXPECT_EQ(Show(1, 0, "", c.marks), c.expected);
  }
  // A unit that begins with "<" stays as it is; braces swap.
  VerseModule module;
  module.V().ReverseDisplay = 1;
  Open(module);
  gTextArea.VerseData[0] = 1;
  gTextArea.VerseData[1] = module.W("God");
  M().CurrentWord = "<ab}";
  M().LastToken = module.W("God");
  TInt index = 1;
  std::string unit;
  BldToken(index, unit);
  EXPECT_EQ(unit, "<ab}");
  M().CurrentWord = "{ab";
  index = 1;
  BldToken(index, unit);
  EXPECT_EQ(unit, "ba}");
}

// ---- Verse lines: labels, tags, the text boundary ------------------------------------------

TEST_F(VerseText, LabelsTagsAndBoundaries) {
  struct Case {
    const char* what;
    std::uint8_t codePage;
    TNotePtr notePtr;
    TAltVersion alternates;
    bool isAlternate;
    std::uint16_t repsMask;
    std::string label;
    std::vector<int> tokens;  // 0 = God grace; 1 = "3:16" God
    std::string expected;
  } cases[] = {
      {"main version, code page 0", 0, 0, {}, false, 0, "\\!1:1 \\!", {0}, "\\!1:1 \\! God grace\\&||"},
      {"text boundary in front by the markup mask", 0, 0, {}, false, 0x80, "L", {0}, "\\&L God grace\\&||"},
      {"code page 0 has no tag", 0, 1, {}, false, 0, "L", {0}, "L God grace\\&||"},
      {"font tag of another version", 2, 1, {}, false, 0, "L", {0}, " \\:10 L God grace\\&||"},
      {"the last alternate closes the text", 2, 1, {2, 1}, false, 0, "L", {0}, " \\:10 L God grace\\&||"},
      {"an alternate before the last does not", 2, 1, {1, 2}, false, 0, "L", {0}, " \\:10 L God grace||"},
      {"alternate tag", 2, 0, {}, true, 0, "L", {0}, " \\.L God grace||"},
      {"numbering first stays beside the label", 2, 0, {}, false, 0, "L", {1}, "L3:16 God\\&||"},
      {"Chinese numbering and separators", 3, 0, {}, false, 0, "L", {1}, "L3:16\x1dGod\\&||"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VerseModule module;
    module.V().CodePage = c.codePage;
    module.f.verses[0] = c.tokens[0] == 0 ? std::vector<int>{module.W("God"), module.W("grace")}
                                          : std::vector<int>{module.W("3:16"), module.W("God")};
    Open(module, c.notePtr);
    gReps.Mask = c.repsMask;
    Getext(1);
    std::string text;
    EXPECT_EQ(BldVerse(true, 5, c.notePtr, 1, gTextArea.VerseData[0], text, c.label, c.isAlternate, c.alternates, 0), 0);
    EXPECT_EQ(text, c.expected);
  }
}

TEST_F(VerseText, AnnotatedVersesGoThroughTheFormatter) {
  VerseModule module;
  module.f.verses[0] = {module.W("God")};
  Open(module);
  TStringList lines;
  std::vector<std::string> formatted;
  AnnotationHooks().IsMarkupOnText = [&](TNoteType, TNotePtr, TInt verse, TStringList* list) {
    if (verse != 1) return false;
    *list = lines;
    return true;
  };
  AnnotationHooks().FormatMarkupVerseText = [&](const std::string& text, TNoteType noteType, TNotePtr, std::uint8_t options) {
    formatted.push_back(text + "/" + std::to_string(noteType) + "/" + std::to_string(options));
    return "F:" + text;
  };
  Getext(1);
  struct Case {
    TStringList lines;
    bool noMarkup;
    std::string expected, formatted;
  } cases[] = {
      {{"one", "two"}, false, "F:L\\&\\&one\\&\\&two||", "L\\&\\&one\\&\\&two||/5/2"},
      {{"only"}, false, "F:Lonly||", "Lonly||/5/2"},
      {{"ignored"}, true, "L God\\&||", ""},
  };
  for (const Case& c : cases) {
    lines = c.lines;
    formatted.clear();
    std::string text;
    EXPECT_EQ(BldVerse(c.noMarkup, 5, 0, 1, gTextArea.VerseData[0], text, "L", false, {}, 2), 0);
    EXPECT_EQ(text, c.expected);
    EXPECT_EQ(formatted.empty() ? "" : formatted.front(), c.formatted);
  }
  // Without a handler a verse has no annotation; with no notes open the note routines answer plainly.
  ResetAnnotationHooks();
  EXPECT_FALSE(IsMarkupOnText(5, 0, 1, nullptr));
  EXPECT_EQ(FormatMarkupVerseText("t", 5, 0, 0), "t");
  EXPECT_EQ(NoteHighLight("lab", 3), "lab");
  EXPECT_EQ(NoteMap(5, 0, 31102), 31102);
  EXPECT_FALSE(NoteMTst(4, 0, 1));
  gNoteText = "x";
  ResetBuffer();
  EXPECT_EQ(gNoteText, "");
}

// ---- Size classes and the arrays ----------------------------------------------------------

TEST_F(VerseText, ThreeSizeClassesDecodeAlike) {
  for (int sizeClass = 0; sizeClass < 3; ++sizeClass) {
    SCOPED_TRACE(sizeClass);
    VerseModule module;
    module.V().LargeDataBase = sizeClass == 1;
    module.V().HugeDataBase = sizeClass == 2;
    module.f.verses[0] = {1, module.H("in"), module.W("beginning"), module.W("God"), 23901, module.H("  .")};
    module.f.textIndexKind = sizeClass == 2 ? 2 : 1;  // halved units with the 16-bit tokens
    Open(module);
    EXPECT_EQ(Show(1, 1), "In beginning God \\!<01>\\!." + kEnd);
  }
}

TEST_F(VerseText, LongVerseReportsProgressAndTheArraysFollow) {
  VerseModule module;
  module.f.verses[0] = std::vector<int>(32001, module.H("the"));
  module.f.textIndexSize = 67;  // 16-bit lengths
  Open(module);
  const std::string text = Show(1);
  EXPECT_EQ(text.size(), 32001 * 4 - 1 + kEnd.size());
  EXPECT_GE(gTextArea.VerseData.size(), 64002u);
  EXPECT_EQ(gTextArea.VerseMarkers.size(), gTextArea.VerseData.size());
  const std::vector<std::string>& events = hooks.progress.events;
  ASSERT_EQ(events.size(), 34u);
  EXPECT_EQ(events.front(), "begin 11 Fixture Version");
  EXPECT_EQ(events[1], "status 1000/32001");
  EXPECT_EQ(events[32], "status 32000/32001");
  EXPECT_EQ(events.back(), "end 11");
  // A short verse shrinks them again; no progress below 32,001 tokens.
  hooks.progress.events.clear();
  EXPECT_EQ(Show(2), "the" + kEnd);
  EXPECT_EQ(gTextArea.VerseData.size(), static_cast<std::size_t>(kVerseSlots));
  EXPECT_EQ(gTextArea.VerseMarkers.size(), static_cast<std::size_t>(kVerseSlots));
  EXPECT_TRUE(hooks.progress.events.empty());
}

// ---- Damaged modules and tokens out of range ----------------------------------------------

// Text.Dat and TextNdx.Dat from raw verse bytes (verses 1..40, the rest one hot token).
void RawVerses(ModuleFiles& files, const std::vector<std::string>& raw) {
  std::string text;
  std::vector<std::uint32_t> starts;
  for (std::size_t v = 0; v < 40; ++v) {
    starts.push_back(static_cast<std::uint32_t>(text.size()));
    text += v < raw.size() ? raw[v] : std::string("\x05", 1);
  }
  starts.push_back(static_cast<std::uint32_t>(text.size()));
  files["Text.Dat"] = text;
  files["TextNdx.Dat"] = PackedIndex(35, starts);
}

TEST_F(VerseText, DamagedModulesAndTokensOutOfRange) {
  VerseModule base;
  const int words = static_cast<int>(base.f.words.size());
  struct Case {
    const char* what;
    std::function<void(VerseModule&)> change;
    std::function<void(ModuleFiles&)> files;
    std::string raised;  // of Getext (verse 1)
  } cases[] = {
      {"truncated Text.Dat", [](VerseModule& m) { m.f.verses[0] = {m.W("God"), m.W("grace"), m.W("was")}; },
       [](ModuleFiles& f) { f["Text.Dat"].resize(3); }, "DllVrsn:ReadNdx - Damaged Module File"},
      {"index entry past the file", nullptr,
       [](ModuleFiles& f) {
         std::vector<std::uint32_t> starts = {0};
         for (std::uint32_t v = 1; v <= 40; ++v) starts.push_back(5000 + v);
         f["TextNdx.Dat"] = PackedIndex(67, starts);
       },
       "DllVrsn:ReadNdx - Damaged Module File"},
      {"two-byte token cut by the verse end", nullptr,
       [](ModuleFiles& f) { RawVerses(f, {std::string("\x05\x81", 2), std::string("\x02\x05", 2)}); },
       "DllVrsn:Getext - Damaged Module File"},
      {"token 256", [](VerseModule& m) { m.f.verses[0] = {256}; }, nullptr,
       "DLLVrsn:Getext1 - Word Number too large at 1"},
      {"word number past the word count", [words](VerseModule& m) { m.f.verses[0] = {257 + words}; }, nullptr,
       "DLLVrsn:Getext1 - Word Number too large at 1"},
      {"token 128..255", [](VerseModule& m) { m.f.verses[0] = {200}; }, nullptr,
       "DLLVrsn:Getext2 - Word Number > 127 & < 256 at 1"},
      {"Strong's number past 8853", [](VerseModule& m) { m.f.verses[0] = {23900 + 8854}; }, nullptr,
       "DLLVrsn:Getext4 - Strongs number > 8853at 1"},
      {"Strong's token in a module without Strong's numbers",
       [](VerseModule& m) {
         m.V().StrongsNumbers = 0;
         m.f.verses[0] = {23901};
       },
       nullptr, "DLLVrsn:Getext1 - Word Number too large at 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VerseModule module;
    if (c.change) c.change(module);
    if (std::string(c.raised) == "DllVrsn:ReadNdx - Damaged Module File") {
      // The verse index reaches past Text.Dat: the open itself refuses the module.
      ModuleFiles files = module.f.Files();
      c.files(files);
      const std::string folder = sandbox.Dir("m" + std::to_string(++folders));
      ASSERT_TRUE(WriteFolder(folder, files));
      ResetDataSets();
      gCurrentMds = MDSCreate(-1);
      EXPECT_EQ(DoInit(5, 0, folder), 302);
      continue;
    }
    Open(module, 0, c.files);
    const std::string raised = RaisedText([] { Getext(1); });
    EXPECT_NE(raised.find(c.raised), std::string::npos) << raised;
  }
  // A verse outside the module.
  VerseModule module;
  Open(module);
  EXPECT_EQ(RaisedText([] { Getext(41); }), "DLLVrsn:Getext - Verse out of range 41");
  EXPECT_EQ(RaisedText([] { Getext(0); }), "DLLVrsn:Getext - Verse out of range 0");
}

TEST_F(VerseText, OldTopicsModuleReadsItsLaterVersesFurtherOn) {
  // The format-7 "4Topics" of 1998-04-29 keeps verses after 1856 8 MiB beyond its index: here
  // that lies past the file, so the shifted verse is damage while the same module under
  // another name reads it.
  VerseModule module;
  module.V().NumberOfVerses = 1857;
  module.f.verses.assign(1857, {module.W("God")});
  Open(module);
  TDBControl& header = *M().DBControl;
  EXPECT_EQ(Show(1857), "God" + kEnd);
  header.HeaderFormat = 7;
  header.VersionExt.ModuleShortTitle = "4Topics";
  const std::string date = "19980429";
  header.VersionStd.CompileDate[0] = 8;
  std::copy(date.begin(), date.end(), header.VersionStd.CompileDate + 1);
  EXPECT_EQ(Show(1856), "God" + kEnd);
  EXPECT_NE(Show(1857).find("DllVrsn:Getext - Damaged Module File"), std::string::npos);
  header.VersionStd.LanguageCode = 1;
  EXPECT_EQ(Show(1857), "God" + kEnd);
}

TEST_F(VerseText, BuildingFailuresGive999AndKeepTheText) {
  VerseModule module;
  Open(module);
  // A token array no decoding would leave: a word past the list.
  gTextArea.VerseData[0] = 2;
  gTextArea.VerseData[1] = module.W("God");
  gTextArea.VerseData[2] = 257 + 5000;
  M().LastToken = 0;
  std::string text = "before";
  EXPECT_EQ(BldVerse(true, 5, 0, 1, 2, text, "L", false, {}, 0), kVerseFailed);
  EXPECT_EQ(text, "before");
  // A count beyond the array is held to it.
  gTextArea.VerseData.assign(4, module.W("God"));
  gTextArea.VerseData[0] = 1000;
  text.clear();
  EXPECT_EQ(BldVerseBinary(1000, text, "", {}, false), 0);
  EXPECT_EQ(text, "God God God" + kEnd);
}

TEST_F(VerseText, LargestStrongsBaseDoesNotOverflow) {
  VerseModule module;
  module.V().StrongsBase = 2147483647;
  module.f.verses[0] = {module.W("God"), module.W("grace")};
  Open(module);
  EXPECT_EQ(Show(1, 1), "God grace" + kEnd);
}

// ---- The fuzz target's body ----------------------------------------------------------------

// The fuzz body over the inputs its target starts from (made in versetext_fuzz.h).
TEST(VerseTextFuzzBody, DecodesEveryVerseOfGeneratedModules) {
  vrntest::RecordingHooks hooks;
  int inputs = 0, decoded = 0;
  for (const std::string& bytes : vtfuzz::Seeds()) {
    ++inputs;
    EXPECT_TRUE(vtfuzz::DecodeEveryVerse(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())) << inputs;
    decoded += !gTextArea.VerseData.empty();  // Getext got past the index at least once
    vtfuzz::Release();
  }
  EXPECT_EQ(inputs, 640);
  EXPECT_GT(decoded, 320);
}

}  // namespace
