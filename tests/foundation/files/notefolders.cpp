// labels: unit notes
// Note folder names and the walk over a notes module's numbered note folders.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/files/iolib.h"
#include "foundation/files/notefolders.h"
#include "support/recorders.h"
#include "support/sandbox.h"

namespace {

TEST(NoteFolders, FolderNamesEndInTwoDigits) {
  struct Case {
    int number;
    const char* expected;
  } cases[] = {{0, "Nt00"}, {3, "Nt03"}, {42, "Nt42"}, {99, "Nt99"}, {-1, "Nt"}, {100, "Nt00"}, {123, "Nt23"}, {-5, "Nt95"}};
  for (const auto& c : cases) EXPECT_EQ(CreateNoteDirectory("Nt", c.number), c.expected) << c.number;
  EXPECT_EQ(CreateNoteControlDirectory("Nt"), "Nt00");
  EXPECT_EQ(CreateNoteControlDirectory("/m/Nt"), "/m/Nt00");
}

class NoteFolderWalk : public ::testing::Test {
 protected:
  vrntest::Sandbox box;
  vrntest::RecordingHooks hooks;
  std::string prefix;

  void SetUp() override {
    InitialIOLib();
    prefix = box.root() + "mod/Nt";
  }
  void TearDown() override { FinalIOLib(); ResetNoteModuleLookup(); }

  // A module tree: the control folder with notes before and after the control file, folder
  // 01 (used by modules of span 1000 or 200), a stray sub-folder, a gap and the last folder.
  void MakeTree(bool withControlFile = true) {
    box.Write("mod/Nt00/v00001", "x");
    box.Write("mod/Nt00/v00002", "x");
    if (withControlFile) box.Write("mod/Nt00/v03000", "c");
    box.Write("mod/Nt00/v05000", "after the control file");
    box.Write("mod/Nt01/v01000", "x");
    box.Write("mod/Nt03/v03001", "x");
    box.Write("mod/Nt03/readme.txt", "x");
    box.Dir("mod/Nt03/sub");
    box.Write("mod/Nt99/v99000", "x");
  }

  std::vector<std::pair<std::string, int>> Walk(const std::string& mask) {
    std::vector<std::pair<std::string, int>> seen;
    bool first = true;
    std::string file;
    int folder = -7;
    while (GetNextFileName(first, mask, file, folder, prefix)) {
      EXPECT_FALSE(first);
      seen.emplace_back(file, folder);
      if (seen.size() > 50) break;
    }
    return seen;
  }
};

TEST_F(NoteFolderWalk, VisitsEveryFolderAndStopsFolder00AtTheControlFile) {
  MakeTree();
  std::vector<std::pair<std::string, int>> expected = {
      {prefix + "00/v00001", 0}, {prefix + "00/v00002", 0}, {prefix + "01/v01000", 1}, {prefix + "03/readme.txt", 3},
      {prefix + "03/v03001", 3}, {prefix + "99/v99000", 99}};
  EXPECT_EQ(Walk("*"), expected);
  // A second walk starts over, and one past the end stays at the end.
  EXPECT_EQ(Walk("*"), expected);
  bool first = false;
  std::string file = "stale";
  int folder = 99;
  EXPECT_FALSE(GetNextFileName(first, "*", file, folder, prefix));
  EXPECT_EQ(file, "");
}

TEST_F(NoteFolderWalk, MaskSelectsNamesAndWithoutControlFileFolder00IsWhole) {
  MakeTree(false);
  std::vector<std::pair<std::string, int>> expected = {{prefix + "00/v00001", 0}, {prefix + "00/v00002", 0},
                                                       {prefix + "00/v05000", 0}, {prefix + "01/v01000", 1},
                                                       {prefix + "03/v03001", 3},
                                                       {prefix + "99/v99000", 99}};
  EXPECT_EQ(Walk("v?????"), expected);
}

TEST_F(NoteFolderWalk, NoFoldersGivesNothing) { EXPECT_TRUE(Walk("*").empty()); }

TEST_F(NoteFolderWalk, NoteFileNamesListTheControlFileFirst) {
  MakeTree();
  TFileNames names = {"old"};
  GetNoteFileNames("MOD", names);  // no catalogue installed
  EXPECT_TRUE(names.empty());

  std::string asked;
  gNoteModuleLookup = [&](const std::string& abbreviation, std::string& folder, std::string& alias) {
    asked = abbreviation;
    if (abbreviation != "MOD") return false;
    folder = box.root() + "mod";  // without the trailing '/'
    alias = "Nt";
    return true;
  };
  names = {"old"};
  GetNoteFileNames("OTHER", names);
  EXPECT_TRUE(names.empty());
  EXPECT_EQ(asked, "OTHER");

  GetNoteFileNames("MOD", names);
  TFileNames expected = {prefix + "00/v03000", prefix + "00/v00001", prefix + "00/v00002", prefix + "01/v01000",
                         prefix + "03/readme.txt",
                         prefix + "03/v03001", prefix + "99/v99000"};
  EXPECT_EQ(names, expected);
}

TEST_F(NoteFolderWalk, NoteFileNamesWithoutControlFileLeaveElement0Empty) {
  MakeTree(false);
  gNoteModuleLookup = [&](const std::string&, std::string& folder, std::string& alias) {
    folder = box.root() + "mod/";
    alias = "Nt";
    return true;
  };
  TFileNames names;
  GetNoteFileNames("MOD", names);
  ASSERT_EQ(names.size(), 8u);
  EXPECT_EQ(names[0], "");
  EXPECT_EQ(names[3], prefix + "00/v05000");
}

}  // namespace
