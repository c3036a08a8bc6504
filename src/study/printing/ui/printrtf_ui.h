// The rich-text print renderer on the printer: a canvas over QPrinter and QPainter, and the
// renderer's Create (the printer of gOpt.PrinterIndex, message 132 when it cannot be used).
#pragma once

#include <QFont>
#include <QPainter>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "study/printing/printrtf.h"

class QPrinter;

namespace PrntRTF {

class TQtPrintCanvas : public TPrintCanvas {
 public:
  explicit TQtPrintCanvas(QPrinter& printer);
  ~TQtPrintCanvas() override;
  int DpiX() const override;
  int DpiY() const override;
  bool BeginDoc() override;
  void NewPage() override;
  void EndDoc() override;
  void Measure(const TPrintFont& font, const std::string& text, int& width, int& height) override;
  void MeasureWide(const TPrintFont& font, char16_t character, int& width, int& height) override;
  void Draw(const TPrintFont& font, int x, int y, const std::string& text) override;
  void DrawWide(const TPrintFont& font, int x, int y, char16_t character) override;

 private:
  QFont FontOf(const TPrintFont& font) const;
  QPrinter& printer_;
  QPainter painter_;
  QFont kept_;  // the painter's font when the document began
};

// One renderer with its printer and canvas, for one copy of a job.
class TPrintJobPrinter {
 public:
  TPrintJobPrinter(std::unique_ptr<QPrinter> printer, int fontTableSize);
  ~TPrintJobPrinter();
  TPrintRTF& Renderer() { return *renderer_; }
  bool Ready() const { return renderer_->PrinterReady; }

 private:
  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<TQtPrintCanvas> canvas_;
  std::unique_ptr<TPrintRTF> renderer_;
};

// The printers a user chooses from: the system's, then Qt's PDF printer, which a desktop
// without a configured printer still has. Its index is the number of system printers.
inline constexpr const char* kPdfPrinterName = "Print to File (PDF)";
std::vector<std::string> PrinterChoices();
// The default printer's name; the PDF printer's when the system has none.
std::string DefaultPrinterChoice();

// The printer a renderer prints on. The default is the system printer of the index among the
// available printers (-1 or one that is not there: the default printer; with none at all the
// PDF printer), or the PDF printer of the index after them, which asks for the file name
// (null when the user cancels); tests install one that writes a PDF.
std::function<std::unique_ptr<QPrinter>(int printerIndex)>& PrintRTFPrinterFactory();
void ResetPrintRTFPrinterFactory();

// TPrintRTF.Create: the printer of gOpt.PrinterIndex measured; message 132 when that fails
// (the renderer is then not ready and must not print).
std::unique_ptr<TPrintJobPrinter> CreatePrintRTF();

}  // namespace PrntRTF
