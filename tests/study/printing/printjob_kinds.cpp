// labels: unit study printing partdetails
// Print jobs of every kind over a KJV with Strong's numbers and small text modules of our
// own: lexicon entries (Greek and Hebrew), topics with their live progress, verse notes with
// the verses their cross references name, exegesis after each verse, and an Arabic version
// fetched right to left. Each job's printed lines are compared whole.
#include "study/printing/printjob.h"

#include <gtest/gtest.h>

#include "engine/data/mds.h"
#include "engine/text/callayer.h"
#include "foundation/vrntypes.h"
#include "shell/documents/htstrings.h"
#include "support/kjvmodules.h"
#include "support/librarysandbox.h"
#include "support/printedbody.h"
#include "support/sandbox.h"

namespace {

using namespace Print;

constexpr TInt kGenesis1_1 = 1, kJohn3_16 = 26137;

class PrintKinds : public vrntest::LibrarySandbox {
 protected:
  static const vrntest::KjvModule& Kjvs() {
    static vrntest::Sandbox box;
    static const vrntest::KjvModule m =
        vrntest::BuildKjv(vrntest::KjvPlacesOfThisBuild(), box.root(), "kjv-strongs.tsv", "KJVS", true);
    return m;
  }
  static void SetUpTestSuite() { Kjvs(); }
  std::string MainVersionFolder() const override { return Kjvs().folder; }

  void SetUp() override {
    ASSERT_TRUE(Kjvs().failure.empty()) << Kjvs().failure;
    LibrarySandbox::SetUp();
    ResetPrintHooks();
    ResetHTStrings();
    InstallHTStrings();
    gAltVersions.clear();
    gPrintVerseLimit = gCopyVerseLimit = 200;
    greek = AddTextModule({"Greek", 2, "Greek Lexicon", "Strong", {200}, 0, 0,
                           {{25, {"agapao: to love."}}, {2316, {"theos: God."}}}});
    hebrew = AddTextModule({"Hebrew", 3, "Hebrew Lexicon", "Strong", {200}, 0, 0,
                            {{430, {"elohim: God."}}, {1254, {"bara: to create."}}}});
    topics = AddTextModule({"Topics", 4, "Topical Index", "Nave", {100}, 0, 0,
                            {{5, {"On mercy."}}, {6, {"On hope."}}, {8, {"On peace."}}}});
    notes = AddTextModule({"VN", 6, "Verse Notes", "Henry", {100}, 0, 0, {}});
    WriteNote("VN", kGenesis1_1, {"God made all. See \\\\#Ge 1:2\\\\ for the deep."});
    WriteNote("VN", kJohn3_16, {"Love."});
    gMainVersion = kjv;
  }
  void TearDown() override {
    ResetPrintHooks();
    ResetHTStrings();
    gPowerUser = false;
    LibrarySandbox::TearDown();
  }

  // The job of a kind over one module, to the clipboard; its lines after the rich-text header.
  TStringList Print(int kind, TNotePtr module, const std::string& range, TPrintOptions o = {}) {
    TPrintJob job;
    job.FormInit(kind, PrtTypeToNoteType(kind), {}, 0, {0}, "", range, module);
    return Print(job, range, o);
  }
  TStringList Print(TPrintJob& job, const std::string& range, TPrintOptions o) {
    o.Output = kClipboard;
    o.RangeText = range;
    EXPECT_TRUE(job.Run(o)) << testing::PrintToString(job.Shown);
    return vrntest::PrintedBody(job);
  }

