// labels: gui study printing popups wholeprogram partdetails
// The Printer Options dialog on the real main window offscreen, over the whole KJV (built once
// by our tools) catalogued as KJV and KJV2, with the shipped messages: a passage window's Print
// Window prints John 3:16 into a PDF through the renderer; File > Print opens the dialog in
// kind 0 with its module pages and writes an RTF file, the main window keeping destination,
// file and modules; the option coupling; the checks that keep the dialog open. Pictures in
// <build>/screenshots/printing/.
#include "study/printing/ui/printer_ui.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>

#include "engine/catalogue/biblectl.h"
#include "engine/text/callayer.h"
#include "foundation/dlltypes.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/vrntypes.h"
#include "foundation/config/windowtabs.h"
#include "platform/qt/modalrunner.h"
#include "shell/documents/childwin.h"
#include "shell/documents/htstrings.h"
#include "shell/documents/mdictl.h"
#include "shell/documents/poprtns.h"
#include "shell/documents/ui/mdichild.h"
#include "shell/mainwindow/ui/mdiform.h"
#include "shell/documents/ui/popmenus.h"
#include "shell/documents/ui/printforms.h"
#include "study/printing/printjob.h"
#include "study/links/shellhooks.h"
#include "study/printing/ui/printrtf_ui.h"
#include "support/formtests.h"
#include "support/kjvwindow.h"
#include "support/printtopdf.h"
#include "support/testmain.h"

