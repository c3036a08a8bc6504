// labels: unit compiler
// The build's sort work files, the cancel test and the stand-in passes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "compiler/bible/buildmodule.h"
#include "foundation/files/iolib.h"
#include "support/compilerrecorders.h"

namespace {

namespace fs = std::filesystem;

class SortFilesTest : public vrntest::CompilerFixture {
 protected:
  void SetUp() override {
    CompilerFixture::SetUp();
    tools.WorkingDir = box.Dir("work");
  }
  void TearDown() override {
    CloseSortFiles();
    ResetBuildPasses();
    CompilerFixture::TearDown();
  }
  bool BoxHas(const std::string& line) const {
    return std::find(tools.SystemLog.begin(), tools.SystemLog.end(), line) != tools.SystemLog.end();
  }
};

TEST_F(SortFilesTest, OpenWriteCloseAndDeleteAllEleven) {
  EXPECT_EQ(GetSortFileName(7), tools.WorkingDir + "SortWork.7");
  ASSERT_TRUE(OpenSortFiles(3));
  for (int n = 1; n <= 11; ++n) ASSERT_NE(tools.SortFiles[n], nullptr) << n;
  EXPECT_EQ(tools.SortFiles[0], nullptr);
  CloseSortFiles();
  for (int n = 1; n <= 11; ++n) {
    EXPECT_EQ(tools.SortFiles[n], nullptr);
    EXPECT_TRUE(fs::exists(GetSortFileName(n))) << n;
  }
  ASSERT_TRUE(OpenSortFiles(1));  // reading them back
  DeleteSortFiles();
  for (int n = 1; n <= 11; ++n) EXPECT_FALSE(fs::exists(GetSortFileName(n))) << n;
}

TEST_F(SortFilesTest, AFileThatCannotBeOpenedIsLoggedAndTheOthersStillOpen) {
  box.Write("work/SortWork.5", "y");
  EXPECT_FALSE(OpenSortFiles(1));  // reading: only file 5 exists
  EXPECT_NE(tools.SortFiles[5], nullptr);
  EXPECT_EQ(tools.SortFiles[4], nullptr);
  EXPECT_TRUE(BoxHas("Unable to Open " + GetSortFileName(4)));
  EXPECT_FALSE(BoxHas("Unable to Open " + GetSortFileName(5)));
  CloseSortFiles();
  tools.SystemLog.clear();
  ASSERT_EQ(::mkdir((tools.WorkingDir + "SortWork.3").c_str(), 0700), 0);  // a folder in its place
  EXPECT_FALSE(OpenSortFiles(3));
  EXPECT_EQ(tools.SystemLog, std::vector<std::string>{"Unable to Open " + GetSortFileName(3)});
  EXPECT_NE(tools.SortFiles[4], nullptr);
}

TEST_F(SortFilesTest, SysBreakPumpsAndAnswersCancelled) {
  int before = hooks.rec.pumps;
  EXPECT_FALSE(SysBreak());
  tools.Cancelled = true;
  EXPECT_TRUE(SysBreak());
  EXPECT_EQ(hooks.rec.pumps, before + 2);
}

}  // namespace

namespace {

class CompanionFilesTest : public vrntest::CompilerFixture {};

TEST_F(CompanionFilesTest, FileSetupCopiesOnlyWhatIsThere) {
  std::string from = box.Dir("from");
  std::string to = box.Dir("to");
  box.Write("from/fonts.map", "map");
  box.Write("from/KJV.Doc", "doc");
  box.Write("from/Other.Doc", "other");
  std::string victim = box.Write("victim", "keep");
  ASSERT_EQ(::symlink(victim.c_str(), (to + "KJV.Doc").c_str()), 0);
  FileSetup(from, to, "KJV");
  EXPECT_EQ(Read(to + "Fonts.Map"), "map");
  EXPECT_EQ(Read(to + "KJV.Doc"), "doc");
  EXPECT_EQ(Read(victim), "keep");  // the planted link was replaced, not written through
  EXPECT_FALSE(fs::exists(to + "Other.Doc"));
  EXPECT_FALSE(fs::exists(to + "Copyrite.Dat"));
  EXPECT_FALSE(fs::exists(to + "Fonts.Win"));
}

TEST_F(CompanionFilesTest, CopyFontsLoadsOnlyWhenFontsCame) {
  std::string from = box.Dir("from");
  std::string to = box.Dir("to");
  box.Write("from/Fonts.Map", "map");
  CopyFonts(from, to);
  EXPECT_EQ(Read(to + "Fonts.Map"), "map");
  EXPECT_TRUE(hooks.rec.fontLoads.empty());
  box.Write("from/Greek.ttf", "font");
  CopyFonts(from, to);
  EXPECT_EQ(Read(to + "Greek.ttf"), "font");
  EXPECT_EQ(hooks.rec.fontLoads, std::vector<std::string>{to});
}

}  // namespace
