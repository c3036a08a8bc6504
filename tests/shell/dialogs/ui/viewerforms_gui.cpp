// labels: gui shell automation
// The small forms offscreen, dialogs scripted: the opening screen's Accept (remembered, not
// shown at the next start) and Reject (start-up stops), the text viewer that closes only on
// Enter, Esc or a click, the About box and the word count; screenshots under
// <build>/screenshots/automation/.
#include "shell/dialogs/ui/viewerforms.h"

#include <gtest/gtest.h>

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtCore/QTimer>

#include <filesystem>
#include <functional>
#include <set>

#include "foundation/config/configur.h"
#include "foundation/messages/msgs.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/vrntypes.h"
#include "platform/qt/modalrunner.h"
#include "shell/startup/viewers.h"
#include "support/msgfixture.h"
#include "support/recorders.h"
#include "support/recorders_ext.h"
#include "support/sandbox.h"
#include "support/testmain.h"
#include "support/toolbarfakes.h"

namespace {

std::string ShotFolder() {
  const std::string folder = std::filesystem::current_path().parent_path().string() + "/screenshots/automation/";
  std::filesystem::create_directories(folder);
  return folder;
}

void Pump() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

void Shot(QWidget& w, const std::string& name) {
  const QImage image = w.grab().toImage();
  std::set<QRgb> colours;
  for (int y = 0; y < image.height(); y += 3)
    for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
  EXPECT_GT(colours.size(), 3u) << name;
  EXPECT_TRUE(image.save(QString::fromStdString(ShotFolder() + name)));
}

class ScriptedRunner : public plat::ModalRunner {
 public:
  std::function<void(QDialog&)> script;
  std::vector<std::string> shown;
  int Run(QDialog& dialog) override {
    shown.push_back(dialog.objectName().toStdString());
    dialog.show();
    Pump();
    if (script) script(dialog);
    Pump();
    const bool open = dialog.isVisible();
    if (open) dialog.reject();
    return open ? QDialog::Rejected : dialog.result();
  }
};

class ViewerForms : public ::testing::Test {
 protected:
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  vrntest::RecordingHooksExt ext;
  vrntest::ToolBarHost host;
  ScriptedRunner runner;
  plat::ModalRunner* saved = nullptr;

  void SetUp() override {
    TMessageBodies bodies = vrntest::StandardMessageBodies();
    bodies[146] = {"About", "x"};
    bodies[207] = {"Welcome", "&Print Tutorial", "&Accept", "&Reject"};
    bodies[268] = {"Word Count", "&Word:", "Count:", "&Case Sensitive"};
    bodies[272] = {"Press Enter or Esc, or click the text, to close"};
    bodies[313] = {"Licence", "You may use this program.", "", "Press Accept."};
    ASSERT_EQ(LoadMessages(vrntest::WriteMessageFile(sandbox.root() + "Messages.TST", vrntest::MessageFileLines(bodies))),
              0);
    gUserDataPath = sandbox.root();
    gConfigDoNotShowSplashMenu = false;
    saved = plat::modalRunner();
    plat::modalRunner() = &runner;
    MdiForm = &host;
    InstallViewerForms();
  }
  void TearDown() override {
    plat::modalRunner() = saved;
    MdiForm = nullptr;
    ResetViewers();
    ResetMediaHooks();
    ResetConfigur();
    gUserDataPath.clear();
  }
};

TEST_F(ViewerForms, OpeningScreenAcceptAndReject) {
  ASSERT_TRUE(ShowSplashMenu());
  runner.script = [](QDialog& d) {
    auto& screen = static_cast<TOpenscr&>(d);
    EXPECT_EQ(screen.windowTitle(), "Licence");
    EXPECT_EQ(screen.CmdAccept->text(), "&Accept");
    EXPECT_NE(screen.TxtBox->toPlainText().indexOf("You may use this program."), -1);
    EXPECT_EQ(screen.TxtBox->textCursor().position(), 0);
    Shot(d, "openscr.png");
    screen.CmdAccept->click();
  };
  host.f.StartupAborted = true;
  ShowOpeningScreen();
  EXPECT_EQ(runner.shown, std::vector<std::string>{"Openscr"});
  EXPECT_FALSE(host.f.StartupAborted);
  gConfigDoNotShowSplashMenu = false;
  EXPECT_FALSE(ShowSplashMenu());  // remembered in User.Ini: not shown at the next start

  runner.script = [](QDialog& d) { static_cast<TOpenscr&>(d).CmdRejectClick(); };
  ShowOpeningScreen();
  EXPECT_TRUE(host.f.StartupAborted);
}

TEST_F(ViewerForms, TextViewerClosesOnlyOnEnterEscOrAClick) {
  TTextViewerRequest request;
  request.Caption = "Read Me";
  request.Text = "first line\r\nsecond {line} \\ here";
  int closedBy = -1;
  const std::vector<std::function<void(TShowText&)>> closers = {
      [](TShowText& v) {
        QKeyEvent k(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(v.TxtBox, &k);
      },
      [](TShowText& v) {
        QKeyEvent k(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(v.TxtBox, &k);
      },
      [](TShowText& v) {
        QMouseEvent m(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(v.TxtBox->viewport(), &m);
      }};
  for (std::size_t c = 0; c < closers.size(); ++c) {
    runner.script = [&, c](QDialog& d) {
      auto& viewer = static_cast<TShowText&>(d);
      EXPECT_EQ(viewer.windowTitle(), "Read Me");
      EXPECT_EQ(viewer.TxtBox->toPlainText(), "first line\nsecond {line} \\ here");
      EXPECT_FALSE(viewer.Timer->isActive());  // never closes by itself
      EXPECT_EQ(viewer.width(), host.ClientWidth() * 9 / 10);
      QKeyEvent other(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
      QApplication::sendEvent(viewer.TxtBox, &other);
      EXPECT_TRUE(viewer.isVisible());
      if (c == 0) Shot(d, "showtext.png");
      closers[c](viewer);
      closedBy = viewer.isVisible() ? -1 : static_cast<int>(c);
    };
    MediaHooks().ShowText(request);
    EXPECT_EQ(closedBy, static_cast<int>(c));
  }
}

TEST_F(ViewerForms, AboutBoxAndWordCount) {
  runner.script = [](QDialog& d) {
    auto& about = static_cast<TAboutBox&>(d);
    EXPECT_EQ(about.windowTitle(), "About");
    EXPECT_EQ(about.Version->text().toStdString(), "Version: " + gProgramVersion + ", June 21, 2006");
    EXPECT_FALSE(about.ProductName->text().isEmpty());
    Shot(d, "about.png");
    about.CmdOK->click();
  };
  ShowAboutBox(nullptr);
  EXPECT_EQ(runner.shown.back(), "AboutBox");

  TWordCount count;
  count.FormInit(2, 0, TVerseListArray{0}, 0);
  count.FormShow();
  EXPECT_EQ(count.windowTitle(), "Word Count");
  EXPECT_EQ(count.CaseSensitiveSearch->text(), "&Case Sensitive");
  count.Word->setEditText("  ");
  count.CmdOKClick();
  EXPECT_EQ(count.Counts->text(), "");  // an empty word does nothing
  count.Word->setEditText("grace");
  count.CmdOKClick();
  EXPECT_EQ(count.Counts->text(), "0");  // an empty verse list counts none
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
