// labels: slow integration windows
// The program's windows on a desktop with a window manager: one Xvfb session with openbox
// kept for each test, so that program starts meet the same screen as a user's starts do.
// The main window's frame as the window manager placed it over ten starts, the right mouse
// button in the document windows, the About box's keys. Skipped when Xvfb, openbox, xprop or
// xwininfo is missing. Pictures in <build>/screenshots/windows/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "foundation/vrntypes.h"
#include "support/formtests.h"
#include "support/smallapocrypha.h"
#include "support/sweepchecks.h"
#include "support/windowsfixture.h"

namespace {

using WindowsOnX = vrntest::TWindowsOnX;
using vrntest::ParseWindow;
using vrntest::TStateRect;
using vrntest::WindowLines;
std::string Text(const vrntest::TXFrame& f) { return vrntest::FrameText(f); }

// Each start restores the frame the last one saved: ten starts leave it where the first
// start put it (before, it climbed by its title bar at every start until it left the screen).
// Ten starts of the sanitizer build take about a minute: a climb of a few pixels a start
// shows only over several.
TEST_F(WindowsOnX, TenStartsLeaveTheMainWindowsFrameWhereItWas) {
  const std::vector<vrntest::TXFrame> frames = vrntest::MainFrames(run, session, o, 10);
  ASSERT_EQ(frames.size(), 10u);
  // The window manager framed it: a title bar above the client, and all of it on the screen.
  EXPECT_LT(frames[0].y, frames[0].clientY) << Text(frames[0]);
  EXPECT_GE(frames[0].x, 0) << Text(frames[0]);
  EXPECT_GE(frames[0].y, 0) << Text(frames[0]);
  for (std::size_t i = 1; i < frames.size(); ++i)
    EXPECT_EQ(Text(frames[i]), Text(frames[0])) << "start " << i + 1;
}

// A right click in a passage window's text opens the window's own menu, its items as the
// window sets them, never the text box's Copy / Select All.
TEST_F(WindowsOnX, TheRightButtonOpensTheWindowsMenu) {
  run.PlaceDesktop("Popups.Usr");
  o.shots = vrntest::ScreenshotFolder("windows/rightclick");
  const std::vector<std::string> steps = {"desktop:Popups", "rightclick:ctVSN", "rightclick:ctXRF", "rightclick:ctNTS"};
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, steps, o, {});
  ASSERT_EQ(done.size(), steps.size());
  for (std::size_t i = 1; i < done.size(); ++i) {
    ASSERT_EQ(done[i].popups.size(), 1u) << done[i].text << " " << done[i].note;
    EXPECT_EQ(done[i].popups[0].substr(0, 8), "Popup | ") << done[i].popups[0];
    EXPECT_EQ(done[i].popups[0].find("Select All"), std::string::npos) << done[i].popups[0];
  }
  // Each of its 23 items has a letter of its own (the captions hold 23 letters).
  EXPECT_EQ(done[1].popups[0],
            "Popup | &Select Note / Ne&xt / P&revious / Book&Mark / Annotate &Bible Text / Para&graph Mode / V&ersion / "
            "Al&ternate Version / &Verse List / &Cross References / C&lipboard Copy / Clipboard &Append / Copy to "
            "Clipboard (RT&F) / Copy &Window to Clipboard / R&otate Carousel / Pr&int Window / S&ync Scrolling / "
            "Meditation Ai&d / &Help / &Next Chapter / Previo&us Chapter / Next Boo&k / &Previous Book");
}

// The About box answers Enter and Escape as every dialog does.
TEST_F(WindowsOnX, TheAboutBoxClosesOnEnterAndEscape) {
  const std::string about = "menu:" + std::to_string(miHelpAbout);
  const std::vector<std::string> steps = {about + " enter", about + " escape"};
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, steps, o, {});
  ASSERT_EQ(done.size(), steps.size());
  for (const vrntest::TSweepStep& s : done) {
    EXPECT_EQ(s.opened, "AboutBox") << s.text;
    EXPECT_EQ(s.unanswered, std::vector<std::string>{}) << s.text;
  }
}

