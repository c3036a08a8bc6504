// labels: unit archives partdetails
// What the backup walkers store of a lexicon, topic, notes and whole-folder module.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/messages/startuplog.h"
#include "foundation/vrntypes.h"
#include "setup/archives/backup.h"
#include "support/sandbox.h"

namespace {

using backup::TPick;

std::vector<std::string> Names(const std::string& root, const std::vector<TPick>& picks) {
  std::vector<std::string> out;
  for (const TPick& p : picks) out.push_back(p.folder.substr(root.size()) + p.name);
  return out;
}

class BackupSelect : public ::testing::Test {
 protected:
  vrntest::Sandbox box;
  void Files(const std::vector<std::string>& names) {
    for (const std::string& n : names) box.Write(n, "x");
  }
};

// A link inside a module folder is stored as the file it names only when that file lies in the
// module folder; one leading out is left out with a line in the log.
TEST_F(BackupSelect, ALinkLeadingOutOfTheModuleFolderIsLeftOut) {
  namespace fs = std::filesystem;
  Files({"mod/Grk00/g00001", "mod/Grk03/g03001", "secret/g00004", "ver/Version.Dat", "ver/sub/own.txt"});
  const std::string mod = box.root() + "mod/";
  fs::create_symlink("../Grk03/g03001", mod + "Grk00/g00002");              // inside: stored
  fs::create_symlink(box.root() + "secret/g00004", mod + "Grk00/g00003");  // outside
  fs::create_symlink("../../secret/g00004", mod + "Grk03/g03002");         // outside, relative
  fs::create_symlink("sub/own.txt", box.root() + "ver/Own.Lnk");             // inside
  fs::create_symlink("../secret/g00004", box.root() + "ver/Text.Dat");       // outside
  SetStartupLogPath(box.Dir("log"), false);
  std::vector<TPick> picks;
  ASSERT_EQ(backup::SelectLexFiles(mod + "Grk", 0, 50, 3000, 1, 5999, picks), 0);
  EXPECT_EQ(Names(mod, picks), (std::vector<std::string>{"Grk00/g00001", "Grk00/g00002", "Grk03/g03001"}));
  EXPECT_EQ(Names(box.root() + "ver/", backup::SelectFolderFiles(box.root() + "ver/", false)),
            (std::vector<std::string>{"Own.Lnk", "Version.Dat"}));
  std::vector<std::string> logged;
  for (const std::string& line : gStartupLogList)
    if (line.find("Backup: ") != std::string::npos) logged.push_back(line.substr(line.find("Backup: ")));
  EXPECT_EQ(logged, (std::vector<std::string>{
                        "Backup: " + mod + "Grk00/g00003 skipped: a link that leads out of the module folder " + mod,
                        "Backup: " + mod + "Grk03/g03002 skipped: a link that leads out of the module folder " + mod,
                        "Backup: " + box.root() + "ver/Text.Dat skipped: a link that leads out of the module folder " +
                            box.root() + "ver/"}));
  gStartupLogPath.clear();
}

TEST_F(BackupSelect, GreekLexiconRanges) {
  Files({"Grk00/g00001", "Grk00/g00049", "Grk00/g03000", "Grk00/notes.txt", "Grk00/g0001", "Grk03/g03001",
         "Grk03/g05999", "Grk03/g06000", "Grk06/g06001", "Grk01/g00002"});
  struct Case {
    TInt first, last;
    std::vector<std::string> expected;
  } cases[] = {
      // 1 to 7000 arrives clamped to 5999: nothing above it.
      {1, 5999, {"Grk00/g00001", "Grk00/g00049", "Grk00/g03000", "Grk03/g03001", "Grk03/g05999"}},
      // The first number is rounded down to the radix (50): 49 -> 0.
      {49, 60, {"Grk00/g00001", "Grk00/g00049", "Grk00/g03000"}},
      // Folder 00's control file always goes.
      {3001, 3001, {"Grk00/g03000", "Grk03/g03001"}},
  };
  for (const Case& c : cases) {
    std::vector<TPick> picks;
    ASSERT_EQ(backup::SelectLexFiles(box.root() + "Grk", 0, 50, 3000, c.first, c.last, picks), 0);
    EXPECT_EQ(Names(box.root(), picks), c.expected) << c.first << "-" << c.last;
  }
}

TEST_F(BackupSelect, TopicModuleNeverStoresT02999) {
  Files({"Tpc00/t00010", "Tpc00/t03000", "Tpc00/Fonts.Map", "Tpc00/Replace.Lst", "Tpc00/Fonts.Win",
         "Tpc00/readme.txt", "Tpc02/t02999", "Tpc02/t02500", "Tpc02/i00005.bmp", "Tpc02/T000051",
         "Tpc03/t03500", "Tpc04/t04001"});
  std::vector<TPick> picks;
  ASSERT_EQ(backup::SelectTopicFiles(box.root() + "Tpc", 50, 1000, 0, 99997, picks), 0);
  EXPECT_EQ(Names(box.root(), picks),
            (std::vector<std::string>{"Tpc00/Fonts.Map", "Tpc00/Fonts.Win", "Tpc00/Replace.Lst", "Tpc00/t00010",
                                      "Tpc00/t03000", "Tpc02/i00005.bmp", "Tpc02/t02500", "Tpc03/t03500",
                                      "Tpc04/t04001"}));
  picks.clear();
  ASSERT_EQ(backup::SelectTopicFiles(box.root() + "Tpc", 50, 1000, 2000, 2999, picks), 0);
  EXPECT_EQ(Names(box.root(), picks),
            (std::vector<std::string>{"Tpc00/Fonts.Map", "Tpc00/Fonts.Win", "Tpc00/Replace.Lst", "Tpc00/t03000",
                                      "Tpc02/i00005.bmp", "Tpc02/t02500"}));
}

TEST_F(BackupSelect, NotesVerseRangesBecomeNoteNumbers) {
  struct Case {
    TInt first, last;
    int message;
    TInt notesFirst, notesLast;
  } cases[] = {
      {1, 31102, 0, 1, 31102},         // the whole Bible as it is
      {23146, 24216, 0, 1, 1071},      // Matthew
      {1, 23145, 0, 7958, 31102},      // the Old Testament
      {23100, 23200, 82, 0, 0},        // Malachi to Matthew
  };
  for (const Case& c : cases) {
    TInt first = c.first, last = c.last;
    EXPECT_EQ(backup::VersesToNotes(first, last), c.message) << c.first;
    if (c.message == 0) {
      EXPECT_EQ(first, c.notesFirst);
      EXPECT_EQ(last, c.notesLast);
    }
  }
}

TEST_F(BackupSelect, NotesOfTheOldTestamentWithRadix25) {
  Files({"Nts00/v00001", "Nts00/v03000", "Nts00/Nts.txt", "Nts06/v07949", "Nts06/v07950", "Nts09/v09000",
         "Nts30/v31100", "Nts00/v000012", "Nts03/m00004.jpg"});
  std::vector<TPick> picks;
  ASSERT_EQ(backup::SelectNoteFiles(box.root() + "Nts", 25, 3000, 7958, 31102, picks), 0);
  EXPECT_EQ(Names(box.root(), picks), (std::vector<std::string>{"Nts00/v03000", "Nts03/m00004.jpg", "Nts06/v07950",
                                                                 "Nts09/v09000", "Nts30/v31100"}));
}

TEST_F(BackupSelect, ARadixOrSpanOf0IsRefusedWith119) {
  std::vector<TPick> picks;
  EXPECT_EQ(backup::SelectNoteFiles(box.root() + "Nts", 0, 3000, 1, 100, picks), 119);
  EXPECT_EQ(backup::SelectTopicFiles(box.root() + "Tpc", 50, 0, 1, 100, picks), 119);
  EXPECT_EQ(backup::SelectLexFiles(box.root() + "Grk", 0, 0, 50, 1, 100, picks), 119);
  EXPECT_TRUE(picks.empty());
}

TEST_F(BackupSelect, SpellingFoldersLeaveOutCtlFiles) {
  ResetVrnTypes();
  gProgramPath = box.Dir("hd");
  gUserDataPath = box.Dir("ud");
  EXPECT_FALSE(backup::SpellingDictionariesExist());
  Files({"ud/SpellUsr/User.Dct", "ud/SpellUsr/User.Ctl", "ud/SpellUsr/Words.lst"});
  EXPECT_TRUE(backup::SpellingDictionariesExist());
  EXPECT_EQ(Names(box.root(), backup::SelectFolderFiles(GetUserSpellDictionaryPath(), true)),
            (std::vector<std::string>{"ud/SpellUsr/User.Dct", "ud/SpellUsr/Words.lst"}));
  EXPECT_TRUE(backup::IsSystemMarkup("SysMrk", 4));
  EXPECT_FALSE(backup::IsSystemMarkup("SysMrk", 5));
  ResetVrnTypes();
}

}  // namespace
