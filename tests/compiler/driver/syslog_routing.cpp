// labels: unit compiler compilergaps
// The System Tools log: severity routing to Tools.Log and Tools.Err, the "~" rule, the log box
// limit, header lines, failed writes, and the AutoEdit.Lst list.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>

#include "compiler/driver/syslog.h"
#include "compiler/driver/systemtools.h"
#include "support/compilerrecorders.h"

namespace {

using vrntest::CompilerFixture;

std::string Stamp(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[16];
  std::strftime(buf, sizeof buf, "%H:%M:%S", &tm);
  return buf;
}

class SysLogTest : public CompilerFixture {
 protected:
  std::string Log() { return Read(userData + "Tools.Log"); }
  std::string Err() { return Read(userData + "Tools.Err"); }
  std::string T() { return Stamp(hooks.rec.now) + " "; }
};

TEST_F(SysLogTest, SeverityDecidesTheFilesAndEveryLineReachesTheBox) {
  SysLogOpen();
  SysLog("info", kSysInfo);
  SysLog("header", kSysHeader);
  SysLog("warning", kSysWarning);
  SysLog("error", kSysError);
  SysLogClose();
  EXPECT_EQ(Log(), T() + "info\r\n" + T() + "header\r\n");
  EXPECT_EQ(Err(), T() + "header\r\n" + T() + "warning\r\n" + T() + "error\r\n");
  EXPECT_EQ(tools.SystemLog, (std::vector<std::string>{"info", "header", "warning", "error"}));
  ASSERT_FALSE(hooks.rec.boxShows.empty());
  EXPECT_EQ(hooks.rec.boxShows.back(), tools.SystemLog);
  EXPECT_GE(hooks.rec.pumps, 4);
}

TEST_F(SysLogTest, FilesAreAppendedAcrossOpenings) {
  box.Write("userdata/Tools.Log", "old\r\n");
  SysLogOpen();
  SysLog("new", kSysInfo);
  SysLogClose();
  SysLogOpen();
  SysLog("again", kSysInfo);
  SysLogClose();
  EXPECT_EQ(Log(), "old\r\n" + T() + "new\r\n" + T() + "again\r\n");
}

TEST_F(SysLogTest, TildeGoesToStatusLineAndFilesButNotTheBox) {
  SysLogOpen();
  SysLog("~Missing Before Verse 3", kSysWarning);
  SysLogClose();
  EXPECT_TRUE(tools.SystemLog.empty());
  EXPECT_EQ(tools.RunStatus, T() + "Missing Before Verse 3");
  ASSERT_FALSE(hooks.rec.status.empty());
  EXPECT_EQ(hooks.rec.status.back(), T() + "Missing Before Verse 3");
  EXPECT_EQ(Err(), T() + "Missing Before Verse 3\r\n");
}

TEST_F(SysLogTest, BoxHoldsAtMost101LinesDroppingTheOldest) {
  for (int i = 1; i <= 101; ++i) SysLog("line " + std::to_string(i), kSysInfo);
  ASSERT_EQ(tools.SystemLog.size(), 101u);
  EXPECT_EQ(tools.SystemLog.front(), "line 1");
  SysLog("line 102", kSysInfo);
  ASSERT_EQ(tools.SystemLog.size(), 101u);
  EXPECT_EQ(tools.SystemLog.front(), "line 2");
  EXPECT_EQ(tools.SystemLog.back(), "line 102");
}

TEST_F(SysLogTest, HeaderLinesOnOpening) {
  tools.FirstShow = true;
  tools.ModuleName = "KJV";
  SysLogOpen();
  SysLogOpen();  // the program-date line only once after the form was shown
  SysLogClose();
  std::tm tm{};
  localtime_r(&hooks.rec.now, &tm);
  char when[32];
  std::strftime(when, sizeof when, "%Y/%m/%d - %H:%M:%S", &tm);
  std::string moduleLines = T() + "===================================================== \r\n" + T() + "**** KJV " +
                            when + "\r\n";
  EXPECT_EQ(Err(), T() + "*** Tools Program Date: June 21, 2006\r\n" + moduleLines + moduleLines);
  EXPECT_EQ(Log(), T() + "*** Tools Program Date: June 21, 2006\r\n" + T() + " \r\n" + moduleLines + T() +
                       " \r\n" + moduleLines);
  EXPECT_FALSE(tools.FirstShow);
  // The box shows the same lines.
  const std::vector<std::string> module = {" ", "===================================================== ",
                                           std::string("**** KJV ") + when};
  std::vector<std::string> shown = {"*** Tools Program Date: June 21, 2006"};
  shown.insert(shown.end(), module.begin(), module.end());
  shown.insert(shown.end(), module.begin(), module.end());
  EXPECT_EQ(tools.SystemLog, shown);
}

TEST_F(SysLogTest, AFailedWriteClosesOnlyThatFileUntilTheNextOpening) {
  SysLogOpen();
  std::fclose(tools.ToolsLog);
  tools.ToolsLog = std::fopen((userData + "Tools.Log").c_str(), "rb");  // every write fails
  ASSERT_NE(tools.ToolsLog, nullptr);
  SysLog("header", kSysHeader);
  EXPECT_EQ(tools.ToolsLog, nullptr);
  ASSERT_NE(tools.ToolsErr, nullptr);
  SysLog("info", kSysInfo);
  SysLog("error", kSysError);
  EXPECT_EQ(tools.SystemLog, (std::vector<std::string>{"header", "info", "error"}));
  SysLogOpen();
  SysLog("back", kSysInfo);
  SysLogClose();
  EXPECT_EQ(Log(), T() + "back\r\n");
  EXPECT_EQ(Err(), T() + "header\r\n" + T() + "error\r\n");
}

TEST_F(SysLogTest, ALinkPlantedAsLogFileIsNotFollowed) {
  std::string victim = box.Write("victim.txt", "keep");
  ASSERT_EQ(::symlink(victim.c_str(), (userData + "Tools.Log").c_str()), 0);
  SysLogOpen();
  SysLog("info", kSysInfo);
  SysLogClose();
  EXPECT_EQ(Read(victim), "keep");
  EXPECT_EQ(tools.SystemLog.back(), "info");
}

TEST_F(SysLogTest, EditErrorLinesAndAutoEditListBytes) {
  AddEditError(23146, 7, "~Missing \"Before\" Verse");
  AddEditError(1, 12, "plain");
  EXPECT_EQ(tools.EditErrors, (std::vector<std::string>{"23146 7 \"Missing \x01" "Before\x01 Verse\"",
                                                         "1 12 \"plain\""}));
  ASSERT_TRUE(WriteAutoEditList(tools.EditErrors));
  EXPECT_EQ(Read(userData + "AutoEdit.Lst"), "23146 7 \"Missing \x01" "Before\x01 Verse\"\r\n1 12 \"plain\"\r\n");
  DeleteAutoEditList();
  EXPECT_EQ(::access((userData + "AutoEdit.Lst").c_str(), F_OK), -1);
}

TEST(SysLogWithoutDialog, DoesNothingAndDoesNotCrash) {
  ASSERT_EQ(gSystemTools, nullptr);
  SysLog("nobody listens", kSysError);
  SysLogOpen();
  SysLogClose();
  SysStatus("status");
  AddEditError(1, 1, "x");
}

}  // namespace
