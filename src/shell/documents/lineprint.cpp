#include "shell/documents/lineprint.h"

#include <algorithm>

#include "engine/links/htcommon.h"
#include "engine/notes/noterich.h"
#include "engine/notes/stringlist.h"
#include "foundation/files/iolib.h"
#include "foundation/messages/msgs.h"
#include "foundation/messages/startuplog.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "shell/documents/mwpcntrl.h"

namespace {

constexpr int kMsgPrinterNotAvailable = 132;

struct TJob {
  TStringList Lines;
  std::string Name;
  bool ToFile = false, PlainText = true, Open = false;
  int LineCount = 0;
  int PageLength = kLinePrintPageLength;
  std::string PageTitle;
};
TJob gJob;

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The five printer fields for the length of a job, put back on every path.
class TPrinterFieldsGuard {
 public:
  TPrinterFieldsGuard()
      : top_(gOpt.PrinterTopMargin),
        left_(gOpt.PrinterLeftMargin),
        line_(gOpt.PrinterLineSize),
        page_(gOpt.PrinterPageSize),
        spacing_(gOpt.PrinterLineSpacing) {}
  ~TPrinterFieldsGuard() {
    gOpt.PrinterTopMargin = top_;
    gOpt.PrinterLeftMargin = left_;
    gOpt.PrinterLineSize = line_;
    gOpt.PrinterPageSize = page_;
    gOpt.PrinterLineSpacing = spacing_;
  }
  TPrinterFieldsGuard(const TPrinterFieldsGuard&) = delete;
  TPrinterFieldsGuard& operator=(const TPrinterFieldsGuard&) = delete;

 private:
  std::int32_t top_, left_, line_, page_, spacing_;
};

}  // namespace

std::function<std::unique_ptr<TPrintRTF>(int)>& PrintRTFFactory() {
  static std::function<std::unique_ptr<TPrintRTF>(int)> factory = [](int) { return std::unique_ptr<TPrintRTF>(); };
  return factory;
}

std::function<TFontMetricsProvider*()>& LinePrintMetrics() {
  static std::function<TFontMetricsProvider*()> metrics = [] { return static_cast<TFontMetricsProvider*>(nullptr); };
  return metrics;
}

void PrintOpen(const std::string& name, bool plainText, bool toFile) {
  gJob = TJob{};
  gJob.Name = name;
  gJob.PlainText = plainText;
  gJob.ToFile = toFile;
  gJob.Open = true;
}

int PrintLine(const std::string& line) {
  gJob.Lines.push_back(line);
  ++gJob.LineCount;
  return gJob.PageLength - gJob.LineCount;
}

bool IsPrinterOutput(const std::string& name) {
  return IsWindowsPrinter(name) || (gJob.ToFile && !gJob.Name.empty());
}

void GetRtfCodesForMarginSettings(bool twoColumns, std::string& codes) {
  const int top = gOpt.PrinterTopMargin, left = gOpt.PrinterLeftMargin, line = gOpt.PrinterLineSize,
            page = gOpt.PrinterPageSize;
  const bool letter = top + page <= 65;
  const int width = letter ? 51 : 49, height = letter ? 66 : 70;
  const int right = std::max(width - left - line * 6 / 10, 0);
  const int bottom = height - top - page;
  codes = "\r\n\\margl" + std::to_string(std::max(left * 240, 360)) + " \\margt" +
          std::to_string(std::max(top * 240, 259)) + " \\margr" + std::to_string(std::max(right * 240, 360)) +
          " \\margb" + std::to_string(std::max(bottom * 240, 360)) + "\r\n";
  if (twoColumns) codes += "\\cols2\r\n";
}

std::string PlainPrintLine(const std::string& line) {
  if (line == "\\page") return line + "\\par ";
  std::string out;
  out.reserve(line.size() + 8);
  for (char c : line) {
    if (c == '\\' || c == '{' || c == '}') out += '\\';
    out += c;
  }
  return out + "\\par ";
}

bool PrintClose() {
  TJob job = std::move(gJob);
  gJob = TJob{};
  if (!IsWindowsPrinter(job.Name) && !(job.ToFile && !job.Name.empty())) {
    const bool saved = SaveToFile(job.Lines, job.Name, false);
    if (!saved) StartupLog("LinePrint:PrintClose - Unable to write " + job.Name);
    return saved;
  }

  const TPrinterFieldsGuard fields;
  gOpt.PrinterTopMargin = 4;
  gOpt.PrinterLeftMargin = job.ToFile ? 5 : 6;
  gOpt.PrinterLineSize = 80;
  gOpt.PrinterPageSize = 59;
  gOpt.PrinterLineSpacing = 90;

  HTXTBOX(5, gMainVersion, 3, 0, true, 10, 10);
  TFixedFontMetrics fixed;
  TFontMetricsProvider* metrics = LinePrintMetrics() ? LinePrintMetrics()() : nullptr;
  std::string header;
  MWPBox_BuildRTFHeader(metrics ? *metrics : fixed, true, gOpt.PrinterFontName, header, 0, gAltVersions, gMainVersion,
                        gOpt.PrinterFontStyle, 10, gOpt.PrinterFixedFontCharSet, gOpt.PrinterFontCharSet,
                        gOpt.StandardFixedFont);
  if (job.ToFile) {
    std::string codes;
    GetRtfCodesForMarginSettings(false, codes);
    header += codes;
  }

  TStringList body;
  if (job.PlainText) {
    header += "\\f4 ";
    for (const std::string& line : job.Lines) body.push_back(PlainPrintLine(line));
  } else {
    TVerseStringList notes(job.Lines);
    NoteConvertToRTF(notes, 1, 5, gMainVersion);
    body = notes.Strings();
  }
  body.insert(body.begin(), header);
  body.push_back("}");
  std::string joined;
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (i) joined += "\r\n";
    joined += body[i];
  }
  joined = Replaced(joined, "\\par \\page\\par ", "\\page");
  TStringList document;
  for (std::size_t start = 0;;) {
    const std::size_t end = joined.find("\r\n", start);
    document.push_back(joined.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 2;
  }

  if (job.ToFile) {
    const bool saved = SaveToFile(document, job.Name, false);
    if (!saved) StartupLog("LinePrint:PrintClose - Unable to write " + job.Name);
    return saved;
  }
  std::unique_ptr<TPrintRTF> printer = PrintRTFFactory() ? PrintRTFFactory()(gOpt.PrinterIndex) : nullptr;
  if (!printer || !printer->Ready()) {
    const bool cancelled = printer && printer->Cancelled();
    StartupLog(cancelled ? "LinePrint:PrintClose - Print cancelled" : "LinePrint:PrintClose - Printer not ready");
    if (!cancelled) {
      std::string shown;
      ErrMsgRtn(kMsgPrinterNotAvailable, "", shown);
    }
    return false;
  }
  printer->PrintStart();
  printer->PrintLongString(header);
  printer->SetPageTitle(job.PageTitle);
  for (const std::string& line : document) printer->PrintLongString(line);
  printer->PrintEnd();
  return true;
}

const TStringList& PrintOutputList() { return gJob.Lines; }

void ResetLinePrint() {
  gJob = TJob{};
  PrintRTFFactory() = [](int) { return std::unique_ptr<TPrintRTF>(); };
  LinePrintMetrics() = [] { return static_cast<TFontMetricsProvider*>(nullptr); };
}
