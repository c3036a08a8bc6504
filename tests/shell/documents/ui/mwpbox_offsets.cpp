// labels: unit childwin
// The offset model against the rich-text box: for every verse paragraph of John 1 in the KJV
// (built once by our tools, made as the passage fill makes it) and a hand-made paragraph per
// control word of the rich-text subset, the visible length the paragraph box computes is the
// length the box gives the paragraph, and a caret at each paragraph's start in the whole
// document maps back to that paragraph. Also the scroll-bar choice by module.
#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

#include "engine/links/htcommon.h"
#include "engine/notes/noterich.h"
#include "foundation/config/configur.h"
#include "foundation/vrntypes.h"
#include "platform/qt/richbox.h"
#include "shell/documents/htstrings.h"
#include "shell/documents/mwpcntrl.h"
#include "shell/documents/ui/mwpbox_ui.h"
#include "support/kjvmodules.h"
#include "support/references_support.h"
#include "support/testmain.h"

namespace {

class OffsetModel : public reftest::RefTest {
 protected:
  static void SetUpTestSuite() {
    if (!built_) built_ = std::make_unique<Built>();
  }
  static void TearDownTestSuite() { built_.reset(); }

  QWidget form;
  plat::RichBox* box = new plat::RichBox(&form);
  TMwpCntrl c;

  void SetUp() override {
    RefTest::SetUp();
    ASSERT_TRUE(built_->kjv.failure.empty()) << built_->kjv.failure;
    ASSERT_EQ(Add("KJV", 0, built_->kjv.folder, 1), 0);
    ResetMwpCntrl();
    ResetHTStrings();
    InstallHTStrings();
    gOpt.FontName = "DejaVu Serif";
    gOpt.FontSize = 12;
    gOpt.FontCharSet = 0;
    gOpt.FixedFontName = "DejaVu Sans Mono";
    gOpt.FixedFontSize = 10;
    form.resize(500, 400);
    box->setGeometry(0, 0, 500, 400);
    c.Owner = &form;
    MWPBox_ControlInit(*box);
    MWPBox_FormInit(*box, c, 1, 2, 5, {}, 0);
  }
  void TearDown() override {
    ResetNoteRichHooks();
    ResetHTStrings();
    RefTest::TearDown();
  }

  // The length the box gives one paragraph alone, in a document with the same header.
  int BoxLength(const std::string& paragraph, std::string* text = nullptr) {
    plat::RichBox alone;
    EXPECT_TRUE(alone.loadRtf(c.RTFHeader + "\r\n" + paragraph + "}")) << paragraph;
    if (text != nullptr) *text = alone.text();
    return alone.textLength();
  }

  // Streams the whole list; checks each paragraph's length, its place in the box and that a
  // caret at its start maps back to it.
  void CheckDocument() {
    MWPBox_FormUpdtEnd(*box, c, 2);
    EXPECT_TRUE(hooks.messages.shown.empty());
    TInt total = 0;
    for (TInt n = 1; n < c.HighParagraph; ++n) {
      const TMwpParagraph& p = c.Paragraphs[static_cast<std::size_t>(n)];
      SCOPED_TRACE(testing::Message() << "paragraph " << n << ": " << p.Text);
      std::string alone;
      EXPECT_EQ(p.Length, BoxLength(p.Text, &alone));
      const TInt start = MWPBox_ParaRTFOffset(c, n);
      EXPECT_EQ(start, total);
      EXPECT_EQ(box->text().substr(static_cast<std::size_t>(start), alone.size()), alone);
      c.CaretPos = start;
      EXPECT_EQ(MWPBox_MGetParNo(c), n);
      EXPECT_EQ(MWPBox_MGetColNo(c), p.Length > 0 ? 1 : 0);
      total += p.Length;
    }
    // The trailer's empty lines follow the content.
    EXPECT_EQ(box->textLength(), total + BoxLength(c.Paragraphs.back().Text.substr(0, c.Paragraphs.back().Text.size() - 3)));
  }

