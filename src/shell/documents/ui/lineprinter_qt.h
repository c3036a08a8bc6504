// The rich-text printer the line printer sends its document to, over QPrinter: the first
// string after PrintStart is the document header, every later one a line of the document,
// which the rich-text reader lays out and QPrinter prints (to PDF when a file is named).
#pragma once

#include <QString>

#include <memory>
#include <string>

#include "shell/documents/lineprint.h"

class QPrinter;
class QWidget;

class TQtPrintRTF : public TPrintRTF {
 public:
  // printerIndex: among the system's printers, -1 (or one that is not there) the default.
  explicit TQtPrintRTF(int printerIndex, const QString& pdfFile = QString());
  ~TQtPrintRTF() override;
  bool Ready() override;
  bool Cancelled() const override { return !printer_; }
  void PrintStart() override;
  void PrintLongString(const std::string& text) override;
  void SetPageTitle(const std::string& title) override;
  void PrintEnd() override;

 private:
  std::unique_ptr<QPrinter> printer_;
  std::string document_;
  bool started_ = false, headerSeen_ = false;
};

// The line printer's printer and metrics over the main window, and the file layer's "PRN"
// device (plat::hooks().linePrinter) over the same printer.
void InstallLinePrinter(QWidget* mainWindow);
