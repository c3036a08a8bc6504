// labels: gui forms shell
// Pictures of the message box types, the progress window, the input dialog and the
// two-list chooser, written to <build>/screenshots/forms/ for a person to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QListWidget>

#include "foundation/messages/msgs.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/vrntypes.h"
#include "platform/hooks_shell.h"
#include "shell/mainwindow/keyrtns.h"
#include "shell/startup/strtstat.h"
#include "shell/dialogs/ui/messagedialog.h"
#include "shell/dialogs/ui/smalldialogs.h"
#include "shell/startup/ui/startupstatus.h"
#include "support/msgfixture.h"
#include "support/recorders.h"
#include "support/recorders_ext.h"
#include "support/sandbox.h"
#include "support/testmain.h"

namespace {

// ctest runs the tests in <build>/tests.
QString ShotFolder() {
  QDir build = QDir::current();
  if (build.dirName() == "tests") build.cdUp();
  const QString folder = build.filePath("screenshots/forms");
  QDir().mkpath(folder);
  return folder;
}

// Shows the window, grabs it and checks that something besides the background was drawn.
void Shoot(QWidget& w, const char* name) {
  w.show();
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  const QImage image = w.grab().toImage();
  ASSERT_FALSE(image.isNull()) << name;
  const QRgb background = image.pixel(image.width() - 2, image.height() - 2);
  int differing = 0;
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2) differing += image.pixel(x, y) != background;
  EXPECT_GT(differing, 50) << name << " looks blank";
  const QString path = ShotFolder() + "/" + name + ".png";
  EXPECT_TRUE(image.save(path)) << path.toStdString();
  w.hide();
}

class Screenshots : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMsgs();
    gOpt.Language = "ENG";
    gOpt.StandardFontName = "DejaVu Sans";
    gOpt.StandardFontSize = 9;
    TMessageBodies bodies = vrntest::StandardMessageBodies();
    bodies[16] = {"Scanning Drives", "t2", "t3", "t4", "t5", "Installing Module Archives", "Setup: Looking for Modules"};
    bodies[215] = {"Select Greek Lexicons", "Available lexicons", "Chosen lexicons"};
    bodies[248] = {"Enter Search Text", "Search the notes for:"};
    ASSERT_EQ(LoadMessages(vrntest::WriteMessageFile(sandbox.root() + "Messages.TST", vrntest::MessageFileLines(bodies))),
              0);
    const char* captions[] = {"OK", "Cancel", "Help", "Exit", "Yes", "No", "Browse", "Apply"};
    for (int i = 0; i < 8; ++i) ext.mainFields.captions[i] = captions[i];
    InitialKeyRtns();
  }
  void TearDown() override {
    KeyEnd();
    ResetStartupStatus();
    plat::ResetHooksShell();
    ResetMsgs();
    gOpt = TOpt();
  }
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  vrntest::RecordingHooksExt ext;
};

TEST_F(Screenshots, MessageTypes) {
  const struct {
    int type;
    const char* name;
    const char* help;
    const char* text;
  } boxes[] = {
      {0, "message_warning", "", "The desktop Study was saved by a newer version; some windows may not open."},
      {1, "message_error", "", "The module file Kjv.Dat could not be read: it is damaged. Reinstall the module."},
      {2, "message_information", "", "3 modules were added to the catalogue."},
      {3, "message_question", "HelpSearch",
       "The search text <b>grace</b> was not found in the range. Search the whole Bible instead? This question "
       "is long enough to need a third line in the box."},
  };
  for (const auto& b : boxes) {
    TMessageDialog d;
    d.FormInit(b.text, "Vorlan Bible", b.type, b.help);
    Shoot(d, b.name);
  }
}

TEST_F(Screenshots, ProgressWindow) {
  InstallStartupStatusWindow();
  InitialStartupStatus();
  ProgressFormBegin(7, "");
  ProgressFormBegin(6, "Kjv.Zip");
  ProgressFormStatus("Unpacking Kjv.Dat (3 of 12)");
  ASSERT_NE(StartupStatusForm(), nullptr);
  Shoot(*StartupStatusForm(), "progress");
  ProgressFormEnd(6);
  ProgressFormEnd(7);
}

TEST_F(Screenshots, DialogBoxAndMultiSelect) {
  KeyPush("love one another", 0);
  KeyPush("grace", 0);
  TDialogBox box;
  box.FormInit("", 248);
  Shoot(box, "dialogbox");

  TCheckListBox list;
  for (const char* v : {"Thayer Greek Lexicon", "Strong's Greek Dictionary", "Liddell Abridged", "Vine's Expository"})
    list.AddItem(v, false);
  list.SetChecked(1, true);
  list.SetChecked(3, true);
  TMultiSelect m;
  m.FormInit(list, 215, 1);
  Shoot(m, "multiselect");
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
