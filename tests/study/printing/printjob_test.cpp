// labels: unit study printing popups wholeprogram
// Print jobs on the whole KJV: what a passage and a verse-list job fetch into rich text, the
// headings, the clipboard and ".RTF" file destinations (a failed write keeps the old file),
// the printer through the renderer, and the messages that keep the dialog open.
#include "study/printing/printjob.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <memory>
#include <sstream>

#include "foundation/vrntypes.h"
#include "platform/files.h"
#include "platform/rtfreader.h"
#include "shell/documents/htstrings.h"
#include "support/kjvmodules.h"
#include "support/printedbody.h"
#include "support/compiledkjvsandbox.h"
#include "support/recorders.h"
#include "support/sandbox.h"

namespace {

using namespace Print;

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(PrintJobRules, FileNamesKindsAndNoteTypes) {
  const struct {
    const char* given;
    const char* written;
  } names[] = {{"out.txt", "out.RTF"}, {"out", "out.RTF"},           {" a.b.c ", "a.RTF"},
               {"/tmp/x.y/name", "/tmp/x.y/name.RTF"}, {"out.rtf", "out.rtf"}, {"Out.Rtf", "Out.Rtf"}};
  for (const auto& n : names) EXPECT_EQ(PrintFileName(n.given), n.written) << n.given;
  for (const char* none : {"PRN", " prn ", ""}) EXPECT_TRUE(IsNoPrintFile(none)) << none;
  EXPECT_FALSE(IsNoPrintFile("PRN.rtf"));
  const int types[] = {5, 0, 1, 2, 4, 5, 5};
  const int captions[] = {210, 211, 212, 210, 213, 214, 219};
  for (int k = 0; k <= 6; ++k) {
    EXPECT_EQ(PrtTypeToNoteType(k), types[k]) << k;
    EXPECT_EQ(KindCaptionMessage(k), captions[k]) << k;
  }
}

// A canvas that keeps what is drawn.
class TKeepCanvas : public PrntRTF::TPrintCanvas {
 public:
  int DpiX() const override { return 300; }
  int DpiY() const override { return 300; }
  bool BeginDoc() override { return ++docs, true; }
  void NewPage() override {}
  void EndDoc() override {}
  void Measure(const PrntRTF::TPrintFont& f, const std::string& t, int& w, int& h) override {
    w = static_cast<int>(t.size()) * f.size;
    h = 2 * f.size;
  }
  void MeasureWide(const PrntRTF::TPrintFont& f, char16_t, int& w, int& h) override { w = f.size, h = 2 * f.size; }
  void Draw(const PrntRTF::TPrintFont&, int, int, const std::string& t) override { text += t; }
  void DrawWide(const PrntRTF::TPrintFont&, int, int, char16_t) override {}
  std::string text;
  int docs = 0;
};

class PrintJobKjv : public vrntest::CompiledKjvSandbox {
 protected:

