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

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
