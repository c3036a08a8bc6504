// labels: unit compiler modtools
// The small module tools on a sandboxed installation made by the program's own writers: the
// dictionary index from the bold keys of the entries (and an unreadable note file leaving the
// stored index as it was), a note set moved into the shared folder (and put back whole when a
// move fails), the pictures of a folder expanded, and the tools' refusals.
#include "compiler/maintenance/moduletools.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "compiler/driver/batch.h"
#include "compiler/driver/systemtools.h"
#include "engine/codecs/crushfile.h"
#include "engine/notes/notetext.h"
#include "platform/files.h"
#include "support/librarysandbox.h"

namespace {

namespace fs = std::filesystem;

class ModuleToolsTest : public vrntest::LibrarySandbox {
 protected:
  TSystemTools tools;

  void SetUp() override {
    LibrarySandbox::SetUp();
    gSystemTools = &tools;
    tools.Caption = "Tool";
  }
  void TearDown() override {
    ResetSystemTools();
    LibrarySandbox::TearDown();
  }

  bool Logged(const std::string& line) const {
    return std::find(tools.SystemLog.begin(), tools.SystemLog.end(), line) != tools.SystemLog.end();
  }

  void AddDictionary() {
    AddTextModule({"MyDict", 8, "My Words", "Me", {200}, 0, 0,
                   {{0, {"$Index", "00001 stale"}},
                    {1, {"\\\\Abraham\\\\ the father of many"}},
                    {2, {"About \\$well-being\\$ and rest"}},
                    {3, {"no key in this entry"}},
                    {60, {"\\\\  Zion \\\\ a hill"}}}});
  }
};

TEST_F(ModuleToolsTest, DictionaryIndexComesFromTheBoldKeys) {
  AddDictionary();
  tools.SourcePath = "MyDict/";
  EXPECT_EQ(BuildDictionaryIndex(), 1);
  const TStringList index = ReadNote("MyDict", 0);
  ASSERT_FALSE(index.empty());
  EXPECT_EQ(index[0], "$Index");
  auto has = [&](const std::string& part) {
    return std::any_of(index.begin() + 1, index.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
  };
  EXPECT_TRUE(has("Abraham"));
  EXPECT_TRUE(has("well-being"));
  EXPECT_TRUE(has("wellbeing"));  // the second line of a key with "-"
  EXPECT_TRUE(has("Zion"));       // from the second note file
  EXPECT_FALSE(has("stale"));
  EXPECT_EQ(index.size(), 5u) << ::testing::PrintToString(index);
  EXPECT_TRUE(Logged("Missing BOLDED Index Entry at Topic - 3"));
  EXPECT_TRUE(Logged("Tool - Started"));
  EXPECT_TRUE(Logged("Tool - Ended"));
}

TEST_F(ModuleToolsTest, AnUnreadableNoteFileLeavesTheStoredIndex) {
  AddDictionary();
  const std::string index = NoteFile("MyDict", 0), second = NoteFile("MyDict", 60);
  ASSERT_NE(index, second);
  const std::string before = vrntest::Sandbox::Read(index);
  NoteTextReset();
  const int fd = plat::OpenLocked(second, O_RDONLY, plat::Share::Exclusive);
  ASSERT_GE(fd, 0);
  tools.SourcePath = "MyDict/";
  EXPECT_EQ(BuildDictionaryIndex(), 0);
  ::close(fd);
  EXPECT_TRUE(Logged("Unable to Open " + second));
  EXPECT_FALSE(Logged("Tool - Ended"));
  EXPECT_EQ(vrntest::Sandbox::Read(index), before);
}

TEST_F(ModuleToolsTest, ToolsRefuseModulesOfTheWrongKind) {
  AddStandardModules();
  struct Case {
    int (*tool)();
    const char* module;
    const char* error;
  } cases[] = {
      {BuildDictionaryIndex, "Nothing", "Note Module not defined: Nothing"},
      {BuildDictionaryIndex, "Comp", "Module not in text format Comp"},
      {BuildDictionaryIndex, "Topics", "Module not in a Dictionary Topics"},
      {MoveNoteSet, "Nothing", "Module not defined: Nothing"},
      {MoveNoteSet, "Comp", "Module not in text format Comp"},
      {CreateUniqueWordList, "Nothing", "Note Module not defined: Nothing"},
      {CreateUniqueWordList, "Topics", "Module not in compiled format Topics"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    tools.SystemLog.clear();
    tools.SourcePath = std::string(c.module) + "/";
    EXPECT_EQ(c.tool(), 0);
    EXPECT_TRUE(Logged(c.error)) << ::testing::PrintToString(tools.SystemLog);
  }
}

TEST_F(ModuleToolsTest, NoteSetMovesIntoTheSharedFolderOrStaysWhole) {
  AddTextModule({"Mine", 5, "My Notes", "Me", {100}, 0, 0, {{0, {"Title"}}, {1, {"one"}}, {60, {"sixty"}}}});
  ASSERT_TRUE(ctl().FindModule("Mine"));
  const std::string path = ctl().GetModulePath();
  ctl().EndAccess();
  const std::string from = path.substr(0, path.find_last_of('/') + 1);
  const std::string shared = sandbox.Dir("shared");
  gSharedPath = shared;
  auto folders = [](const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
      if (e.is_directory()) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  fs::create_directories(from + "Mine01");
  std::ofstream(from + "Mine01/t05000") << "05000\r\n body\r\n";
  const std::vector<std::string> noteFolders = folders(from);
  ASSERT_GE(noteFolders.size(), 2u) << ::testing::PrintToString(noteFolders);

  // The second folder's name is taken in the shared folder: the first comes back.
  sandbox.Write("shared/" + noteFolders[1] + "/keep", "x");
  tools.SourcePath = "Mine/";
  EXPECT_EQ(MoveNoteSet(), 0);
  EXPECT_TRUE(Logged("Module not moved: Mine"));
  EXPECT_EQ(folders(from), noteFolders);
  EXPECT_EQ(folders(shared), std::vector<std::string>{noteFolders[1]});
  ASSERT_TRUE(ctl().FindModule("Mine"));
  EXPECT_EQ(ctl().GetModulePath(), path);
  ctl().EndAccess();
  EXPECT_EQ(ReadNote("Mine", 60), TStringList{"sixty"});

  fs::remove_all(shared + noteFolders[1]);
  NoteTextReset();
  tools.SystemLog.clear();
  EXPECT_EQ(MoveNoteSet(), 1);
  EXPECT_EQ(folders(shared), noteFolders);
  ASSERT_TRUE(ctl().FindModule("Mine"));
  EXPECT_EQ(ctl().GetModulePath(), shared + "Mine");
  ctl().EndAccess();
  EXPECT_EQ(ReadNote("Mine", 1), TStringList{"one"});
  EXPECT_EQ(ReadNote("Mine", 60), TStringList{"sixty"});
}

TEST_F(ModuleToolsTest, UnflushedNoteEditsAreWrittenBeforeANoteSetMoves) {
  AddTextModule({"Mine", 5, "My Notes", "Me", {100}, 0, 0, {{0, {"Title"}}, {1, {"one"}}}});
  gSharedPath = sandbox.Dir("shared");
  ASSERT_TRUE(NoteTextWrite(TypeOf("Mine"), Pointer("Mine"), 1, TVerseStringList(TStringList{"edited"}), "", false, false));
  ASSERT_TRUE(gNoteTextBuffer.Dirty);
  tools.SourcePath = "Mine/";
  EXPECT_EQ(MoveNoteSet(), 1);
  EXPECT_FALSE(gNoteTextBuffer.Dirty);
  EXPECT_EQ(ReadNote("Mine", 1), TStringList{"edited"});
}

TEST_F(ModuleToolsTest, PicturesOfAFolderExpandAndTheirSourcesGoOnlyOnSuccess) {
  const std::string pics = sandbox.Dir("pics");
  sandbox.Write("pics/a.b.bmp", std::string(5000, 'x') + "tail");
  ASSERT_TRUE(CrushFile(pics + "a.b.bmp", pics + "a.b.vrn"));
  sandbox.Write("pics/z.vrn", "not crushed at all");
  tools.SourcePath = pics;
  tools.DestinationPath = "/somewhere/";
  EXPECT_EQ(ExpandImages(), 0);
  EXPECT_TRUE(tools.DestinationPath.empty());
  EXPECT_EQ(vrntest::Sandbox::Read(pics + "a.BMP"), std::string(5000, 'x') + "tail");
  EXPECT_FALSE(fs::exists(pics + "a.b.vrn"));
  EXPECT_TRUE(fs::exists(pics + "z.vrn"));
  EXPECT_FALSE(fs::exists(pics + "z.BMP"));
  EXPECT_TRUE(Logged("Conversion failed for " + pics + "z.vrn"));
  EXPECT_FALSE(Logged("Expand Images Finished"));

  fs::remove(pics + "z.vrn");
  EXPECT_EQ(ExpandImages(), 1);
  EXPECT_TRUE(Logged("Expand Images Finished"));
}

TEST_F(ModuleToolsTest, TheSlotsRunTheToolsByName) {
  const std::string pics = sandbox.Dir("pics");
  gPowerUser = true;  // the level that offers tool 7
  Prepare(tools, 7, 0, false);
  tools.SourcePath = pics;
  tools.SystemLog.clear();
  EXPECT_TRUE(::Run());
  EXPECT_TRUE(Logged("Expand Images Finished"));
  EXPECT_FALSE(Logged("Expand Images - this tool has no routine"));
  gPowerUser = false;
}

// Tool 5 crushes the source folder's pictures through its slot: the log has its start and end,
// each picture goes to the status line, and tool 7 gives the pictures back byte for byte.
TEST_F(ModuleToolsTest, CompressImagesRunsFromItsSlotAndExpandImagesUndoesIt) {
  const std::string pics = sandbox.Dir("pics");
  const std::string a = std::string(3000, 'a') + "picture", b = std::string(70000, 'b');
  sandbox.Write("pics/a.BMP", a);
  sandbox.Write("pics/b.bmp", b);
  gPowerUser = true;  // the level that offers tools 5 and 7
  Prepare(tools, 5, 0, false);
  tools.SourcePath = pics;
  tools.DestinationPath = pics;
  tools.SystemLog.clear();
  EXPECT_TRUE(::Run()) << ::testing::PrintToString(tools.SystemLog);
  EXPECT_TRUE(Logged("Compress Images Starting"));
  EXPECT_TRUE(Logged("Compress Images Finished"));
  EXPECT_FALSE(Logged("Compress Images - this tool has no routine"));
  EXPECT_FALSE(Logged("Crushing " + pics + "a.BMP"));  // the status line's, not the log's
  EXPECT_FALSE(fs::exists(pics + "a.BMP"));
  EXPECT_TRUE(fs::exists(pics + "a.VRN"));
  EXPECT_TRUE(fs::exists(pics + "b.VRN"));
  Prepare(tools, 7, 0, false);
  tools.SourcePath = pics;
  tools.DestinationPath = pics;
  EXPECT_TRUE(::Run());
  EXPECT_EQ(vrntest::Sandbox::Read(pics + "a.BMP"), a);
  EXPECT_EQ(vrntest::Sandbox::Read(pics + "b.BMP"), b);
  gPowerUser = false;
}

}  // namespace
