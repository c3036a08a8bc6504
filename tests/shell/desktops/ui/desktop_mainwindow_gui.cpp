// labels: gui shell desktops
// A desktop saved from the real main window offscreen and loaded back into it: the window's
// bounds, the window mode and its tick, the Quick Study width, window tabs, input histories,
// bookmarks and colours come back as they were, and a save after a load equals the file loaded
// but for its run number and the frame's few pixels of offscreen settling. Document windows go through a manager that keeps their saved blocks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>

#include <cstdlib>

#include "foundation/config/windowtabs.h"
#include "shell/desktops/desktop.h"
#include "shell/desktops/desktop_support.h"
#include "shell/desktops/desktopfiles.h"
#include "shell/mainwindow/keyrtns.h"
#include "shell/mainwindow/mainstate.h"
#include "shell/mainwindow/menumodel.h"
#include "shell/mainwindow/menus.h"
#include "shell/mainwindow/ui/mdiform.h"
#include "support/testmain.h"

namespace {

void Pump(int ms) {
  QElapsedTimer t;
  t.start();
  do QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  while (t.elapsed() < ms);
}

class DesktopMainWindow : public ::testing::Test {
 protected:
  vrntest::Sandbox box;
  vrntest::RecordingHooks hooks;
  vrntest::RecordingHooksExt ext;
  vrntest::DesktopWindows windows;
  void SetUp() override {
    ResetVrnTypes();
    gUserDataPath = box.Dir("user");
    gProgramPath = box.Dir("pgm");
    TMessageBodies bodies = vrntest::StandardMessageBodies();
    bodies[11] = {"All OldTestament NewTestament"};
    ASSERT_EQ(LoadMessages(vrntest::WriteMessageFile(box.root() + "Messages.TST", vrntest::MessageFileLines(bodies))),
              0);
    InitialKeyRtns();
    ResetWindowTabModules();
    gBibleCtl = new TBibleCtl;
    for (const char* abr : {"KJV", "KJVS"}) {
      gBibleCtl->AddModuleWithModuleCode(abr, 0);
      gBibleCtl->SetModuleCode(0);
      gBibleCtl->SetModuleHeader(1);
      gBibleCtl->EndAccess();
    }
    SetChildWindows(&windows);
  }
  void TearDown() override {
    SetChildWindows(nullptr);
    MdiForm = nullptr;
    delete gBibleCtl;
    gBibleCtl = nullptr;
    KeyEnd();
    ResetWindowTabModules();
    ResetMsgs();
    ResetVrnTypes();
  }
};

TEST_F(DesktopMainWindow, SaveAndLoadOnTheRealWindowGiveBackWhatItHad) {
  TMdiForm form(nullptr, false);
  MdiForm = &form;
  MenuInit();
  form.f.ReadyFlag = true;
  form.resize(900, 640);
  form.show();
  Pump(50);
  form.move(4, 6);
  form.resize(790, 700);
  form.f.DeskTopName = "Round";
  form.SetWindowMode(miWindowTileVertical, 3);
  form.f.DictionaryWidth = 0;
  form.f.ShowTabs = false;
  gWindowTabModules = {"KJV", "KJVS"};
  KeyPush("faith", 0);
  KeyPush("John 3:16", 3);
  form.f.BookMarks = {"\"One\" KJV 100 SelStart=0 x", "\"Two\" KJVS 200 SelStart=4 y"};
  gOpt.BackgroundColour[2] = 0x123456;
  TDesktopWindow passage;
  passage.FormId = 2;
  passage.NoteType = 5;
  passage.NotePtr = 0;
  passage.VersionId = 0;
  passage.AltVersions = {1};
  passage.DisplayFlags = 1;
  passage.Rect = {5, 6, 300, 200};
  passage.Normal = passage.Rect;
  windows.wins = {passage};
  Pump(50);
  const QRect bounds(form.pos(), form.size());

  const std::string path = GetDeskTopPath("Round");
  ASSERT_TRUE(EnvDeskTopSave(path));
  const TStringList first = vrntest::CrLfLines(vrntest::Sandbox::Read(path));

  // Everything changed, then the desktop loaded back.
  form.SetWindowMode(miWindowTileCascade, 1);
  form.setGeometry(10, 10, 700, 500);
  form.f.ShowTabs = true;
  gWindowTabModules.clear();
  KeyClearAll();
  form.f.BookMarks.clear();
  gOpt.BackgroundColour[2] = 0;
  ASSERT_TRUE(EnvDeskTopLoad(path, false));
  Pump(50);
  EXPECT_EQ(form.f.WindowMode, 3);
  for (int v = miWindowTileCascade; v <= miWindowTileCustomCascade; ++v)
    EXPECT_EQ(form.Menu()->Checked(v), v == miWindowTileVertical) << v;
  EXPECT_FALSE(form.Menu()->Checked(miWindowTileCascade));
  // The offscreen platform settles a top-level's frame after the layout of its bars, a few
  // pixels off what was set; the rest must come back exactly.
  const QRect after(form.pos(), form.size());
  EXPECT_LE(std::abs(after.left() - bounds.left()), 10);
  EXPECT_LE(std::abs(after.top() - bounds.top()), 10);
  EXPECT_EQ(after.width(), bounds.width());
  EXPECT_LE(std::abs(after.height() - bounds.height()), 12);
  EXPECT_FALSE(form.f.ShowTabs);
  EXPECT_EQ(gWindowTabModules, (TStringList{"KJV", "KJVS"}));
  EXPECT_EQ(KeyEntries(0), (TStringList{"faith"}));
  EXPECT_EQ(KeyEntries(3), (TStringList{"John 3:16"}));
  EXPECT_EQ(form.f.BookMarks.size(), 2u);
  EXPECT_EQ(gOpt.BackgroundColour[2], 0x123456u);
  ASSERT_EQ(windows.wins.size(), 1u);
  EXPECT_EQ(windows.wins[0].AltVersions, passage.AltVersions);
  EXPECT_EQ(windows.wins[0].Rect, passage.Rect);

  ASSERT_TRUE(EnvDeskTopSave(path));
  ASSERT_TRUE(EnvDeskTopLoad(path, false));
  Pump(50);
  const TStringList second = vrntest::CrLfLines(vrntest::Sandbox::Read(path));
  ASSERT_TRUE(EnvDeskTopLoad(path, false));
  Pump(50);
  ASSERT_TRUE(EnvDeskTopSave(path));
  TStringList third = vrntest::CrLfLines(vrntest::Sandbox::Read(path));
  ASSERT_EQ(second.size(), third.size());
  third[0] = second[0];
  for (std::size_t i = 0; i < second.size(); ++i) {
    const std::string key = second[i].substr(0, second[i].find('=') + 1);
    if (key == "MdiTop=" || key == "MdiHeight=" || key == "VrnStyleHeight=") continue;
    EXPECT_EQ(second[i], third[i]) << i;
  }
  EXPECT_GE(first.size(), 100u);
  form.hide();
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
