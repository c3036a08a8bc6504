// The desktop part of the command sweep: the desktop files of tests/data/desktops loaded one
// after another by the real program and its own child-window manager, each window it makes
// reported, and the shutdown's save of the last one read back. Every window kind comes back;
// a window whose module is gone is left out, the rest load and one box names the modules it
// lacked; a list that names a version that is gone costs neither the window nor the desktop,
// and no file is put aside as damaged.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/sweepchecks.h"

namespace vrntest {

// The windows a "state" step reported: "kind module" per document window.
inline std::vector<std::string> ReportedWindows(const TSweepStep& s) {
  std::vector<std::string> out;
  std::istringstream lines(s.err);
  for (std::string line; std::getline(lines, line);) {
    const std::string tag = "VRN_TEST_STATE: window kind=";
    if (line.rfind(tag, 0) != 0) continue;
    const std::size_t kind = tag.size(), module = line.find(" module=");
    const std::size_t end = line.find(' ', module + 8);
    out.push_back(line.substr(kind, module - kind) + " " + line.substr(module + 8, end - module - 8));
  }
  return out;
}

// The box a desktop load shows for the windows it left out, as a step reports it.
inline std::string MissingModulesBox(const std::string& desktop, const std::string& modules) {
  return "Windows Not Restored | The desktop " + desktop +
         " has windows of modules that are not installed, so these were not opened: " + modules +
         ". Its other windows are open.";
}

inline void RunDesktopLoads(const std::string& name, const TSweepOptions& options) {
  TSweepRun run(name);
  const std::string ready = run.Prepare();
  ASSERT_TRUE(ready.empty()) << ready;
  const char* const files[] = {"AllKinds", "MissingModule", "GoneVersion", "NoteScrolled"};
  std::vector<std::string> steps;
  for (const char* f : files) {
    run.PlaceDesktop(std::string(f) + ".Usr");
    steps.push_back(std::string("desktop:") + f);
    steps.push_back("state");
  }
  const std::vector<TSweepStep> done = RunSweep(run, steps, options);
  ASSERT_EQ(done.size(), steps.size());
  for (std::size_t i = 0; i < done.size(); ++i) {
    const std::vector<std::string> boxes =
        i == 2 ? std::vector<std::string>{MissingModulesBox("MissingModule", "BARNES, NIV")} : std::vector<std::string>{};
    EXPECT_EQ(done[i].boxes, boxes) << done[i].text;
  }

  const std::vector<std::vector<std::string>> wanted = {
      {"ctVSN KJV", "ctSCH KJV", "ctXRF KJV", "ctNTS MHC", "ctNTS Greek", "ctIMG Image"},
      {"ctVSN KJV", "ctXRF KJV"},
      {"ctXRF KJV", "ctSCH KJV", "ctVSN KJV", "ctNTS MHC"},
      {"ctNTS Easton", "ctVSN KJV"}};
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    std::vector<std::string> got = ReportedWindows(done[2 * i + 1]);
    std::vector<std::string> want = wanted[i];
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want) << files[i];
  }
  // The windows left out are logged as such; no desktop went to the trash or beside itself.
  EXPECT_NE(done[2].log.find("ENV: Window not restored (module not installed): ctNTS"), std::string::npos) << done[2].log;
  EXPECT_NE(done[2].log.find("ENV: Window not restored (module not installed): ctVSN"), std::string::npos) << done[2].log;
  EXPECT_NE(done[4].log.find("Cross Reference Display: version 9 of the list is not installed"), std::string::npos)
      << done[4].log;
  for (const char* f : files) {
    EXPECT_TRUE(std::filesystem::exists(run.DesktopFolder() + f + ".Usr")) << f;
    EXPECT_FALSE(std::filesystem::exists(run.DesktopFolder() + f + ".Usr.bad")) << f;
  }
  const std::string trash = run.root() + "home/.local/share/Trash/files/";
  EXPECT_TRUE(!std::filesystem::exists(trash) || std::filesystem::is_empty(trash));
  // The last desktop, saved at the shutdown: its note window where the file put its scroll.
  // The position is the first character of the first visible line, so the line that held
  // character 40 comes back (its start, at or before 40), never past it.
  const std::string saved = Sandbox::Read(run.DesktopFolder() + "NoteScrolled.Usr");
  const std::size_t note = saved.find("NotePtr=Easton");
  ASSERT_NE(note, std::string::npos) << saved;
  const std::size_t at = saved.find("VertPosn=", note);
  ASSERT_NE(at, std::string::npos) << saved.substr(note, 400);
  const long position = std::atol(saved.c_str() + at + 9);
  EXPECT_GE(position, 0) << saved.substr(note, 400);
  EXPECT_LE(position, 40) << saved.substr(note, 400);
}

}  // namespace vrntest
