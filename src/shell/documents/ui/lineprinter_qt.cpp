#include "shell/documents/ui/lineprinter_qt.h"

#include <QFont>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>

#include "foundation/messages/startuplog.h"
#include "platform/files.h"
#include "platform/hooks.h"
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

namespace {

// The file layer's "PRN" device: the lines a job writes, printed at its close as plain text in
// the printer font on the printer every print job takes (none when the user cancels that).
class TQtDeviceLinePrinter final : public plat::LinePrinter {
 public:
  bool Begin(const std::string& fontName, int fontSize, int) override {
    printer_ = PrntRTF::PrintRTFPrinterFactory() ? PrntRTF::PrintRTFPrinterFactory()(-1) : nullptr;
    if (!printer_ || !printer_->isValid()) {
      printer_.reset();
      return false;
    }
    font_ = QFont(QString::fromStdString(plat::CodePageToUtf8(fontName).value_or(fontName)), fontSize > 0 ? fontSize : 10);
    font_.setStyleHint(QFont::Monospace);
    text_.clear();
    return true;
  }
  bool Line(const std::string& line) override {
    if (!printer_) return false;
    text_ += QString::fromStdString(plat::CodePageToUtf8(line).value_or(line));
    text_ += QLatin1Char('\n');
    return true;
  }
  bool End() override {
    if (!printer_) return true;
    QTextDocument document;
    document.setDefaultFont(font_);
    document.setPlainText(text_);
    document.print(printer_.get());
    printer_.reset();
    text_.clear();
    return true;
  }

 private:
  std::unique_ptr<QPrinter> printer_;
  QFont font_;
  QString text_;
};

}  // namespace

void InstallLinePrinter(QWidget* mainWindow) {
  static TQtDeviceLinePrinter device;
  plat::hooks().linePrinter = &device;
  QPointer<QWidget> main(mainWindow);
  PrintRTFFactory() = [](int index) { return std::unique_ptr<TPrintRTF>(std::make_unique<TQtPrintRTF>(index)); };
  LinePrintMetrics() = [main]() -> TFontMetricsProvider* {
    static std::unique_ptr<TQtFontMetrics> metrics;
    metrics = std::make_unique<TQtFontMetrics>(main.data());
    return metrics.get();
  };
}