  TNotePtr greek = -1, hebrew = -1, topics = -1, notes = -1;
};

// A lexicon entry's heading: 30 em dashes.
const std::string kDashes = "\\li0\\fi0 " + std::string(30, '\x97') + "\\par";
const std::string kChapterHeading = "\\li0\\fi0 \\par \\b1 Genesis 1\\b0 \\par \\par ";
const std::string kGenesis1_1Line =
    "\\f1 \\b0 \\fs22 \\par \\fs15 1 \\fs22  In the beginning God created the heaven and the earth.\\par \\par ";
const std::string kNoteHeading = "\\li0\\fi0 \\par \\f1 \\b0 \\b1 Genesis 1:1 (VN)\\b0 \\par \\par";
const std::string kNoteBody = "\\fi0 \\li0 God made all. See Ge 1:2 for the deep. \\par";
// The verse the note names, labelled in the cross-reference layout.
const std::string kGenesis1_2Xref =
    "\\f1 \\b0 \\fs22 \\par \\fs15 Ge 1:2 \\fs22  And the earth was without form, and void; and darkness was upon the "
    "face of the deep. And the Spirit of God moved upon the face of the waters.\\par \\par ";

TEST_F(PrintKinds, LexiconTopicAndNoteWindowsPrintTheirEntries) {
  gPowerUser = true;  // below it a topic job prints its first entry only
  const struct {
    const char* name;
    int kind;
    TNotePtr module;
    std::string range;
    TStringList lines;
  } jobs[] = {
      {"a Greek entry", 1, greek, "25", {kDashes, "\\fi0 \\li0 agapao: to love. \\par", "}"}},
      {"a Hebrew entry", 2, hebrew, "0430", {kDashes, "\\fi0 \\li0 elohim: God. \\par", "}"}},
      // Entry 7 does not exist: no separator stands for it.
      {"topics 5 to 8",
       3,
       topics,
       "5-8",
       {"\\fi0 \\li0 On mercy. \\par", "\\par ", "\\fi0 \\li0 On hope. \\par", "\\par ",
        "\\fi0 \\li0 On peace. \\par", "}"}},
      {"a verse note", 4, notes, "Gen 1:1", {kNoteHeading, kNoteBody, "}"}},
  };
  for (const auto& j : jobs) EXPECT_EQ(Print(j.kind, j.module, j.range), j.lines) << j.name;
}

TEST_F(PrintKinds, ATopicJobShowsItsProgressAsItGoes) {
  gPowerUser = true;
  TPrintJob job;
  job.FormInit(3, 2, {}, 0, {0}, "", "5-8", topics);
  std::vector<std::string> shown;
  job.OnProgress = [&](const std::string& p) { shown.push_back(p); };
  Print(job, "5-8", {});
  EXPECT_EQ(shown, (std::vector<std::string>{"1 / 4", "2 / 4", "3 / 4", "4 / 4"}));
}

TEST_F(PrintKinds, ExegesisFollowsEachVerseWithItsLexiconEntries) {
  TPrintJob job;
  job.FormInit(0, 5, {}, 0, {0}, "", "Gen 1:1", -1);
  job.HebrewModules = {hebrew};
  job.GreekModules = {greek};
  TPrintOptions o;
  o.Exegesis = true;
  // The Hebrew numbers met in the verse, in their order, through the Hebrew module: it holds
  // 430 and 1254 of them.
  EXPECT_EQ(Print(job, "Gen 1:1", o),
            (TStringList{kChapterHeading,
                         "\\f1 \\b0 \\fs22 \\par \\fs15 1 \\fs22  In the beginning \\fs15 <07225>\\fs22  God \\fs15 "
                         "<0430>\\fs22  created \\fs15 <01254>\\fs22  the heaven \\fs15 <08064>\\fs22  and \\fs15 "
                         "<0853>\\fs22  the earth \\fs15 <0776>\\fs22 .\\par \\par ",
                         kDashes, "\\fi0 \\li0 elohim: God. \\par", kDashes, "\\fi0 \\li0 bara: to create. \\par", "}"}));
}

TEST_F(PrintKinds, VerseNotesFollowTheirVersesWithTheVersesTheyName) {
  TPrintJob job;
  job.FormInit(0, 5, {}, 0, {0}, "", "Gen 1:1", -1);
  job.NotesModules = {notes};
  TPrintOptions o;
  o.IncludeVerseNotes = true;
  o.IncludeNoteXrefVerses = true;
  EXPECT_EQ(Print(job, "Gen 1:1", o),
            (TStringList{kChapterHeading, kGenesis1_1Line, kNoteHeading, kNoteBody, "\\par ", kGenesis1_2Xref, "}"}));
  // With the verse text only where a note is: Genesis 1:2 has none, but its paragraph stays.
  o.IncludeVerseTextWithVerseNotes = true;
  o.IncludeVerseText = false;
  TPrintJob again;
  again.FormInit(0, 5, {}, 0, {0}, "", "Gen 1:1-2", -1);
  again.NotesModules = {notes};
  EXPECT_EQ(Print(again, "Gen 1:1-2", o),
            (TStringList{kChapterHeading, kGenesis1_1Line, "\\li0\\fi0 \\par \\f1 \\b0 \\b1 (VN)\\b0 \\par \\par", kNoteBody,
                         "\\par ", kGenesis1_2Xref, "\\par ", "\\par ", "}"}));
}

// The job starts, and the dialog keeps its histories, only once the range and the modules
// passed their checks.
TEST_F(PrintKinds, TheJobStartsOnlyAfterItsChecks) {
  const struct {
    const char* name;
    std::string range;
    bool notes, started;
  } cases[] = {{"a sound range", "Gen 1:1", false, true},
               {"a range that does not resolve", "Nowhere 99", false, false},
               {"notes without notes modules", "Gen 1:1", true, false}};
  for (const auto& c : cases) {
    TPrintJob job;
    job.FormInit(5, 5, {}, 0, {0}, "", c.range, kjv);
    int started = 0;
    job.OnJobStart = [&] { ++started; };
    TPrintOptions o;
    o.Output = kClipboard;
    o.RangeText = c.range;
    o.IncludeVerseNotes = c.notes;
    EXPECT_EQ(job.Run(o), c.started) << c.name;
    EXPECT_EQ(started, c.started ? 1 : 0) << c.name;
  }
}

// A version of code page 1 is fetched right to left for the print.
TEST_F(PrintKinds, AnArabicVersionPrintsRightToLeft) {
  ASSERT_TRUE(SetMdsPtr(5, kjv, 0, -1));
  gCurrentMds->DBControl->VersionStd.CodePage = 1;
  const TStringList lines = Print(5, kjv, "Gen 1:1");
  EXPECT_EQ(gCurrentMds->DBControl->VersionStd.ReverseDisplay, 0) << "the flag is put back";
  EXPECT_EQ(lines, (TStringList{"\\f10\\li0\\fi0 \\par \\b1 Genesis 1\\b0 \\par \\par \\f1 ",
                                ".earth the and heaven the created God beginning the In \\fs15 1 \\fs22 \\par \\f10 \\b0 "
                                "\\fs22 \\par ",
                                "}"}));
}

}  // namespace
