// labels: gui childwin
// The paragraph box on a rich-text box offscreen: streaming through the RTF-subset reader
// with a header from the Qt metrics provider, the refused stream, plain boxes, caret moves,
// the line count, the message wrappers, child centring, and a screenshot under
// <build>/screenshots/childwin/.
#include "shell/documents/ui/mwpbox_ui.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLineEdit>

#include "engine/links/htcommon.h"
#include "engine/notes/noterich.h"
#include "engine/text/markup.h"
#include "foundation/config/configur.h"
#include "foundation/vrntypes.h"
#include "platform/qt/richbox.h"
#include "shell/documents/htstrings.h"
#include "shell/mainwindow/ui/metrics_qt.h"
#include "support/recorders.h"
#include "support/testmain.h"

namespace {

class PaperBox : public ::testing::Test {
 protected:
  vrntest::RecordingHooks hooks;
  QWidget form;
  plat::RichBox* box = new plat::RichBox(&form);
  TMwpCntrl c;

  void SetUp() override {
    ResetVrnTypes();
    ResetMwpCntrl();
    ResetMwpBoxHooks();
    gOpt.FontName = "DejaVu Serif";
    gOpt.FontSize = 12;
    gOpt.FontCharSet = 0;
    gOpt.FixedFontName = "DejaVu Sans Mono";
    gOpt.FixedFontCharSet = 0;
    form.resize(420, 300);
    box->setGeometry(0, 0, 400, 280);
    form.show();
    QApplication::processEvents();
    c.Owner = &form;
    MWPBox_ControlInit(*box);
    box->setGeometry(0, 0, 400, 280);
  }
  void TearDown() override { ResetVrnTypes(); }

