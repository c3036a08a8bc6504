// The menu part of the command sweep: every command value of the menu table that has a
// handler, through its menu item (its handler where the item is disabled), and every item
// without a value that has one, in one program start per answer; File > Exit and Reset
// Program end the program, so they come last, each followed by a fresh start.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/vrntypes.h"
#include "shell/mainwindow/menutable.h"
#include "support/formtests.h"
#include "support/sweepchecks.h"

namespace vrntest {

inline std::vector<std::string> MenuSweepSteps(const std::string& answer) {
  std::vector<std::string> steps, last;
  for (const TMenuCommand& c : MenuCommandTable()) {
    if (std::string(c.handler).empty()) continue;
    const std::string step = "menu:" + std::to_string(c.value) + answer;
    // Projector mode changes the whole window; the commands that end the program last, in
    // this order: Exit, then the two that reset the catalogue.
    if (c.value == miViewApplyProjectorOptions || c.value == miFileExit || c.value == miToolsReconfigureSystem ||
        c.value == miToolsResetProgram)
      last.push_back(step);
    else
      steps.push_back(step);
  }
  std::sort(last.begin(), last.end(), [](const std::string& a, const std::string& b) {
    const auto rank = [](const std::string& s) {
      const int v = std::atoi(s.c_str() + 5);
      return v == miViewApplyProjectorOptions ? 0 : v == miFileExit ? 1 : v == miToolsReconfigureSystem ? 2 : 3;
    };
    return rank(a) < rank(b);
  });
  for (const TMenuNode& n : MenuTreeNodes())
    if (n.handler && std::string(n.handler).size() > 0 && !(n.flags & kNodeSeparator) && !FindMenuCommandByItem(n.item))
      steps.push_back("named:" + std::string(n.item) + answer);
  steps.insert(steps.end(), last.begin(), last.end());
  return steps;
}

inline TSweepRules MenuSweepRules(const std::string& answer) {
  TSweepRules rules;
  rules.closers = {"menu:" + std::to_string(miFileExit)};
  // What rightly shows nothing in the sandbox's windows.
  rules.inPlace = {
      {"menu:" + std::to_string(miEditCut), "the document windows are read-only and nothing is selected"},
      {"menu:" + std::to_string(miEditCopy), "nothing is selected to copy"},
      {"menu:" + std::to_string(miEditPaste), "the document windows are read-only"},
      {"menu:" + std::to_string(miWindowArrangeIcons), "no window is minimised"},
      // On its first note the active notes window has none before it.
      {"menu:" + std::to_string(miViewPrevious), "the active window is at its first entry"},
  };
  // Answered Yes or OK, Reset Program and Reconfigure System reset the program and end it.
  if (answer != " escape")
    for (int v : {miToolsResetProgram, miToolsReconfigureSystem}) rules.closers.insert("menu:" + std::to_string(v));
  return rules;
}

// Runs the menu part with the answer (" enter" or " escape"); pictures of the Enter run in
// <build>/screenshots/commands/menu/ unless the options name another folder.
inline void RunMenuSweep(const std::string& name, const std::string& answer, TSweepOptions o = {}) {
  TSweepRun run(name);
  const std::string ready = run.Prepare();
  ASSERT_TRUE(ready.empty()) << ready;
  if (answer == " enter" && o.shots.empty()) o.shots = ScreenshotFolder("commands/menu");
  const std::vector<std::string> steps = MenuSweepSteps(answer);
  const std::vector<TSweepStep> done = RunSweep(run, steps, o, MenuSweepRules(answer));
  // Every step ran (a start that stopped early leaves steps out).
  std::set<std::string> ran;
  for (const TSweepStep& s : done) ran.insert(s.text);
  for (const std::string& s : steps) EXPECT_TRUE(ran.count(s)) << s << " did not run";
  // On a window system every form and window a command opens lies inside the screen's work
  // area, each text of it whole and no control over its group's frame.
  if (o.xcb || !o.display.empty())
    for (const TSweepStep& s : done)
      for (const std::string& c : s.clipped) ADD_FAILURE() << s.text << ": not shown whole: " << c;
  std::printf("menu sweep%s: %zu steps\n", answer.c_str(), done.size());
}

}  // namespace vrntest
