// labels: gui tiling
// Tiling over the real main window offscreen: five document windows (a cross-reference list,
// search results, two passages and a dictionary note, with recording displays over a
// hand-built Bible) arranged in each of the seven window modes from the Window menu's
// commands, with the Quick Study panel closed and open; every window's frame equals what the
// tiling arithmetic answers for the windows as they stood, the VRN style closes the earlier
// passage, and the custom cascade keeps a stored rectangle; a new window in a tiled mode
// repaints only what it moved. Pictures per mode in <build>/screenshots/tiling/.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

#include <fstream>
#include <memory>

#include "foundation/messages/msgs.h"
#include "foundation/vrntypes.h"
#include "shell/mainwindow/arrange.h"
#include "shell/documents/htstrings.h"
#include "shell/documents/mdictl.h"
#include "shell/mainwindow/menus.h"
#include "shell/mainwindow/menutable.h"
#include "shell/documents/ui/mdichild.h"
#include "shell/mainwindow/ui/mdiform.h"
#include "support/msgfixture.h"
#include "support/references_support.h"
#include "support/formtests.h"
#include "support/testmain.h"

namespace {

using vrntest::Pump;

std::string ShotFolder() { return vrntest::ScreenshotFolder("tiling"); }

std::vector<TMdiChild*> Children() {
  std::vector<TMdiChild*> all;
  int cursor = 0;
  TMdiChild* c = nullptr;
  while (GetChild(cursor, c)) all.push_back(c);
  return all;
}

Tiling::TRect Frame(TMdiChild* c) {
  const QRect g = c->SubWindow()->geometry();
  return {g.left(), g.top(), g.width(), g.height()};
}

Tiling::TTileWindows Records(const std::vector<TMdiChild*>& children) {
  Tiling::TTileWindows records;
  for (TMdiChild* c : children) {
    Tiling::TTileWindow w;
    w.kind = static_cast<Tiling::TFormId>(c->f.FormId);
    w.noteType = c->f.NoteType;
    w.notePtr = c->f.NotePtr;
    w.moduleCode = c->f.FormId == ctNTS ? 8 : 0;  // the dictionary, the Bible
    w.state = c->WindowState();
    w.ownMaximized = c->f.WindowMaximized;
    w.rect = Frame(c);
    records.push_back(w);
  }
  return records;
}

std::string Text(const Tiling::TRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.width) + "x" +
         std::to_string(r.height);
}

const int kModeCommands[8] = {0,
                              miWindowTileCascade,
                              miWindowTileHorizontal,
                              miWindowTileVertical,
                              miWindowTileVerticalHorizontal,
                              miWindowTileVrnStyle,
                              miWindowTileSingleWindow,
                              miWindowTileCustomCascade};

class TilingWindows : public reftest::RefTest {
 protected:
  std::unique_ptr<TMdiForm> form;

  void SetUp() override {
    RefTest::SetUp();
    ASSERT_EQ(AddVersion("KJV"), 0);
    const TInt dict = Add("Dict", 8);
    ctl().SetModuleHandle(dict);
    ctl().SetModuleNoteIndex(5);
    ctl().EndAccess();
    TMessageBodies bodies = vrntest::StandardMessageBodies();
    std::ifstream items(std::string(VRN_SOURCE_DIR) + "/data/messages/ENG/PopMenuForChildWindow.txt");
    for (std::string line; std::getline(items, line);) bodies[290].push_back(line);
    bodies[291] = {"Picture Window Menu", "&Copy to Clipboard", "&Print", "Print &As Is", "&Help"};
    ASSERT_EQ(LoadMessages(vrntest::WriteMessageFile(sandbox.root() + "Messages.TIL", vrntest::MessageFileLines(bodies))),
              0);
    ResetMdiCtl();
    ResetHTStrings();
    InstallHTStrings();
    gOpt.FontName = "DejaVu Serif";
    gOpt.FontSize = 12;
    gMainVersion = 0;
    gAltVersions.clear();
    gDisplayOptions = 0;
    TChildDisplays& d = ChildDisplays();
    d.SrchXref_FormInit = [](TMdiChild& c) { c.FormCaptionSet("Kind " + std::to_string(c.f.FormId)); };
    d.DispXref_FormInit = d.DispSrch_FormInit = [](TMdiChild&) {};
    d.DispNote_FormInit = [](TMdiChild& c, int) { c.FormCaptionSet("Note " + std::to_string(c.f.NoteNmbr)); };
    form = std::make_unique<TMdiForm>(nullptr, false);
    MdiForm = form.get();
    form->resize(1000, 700);
    form->show();
    Pump(100);
    MenuInit();
    TileVrnStyleInitial();  // as the start-up does once the window is shown
    ASSERT_GT(form->f.VrnStyleWidth, 0);
    form->f.VrnStyleNoteWidth = form->f.VrnStyleWidth / 2;
    form->f.ReadyFlag = true;
    form->f.NewWindowFlg = true;
    form->f.WindowMode = 1;  // the windows open where the platform puts them
    TB_Xref({1, 100}, 0, 100, 0, {}, false, false);
    gVerseList = {1, 200};
    TB_Srch(5, 0, 0, false);
    TB_Text(300, 0, {}, 0);
    TB_Text(400, 0, {}, 0);
    ASSERT_TRUE(TB_Note("", 2, 0, 7, "", false));
    Pump();
    ASSERT_EQ(GetChildCount(), 5);
  }
  void TearDown() override {
    if (form) {
      MdiCloseAll();
      Pump();
      form.reset();
    }
    MdiForm = nullptr;
    ResetChildDisplays();
    ResetMdiCtl();
    ResetHTStrings();
    RefTest::TearDown();
  }