// Each window mode over a desktop of every window kind: no window lost, every window inside
// the document area (right of the Quick Study panel when it is open). A picture per mode.
TEST_F(WindowsOnX, EveryWindowModeKeepsEveryWindowInTheArea) {
  run.PlaceDesktop("AllKinds.Usr");
  o.shots = vrntest::ScreenshotFolder("windows/tiling");
  std::vector<std::string> steps = {"desktop:AllKinds", "state"};
  for (int mode = miWindowTileCascade; mode <= miWindowTileCustomCascade; ++mode) {
    steps.push_back("menu:" + std::to_string(mode) + " keep");
    steps.push_back("state");
  }
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, steps, o, {});
  ASSERT_EQ(done.size(), steps.size());
  const std::vector<std::string> first = WindowLines(done[1]);
  ASSERT_GE(first.size(), 5u) << done[1].err;
  for (std::size_t i = 3; i < done.size(); i += 2) {
    const std::vector<std::string> windows = WindowLines(done[i]);
    std::string all;
    for (const std::string& w : windows) all += w + "\n";
    // The main-window style keeps one window of each group (search results and cross
    // references are one): from it on, the desktop's search-result window is closed.
    const bool vrnStyleRan = i >= 3 + 2 * (miWindowTileVrnStyle - miWindowTileCascade);
    EXPECT_EQ(windows.size(), first.size() - (vrnStyleRan ? 1 : 0)) << done[i - 1].text << "\n" << all;
    int mainWidth = 0, mainHeight = 0, panel = 0;
    std::istringstream lines(done[i].err);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("VRN_TEST_STATE: main ", 0) == 0) {
        std::sscanf(line.c_str() + line.find("quickstudy=") + 11, "%d", &panel);
        int x, y;
        std::sscanf(line.c_str() + line.find(" rect=") + 6, "%d,%d,%d,%d", &x, &y, &mainWidth, &mainHeight);
      }
    for (const std::string& w : windows) {
      const TStateRect r = ParseWindow(w);
      if (r.kind == "ctIMG") continue;
      EXPECT_GE(r.left, std::max(panel, 0)) << done[i - 1].text << ": " << w;
      EXPECT_GE(r.top_, 0) << done[i - 1].text << ": " << w;
      EXPECT_LE(r.left + r.width, mainWidth) << done[i - 1].text << ": " << w;
      EXPECT_LE(r.top_ + r.height, mainHeight) << done[i - 1].text << ": " << w;
      EXPECT_GE(r.width, 100) << done[i - 1].text << ": " << w;
      EXPECT_GE(r.height, 50) << done[i - 1].text << ": " << w;
    }
  }
}

// A third version beside the two KJVs, of its own book table (two books of the Apocrypha),
// compiled by our tools and put where the start-up's discovery finds it.
std::string AddVersionOfItsOwnBooks(vrntest::TSweepRun& run) {
  const std::string apc = vrntest::BuildSmallApocrypha(run.root() + "apc/");
  if (apc.empty()) return "APC could not be made: " + vrntest::Sandbox::Read(run.root() + "apc/apc/build.txt");
  std::filesystem::copy(apc, run.program() + "APC", std::filesystem::copy_options::recursive);
  return "";
}

// The versions the start-up's discovery catalogues (the KJV with Strong's numbers beside the
// KJV, and one of its own books) are offered wherever a version is chosen, as one installed
// through the setup is: the Show Passage, Search and Print dialogs list all three.
TEST_F(WindowsOnX, EveryCataloguedVersionIsOffered) {
  ASSERT_EQ(AddVersionOfItsOwnBooks(run), "");
  o.shots = vrntest::ScreenshotFolder("windows/versions");
  const std::vector<std::string> steps = {"menu:" + std::to_string(miViewPassage) + " escape",
                                          "menu:" + std::to_string(miSearchForPhrase) + " escape",
                                          "menu:" + std::to_string(miPrint) + " escape"};
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, steps, o, {});
  ASSERT_EQ(done.size(), steps.size());
  // The Print dialog's versions are on its Versions page, by title.
  const struct {
    const char* list;
    std::vector<std::string> rows;
  } lists[] = {{"ShowPass/ModuleList", {"APC - Small Apocrypha", "KJV - KJV", "KJVS - KJVS"}},
               {"Search/DLSearchdataBase", {"APC - Small Apocrypha", "KJV - KJV", "KJVS - KJVS"}},
               {"Printer/PrinterVersions (not shown)", {"KJV", "KJVS", "Small Apocrypha"}}};
  for (std::size_t i = 0; i < done.size(); ++i) {
    std::vector<std::string> rows;
    const std::string list = std::string(lists[i].list) + " | ";
    for (const std::string& l : done[i].lists)
      if (l.rfind(list, 0) == 0) rows.push_back(l.substr(list.size()));
    std::string all;
    for (const std::string& l : done[i].lists) all += l + "\n";
    EXPECT_EQ(rows, lists[i].rows) << done[i].text << "\n" << all;
  }
}

