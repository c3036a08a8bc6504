// labels: unit tiling
// The system-palette copy of the main window over a scripted screen device: nothing kept or
// restored on a true-colour screen, the whole palette (at most 256 entries) kept and realised
// on a palette screen, and each failing step shown in its box and answered false.
#include <gtest/gtest.h>

#include "foundation/system/winsys_gui.h"
#include "shell/mainwindow/colours.h"
#include "support/recorders.h"

namespace {

class ScriptedScreen final : public plat::DeviceContexts {
 public:
  int rasterCaps = 0x7E99, paletteSize = 0;
  bool deviceGone = false;  // the context stops being one after it was handed out
  int gets = 0, releases = 0;
  std::intptr_t GetDC(std::intptr_t window) override {
    if (window != 0) return 0;
    ++gets;
    return 7;
  }
  bool ReleaseDC(std::intptr_t, std::intptr_t dc) override {
    ++releases;
    return dc == 7;
  }
  bool IsDC(std::intptr_t dc) override { return dc == 7 && !deviceGone; }
  int DeviceCaps(std::intptr_t, int index) override {
    if (index == RASTERCAPS) return rasterCaps;
    if (index == SIZEPALETTE) return paletteSize;
    return 0;
  }
  bool SelectFont(std::intptr_t, const std::string&, int, int, int) override { return false; }
  bool TextMetrics(std::intptr_t, plat::TextMetric&) override { return false; }
};

class WinColours : public ::testing::Test {
 protected:
  vrntest::RecordingHooks hooks;
  ScriptedScreen screen;
  void SetUp() override {
    ResetWinColours();
    plat::windowServices().deviceContexts = &screen;
  }
  void TearDown() override {
    plat::ResetWindowServices();
    ResetWinColours();
  }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> boxes;
    for (const auto& m : hooks.messages.shown) boxes.push_back(m.caption + ": " + m.text);
    return boxes;
  }
};

TEST_F(WinColours, TrueColourScreenKeepsNothing) {
  gWinPalette.Count = 3;  // left from an earlier screen
  GetWinColours();
  EXPECT_EQ(gWinPalette.Count, 0u);
  EXPECT_TRUE(gWinPalette.Entries.empty());
  EXPECT_FALSE(SetWinColours());
  EXPECT_EQ(screen.gets, screen.releases) << "the screen device is released";
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(WinColours, PaletteScreenKeepsAndRealisesItsPalette) {
  screen.rasterCaps |= RC_PALETTE;
  const struct {
    int size;
    unsigned kept;
  } cases[] = {{256, 256}, {16, 16}, {1000, 256}};
  for (const auto& c : cases) {
    screen.paletteSize = c.size;
    GetWinColours();
    ASSERT_EQ(gWinPalette.Count, c.kept) << c.size;
    std::vector<TPaletteEntry> system(c.kept);
    const HDC dc = SysGetDC(0);
    ASSERT_EQ(SysGetSystemPaletteEntries(dc, 0, c.kept, system.data()), c.kept);
    SysReleaseDC(0, dc);
    EXPECT_EQ(gWinPalette.Entries, system) << c.size;
    EXPECT_TRUE(SetWinColours()) << c.size;
    EXPECT_EQ(screen.gets, screen.releases);
  }
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(WinColours, FailingStepsAreShownAndAnsweredFalse) {
  screen.rasterCaps |= RC_PALETTE;
  screen.paletteSize = 256;
  // The device is no device any more when the entries are read.
  screen.deviceGone = true;
  GetWinColours();
  EXPECT_EQ(gWinPalette.Count, 0u) << "nothing read, nothing kept";
  EXPECT_FALSE(SetWinColours());
  ASSERT_FALSE(Boxes().empty());
  EXPECT_EQ(Boxes().back(), "GetWinColours: GetSystemPaletteEntries Failed");

  // A palette kept, then the screen fails when it is realised.
  hooks.messages.shown.clear();
  screen.deviceGone = false;
  GetWinColours();
  ASSERT_EQ(gWinPalette.Count, 256u);
  screen.deviceGone = true;
  EXPECT_FALSE(SetWinColours());
  bool realiseBox = false;
  for (const std::string& b : Boxes()) realiseBox |= b == "SetWinColours: RealisePalette Failed";
  EXPECT_TRUE(realiseBox);
}

}  // namespace