  // Runs the mode's command and checks every window against the arithmetic over the windows
  // as they stood before.
  void CheckMode(int mode, const std::string& shot) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    const std::vector<TMdiChild*> before = Children();
    Tiling::TTileWindows want = Records(before);
    Tiling::TTileMain m = CurrentTileMain();
    const TStringList store = form->f.CustomCascade;
    const int leaving = form->f.WindowMode;
    switch (mode) {
      case 1: Tiling::TileCascade(m, want); break;
      case 2: Tiling::TileHorizontal(m, want); break;
      case 3: Tiling::TileVertical(m, want); break;
      case 4: Tiling::TileVerticalHorizontal(m, want); break;
      case 5: Tiling::TileVRNStyle(m, want); break;
      case 6: Tiling::TileSingleWindow(m, want); break;
      case 7:
        if (leaving != 7)
          for (int i = 0; i < static_cast<int>(want.size()); ++i) Tiling::TileCustomCascadeChild(m, store, want, i, i);
        Tiling::CustomCascadeSetWindowPosition(m, want);
        break;
    }
    if (mode != 7) Tiling::TileMaximized(m, want);
    ASSERT_TRUE(form->RunCommand(kModeCommands[mode], nullptr));
    Pump();
    EXPECT_EQ(form->f.WindowMode, mode);
    const std::vector<TMdiChild*> after = Children();
    std::size_t j = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
      if (want[i].closedByTiling) continue;
      ASSERT_LT(j, after.size());
      EXPECT_EQ(after[j], before[i]) << "window " << i << " stays";
      EXPECT_EQ(Text(Frame(after[j])), Text(want[i].rect)) << "window " << i;
      ++j;
    }
    EXPECT_EQ(j, after.size()) << "only the windows the arithmetic closed are gone";
    const QImage image = form->grab().toImage();
    ASSERT_FALSE(image.isNull());
    int differing = 0;
    const QRgb corner = image.pixel(image.width() - 2, image.height() - 2);
    for (int y = 0; y < image.height(); y += 4)
      for (int x = 0; x < image.width(); x += 4) differing += image.pixel(x, y) != corner;
    EXPECT_GT(differing, 100) << shot << " looks blank";
    EXPECT_TRUE(image.save(QString::fromStdString(ShotFolder() + shot + ".png")));
  }
};

TEST_F(TilingWindows, EveryModeGivesTheArithmeticsFrames) {
  for (int mode : {2, 3, 4, 6, 1, 7, 5}) CheckMode(mode, "mode" + std::to_string(mode));
  // The VRN style kept the last window of each group: the search results (the list group),
  // the later passage and the note.
  EXPECT_EQ(GetChildCount(), 3);
}

TEST_F(TilingWindows, WithTheQuickStudyPanelOpenTheWindowsStayRightOfIt) {
  form->f.DeskTopLoaded = true;
  form->WindowQuickStudyMenuClick(nullptr);
  Pump(100);
  const Tiling::TTileMain m = CurrentTileMain();
  ASSERT_GT(m.panelWidth, 0) << "the panel is open";
  for (int mode : {2, 3, 4, 6, 1, 7, 5}) {
    CheckMode(mode, "mode" + std::to_string(mode) + "-quickstudy");
    for (TMdiChild* c : Children())
      if (c->WindowState() == TMdiWinState::Normal) EXPECT_GE(Frame(c).left, m.panelWidth) << mode;
  }
}

