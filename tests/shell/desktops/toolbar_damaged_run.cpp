// labels: integration hardening shell desktops
// A damaged tool bar in the real program: the start-up loads the user's desktop with tool-bar
// lines naming functions that no longer exist and shows message 125 once, however many lines
// are damaged (not once per line and again for the file, nor again in the start-up's early
// pass); a damaged one of the twelve gives the tool bar its defaults, a damaged button past
// them is dropped. The desktop saved at the end shows what the load made of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "foundation/vrntypes.h"
#include "support/programrun.h"
#include "support/sandbox.h"

namespace {

namespace fs = std::filesystem;
using vrntest::Sandbox;

const char kBox[] = "VRN_TEST_MODAL: MessageDialog | Obsolete Tool Bar [ErrorObsoleteToolBar]";

TStringList Lines(const std::string& bytes) {
  TStringList out;
  for (std::size_t start = 0; start < bytes.size();) {
    std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) end = bytes.size();
    out.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return out;
}

TStringList ToolBar(const TStringList& desktop) {
  TStringList keys;
  for (const std::string& l : desktop)
    if (l.rfind("FunctionKey=", 0) == 0) keys.push_back(l);
  return keys;
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(ToolBarDamagedRun, OneMessageForADamagedToolBar) {
  std::string failure;
  const std::string kjv = vrntest::CompileKjvOnce("desktop", failure);
  ASSERT_TRUE(failure.empty()) << failure;
  Sandbox box;
  const std::string root = box.root();
  const std::string program = vrntest::CopyProgramWithKjv(root, kjv);
  std::vector<pid_t> started;
  int run = 0;
  // One start up to the ready point, ended by SIGTERM (which saves the desktop); its stderr.
  auto start = [&] {
    const std::string ready = root + "ready", err = root + "stderr" + std::to_string(++run) + ".txt";
    fs::remove(ready);
    vrntest::ProgramProcess p = vrntest::SpawnProgram(
        {program + "Vrn"}, vrntest::ProgramEnvironment({"VRN_TEST_READY_FILE=" + ready, "VRN_TEST_MODAL=enter"}), err);
    started.push_back(p.pid);
    EXPECT_TRUE(vrntest::WaitForFile(p, ready, 240)) << Sandbox::Read(err);
    vrntest::SignalChild(p, SIGTERM);
    EXPECT_EQ(vrntest::WaitExit(p, 60), 0) << Sandbox::Read(err);
    return Sandbox::Read(err);
  };

  // The first start makes the user's desktop from the template: its tool bar is sound.
  EXPECT_EQ(Count(start(), kBox), 0);
  std::string desk;
  for (const auto& e : fs::recursive_directory_iterator(root + "home"))
    if (e.path().filename() == "Vorlan Bible DeskTop.Usr") desk = e.path().string();
  ASSERT_FALSE(desk.empty());
  const TStringList shipped = Lines(Sandbox::Read(desk));
  const TStringList defaults = ToolBar(shipped);
  ASSERT_EQ(defaults.size(), 12u);

  struct Case {
    const char* what;
    std::vector<int> damaged;  // tool-bar lines (0-11) naming no function
    bool extraButton;          // a thirteenth button naming no function
    bool namesTheFile;         // the message names the file (the tool bar reset), else the line
  };
  // Each time the tool bar saved is the default one again.
  const Case cases[] = {
      {"one of the twelve", {1}, false, true},
      {"three lines", {0, 5}, true, true},
      {"a button past the twelve", {}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TStringList lines = Lines(Sandbox::Read(desk));
    int key = 0;
    std::size_t lastButtonLine = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].rfind("FunctionKey=", 0) == 0) {
        if (std::find(c.damaged.begin(), c.damaged.end(), key) != c.damaged.end())
          lines[i] = "FunctionKey=ViewNoSuchThing" + std::to_string(key);
        ++key;
      }
      if (lines[i].rfind("Function", 0) == 0) lastButtonLine = i;
    }
    if (c.extraButton) lines.insert(lines.begin() + static_cast<long>(lastButtonLine) + 1, "FunctionKey=UtilitiesGone");
    std::string bytes;
    for (const std::string& l : lines) bytes += l + "\r\n";
    std::ofstream(desk, std::ios::binary | std::ios::trunc) << bytes;

    const std::string err = start();
    EXPECT_EQ(Count(err, kBox), 1) << err;
    const std::size_t text = err.find("VRN_TEST_BOX: Obsolete Tool Bar [ErrorObsoleteToolBar] | ");
    ASSERT_NE(text, std::string::npos) << err;
    const std::string shown = err.substr(text, err.find('\n', text) - text);
    EXPECT_NE(shown.find(c.namesTheFile ? desk : std::string("FunctionKey=UtilitiesGone")), std::string::npos) << shown;
    EXPECT_EQ(ToolBar(Lines(Sandbox::Read(desk))), defaults);
    EXPECT_EQ(Count(err, "Incorrect message type"), 0);
  }
  vrntest::KillLeftovers(started);
}

}  // namespace
