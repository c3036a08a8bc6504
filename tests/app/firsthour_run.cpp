// labels: slow integration wholeprogram windows
// A new user's first hour in the real program on Xvfb with openbox, from the user folder the
// program made at its first start, over the KJV, a dictionary and a library (the README's
// route; no commentary, so the personal notes are the only notes module): a note written with
// Edit Note (F10) at John 3:16 and shown by a note window; the Quick Study panel opened from
// the menu, the program exited and started again, its lists full and its labels at the
// form's size, a word looked up in it; What's New's Print dialog in front of What's New; the
// first start's licence box and Configure User System drawn and centred, with no test hook; a
// Bible built with vrn-tools after the first start ticked in the selection preferences at the
// next start, and kept as the user leaves it after that.
// Skipped when Xvfb, openbox, xprop or xwininfo is missing. Pictures in
// <build>/screenshots/firsthour/<test>/.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <thread>
#include <string>
#include <vector>

#include "foundation/ui/formrules.h"
#include "foundation/vrntypes.h"
#include "support/formtests.h"
#include "support/smallapocrypha.h"
#include "support/windowsfixture.h"
#include "support/xscreen.h"  // last: Xlib's macros

namespace {

using vrntest::LinesOf;
using vrntest::ParseWindow;
using vrntest::WindowLines;
using vrntest::Boxes;
using vrntest::Menu;

class FirstHour : public vrntest::TWindowsOnX {
 protected:
  void SetUp() override {
    TWindowsOnX::SetUp();
    if (IsSkipped()) return;
    run.RemoveModule("MHC");
    o.shots = vrntest::ScreenshotFolder(std::string("firsthour/") +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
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
  ASSERT_EQ(opened, std::vector<std::string>{"QSDictionaryItems=5 QSDictionaries=1 QSLibraryItems=1 QSLibraries=2 "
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

// View > Projector Mode chosen in the View menu as a user chooses it (Alt+V, then its letter),
// read back from the X server's own pixels: the main window shows the projector layout, not
// the old one with the closed menu over it, once the panel and the desktop change and again
// on the way back; and the Quick Study panel's labels and buttons are readable there (its
// face is not the system's grey under white captions).
TEST_F(FirstHour, ProjectorModeIsDrawnOnTheScreenAndItsPanelIsReadable) {
  const std::vector<std::string> steps = {Menu(miWindowQuickStudyMenu, " keep"), "key:Alt+V keep", "key:J keep",
                                          "screen", "key:Alt+V keep", "key:J keep", "screen"};
  vrntest::TSweepRules rules;
  rules.inPlace["key:Alt+V"] = "the View menu opens";
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, steps, o, rules);
  ASSERT_EQ(done.size(), steps.size());
  for (const std::size_t i : {std::size_t{3}, std::size_t{6}}) {
    EXPECT_EQ(done[i].undrawn, std::vector<std::string>{}) << steps[i - 1] << " (step " << i << ")";
    EXPECT_EQ(done[i - 1].note.rfind("pressed in mnuView", 0), 0u) << done[i - 1].note;
  }
  // Each caption's darkest or lightest pixel stands well apart from its face.
  const std::vector<std::string> captions = LinesOf(done[3], "VRN_TEST_SCREEN: QuickStudy/");
  ASSERT_EQ(captions.size(), 7u) << done[3].err;
  const auto luma = [](const std::string& hex) {
    const long v = std::strtol(hex.c_str() + 1, nullptr, 16);
    return (299 * ((v >> 16) & 255) + 587 * ((v >> 8) & 255) + 114 * (v & 255)) / 1000;
  };
  for (const std::string& c : captions) {
    const std::size_t face = c.find(" face="), ink = c.find(" ink=");
    ASSERT_TRUE(face != std::string::npos && ink != std::string::npos) << c;
    EXPECT_GE(std::abs(luma(c.substr(face + 6, 7)) - luma(c.substr(ink + 5, 7))), 100) << c;
  }
}

// The Quick Study panel's lists and its library tree show each name whole, by scrolling where
// the panel is narrower than the name (before, a long name was cut with "..." at the list's
// edge: "Easton - Easton ...", "Works by ...", a book's name in a library).
TEST_F(FirstHour, TheQuickStudyPanelShowsItsNamesWhole) {
  std::string desktop = vrntest::Sandbox::Read(std::string(VRN_TEST_DATA_DIR) + "/desktops/Popups.Usr");
  desktop.replace(desktop.find("DictionaryWidth=0"), 17, "DictionaryWidth=192\r\nDefaultLibrary=SysLib");
  desktop.replace(desktop.find("DeskTop=Popups"), 14, "DeskTop=Panel");
  std::filesystem::create_directories(run.DesktopFolder());
  vrntest::WriteBytes(run.DesktopFolder() + "Panel.Usr", desktop);
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, {"desktop:Panel", "state"}, o);
  ASSERT_EQ(done.size(), 2u);
  ASSERT_EQ(LinesOf(done[1], "VRN_TEST_STATE: quickstudy ").size(), 1u) << done[1].err;
  EXPECT_EQ(LinesOf(done[1], "VRN_TEST_STATE: quickstudycut "), std::vector<std::string>{});
}

// At the first start every module the catalogue found is offered: the passage window's
// carousel turns to the Strong's KJV, and a Strong's number double-clicked there is looked up
// in the Greek lexicon, which the user compiled beside it (no "module not installed").
TEST_F(FirstHour, AStrongsNumberLeadsToTheLexiconAtTheFirstStart) {
  const std::vector<std::string> steps = {Menu(miViewPassage, " type=John 1:1 keep"),
                                          "popup:ctVSN:PopMenuRotateCarousel keep", Menu(miOptionsStrongs, " keep"),
                                          "dblclick:ctVSN:2316 keep", "state"};
  vrntest::TSweepRules rules;
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, steps, o, rules);
  ASSERT_EQ(done.size(), steps.size());
  EXPECT_NE(done[1].windows.find("->ctVSN/KJVS"), std::string::npos) << done[1].windows;
  EXPECT_EQ(Boxes(done[3]), "");
  std::string greek;
  for (const std::string& w : WindowLines(done[4]))
    if (ParseWindow(w).kind == "ctNTS" && w.find(" module=Greek ") != std::string::npos) greek = w;
  ASSERT_FALSE(greek.empty()) << done[4].windows;
  EXPECT_EQ(ParseWindow(greek).caption.rfind("2316 (Greek - Greek Module)", 0), 0u) << greek;
  EXPECT_EQ(ParseWindow(greek).top, "theos: a deity; God. ");
}

// Where a form's frame belongs on the session's screen (1024 x 768, no panels): centred over
// the main window's frame, inside the screen.
FormRect CentredOverMain(const vrntest::TXFrame& main, const vrntest::TXFrame& form) {
  return KeptInArea(CentredRect({main.x, main.y, main.width, main.height}, form.width, form.height), {0, 0, 1024, 768});
}

std::string Placed(const vrntest::TXFrame& f) { return std::to_string(f.x) + "," + std::to_string(f.y); }
std::string Placed(const FormRect& r) { return std::to_string(r.left) + "," + std::to_string(r.top); }

// The first start as a new user meets it, with no test hook: the real program from a fresh
// home on Xvfb with openbox, the licence box run by the dialog's own modal loop. The X
// server's pixels where the box stands show its licence text on a white page (not a black
// or unpainted client), and the box sits centred over the main window; Alt+A, pressed on the
// keyboard, accepts it; Configure User System then opens centred over the main window too,
// its whole frame, title bar first, on the screen (it stood at the screen's corner with its
// title bar above it, and forms placed before the window manager framed them stood a title
// bar or more off their place).
TEST_F(FirstHour, TheFirstStartsFormsAreDrawnAndCentredOverTheMainWindow) {
  vrntest::TXScreen screen(session.display());
  ASSERT_TRUE(screen.open()) << session.display();
  vrntest::ProgramProcess p =
      vrntest::SpawnProgram({run.program() + "Vrn"}, session.Environment(), run.root() + "firststart.txt");
  ASSERT_GT(p.pid, 0);
  const auto waitFor = [&](const std::function<bool()>& ready) {
    for (int i = 0; i < 1800; ++i) {
      if (ready()) return true;
      if (vrntest::Reap(p, false)) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  };
  // The licence box and the main window share the program's title; the box is the smaller.
  std::vector<vrntest::TXFrame> both;
  std::string tree;
  const bool licence = waitFor([&] {
    both = session.Frames("Vorlan Bible", &tree);
    return both.size() == 2;
  });
  ASSERT_TRUE(licence) << tree << vrntest::Sandbox::Read(p.err);
  std::this_thread::sleep_for(std::chrono::seconds(2));  // drawn and settled
  both = session.Frames("Vorlan Bible", &tree);
  ASSERT_EQ(both.size(), 2u) << tree;
  const bool firstIsBox = both[0].width * both[0].height < both[1].width * both[1].height;
  const vrntest::TXFrame box = firstIsBox ? both[0] : both[1], main = firstIsBox ? both[1] : both[0];
  // The licence text box fills the client but for a margin, the buttons and the scroll bar.
  const double white =
      screen.Share(box.clientX + 20, box.clientY + 20, box.clientWidth - 60, box.clientHeight * 2 / 3, 0xFFFFFF);
  EXPECT_GT(white, 0.8) << "the licence box's page on the screen: " << vrntest::FrameText(box);
  EXPECT_EQ(Placed(box), Placed(CentredOverMain(main, box))) << vrntest::FrameText(box) << " over "
                                                             << vrntest::FrameText(main);

  screen.Chord({XK_Alt_L, XK_a});
  vrntest::TXFrame configure;
  ASSERT_TRUE(waitFor([&] { return (configure = session.Frame("Configure User System", &tree)).found; }))
      << tree << vrntest::Sandbox::Read(p.err);
  std::this_thread::sleep_for(std::chrono::seconds(2));
  configure = session.Frame("Configure User System", &tree);
  const std::string where = vrntest::FrameText(configure) + " over " + vrntest::FrameText(main);
  EXPECT_TRUE(configure.x >= 0 && configure.y >= 0 && configure.x + configure.width <= 1024 &&
              configure.y + configure.height <= 768)
      << where;
  EXPECT_LT(configure.y, configure.clientY) << where;  // its title bar above its client
  // The program asks for the centred place once the form is framed; in about one start of
  // eight openbox, still placing the new transient window itself, leaves it up to 16 pixels
  // off. Less than a title bar: a form placed by a guessed frame stands a title bar or more off.
  const FormRect centred = CentredOverMain(main, configure);
  EXPECT_LE(std::abs(configure.x - centred.left), 2) << where << " against " << Placed(centred);
  EXPECT_LT(std::abs(configure.y - centred.top), configure.clientY - configure.y) << where << " against " << Placed(centred);
  EXPECT_LT(screen.Share(configure.clientX, configure.clientY, configure.clientWidth, configure.clientHeight, 0), 0.5)
      << where;

  vrntest::SignalChild(p, SIGTERM);
  EXPECT_NE(vrntest::WaitExit(p, 90), -1) << vrntest::Sandbox::Read(p.err);
}

// The rows of a check list a step's form showed, each with its tick: "[x] row" or "[ ] row".
std::vector<std::string> TickedRows(const vrntest::TSweepStep& s, const std::string& list) {
  std::vector<std::string> rows;
  std::istringstream lines(s.err);
  for (std::string l; std::getline(lines, l);)
    for (const std::string tag : {"VRN_TEST_TICKED: ", "VRN_TEST_UNTICKED: "})
      if (l.rfind(tag + list + " | ", 0) == 0)
        rows.push_back((tag[9] == 'T' ? "[x] " : "[ ] ") + l.substr(tag.size() + list.size() + 3));
  return rows;
}

// A Bible built with vrn-tools after the first start (the README's route) is ticked in Library >
// Selection Preferences (F9) at the next start and offered by View > Passage; unticked there by
// the user, it stays unticked at the start after. Before, the tool's catalogue entry was never
// taken as new: the Bible came unticked and the passage dialog did not list it.
TEST_F(FirstHour, ABibleBuiltWithTheToolsIsSelectedAtTheNextStartOnce) {
  std::string err;
  ASSERT_EQ(run.StartAndStop(o, err), 0) << err;  // the first start makes the user folder
  ASSERT_TRUE(vrntest::Sandbox::Read(run.UserDataFolder() + "User.Ini").find("NewModules") == std::string::npos);
  // The tool beside the program folder, as the build tree has it (build/tools, build/vrn): it
  // reads the catalogue's program paths as the program does.
  namespace fs = std::filesystem;
  fs::create_directories(run.root() + "tools");
  fs::copy_file(vrntest::KjvPlacesOfThisBuild().tools + "/vrn-tools", run.root() + "tools/vrn-tools");
  ASSERT_FALSE(
      vrntest::BuildSmallApocrypha(run.root(), "APC", "Esdras", run.UserDataFolder(), run.root() + "tools").empty())
      << vrntest::Sandbox::Read(run.root() + "apc/build.txt");

  const std::string versions = "SelectNotes/NtsList";
  const std::vector<std::string> steps = {Menu(miLibrarySelectionPreferences), Menu(miViewPassage, " escape")};
  const std::vector<vrntest::TSweepStep> next = vrntest::RunSweep(run, steps, o);
  ASSERT_EQ(next.size(), steps.size());
  // Each version's row as the list shows it ("APC - Small Apocrypha <its date>"), each ticked.
  const std::vector<std::string> texts = LinesOf(next[0], "VRN_TEST_LIST: " + versions + " | ");
  ASSERT_EQ(texts.size(), 3u) << next[0].err;
  EXPECT_EQ(texts[0].rfind("APC - Small Apocrypha <", 0), 0u) << texts[0];
  EXPECT_EQ(texts[1].rfind("KJV - KJV <", 0), 0u) << texts[1];
  EXPECT_EQ(texts[2].rfind("KJVS - KJVS <", 0), 0u) << texts[2];
  EXPECT_EQ(TickedRows(next[0], versions), (std::vector<std::string>{"[x] " + texts[0], "[x] " + texts[1], "[x] " + texts[2]}))
      << next[0].err;
  EXPECT_EQ(LinesOf(next[1], "VRN_TEST_LIST: ShowPass/ModuleList | "),
            (std::vector<std::string>{"APC - Small Apocrypha", "KJV - KJV", "KJVS - KJVS"}))
      << next[1].err;

  // The user unticks it; the starts after keep it so.
  const std::vector<vrntest::TSweepStep> untick =
      vrntest::RunSweep(run, {Menu(miLibrarySelectionPreferences, " do=pick:NtsList:APC")}, o);
  ASSERT_EQ(untick.size(), 1u);
  EXPECT_EQ(LinesOf(untick[0], "VRN_TEST_ACTION: SelectNotes | "), std::vector<std::string>{"pick:NtsList:APC"})
      << untick[0].err;
  const std::vector<vrntest::TSweepStep> later = vrntest::RunSweep(run, {Menu(miLibrarySelectionPreferences)}, o);
  ASSERT_EQ(later.size(), 1u);
  EXPECT_EQ(TickedRows(later[0], versions), (std::vector<std::string>{"[ ] " + texts[0], "[x] " + texts[1], "[x] " + texts[2]}))
      << later[0].err;
  EXPECT_EQ(vrntest::Sandbox::Read(run.UserDataFolder() + "User.Ini").find("NewModules"), std::string::npos);
}

// The install set is made from a program folder that also holds the modules the user
// compiled into it beside the sample, as the README's route puts the Strong's KJV and a
// lexicon there: they are left out (the build went on failing on them), the sample is packed.
TEST(InstallSetBesideTheUsersModules, LeavesThemOutAndPacksTheSample) {
  namespace fs = std::filesystem;
  vrntest::TSweepRun run("installset");
  const std::string ready = run.Prepare();
  ASSERT_TRUE(ready.empty()) << ready;
  run.RemoveModule("Image00");  // a picture folder is no compiled module
  ASSERT_TRUE(fs::exists(run.program() + "KJVS/Version.Dat"));
  ASSERT_TRUE(fs::exists(run.program() + "Greek/Version.Dat"));
  const vrntest::KjvPlaces places = vrntest::KjvPlacesOfThisBuild();
  const std::string out = run.root() + "set/", log = run.root() + "set.txt";
  const std::string command = "cmake -DSTAGE=" + run.program() + " -DOUT=" + out + " -DWORK=" + run.root() +
                              "set-work/ -DVRNTOOL=" + places.tools + "/vrntool -DTSV2VRN=" + places.tools +
                              "/tsv2vrn -DVRNTOOLS=" + places.tools + "/vrn-tools -DKJV_TSV=" + places.data +
                              "/kjv.tsv.gz -P " + VRN_TEST_DATA_DIR + "/../../cmake/InstallSet.cmake > " + log + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << vrntest::Sandbox::Read(log);
  EXPECT_TRUE(fs::exists(out + "KJV.801"));
  for (const char* m : {"KJVS", "Greek", "TSK", "Easton", "Guide"}) {
    EXPECT_FALSE(fs::exists(out + m + ".801")) << m;
    EXPECT_NE(vrntest::Sandbox::Read(log).find("install-set: the module folder " + run.program() + m + " is left out"),
              std::string::npos)
        << m << "\n" << vrntest::Sandbox::Read(log);
  }
}

}  // namespace

