// labels: gui setup
// The setup's forms offscreen: the backdrop in its four colours, the folder page with its
// controls and captions, OK through Enter and Exit through Esc, the copy page while it copies
// and closing itself, Enter on it once the copy has committed, a box; the What's New viewer and
// the page for visually impaired users.
// Pictures in <build>/screenshots/setup/.
#include <QApplication>
#include <QKeyEvent>
#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QMessageBox>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>

#include "foundation/ui/formdefaults.h"
#include "foundation/ui/messagebox_qt.h"
#include "platform/qt/richbox.h"
#include "setup/install/ui/setupforms.h"
#include "setup/install/setup_fixture.h"
#include "support/msgfixture.h"
#include "shell/startup/ui/setupreadme.h"
#include "support/formtests.h"
#include "support/testmain.h"

namespace {

using setuptest::SetupFixture;

class SetupFormsTest : public SetupFixture {
 protected:
  std::string shots = vrntest::ScreenshotFolder("setup");
  void SetUp() override {
    SetupFixture::SetUp();
    LoadSetupMessages();
    gIsAdministrator = true;
    setup::session().place = setup::ThisRunsPlace();
  }
  void TearDown() override {
    plat::ResetModalRunner();
    SetupFixture::TearDown();
  }
};

TEST_F(SetupFormsTest, TheBackdropInItsFourColours) {
  int runs = 0;
  TInstall* self = nullptr;
  // The setup colours the backdrop as it goes, while the backdrop is shown.
  TInstall form([&] {
    ++runs;
    for (auto [c, name, expected] :
         {std::tuple{setup::TBackdropColour::Blue, "blue", QColor(0, 0, 255)},
          std::tuple{setup::TBackdropColour::Yellow, "yellow", QColor(255, 255, 0)},
          std::tuple{setup::TBackdropColour::Green, "green", QColor(0, 255, 0)},
          std::tuple{setup::TBackdropColour::Red, "red", QColor(255, 0, 0)}}) {
      self->SetColour(c);
      vrntest::Pump(20);
      const QImage image = self->Panel1->grab().toImage();
      EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), expected) << name;
      vrntest::SaveFormPicture(*self, shots, std::string("Install-") + name);
    }
  });
  self = &form;
  form.show();
  EXPECT_EQ(form.Colour(), setup::TBackdropColour::Blue);
  EXPECT_EQ(form.size(), QSize(600, 450));
  // Its first activation, queued after it is shown, runs the setup once and closes it.
  vrntest::Pump(300);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(form.isVisible());
}

