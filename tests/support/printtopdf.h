// The real main window offscreen whose prints go to a PDF file, as the print tests open it:
// the program's print hooks, a fresh printer state, every printer a QPrinter writing the file,
// the printer fonts of the tests; and all of it undone again.
#pragma once

#include <QtPrintSupport/QPrinter>

#include <memory>
#include <string>

#include "foundation/vrntypes.h"
#include "shell/documents/ui/printforms.h"
#include "study/printjob.h"
#include "study/ui/printrtf_ui.h"
#include "support/mainwindowkjv.h"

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

inline void ClosePrintingWindow(MainWindowKjv& window) {
  window.Close();
  Print::ResetPrintHooks();
  Print::PrinterState() = {};
  PrntRTF::ResetPrintRTFPrinterFactory();
}

}  // namespace vrntest
