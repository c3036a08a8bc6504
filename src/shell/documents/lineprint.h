// Line printing: a caller opens a job, hands it lines one by one and closes it; on closing the
// lines become one rich-text document, printed through the rich-text printer or written to a
// file, or (an output that is neither) a plain text file of the lines. Also the page-margin
// codes the print dialog puts in front of documents it writes to a file.
// It lives with the document windows, its main caller (Print Window); the main window's
// reports and the start-up's read-me print through it too.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/basetypes.h"

#include "shell/documents/mwpcntrl.h"

// The rich-text printer as the line printer drives it.
class TPrintRTF {
 public:
  virtual ~TPrintRTF() = default;
  virtual bool Ready() = 0;
  // Not ready because the user gave the print up (the PDF file name cancelled).
  virtual bool Cancelled() const { return false; }
  virtual void PrintStart() = 0;
  virtual void PrintLongString(const std::string& text) = 0;
  virtual void SetPageTitle(const std::string& title) = 0;
  virtual void PrintEnd() = 0;
};

// Makes the printer of a printer index (gOpt.PrinterIndex, -1 the default). The default makes
// none, so nothing prints until the Qt printer is installed.
std::function<std::unique_ptr<TPrintRTF>(int printerIndex)>& PrintRTFFactory();
// The font metrics the document header is built with (the main window's); null: fixed ones.
std::function<TFontMetricsProvider*()>& LinePrintMetrics();

// Metrics that always answer: a header built with them names every font plainly.
class TFixedFontMetrics : public TFontMetricsProvider {
 public:
  void SetFormFont(const std::string& name, int) override { name_ = name; }
  std::string FormFontName() const override { return name_; }
  bool TextMetrics(const std::string&, int charSet, TFontMetricsInfo& metrics) override {
    metrics.PitchAndFamily = 0;
    metrics.CharSet = charSet;
    return true;
  }
  int TextHeight(const std::string&) override { return 16; }

 private:
  std::string name_;
};

inline constexpr int kLinePrintPageLength = 66;

void PrintOpen(const std::string& name, bool plainText, bool toFile);
// Appends the line; answers 66 minus the lines handed in so far.
int PrintLine(const std::string& line);
// Builds and sends the document; false when the output could not be written or printed (a
// printer that is not there is said to the user, message 132).
bool PrintClose();
// The name is the printer "PRN", or the job writes to the file it names.
bool IsPrinterOutput(const std::string& name);
// CR LF, "\margl", "\margt", "\margr", "\margb" in twips and CR LF; "\cols2" and CR LF more
// for two columns.
void GetRtfCodesForMarginSettings(bool twoColumns, std::string& codes);
// A plain-text line of the document: "\", "{" and "}" escaped (not in a line that is
// exactly "\page"), then "\par ".
std::string PlainPrintLine(const std::string& line);

// The lines of the open job (tests).
const TStringList& PrintOutputList();
void ResetLinePrint();
