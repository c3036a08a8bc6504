// labels: unit compiler compilergaps
// The System Tools driver: tool table, run steps, fault handling, Cancel and Exit, batch files
// and the up-to-date test.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "compiler/driver/batch.h"
#include "compiler/driver/syslog.h"
#include "foundation/messages/errors.h"
#include "foundation/vrntypes.h"
#include "support/compilerrecorders.h"

namespace {

namespace fs = std::filesystem;
using vrntest::CompilerFixture;

class DriverTest : public CompilerFixture {
 protected:
  void SetUp() override {
    CompilerFixture::SetUp();
    gPowerUser = true;
    src = box.Dir("src");
    dst = box.Dir("dst");
    work = box.Dir("work");
    ctl = box.Dir("ctl");
  }
  void TearDown() override {
    ResetToolRoutines();
    gPowerUser = false;
    CompilerFixture::TearDown();
  }
  // Prepares and shows the dialog for a tool with the given control parameters.
  void Ready(int tool, const std::string& parms, const std::string& destination = "") {
    hooks.rec.remembered = {src, destination.empty() ? dst : destination, "", parms, ctl};
    Prepare(tools, tool, 0, false);
    Show(tools);
    tools.WorkingPath = work;
  }
  // Records each call of a routine slot: the module, destination and work folder it saw.
  void Record(const std::string& slot, bool answer = true) {
    SetToolRoutine(slot, [this, slot, answer] {
      calls.push_back(slot + " " + gSystemTools->ModuleName + " " + gSystemTools->DestinationDir);
      workDirs.push_back(gSystemTools->WorkingDir);
      return answer;
    });
  }
  bool BoxHas(const std::string& line) const {
    return std::find(tools.SystemLog.begin(), tools.SystemLog.end(), line) != tools.SystemLog.end();
  }
  std::string src, dst, work, ctl;
  std::vector<std::string> calls, workDirs;
};

TEST(ToolTable, NamesAsTheProgramShowsThem) {
  EXPECT_STREQ(kToolTable[0].DisplayName, "*");
  EXPECT_STREQ(kToolTable[9].DisplayName, "*Check Module");
  EXPECT_STREQ(kToolTable[14].DisplayName, "Create Module Unqiue Word List");
  EXPECT_STREQ(kToolTable[19].DisplayName, "Convent Bible Text to Old Format");
  EXPECT_STREQ(kToolTable[15].BatchName, "ConvertASCII2ANSI");
  EXPECT_STREQ(kToolTable[6].BatchName, "");
  EXPECT_STREQ(kToolTable[8].BatchName, "");
}

TEST_F(DriverTest, PrepareSetsCaptionCheckOnlyAndDeletesAutoEditList) {
  box.Write("userdata/AutoEdit.Lst", "old");
  Ready(9, "KJV");
  EXPECT_EQ(tools.Caption, "System Tools - *Check Module");
  EXPECT_TRUE(tools.CheckOnly);
  EXPECT_FALSE(fs::exists(userData + "AutoEdit.Lst"));
  Prepare(tools, 12, 0, false);
  EXPECT_EQ(tools.Caption, "System Tools - Convert Html/Xml to Vrn <" + src + ">");
}

TEST_F(DriverTest, TooLittleFreeSpaceStopsTheRun) {
  struct Case {
    std::int64_t workMB, destMB;
    const char* message;
  };
  for (const Case& c : {Case{150, 1000, "Insufficient Free Working Space, Minimum 200 MB Required."},
                        Case{1000, 50, "Insufficient Free Destination Space, Minimum 50 MB Required."}}) {
    calls.clear();
    tools.SystemLog.clear();
    Record("BuildNotes");
    Ready(4, "KJV");
    hooks.rec.freeKB = {{work, c.workMB * 1024}, {dst, c.destMB * 1024}};
    EXPECT_FALSE(::Run());
    ASSERT_FALSE(tools.SystemLog.empty());  // after the header lines of the opened logs
    EXPECT_EQ(tools.SystemLog.back(), c.message);
    EXPECT_TRUE(calls.empty());
  }
}

TEST_F(DriverTest, BelowPowerUserBuildModuleRunsNothing) {
  gPowerUser = false;
  Record("BuildModule");
  Ready(1, "KJV");
  ::Run();
  EXPECT_TRUE(calls.empty());
  // The run's header lines, then only the end of the run.
  ASSERT_GE(tools.SystemLog.size(), 2u);
  EXPECT_EQ(tools.SystemLog.back(), "Process Completed");
  EXPECT_EQ(tools.SystemLog[tools.SystemLog.size() - 2].rfind("**** KJV ", 0), 0u);
}

TEST_F(DriverTest, RunUsesAPrivateWorkFolderAndRemovesIt) {
  SetToolRoutine("BuildModule", [this] {
    workDirs.push_back(gSystemTools->WorkingDir);
    struct stat s{};
    EXPECT_EQ(::stat(gSystemTools->WorkingDir.c_str(), &s), 0);
    EXPECT_EQ(s.st_mode & 0777, 0700u);
    box.Write(gSystemTools->WorkingDir.substr(box.root().size()) + "KJV", "scratch");
    return true;
  });
  Ready(1, "KJV NoCheck");
  EXPECT_TRUE(::Run());
  ASSERT_EQ(workDirs.size(), 1u);
  EXPECT_EQ(workDirs[0].rfind(work, 0), 0u);
  EXPECT_FALSE(fs::exists(workDirs[0]));
  EXPECT_TRUE(tools.NoCheck);
  EXPECT_FALSE(tools.NoNumbers);
  EXPECT_EQ(tools.DestinationDir, dst);
  EXPECT_EQ(hooks.rec.remembered.controlParms, "KJV NoCheck");
  EXPECT_EQ(tools.SystemLog.back(), "Process Completed");
}

TEST_F(DriverTest, AnInvalidModuleNameRunsNothing) {
  for (const char* name : {"../etc", "a/b", "K$V"}) {
    calls.clear();
    Record("BuildModule");
    Ready(1, name);
    EXPECT_FALSE(::Run());
    EXPECT_TRUE(calls.empty()) << name;
    EXPECT_TRUE(BoxHas(std::string("Invalid Module Name: ") + name)) << name;
  }
}

TEST_F(DriverTest, ARaisedErrorIsLoggedAndTheRunCleansUp) {
  SetToolRoutine("BuildModule", [this] {
    workDirs.push_back(gSystemTools->WorkingDir);
    Signal("Tokenize:ReadLine - broken");
    return true;
  });
  Ready(1, "KJV");
  EXPECT_FALSE(::Run());
  EXPECT_TRUE(BoxHas("Tokenize:ReadLine - broken"));
  EXPECT_EQ(tools.SystemLog.back(), "Process Completed");
  ASSERT_EQ(workDirs.size(), 1u);
  EXPECT_FALSE(fs::exists(workDirs[0]));
  EXPECT_EQ(hooks.rec.engineCalls.back(), "FreeCompileDataSet");
  EXPECT_TRUE(tools.ExitEnabled);
  EXPECT_FALSE(tools.Running);
}

TEST_F(DriverTest, ACheckLeavesVersionDatAsItWasOnEveryExit) {
  for (bool raise : {false, true}) {
    std::string dat = box.Write("dst/Version.Dat", std::string("\x01\x02header\x00\xff", 10));
    SetToolRoutine("BuildModule", [&] {
      vrntest::Sandbox::Read(dat);
      box.Write("dst/Version.Dat", "rewritten");
      if (raise) Signal("boom");
      return true;
    });
    Ready(9, "KJV");
    ::Run();
    EXPECT_EQ(Read(dat), std::string("\x01\x02header\x00\xff", 10)) << raise;
    EXPECT_FALSE(fs::exists(dst + "Version.$$$"));
  }
}

TEST_F(DriverTest, MissingDestinationAsksAndNoRunsNothing) {
  for (int answer : {7, 6}) {
    calls.clear();
    hooks.rec.questions.clear();
    hooks.rec.answers = {answer};
    Record("CreateConfigurationSummary");
    Ready(3, "KJV", box.root() + "nowhere");
    ::Run();
    ASSERT_EQ(hooks.rec.questions.size(), 1u);
    EXPECT_EQ(hooks.rec.questions[0], "No Directory|Destination Directory not Found: " + box.root() + "nowhere/");
    EXPECT_EQ(calls.size(), answer == 6 ? 1u : 0u);
  }
  // A module build makes its destination itself (beside it, then renamed into place): only
  // the folders above it are made, without a question.
  calls.clear();
  hooks.rec.questions.clear();
  Record("BuildModule");
  Ready(1, "KJV", box.root() + "new/Modules/KJV");
  ::Run();
  EXPECT_TRUE(hooks.rec.questions.empty());
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_TRUE(fs::is_directory(box.root() + "new/Modules"));
}

TEST_F(DriverTest, EmptySlotsSaySoAndCompileNotesStopsOnACriticalError) {
  SetToolRoutine("CompressImages", {});  // every tool has its routine; an emptied slot reports
  Ready(5, "KJV");
  ::Run();
  EXPECT_TRUE(BoxHas("Compress Images - this tool has no routine"));
  SetToolRoutine("BuildNotes", [] {
    gSystemTools->CriticalError = true;
    return true;
  });
  Record("BuildModule");
  Ready(4, "KJV");
  EXPECT_FALSE(::Run());
  EXPECT_TRUE(BoxHas("Critical Error. Module NOT COMPILED"));
  EXPECT_TRUE(calls.empty());
}

TEST_F(DriverTest, ASecondCancelDuringARunOnlyRecordsTheClose) {
  SetToolRoutine("BuildModule", [this] {
    Cancel();
    Cancel();
    EXPECT_EQ(gSystemTools, &tools);  // still on the stack
    return true;
  });
  Ready(1, "KJV");
  ::Run();
  EXPECT_TRUE(BoxHas("Operation Cancelled"));
  EXPECT_TRUE(tools.Closed);
  EXPECT_EQ(gSystemTools, nullptr);
}

TEST_F(DriverTest, ASecondCancelOutsideARunExitsAndExitWritesTheEditList) {
  Ready(0, "KJV");
  AddEditError(5, 9, "bad \"x\"");
  Cancel();
  EXPECT_FALSE(tools.Closed);
  Cancel();
  EXPECT_TRUE(tools.Closed);
  EXPECT_EQ(gSystemTools, nullptr);
  EXPECT_EQ(Read(userData + "AutoEdit.Lst"), "5 9 \"bad \x01x\x01\"\r\n");
}

class BatchTest : public DriverTest {};

TEST_F(BatchTest, PatternsExpandInNameOrderAndLinesAreAnnotated) {
  box.Write("ctl/KJV2.def", "");
  box.Write("ctl/KJV.def", "");
  box.Write("ctl/Batch.Run",
            "* a comment\r\nBuildModule KJV*\r\nNoSuchTool KJV\r\nBuildModule NIV\r\nBuildModule ../x*\r\n");
  box.Dir("dst/KJV");
  box.Dir("dst/KJV2");
  Record("BuildModule");
  Ready(1, "batch", dst + "$/");
  ::Run();
  EXPECT_EQ(calls, (std::vector<std::string>{"BuildModule KJV " + dst + "KJV/", "BuildModule KJV2 " + dst + "KJV2/"}));
  EXPECT_EQ(tools.SystemLog, (std::vector<std::string>{"BuildModule KJV", "BuildModule KJV2",
                                                        "NoSuchTool KJV ***Batch Command Invalid: NoSuchTool"}));
  EXPECT_EQ(hooks.rec.remembered.destination, dst + "$/");
  EXPECT_EQ(hooks.rec.remembered.controlParms, "batch");
  EXPECT_FALSE(tools.BatchRun);
}

TEST_F(BatchTest, ANamedFileMissingDestinationAndInvalidPattern) {
  box.Write("ctl/KJV.def", "");
  box.Write("ctl/other.run", "BuildModule KJV\r\nBuildModule ../x*\r\n");
  Record("BuildModule");
  Ready(1, "batch other.run", box.root() + "gone/$/");
  ::Run();
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(tools.SystemLog, (std::vector<std::string>{"BuildModule KJV ***Destination Directory Invalid " +
                                                        box.root() + "gone/KJV/"}));
  Ready(1, "batch missing.run");
  ::Run();
  EXPECT_TRUE(tools.SystemLog.empty());  // the box shows the empty list
  SysLogClose();
  EXPECT_NE(Read(userData + "Tools.Err").find("Batch Load Path not found: missing.run"), std::string::npos);
}

TEST_F(BatchTest, InvalidPatternIsLogged) {
  box.Write("ctl/Batch.Run", "BuildModule ../x*\r\n");
  Ready(1, "batch");
  tools.ControlPath = ctl;
  ProcessBatch("");
  EXPECT_TRUE(tools.SystemLog.empty());
  // the log files got it
  SysLogClose();
  EXPECT_NE(Read(userData + "Tools.Err").find("Invalid Module Name: ../x*"), std::string::npos);
}

TEST_F(DriverTest, IsModuleToBeCompiledForCompileNotes) {
  Ready(4, "NOTE");
  EXPECT_TRUE(IsModuleToBeCompiled("NOTE"));  // unknown to the catalogue
  hooks.rec.activeModules = {"NOTE"};
  EXPECT_TRUE(IsModuleToBeCompiled("NOTE"));  // no Text.Dat
  std::string note = box.Write("src/NOTE.1", "x");
  std::string text = box.Write("dst/Text.Dat", "x");
  hooks.rec.noteFiles = {note};
  auto now = fs::file_time_type::clock::now();
  fs::last_write_time(note, now - std::chrono::hours(2));
  fs::last_write_time(text, now - std::chrono::hours(1));
  EXPECT_FALSE(IsModuleToBeCompiled("NOTE"));
  fs::last_write_time(note, now);
  EXPECT_TRUE(IsModuleToBeCompiled("NOTE"));
  Prepare(tools, 1, 0, false);
  hooks.rec.noteFiles.clear();
  EXPECT_TRUE(IsModuleToBeCompiled("NOTE"));
}

}  // namespace
