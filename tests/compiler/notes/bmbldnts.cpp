// labels: unit compiler notesbuild partdetails
// The notes-module builder on small source trees: the work file it writes, gap filling, the
// sequence and header errors, index notes moved out, the verse-note renumbering and the map,
// and a check run that leaves the destination alone.
#include "compiler/notes/bmbldnts.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "compiler/driver/batch.h"
#include "compiler/driver/syslog.h"
#include "engine/data/mds.h"
#include "engine/notes/notes.h"
#include "engine/text/notelines.h"
#include "engine/versions/fontcontrol.h"
#include "foundation/dlltypes.h"
#include "foundation/vrntypes.h"
#include "support/compilerrecorders.h"

namespace {

namespace fs = std::filesystem;

const std::string kFill(70, 'w');

class BuildNotesTest : public vrntest::CompilerFixture {
 protected:
  void SetUp() override {
    CompilerFixture::SetUp();
    InitialDLLTypes();
    src = box.Dir("src");
    dst = box.Dir("dst");
    work = box.Dir("work");
    ctl = box.Dir("ctl");
    tools.SourceDir = src;
    tools.DestinationDir = dst;
    tools.ControlDir = ctl;
    tools.WorkingDir = work;
    tools.ControlParameters = "TST";
    tools.CurrentTool = 2;
    gSystemTools = &tools;
    ResetBuildNotes();
  }
  void TearDown() override {
    gSystemTools = nullptr;
    ResetDataSets();
    FreeFontControlList();
    CompilerFixture::TearDown();
  }
  void Definition(const std::string& code, int verses) {
    box.Write("ctl/TST.def", "ModuleTitle Topics\r\nModuleShortTitle TST\r\nModuleCode " + code +
                                 "\r\nLanguageCode English\r\nNumberOfBooks 1 NumberOfChapters 1 NumberOfVerses " +
                                 std::to_string(verses) + "\r\n");
  }
  // Enough text that the work file passes the size floor.
  static std::string Padding() {
    std::string s;
    for (int i = 0; i < 40; ++i) s += " " + kFill + "\r\n";
    return s;
  }
  std::vector<std::string> WorkLines() const {
    std::string all = Read(work + "TST");
    std::vector<std::string> lines;
    std::size_t b = 0, e;
    while ((e = all.find("\r\n", b)) != std::string::npos) {
      lines.push_back(all.substr(b, e - b));
      b = e + 2;
    }
    return lines;
  }
  bool Logged(const std::string& prefix) const {
    for (const std::string& l : tools.SystemLog)
      if (l.rfind(prefix, 0) == 0) return true;
    return false;
  }
  std::string src, dst, work, ctl;
};

TEST_F(BuildNotesTest, ABookFillsGapsAndWritesNormalisedLines) {
  Definition("Book", 9);
  box.Write("src/TST00/t00000", "00003\r\n Topic three\r\n\r\n\r\n\r\n more\r\n00007 ignored rest\r\n" + Padding());
  ASSERT_TRUE(BuildNotes()) << ::testing::PrintToString(tools.SystemLog);
  const std::vector<std::string> lines = WorkLines();
  ASSERT_GE(lines.size(), 12u);
  const std::vector<std::string> head(lines.begin(), lines.begin() + 9);
  EXPECT_EQ(head, (std::vector<std::string>{"00001", "00002", "00003", "00004 \x1F", " Topic three \x1F", " \x1F",
                                            " more \x1F", "00005", "00006"}));
  EXPECT_EQ(lines[9], "00007");
  EXPECT_EQ(lines[10], "00008 \x1F");
  EXPECT_EQ(lines.back(), "00009");  // bare headers up to the verse count
  EXPECT_TRUE(Logged("Build Notes Module Started"));
  EXPECT_TRUE(Logged("Build Note Module Finished - Module Size - "));
  EXPECT_FALSE(tools.CriticalError);
}

TEST_F(BuildNotesTest, OutOfOrderAndInvalidHeadersAreCritical) {
  Definition("Book", 20);
  box.Write("src/TST00/t00000", "00005\r\n five\r\n00002\r\n two\r\n");
  box.Write("src/TST00/t00010", "00010\r\n ten\r\nNOT A HEADER\r\n" + Padding());
  EXPECT_FALSE(BuildNotes());
  EXPECT_TRUE(tools.CriticalError);
  EXPECT_TRUE(Logged("Note Sequence Error Previous: 6 New: 3 FileName " + src + "TST00/t00000 Line Number: 3"));
  EXPECT_TRUE(Logged("Invalid Note Header " + src + "TST00/t00010 11 NOT A HEADER"));
  // The second file was still read.
  const std::vector<std::string> lines = WorkLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), " ten \x1F"), lines.end());
}

