// labels: gui shell display
// main: own
// Keys of a document window in the real main window offscreen, over fixture modules made by
// our writers: F1 in a passage window opens the window's help topic while F1 on the main
// window's own controls keeps the main window's topic.
#include <gtest/gtest.h>

#include <QtGui/QClipboard>
#include <QtCore/QMimeData>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMenu>

#include <fstream>
#include <memory>

#include "engine/catalogue/biblectl.h"
#include "engine/search/callsearch.h"
#include "foundation/help.h"
#include "foundation/msgs.h"
#include "foundation/startuplog.h"
#include "foundation/vrntypes.h"
#include "foundation/windowtabs.h"
#include "platform/qt/modalrunner.h"
#include "platform/qt/richbox.h"
#include "shell/childwin.h"
#include "shell/htstrings.h"
#include "shell/mdictl.h"
#include "shell/poprtns.h"
#include "shell/ui/clipboard.h"
#include "shell/ui/mdichild.h"
#include "shell/ui/mdiform.h"
#include "shell/ui/popmenus.h"
#include "support/formtests.h"
#include "support/msgfixture.h"
#include "support/references_support.h"

namespace {

using vrntest::Pump;

class RecordingRunner : public plat::ModalRunner {
 public:
  std::vector<std::string> shown;
  int Run(QDialog& d) override {
    shown.push_back(d.objectName().toStdString());
    d.reject();
    return d.result();
  }
};

void Key(QWidget& w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QApplication::sendEvent(&w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers);
  QApplication::sendEvent(&w, &release);
  Pump(30);
}

class ChildKeys : public reftest::RefTest {
 protected:
  std::unique_ptr<TMdiForm> form;
  RecordingRunner runner;
  TNotePtr bible = 0;

  void SetUp() override {
    RefTest::SetUp();
    bible = 0;
    AddVersion("Fix");
    TMessageBodies bodies = vrntest::StandardMessageBodies();
    std::ifstream items(std::string(VRN_SOURCE_DIR) + "/data/messages/ENG/PopMenuForChildWindow.txt");
    for (std::string line; std::getline(items, line);) bodies[290].push_back(line);
    bodies[291] = {"Picture Window Menu", "&Copy to Clipboard", "&Print", "Print &As Is", "&Help"};
    bodies[145] = vrntest::ShippedSection("ErrorVersesNotFoundInSearch");
    ASSERT_EQ(LoadMessages(vrntest::WriteMessageFile(sandbox.root() + "Messages.RES", vrntest::MessageFileLines(bodies))),
              0);
    ResetMdiCtl();
    ResetHTStrings();
    InstallHTStrings();
    ResetWindowTabModules();
    InitialPopRtns();
    InstallPopMenus();
    plat::modalRunner() = &runner;
    gOpt.FontName = "DejaVu Serif";
    gOpt.FontSize = 12;
    gOpt.PrinterFontName = "DejaVu Sans";
    gOpt.PrinterFontSize = 10;
    gMainVersion = 0;
    gAltVersions.clear();
    gDisplayOptions = 0;
    gVerseList.clear();
    gHelpPath.clear();
    gStartupLogPath = sandbox.Dir("log");
    gStartupLogList.clear();
    form = std::make_unique<TMdiForm>(nullptr, false);
    MdiForm = form.get();
    form->f.PowerUser = true;
    form->resize(900, 600);
    form->show();
    Pump(100);
    form->f.ReadyFlag = true;
    ClipClr();
  }
  void TearDown() override {
    if (form) {
      MdiCloseAll();
      Pump();
      form.reset();
    }
    MdiForm = nullptr;
    ClipClr();
    RemovePopMenus();
    ResetWindowTabModules();
    plat::ResetModalRunner();
    ResetMdiCtl();
    ResetHTStrings();
    gVerseList.clear();
    gStartupLogPath.clear();
    gStartupLogList.clear();
    RefTest::TearDown();
  }
  TMdiChild* OpenPassage() {
    ChildWindows().TB_Text(2, bible, {}, 0);
    Pump(100);
    TMdiChild* c = LastOpenedChild();
    if (c) {
      c->activateWindow();
      c->MWPBox->setFocus();
      Pump(30);
    }
    return c;
  }
  std::vector<std::string> HelpLines() const {
    std::vector<std::string> out;
    for (const std::string& l : gStartupLogList)
      if (l.rfind("Help: ", 0) == 0) out.push_back(l);
    return out;
  }
};

TEST_F(ChildKeys, F1IsTheDocumentWindowsHelpAndTheMainWindowsElsewhere) {
  TMdiChild* c = OpenPassage();
  ASSERT_NE(c, nullptr);
  ASSERT_TRUE(c->MWPBox->hasFocus());
  const std::string missing = "Help: Missing or Defective Help ";
  Key(*c->MWPBox, Qt::Key_F1);
  EXPECT_EQ(HelpLines(), std::vector<std::string>{missing + HelpTopicNames[18]}) << "the passage window's topic, once";
  gStartupLogList.clear();
  // The main window's own control: the main window's topic.
  form->setFocus();
  Pump(30);
  ASSERT_TRUE(form->hasFocus());
  form->f.HelpContext = 127;
  Key(*form, Qt::Key_F1);
  EXPECT_EQ(HelpLines(), std::vector<std::string>{missing + HelpTopicNames[127]});
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
