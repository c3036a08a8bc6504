// labels: unit shell showpassage
// A window's history without widgets: caps by window kind, duplicates found by caption, kind,
// language, note type, number and pointer, the composite dictionary entry never pushed, a pop
// restoring the window's fields and the list windows' scroll bar; the translation mode of a
// note module by its rules (the last one wins), and over the sandbox catalogue.
#include "shell/documents/notehistory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/catalogue/biblectl.h"
#include "engine/links/modresources.h"
#include "foundation/vrntypes.h"
#include "shell/documents/dispnote.h"
#include "support/librarysandbox.h"

namespace {

constexpr TInt kComposite = 2950;

bool CompositeOnly(TNoteType, TNotePtr, TInt number) { return number == kComposite; }

struct Push {
  TInt number;
  const char* caption;
};

std::vector<TInt> Numbers(const TMdiChildFields& f) {
  std::vector<TInt> out;
  for (const TState& s : f.NoteStack) out.push_back(s.NoteNmbr);
  return out;
}

std::vector<Push> Pushes(TInt first, TInt last) {
  std::vector<Push> out;
  for (TInt n = first; n <= last; ++n) out.push_back({n, "c"});
  return out;
}

std::vector<TInt> Range(TInt first, TInt last) {
  std::vector<TInt> out;
  for (TInt n = first; n <= last; ++n) out.push_back(n);
  return out;
}

TEST(NoteHistory, PushesByKindDuplicatesAndCompositeEntry) {
  const struct {
    const char* what;
    TFormId kind;
    std::vector<Push> pushes;
    std::vector<TInt> stack;
  } cases[] = {
      {"the 11th push into a note window drops the oldest", ctNTS, Pushes(1, 11), Range(2, 11)},
      {"so does a passage window", ctVSN, Pushes(1, 11), Range(2, 11)},
      {"and a cross-reference window", ctXRF, Pushes(1, 11), Range(2, 11)},
      {"a search window keeps eleven", ctSCH, Pushes(1, 11), Range(1, 11)},
      {"a search window keeps 50 and drops the oldest at the 51st", ctSCH, Pushes(1, 51), Range(2, 51)},
      {"an equal top is a no-op", ctNTS, {{1, "c"}, {2, "c"}, {2, "c"}}, {1, 2}},
      {"an equal older entry moves to the top", ctNTS, {{1, "c"}, {2, "c"}, {3, "c"}, {1, "c"}}, {2, 3, 1}},
      {"another caption is another state", ctNTS, {{1, "a"}, {1, "b"}}, {1, 1}},
      {"the composite entry is not pushed", ctNTS, {{1, "c"}, {kComposite, "c"}, {2, "c"}}, {1, 2}},
      {"a full stack with a duplicate loses the duplicate, not the oldest", ctNTS,
       [] {
         std::vector<Push> p = Pushes(1, 10);
         p.push_back({5, "c"});
         return p;
       }(),
       {1, 2, 3, 4, 6, 7, 8, 9, 10, 5}},
  };
  for (const auto& c : cases) {
    TMdiChildFields f;
    f.FormId = c.kind;
    f.NoteType = 2;
    f.NotePtr = 3;
    TNoteHistory history(f, CompositeOnly);
    TInt offset = 100;
    for (const Push& p : c.pushes) {
      f.NoteNmbr = p.number;
      f.CaptionText = p.caption;
      history.PushItem(offset++);
    }
    EXPECT_EQ(Numbers(f), c.stack) << c.what;
  }
}

TEST(NoteHistory, FindMatchesEveryKeyField) {
  TMdiChildFields f;
  f.FormId = ctNTS;
  f.CaptionText = "Topic 5 (Topics)";
  f.NoteLang = "ENG";
  f.NoteType = 2;
  f.NotePtr = 1;
  f.NoteNmbr = 5;
  TNoteHistory history(f, CompositeOnly);
  ASSERT_TRUE(history.PushItem(0));
  EXPECT_EQ(history.FindItem(), 0);
  const struct {
    const char* what;
    void (*change)(TMdiChildFields&);
  } changes[] = {
      {"caption", [](TMdiChildFields& g) { g.CaptionText = "other"; }},
      {"kind", [](TMdiChildFields& g) { g.FormId = ctVSN; }},
      {"language", [](TMdiChildFields& g) { g.NoteLang = "GER"; }},
      {"note type", [](TMdiChildFields& g) { g.NoteType = 4; }},
      {"pointer", [](TMdiChildFields& g) { g.NotePtr = 2; }},
      {"number", [](TMdiChildFields& g) { g.NoteNmbr = 6; }},
  };
  for (const auto& c : changes) {
    TMdiChildFields g = f;
    c.change(g);
    EXPECT_EQ(TNoteHistory(g, CompositeOnly).FindItem(), -1) << c.what;
  }
  // Fields outside the key do not make another state.
  TMdiChildFields g = f;
  g.SearchText = "faith";
  g.VersionId = 9;
  EXPECT_EQ(TNoteHistory(g, CompositeOnly).FindItem(), 0);
}

TEST(NoteHistory, PopRestoresFieldsAndListScrollBar) {
  const struct {
    TFormId kind;
    bool scroll;
  } kinds[] = {{ctXRF, true}, {ctSCH, true}, {ctVSN, false}, {ctNTS, false}};
  for (const auto& k : kinds) {
    TMdiChildFields f;
    f.FormId = k.kind;
    f.CaptionText = "first";
    f.NoteLang = "ENG";
    f.NoteType = 5;
    f.NotePtr = 2;
    f.NoteNmbr = 26137;
    f.SrchIndexLow = 1;
    f.SrchIndexHigh = 3;
    f.SrchIndexPtr = 2;
    f.SearchText = "love";
    f.CreatedFromDictionary = true;
    f.VerseList = {3, 10, 20, 30};
    f.VersionId = 2;
    f.AltVersions = {4, 6};
    TNoteHistory history(f, CompositeOnly);
    ASSERT_TRUE(history.PushItem(1234));
    const TMdiChildFields pushed = f;

    // The window moves on: every restored field changes.
    f.FormId = ctNTS;
    f.CaptionText = "second";
    f.NoteLang = "GER";
    f.NoteType = 2;
    f.NotePtr = 7;
    f.NoteNmbr = 8;
    f.SrchIndexLow = f.SrchIndexHigh = f.SrchIndexPtr = 9;
    f.SearchText.clear();
    f.CreatedFromDictionary = false;
    f.VerseList = {1, 99};
    f.VersionId = 0;
    f.AltVersions.clear();

    TPoppedState out;
    ASSERT_TRUE(history.PopItem(out)) << int(k.kind);
    EXPECT_TRUE(f.NoteStack.empty());
    EXPECT_EQ(f.FormId, pushed.FormId);
    EXPECT_EQ(f.CaptionText, "first");
    EXPECT_EQ(f.SrchIndexLow, 1);
    EXPECT_EQ(f.SrchIndexHigh, 3);
    EXPECT_EQ(f.SrchIndexPtr, 2);
    EXPECT_EQ(f.SearchText, "love");
    EXPECT_TRUE(f.CreatedFromDictionary);
    EXPECT_EQ(f.VerseList, pushed.VerseList);
    EXPECT_EQ(f.VersionId, 2);
    EXPECT_EQ(f.AltVersions, pushed.AltVersions);
    // Module and entry come back through the out arguments, the window keeps its own.
    EXPECT_EQ(out.NoteLang, "ENG");
    EXPECT_EQ(out.NoteType, 5);
    EXPECT_EQ(out.NotePtr, 2);
    EXPECT_EQ(out.NoteNmbr, 26137);
    EXPECT_EQ(out.CaretOffset, 1234);
    EXPECT_EQ(f.NoteNmbr, 8);
    EXPECT_EQ(out.ListScroll, k.scroll) << int(k.kind);
    if (k.scroll) {
      EXPECT_EQ(out.ScrollMax, 3);
      EXPECT_EQ(out.ScrollPos, 2);
    }
    EXPECT_FALSE(history.PopItem(out)) << "an empty history";
  }
}

TEST(NoteHistory, DeleteItemClosesTheGap) {
  TMdiChildFields f;
  f.FormId = ctNTS;
  TNoteHistory history(f, CompositeOnly);
  for (TInt n = 1; n <= 4; ++n) {
    f.NoteNmbr = n;
    history.PushItem(0);
  }
  history.DeleteItem(1);
  EXPECT_EQ(Numbers(f), (std::vector<TInt>{1, 3, 4}));
  history.DeleteItem(-1);
  history.DeleteItem(3);
  EXPECT_EQ(Numbers(f), (std::vector<TInt>{1, 3, 4})) << "outside the stack nothing goes";
}

TEST(TranslateNotes, TheLastRuleThatAppliesWins) {
  const struct {
    const char* what;
    TTranslateFacts facts;
    std::uint8_t mode;
  } cases[] = {
      {"text module with the option", {true, true, false, 0, false}, kTranslateDos},
      {"text module without the option", {false, true, false, 0, false}, kTranslateNone},
      {"compiled module with the option", {true, false, false, 0, false}, kTranslateNone},
      {"personal notes take their own value", {true, true, true, 2, false}, 2},
      {"personal notes may ask for DOS text", {false, false, true, 1, false}, kTranslateDos},
      {"a character map beats the option", {true, true, false, 0, true}, kTranslateModuleMap},
      {"a character map beats personal notes", {true, true, true, 2, true}, kTranslateModuleMap},
  };
  for (const auto& c : cases) EXPECT_EQ(TranslateNotesRule(c.facts), c.mode) << c.what;
}

class TranslateNotesCatalogue : public vrntest::LibrarySandbox {};

TEST_F(TranslateNotesCatalogue, OwnValueOfAPersonalModuleThenItsCharacterMap) {
  AddStandardModules();
  // The sandbox's modules are the user's own, so their catalogue value decides.
  const TNotePtr topics = Pointer("Topics");
  ASSERT_TRUE(PersonalNotes(2, topics));
  for (const std::uint8_t value : {kTranslateDos, kTranslateNone}) {
    ASSERT_TRUE(ctl().FindModuleType(2, topics));
    ctl().SetModuleFontTranslate(value);
    ctl().EndAccess();
    EXPECT_EQ(TranslateNotes(2, topics), value);
  }
  ASSERT_TRUE(ctl().FindModuleType(2, topics));
  const std::string folder = ctl().GetModuleNoteControlPath();
  ctl().EndAccess();
  ASSERT_FALSE(folder.empty());
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "Fonts.Map") << "map";
  EXPECT_EQ(TranslateNotes(2, topics), kTranslateModuleMap);
  EXPECT_EQ(TranslateNotes(2, Pointer("3Topic")), kTranslateNone) << "the map is the module's own";
}

TEST(NoteLines, BreakLinesGoAndTheDebugCaptionCounts) {
  TVerseStringList lines(TStringList{"\\break", "kept \\break", "  \\break here", "\\breaker", "last"});
  DeleteBreakLines(lines);
  ASSERT_EQ(lines.Count(), 3);
  EXPECT_EQ(lines[0], "kept \\break");
  EXPECT_EQ(lines[1], "\\breaker");
  EXPECT_EQ(lines[2], "last");
  EXPECT_EQ(NoteTitle("4015 (Greek Lexicon)", 1, 12, 4015, true), "4015 (Greek Lexicon)(1 / 12 - 4015)");
  EXPECT_EQ(NoteTitle("4015 (Greek Lexicon)", 1, 12, 4015, false), "4015 (Greek Lexicon)");
}

}  // namespace