TEST_F(SetupFormsTest, TheFolderPage) {
  setup::TSetupDirectoryState state;
  setup::SetupDirectoryFormCreate(state);
  TSetupDirectory page(state);
  page.show();
  vrntest::Pump(50);
  EXPECT_EQ(page.windowTitle(), "Vorlan Bible Setup");
  EXPECT_EQ(page.DirectoryName->text().toStdString(), HD().substr(0, HD().size() - 1));
  EXPECT_EQ(page.CmdOK->text().toStdString(), gSetupMessages[3]);
  EXPECT_EQ(page.CmdBrowse1->text().toStdString(), gSetupMessages[10]);
  EXPECT_FALSE(page.CmdDefault->isEnabled());
  for (const char* name : {"InstallMessage", "DirectoryNameLab", "DirectoryName", "DataDirectoryNameLab", "DataDirectoryName",
                           "SharedDirectoryNameLab", "SharedDirectoryName", "CmdBrowse1", "CmdBrowse2", "CmdBrowse3",
                           "ExitMessage", "CmdOK", "CmdExit", "CmdDefault"})
    EXPECT_NE(page.findChild<QWidget*>(name), nullptr) << name;
  vrntest::SaveFormPicture(page, shots, "SetupDirectory");
  // A change of the program folder's edit offers the defaults again; they come back.
  page.DirectoryName->setFocus();
  QKeyEvent typed(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
  QApplication::sendEvent(page.DirectoryName, &typed);
  EXPECT_TRUE(page.CmdDefault->isEnabled());
  page.CmdDefault->click();
  EXPECT_EQ(page.DirectoryName->text().toStdString(), HD().substr(0, HD().size() - 1));
  // Enter is OK: the folders are taken and the page closes.
  ui.answers = {true};  // the program folder does not exist yet: create it
  vrntest::Press(page, Qt::Key_Return);
  EXPECT_TRUE(page.Accepted());
  EXPECT_EQ(gProgramPath, HD());
  // Esc is Exit: the setup is cancelled.
  TSetupDirectory again(state);
  again.show();
  vrntest::Press(again, Qt::Key_Escape);
  EXPECT_FALSE(again.Accepted());
  EXPECT_FALSE(gSetupOK);
}

TEST_F(SetupFormsTest, TheCopyPageCopiesAndClosesItself) {
  InstallSetupForms();
  setup::TSetupUi& qt = setup::setupUi();
  TSetUpFileCopy* shown = nullptr;
  qt.CopyPage([&] {
    shown = CurrentCopyPage();
    qt.SourcePath(source + "Common.101");
    qt.DestinationPath(HD() + "Common.101");
    qt.Gauge(70);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Msg13->text().toStdString(), gSetupMessages[9]);
    EXPECT_EQ(shown->Gauge->value(), 70);
    EXPECT_FALSE(shown->CmdOK->isVisible());
    vrntest::SaveFormPicture(*shown, shots, "SetUpFileCopy");
  });
  // It closed by its timer, with OK: the setup goes on.
  EXPECT_NE(shown, nullptr);
  EXPECT_TRUE(gSetupOK);
  EXPECT_EQ(CurrentCopyPage(), nullptr);
  // Esc while it copies cancels the setup.
  qt.CopyPage([&] { vrntest::Press(*CurrentCopyPage(), Qt::Key_Escape); });
  EXPECT_FALSE(gSetupOK);
  setup::SetSetupUi(&ui);
}

// Enter on the copy page once the copy has committed finishes the setup: the files, marker,
// manifest and menu entries are in place, so the page's button is no longer Cancel.
TEST_F(SetupFormsTest, FaultEnterAfterTheCommitFinishesTheSetup) {
  InstallSetupForms();
  setup::TSetupUi& qt = setup::setupUi();
  MakeSource();
  gProgramPath = HD();
  gUserDataPath = UD();
  gSharedPath = sandbox.Dir("shared");
  std::filesystem::create_directories(UD());
  setup::session().place = setup::PlaceOf(setup::TScope::User, HD());
  setup::session().startFolder = start;
  std::string button;
  qt.CopyPage([&] {
    setup::SetUpFileCopyRun();
    ASSERT_TRUE(setup::session().committed);
    // The user's Enter, before the page's timer closes it.
    QTimer::singleShot(0, [&] {
      TSetUpFileCopy* page = CurrentCopyPage();
      button = page->CmdOK->text().toStdString();
      QTest::keyClick(page->windowHandle(), Qt::Key_Return);
    });
  });
  EXPECT_EQ(button, "OK");
  EXPECT_TRUE(gSetupOK);
  setup::SetSetupUi(&ui);
}

TEST_F(SetupFormsTest, ABox) {
  class Shot final : public plat::ModalRunner {
   public:
    std::string folder;
    int Run(QDialog& d) override {
      d.show();
      vrntest::SaveFormPicture(d, folder, "MessageBox");
      d.reject();
      return 0;
    }
  } shot;
  shot.folder = shots;
  plat::modalRunner() = &shot;
  EXPECT_FALSE(ShowQtBox("Files not installed by the setup were kept in /home/u/.local/share/vorlan-bible/.", "Uninstall",
                         kMsgQuestion, TQtBoxButtons::OkCancel, true, "/home/u/x\tkeep\n"));
}

