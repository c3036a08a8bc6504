// labels: unit editortext
// The spelling check run without widgets over a fixture text: where it stops, its states,
// the suggestions and their pages, replacements remembered for the run, repeated words,
// the ignore box, language codes, positions after "\^-", and Exit's writes.
#include "editor/spelling/spellrun.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "editor/spelling/spelldict.h"
#include "foundation/config/configur.h"
#include "foundation/files/spellfolders.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "platform/files.h"
#include "support/recorders.h"
#include "support/sandbox.h"

using namespace Spell;

namespace {

class RecordingView : public TSpellView {
 public:
  TStringList lines;
  TStringList shown;
  std::string caption;
  bool scrollVisible = false, closed = false, repeatedCaptions = false;
  int scrollMaximum = 0, selStart = 0, selLength = 0;
  std::vector<std::string> notSaved;
  TStringList BoxLines() override { return lines; }
  void SetBoxLines(const TStringList& l) override { lines = l; }
  void Select(int start, int length) override {
    selStart = start;
    selLength = length;
  }
  void ShowPossibles(const TStringList& entries, const std::string& c) override {
    shown = entries;
    caption = c;
  }
  void SetScrollBar(bool visible, int maximum) override {
    scrollVisible = visible;
    scrollMaximum = maximum;
  }
  void SetRepeatedCaptions(bool repeated) override { repeatedCaptions = repeated; }
  void Close() override { closed = true; }
  void ReportUserDictionaryNotSaved(const std::string& target) override { notSaved.push_back(target); }
  // The text the selection covers.
  std::string Selected() const {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    return text.substr(static_cast<std::size_t>(selStart), static_cast<std::size_t>(selLength));
  }
};

class SpellRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetConfigur();
    ResetSpell();
    gProgramPath = sandbox.Dir("program");
    gUserDataPath = sandbox.Dir("user");
    std::string words;
    for (const char* w : {"the", "quick", "brown", "fox", "jumps", "over", "lazy", "dog", "a", "and", "is", "this",
                          "three", "then", "they", "there", "word", "words", "in", "text", "brain", "brawn", "bran"})
      words += std::string(w) + "\r\n";
    sandbox.Write("program/SpellSys/English.Dct", words);
    sandbox.Write("program/SpellSys/Greek.Dct", "logos\r\ntheos\r\n");
    sandbox.Write("program/SpellSys/Hebrew.Dct", "shalom\r\n");
    gAdministratorState = 2;
    ASSERT_TRUE(UpdateSystemDictionaries());
    IniRegistryWrite("SystemSpellingDictionaryFileName", "English.Dct");
    IniRegistryWrite("UserSpellingDictionaryFileName", "User.Dct");
  }
  void TearDown() override {
    ResetSpell();
    ResetConfigur();
  }
  std::unique_ptr<TSpellRun> Run(const TStringList& text) {
    doc = text;
    view.lines = text;
    auto run = std::make_unique<TSpellRun>(view, doc, 5, 0);
    EXPECT_TRUE(run->Prepare());
    return run;
  }
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  RecordingView view;
  TStringList doc;
};

TEST_F(SpellRun, StopsSuggestsReplacesAndRemembers) {
  auto run = Run({"The quick brwn fox", "jumps over the lazy dog and brwn again."});
  run->Start();
  EXPECT_EQ(run->State(), TSpellRun::Suggesting);
  EXPECT_EQ(run->Word(), "brwn");
  EXPECT_EQ(view.Selected(), "brwn");
  EXPECT_FALSE(run->StartEnabled());
  // "brawn" and "brown" score alike; ties go by the word.
  ASSERT_GE(view.shown.size(), 2u);
  EXPECT_EQ(view.shown[0], "A.  brawn");
  EXPECT_EQ(view.shown[1], "B.  brown");
  EXPECT_EQ(view.caption.substr(view.caption.size() - 4), " 1/" + std::to_string(run->Possibles().size()));
  // Every suggestion shares the sound-alike key and is within 10 of the best.
  EXPECT_LE(run->Possibles().size(), 24u);
  EXPECT_TRUE(run->KeyDown(TSpellRun::Key::Letter, 'b'));
  EXPECT_EQ(view.lines[0], "The quick brown fox");
  // The second "brwn" is replaced by itself, without a stop; the run reaches "again", which
  // has no suggestion.
  EXPECT_EQ(run->State(), TSpellRun::Ready);
  EXPECT_TRUE(view.shown.empty());
  EXPECT_EQ(run->Word(), "again");
  EXPECT_EQ(view.lines[1], "jumps over the lazy dog and brown again.");
  EXPECT_EQ(run->ReplaceFrom(), (TStringList{"brwn"}));
  run->SkipOnce();
  EXPECT_TRUE(run->Finished());
  EXPECT_TRUE(view.closed);
  EXPECT_EQ(doc, view.lines);
}

