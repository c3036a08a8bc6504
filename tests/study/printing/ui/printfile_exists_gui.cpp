// labels: gui study printing hardening
// Print Window into the file the last print wrote: the dialog opens on the page that shows
// where the job goes, with the kept file name, and OK asks question 300 before anything is
// written; No keeps the file byte for byte and the dialog open, Yes replaces it. The real
// main window offscreen over the KJV our tools compile; the dialog runs modally with its own
// loop, and Enter goes to the focused control as the window system delivers it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include <functional>
#include <map>

#include "shell/documents/ui/mdichild.h"
#include "shell/documents/ui/popmenus.h"
#include "study/printing/printjob.h"
#include "study/printing/ui/printer_ui.h"
#include "support/formtests.h"
#include "support/kjvwindow.h"
#include "support/printtopdf.h"
#include "support/sandbox.h"
#include "support/testmain.h"

namespace {

using vrntest::Pump;

void Enter() {
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(focus, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(focus, &release);
}

// Runs each form's own modal loop; the form's script runs inside it.
class LoopRunner : public plat::ModalRunner {
 public:
  std::map<std::string, std::function<void(QDialog&)>> scripts;
  std::vector<std::string> shown;
  int Run(QDialog& d) override {
    const std::string name = d.objectName().toStdString();
    shown.push_back(name);
    const auto it = scripts.find(name);
    QTimer::singleShot(0, &d, [&d, script = it == scripts.end() ? std::function<void(QDialog&)>() : it->second] {
      Pump(30);
      if (script) script(d);
      if (d.isVisible()) d.reject();  // a script that left it open ends the loop all the same
    });
    return d.exec();
  }
};

class PrintFileExists : public vrntest::KjvWindowTest {
 protected:
  LoopRunner runner;
  void SetUp() override {
    KjvWindowTest::SetUp();
    ASSERT_TRUE(AddVersions({{"KJV"}}));
    ASSERT_TRUE(SelectVersions({0}));
    vrntest::StartPrinting(window, sandbox, runner);
    ASSERT_TRUE(LookUpJohn316());
  }
  void TearDown() override {
    vrntest::ClosePrintingWindow(window);
    gUserDataPath.clear();
    KjvWindowTest::TearDown();
  }
  // Print Window of a passage window at the verse, the dialog run by the script.
  void PrintWindow(TInt verse, const std::function<void(TPrinter&)>& script) {
    TMdiChild* c = OpenPassage(verse);
    ASSERT_NE(c, nullptr);
    runner.scripts["Printer"] = [script](QDialog& d) { script(static_cast<TPrinter&>(d)); };
    ASSERT_TRUE(PopMenuClick(*c, "PopMenuPrintWindow", c->Item("PopMenuPrintWindow")));
    Pump(20);
  }
};

TEST_F(PrintFileExists, PrintWindowAsksBeforeWritingOverTheFileAndShowsItFirst) {
  const std::string file = sandbox.root() + "Passage.rtf";
  form->f.PrinterOutput = Print::kFile;
  form->f.PrinterOutputFile = file;
  // The first print writes the file: it was not there, nothing is asked.
  PrintWindow(john316 + 1, [&](TPrinter& p) {
    Enter();
    EXPECT_FALSE(p.isVisible());
  });
  const std::string first = vrntest::Sandbox::Read(file);
  ASSERT_NE(first.find("For God sent not his Son"), std::string::npos) << "John 3:17";
  EXPECT_TRUE(hooks.messages.shown.empty());

  // The second: the destination is the page shown, then No, then Yes.
  std::string page, name;
  bool fileChosen = false, stayed = false, exitEnabled = false;
  std::vector<int> shownBeforeYes;
  std::string bytesAfterNo;
  hooks.messages.answers = {plat::kAnswerNo, plat::kAnswerYes};
  PrintWindow(john316, [&](TPrinter& p) {
    page = p.PageControl->currentWidget()->objectName().toStdString();
    name = p.P_File->currentText().toStdString();
    fileChosen = p.P_FileOutput->isChecked();
    vrntest::SaveFormPicture(p, vrntest::ScreenshotFolder("printing"), "printer-kept-file");
    Enter();
    stayed = p.isVisible();
    exitEnabled = p.CmdExit->isEnabled();
    shownBeforeYes = p.Job().Shown;
    bytesAfterNo = vrntest::Sandbox::Read(file);
    Enter();
  });
  EXPECT_EQ(page, "OutputOptions");
  EXPECT_EQ(name, file);
  EXPECT_TRUE(fileChosen);
  EXPECT_TRUE(stayed);
  EXPECT_TRUE(exitEnabled);
  EXPECT_EQ(shownBeforeYes, (std::vector<int>{Print::kQueryFileExists}));
  EXPECT_EQ(bytesAfterNo, first);
  ASSERT_EQ(hooks.messages.shown.size(), 2u);
  for (const vrntest::ShownMessage& m : hooks.messages.shown) {
    EXPECT_EQ(m.caption, "Question [QueryFileAlreadyExists]");
    EXPECT_EQ(m.text, "File Exists The file exists already. Replace it? <<" + file + ">>");
  }
  // What Yes wrote is what the job writes into a new file.
  const std::string fresh = sandbox.root() + "Fresh.rtf";
  form->f.PrinterOutputFile = fresh;
  PrintWindow(john316, [&](TPrinter& p) { Enter(); });
  EXPECT_EQ(hooks.messages.shown.size(), 2u);
  ASSERT_NE(vrntest::Sandbox::Read(fresh).find("For God so loved the world"), std::string::npos) << "John 3:16";
  EXPECT_EQ(vrntest::Sandbox::Read(file), vrntest::Sandbox::Read(fresh));
  EXPECT_EQ(runner.shown, (std::vector<std::string>{"Printer", "Printer", "Printer"}));
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