// A source saved as UTF-8 compiles in the module's code page (Windows-1252 here): its letters
// arrive as the code page's bytes, a source in the code page's own bytes stays as it is, and a
// letter the code page lacks stops the build with its file and line.
TEST_F(BuildNotesTest, AUtf8SourceIsReadInTheModulesCodePage) {
  Definition("Book", 9);
  box.Write("src/TST00/t00000", "00001\r\n Na\xC3\xAFve Caf\xC3\xA9 \xC3\x86non\r\n00002\r\n plain\r\n" + Padding());
  box.Write("src/TST00/t00050", "00050\r\n Caf\xE9 as the code page writes it\r\n");
  Definition("Book", 60);
  ASSERT_TRUE(BuildNotes()) << ::testing::PrintToString(tools.SystemLog);
  const std::vector<std::string> lines = WorkLines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[2], " Na\xEFve Caf\xE9 \xC6non \x1F");
  EXPECT_NE(std::find(lines.begin(), lines.end(), " Caf\xE9 as the code page writes it \x1F"), lines.end());
  EXPECT_FALSE(tools.CriticalError);

  tools.SystemLog.clear();
  box.Write("src/TST00/t00000", "00001\r\n Caf\xC3\xA9\r\n \xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82\r\n" + Padding());
  EXPECT_FALSE(BuildNotes());
  EXPECT_TRUE(tools.CriticalError);
  EXPECT_TRUE(Logged("Character not in the Module's Code Page 1252 <U+03BB, which the code page 1252 of the module does "
                     "not hold> At - File: " + src + "TST00/t00000-3"))
      << ::testing::PrintToString(tools.SystemLog);
}

TEST_F(BuildNotesTest, IndexNotesOfTwoHundredLinesGoToTheirOwnFile) {
  Definition("Dictionary", 3);
  auto index = [](int n) {
    std::string s = " $Index\r\n";
    for (int i = 1; i < n; ++i) s += " 0000" + std::to_string(i % 10) + " entry\r\n";
    return s;
  };
  box.Write("src/TST00/t00000", "00000\r\n" + index(200) + "00001\r\n" + index(199) + "00002\r\n" + Padding());
  ASSERT_TRUE(BuildNotes()) << ::testing::PrintToString(tools.SystemLog);
  // Beside the work file until the module build takes them into the module it swaps in.
  const std::string out = tools.NotesOutput;
  ASSERT_FALSE(out.empty());
  ASSERT_TRUE(fs::exists(out + "x00000"));
  EXPECT_FALSE(fs::exists(out + "x00001"));
  EXPECT_FALSE(fs::exists(dst + "x00000"));
  EXPECT_EQ(Read(out + "x00000").substr(0, 16), "00000\r\n $Index\r\n");
  const std::vector<std::string> lines = WorkLines();
  EXPECT_EQ(lines[0], "00001 \x1F");
  EXPECT_EQ(lines[1], " Index Optimised \x1F");
  EXPECT_EQ(lines[2], "00002 \x1F");
  EXPECT_EQ(lines[3], " $Index \x1F");
}

