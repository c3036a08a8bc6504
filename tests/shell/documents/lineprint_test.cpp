// labels: unit shell printing automation
// Line printing: the margin codes on the three printer settings the design names and top
// margins of 0 and 1, plain-text escaping with "\page", PrintLine's answers, a file job and a
// plain text file, a printer job through a recording printer, and the printer fields back
// after every job, a failed one too.
#include "shell/documents/lineprint.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "foundation/vrntypes.h"
#include "support/recorders.h"
#include "support/sandbox.h"

namespace {

class Printer : public TPrintRTF {
 public:
  explicit Printer(std::vector<std::string>& calls, bool ready) : calls_(calls), ready_(ready) {}
  bool Ready() override { return ready_; }
  void PrintStart() override { calls_.push_back("start"); }
  void PrintLongString(const std::string& text) override { calls_.push_back(text); }
  void SetPageTitle(const std::string& title) override { calls_.push_back("title <" + title + ">"); }
  void PrintEnd() override { calls_.push_back("end"); }

 private:
  std::vector<std::string>& calls_;
  bool ready_;
};

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Fields {
  int left, top, line, page;
};

class LinePrint : public ::testing::Test {
 protected:
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  TOpt saved = gOpt;
  void TearDown() override {
    gOpt = saved;
    ResetLinePrint();
  }
  std::string Codes(const Fields& f, bool columns = false) {
    gOpt.PrinterLeftMargin = f.left;
    gOpt.PrinterTopMargin = f.top;
    gOpt.PrinterLineSize = f.line;
    gOpt.PrinterPageSize = f.page;
    std::string codes;
    GetRtfCodesForMarginSettings(columns, codes);
    return codes;
  }
};

TEST_F(LinePrint, MarginCodes) {
  const struct {
    Fields f;
    const char* codes;
  } cases[] = {
      {{6, 6, 65, 59}, "\r\n\\margl1440 \\margt1440 \\margr1440 \\margb360\r\n"},  // English defaults
      {{6, 6, 65, 66}, "\r\n\\margl1440 \\margt1440 \\margr960 \\margb360\r\n"},   // metric defaults
      {{5, 4, 80, 59}, "\r\n\\margl1200 \\margt960 \\margr360 \\margb720\r\n"},    // a file job
      {{6, 1, 65, 59}, "\r\n\\margl1440 \\margt259 \\margr1440 \\margb1440\r\n"},
      {{6, 0, 65, 59}, "\r\n\\margl1440 \\margt259 \\margr1440 \\margb1680\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(Codes(c.f), c.codes) << c.f.top << " " << c.f.page;
  EXPECT_EQ(Codes({6, 6, 65, 59}, true), "\r\n\\margl1440 \\margt1440 \\margr1440 \\margb360\r\n\\cols2\r\n");
}

TEST_F(LinePrint, PlainLinesAndAnswers) {
  EXPECT_EQ(PlainPrintLine("a {b} \\c"), "a \\{b\\} \\\\c\\par ");
  EXPECT_EQ(PlainPrintLine("\\page"), "\\page\\par ");
  EXPECT_EQ(PlainPrintLine(""), "\\par ");
  PrintOpen("PRN", true, false);
  EXPECT_EQ(PrintLine("one"), 65);
  for (int i = 2; i < 66; ++i) PrintLine("x");
  EXPECT_EQ(PrintLine("66th"), 0);
  EXPECT_EQ(PrintLine("67th"), -1);
  EXPECT_EQ(PrintOutputList().size(), 67u);
  EXPECT_TRUE(IsPrinterOutput("prn"));
  EXPECT_FALSE(IsPrinterOutput("list.txt"));
}

TEST_F(LinePrint, PlainFileWhenTheOutputIsNoPrinter) {
  const std::string path = sandbox.root() + "list.txt";
  PrintOpen(path, true, false);
  PrintLine("a {b}");
  PrintLine("");
  EXPECT_TRUE(PrintClose());
  EXPECT_EQ(FileText(path), "a {b}\r\n\r\n");
}

TEST_F(LinePrint, FileJobWritesTheDocumentAndPutsTheFieldsBack) {
  const std::string path = sandbox.root() + "status.rtf";
  PrintOpen(path, true, true);
  PrintLine("Module {KJV} \\ ok");
  PrintLine("\\page");
  PrintLine("next");
  EXPECT_TRUE(PrintClose());
  const std::string text = FileText(path);
  EXPECT_EQ(text.rfind("{\\rtf", 0), 0u) << text.substr(0, 40);
  EXPECT_NE(text.find("\\margl1200 \\margt960 \\margr360 \\margb720"), std::string::npos);
  EXPECT_NE(text.find("\\f4 "), std::string::npos);
  EXPECT_NE(text.find("Module \\{KJV\\} \\\\ ok\\par "), std::string::npos);
  EXPECT_NE(text.find("ok\\par \r\n\\page\\par \r\nnext\\par "), std::string::npos);  // a page line unescaped
  EXPECT_EQ(text.substr(text.size() - 3), "}\r\n");
  EXPECT_EQ(gOpt.PrinterLeftMargin, saved.PrinterLeftMargin);
  EXPECT_EQ(gOpt.PrinterTopMargin, saved.PrinterTopMargin);
  EXPECT_EQ(gOpt.PrinterLineSize, saved.PrinterLineSize);
  EXPECT_EQ(gOpt.PrinterPageSize, saved.PrinterPageSize);
  EXPECT_EQ(gOpt.PrinterLineSpacing, saved.PrinterLineSpacing);

  // A file that cannot be written fails loudly and still leaves the fields as they were.
  PrintOpen(sandbox.root() + "no/such/folder/x.rtf", true, true);
  PrintLine("x");
  EXPECT_FALSE(PrintClose());
  EXPECT_EQ(gOpt.PrinterTopMargin, saved.PrinterTopMargin);
}

TEST_F(LinePrint, PrinterJob) {
  std::vector<std::string> calls;
  int index = -2;
  PrintRTFFactory() = [&](int i) {
    index = i;
    return std::unique_ptr<TPrintRTF>(std::make_unique<Printer>(calls, true));
  };
  gOpt.PrinterIndex = 1;
  PrintOpen("PRN", true, false);
  PrintLine("line");
  EXPECT_TRUE(PrintClose());
  EXPECT_EQ(index, 1);
  ASSERT_GE(calls.size(), 6u);
  EXPECT_EQ(calls[0], "start");
  EXPECT_EQ(calls[2], "title <>");  // the page title is never set
  // The document's lines follow, and they begin with the header too.
  std::string document;
  for (std::size_t i = 3; i + 1 < calls.size(); ++i) document += (i > 3 ? "\r\n" : "") + calls[i];
  EXPECT_EQ(document.rfind(calls[1], 0), 0u);
  EXPECT_EQ(calls[1].find("\\margl"), std::string::npos);  // no margin codes for the printer
  EXPECT_EQ(document.substr(calls[1].size()), "\r\nline\\par \r\n}");
  EXPECT_EQ(calls.back(), "end");

  // A printer that is not ready prints nothing.
  calls.clear();
  PrintRTFFactory() = [&](int) { return std::unique_ptr<TPrintRTF>(std::make_unique<Printer>(calls, false)); };
  PrintOpen("PRN", true, false);
  PrintLine("line");
  EXPECT_FALSE(PrintClose());
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(gOpt.PrinterPageSize, saved.PrinterPageSize);
}

}  // namespace