TEST_F(SpellRun, RepeatedWordSkipAddSkipOnce) {
  struct Case {
    const char* what;
    void (TSpellRun::*press)();
    const char* after;
  } cases[] = {
      {"Skip removes the first", &TSpellRun::Skip, "is the word"},
      {"Add removes the second", &TSpellRun::Add, "is the word"},
      {"Skip Once keeps both", &TSpellRun::SkipOnce, "is the the word"},
  };
  for (const Case& c : cases) {
    view = RecordingView();
    auto run = Run({"is the the word"});
    run->Start();
    EXPECT_EQ(run->State(), TSpellRun::Repeated) << c.what;
    EXPECT_EQ(view.Selected(), "the the") << c.what;
    EXPECT_TRUE(view.repeatedCaptions) << c.what;
    ((*run).*c.press)();
    EXPECT_EQ(view.lines[0], c.after) << c.what;
    EXPECT_TRUE(run->Finished()) << c.what;
    EXPECT_FALSE(run->UserDictionaryChanged()) << c.what;
  }
  // Across a line end the first occurrence goes from its own line.
  view = RecordingView();
  auto run = Run({"word the", "the dog"});
  run->Start();
  ASSERT_EQ(run->State(), TSpellRun::Repeated);
  EXPECT_EQ(view.Selected(), "the\r\nthe");
  run->Skip();
  EXPECT_EQ(view.lines, (TStringList{"word ", "the dog"}));
  EXPECT_TRUE(run->Finished());
}

TEST_F(SpellRun, IgnoreBox) {
  const char* accepted[] = {"abc123", "WXYZ", "wwwfoo", "c:\\qqq", "Q!!x"};
  for (const bool ticked : {true, false})
    for (const char* token : accepted) {
      view = RecordingView();
      auto run = Run({std::string("the ") + token + " dog"});
      run->SetIgnoreNumbersFilenamesInternetAddresses(ticked);
      run->Start();
      EXPECT_EQ(run->Finished(), ticked) << token << " ticked " << ticked;
    }
}

TEST_F(SpellRun, LanguageCodes) {
  // Greek from the code before "logos" to the code after "theos"; main again after it.
  auto run = Run({"the \\~logos theos\\~ dog logos"});
  run->Start();
  EXPECT_EQ(run->State(), TSpellRun::Ready);  // Greek words get no suggestions
  EXPECT_EQ(run->Word(), "logos");
  EXPECT_EQ(run->Language(), 0);
  EXPECT_EQ(view.Selected(), "logos");
  EXPECT_EQ(view.selStart, 24);
  // Hebrew: reversed and with s and v exchanged; "\^-" shortened, positions kept.
  view = RecordingView();
  run = Run({"\\^-molahs\\^ wrng", "\\^-shalom\\^ \\^-vhalom\\^ \\^-molahv\\^"});
  run->Start();
  EXPECT_EQ(run->Word(), "wrng");
  EXPECT_EQ(view.selStart, 12);
  EXPECT_EQ(view.Selected(), "wrng");
  run->Skip();
  EXPECT_TRUE(run->Finished()) << run->Word();
  EXPECT_EQ(run->SkipWords(), (TStringList{"wrng"}));
}

