#include "shell/documents/ui/lineprinter_qt.h"

#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>

#include "foundation/startuplog.h"
#include "platform/qt/richbox.h"
#include "shell/mainwindow/ui/metrics_qt.h"
#include "study/printing/ui/printrtf_ui.h"

TQtPrintRTF::TQtPrintRTF(int printerIndex, const QString& pdfFile)
    : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  if (!pdfFile.isEmpty()) {
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setOutputFileName(pdfFile);
    return;
  }
  // The printer every print job takes: with none in the system, the PDF printer on the file
  // the user names (none when the user cancels).
  printer_ = PrntRTF::PrintRTFPrinterFactory() ? PrntRTF::PrintRTFPrinterFactory()(printerIndex) : nullptr;
}

TQtPrintRTF::~TQtPrintRTF() = default;

bool TQtPrintRTF::Ready() {
  return printer_ && printer_->isValid() &&
         (printer_->outputFormat() == QPrinter::PdfFormat || !printer_->printerName().isEmpty());
}

void TQtPrintRTF::PrintStart() {
  started_ = true;
  headerSeen_ = false;
  document_.clear();
}

void TQtPrintRTF::PrintLongString(const std::string& text) {
  if (!started_) return;
  // The header comes first on its own to set the printer up; the document repeats it.
  if (!headerSeen_) {
    headerSeen_ = true;
    return;
  }
  if (!document_.empty()) document_ += "\r\n";
  document_ += text;
}

void TQtPrintRTF::SetPageTitle(const std::string&) {}

void TQtPrintRTF::PrintEnd() {
  if (!started_) return;
  started_ = false;
  plat::RichBox box;
  if (!box.loadRtf(document_)) {
    StartupLog("LinePrint:PrintEnd - Document not readable, nothing printed");
    return;
  }
  box.document()->print(printer_.get());
}

void InstallLinePrinter(QWidget* mainWindow) {
  QPointer<QWidget> main(mainWindow);
  PrintRTFFactory() = [](int index) { return std::unique_ptr<TPrintRTF>(std::make_unique<TQtPrintRTF>(index)); };
  LinePrintMetrics() = [main]() -> TFontMetricsProvider* {
    static std::unique_ptr<TQtFontMetrics> metrics;
    metrics = std::make_unique<TQtFontMetrics>(main.data());
    return metrics.get();
  };
}
