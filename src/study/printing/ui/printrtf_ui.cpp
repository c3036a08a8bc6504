#include "study/printing/ui/printrtf_ui.h"

#include <QFontMetrics>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QDir>
#include <QApplication>
#include <QFileDialog>

#include "engine/catalogue/biblectl.h"
#include "foundation/messages/msgs.h"
#include "foundation/vrntypes.h"
#include "platform/files.h"
#include "platform/qt/modalrunner.h"
#include "foundation/ui/uitext.h"
#include "platform/rtfreader.h"

namespace PrntRTF {

namespace {

QString TextOf(const std::string& bytes, int charset) {
  int codePage = plat::rtf::CharsetCodePage(charset);
  if (codePage <= 0) codePage = 1252;
  std::optional<std::string> utf8 = plat::CodePageToUtf8(bytes, codePage);
  if (!utf8) utf8 = plat::CodePageToUtf8(bytes, 1252);
  return QString::fromStdString(utf8 ? *utf8 : std::string());
}

}  // namespace

TQtPrintCanvas::TQtPrintCanvas(QPrinter& printer) : printer_(printer) {}

TQtPrintCanvas::~TQtPrintCanvas() {
  if (painter_.isActive()) painter_.end();
}

int TQtPrintCanvas::DpiX() const { return printer_.logicalDpiX(); }
int TQtPrintCanvas::DpiY() const { return printer_.logicalDpiY(); }

bool TQtPrintCanvas::BeginDoc() {
  printer_.setPageOrientation(QPageLayout::Portrait);
  // The renderer places everything from the paper's edge: no margins of the printer's own.
  printer_.setFullPage(true);
  if (!painter_.begin(&printer_)) return false;
  kept_ = painter_.font();
  return true;
}

void TQtPrintCanvas::NewPage() {
  if (painter_.isActive()) printer_.newPage();
}

void TQtPrintCanvas::EndDoc() {
  if (!painter_.isActive()) return;
  painter_.setFont(kept_);
  painter_.end();
}

QFont TQtPrintCanvas::FontOf(const TPrintFont& font) const {
  QFont f(QString::fromStdString(plat::CodePageToUtf8(font.name).value_or(font.name)));
  f.setPointSize(std::max(font.size, 1));
  f.setBold(font.bold);
  f.setItalic(font.italic);
  f.setUnderline(font.underline);
  return f;
}

void TQtPrintCanvas::Measure(const TPrintFont& font, const std::string& text, int& width, int& height) {
  const QFontMetrics metrics(FontOf(font), &printer_);
  width = metrics.horizontalAdvance(TextOf(text, font.charset));
  height = metrics.height();
}

void TQtPrintCanvas::MeasureWide(const TPrintFont& font, char16_t character, int& width, int& height) {
  const QFontMetrics metrics(FontOf(font), &printer_);
  width = metrics.horizontalAdvance(QString(QChar(character)));
  height = metrics.height();
}

void TQtPrintCanvas::Draw(const TPrintFont& font, int x, int y, const std::string& text) {
  if (!painter_.isActive()) return;
  const QFont f = FontOf(font);
  painter_.setFont(f);
  painter_.setPen(font.automaticColour ? QColor(Qt::black) : QColor(font.red, font.green, font.blue));
  painter_.drawText(x, y + QFontMetrics(f, &printer_).ascent(), TextOf(text, font.charset));
}

void TQtPrintCanvas::DrawWide(const TPrintFont& font, int x, int y, char16_t character) {
  if (!painter_.isActive()) return;
  const QFont f = FontOf(font);
  painter_.setFont(f);
  painter_.setPen(font.automaticColour ? QColor(Qt::black) : QColor(font.red, font.green, font.blue));
  painter_.drawText(x, y + QFontMetrics(f, &printer_).ascent(), QString(QChar(character)));
}

TPrintJobPrinter::TPrintJobPrinter(std::unique_ptr<QPrinter> printer, int fontTableSize)
    : printer_(std::move(printer)) {
  if (printer_ && printer_->isValid()) canvas_ = std::make_unique<TQtPrintCanvas>(*printer_);
  renderer_ = std::make_unique<TPrintRTF>(canvas_.get(), fontTableSize);
}

TPrintJobPrinter::~TPrintJobPrinter() {
  renderer_.reset();
  canvas_.reset();
}

std::vector<std::string> PrinterChoices() {
  std::vector<std::string> names;
  for (const QString& n : QPrinterInfo::availablePrinterNames()) names.push_back(ToCodePage(n));
  names.push_back(kPdfPrinterName);
  return names;
}

std::string DefaultPrinterChoice() {
  const QString name = QPrinterInfo::defaultPrinterName();
  return name.isEmpty() ? std::string(kPdfPrinterName) : ToCodePage(name);
}

namespace {

// Whether the last printer asked for was given up by the user (the PDF file name cancelled).
bool gPrinterCancelled = false;

// Qt's PDF printer on the file the user names, as the print dialogs of the desktop offer it.
std::unique_ptr<QPrinter> PdfPrinter() {
  // Over the form that asked for it: a stay-on-top form (What's New) would hide a dialog of
  // its own, which then stays on top too.
  QWidget* asker = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
  QFileDialog dialog(asker, QString::fromLatin1(kPdfPrinterName));
  if (asker && asker->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
  dialog.setObjectName("PrintToFile");
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter("PDF (*.pdf)");
  dialog.setDefaultSuffix("pdf");
  // A name not taken yet: the dialog's own overwrite question would be a box outside the
  // program's modal road.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setDirectory(QDir::home());
  QString name = "Vorlan Bible.pdf";
  for (int n = 2; QDir::home().exists(name) && n < 1000; ++n) name = QString("Vorlan Bible (%1).pdf").arg(n);
  dialog.selectFile(name);
  if (plat::modalRunner()->Run(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    gPrinterCancelled = true;
    return nullptr;
  }
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(dialog.selectedFiles().front());
  return printer;
}

std::unique_ptr<QPrinter> SystemPrinter(int index) {
  const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
  if (printers.isEmpty() || index == printers.size()) return PdfPrinter();
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  if (index >= 0 && index < printers.size())
    printer->setPrinterName(printers[index].printerName());
  else if (!QPrinterInfo::defaultPrinter().isNull())
    printer->setPrinterName(QPrinterInfo::defaultPrinter().printerName());
  else
    printer->setPrinterName(printers.front().printerName());
  return printer;
}
}  // namespace

std::function<std::unique_ptr<QPrinter>(int)>& PrintRTFPrinterFactory() {
  static std::function<std::unique_ptr<QPrinter>(int)> factory = SystemPrinter;
  return factory;
}

void ResetPrintRTFPrinterFactory() { PrintRTFPrinterFactory() = SystemPrinter; }

std::unique_ptr<TPrintJobPrinter> CreatePrintRTF() {
  gPrinterCancelled = false;
  std::unique_ptr<QPrinter> printer = PrintRTFPrinterFactory() ? PrintRTFPrinterFactory()(gOpt.PrinterIndex) : nullptr;
  const int entries = gBibleCtl ? static_cast<int>(gBibleCtl->MaxBibleControlItems()) + 1 : 1;
  auto job = std::make_unique<TPrintJobPrinter>(std::move(printer), std::max(entries, 32));
  // A file name the user cancelled ends the print without an error.
  if (!job->Ready() && !gPrinterCancelled) {
    std::string shown;
    ErrMsgRtn(132, "", shown);
  }
  return job;
}

}  // namespace PrntRTF
