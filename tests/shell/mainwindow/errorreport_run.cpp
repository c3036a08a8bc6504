// labels: integration audio
// Help > Submit Error Report in the assembled program, with the desktop's opener stood in by
// small programs on the PATH: one that finds no program for web pages (as xdg-open does on a
// desktop without a browser) and none at all. The user is told that the page was not opened,
// and why in the user's words (not xdg-open's own), in a box of the program's; the program goes on and ends cleanly.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "support/programrun.h"
#include "support/sandbox.h"

namespace {

namespace fs = std::filesystem;

const std::string& CompiledKjv() {
  static std::string folder;
  if (folder.empty()) {
    std::string failure;
    folder = vrntest::CompileKjvOnce("errorreport", failure);
    if (!failure.empty()) ADD_FAILURE() << failure;
  }
  return folder;
}

TEST(ErrorReportRun, APageThatDoesNotOpenIsSaidWithItsReason) {
  ASSERT_FALSE(CompiledKjv().empty());
  vrntest::Sandbox box;
  const std::string program = vrntest::CopyProgramWithKjv(box.root(), CompiledKjv());
  const std::string page = "https://www.vorlan.test/submit.html";
  // xdg-open as a desktop without a browser has it: its message and exit code 3.
  const std::string opener = box.Write("opener/xdg-open", "#!/bin/sh\n"
                                                          "echo \"xdg-open: no method available for opening '$1'\" >&2\n"
                                                          "exit 3\n");
  ::chmod(opener.c_str(), 0755);
  box.Dir("none");
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
  struct Case {
    const char* name;
    std::string path, box;
  } cases[] = {
      {"no browser", box.root() + "opener:" + path,
       "VRN_TEST_BOX: Vorlan Bible | The error report page " + page + " could not be opened: no program that opens it "
       "was found."},
      {"no opener", box.root() + "none",
       "VRN_TEST_BOX: Vorlan Bible | The error report page " + page + " could not be opened: the program that opens "
       "web pages and documents (xdg-open) could not be started."},
  };
  std::vector<pid_t> started;
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string ready = box.root() + "ready";
    fs::remove(ready);
    vrntest::ProgramProcess p = vrntest::SpawnProgram(
        {program + "Vrn"},
        vrntest::ProgramEnvironment({"VRN_TEST_READY_FILE=" + ready, "VRN_TEST_MODAL=enter", "VRN_TEST_COMMAND=104",
                                     "PATH=" + c.path}),
        box.root() + "stderr" + std::to_string(++run) + ".txt");
    ASSERT_GT(p.pid, 0);
    started.push_back(p.pid);
    ASSERT_TRUE(vrntest::WaitForFile(p, ready, 180)) << vrntest::Sandbox::Read(p.err);
    // The box naming the page (a first start shows its own boxes before it).
    const std::string pageBox = "VRN_TEST_BOX: Vorlan Bible | The error report page ";
    std::string err;
    for (int i = 0; i < 300 && err.find(pageBox) == std::string::npos; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      err = vrntest::Sandbox::Read(p.err);
    }
    // The box whole.
    const std::size_t at = err.find(pageBox);
    ASSERT_NE(at, std::string::npos) << err;
    const std::string line = err.substr(at, err.find('\n', at) - at);
    EXPECT_EQ(line, c.box);
    EXPECT_FALSE(vrntest::Reap(p, false)) << "the program goes on";
    vrntest::SignalChild(p, SIGTERM);
    EXPECT_EQ(vrntest::WaitExit(p, 60), 0) << vrntest::Sandbox::Read(p.err);
  }
  vrntest::KillLeftovers(started);
}

}  // namespace
