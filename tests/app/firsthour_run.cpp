// labels: slow integration wholeprogram windows
// A new user's first hour in the real program on Xvfb with openbox, from the user folder the
// program made at its first start, over the KJV, a dictionary and a library (the README's
// route; no commentary, so the personal notes are the only notes module): a note written with
// Edit Note (F10) at John 3:16 and shown by a note window; the Quick Study panel opened from
// the menu, the program exited and started again, its lists full and its labels at the
// form's size, a word looked up in it; What's New's Print dialog in front of What's New.
// Skipped when Xvfb, openbox, xprop or xwininfo is missing. Pictures in
// <build>/screenshots/firsthour/.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/vrntypes.h"
#include "support/formtests.h"
#include "support/windowsfixture.h"

namespace {

using vrntest::LinesOf;
using vrntest::ParseWindow;
using vrntest::WindowLines;

std::string Menu(int value, const std::string& rest = "") { return "menu:" + std::to_string(value) + rest; }

std::string Boxes(const vrntest::TSweepStep& s) {
  std::string all;
  for (const std::string& b : s.boxes) all += b + "\n";
  return all;
}

class FirstHour : public vrntest::TWindowsOnX {
 protected:
  void SetUp() override {
    TWindowsOnX::SetUp();
    if (IsSkipped()) return;
    run.RemoveModule("MHC");
    o.shots = vrntest::ScreenshotFolder("firsthour");
  }
};

// F10 at John 3:16 offers the personal notes at once (no "No Notes module is installed"): the
// note typed into the editor, saved and closed, is what a note window shows there.
TEST_F(FirstHour, TheFirstNoteIsWrittenWithF10) {
  const std::string note = "For God so loved the world.";
  const std::vector<std::string> steps = {"key:F10 type=John 3:16 keep", "type:" + note + " keep", "key:Alt+X keep",
                                          Menu(miViewNote, " type=John 3:16 keep"), "state"};
  vrntest::TSweepRules rules;
  rules.inPlace["type:" + note] = "the text goes into the editor's box";
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, steps, o, rules);
  ASSERT_EQ(done.size(), steps.size());
  EXPECT_EQ(Boxes(done[0]), "");
  ASSERT_EQ(done[0].modals.size(), 1u) << done[0].err;
  EXPECT_EQ(done[0].modals[0].substr(0, 8), "ShowPass") << done[0].modals[0];
  EXPECT_EQ(done[1].note, "typed in MwpBox");
  EXPECT_EQ(Boxes(done[2]) + Boxes(done[3]), "");
  std::string shown;
  for (const std::string& w : WindowLines(done[4]))
    if (ParseWindow(w).kind == "ctNTS" && w.find(" module=Notes ") != std::string::npos) shown = w;
  ASSERT_FALSE(shown.empty()) << done[4].err;
  EXPECT_EQ(ParseWindow(shown).top, note + " ") << shown;
}

// The panel opened from the menu, the program exited and started again: the restored panel
// shows the lists the menu's panel showed and its labels in the size they had there (not the
// few points a label is fitted to before it has its place), and a word typed into it opens
// its dictionary entry.
TEST_F(FirstHour, TheQuickStudyPanelComesBackWhole) {
  const std::vector<std::string> steps = {Menu(miWindowQuickStudyMenu, " keep"), "state", Menu(miFileExit), "state",
                                          "quickstudy:grace"};
  vrntest::TSweepRules rules;
  rules.closers = {Menu(miFileExit)};
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, steps, o, rules);
  ASSERT_EQ(done.size(), steps.size());
  const std::vector<std::string> opened = LinesOf(done[1], "VRN_TEST_STATE: quickstudy ");
  const std::vector<std::string> restored = LinesOf(done[3], "VRN_TEST_STATE: quickstudy ");
  ASSERT_EQ(opened, std::vector<std::string>{"QSDictionaryItems=5 QSDictionaries=1 QSLibraryItems=1 QSLibraries=1 "
                                             "labels=10,10,10,10,10"})
      << done[1].err;
  EXPECT_EQ(done[3].start, 2);
  EXPECT_EQ(restored, opened);
  EXPECT_EQ(done[4].opened, "child:ctNTS") << Boxes(done[4]);
  EXPECT_NE(done[4].windows.find("ctNTS/Easton"), std::string::npos) << done[4].windows;
}

// What's New stays on top of the main window; the file dialog of its Print belongs to it and
// is not covered by it.
TEST_F(FirstHour, WhatsNewsPrintDialogIsInFront) {
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, {Menu(miHelpWhatisNew, " press=CmdPrint")}, o);
  ASSERT_EQ(done.size(), 1u);
  ASSERT_EQ(done[0].modals.size(), 2u) << done[0].err;
  EXPECT_EQ(done[0].modals[1], "PrintToFile | Print to File (PDF)");
  EXPECT_EQ(LinesOf(done[0], "VRN_TEST_BEHIND: "), std::vector<std::string>{});
}

}  // namespace