TEST_F(BuildNotesTest, ACheckRunWritesOnlyIntoTheWorkFolder) {
  Definition("Dictionary", 3);
  std::string index = " $Index\r\n";
  for (int i = 0; i < 220; ++i) index += " 00001 entry\r\n";
  box.Write("src/TST00/t00000", "00000\r\n" + index + Padding());
  box.Write("src/TST00/Fonts.Map", "");
  box.Write("dst/x00007", "old");
  box.Write("dst/Index.Dat", "old");
  tools.CheckOnly = true;
  BuildNotes();
  EXPECT_EQ(Read(dst + "x00007"), "old");
  EXPECT_EQ(Read(dst + "Index.Dat"), "old");
  EXPECT_FALSE(fs::exists(dst + "x00000"));
  EXPECT_TRUE(fs::exists(work + "x00000"));
  EXPECT_EQ(Read(ctl + "Fonts.Map"), "");  // the module's control files
  EXPECT_FALSE(fs::exists(ctl + "Letters.Lst"));
  EXPECT_TRUE(fs::exists(work + "Letters.Lst"));
}

// The source's character map and book names go into the module's control folder; the
// character list is written for that map only, never for one an earlier run left in the
// work folder.
TEST_F(BuildNotesTest, TheControlFolderGetsTheSourceMapsAndOnlyThenTheLetterList) {
  Definition("Book", 3);
  box.Write("src/TST00/t00000", "00000\r\n ab\r\n00001\r\n" + Padding());
  box.Write("work/Fonts.Map", "left by an earlier run");
  ASSERT_TRUE(BuildNotes()) << ::testing::PrintToString(tools.SystemLog);
  EXPECT_FALSE(fs::exists(ctl + "Fonts.Map"));
  EXPECT_FALSE(fs::exists(ctl + "Letters.Lst")) << "no map of this module's own";
  EXPECT_FALSE(fs::exists(work + "Letters.Lst"));

  const std::string map = "a a a A\r\n";
  box.Write("src/TST00/Fonts.Map", map);
  box.Write("src/TST00/NewBkNms.Lst", "Genesis Gen\r\n");
  ResetBuildNotes();
  tools.SystemLog.clear();
  ASSERT_TRUE(BuildNotes()) << ::testing::PrintToString(tools.SystemLog);
  EXPECT_EQ(Read(ctl + "Fonts.Map"), map);
  EXPECT_EQ(Read(ctl + "NewBkNms.Lst"), "Genesis Gen\r\n");
  // Every byte of the body lines, in byte order: the blank, "a", "b" and the padding's "w".
  EXPECT_EQ(Read(ctl + "Letters.Lst"), "< > 32 41\r\n<a> 97 1\r\n<b> 98 1\r\n<w> 119 2800\r\n");

  // A control folder that is the source's own keeps its files.
  tools.ControlDir = src + "TST00/";
  box.Write("src/TST00/TST.def", Read(ctl + "TST.def"));
  ResetBuildNotes();
  tools.SystemLog.clear();
  ASSERT_TRUE(BuildNotes()) << ::testing::PrintToString(TStringList(tools.SystemLog.end() - 4, tools.SystemLog.end()));
  EXPECT_EQ(Read(src + "TST00/NewBkNms.Lst"), "Genesis Gen\r\n");
}

// "99999" is a note header like any other five digits: its internal number has no five-digit
// form, so the sequence check stops the module instead of an invalid-header report.
TEST_F(BuildNotesTest, AHeaderOf99999IsANoteHeader) {
  Definition("Book", 3);
  box.Write("src/TST00/t00000", "00001\r\n" + Padding() + "99999\r\n last\r\n");
  EXPECT_FALSE(BuildNotes());
  EXPECT_FALSE(Logged("Invalid Note Header"));
  EXPECT_TRUE(Logged("Sequence Error before note number: 0. "));
  EXPECT_TRUE(tools.CriticalError);
  const std::vector<std::string> lines = WorkLines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 3], "99999");  // the gap filled up to the last number
  EXPECT_EQ(lines[lines.size() - 2], "00000 \x1F");
  EXPECT_EQ(lines.back(), " last \x1F");
}