TEST_F(TilingWindows, CustomCascadeStoresUnscaledRectanglesAndScalesWithThePanel) {
  ASSERT_TRUE(form->RunCommand(miWindowTileCustomCascade, nullptr));
  Pump();
  // A passage window moved and left: its class remembers the rectangle (top, left, height, width).
  TMdiChild* passage = Children()[2];
  passage->SubWindow()->setGeometry(100, 30, 500, 300);
  Pump();
  ASSERT_TRUE(form->RunCommand(miWindowTileHorizontal, nullptr));
  Pump();
  // Leaving the mode stored every class; the note window is a dictionary entry (ccDct).
  Tiling::TRect stored;
  for (Tiling::TCustomCascade c : {Tiling::ccXrf, Tiling::ccSch, Tiling::ccVsn, Tiling::ccDct})
    EXPECT_TRUE(Tiling::CustomCascadeGet(form->f.CustomCascade, c, stored)) << Tiling::CustomCascadeID(c);
  EXPECT_EQ(form->f.CustomCascade.size(), 4u);
  // Opening the panel in custom cascade scales left and width; closing it gives them back.
  ASSERT_TRUE(form->RunCommand(miWindowTileCustomCascade, nullptr));
  Pump();
  passage = Children()[2];
  passage->SubWindow()->setGeometry(100, 30, 500, 300);
  Pump();
  form->f.DeskTopLoaded = true;
  form->WindowQuickStudyMenuClick(nullptr);
  Pump(100);
  const Tiling::TTileMain m = CurrentTileMain();
  ASSERT_GT(m.panelWidth, 0);
  EXPECT_EQ(Text(Frame(passage)), Text({Tiling::ScaleFormLeft(m, 100), 30, Tiling::ScaleFormWidth(m, 500), 300}));
  ASSERT_TRUE(form->Menu()->Checked(miWindowQuickStudyMenu));
  form->WindowQuickStudyMenuClick(nullptr);
  Pump(100);
  EXPECT_LT(form->f.DictionaryWidth, 0) << "closed";
  EXPECT_EQ(CurrentTileMain().panelWidth, 0);
  // Back through the integer arithmetic (exact where the panel divides the client evenly).
  const std::int32_t left = Tiling::UnScaleFormLeft(m, Tiling::ScaleFormLeft(m, 100)),
                     width = Tiling::UnScaleFormWidth(m, Tiling::ScaleFormWidth(m, 500));
  EXPECT_EQ(Text(Frame(passage)), Text({left, 30, width, 300}));
  EXPECT_LE(std::abs(left - 100) + std::abs(width - 500), 2);
}

// The paint events a widget and everything inside it receive.
class TPaints : public QObject {
 public:
  explicit TPaints(QWidget* top) {
    top->installEventFilter(this);
    for (QWidget* w : top->findChildren<QWidget*>()) w->installEventFilter(this);
  }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++count;
    return false;
  }
};

// A window opened in a tiled mode repaints itself and the windows it moves, not the rest of
// the main window (before, each moved window's resize ended a desktop update that redrew the
// tool bar, the status line and every window with them).
TEST_F(TilingWindows, ANewWindowInATiledModeRepaintsOnlyWhatMoved) {
  ASSERT_TRUE(form->RunCommand(miWindowTileHorizontal, nullptr));
  form->f.DeskTopLoaded = true;
  Pump(100);
  const std::vector<TMdiChild*> before = Children();
  TPaints bars(form->ToolBarArea), status(form->StatusArea), moved(before[0]);
  TB_Text(500, 0, {}, 0);
  Pump(100);
  ASSERT_EQ(GetChildCount(), 6);
  Tiling::TTileWindows want = Records(before);
  want.push_back(Records({Children().back()})[0]);
  Tiling::TTileMain m = CurrentTileMain();
  Tiling::TileHorizontal(m, want);
  EXPECT_EQ(Text(Frame(before[0])), Text(want[0].rect));
  EXPECT_GT(moved.count, 0) << "the first window moved and was painted again";
  EXPECT_EQ(bars.count, 0) << "the tool bar was painted again";
  EXPECT_EQ(status.count, 0) << "the status line was painted again";
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
