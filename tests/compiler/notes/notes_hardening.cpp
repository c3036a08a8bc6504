// labels: unit compiler notesbuild hardening
// Compile Notes keeps what the notes builder gives the module build: the copyright text it
// wrote survives the build that follows, a note past the version's last verse is the sequence
// error it is (not dropped with success), and a critical error stops tool 4 with its line. A
// recompile that fails in the notes builder or in the module build after it, and tool 2 when it
// fails, leave the compiled module there byte for byte; tool 2 that succeeds replaces the note
// map and index notes only.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "compiler/bible/buildmodule.h"
#include "compiler/bible/passes.h"
#include "compiler/driver/batch.h"
#include "compiler/notes/bmbldnts.h"
#include "engine/data/mds.h"
#include "engine/versions/fontcontrol.h"
#include "foundation/dlltypes.h"
#include "foundation/vrntypes.h"
#include "support/compilerrecorders.h"
#include "support/toolrun.h"

extern bool gPowerUser;

namespace {

namespace fs = std::filesystem;

// Passes that succeed and write what the driver reads after the tokeniser.
class QuietPasses : public BuildPasses {
 public:
  explicit QuietPasses(bool mergeFails = false) : mergeFails_(mergeFails) {}
  bool Tokenize() override {
    if (OpenSortFiles(3)) CloseSortFiles();
    if (std::FILE* f = std::fopen((gSystemTools->WorkingDir + "Hotokens.Txt").c_str(), "wb")) std::fclose(f);
    return true;
  }
  bool FileSort(const std::string&, int) override { return true; }
  bool Merge() override { return !mergeFails_; }
  bool HotTokens() override { return true; }
  bool OptXrefIndex() override { return true; }
  bool MakeText() override { return true; }
  bool OptTextIndex() override { return true; }

 private:
  bool mergeFails_;
};

class NotesHardening : public vrntest::CompilerFixture {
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
    gSystemTools = &tools;
    ResetBuildNotes();
  }
  void TearDown() override {
    gSystemTools = nullptr;
    ResetBuildPasses();
    ResetDataSets();
    FreeFontControlList();
    gPowerUser = false;
    CompilerFixture::TearDown();
  }
  bool Logged(const std::string& prefix) const {
    for (const std::string& l : tools.SystemLog)
      if (l.rfind(prefix, 0) == 0) return true;
    return false;
  }
  std::string src, dst, work, ctl;
};

TEST_F(NotesHardening, TheCopyrightTheNotesBuilderWroteOutlivesTheModuleBuild) {
  // Nine verses, the New Testament from verse 7; source note 1 is the copyright text.
  SetBuildNotesModule(6, 4, 0, 9, 7);
  tools.CurrentTool = 4;
  box.Write("work/TST", "00001\r\n (c) Owner \x1F\r\n00002\r\n seven \x1F\r\n00003\r\n00004\r\n00005\r\n"
                        " one \x1F\r\n00006\r\n00007\r\n00008\r\n00009\r\n00010\r\n");
  ASSERT_EQ(FmtNotes("TST"), 1) << ::testing::PrintToString(tools.SystemLog);
  ASSERT_FALSE(tools.NotesOutput.empty());
  ASSERT_EQ(Read(tools.NotesOutput + "Copyrite.Dat"), " (c) Owner \x1F\r\n");
  EXPECT_FALSE(fs::exists(dst + "Copyrite.Dat"));  // only the module build's swap changes the destination
  EXPECT_TRUE(tools.NotesCopyright);

  // The module build of the same run: the destination's copyright file is the builder's.
  box.Write("ctl/TST.def", "ModuleTitle Topics\r\nModuleShortTitle TST\r\nModuleCode Book\r\nLanguageCode English\r\n");
  box.Write("src/TST00/t00000", "00000\r\n");
  SetBuildPasses(std::make_unique<QuietPasses>());
  ASSERT_TRUE(BuildModule()) << ::testing::PrintToString(tools.SystemLog);
  EXPECT_EQ(Read(dst + "Copyrite.Dat"), " (c) Owner \x1F\r\n");
  EXPECT_FALSE(tools.NotesCopyright);  // taken over: a later build of the run starts afresh
  EXPECT_TRUE(tools.NotesOutput.empty());

  // A build with no notes builder before it still drops a stale copy.
  ResetDataSets();
  ASSERT_TRUE(BuildModule()) << ::testing::PrintToString(tools.SystemLog);
  EXPECT_FALSE(fs::exists(dst + "Copyrite.Dat"));
}

TEST_F(NotesHardening, ANotePastTheLastVerseIsASequenceError) {
  SetBuildNotesModule(6, 4, 0, 9, 7);
  // Header 1 is the copyright, headers 2..10 the nine verses; source note 10 has no verse.
  box.Write("work/TST", "00001\r\n00002\r\n seven \x1F\r\n00003\r\n00004\r\n00005\r\n00006\r\n00007\r\n00008\r\n"
                        "00009\r\n00010\r\n00011\r\n past the end \x1F\r\n");
  EXPECT_EQ(FmtNotes("TST"), 0);
  EXPECT_TRUE(tools.CriticalError);
  EXPECT_TRUE(Logged("Sequence Error before note number: 10. Manually edit note with external text editor to correct."))
      << ::testing::PrintToString(tools.SystemLog);
}

