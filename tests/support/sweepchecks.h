// What one step of the command sweep must show to pass: the program came back from it (or
// it is a command that ends the program and the program ended with 0), nothing forbidden in
// its standard error and its start-up log lines, every message box with a body a user can
// read, no form text with an insert left unexpanded, no form whose window flags changed once
// shown or with the keyboard's focus on a disabled control, and something a user can see: a form
// or window opened (any objectName), a box of the message file, or a change of the main window's
// state.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/sweeprun.h"

namespace vrntest {

struct TSweepRules {
  std::set<std::string> closers;                 // steps that end the program
  std::map<std::string, std::string> inPlace;    // steps that rightly show nothing here: why
};

// The step's text without its answer word.
inline std::string StepTarget(const std::string& text) {
  for (const char* w : {" escape", " enter"}) {
    const std::string word = w;
    if (text.size() > word.size() && text.compare(text.size() - word.size(), word.size(), word) == 0)
      return text.substr(0, text.size() - word.size());
  }
  return text;
}

// The step's faults; empty when it passed.
inline std::vector<std::string> StepFaults(const TSweepStep& s, const TSweepRules& rules) {
  std::vector<std::string> faults;
  std::string target = StepTarget(s.text);
  if (target.size() > 5 && target.compare(target.size() - 5, 5, " keep") == 0) target.erase(target.size() - 5);
  const bool closer = rules.closers.count(target) != 0;
  if (s.closed) {
    if (!closer) faults.push_back("the program ended (exit " + std::to_string(s.exitCode) + ")");
    else if (s.exitCode != 0) faults.push_back("the program ended with exit " + std::to_string(s.exitCode));
  } else if (!s.ended) {
    faults.push_back("did not come back");
  }
  for (const std::string& f : ForbiddenIn(s.err)) faults.push_back("stderr: " + f);
  for (const std::string& f : ForbiddenIn(s.log)) faults.push_back("Startup.Log: " + f);
  for (const std::string& box : s.boxes)
    for (const std::string& f : BoxFaults(box)) faults.push_back(f + ": " + box);
  for (const std::string& t : s.formTexts) faults.push_back("unexpanded text in a form: " + t);
  for (const std::string& f : s.formFaults) faults.push_back("a form a user cannot use: " + f);
  if (closer && s.closed) return faults;
  // Steps that set the scene: a window's items taken as steps of their own, a desktop loaded.
  if (target.rfind("popup:", 0) == 0 && target.find(":*") != std::string::npos) {
    if (s.note.rfind("items=", 0) != 0) faults.push_back("no items: " + s.note);
    return faults;
  }
  if (target.rfind("desktop:", 0) == 0 || target == "baseline" || target == "state" || target == "tiles" ||
      target == "clipped" || target == "screen" || target == "toolbar" || target == "menus" || target == "menupaths" ||
      target.rfind("selected:", 0) == 0) {
    if (!s.note.empty()) faults.push_back(s.note);
    return faults;
  }
  // A disabled or hidden item's handler is run for its robustness only: no user reaches it.
  bool seen = s.stateChanged || rules.inPlace.count(target) != 0 ||
              s.note.find("item disabled") != std::string::npos || s.note.find("item hidden") != std::string::npos;
  for (const std::string& box : s.boxes) seen = seen || IsMessageFileBox(box);
  seen = seen || !s.popups.empty();  // a right click's menu
  std::istringstream opened(s.opened);
  for (std::string name; opened >> name;) seen = seen || name != "MessageDialog";
  if (!seen && s.ended) faults.push_back("nothing a user can see (no form, no message, no change)");
  return faults;
}

// One line per failed step, for the test's message.
inline std::string SweepReport(const std::vector<TSweepStep>& steps, const TSweepRules& rules, int& failed) {
  std::string report;
  failed = 0;
  for (const TSweepStep& s : steps) {
    const std::vector<std::string> faults = StepFaults(s, rules);
    if (faults.empty()) continue;
    ++failed;
    report += "  [start " + std::to_string(s.start) + " step " + std::to_string(s.number) + "] " + s.text + ":";
    for (const std::string& f : faults) report += "\n      " + f;
    report += "\n";
  }
  return report;
}

// Runs the steps and fails the test on every problem of a start and every step that failed;
// the steps that ran.
inline std::vector<TSweepStep> RunSweep(TSweepRun& run, const std::vector<std::string>& steps,
                                        const TSweepOptions& options, const TSweepRules& rules = {},
                                        const std::vector<std::string>& extraEnv = {}) {
  const std::vector<TSweepStep> done = run.Run(steps, options, extraEnv);
  for (const std::string& p : run.problems()) ADD_FAILURE() << p;
  int failed = 0;
  const std::string report = SweepReport(done, rules, failed);
  EXPECT_EQ(failed, 0) << failed << " of " << done.size() << " steps failed:\n" << report;
  return done;
}

}  // namespace vrntest