 private:
  struct Built {
    vrntest::Sandbox box;
    vrntest::KjvModule kjv = vrntest::BuildKjv(vrntest::KjvPlacesOfThisBuild(), box.root(), "kjv.tsv", "KJV", false);
  };
  static inline std::unique_ptr<Built> built_;
};

TEST_F(OffsetModel, VersesOfJohnOne) {
  const TInt first = RefToVrs(5, 0, "John 1:1");
  ASSERT_GT(first, 0);
  const TInt last = RefToVrs(5, 0, "John 1:51");
  ASSERT_EQ(last, first + 50);
  HTXTBOX(5, 0, kDisplayBible, 0, false, gOpt.FontSize, gOpt.FixedFontSize);
  for (TInt v = first; v <= last; ++v) {
    std::string text;
    ASSERT_EQ(VerseTxt(5, 0, v, 0, text, 0, false, {}, false), kVerseTxtDone) << v;
    MapVerseToAnsiFont(5, 0, text);
    MWPBox_ParaInsert(c, false, c.HighParagraph, text);
  }
  ASSERT_EQ(c.HighParagraph, 52);
  const TMwpParagraph& verse1 = c.Paragraphs[1];
  EXPECT_NE(verse1.Text.find("In the beginning was the Word"), std::string::npos) << verse1.Text;
  EXPECT_NE(verse1.Text.find("\\li360\\fi-360 "), std::string::npos) << verse1.Text;  // the verse paragraph rows
  EXPECT_GT(verse1.Length, 80);
  CheckDocument();
  EXPECT_NE(box->text().find("In the beginning was the Word"), std::string::npos);
}

TEST_F(OffsetModel, OneParagraphPerControlWord) {
  const char* paragraphs[] = {
      "a\\par b\\par ",
      "\\pard\\plain x\\par ",
      "\\li720 x\\par ",
      "\\fi-360 x\\par ",
      "\\li360\\fi-360 \\f1 \\b0 \\fs24 x\\par ",
      "\\ri100 x\\par ",
      "\\qc x\\par ",
      "\\qr x\\par ",
      "\\sl216 \\slmult1 x\\par ",
      "a\\page b\\par ",
      "\\\\ \\{ \\}\\par ",
      "\\u08364  \\u0233 e\\u01488  x\\par ",
      "\\f2 x\\f3 y\\f4 z\\f10 w\\par ",
      "\\fs0  hidden\\fs24  shown\\par ",
      "\\b x\\b0 y\\b1 z\\par ",
      "\\i x\\i0 y\\i1 z\\par ",
      "\\ul x\\ul0 y\\ul1 z\\par ",
      "\\cf17 x\\cf18 y\\cf0 z\\par ",
      "\\margl1440\\margt1440\\margr1440\\margb1440\\cols2 x\\par ",
      "no paragraph end",
  };
  for (const char* p : paragraphs) {
    std::string text = p;
    MWPBox_ParaInsert(c, false, c.HighParagraph, text);
  }
  CheckDocument();
}

// Right-to-left modules scroll sideways without word wrap; others wrap.
TEST_F(OffsetModel, ScrollBarByModule) {
  reftest::FixtureModule rtl = reftest::StandardBible("RTL");
  rtl.header.VersionStd.ReverseDisplay = 1;
  const TInt handle = AddVersion("RTL", rtl);
  ASSERT_EQ(handle, 1);
  TX_HScrollBar(*box, 5, 1);
  EXPECT_FALSE(box->wordWrap());
  EXPECT_EQ(box->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
  EXPECT_EQ(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  TX_HScrollBar(*box, 5, 0);
  EXPECT_TRUE(box->wordWrap());
  EXPECT_EQ(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  gConfigScreenReader = true;
  TX_HScrollBar(*box, 5, 0);
  gConfigScreenReader = false;
  EXPECT_EQ(box->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