  void Start() { MWPBox_FormInit(*box, c, 1, 0, 5, {}, 0); }
  void Add(std::string text) { MWPBox_ParaInsert(c, box->plainMode(), c.HighParagraph, text); }
  std::string Lines(int n) const {
    std::string s;
    for (int i = 0; i < n; ++i) s += "\r\n";
    return s;
  }
};

TEST_F(PaperBox, ControlInitResetsTheBox) {
  EXPECT_FALSE(box->isEnabled());
  EXPECT_FALSE(box->isVisible());
  EXPECT_FALSE(box->isReadOnly());
  EXPECT_FALSE(box->plainMode());
  EXPECT_TRUE(box->wordWrap());
  EXPECT_EQ(box->maxLength(), 0x100000);
  EXPECT_EQ(box->cursorWidth(), 2);
  EXPECT_EQ(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST_F(PaperBox, StreamsTheListAndDeletesParagraphs) {
  Start();
  const int lines = NumberOfLinesInWindow(&form, *box);
  ASSERT_GT(lines, 3);
  EXPECT_EQ(c.Paragraphs.back().Text, [&] {
    std::string t;
    for (int i = 0; i < lines; ++i) t += "\\par ";
    return t + "}\r\n";
  }());
  EXPECT_NE(c.RTFHeader.find("{\\f1\\froman\\fcharset0\\fprq2 DejaVu Serif;}"), std::string::npos) << c.RTFHeader;
  EXPECT_NE(c.RTFHeader.find("{\\f4\\fmodern\\fcharset0\\fprq2 DejaVu Sans Mono;}"), std::string::npos);
  Add("\\li360\\fi-360 \\f1 \\b0 \\fs24 Alpha\\par ");
  Add("\\i1 Bet\\i0 \\{x\\}\\par ");
  Add("Gam\\u08364  ma\\par ");
  MWPBox_FormUpdtEnd(*box, c, 0);
  EXPECT_TRUE(c.Loaded);
  EXPECT_TRUE(box->isEnabled());
  EXPECT_TRUE(box->isReadOnly());
  EXPECT_EQ(box->selStart(), 0);
  EXPECT_EQ(box->text(), "Alpha\r\nBet{x}\r\nGam\x80ma\r\n" + Lines(lines));
  TInt visible = 0;
  for (const TMwpParagraph& p : c.Paragraphs) visible += p.Length;
  EXPECT_EQ(visible + 2 * lines, box->textLength());

  MWPBox_ParaDelete(c, 2);
  EXPECT_FALSE(c.Loaded);
  MWPBox_FormUpdtEnd(*box, c, 0);
  EXPECT_EQ(box->text(), "Alpha\r\nGam\x80ma\r\n" + Lines(lines));
  EXPECT_TRUE(hooks.messages.shown.empty());
}

TEST_F(PaperBox, ARefusedStreamLeavesTheBoxEmpty) {
  Start();
  Add("text\\par ");
  MWPBox_FormUpdtEnd(*box, c, 0);
  ASSERT_GT(box->textLength(), 0);
  c.Paragraphs[0].Text = "not a document\r\n";
  MWPBox_FormUpdtEnd(*box, c, 0);
  EXPECT_EQ(box->textLength(), 0);
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_EQ(hooks.messages.shown[0].text, "Invalid input data.");
}

TEST_F(PaperBox, PlainBoxesCountStringLengths) {
  box->setPlainMode(true);
  c.Paragraphs = {{"first\r\n", 0}, {"second line\r\n", 3}, {"\r\n", 0}};
  c.HighParagraph = 2;
  MWPBox_FormUpdtEnd(*box, c, 0);
  EXPECT_EQ(box->text(), "first\r\nsecond line\r\n\r\n");
  EXPECT_EQ(c.Paragraphs[0].Length, 7);
  EXPECT_EQ(c.Paragraphs[1].Length, 13);
  EXPECT_FALSE(box->isReadOnly());
}

TEST_F(PaperBox, CaretMovesByParagraphOnceReady) {
  Start();
  for (int i = 1; i <= 60; ++i) Add("Verse number " + std::to_string(i) + "\\par ");
  MWPBox_FormEnd(*box, c, true, 5, 0, 0);
  QApplication::processEvents();
  EXPECT_TRUE(box->isVisible());
  MWPBox_MSetParNo(*box, c, 30);
  EXPECT_EQ(c.CaretPos, MWPBox_ParaRTFOffset(c, 30));
  EXPECT_EQ(box->selStart(), 0);  // not Ready: the box stays
  c.Ready = true;
  MWPBox_MSetParNo(*box, c, 30);
  EXPECT_EQ(box->selStart(), c.CaretPos);
  EXPECT_EQ(box->text().substr(static_cast<std::size_t>(c.CaretPos), 15), "Verse number 30");
  EXPECT_EQ(box->firstVisibleLine(), box->lineFromChar(c.CaretPos));  // at the top
  // A number above the last paragraph is taken as the last (the trailer, offset 0).
  MWPBox_MSetParNo(*box, c, 70000);
  EXPECT_EQ(c.CaretPos, 0);
  // FormEnd puts a saved caret back.
  c.CaretPos = MWPBox_ParaRTFOffset(c, 45);
  MWPBox_FormEnd(*box, c, true, 5, 0, 0);
  EXPECT_EQ(box->selStart(), c.CaretPos);
  EXPECT_EQ(box->firstVisibleLine(), box->lineFromChar(c.CaretPos));
}

TEST_F(PaperBox, LinesInWindowAndMessageWrappers) {
  TQtFontMetrics metrics(&form);
  metrics.SetFormFont("DejaVu Sans", 14);
  const int h = QFontMetrics(QFont("DejaVu Sans", 14)).height();
  EXPECT_EQ(NumberOfLinesInWindow(&form, *box), (box->viewport()->height() - h + 1) / h);
  EXPECT_EQ(metrics.FormFontName(), "DejaVu Sans");
  EXPECT_EQ(form.font().pointSize(), QFont().pointSize());  // the form's controls keep their font

  Start();
  for (int i = 1; i <= 40; ++i) Add("Line " + std::to_string(i) + "\\par ");
  MWPBox_FormEnd(*box, c, true, 5, 0, 0);
  QApplication::processEvents();
  const std::intptr_t w = box->handle();
  EXPECT_EQ(MWPBox_GetFirstVisibleLine(w), 0);
  EXPECT_EQ(MWPBox_MGetLine2Offset(w, 2), box->lineIndex(2));
  EXPECT_EQ(MWPBox_MGetOffset2Line(w, box->lineIndex(3) + 1), 3);
  const TInt point = MWPBox_MGetCordinates(w, box->lineIndex(4));
  EXPECT_EQ(MWPBox_MGetSelStart(w, point), box->lineIndex(4));
  EXPECT_EQ(MWPBox_ScrollBox(w, plat::richmsg::SB_LINEDOWN), 0);
  EXPECT_EQ(MWPBox_GetFirstVisibleLine(w), 1);
  box->setSelection(0, 4);
  std::string selected;
  EXPECT_TRUE(MWPBox_MGetSelText(*box, selected));
  EXPECT_EQ(selected, "Line");
  EXPECT_TRUE(hooks.messages.shown.empty());
}

TEST_F(PaperBox, FocusOnlyWhenTheMainWindowAllowsIt) {
  QLineEdit* other = new QLineEdit(&form);
  other->show();
  box->setEnabled(true);
  box->show();
  other->setFocus();
  form.activateWindow();
  QApplication::processEvents();
  MwpBoxHooks().FocusChangesAllowed = [] { return false; };
  MWPBoxSetFocus(&form, *box, "test");
  EXPECT_FALSE(box->hasFocus());
  MwpBoxHooks().FocusChangesAllowed = [] { return true; };
  MWPBoxSetFocus(&form, *box, "test");
  QApplication::processEvents();
  EXPECT_TRUE(box->hasFocus());
  ResetMwpBoxHooks();
}

TEST(QtMetrics, PitchAndFamilyOfResolvedFonts) {
  struct Row {
    const char* family;
    bool fixed, scalable;
    int byte;
  };
  const Row rows[] = {{"DejaVu Sans", false, true, 32 + 4 + 1},     {"Microsoft Sans Serif", false, true, 32 + 4 + 1},
                      {"DejaVu Serif", false, true, 16 + 4 + 1},    {"DejaVu Sans Mono", true, true, 48 + 4},
                      {"Courier", false, false, 48 + 1},            {"URW Chancery", false, true, 64 + 4 + 1},
                      {"Dingbats", false, false, 80 + 1},           {"Unknown Face", false, true, 4 + 1}};
  for (const Row& r : rows)
    EXPECT_EQ(QtPitchAndFamily(r.family, r.fixed, r.scalable), r.byte) << r.family;
  // A name the system lacks resolves to a substitute, as the font mapper did.
  TQtFontMetrics metrics(nullptr);
  TFontMetricsInfo info;
  EXPECT_TRUE(metrics.TextMetrics("No Such Face Anywhere", 0, info));
  EXPECT_TRUE(metrics.TextMetrics("DejaVu Sans Mono", 0, info));
  EXPECT_EQ(info.PitchAndFamily & 0xF0, 48);
  EXPECT_EQ(MwpFontPitch(info.PitchAndFamily), 2);
}

TEST(CentreChildWindow, CentredInTheMdiArea) {
  QMdiArea area;
  area.resize(800, 600);
  area.show();
  QWidget* child = new QWidget;
  QMdiSubWindow* sub = area.addSubWindow(child);
  sub->resize(200, 100);
  sub->show();
  QApplication::processEvents();
  CentreChild(*child);
  EXPECT_EQ(sub->x(), (area.viewport()->width() - 200) / 2);
  EXPECT_EQ(sub->y(), (area.viewport()->height() - 100) / 2);
  MwpBoxHooks().ChildArea = [] { return FormRect{150, 0, 400, 300}; };
  CentreChild(*child);
  EXPECT_EQ(sub->pos(), QPoint(250, 100));
  ResetMwpBoxHooks();
}

// ctest runs the tests in <build>/tests.
QString ShotFolder() {
  QDir build = QDir::current();
  if (build.dirName() == "tests") build.cdUp();
  const QString folder = build.filePath("screenshots/childwin");
  QDir().mkpath(folder);
  return folder;
}

TEST_F(PaperBox, Screenshot) {
  InstallHTStrings();
  gOpt.FontSize = 13;
  gOpt.FixedFontSize = 10;
  gOpt.HighlightColour[0] = 0x0000C0;
  form.resize(560, 380);
  box->setGeometry(0, 0, 560, 380);
  Start();
  const char* verses[] = {
      "\\$The Gospel\\$\\&",
      "||1 In the beginning was the Word, and the Word was with God, and the Word was God.||",
      "||2 The same was in the beginning with God. {Or, him}||",
      "||3 All things were made by him; and without him was not any thing made that was made.||",
      "||4 In him was \\\\life\\\\; and the life was the light of [men].||",
      "||5 And the light shineth in darkness; \\!a\\! and the darkness comprehended it not.||",
      "||6 The Word, \\~logos\\~, \\_stressed\\_ and \\@italic\\@ text; C:\\path {note}||",
  };
  for (const char* v : verses) {
    HTXTBOX(5, 0, kDisplayBible, 0, false, gOpt.FontSize, gOpt.FixedFontSize);
    std::string rtf;
    HTStr(v, rtf);
    Add(rtf);
  }
  MWPBox_FormEnd(*box, c, true, 5, 0, 0);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_TRUE(hooks.messages.shown.empty());
  EXPECT_EQ(box->text().substr(0, 10), "The Gospel");
  const QImage image = form.grab().toImage();
  ASSERT_FALSE(image.isNull());
  const QString path = ShotFolder() + "/paragraph-box.png";
  ASSERT_TRUE(image.save(path)) << path.toStdString();
  ResetNoteRichHooks();
  ResetHTStrings();
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