  void SetUp() override {
    CompiledKjvSandbox::SetUp();
    ResetPrintHooks();
    // The display's mark-up rows, as the program registers them for a print.
    ResetHTStrings();
    InstallHTStrings();
    gMainVersion = kjv;
    gAltVersions.clear();
    gPrintVerseLimit = gCopyVerseLimit = 200;
  }
  void TearDown() override {
    plat::SetWriteFaultHook(nullptr);
    ResetPrintHooks();
    ResetHTStrings();
    LibrarySandbox::TearDown();
  }
  TPrintJob Passage(const std::string& range) {
    TPrintJob job;
    job.FormInit(5, 5, {}, 0, {0}, "", range, kjv);
    return job;
  }
};

using vrntest::PrintedBody;

TEST_F(PrintJobKjv, PassageToTheClipboardHasOneChapterHeadingAndTheVerses) {
  TPrintJob job = Passage("Gen 1:1-3");
  TPrintOptions o;
  o.Output = kClipboard;
  o.RangeText = "Gen 1:1-3";
  o.PageTitle = "My Title";
  ASSERT_TRUE(job.Run(o)) << testing::PrintToString(job.Shown);
  // Exactly the three verses, under one book-and-chapter heading, as rich text.
  EXPECT_EQ(PrintedBody(job),
            (TStringList{"\\f1 \\li0\\fi0 \\b1 \\qc My Title\\b0 \\par \\par ",
                         "\\li0\\fi0 \\par \\b1 Genesis 1\\b0 \\par \\par ",
                         "\\f1 \\b0 \\fs22 \\par \\fs15 1 \\fs22  In the beginning God created the heaven and the earth.\\par "
                         "\\par ",
                         "\\f1 \\b0 \\fs22 \\par \\fs15 2 \\fs22  And the earth was without form, and void; and darkness "
                         "was upon the face of the deep. And the Spirit of God moved upon the face of the waters.\\par \\par ",
                         "\\f1 \\b0 \\fs22 \\par \\fs15 3 \\fs22  And God said, Let there be light: and there was light.\\par "
                         "\\par ",
                         "}"}));
  const std::string& rtf = LastClipboard();
  EXPECT_EQ(rtf.rfind("{\\rtf", 0), 0u);
  EXPECT_EQ(rtf.back(), '}');
}

TEST_F(PrintJobKjv, VerseListHeadingsAreFullReferencesExceptForTheNextVerse) {
  TPrintJob job;
  job.FormInit(6, 5, {}, 0, {3, 26137, 26138, 1}, "", "", kjv);  // John 3:16, 3:17, Genesis 1:1
  TPrintOptions o;
  o.Output = kClipboard;
  o.VerseList = true;
  ASSERT_TRUE(job.Run(o));
  EXPECT_EQ(PrintedBody(job),
            (TStringList{"\\li0\\fi0 \\par \\b1 John 3:16\\b0 \\par \\par ",
                         "\\f1 \\b0 \\fs22 16  For God so loved the world, that he gave his only begotten Son, that "
                         "whosoever believeth in him should not perish, but have everlasting life.\\par \\par ",
                         "\\f1 \\b0 \\fs22 17  For God sent not his Son into the world to condemn the world; but that the "
                         "world through him might be saved.\\par \\par ",
                         "\\li0\\fi0 \\par \\b1 Genesis 1:1\\b0 \\par \\par ",
                         "\\f1 \\b0 \\fs22 1  In the beginning God created the heaven and the earth.\\par \\par ", "}"}));
}

TEST_F(PrintJobKjv, TwoVersionsEndEachSecondLineWithItsAbbreviation) {
  TPrintJob job;
  job.FormInit(5, 5, {kjv}, 0, {0}, "", "Gen 1:1", kjv);
  TPrintOptions o;
  o.Output = kClipboard;
  o.RangeText = "Gen 1:1";
  ASSERT_TRUE(job.Run(o));
  // The abbreviation stands after the verse's words, in footnote size.
  EXPECT_EQ(PrintedBody(job),
            (TStringList{"\\li0\\fi0 \\par \\b1 Genesis 1\\b0 \\par \\par ",
                         "\\f1 \\b0 \\fs22 \\par \\fs15 1 \\fs22  In the beginning God created the heaven and the earth. "
                         "\\fs15 (KJV)\\fs22 \\par ",
                         "\\f1 \\b0 \\fs22 \\fs15 1 \\fs22  In the beginning God created the heaven and the earth. \\fs15 "
                         "(KJV)\\fs22 \\par ",
                         "}"}));
}

TEST_F(PrintJobKjv, FileDestinationReplacesTheFileAndAFailedWriteKeepsIt) {
  const std::string asked = userData + "out.txt", file = userData + "out.RTF";
  {
    std::ofstream old(file, std::ios::binary);
    old << "old contents";
  }
  TPrintJob job = Passage("Gen 1:1");
  TPrintOptions o;
  o.Output = kFile;
  o.File = asked;
  o.RangeText = "Gen 1:1";
  o.PageTitle = "Paragraphs \xB6 of the caf\xE9";  // bytes beyond ASCII

  // The file is there: question 300 comes first. No keeps the file; Yes lets the job write.
  struct Asked {
    vrntest::RecordingMessageDialog dialog;
    plat::MessageDialog* const saved = plat::hooks().messageDialog;
    Asked() { plat::hooks().messageDialog = &dialog; }
    ~Asked() { plat::hooks().messageDialog = saved; }
  } asked300;
  asked300.dialog.answers = {plat::kAnswerNo};
  EXPECT_FALSE(job.Run(o));
  EXPECT_EQ(job.Shown, std::vector<int>{kQueryFileExists});
  EXPECT_EQ(Slurp(file), "old contents");

  asked300.dialog.answers = {plat::kAnswerYes, plat::kAnswerYes};
  plat::SetWriteFaultHook([](plat::WriteStep step, const std::string&) { return step == plat::WriteStep::Rename ? EIO : 0; });
  EXPECT_FALSE(job.Run(o));
  EXPECT_EQ(job.Shown, (std::vector<int>{kQueryFileExists, 88}));
  EXPECT_EQ(Slurp(file), "old contents");
  plat::SetWriteFaultHook(nullptr);

  asked300.dialog.answers = {plat::kAnswerYes};
  ASSERT_TRUE(job.Run(o));
  EXPECT_EQ(job.WrittenFile, file);
  std::string lines, escaped;
  for (const std::string& l : job.Written) {
    lines += l + "\r\n";
    escaped += plat::rtf::SevenBit(l) + "\r\n";
  }
  ASSERT_NE(lines.find("Paragraphs \xB6 of the caf\xE9"), std::string::npos) << lines;
  const std::string written = Slurp(file);
  EXPECT_EQ(written, escaped) << "the file holds the job's lines, each ending in CR LF, seven-bit";
  EXPECT_NE(written.find("Paragraphs \\'b6 of the caf\\'e9"), std::string::npos) << written;
  for (char c : written) ASSERT_LT(static_cast<unsigned char>(c), 0x80) << written;
}

TEST_F(PrintJobKjv, MessagesThatKeepTheDialogOpen) {
  const struct {
    const char* name;
    std::function<void(TPrintOptions&)> set;
    std::vector<int> shown;
  } cases[] = {
      {"range that does not resolve", [](TPrintOptions& o) { o.RangeText = "Nowhere 99"; }, {89}},
      {"notes without notes modules", [](TPrintOptions& o) { o.IncludeVerseNotes = true; }, {131}},
      {"exegesis without lexicons", [](TPrintOptions& o) { o.Exegesis = true; }, {130}},
      {"file destination without a name", [](TPrintOptions& o) { o.Output = kFile, o.File = " PRN "; }, {}},
  };
  for (const auto& c : cases) {
    TPrintJob job = Passage("Gen 1:1");
    TPrintOptions o;
    o.Output = kClipboard;
    o.RangeText = "Gen 1:1";
    c.set(o);
    EXPECT_FALSE(job.Run(o)) << c.name;
    EXPECT_EQ(job.Shown, c.shown) << c.name;
    EXPECT_TRUE(job.Written.empty()) << c.name;
  }
}

TEST_F(PrintJobKjv, PrinterCopiesGoThroughTheRenderer) {
  TKeepCanvas canvas;
  int made = 0;
  PrintHooks().MakeRenderer = [&] {
    ++made;
    return std::make_unique<PrntRTF::TPrintRTF>(&canvas, 64);
  };
  TPrintJob job = Passage("Gen 1:1-2");
  TPrintOptions o;
  o.Output = kWindowsPrinter;
  o.Copies = 3;
  o.RangeText = "Gen 1:1-2";
  ASSERT_TRUE(job.Run(o));
  EXPECT_EQ(made, 3);
  EXPECT_EQ(canvas.docs, 3);
  EXPECT_NE(canvas.text.find("beginning"), std::string::npos) << canvas.text;
  EXPECT_NE(canvas.text.find("Genesis"), std::string::npos);
  // The clipboard runs once whatever the copies.
  o.Output = kClipboard;
  ASSERT_TRUE(job.Run(o));
  EXPECT_EQ(made, 3);
}

}  // namespace
