// labels: integration wholeprogram printing
// Printed, copied and exported text as the reader sees it: the Printer Options dialog of the
// real main window offscreen over the modules our tools make (sweepmodules.h), its jobs sent
// to a PDF (QPrinter's PDF output, its text taken out by pdftotext), to the clipboard as rich
// text and to an ".rtf" file (both read back by the program's own RTF reader). Each gives the
// passage, verse list, note with its cross references or lexicon entry whole, with no mark-up
// byte; a range prints exactly its verses; the file keeps the name the user typed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QMimeData>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "engine/catalogue/biblectl.h"
#include "engine/catalogue/vocabulary.h"
#include "engine/text/callayer.h"
#include "foundation/dlltypes.h"
#include "foundation/vrntypes.h"
#include "platform/qt/clipboard_qt.h"
#include "platform/qt/modalrunner.h"
#include "platform/rtfreader.h"
#include "shell/documents/childwin.h"
#include "shell/documents/ui/printforms.h"
#include "study/printing/printjob.h"
#include "study/printing/ui/printer_ui.h"
#include "study/printing/ui/printrtf_ui.h"
#include "support/formtests.h"
#include "support/mainwindowkjv.h"
#include "support/printtopdf.h"
#include "support/msgfixture.h"
#include "support/references_support.h"
#include "support/sweepmodules.h"
#include "support/testmain.h"
#include "support/toolrun.h"

