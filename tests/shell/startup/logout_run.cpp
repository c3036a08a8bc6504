// labels: integration startup shell editor hardening
// A logout (SIGTERM) or Ctrl+C (SIGINT) ends the real program in a sandbox whatever it is
// doing: with the editor open on a text file with typed text, and with a form open over it,
// the program ends in order (exit 0, the catalogue saved), the typed text is kept whole as a
// recovery copy in the user data folder's Recovered/, the start-up log names it, the file the
// editor had open is as it was, and the next start (once) tells the user where the text was
// kept. A verse list typed into the verse-list form is kept there too.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "support/compiledkjv.h"
#include "support/programrun.h"
#include "support/sandbox.h"

namespace {

namespace fs = std::filesystem;
using Process = vrntest::ProgramProcess;

const std::string& CompiledKjv() { return vrntest::CompiledKjvNamed("startup"); }

class LogoutRun : public ::testing::Test {
 protected:
  vrntest::Sandbox box;
  std::string program, ready, document;
  std::vector<pid_t> started;
  const std::string text = "First line.\r\nSecond line.\r\n";

  void SetUp() override {
    ASSERT_FALSE(CompiledKjv().empty());
    program = vrntest::CopyProgramWithKjv(box.root(), CompiledKjv());
    ready = box.root() + "ready";
    document = box.Write("home/Plan.Txt", text);
  }
  void TearDown() override { vrntest::KillLeftovers(started); }