// The uninstaller's closing box with every kept entry of a large installation: the box fits
// the screen's work area with its OK button on it, and the list scrolls inside it, whole.
TEST_F(SetupFormsTest, ALongBoxFitsTheScreenAndItsListScrolls) {
  std::string list;
  for (int i = 0; i < 300; ++i) list += "\n/home/u/.local/share/vorlan-bible/KJV/kept" + std::to_string(i) + ".txt";
  const std::string text = "Program uninstall completed.\n\nKept, not the setup's own or reached through a link:" + list;
  class Measure final : public plat::ModalRunner {
   public:
    std::string folder;
    QRect frame, ok, area;
    QString shown, scrolled;
    int Run(QDialog& d) override {
      d.show();
      vrntest::Pump(20);
      frame = d.frameGeometry();
      area = d.screen()->availableGeometry();
      auto* box = qobject_cast<QMessageBox*>(&d);
      if (QAbstractButton* b = box ? box->button(QMessageBox::Ok) : nullptr)
        ok = QRect(b->mapToGlobal(QPoint(0, 0)), b->size());
      if (box) shown = box->text();
      for (QTextEdit* e : d.findChildren<QTextEdit*>())
        if (e->isVisible()) scrolled = e->toPlainText();
      vrntest::SaveFormPicture(d, folder, "LongMessageBox");
      d.accept();
      return 0;
    }
  } measure;
  measure.folder = shots;
  plat::modalRunner() = &measure;
  ShowQtBox(text, "Uninstall", kMsgInformation, TQtBoxButtons::Ok, true);
  EXPECT_TRUE(measure.area.contains(measure.frame)) << measure.frame.height() << " in " << measure.area.height();
  EXPECT_TRUE(measure.area.contains(measure.ok));
  EXPECT_EQ(measure.shown.toStdString(), "Program uninstall completed.");
  EXPECT_EQ(measure.scrolled.toStdString(), "Kept, not the setup's own or reached through a link:" + list);
}

TEST_F(SetupFormsTest, TheWhatsNewViewerAndTheVisuallyImpairedPage) {
  gProgramPath = sandbox.Dir("hd");
  gOpt.Language = "ENG";
  TMessageBodies bodies = vrntest::StandardMessageBodies();
  bodies[266] = vrntest::ShippedSection("FormVisuallyImpairedDocumentation");
  ASSERT_EQ(LoadMessages(vrntest::WriteMessageFile(sandbox.root() + "Messages.TST", vrntest::MessageFileLines(bodies))), 0);
  TSetupReadMe none;
  EXPECT_FALSE(none.FormShow());  // no What's New file: nothing to show
  sandbox.Write("hd/WhatsNew.ENG", vrntest::Sandbox::Read(std::string(VRN_SOURCE_DIR) + "/data/WhatsNew.ENG"));
  TSetupReadMe readMe;
  ASSERT_TRUE(readMe.FormShow());
  readMe.show();
  EXPECT_EQ(readMe.CmdPrint->text().toStdString(), gSetupMessages[11]);
  EXPECT_EQ(readMe.ReadMe->toPlainText().split('\n').first(), "What is new in Vorlan Bible 2.00.04");
  vrntest::SaveFormPicture(readMe, shots, "SetupReadMe");

  sandbox.Write("hd/VIReadMe.Eng", vrntest::Sandbox::Read(std::string(VRN_SOURCE_DIR) + "/data/VIReadMe.ENG"));
  gOpt.Language = "FRE";  // no French one: the English is shown
  TVIForm vi;
  vi.FormShow();
  vi.show();
  EXPECT_EQ(vi.windowTitle().toStdString(), "Support for Visually Impaired Users");
  EXPECT_EQ(vi.VISupport->text().remove(QChar('&')).toStdString(), "Screen reader support");
  EXPECT_TRUE(vi.VIText->toPlainText().startsWith("Vorlan Bible for users of a screen reader"));
  vrntest::SaveFormPicture(vi, shots, "VIForm");
  vi.VISupport->setChecked(true);
  vi.CmdOK->click();
  EXPECT_TRUE(gConfigScreenReader);
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