namespace {

using vrntest::Pump;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Whitespace runs as one blank, none at the ends: line breaks differ between a page and a
// stream, the words do not.
std::string Words(const std::string& text) {
  std::string out;
  bool blank = false;
  for (unsigned char c : text) {
    if (c <= ' ' || c == 0xA0) {
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += static_cast<char>(c);
  }
  return out;
}

// The text of a rich-text stream as the program's reader gives it, in UTF-8.
std::string RtfText(const std::string& rtf) {
  const plat::rtf::Result r = plat::rtf::Read(rtf);
  EXPECT_TRUE(r.ok) << r.error;
  return QString::fromStdU16String(r.document.text()).toStdString();
}

class PrintedText : public reftest::RefTest {
 protected:
  vrntest::MainWindowKjv window;
  std::string pdf;
  TNotePtr kjv = -1, mhc = -1, greek = -1;

  // The dialog's controls, filled in as a user would before OK.
  struct TJobSettings {
    int destination = 0;  // 0 printer, 1 clipboard, 2 file
    std::string range, file;
    bool noteXrefs = false;
  };

  static void SetUpTestSuite() { ASSERT_EQ(vrntest::SweepModules::Ensure(), ""); }

  void SetUp() override {
    RefTest::SetUp();
    const std::string modules = vrntest::SweepModules::Folder();
    kjv = Pointer(Add("KJV", 0, modules + "KJV/", 1));
    mhc = Pointer(Add("MHC", ConvertTextModuleCodeToModuleCode(6), modules + "MHC/", 1));
    greek = Pointer(Add("Greek", ConvertTextModuleCodeToModuleCode(2), modules + "Greek/", 1));
    ASSERT_TRUE(ctl().FindModule("MHC"));
    ctl().SetModuleAssociatedBibleVersion("KJV");
    ctl().EndAccess();
    for (const char* m : {"KJV", "MHC", "Greek"}) {
      ASSERT_TRUE(ctl().FindModule(m));
      ctl().SetModuleSelected(true);
      ctl().EndAccess();
    }
    pdf = vrntest::StartPrinting(window, sandbox, runner_);
    gMainVersion = kjv;
  }
  void TearDown() override {
    vrntest::ClosePrintingWindow(window);
    gUserDataPath.clear();
    RefTest::TearDown();
  }


  // Runs the dialog of a job kind with the settings and OK; what the destination holds as
  // text. The dialog must close.
  std::string Print(int kind, TNotePtr module, const TVerseListArray& list, const TJobSettings& s) {
    runner_.script = [&](TPrinter& p) {
      (s.destination == 0 ? p.P_WindowsPrinter : s.destination == 1 ? p.P_Clipboard : p.P_FileOutput)->click();
      if (s.destination == 2) p.P_File->setEditText(QString::fromStdString(s.file));
      p.P_RangeTxt->setEditText(QString::fromStdString(s.range));
      if (p.P_IncludeNoteXrefVerses->isEnabled()) p.P_IncludeNoteXrefVerses->setChecked(s.noteXrefs);
      p.CmdOk->click();
      EXPECT_FALSE(p.isVisible()) << "the dialog stayed open";
      written_ = p.Job().WrittenFile;
    };
    std::filesystem::remove(pdf);
    // Each job writes a new file: writing over one asks first (its own test).
    if (s.destination == 2) std::filesystem::remove(s.file);
    QApplication::clipboard()->clear();
    RunPrinterDialog(kind, kind == 1 ? 0 : kind == 4 ? 4 : 5, {}, 0, list, "", s.range, module);
    Pump(20);
    if (s.destination == 0) {
      const std::string text = sandbox.root() + "printed.txt";
      EXPECT_EQ(vrntest::RunWithOutput({"pdftotext", "-raw", pdf, text}, sandbox.root() + "pdftotext.txt", true), 0)
          << ReadAll(sandbox.root() + "pdftotext.txt");
      return ReadAll(text);
    }
    if (s.destination == 1) {
      const QMimeData* data = QApplication::clipboard()->mimeData();
      EXPECT_TRUE(data && data->hasFormat("text/rtf")) << "no rich text on the clipboard";
      return data ? RtfText(data->data("text/rtf").toStdString()) : std::string();
    }
    return RtfText(ReadAll(written_));
  }

  std::string written_;

 private:
  class Runner : public plat::ModalRunner {
   public:
    std::function<void(TPrinter&)> script;
    int Run(QDialog& d) override {
      d.show();
      Pump(20);
      if (auto* p = qobject_cast<TPrinter*>(&d); p && script) script(*p);
      if (d.isVisible()) d.reject();
      return d.result();
    }
  } runner_;
};

const char* const kDestinations[] = {"the printer", "the clipboard", "an RTF file"};

// No byte of the program's own mark-up may reach the reader.
void ExpectNoMarkup(const std::string& text, const std::string& where) {
  for (const char* code : {"||", "\\!", "\\&", "\\\\#", "\\_", "#/"})
    EXPECT_EQ(text.find(code), std::string::npos) << where << ": " << code << " in " << text;
}

const std::string kJohn316 =
    "For God so loved the world, that he gave his only begotten Son, that whosoever believeth in him should not "
    "perish, but have everlasting life.";
const std::string kJohn317 =
    "For God sent not his Son into the world to condemn the world; but that the world through him might be saved.";
const std::string kRomans58 =
    "But God commendeth his love toward us, in that, while we were yet sinners, Christ died for us.";
const std::string kFirstJohn49 =
    "In this was manifested the love of God toward us, because that God sent his only begotten Son into the world, "
    "that we might live through him.";

TEST_F(PrintedText, EachJobGivesItsTextWholeToEveryDestination) {
  const std::string dashes = [] {
    std::string d;
    for (int i = 0; i < 30; ++i) d += "\u2014";
    return d;
  }();
  const struct {
    const char* name;
    int kind;
    TNotePtr module;
    TVerseListArray list;
    std::string range;
    bool noteXrefs;
    std::string expected;
  } jobs[] = {
      {"a passage", 5, kjv, {0}, "John 3:16-17", false, "John 3 16 " + kJohn316 + " 17 " + kJohn317},
      {"a verse list", 6, kjv, {3, vrntest::kJohn3_16, vrntest::kRomans5_8, vrntest::kFirstJohn4_9}, "", false,
       "John 3:16 16 " + kJohn316 + " Romans 5:8 8 " + kRomans58 + " 1 John 4:9 9 " + kFirstJohn49},
      {"a note and its cross references", 4, mhc, {0}, "John 3:16", true,
       // The verses named are labelled as a cross-reference window labels them (full names).
       "John 3:16 (MHC) God so loved the world: see Ro 5:8 and 1Jo 4:9. Romans 5:8 " + kRomans58 + " 1 John 4:9 " +
           kFirstJohn49},
      {"a lexicon entry", 1, greek, {0}, "25", false, dashes + " agapao: to love, in a social or moral sense."},
  };
  for (const auto& job : jobs)
    for (int destination = 0; destination < 3; ++destination) {
      const std::string where = std::string(job.name) + " to " + kDestinations[destination];
      const std::string text =
          Print(job.kind, job.module, job.list, {destination, job.range, sandbox.root() + "job.rtf", job.noteXrefs});
      EXPECT_EQ(Words(text), job.expected) << where;
      // The printed page as a picture, to be looked at.
      if (destination == 0)
        vrntest::RunWithOutput({"pdftoppm", "-png", "-r", "60", "-singlefile", pdf,
                                vrntest::ScreenshotFolder("printing") + "printed-" + std::to_string(job.kind)},
                               sandbox.root() + "pdftoppm.txt", true);
      ExpectNoMarkup(text, where);
      if (destination == 2) ExpectNoMarkup(ReadAll(written_), where + " (the file's bytes)");
    }
}

// The verse numbers of a printed passage: every number standing as a word.
std::vector<int> Numbers(const std::string& words) {
  std::vector<int> out;
  std::istringstream in(words);
  for (std::string w; in >> w;)
    if (w.find_first_not_of("0123456789") == std::string::npos) out.push_back(std::atoi(w.c_str()));
  return out;
}

TEST_F(PrintedText, ARangePrintsExactlyItsVerses) {
  const struct {
    std::string range;
    int first, last;
  } ranges[] = {{"John 3:16-18", 16, 18}, {"John 3:14-36", 14, 36}, {"John 3:16", 16, 16}, {"Jn 3:35-36", 35, 36}};
  for (const auto& r : ranges) {
    std::vector<int> wanted = {3};  // the heading "John 3"
    for (int v = r.first; v <= r.last; ++v) wanted.push_back(v);
    for (int destination = 0; destination < 3; ++destination) {
      const std::string text = Print(5, kjv, {0}, {destination, r.range, sandbox.root() + "range.rtf"});
      EXPECT_EQ(Numbers(Words(text)), wanted) << r.range << " to " << kDestinations[destination] << ": " << Words(text);
    }
  }
}

TEST_F(PrintedText, TheFileKeepsTheNameTyped) {
  const struct {
    const char* typed;
    const char* written;
  } names[] = {{"kept.rtf", "kept.rtf"}, {"Kept.Rtf", "Kept.Rtf"}, {"notes.txt", "notes.RTF"}, {"plain", "plain.RTF"}};
  for (const auto& n : names) {
    Print(5, kjv, {0}, {2, "John 3:16", sandbox.root() + n.typed});
    EXPECT_EQ(written_, sandbox.root() + n.written) << n.typed;
    EXPECT_EQ(Words(RtfText(ReadAll(sandbox.root() + n.written))), "John 3 16 " + kJohn316) << n.typed;
    // The next name may differ only in case: the file found by it would be written over.
    std::filesystem::remove(sandbox.root() + n.written);
  }
}

}  // namespace

// As the program does: the clipboard destination reaches the system clipboard.
VRN_TEST_MAIN({.app = vrntest::TestApp::Gui, .afterApp = [] { plat::InstallQtClipboard(); }});
