// labels: unit foundation
// The start-up log: memory and file, long lines, moving to a folder that holds a log,
// the copy for support and the User.Ini dump.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "foundation/messages/startuplog.h"
#include "foundation/vrntypes.h"
#include "foundation/system/winsys_system.h"
#include "platform/inistore.h"
#include "support/recorders.h"
#include "support/sandbox.h"

namespace {

class StartupLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::SetProgramFolder(box.Dir("program"));
    InitialWinSys();
    user = box.Dir("user");
    gUserDataPath = user;
  }
  void TearDown() override {
    FinalWinSys();
    gUserDataPath.clear();
    plat::SetProgramFolder("");
  }
  std::string LogFile() const { return user + "Startup.Log"; }
  std::string FileText() const { return vrntest::Sandbox::Read(LogFile()); }

  vrntest::Sandbox box;
  vrntest::RecordingHooks hooks;
  std::string user;
};

TEST_F(StartupLogTest, NothingIsKeptBeforeTheFolderIsSet) {
  StartupLog("too early");
  EXPECT_TRUE(gStartupLogList.empty());
  SetStartupLogPath(user, true);
  StartupLog("first");
  StartupLog("");
  StartupLog("second");
  EXPECT_EQ(gStartupLogList, (std::vector<std::string>{"first", "", "second"}));
  EXPECT_EQ(FileText(), "first\r\n\r\nsecond\r\n");
}

// A long line keeps its line end in the file, so the next entry starts a line of its own.
TEST_F(StartupLogTest, LongLinesAreCutTo1022CharactersAndStillEndTheLine) {
  SetStartupLogPath(user, false);
  const std::string exact(1022, 'x'), over(1023, 'y'), big(2000, 'z');
  StartupLog(exact);
  StartupLog(over);
  StartupLog(big);
  StartupLog("next entry");
  EXPECT_EQ(FileText(), exact + "\r\n" + std::string(1022, 'y') + "\r\n" + std::string(1022, 'z') +
                            "\r\nnext entry\r\n");
  ASSERT_EQ(gStartupLogList.size(), 4u);
  EXPECT_EQ(gStartupLogList[2], big);  // memory keeps the whole line
}

TEST_F(StartupLogTest, MovingToAFolderWithALogContinuesAfterItsLines) {
  box.Write("user/Startup.Log", "old one\r\nold two\r\n\x1a\r\n");
  StartupLog("lost");  // logging still off
  SetStartupLogPath(user, false);
  StartupLog("new");
  EXPECT_EQ(gStartupLogList, (std::vector<std::string>{"old one", "old two", "new"}));
  EXPECT_EQ(FileText(), "old one\r\nold two\r\nnew\r\n");
}

// The log that is there is continued, never read and written again whole: its bytes stay
// (lines ending in LF alone too), a last line without its end gets one, and memory holds it.
TEST_F(StartupLogTest, AnExistingLogIsContinuedInPlace) {
  struct Case {
    const char* what;
    std::string before, after;  // the file before the move and after one more line
  } cases[] = {
      {"whole lines", "one\r\ntwo\r\n", "one\r\ntwo\r\nnew\r\n"},
      {"a last line without its end", "one\r\ntwo", "one\r\ntwo\r\nnew\r\n"},
      {"lines ended by LF", "one\ntwo\n", "one\ntwo\nnew\r\n"},
      {"end-of-file marks", "one\r\n\x1a\x1a", "one\r\nnew\r\n"},
      {"an empty log", "", "new\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    box.Write("user/Startup.Log", c.before);
    struct stat before;
    ASSERT_EQ(stat(LogFile().c_str(), &before), 0);
    SetStartupLogPath(user, false);
    StartupLog("new");
    EXPECT_EQ(FileText(), c.after);
    struct stat after;
    ASSERT_EQ(stat(LogFile().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);  // the same file, appended to
  }
}

// A log grown past the roll-over size is replaced at the next start by its last whole lines,
// at most the tail's size; memory holds those lines. The read stays that bounded tail however
// large the file is.
TEST_F(StartupLogTest, ALargeLogIsRolledOverToItsTail) {
  std::string big;
  const std::string line = "ENV: a line of the session that wrote it, 40 bytes\r\n";
  for (int i = 0; static_cast<long long>(big.size()) <= kStartupLogRollBytes; ++i)
    big += std::to_string(i) + " " + line;
  box.Write("user/Startup.Log", big);
  SetStartupLogPath(user, false);
  StartupLog("after the roll-over");
  const std::string text = FileText();
  EXPECT_LE(static_cast<long long>(text.size()), kStartupLogTailBytes + 40);
  EXPECT_GT(static_cast<long long>(text.size()), kStartupLogTailBytes - 200);
  // It begins with a whole line of the old log and ends with the old log's last lines.
  const std::string kept = text.substr(0, text.size() - std::string("after the roll-over\r\n").size());
  EXPECT_EQ(big.substr(big.size() - kept.size()), kept);
  EXPECT_EQ(big[big.size() - kept.size() - 1], '\n');
  EXPECT_EQ(text.substr(text.size() - 21), "after the roll-over\r\n");
  ASSERT_FALSE(gStartupLogList.empty());
  EXPECT_EQ(gStartupLogList.back(), "after the roll-over");
  EXPECT_EQ(gStartupLogList.size(), static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));

  // Below the roll-over size a large log keeps every byte; memory holds only its tail.
  std::string middle = big.substr(0, static_cast<std::size_t>(kStartupLogTailBytes) * 2);
  middle = middle.substr(0, middle.rfind('\n') + 1);
  box.Write("user/Startup.Log", middle);
  SetStartupLogPath(user, false);
  EXPECT_EQ(FileText(), middle);
  EXPECT_LT(gStartupLogList.size(), static_cast<std::size_t>(std::count(middle.begin(), middle.end(), '\n')));
}

TEST_F(StartupLogTest, KeepCarriesTheMemoryLinesIntoANewFolder) {
  const std::string first = box.Dir("first");
  SetStartupLogPath(first, false);
  StartupLog("from the first folder");
  SetStartupLogPath(user, true);
  StartupLog("in the second");
  EXPECT_EQ(FileText(), "from the first folder\r\nin the second\r\n");

  SetStartupLogPath(box.Dir("third"), false);  // without keep it starts empty
  EXPECT_TRUE(gStartupLogList.empty());
  EXPECT_EQ(vrntest::Sandbox::Read(box.root() + "third/Startup.Log"), "");
}

TEST_F(StartupLogTest, AMissingOrLockedFileLosesOnlyTheFileCopy) {
  SetStartupLogPath(user, false);
  StartupLog("one");
  int fd = open(LogFile().c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX), 0);  // another opener holds it exclusively
  StartupLog("while locked");
  close(fd);
  StartupLog("two");
  EXPECT_EQ(FileText(), "one\r\ntwo\r\n");
  std::filesystem::remove(LogFile());
  StartupLog("three");  // the file is not made again
  EXPECT_FALSE(std::filesystem::exists(LogFile()));
  EXPECT_EQ(gStartupLogList, (std::vector<std::string>{"one", "while locked", "two", "three"}));
  EXPECT_TRUE(hooks.messages.shown.empty());
}