// Tool 4 compiles unless the notes build set a critical error; a build that failed without
// one is still compiled and the tool reports the failure.
TEST_F(BuildNotesTest, CompileNotesBuildsTheModuleUnlessACriticalErrorStoppedIt) {
  const struct {
    const char* name;
    std::string source;
    bool compiled, result;
  } cases[] = {
      {"a sound module", "00000\r\n" + Padding(), true, true},
      {"a module too small", "00000\r\n small\r\n", true, false},
      {"a critical error", "00000\r\nNOT A HEADER\r\n" + Padding(), false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Definition("Book", 2);
    box.Write("src/TST00/t00000", c.source);
    int builds = 0;
    SetToolRoutine("BuildModule", [&] { return ++builds, true; });
    gSystemTools = nullptr;
    hooks.rec.remembered = {src, dst, "", "TST", ctl};
    Prepare(tools, 4, 0, false);
    Show(tools);
    tools.SystemLog.clear();
    gPowerUser = true;
    EXPECT_EQ(::Run(), c.result) << ::testing::PrintToString(tools.SystemLog);
    gPowerUser = false;
    ResetToolRoutines();
    EXPECT_EQ(builds, c.compiled ? 1 : 0);
    EXPECT_EQ(Logged("Critical Error. Module NOT COMPILED"), !c.compiled);
    const std::string ruler(39, '=');
    EXPECT_EQ(std::count(tools.SystemLog.begin(), tools.SystemLog.end(), ruler), c.compiled ? 1 : 0);
  }
}

TEST_F(BuildNotesTest, SourceVerseNotesCountTheNewTestamentFirst) {
  EXPECT_EQ(SourceNoteToVerse(1, 31102, 23146), 23146);
  EXPECT_EQ(SourceNoteToVerse(7957, 31102, 23146), 31102);
  EXPECT_EQ(SourceNoteToVerse(7958, 31102, 23146), 1);
  EXPECT_EQ(SourceNoteToVerse(31102, 31102, 23146), 23145);
  EXPECT_EQ(SourceNoteToVerse(0, 31102, 23146), 0);
  EXPECT_EQ(SourceNoteToVerse(31103, 31102, 23146), 0);
}

// The engine's pair on a version starting at verse s: every verse maps to a note and back,
// s = 1 (a whole Bible) and s = 7 (a version of nine verses starting at the seventh).
TEST(NoteMapPair, EveryVerseMapsToANoteAndBack) {
  for (const auto& [first, total] : {std::pair<TInt, TInt>{1, 31102}, {7, 9}, {23146, 31102}}) {
    SCOPED_TRACE(first);
    std::vector<bool> seen(static_cast<std::size_t>(total) + 1, false);
    for (TInt verse = 1; verse <= total; ++verse) {
      const TInt note = NoteMapVerse(verse, first, total);
      ASSERT_GE(note, 1);
      ASSERT_LE(note, total);
      EXPECT_FALSE(seen[static_cast<std::size_t>(note)]) << verse;
      seen[static_cast<std::size_t>(note)] = true;
      EXPECT_EQ(NoteUnmapVerse(note, first, total), verse);
    }
  }
  EXPECT_EQ(NoteMapVerse(7, 7, 9), 1);
  EXPECT_EQ(NoteUnmapVerse(4, 7, 9), 1);
}

TEST_F(BuildNotesTest, FmtNotesPutsVerseNotesInVerseOrderAndKeepsTheCopyright) {
  // Nine verses, the New Testament from verse 7: source 1..3 are verses 7..9, 4..9 verses 1..6.
  SetBuildNotesModule(6, 4, 0, 9, 7);
  box.Write("work/TST", "00001\r\n (c) Owner \x1F\r\n00002\r\n seven \x1F\r\n00003\r\n00004\r\n00005\r\n"
                        " one \x1F\r\n00006\r\n00007\r\n00008\r\n00009\r\n00010\r\n six \x1F\r\n");
  ASSERT_EQ(FmtNotes("TST"), 1) << ::testing::PrintToString(tools.SystemLog);
  EXPECT_EQ(Read(work + "TST"), "00001\r\n one \x1F\r\n00002\r\n00003\r\n00004\r\n00005\r\n00006\r\n six \x1F\r\n"
                                "00007\r\n seven \x1F\r\n00008\r\n00009\r\n");
  EXPECT_EQ(Read(tools.NotesOutput + "Copyrite.Dat"), " (c) Owner \x1F\r\n");
  EXPECT_FALSE(fs::exists(work + "TST.Tmp"));
  ASSERT_TRUE(BuildNotesMap("TST"));
  EXPECT_FALSE(fs::exists(dst + "Index.Dat"));
  const std::string map = Read(tools.NotesOutput + "Index.Dat");
  ASSERT_EQ(map.size(), 3888u);
  EXPECT_EQ(static_cast<unsigned char>(map[0]), 0x86);  // verses 1, 6 and 7
  EXPECT_EQ(map.find_first_not_of('\0', 1), std::string::npos);
  EXPECT_FALSE(fs::exists(work + "TST.Map"));
  EXPECT_EQ(CheckSequence("TST"), 1);
}

TEST_F(BuildNotesTest, CheckSequenceReportsEveryBreak) {
  box.Write("work/TST", "00001\r\n00003\r\n00004\r\n00004\r\n");
  EXPECT_EQ(CheckSequence("TST"), 0);
  EXPECT_TRUE(tools.CriticalError);
  EXPECT_TRUE(Logged("Sequence Error before note number: 3. Manually edit note with external text editor to correct."));
  EXPECT_TRUE(Logged("Sequence Error before note number: 4. "));
}

TEST_F(BuildNotesTest, GetNoteLineFiltersCommentsMarkersAndBlankRuns) {
  SetBuildNotesModule(5, 2, kOptBlankLines, 10, 1);
  box.Write("src/in", "00001\r\n ***Possible Missing Codes\r\n&&& a comment\r\n still comment\r\n \\+ ends it\r\n"
                      "\r\n\r\n\r\n text\twith tab   \r\n");
  TNoteInput in;
  ASSERT_TRUE(OpenNoteInput(src + "in", in));
  std::vector<std::string> got;
  std::string line;
  TInt note = 0, number = 0;
  while (GetNoteLine(line, note, number, in, "in")) got.push_back(line);
  EXPECT_EQ(got, (std::vector<std::string>{"00002", " \\+ends it", "", " text with tab"}));
  EXPECT_EQ(note, 2);
  EXPECT_EQ(number, 9);
  EXPECT_TRUE(Logged("Too Many Blank Lines?? - Excess Deleted - in LineNo. 9") || !tools.RunStatus.empty());
}

TEST_F(BuildNotesTest, ASmallWorkFileIsRefused) {
  Definition("Book", 2);
  box.Write("src/TST00/t00000", "00000\r\n small\r\n");
  EXPECT_FALSE(BuildNotes());
  EXPECT_TRUE(Logged("Module too Small to Compile TST"));
}

TEST_F(BuildNotesTest, ToolTwoRunsTheBuilderThroughTheDriver) {
  Definition("Book", 2);
  box.Write("src/TST00/t00000", "00000\r\n" + Padding());
  gSystemTools = nullptr;
  hooks.rec.remembered = {src, dst, "", "TST", ctl};
  Prepare(tools, 2, 0, false);
  Show(tools);
  gPowerUser = true;  // tool 2 is a power user's
  EXPECT_TRUE(::Run()) << ::testing::PrintToString(tools.SystemLog);
  gPowerUser = false;
  EXPECT_TRUE(Logged("Build Note Module Finished"));
  EXPECT_FALSE(Logged("Build Notes Module - this tool has no routine"));
}

}  // namespace