namespace {

using vrntest::Pump;

std::string ShotFolder() { return vrntest::ScreenshotFolder("printing"); }

bool NotBlank(const QImage& image) {
  if (image.isNull()) return false;
  const QRgb first = image.pixel(0, 0);
  for (int y = 0; y < image.height(); y += 3)
    for (int x = 0; x < image.width(); x += 3)
      if (image.pixel(x, y) != first) return true;
  return false;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int Count(const std::string& text, const std::string& word) {
  int n = 0;
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
  return n;
}

class PrinterKjv : public vrntest::KjvWindowTest {
 protected:
  vrntest::ScriptedFormRunner runner;
  std::string pdf;

  void SetUp() override {
    KjvWindowTest::SetUp();
    ASSERT_TRUE(AddVersions({{"KJV"}, {"KJV2"}}));
    ASSERT_TRUE(SelectVersions({0, 1}));
    pdf = vrntest::StartPrinting(window, sandbox, runner);
    ASSERT_TRUE(LookUpJohn316());
  }
  void TearDown() override {
    vrntest::ClosePrintingWindow(window);
    gUserDataPath.clear();
    KjvWindowTest::TearDown();
  }
  void Shot(QWidget& w, const std::string& name) {
    Pump(50);
    const QImage image = w.grab().toImage();
    EXPECT_TRUE(NotBlank(image)) << name;
    EXPECT_TRUE(image.save(QString::fromStdString(ShotFolder() + name)));
  }
};

TEST_F(PrinterKjv, PrintWindowOfAPassagePrintsTheVerseIntoAPdf) {
  ChildWindows().TB_Text(john316, 0, {}, 0);
  Pump(100);
  TMdiChild* c = LastOpenedChild();
  ASSERT_NE(c, nullptr);
  std::vector<std::string> written;
  bool stayed = true;
  runner.scripts["Printer"] = [&](QDialog& d) {
    auto& p = static_cast<TPrinter&>(d);
    // A passage job: the window's caption and verse, no module pages, the printer chosen.
    EXPECT_EQ(p.windowTitle().toStdString(), "Print Passage");
    EXPECT_EQ(p.PageControl->count(), 2);
    std::string reference;
    VrsToRef(5, 0, john316, reference, 1);
    EXPECT_EQ(p.P_RangeTxt->currentText().toStdString(), reference);
    EXPECT_EQ(p.P_PageTitle->currentText().toStdString(), c->f.CaptionText);
    EXPECT_TRUE(p.P_WindowsPrinter->isChecked());
    EXPECT_FALSE(p.P_VerseList->isEnabled());
    EXPECT_FALSE(p.P_VerseList->isChecked());
    EXPECT_FALSE(p.P_Exegesis->isEnabled());
    EXPECT_FALSE(p.P_IncludeNoteXrefVerses->isEnabled());
    EXPECT_TRUE(p.P_Copies->isEnabled());
    EXPECT_TRUE(p.CmdSetRange->isEnabled());
    EXPECT_EQ(p.Job().JobKind, 5);
    EXPECT_EQ(p.Job().VersionModules, (Print::TNotePtrs{0}));
    Shot(p, "printer-passage.png");
    p.PageControl->setCurrentWidget(p.OutputOptions);
    Shot(p, "printer-output.png");
    p.CmdOk->click();
    written = p.Job().Written;
    stayed = p.isVisible();
  };
  ASSERT_TRUE(PopMenuClick(*c, "PopMenuPrintWindow", c->Item("PopMenuPrintWindow")));
  Pump(20);
  ASSERT_EQ(runner.shown, (std::vector<std::string>{"Printer"}));
  EXPECT_FALSE(stayed);
  // After the header: the book-and-chapter heading and the verse, as rich text.
  ASSERT_GE(written.size(), 3u);
  EXPECT_EQ(TStringList(written.end() - 3, written.end()),
            (TStringList{"\\li0\\fi0 \\par \\b1 John 3\\b0 \\par \\par ",
                         "\\f1 \\b0 \\fs20 \\par \\fs14 16 \\fs20  For God so loved the world, that he gave his only "
                         "begotten Son, that whosoever believeth in him should not perish, but have everlasting life.\\par \\par ",
                         "}"}));
  const std::string file = ReadAll(pdf);
  ASSERT_EQ(file.rfind("%PDF", 0), 0u) << "no PDF at " << pdf;
  EXPECT_GE(Count(file, "/Type /Page\n") + Count(file, "/Type /Page\r") + Count(file, "/Type /Page "), 1) << file.size();
  EXPECT_GT(file.size(), 2000u) << "a page with text and its font";
}

TEST_F(PrinterKjv, FilePrintOpensTheModulePagesAndWritesAnRtfFile) {
  form->f.PrinterModules = {"KJV2"};
  form->f.PrinterOutput = 1;
  const std::string base = sandbox.root() + "out.txt";
  runner.scripts["Printer"] = [&](QDialog& d) {
    auto& p = static_cast<TPrinter&>(d);
    EXPECT_EQ(p.windowTitle().toStdString(), "Print");
    ASSERT_EQ(p.PageControl->count(), 6);
    EXPECT_EQ(p.PageControl->tabText(2).toStdString(), "Versions");
    EXPECT_EQ(p.Job().JobKind, 0);
    EXPECT_TRUE(p.P_Clipboard->isChecked()) << "the kept destination";
    EXPECT_TRUE(p.P_VerseList->isEnabled());
    // Both versions listed; the kept one ticked.
    ASSERT_EQ(p.PrinterVersions->count(), 2);
    int ticked = 0;
    for (int r = 0; r < 2; ++r) ticked += p.PrinterVersions->Checked(r) ? 1 : 0;
    EXPECT_EQ(ticked, 1);
    const auto& versions = p.ModulePages()[Print::kVersionsPage];
    ASSERT_EQ(versions.size(), 2u);
    EXPECT_EQ(versions[0].Abr, "KJV2");
    EXPECT_TRUE(versions[0].Checked);
    p.PageControl->setCurrentWidget(p.Versions);
    Shot(p, "printer-file-print-versions.png");
    // The file destination: name, label and Browse come alive, copies and columns go.
    p.P_FileOutput->click();
    EXPECT_TRUE(p.P_File->isEnabled());
    EXPECT_TRUE(p.CmdBrowse->isEnabled());
    EXPECT_FALSE(p.P_Copies->isEnabled());
    EXPECT_FALSE(p.P_TwoColumnsUp->isEnabled());
    p.P_File->setEditText(QString::fromStdString(base));
    p.P_RangeTxt->setEditText("John 3:16-17");
    p.CmdOk->click();
    EXPECT_FALSE(p.isVisible());
  };
  ASSERT_TRUE(form->RunCommand(miPrint, nullptr));
  Pump(20);
  ASSERT_EQ(runner.shown, (std::vector<std::string>{"Printer"}));
  const std::string rtf = sandbox.root() + "out.RTF";
  const std::string text = ReadAll(rtf);
  ASSERT_FALSE(text.empty()) << rtf;
  EXPECT_EQ(text.rfind("{\\rtf", 0), 0u) << text.substr(0, 80);
  const std::string verses =
      "\\li0\\fi0 \\par \\b1 John 3\\b0 \\par \\par \r\n"
      "\\f1 \\b0 \\fs20 \\par \\fs14 16 \\fs20  For God so loved the world, that he gave his only begotten Son, that "
      "whosoever believeth in him should not perish, but have everlasting life.\\par \\par \r\n"
      "\\f1 \\b0 \\fs20 \\par \\fs14 17 \\fs20  For God sent not his Son into the world to condemn the world; but "
      "that the world through him might be saved.\\par \\par \r\n}\r\n";
  ASSERT_GT(text.size(), verses.size());
  EXPECT_EQ(text.substr(text.size() - verses.size()), verses) << "the file ends in the heading and the two verses";
  EXPECT_NE(text.find("\\margl"), std::string::npos) << "the margin codes follow the header";
  // The main window keeps the destination, the file written and the modules.
  EXPECT_EQ(form->f.PrinterOutput, 2);
  EXPECT_EQ(form->f.PrinterOutputFile, rtf);
  EXPECT_EQ(form->f.PrinterModules, (TStringList{"KJV2"}));
}

// In a font whose tab row needs more than the designed pages, the pages widen and the form
// with them, and it stays that wide: before, the main window put the form back to the size
// its defaults gave it, and the row ran past the form's edge.
TEST_F(PrinterKjv, TheFormWidensWithItsTabRowAndStaysSo) {
  const int size = gOpt.StandardFontSize;
  gOpt.StandardFontSize = 12;
  int pages = 0, needed = 0, right = 0, width = 0;
  runner.scripts["Printer"] = [&](QDialog& d) {
    auto& p = static_cast<TPrinter&>(d);
    Pump(20);
    pages = p.PageControl->width();
    needed = p.PageControl->tabBar()->sizeHint().width();
    right = p.PageControl->geometry().right();
    width = p.width();
    p.CmdExit->click();
  };
  ASSERT_TRUE(form->RunCommand(miPrint, nullptr));
  gOpt.StandardFontSize = size;
  Pump(20);
  ASSERT_EQ(runner.shown, (std::vector<std::string>{"Printer"}));
  EXPECT_GT(needed, 504) << "the row needs more than the designed pages";
  EXPECT_GE(pages, needed);
  EXPECT_LT(right, width) << "the pages lie inside the form";
}

TEST_F(PrinterKjv, OptionCouplingFollowsTheBoxesInFilePrint) {
  runner.scripts["Printer"] = [&](QDialog& d) {
    auto& p = static_cast<TPrinter&>(d);
    EXPECT_TRUE(p.P_ParagraphMode->isEnabled());
    // Each of the four boxes takes paragraph style away and clearing it gives it back.
    for (QCheckBox* box : {p.P_IncludeVerseNotes, p.P_IncludeNoteXrefVerses, p.P_Exegesis, p.P_VerseList}) {
      p.P_ParagraphMode->setChecked(true);
      box->click();
      EXPECT_FALSE(p.P_ParagraphMode->isEnabled()) << box->objectName().toStdString();
      EXPECT_FALSE(p.P_ParagraphMode->isChecked()) << box->objectName().toStdString();
      box->click();
      EXPECT_TRUE(p.P_ParagraphMode->isEnabled()) << box->objectName().toStdString();
    }
    // The verse list takes the range's place.
    p.P_VerseList->click();
    EXPECT_FALSE(p.P_RangeTxt->isEnabled());
    EXPECT_FALSE(p.CmdSetRange->isEnabled());
    p.P_VerseList->click();
    EXPECT_TRUE(p.P_RangeTxt->isEnabled());
    // Verse text with notes ticks the notes too.
    p.P_IncludeVerseTextWithVerseNotes->click();
    EXPECT_TRUE(p.P_IncludeVerseNotes->isChecked());
    // The copies box and its spinner agree.
    p.P_CopiesSpin->setValue(4);
    EXPECT_EQ(p.P_Copies->text().toStdString(), "4");
    // The clipboard leaves the file name, copies and columns off.
    p.P_Clipboard->click();
    EXPECT_FALSE(p.P_File->isEnabled());
    EXPECT_FALSE(p.CmdBrowse->isEnabled());
    EXPECT_FALSE(p.P_CopiesSpin->isEnabled());
    p.P_WindowsPrinter->click();
    EXPECT_TRUE(p.P_CopiesSpin->isEnabled());
    EXPECT_TRUE(p.P_TwoColumnsUp->isEnabled());
  };
  ASSERT_TRUE(form->RunCommand(miPrint, nullptr));
  Pump(20);
  ASSERT_EQ(runner.shown, (std::vector<std::string>{"Printer"}));
}

// Each check that fails keeps the dialog open with its message and prints nothing.
TEST_F(PrinterKjv, FailedChecksKeepTheDialogOpen) {
  struct Case {
    const char* name;
    std::function<void(TPrinter&)> set;
    std::vector<int> shown;
  };
  const std::vector<Case> cases = {
      {"range that does not resolve", [](TPrinter& p) { p.P_RangeTxt->setEditText("Nowhere 99:99"); }, {89}},
      {"verse notes without a notes module", [](TPrinter& p) { p.P_IncludeVerseNotes->click(); }, {131}},
      {"exegesis without a lexicon", [](TPrinter& p) { p.P_Exegesis->click(); }, {130}},
      {"file destination without a name", [](TPrinter& p) {
         p.P_FileOutput->click();
         p.P_File->setEditText("PRN");
       }, {}},
  };
  // The title, range and file histories keep only what a job that started was given.
  auto histories = [] {
    StudyShell::TShell& shell = StudyShell::shell();
    return std::vector<TStringList>{shell.History(25), shell.History(3), shell.History(6)};
  };
  const std::vector<TStringList> before = histories();
  for (const Case& c : cases) {
    runner.shown.clear();
    bool stayed = false;
    std::vector<int> shown;
    std::size_t lines = 99;
    runner.scripts["Printer"] = [&](QDialog& d) {
      auto& p = static_cast<TPrinter&>(d);
      p.P_Clipboard->click();
      p.P_RangeTxt->setEditText("John 3:16");
      p.P_PageTitle->setEditText("Kept only once printed");
      c.set(p);
      p.CmdOk->click();
      stayed = p.isVisible();
      shown = p.Job().Shown;
      lines = p.Job().Written.size();
      EXPECT_TRUE(p.CmdExit->isEnabled()) << c.name;
    };
    ASSERT_TRUE(form->RunCommand(miPrint, nullptr)) << c.name;
    Pump(10);
    EXPECT_TRUE(stayed) << c.name;
    EXPECT_EQ(shown, c.shown) << c.name;
    EXPECT_EQ(lines, 0u) << c.name;
    EXPECT_EQ(histories(), before) << c.name;
  }
  runner.scripts["Printer"] = [&](QDialog& d) {
    auto& p = static_cast<TPrinter&>(d);
    p.P_Clipboard->click();
    p.P_RangeTxt->setEditText("John 3:16");
    p.P_PageTitle->setEditText("Kept only once printed");
    p.CmdOk->click();
  };
  ASSERT_TRUE(form->RunCommand(miPrint, nullptr));
  Pump(10);
  const std::vector<TStringList> after = histories();
  ASSERT_FALSE(after[0].empty());
  ASSERT_FALSE(after[1].empty());
  EXPECT_EQ(after[0].front(), "Kept only once printed");
  EXPECT_EQ(after[1].front(), "John 3:16");
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
