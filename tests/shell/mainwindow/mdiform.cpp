// labels: gui startup shell
// The main window's start-up half and the language page, offscreen.
#include "shell/mainwindow/ui/mdiform.h"

#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QPushButton>

#include <filesystem>

#include "engine/catalogue/biblectl.h"
#include "foundation/files/iolib.h"
#include "foundation/vrntypes.h"
#include "platform/qt/richbox.h"
#include "setup/install/language.h"
#include "shell/startup/shutdown.h"
#include "shell/startup/ui/languageform.h"
#include "support/recorders.h"
#include "support/sandbox.h"
#include "support/testmain.h"

namespace {

void Pump(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

std::string ShotFolder() {
  const std::string folder = std::filesystem::current_path().parent_path().string() + "/screenshots/startup/";
  std::filesystem::create_directories(folder);
  return folder;
}

TEST(MdiFormBounds, NineTenthsOfTheWorkAreaATwentiethIn) {
  const struct {
    int l, t, w, h;
    TFormBounds want;
  } rows[] = {{0, 0, 1024, 768, {51, 38, 918, 684}},
              {0, 0, 1280, 984, {64, 49, 1152, 882}},
              {1280, 24, 800, 600, {1320, 54, 720, 540}}};
  for (const auto& r : rows) {
    const TFormBounds b = MdiFormBounds(r.l, r.t, r.w, r.h);
    EXPECT_EQ(b.left, r.want.left);
    EXPECT_EQ(b.top, r.want.top);
    EXPECT_EQ(b.width, r.want.width);
    EXPECT_EQ(b.height, r.want.height);
  }
}

TEST(MdiForm, PostedShutdownReachesTheClose) {
  vrntest::Sandbox box;
  vrntest::RecordingHooks hooks;
  gUserDataPath = box.Dir("user");
  gProgramPath = box.Dir("pgm");
  gBibleCtl = new TBibleCtl;
  TMdiForm form;
  EXPECT_EQ(form.objectName(), "MdiForm");
  EXPECT_NE(form.mdiArea(), nullptr);
  std::vector<std::string> steps;
  gShutdownProbe = [&](const std::string& s) { steps.push_back(s); };
  MdiForm = &form;
  ASSERT_TRUE(form.PostMessage(plat::CMShutDown, 0, 0));
  EXPECT_FALSE(form.PostMessage(12, 0, 0));  // a number no event can carry
  Pump(100);
  gShutdownProbe = nullptr;
  EXPECT_EQ(steps, ShutdownStepNames());
  EXPECT_EQ(gBibleCtl, nullptr);
  gUserDataPath.clear();
  gProgramPath.clear();
}

TEST(LanguagePage, TwoLanguagesShownAndEnterTakesTheSelection) {
  vrntest::Sandbox box;
  gProgramPath = box.Dir("pgm");
  gSetupMessages.clear();
  std::string text;
  for (const char* header : {"ENG KJV English Arial Courier 0", "GER LUT Deutsch Arial Courier 0"}) {
    text += std::string(header) + "\r\n";
    for (int i = 0; i < 27; ++i) text += "    text " + std::to_string(i) + "\r\n";
  }
  box.Write("pgm/Install.Msg", text);
  box.Write("pgm/messages.ENG", "x");
  box.Write("pgm/messages.GER", "x");
  gOpt.Language = "GER";
  TLanguageTable table;
  TLanguage page(table);
  page.show();
  Pump(150);
  EXPECT_EQ(page.size(), QSize(400, 409));
  EXPECT_EQ(page.windowTitle(), "Langue | Taal | Tongue | Sprache");
  ASSERT_EQ(page.Languages->count(), 2);
  EXPECT_EQ(page.Languages->currentRow(), 1);
  EXPECT_EQ(page.CmdOK->objectName(), "CmdOK");
  EXPECT_EQ(page.Install->objectName(), "Install");
  page.grab().save(QString::fromStdString(ShotFolder() + "TLanguage-two-languages.png"), "PNG");
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(page.Languages, &enter);
  Pump(50);
  EXPECT_TRUE(table.Done());
  EXPECT_EQ(gOpt.Language, "GER");
  EXPECT_EQ(gLanguageFormValue, "LUT");
  gProgramPath.clear();
  gSetupMessages.clear();
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
