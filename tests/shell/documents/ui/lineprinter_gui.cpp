// labels: gui shell printing automation
// The line printer's document through the Qt rich-text printer into a PDF file: the header
// set apart, the lines laid out and printed; no printer index of the system leaves the PDF
// output as it is.
#include "shell/documents/ui/lineprinter_qt.h"

#include <gtest/gtest.h>

#include <QtWidgets/QApplication>

#include <filesystem>
#include <fstream>

#include "foundation/vrntypes.h"
#include "support/recorders.h"
#include "support/sandbox.h"
#include "support/toolrun.h"
#include "support/testmain.h"

namespace {

TEST(LinePrinterQt, PrintsTheDocumentToPdf) {
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  const std::string pdf = sandbox.root() + "status.pdf";
  PrintRTFFactory() = [&](int index) {
    return std::unique_ptr<TPrintRTF>(std::make_unique<TQtPrintRTF>(index, QString::fromStdString(pdf)));
  };
  PrintOpen("PRN", true, false);
  for (int i = 0; i < 80; ++i) PrintLine("Module " + std::to_string(i) + " {ok} \\ checked");
  PrintLine("\\page");
  PrintLine("Last page");
  EXPECT_TRUE(PrintClose());
  ASSERT_TRUE(std::filesystem::exists(pdf));
  EXPECT_GT(std::filesystem::file_size(pdf), 1000u);
  std::ifstream in(pdf, std::ios::binary);
  std::string start(5, '\0');
  in.read(start.data(), 5);
  EXPECT_EQ(start, "%PDF-");
  ResetLinePrint();
}

// Each "\page" line starts a new page of the PDF: the text of every page is what was printed
// before the next break, and nothing else.
TEST(LinePrinterQt, EveryPageLineStartsANewPage) {
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  const std::string pdf = sandbox.root() + "pages.pdf";
  PrintRTFFactory() = [&](int index) {
    return std::unique_ptr<TPrintRTF>(std::make_unique<TQtPrintRTF>(index, QString::fromStdString(pdf)));
  };
  const struct {
    std::vector<std::string> lines;
    std::string text;  // each page's lines, a form feed after each page
  } cases[] = {
      {{"First page", "\\page", "Second page"}, "First page\n1\n\fSecond page\n2\n\f"},
      {{"One", "\\page", "Two", "\\page", "Three"}, "One\n1\n\fTwo\n2\n\fThree\n3\n\f"},
      {{"Only page"}, "Only page\n1\n\f"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(pdf);
    PrintOpen("PRN", true, false);
    for (const std::string& l : c.lines) PrintLine(l);
    EXPECT_TRUE(PrintClose());
    const std::string text = sandbox.root() + "pages.txt";
    ASSERT_EQ(vrntest::RunWithOutput({"pdftotext", "-layout", pdf, text}, sandbox.root() + "pdftotext.txt", true), 0);
    const std::string got = vrntest::Sandbox::Read(text);
    // Each page's lines as printed (the printer numbers the pages), without the layout's
    // blank lines and margin blanks; a form feed ends each page.
    std::string trimmed;
    std::string line;
    for (const char ch : got) {
      if (ch != '\n' && ch != '\f') {
        line += ch;
        continue;
      }
      line.erase(0, line.find_first_not_of(' '));
      while (!line.empty() && line.back() == ' ') line.pop_back();
      if (!line.empty()) trimmed += line + "\n";
      line.clear();
      if (ch == '\f') trimmed += "\f";
    }
    EXPECT_EQ(trimmed, c.text) << c.lines.front();
  }
  ResetLinePrint();
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