  Process Start(const std::vector<std::string>& env) {
    std::vector<std::string> all = {"VRN_TEST_READY_FILE=" + ready, "VRN_TEST_MODAL=enter"};
    all.insert(all.end(), env.begin(), env.end());
    Process p = vrntest::SpawnProgram({program + "Vrn"}, vrntest::ProgramEnvironment(all),
                                      box.root() + "stderr" + std::to_string(started.size() + 1) + ".txt");
    EXPECT_GT(p.pid, 0);
    started.push_back(p.pid);
    return p;
  }
  // Waits until the program's stderr holds the line; false when it ended first.
  static bool WaitForLine(Process& p, const std::string& line) {
    for (int i = 0; i < 1800; ++i) {
      if (vrntest::Sandbox::Read(p.err).find(line) != std::string::npos) return true;
      if (vrntest::Reap(p, false)) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
  std::string UserData() const {
    for (const auto& e : fs::recursive_directory_iterator(box.root() + "home"))
      if (e.path().filename() == "Startup.Log") return e.path().parent_path().string() + "/";
    return "";
  }
  std::vector<std::string> Recovered() const {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(UserData() + "Recovered", ec))
      if (e.path().filename() != "Kept.Lst") files.push_back(e.path().string());
    return files;
  }
  // The "kept" boxes a start shows: the program started, its window ready, ended again.
  std::vector<std::string> KeptBoxesOfAStart() {
    fs::remove(ready);
    Process p = Start({});
    EXPECT_TRUE(vrntest::WaitForFile(p, ready, 180)) << vrntest::Sandbox::Read(p.err);
    vrntest::SignalChild(p, SIGTERM);
    EXPECT_EQ(vrntest::WaitExit(p, 60), 0) << vrntest::Sandbox::Read(p.err);
    std::vector<std::string> boxes;
    const std::string err = vrntest::Sandbox::Read(p.err);
    const std::string head = "VRN_TEST_BOX: Your Work Was Kept | ";
    for (std::size_t b = 0, e; (e = err.find('\n', b)) != std::string::npos; b = e + 1)
      if (err.compare(b, head.size(), head) == 0) boxes.push_back(err.substr(b + head.size(), e - b - head.size()));
    return boxes;
  }
  static std::string KeptText(const std::string& file) {
    return "When the program was last ended, what had not been saved was kept for you: " + file;
  }
};

TEST_F(LogoutRun, TheEditorsTypedTextIsKeptAndTheProgramEnds) {
  const struct {
    int signal;
    std::string steps;  // after the editor was opened and typed into
    std::vector<std::string> env;
  } cases[] = {
      {SIGTERM, "", {}},
      // A form shown over the editor, as long as the hooks let one stay.
      {SIGINT, ";menu:8", {"VRN_TEST_SETTLE=5000"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.signal);
    fs::remove_all(UserData() + "Recovered");
    fs::remove(ready);
    std::vector<std::string> env = c.env;
    env.push_back("VRN_TEST_COMMAND=menu:8 type=" + document + " keep;type:Typed words.;key:Return" + c.steps);
    Process p = Start(env);
    ASSERT_TRUE(vrntest::WaitForFile(p, ready, 180)) << vrntest::Sandbox::Read(p.err);
    const std::string last = c.steps.empty() ? "VRN_TEST_STEPS: done" : "VRN_TEST_STEP: begin 4 menu:8";
    ASSERT_TRUE(WaitForLine(p, last)) << vrntest::Sandbox::Read(p.err);
    vrntest::SignalChild(p, c.signal);
    EXPECT_EQ(vrntest::WaitExit(p, 60), 0) << vrntest::Sandbox::Read(p.err);
    EXPECT_EQ(vrntest::Sandbox::Read(document), text);
    const std::vector<std::string> kept = Recovered();
    ASSERT_EQ(kept.size(), 1u) << vrntest::Sandbox::Read(p.err);
    EXPECT_EQ(fs::path(kept[0]).filename().string().rfind("Plan_Txt-", 0), 0u) << kept[0];
    EXPECT_EQ(vrntest::Sandbox::Read(kept[0]), "Typed words.\r\n" + text);
    const std::string log = vrntest::Sandbox::Read(UserData() + "Startup.Log");
    EXPECT_NE(log.find("\r\nEditor: the unsaved text of " + document + " was kept in " + kept[0] + "\r\n"),
              std::string::npos)
        << log;
    // The next start says where, once; the one after it says nothing.
    EXPECT_EQ(KeptBoxesOfAStart(), std::vector<std::string>{KeptText(kept[0])});
    EXPECT_EQ(KeptBoxesOfAStart(), std::vector<std::string>{});
  }
}

// The main window's close as the window manager asks it (Alt+F4) with the editor open is
// refused with message 138 and ends nothing; the user types on, and the editor's own Exit
// (question 298 Yes) saves and closes the editor only: the program runs on until a logout ends it,
// with nothing left to keep.
TEST_F(LogoutRun, ARefusedCloseLeavesTheProgramRunningAfterTheEditorCloses) {
  Process p = Start({"VRN_TEST_COMMAND=menu:8 type=" + document +
                     " keep;type:Typed words.;key:Return;close;type:More.;key:Ctrl+Y keep"});
  ASSERT_TRUE(vrntest::WaitForFile(p, ready, 180)) << vrntest::Sandbox::Read(p.err);
  ASSERT_TRUE(WaitForLine(p, "VRN_TEST_STEPS: done")) << vrntest::Sandbox::Read(p.err);
  std::this_thread::sleep_for(std::chrono::seconds(3));
  ASSERT_FALSE(vrntest::Reap(p, false)) << "the program ended\n" << vrntest::Sandbox::Read(p.err);
  const std::string err = vrntest::Sandbox::Read(p.err);
  EXPECT_NE(err.find(" | Close the editor before you end the program.\n"), std::string::npos) << err;
  EXPECT_NE(err.find(" close | "), std::string::npos) << err;
  EXPECT_NE(err.find("| refused\n"), std::string::npos) << err;
  EXPECT_EQ(vrntest::Sandbox::Read(document), "Typed words.\r\nMore." + text);
  vrntest::SignalChild(p, SIGTERM);
  EXPECT_EQ(vrntest::WaitExit(p, 60), 0) << vrntest::Sandbox::Read(p.err);
  EXPECT_TRUE(Recovered().empty());
}

// The verse list typed into the verse-list form (a file form open over it) is kept when a
// logout ends the program, and the next start says where.
TEST_F(LogoutRun, TheVerseListBeingEditedIsKept) {
  fs::remove(ready);
  Process p = Start({"VRN_TEST_SETTLE=6000", "VRN_TEST_COMMAND=menu:9 do=type:TxtBox:Joh 3:16|click:CmdAdd|click:CmdLoad"});
  ASSERT_TRUE(vrntest::WaitForFile(p, ready, 180)) << vrntest::Sandbox::Read(p.err);
  ASSERT_TRUE(WaitForLine(p, "VRN_TEST_ACTION: VerseLst | click:CmdAdd")) << vrntest::Sandbox::Read(p.err);
  std::this_thread::sleep_for(std::chrono::milliseconds(2000));  // the file form opened over it
  vrntest::SignalChild(p, SIGTERM);
  EXPECT_EQ(vrntest::WaitExit(p, 60), 0) << vrntest::Sandbox::Read(p.err);
  const std::vector<std::string> kept = Recovered();
  ASSERT_EQ(kept.size(), 1u) << vrntest::Sandbox::Read(UserData() + "Startup.Log");
  EXPECT_EQ(fs::path(kept[0]).filename().string().rfind("VerseList-", 0), 0u) << kept[0];
  EXPECT_EQ(vrntest::Sandbox::Read(kept[0]), "\r\n# Joh 3:16\r\n");
  EXPECT_EQ(KeptBoxesOfAStart(), std::vector<std::string>{KeptText(kept[0])});
}

}  // namespace
