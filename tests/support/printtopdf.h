// The real main window offscreen whose prints go to a PDF file, as the print tests open it:
// the program's print hooks, a fresh printer state, every printer a QPrinter writing the file,
// the printer fonts of the tests; and all of it undone again.
#pragma once

#include <QtPrintSupport/QPrinter>

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "foundation/dlltypes.h"
#include "foundation/messages/msgs.h"
#include "foundation/vrntypes.h"
#include "platform/qt/modalrunner.h"
#include "shell/documents/ui/printforms.h"
#include "study/printing/printjob.h"
#include "study/printing/ui/printrtf_ui.h"
#include "support/mainwindowkjv.h"
#include "support/msgfixture.h"
#include "support/sandbox.h"

namespace vrntest {

inline void OpenPrintingWindow(MainWindowKjv& window, const std::string& pdf) {
  gOpt.PrinterFontName = "DejaVu Sans";
  gOpt.PrinterFontSize = 10;
  window.Open({.popMenus = true,
               .powerUser = true,
               .install =
                   [pdf] {
                     InstallPrintForms();
                     Print::PrinterState() = {};
                     PrntRTF::PrintRTFPrinterFactory() = [pdf](int) {
                       auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
                       printer->setOutputFormat(QPrinter::PdfFormat);
                       printer->setOutputFileName(QString::fromStdString(pdf));
                       return printer;
                     };
                   }});
}

// The shipped messages, a user data folder in the sandbox, the runner for the forms and the
// printing window; the PDF file its prints go to.
inline std::string StartPrinting(MainWindowKjv& window, const Sandbox& sandbox, plat::ModalRunner& runner) {
  EXPECT_EQ(LoadMessages(StagedMessageFile()), 0) << "build program_files first";
  InitialDLLTypes();
  gUserDataPath = sandbox.Dir("ud");
  const std::string pdf = sandbox.root() + "printed.pdf";
  plat::modalRunner() = &runner;
  OpenPrintingWindow(window, pdf);
  return pdf;
}

inline void ClosePrintingWindow(MainWindowKjv& window) {
  window.Close();
  Print::ResetPrintHooks();
  Print::PrinterState() = {};
  PrntRTF::ResetPrintRTFPrinterFactory();
}

}  // namespace vrntest