TEST_F(SpellRun, LookUpPagesAndLengths) {
  std::string many;
  for (int i = 0; i < 30; ++i) many += "zz" + std::string(1, static_cast<char>('a' + i % 26)) + (i >= 26 ? "x" : "") + "\r\n";
  sandbox.Write("program/SpellSys/English.Dct", many + "the\r\n");
  ASSERT_TRUE(UpdateSystemDictionaries());
  ResetSpell();
  auto run = Run({"the qqq"});
  run->Start();
  run->LookUpClick();
  EXPECT_EQ(run->State(), TSpellRun::LookUp);
  run->LookUpEnter("  ZZ*  ");
  EXPECT_EQ(run->Possibles().size(), 30u);
  EXPECT_TRUE(view.scrollVisible);
  EXPECT_EQ(view.scrollMaximum, 1);
  EXPECT_EQ(view.shown.size(), 24u);
  EXPECT_TRUE(run->KeyDown(TSpellRun::Key::PageDown));
  ASSERT_EQ(view.shown.size(), 6u);
  EXPECT_EQ(view.shown.front().substr(0, 4), "A.  ");
  EXPECT_EQ(view.shown.back().substr(0, 4), "F.  ");
  EXPECT_EQ(run->PossiblesFirst(), 24);
  EXPECT_TRUE(run->KeyDown(TSpellRun::Key::Letter, 'X'));  // a letter beyond the page does nothing
  EXPECT_EQ(view.lines[0], "the qqq");
  EXPECT_TRUE(run->KeyDown(TSpellRun::Key::Home));
  EXPECT_EQ(run->PossiblesFirst(), 0);
  EXPECT_TRUE(run->KeyDown(TSpellRun::Key::Escape));
  EXPECT_EQ(run->State(), TSpellRun::Ready);
  EXPECT_TRUE(view.shown.empty());

  // Of a 4-letter word's candidates, 1 to 7 letters are scored, 8 dropped.
  TStringList candidates = {"w", "wordsxy", "wordsxyz", "word"};
  SortPossiblesByScore("wrod", candidates);
  EXPECT_EQ(std::count(candidates.begin(), candidates.end(), "wordsxyz"), 0);
  EXPECT_EQ(candidates.front(), "word");
}

TEST_F(SpellRun, ExitWritesTheUserDictionaryOnlyAfterAdd) {
  const std::string file = GetUserSpellDictionaryPath() + "User.Dct";
  {
    auto run = Run({"the dog"});
    run->Start();
    EXPECT_TRUE(run->Finished());
    EXPECT_FALSE(File_Exists(file));
  }
  view = RecordingView();
  auto run = Run({"the zorkle quux dog"});
  run->Start();
  EXPECT_EQ(run->Word(), "zorkle");
  run->Add();
  EXPECT_EQ(run->Word(), "quux");
  run->Add();
  EXPECT_TRUE(run->Finished());
  TStringList words, soundex;
  LoadFromFile(words, file, false);
  LoadFromFile(soundex, GetDictionaryControlFileName(file), false);
  EXPECT_EQ(words, (TStringList{"quux", "zorkle"}));
  EXPECT_EQ(soundex, (TStringList{"q200 quux", "z624 zorkle"}));
  EXPECT_TRUE(view.notSaved.empty());
  // The next check knows them.
  ResetSpell();
  view = RecordingView();
  run = Run({"zorkle quux"});
  run->Start();
  EXPECT_TRUE(run->Finished());
}

TEST_F(SpellRun, AFailedUserDictionaryWriteIsReportedAndTheWordsStay) {
  for (const char* configured : {"", "Locked.Dct"}) {
    ResetSpell();
    IniRegistryWrite("UserSpellingDictionaryFileName", configured);
    const std::string folder = GetUserSpellDictionaryPath();
    // The soundex file's rename fails: the word list may be written, the pair is not.
    plat::SetWriteFaultHook([](plat::WriteStep step, const std::string& target) {
      return step == plat::WriteStep::Rename && target.find(".Ctl") != std::string::npos ? EIO : 0;
    });
    view = RecordingView();
    auto run = Run({"the zorkle"});
    run->Start();
    run->Add();
    EXPECT_TRUE(run->Finished());
    plat::SetWriteFaultHook({});
    ASSERT_EQ(view.notSaved.size(), 1u) << configured;
    EXPECT_EQ(view.notSaved[0], *configured ? folder + configured : folder) << configured;
    EXPECT_EQ(gUserWords, (TStringList{"zorkle"})) << configured;
    EXPECT_TRUE(run->UserDictionaryChanged());
  }
}

TEST_F(SpellRun, EditLooksTheWordUpAgain) {
  auto run = Run({"the dgo runs"});
  run->Start();
  EXPECT_EQ(run->Word(), "dgo");
  run->Edit();
  EXPECT_EQ(run->State(), TSpellRun::Editing);
  EXPECT_TRUE(run->StartEnabled());
  view.lines[0] = "the dog runs";
  run->Start();
  EXPECT_EQ(run->Word(), "runs");
  EXPECT_EQ(doc[0], "the dog runs");
}

TEST_F(SpellRun, NothingToCheck) {
  TStringList empty;
  TSpellRun run(view, empty, 5, 0);
  EXPECT_FALSE(run.Prepare());
  IniRegistryWrite("SystemSpellingDictionaryFileName", "");
  ResetSpell();
  TStringList lines = {"text"};
  TSpellRun none(view, lines, 5, 0);
  EXPECT_FALSE(none.Prepare());
}

}  // namespace
