// labels: gui forms foundation
// The tool bar's captions, hints, short cuts and icons over a recording main window; icons
// are real files loaded through the Qt window services.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include <map>

#include "foundation/config/configur.h"
#include "foundation/messages/msgs.h"
#include "foundation/ui/formrules.h"
#include "foundation/ui/setbuttons.h"
#include "foundation/vrntypes.h"
#include "platform/qt/windowservices_qt.h"
#include "platform/windowservices.h"
#include "support/msgfixture.h"
#include "support/recorders.h"
#include "support/sandbox.h"
#include "support/testmain.h"

namespace {

class RecordingButtonHost : public ButtonHost {
 public:
  std::vector<TButtons> buttons;
  bool exists = true;
  int mode = 0, iconSize = 22;
  std::map<std::size_t, std::string> captions, hints;
  std::string toolBarHint, site, caption;
  std::map<int, std::uint16_t> shortCuts;
  struct Draw {
    std::size_t button;
    int w, h, size;
  };
  std::vector<Draw> draws;
  std::vector<std::size_t> cleared;
  std::vector<TButtons>* Buttons() override { return exists ? &buttons : nullptr; }
  void SetToolBarHint(const std::string& t) override { toolBarHint = t; }
  void SetButtonCaption(std::size_t i, const std::string& t) override { captions[i] = t; }
  void SetButtonHint(std::size_t i, const std::string& t) override { hints[i] = t; }
  void SetSiteLabel(const std::string& t) override { site = t; }
  void SetCaption(const std::string& t) override { caption = t; }
  int CaptionIndex(int action) const override { return action == miFileExit ? 0 : action == 30 ? 1 : -1; }
  std::string CaptionText(int index) const override { return index == 0 ? "Exit" : "Search"; }
  std::uint16_t MenuShortCut(int action) const override {
    auto it = shortCuts.find(action);
    return it == shortCuts.end() ? 0 : it->second;
  }
  void SetMenuShortCut(int action, std::uint16_t s) override { shortCuts[action] = s; }
  int ToolBarMode() const override { return mode; }
  int IconSize() const override { return iconSize; }
  void DrawGlyph(std::size_t i, HANDLE, int w, int h, int size) override { draws.push_back({i, w, h, size}); }
  void ClearGlyph(std::size_t i) override { cleared.push_back(i); }
};

class Buttons : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMsgs();
    gOpt.Language = "ENG";
    TMessageBodies bodies = vrntest::StandardMessageBodies();
    bodies[273] = {"Right-click for the menu"};
    bodies[32] = {"(no screen reader)"};
    ASSERT_EQ(LoadMessages(vrntest::WriteMessageFile(sandbox.root() + "Messages.TST", vrntest::MessageFileLines(bodies))),
              0);
    gProgramPath = sandbox.Dir("prog");
    sandbox.Dir("prog/icons");
    Picture("prog/icons/Search.Ico", 32);
    Picture("prog/icons/Search_.Ico", 16);
    Picture("prog/icons/Psalm.Bmp", 40);
    plat::InstallQtWindowServices();
    buttonHost() = &host;
    TButtons exit, search, psalms, none;
    exit.Action = miFileExit;
    exit.ShortCut = 115 | kShortCutAlt;
    search.Action = 30;
    search.ShortCut = 'S' | kShortCutCtrl;
    search.IconName = "Search_";
    psalms.Action = 107;
    psalms.ShortCut = 116;
    psalms.Hint = "Psalms";
    psalms.IconName = "Psalm";
    host.buttons = {exit, search, psalms, none};
  }
  void TearDown() override {
    ResetButtonHost();
    plat::ResetWindowServices();
    ResetMsgs();
    gOpt = TOpt();
  }
  void Picture(const std::string& relative, int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::darkBlue);
    const std::string path = sandbox.root() + relative;
    ASSERT_TRUE(image.save(QString::fromStdString(path), relative.back() == 'o' ? "ICO" : "BMP")) << path;
  }
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  RecordingButtonHost host;
};

TEST_F(Buttons, CaptionsHintsAndShortCuts) {
  gConfigScreenReader = true;  // and no screen reader runs here
  SetButtons();
  gConfigScreenReader = false;
  EXPECT_EQ(host.toolBarHint, "Right-click for the menu");
  EXPECT_EQ(host.captions[0], "Alt+F4 - Exit");
  EXPECT_EQ(host.hints[0], "Alt+F4");
  EXPECT_EQ(host.captions[1], "Ctrl+S - Search");
  EXPECT_EQ(host.captions[2], "");
  EXPECT_EQ(host.hints[2], "F5 <Psalms>");
  EXPECT_EQ(host.captions[3], "f4");  // no action: the number and the tool-bar hint
  EXPECT_EQ(host.hints[3], "Right-click for the menu");
  EXPECT_EQ(host.site, EnglishSiteHost);
  EXPECT_EQ(host.caption, gProductName + " " + gProgramVersion + " (no screen reader)");
  EXPECT_EQ(host.shortCuts[30], 'S' | kShortCutCtrl);
  EXPECT_EQ(host.shortCuts[miEditCopy], 'C' | kShortCutCtrl);
  EXPECT_EQ(host.shortCuts[miFileExit], 115 | kShortCutAlt);
  EXPECT_TRUE(host.draws.empty());  // not in icon mode

  host.buttons[1].Action = 31;  // a command without a caption
  host.mode = 1;
  gOpt.Language = "deu";
  SetButtons();
  EXPECT_EQ(host.hints[1], "Ctrl+S ");
  EXPECT_EQ(host.captions[0], "");
  EXPECT_EQ(host.hints[0], "Alt+F4 Exit");
  EXPECT_EQ(host.site, OtherLanguageSiteHost);
}

TEST_F(Buttons, IconsAreCachedAndRedrawnOnASizeChange) {
  host.mode = 1;
  SetButtons();
  ASSERT_EQ(host.draws.size(), 2u);
  EXPECT_EQ(host.buttons[1].IconFile, gProgramPath + "icons/Search.Ico");  // "_" dropped at size 22
  EXPECT_EQ(host.draws[0].w, 22);
  EXPECT_EQ(host.draws[0].size, 30);
  EXPECT_EQ(host.buttons[2].IconFile, gProgramPath + "icons/Psalm.Bmp");
  SetButtons();
  EXPECT_EQ(host.draws.size(), 2u);  // nothing changed: nothing redrawn

  host.iconSize = 16;
  SetButtons();
  ASSERT_EQ(host.draws.size(), 4u);
  EXPECT_EQ(host.buttons[1].IconFile, gProgramPath + "icons/Search_.Ico");
  EXPECT_EQ(host.draws[2].w, 16);
  EXPECT_EQ(host.draws[2].h, 16);
  EXPECT_EQ(host.buttons[2].IconSize, 16);  // same file, redrawn for the new size

  host.buttons[2].IconName = "../../outside";
  host.iconSize = 22;
  SetButtons();
  EXPECT_EQ(host.buttons[2].IconFile, "");
  EXPECT_FALSE(host.cleared.empty());
  EXPECT_EQ(GetIconPath("../x", "Ico"), "");
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