TEST_F(NotesHardening, ToolFourSaysACriticalErrorAndBuildsNoModule) {
  box.Write("ctl/TST.def", "ModuleTitle Topics\r\nModuleShortTitle TST\r\nModuleCode Book\r\nLanguageCode English\r\n"
                           "NumberOfBooks 1 NumberOfChapters 1 NumberOfVerses 20\r\n");
  std::string padding;
  for (int i = 0; i < 40; ++i) padding += " " + std::string(70, 'w') + "\r\n";
  box.Write("src/TST00/t00000", "00005\r\n five\r\n00002\r\n two\r\n" + padding);
  box.Write("dst/Version.Dat", "the module as it was");
  SetBuildPasses(std::make_unique<QuietPasses>());
  gSystemTools = nullptr;
  hooks.rec.remembered = {src, dst, "", "TST", ctl};
  Prepare(tools, 4, 0, false);
  Show(tools);
  gPowerUser = true;
  EXPECT_FALSE(::Run());
  EXPECT_TRUE(Logged("Critical Error. Module NOT COMPILED")) << ::testing::PrintToString(tools.SystemLog);
  EXPECT_EQ(Read(dst + "Version.Dat"), "the module as it was");
}

// A verse-notes module (its notes in verse order), compiled before: its note map, an index note, its
// copyright and header as a previous build left them.
class NotesRecompile : public NotesHardening {
 protected:
  void SetUp() override {
    NotesHardening::SetUp();
    box.Write("ctl/TST.def", "ModuleTitle Notes\r\nModuleShortTitle TST\r\nModuleCode Notes\r\nLanguageCode English\r\n"
                             "NumberOfBooks 1 NumberOfChapters 1 NumberOfVerses 31102 FirstNTVerse 1\r\n");
    for (const auto& [name, bytes] : std::map<std::string, std::string>{{"Index.Dat", std::string(3888, '\x55')},
                                                                       {"x00007", "00007\r\n old index\r\n"},
                                                                       {"Copyrite.Dat", " (c) old \x1F\r\n"},
                                                                       {"Version.Dat", "the module as it was"},
                                                                       {"Text.Dat", "old text"}})
      box.Write("dst/" + name, bytes);
    old = vrntest::FileTreeImage(dst);
  }
  // The notes: the copyright, then verses 1 and 3 with enough prose for the builder's size;
  // `broken` puts a header out of order (a critical error).
  void WriteNotes(bool broken) {
    std::string padding;
    for (int i = 0; i < 40; ++i) padding += " " + std::string(70, 'w') + "\r\n";
    box.Write("src/TST00/v00000", "00000\r\n (c) new\r\n00001\r\n one\r\n" + padding + "00003\r\n three\r\n" +
                                       (broken ? "00002\r\n two\r\n" : ""));
  }
  bool RunTool(int tool) {
    gSystemTools = nullptr;
    hooks.rec.remembered = {src, dst, "", "TST", ctl};
    Prepare(tools, static_cast<std::uint8_t>(tool), 0, false);
    Show(tools);
    gPowerUser = true;
    return ::Run();
  }
  std::map<std::string, std::string> old;
};

TEST_F(NotesRecompile, AFailedRecompileLeavesTheCompiledModuleByteForByte) {
  struct Case {
    const char* what;
    int tool;
    bool brokenNotes, mergeFails;
    const char* logged;
  } cases[] = {
      {"a critical error in the notes (tool 4)", 4, true, false, "Critical Error. Module NOT COMPILED"},
      {"the module build failing after the notes passed (tool 4)", 4, false, true, "Build Note Module Finished"},
      {"a critical error in the notes (tool 2)", 2, true, false, "Note Sequence Error Previous: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteNotes(c.brokenNotes);
    SetBuildPasses(std::make_unique<QuietPasses>(c.mergeFails));
    EXPECT_FALSE(RunTool(c.tool));
    EXPECT_TRUE(Logged(c.logged)) << ::testing::PrintToString(tools.SystemLog);
    EXPECT_EQ(vrntest::FileTreeImage(dst), old);
    ResetDataSets();
  }
}

TEST_F(NotesRecompile, ToolTwoReplacesTheNoteMapAndIndexNotesOnly) {
  WriteNotes(false);
  ASSERT_TRUE(RunTool(2)) << ::testing::PrintToString(tools.SystemLog);
  std::map<std::string, std::string> now = vrntest::FileTreeImage(dst);
  std::string map(3888, '\0');
  map[0] = static_cast<char>(0xA0);  // verses 1 and 3
  EXPECT_EQ(now["Index.Dat"], map);
  EXPECT_EQ(now["Copyrite.Dat"], " (c) new \x1F\r\n");
  EXPECT_EQ(now.count("x00007"), 0u);
  auto kept = old;
  kept.erase("Index.Dat");
  kept.erase("x00007");
  kept.erase("Copyrite.Dat");
  now.erase("Index.Dat");
  now.erase("Copyrite.Dat");
  EXPECT_EQ(now, kept);
  for (const auto& e : fs::directory_iterator(fs::path(dst).parent_path().parent_path()))
    EXPECT_EQ(e.path().filename().string().find(".new."), std::string::npos) << e.path();
}

}  // namespace
