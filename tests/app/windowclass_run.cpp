// labels: integration windows setup
// The running program and its menu entry meet: the main window's class, as the window manager
// reads it (WM_CLASS), is the one the menu entry names in StartupWMClass, so a panel shows the
// running program under the entry's icon; and every window carries the program's own icon.
// Skipped when Xvfb, openbox, xprop or xwininfo is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "foundation/system/shelllnk.h"
#include "support/windowsfixture.h"

namespace {

using WindowsOnX = vrntest::TWindowsOnX;

// The client window of the top-level window whose title begins with `title`, in
// `xwininfo -root -tree`.
std::string WindowId(const std::string& tree, const std::string& title) {
  std::istringstream lines(tree);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t id = line.find("0x");
    if (id == std::string::npos || line.find(" \"" + title) == std::string::npos) continue;
    return line.substr(id, line.find(' ', id) - id);
  }
  return "";
}

TEST_F(WindowsOnX, TheMainWindowsClassIsTheOneItsMenuEntryNames) {
  const std::string entry = setup::DesktopEntryText("/opt/vb/Vrn", "Vorlan Bible", "0123456789abcdef");
  const std::string key = "\nStartupWMClass=";
  const std::size_t at = entry.find(key);
  ASSERT_NE(at, std::string::npos) << entry;
  const std::string named = entry.substr(at + key.size(), entry.find('\n', at + 1) - at - key.size());
  std::string err, tree, wmClass;
  const int code = run.StartAndStop(o, err, {}, [&] {
    for (int i = 0; i < 50 && wmClass.empty(); ++i) {
      tree = session.Output("xwininfo -root -tree");
      if (const std::string id = WindowId(tree, "Vorlan Bible"); !id.empty()) wmClass = session.Output("xprop -id " + id + " WM_CLASS");
      if (wmClass.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  });
  EXPECT_EQ(code, 0) << err;
  EXPECT_EQ(wmClass, "WM_CLASS(STRING) = \"Vrn\", \"" + named + "\"\n") << tree;
}

// The main window and each document window's title bar show the program's icon (the toolkit's
// own logo stood in the title bars), over a desktop of every window kind.
TEST_F(WindowsOnX, EveryWindowCarriesTheProgramsIcon) {
  run.PlaceDesktop("AllKinds.Usr");
  const std::vector<vrntest::TSweepStep> done = vrntest::RunSweep(run, {"desktop:AllKinds", "state"}, o, {});
  ASSERT_EQ(done.size(), 2u);
  std::vector<std::string> icons = vrntest::LinesOf(done[1], "VRN_TEST_ICON: ");
  std::sort(icons.begin(), icons.end());
  EXPECT_EQ(icons, (std::vector<std::string>{"MdiForm | program", "ctIMG | program", "ctNTS | program", "ctNTS | program",
                                             "ctSCH | program", "ctVSN | program", "ctXRF | program"}))
      << done[1].err;
}

}  // namespace
