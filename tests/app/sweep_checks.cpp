// labels: unit wholeprogram
// The sweep's own rules on the steps a start reported: the faults they must find in a box, a
// form's texts, and the steps they must let pass. A
// check that stops finding a fault lets the whole sweep pass on it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/sweepchecks.h"

namespace {

using vrntest::TSweepStep;

TSweepStep Step(const std::string& text) {
  TSweepStep s;
  s.text = text;
  s.ended = true;
  return s;
}

TEST(SweepChecks, BoxesAUserCannotRead) {
  const struct {
    const char* box;
    bool fault;
  } cases[] = {
      {"Information [WarningUndefinedModules] | No Maps & Charts module is installed.", false},
      {"Question [QueryCreateNewDesktop] | Create a desktop of your own? <<Default>>", false},
      {"Question [QueryDeskTopLocked] | The desktop is locked. <<[Projector]>>", false},
      {"Error [ErrorAssociatedBibleNotFound] | <<[] />>", true},
      {"Error [ErrorAssociatedBibleNotFound] | ", true},
      {"Question [QueryAddModuleToShowTabsList] |   <<MHC>>", true},
      {"Error [ErrorInvalidPrintRange] | This range %1 is not valid", true},
      {"Error | <<Unknown NoteType: ntTPC NotePtr: 0 NoteNmbr: 22019>>", true},
      {"Error [X] | Cannot open <<ntIMG-0>>", true},
  };
  for (const auto& c : cases) EXPECT_EQ(!vrntest::BoxFaults(c.box).empty(), c.fault) << c.box;
}

TEST(SweepChecks, WhatMakesAStepFail) {
  // A command that opened a form of the message file passes.
  TSweepStep ok = Step("menu:29 enter");
  ok.opened = "Search";
  EXPECT_TRUE(vrntest::StepFaults(ok, {}).empty());
  const struct {
    const char* name;
    void (*spoil)(TSweepStep&);
  } faults[] = {
      {"a form text with an unexpanded insert", [](TSweepStep& s) { s.formTexts = {"Restr | Free space: %1 KB"}; }},
      {"an internal error in the log", [](TSweepStep& s) { s.log = "Internal Error: Msgs\n"; }},
      {"a message section read too far", [](TSweepStep& s) { s.err = "Too many lines in Message: ControlDesktops\n"; }},
      {"a sanitizer report", [](TSweepStep& s) { s.err = "==1==ERROR: AddressSanitizer: heap-use-after-free\n"; }},
      {"the program ended", [](TSweepStep& s) { s.closed = true, s.exitCode = 139; }},
      {"no way back", [](TSweepStep& s) { s.ended = false; }},
      {"nothing a user can see", [](TSweepStep& s) { s.opened.clear(); }},
  };
  for (const auto& f : faults) {
    TSweepStep s = ok;
    f.spoil(s);
    EXPECT_FALSE(vrntest::StepFaults(s, {}).empty()) << f.name;
  }
  // A step a rule says shows nothing passes.
  vrntest::TSweepRules rules;
  rules.inPlace["quickstudy:Jhn 3:16"] = "no reference";
  EXPECT_TRUE(vrntest::StepFaults(Step("quickstudy:Jhn 3:16"), rules).empty());
  EXPECT_FALSE(vrntest::StepFaults(Step("quickstudy:Jhn 3:16"), {}).empty());
}

}  // namespace