// The roads from one version to another in a passage window over the three versions: Rotate
// Carousel goes to the next version of the same numbering (the KJV with Strong's numbers) and
// passes the one of its own books over; View > Strong's Numbers shows the numbers in the
// Strong's version and hides them again.
TEST_F(WindowsOnX, TheVersionRoadsReachTheCataloguedVersions) {
  ASSERT_EQ(AddVersionOfItsOwnBooks(run), "");
  run.PlaceDesktop("Popups.Usr");
  o.shots = vrntest::ScreenshotFolder("windows/roads");
  const std::string rotate = "popup:ctVSN:PopMenuRotateCarousel keep", strongs = "menu:" + std::to_string(miOptionsStrongs) + " keep";
  const std::vector<std::string> steps = {"desktop:Popups", "state", rotate, "state", strongs, "state",
                                          strongs,          "state", rotate, "state",
                                          "popup:ctVSN:PopMenuAltVrsn/1 keep", "state"};
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, steps, o, {});
  ASSERT_EQ(done.size(), steps.size());
  std::vector<std::string> passages;
  for (std::size_t i = 1; i < done.size(); i += 2)
    for (const std::string& l : WindowLines(done[i]))
      if (ParseWindow(l).kind == "ctVSN") passages.push_back(l);
  ASSERT_EQ(passages.size(), 6u);
  const auto module = [](const std::string& l) { return l.substr(l.find("module=") + 7, l.find(' ', l.find("module=")) - l.find("module=") - 7); };
  EXPECT_EQ(module(passages[0]), "KJV") << passages[0];
  EXPECT_EQ(module(passages[1]), "KJVS") << passages[1];
  EXPECT_EQ(module(passages[2]), "KJVS") << passages[2];
  EXPECT_EQ(module(passages[4]), "KJV") << passages[4];
  const std::string plain = "16 \xB6  For God so loved the world, that h";
  const std::string numbered = "16 \xB6  For <1063> God <2316> so <3779> lo";
  const std::string tops[] = {plain, plain, numbered, plain, plain};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(ParseWindow(passages[i]).top, tops[i]) << passages[i];
  // The first alternate version offered: the Strong's one, shown with the KJV.
  EXPECT_EQ(ParseWindow(passages[5]).caption, "<John 3:16> (KJV-KJVS)") << passages[5];
  EXPECT_EQ(ParseWindow(passages[5]).top, plain) << passages[5];
  for (const std::string& p : passages) EXPECT_NE(p.find(" verse=26137 "), std::string::npos) << p;
}

// With no printer configured (this test's system has none) the printer list offers Qt's PDF
// printer, and a print asks for the file: the passage window's verses are printed into it,
// nothing refused.
TEST_F(WindowsOnX, APrintWithoutAPrinterGoesToAPdfFile) {
  if (!std::system("command -v lpstat > /dev/null 2>&1") && !std::system("lpstat -a > /dev/null 2>&1"))
    GTEST_SKIP() << "this system has a printer; the PDF printer is chosen only where there is none";
  if (std::system("command -v pdftotext > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "pdftotext is not installed (scripts/install-deps.sh installs it)";
  o.shots = vrntest::ScreenshotFolder("windows/print");
  const std::vector<std::string> steps = {"menu:" + std::to_string(miPrintSetPrinterOptions) + " escape",
                                          "popup:ctVSN:PopMenuPrintWindow"};
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, steps, o, {});
  ASSERT_EQ(done.size(), steps.size());
  std::vector<std::string> printers;
  for (const std::string& l : done[0].lists)
    if (l.find("/WindowsPrinter") != std::string::npos) printers.push_back(l.substr(l.find(" | ") + 3));
  EXPECT_EQ(printers, std::vector<std::string>{"Print to File (PDF)"});
  EXPECT_EQ(done[1].boxes, std::vector<std::string>{});
  EXPECT_NE(std::find(done[1].modals.begin(), done[1].modals.end(), "PrintToFile | Print to File (PDF)"),
            done[1].modals.end());
  const std::string pdf = run.root() + "home/Vorlan Bible.pdf";
  ASSERT_TRUE(std::filesystem::exists(pdf)) << done[1].err;
  const std::string text = run.root() + "printed.txt";
  ASSERT_EQ(std::system(("pdftotext -raw '" + pdf + "' '" + text + "'").c_str()), 0);
  const std::string printed = vrntest::Sandbox::Read(text);
  // The window's caption as the page title, the page number and the version right of it,
  // the chapter's heading, the verse.
  EXPECT_EQ(printed,
            "<Genesis 1:1> (KJV) 1/KJV\nGenesis 1\n1\nIn the beginning God created the heaven and the earth.\n\f");
}

}  // namespace