TEST_F(StartupLogTest, AFolderThatCannotTakeTheLogLeavesLoggingOff) {
  SetStartupLogPath(box.root() + "missing/folder/", false);
  EXPECT_TRUE(gStartupLogPath.empty());
  StartupLog("dropped");
  EXPECT_TRUE(gStartupLogList.empty());
  if (geteuid() != 0) {  // root reads anything: only an ordinary user can see this case
    box.Write("user/Startup.Log", "precious\r\n");
    chmod(LogFile().c_str(), 0200);
    SetStartupLogPath(user, false);
    EXPECT_TRUE(gStartupLogPath.empty());
    chmod(LogFile().c_str(), 0600);
    EXPECT_EQ(FileText(), "precious\r\n");
  }
}

TEST_F(StartupLogTest, SupportCopyGoesToThePrivateTempFolder) {
  SetStartupLogPath(user, false);
  StartupLog("for support");
  ASSERT_TRUE(SaveStartupLogFile());
  const std::string copy = WindowsTempDirectory() + "Startup.Log";
  EXPECT_EQ(vrntest::Sandbox::Read(copy), "for support\r\n");

  // A copy of the same length and date is left as it is.
  struct stat a, b;
  ASSERT_EQ(stat(copy.c_str(), &a), 0);
  ASSERT_TRUE(SaveStartupLogFile());
  ASSERT_EQ(stat(copy.c_str(), &b), 0);
  EXPECT_EQ(a.st_ino, b.st_ino);

  // A link in its place is replaced, its target untouched.
  const std::string victim = box.Write("victim.txt", "keep me");
  std::filesystem::remove(copy);
  std::filesystem::create_symlink(victim, copy);
  ASSERT_TRUE(SaveStartupLogFile());
  EXPECT_FALSE(std::filesystem::is_symlink(copy));
  EXPECT_EQ(vrntest::Sandbox::Read(copy), "for support\r\n");
  EXPECT_EQ(vrntest::Sandbox::Read(victim), "keep me");
}

TEST_F(StartupLogTest, UserIniLogAppendsHeadingAndIniLinesToTheFileOnly) {
  SetStartupLogPath(user, false);
  StartupLog("before");
  box.Write("user/User.Ini", "[Registry]\r\nScanForVrnCD=1\r\n\r\n[Install]\r\nScreenReader=0\r\n");
  UserIniLog("IniFile");
  StartupLog("after");
  EXPECT_EQ(FileText(), "before\r\nIniFile\r\n[Registry]\r\nScanForVrnCD=1\r\n\r\n[Install]\r\nScreenReader=0\r\nafter\r\n");
  EXPECT_EQ(gStartupLogList, (std::vector<std::string>{"before", "after"}));

  gUserDataPath = box.root() + "nowhere/";  // no log to append to: nothing happens
  UserIniLog("IniFile");
  EXPECT_FALSE(std::filesystem::exists(box.root() + "nowhere"));
}

}  // namespace
