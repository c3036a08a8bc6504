// labels: gui study annotate popups partdetails
// The Annotate dialog offscreen over a stored annotation, with the shipped texts, the shell's
// markup rows and its paragraph box: refused for a module that is not a standard Bible, the
// texts a user reads (title, labels, the verse's words, the style names in two columns), a
// selection coloured and undone, OK writing only a change, Cancel nothing.
// Screenshot in <build>/screenshots/annotate/.
#include "study/annotation/ui/annotate_ui.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

#include <filesystem>
#include <set>

#include "foundation/ui/formdefaults.h"
#include "platform/qt/richbox.h"
#include "shell/documents/htstrings.h"
#include "shell/documents/ui/annotatebox_ui.h"
#include "study/annotation/annotate.h"
#include "support/formtests.h"
#include "support/librarysandbox.h"
#include "support/testmain.h"

namespace {

// A caption as it reads, without the access key the form layer may have given it.
template <class W>
std::string Shown(const W& w) {
  return w.text().remove('&').toStdString();
}
std::string Shown(const std::string& text) { return QString::fromStdString(text).remove('&').toStdString(); }

class AnnotateDialog : public vrntest::LibrarySandbox {
 protected:
  void SetUp() override {
    LibrarySandbox::SetUp();
    TMessageBodies bodies = SandboxMessageBodies();
    bodies[148] = vrntest::ShippedSection("FormAnnotateText");
    bodies[29] = vrntest::ShippedSection("ControlTextStyles");
    LoadSandboxMessages(bodies);
    ResetHTStrings();
    InstallHTStrings();
    InstallAnnotateBox();
    gOpt.FontName = "DejaVu Serif";
    gOpt.FontSize = 12;
    CreateAnnotatedTextControlSet();
    ASSERT_TRUE(Annotate::WriteAnnotatedText(5, kjv, 3, {"And God said, Let there be light"}));
  }
  void TearDown() override {
    ResetAnnotateHooks();
    ResetHTStrings();
    ResetAnnotation();
    LibrarySandbox::TearDown();
  }
};

TEST_F(AnnotateDialog, ColoursASelectionUndoesAndWritesOnlyAChange) {
  TAnnotate notes;
  EXPECT_FALSE(notes.FormInit(4, 0, 0xFFFFFF, 3)) << "not a Bible version";
  TAnnotate form;
  ASSERT_TRUE(form.FormInit(5, kjv, 0xE1FFFF, 3));
  form.resize(560, 380);
  form.show();
  vrntest::Pump(50);
  EXPECT_EQ(form.Annotation(), "And God said, Let there be light");
  // What the user reads: the verse's words alone, the shipped texts, the styles by name.
  EXPECT_EQ(form.MwpBox->modelText().trimmed(), "And God said, Let there be light");
  const TStringList texts = vrntest::ShippedSection("FormAnnotateText");
  ASSERT_EQ(texts.size(), 6u);
  EXPECT_EQ(form.windowTitle().toStdString().rfind(texts[0] + " ", 0), 0u) << form.windowTitle().toStdString();
  EXPECT_TRUE(form.windowTitle().endsWith("1:3 [KJV]")) << form.windowTitle().toStdString();
  EXPECT_EQ(Shown(*form.MwpBoxLab), Shown(texts[1]));
  EXPECT_EQ(Shown(*form.TextColoursLab), Shown(texts[2]));
  EXPECT_EQ(Shown(*form.TextStylesLab), Shown(texts[3]));
  EXPECT_EQ(Shown(*form.CmdUndo), Shown(texts[4]));
  EXPECT_EQ(Shown(*form.CmdClear), Shown(texts[5]));
  const TStringList styles = vrntest::ShippedSection("ControlTextStyles");
  ASSERT_EQ(styles.size(), static_cast<std::size_t>(Annotate::kStyleCount));
  QStringList names;
  for (const std::string& name : styles) names << QString::fromStdString(name);
  EXPECT_EQ(vrntest::Rows(*form.TextStyles), names);
  // Two columns, every name inside the list without scrolling.
  const QRect view = form.TextStyles->viewport()->rect();
  std::set<int> columns;
  for (int i = 0; i < form.TextStyles->count(); ++i) {
    const QRect r = form.TextStyles->visualItemRect(form.TextStyles->item(i));
    EXPECT_TRUE(view.contains(r)) << styles[static_cast<std::size_t>(i)];
    columns.insert(r.left());
  }
  EXPECT_EQ(columns.size(), 2u);
  EXPECT_FALSE(form.TextStyles->horizontalScrollBar()->isVisible());
  EXPECT_FALSE(form.TextColours->isEnabled()) << "nothing selected";
  EXPECT_FALSE(form.CmdUndo->isEnabled());
  form.MwpBox->setSelection(4, 3);
  form.EnableControls();
  ASSERT_TRUE(form.TextColours->isEnabled());
  form.TextColoursClick(9);
  EXPECT_EQ(form.Annotation(), "And \\cf10 God\\cf17  said, Let there be light");
  EXPECT_TRUE(form.CmdUndo->isEnabled());
  EXPECT_EQ(form.TextStyles->count(), Annotate::kStyleCount);
  const std::string shots = std::filesystem::current_path().parent_path().string() + "/screenshots/annotate/";
  std::filesystem::create_directories(shots);
  vrntest::SaveFormPicture(form, shots, "annotate");
  form.CmdUndoClick();
  EXPECT_EQ(form.Annotation(), "And God said, Let there be light");
  form.MwpBox->setSelection(0, 3);
  form.TextStylesClick(4);
  form.CmdOKClick();
  TStringList stored;
  ASSERT_TRUE(Annotate::ReadAnnotatedText(5, kjv, 3, stored));
  EXPECT_EQ(stored, TStringList{"\\@And\\@ God said, Let there be light"});
}

// OK on an untouched verse writes nothing; three marks undo one at a time; Clear removes the
// stored block and shows the plain verse, and OK after it writes nothing again.
TEST_F(AnnotateDialog, UndoStepsBackClearRemovesTheBlockAndOkWritesOnlyChanges) {
  ASSERT_TRUE(Annotate::WriteAnnotatedText(5, kjv, 4, {}));
  const std::string file = NoteFile("SysMrk", 4);
  const bool existed = std::filesystem::exists(file);
  const auto stamp = existed ? std::filesystem::last_write_time(file) : std::filesystem::file_time_type{};
  {
    TAnnotate plain;
    ASSERT_TRUE(plain.FormInit(5, kjv, 0xFFFFFF, 4));
    plain.show();
    vrntest::Pump(30);
    const std::string opening = plain.Annotation();
    EXPECT_FALSE(opening.empty());
    plain.CmdOKClick();
    TStringList none;
    EXPECT_FALSE(Annotate::ReadAnnotatedText(5, kjv, 4, none));
    EXPECT_EQ(std::filesystem::exists(file), existed);
    if (existed) EXPECT_EQ(std::filesystem::last_write_time(file), stamp) << "untouched";
  }

  TAnnotate form;
  ASSERT_TRUE(form.FormInit(5, kjv, 0xFFFFFF, 3));
  form.show();
  vrntest::Pump(30);
  const std::string start = form.Annotation();
  ASSERT_EQ(start, "And God said, Let there be light");
  std::vector<std::string> after;
  form.MwpBox->setSelection(0, 3);
  form.TextColoursClick(1);
  after.push_back(form.Annotation());
  form.MwpBox->setSelection(4, 3);
  form.TextStylesClick(4);
  after.push_back(form.Annotation());
  form.MwpBox->setSelection(14, 3);
  form.TextColoursClick(4);
  after.push_back(form.Annotation());
  EXPECT_EQ(after[2], R"(\cf2 And\cf17  \@God\@ said, \cf5 Let\cf17  there be light)");
  form.CmdUndoClick();
  EXPECT_EQ(form.Annotation(), after[1]) << "the text before the third";
  form.CmdUndoClick();
  EXPECT_EQ(form.Annotation(), after[0]);
  EXPECT_TRUE(form.CmdUndo->isEnabled());
  form.CmdUndoClick();
  EXPECT_EQ(form.Annotation(), start);
  EXPECT_FALSE(form.CmdUndo->isEnabled());

  form.MwpBox->setSelection(0, 3);
  form.TextColoursClick(2);
  form.CmdClearClick();
  TStringList stored;
  EXPECT_FALSE(Annotate::ReadAnnotatedText(5, kjv, 3, stored)) << "the block is gone";
  // The box shows the module's own verse, as a fresh dialog on the cleared verse opens with.
  TAnnotate fresh;
  ASSERT_TRUE(fresh.FormInit(5, kjv, 0xFFFFFF, 3));
  fresh.show();
  vrntest::Pump(30);
  EXPECT_EQ(form.Annotation(), fresh.Annotation());
  EXPECT_NE(form.Annotation(), start);
  EXPECT_EQ(form.MwpBox->modelText().toStdString(), fresh.MwpBox->modelText().toStdString());
  EXPECT_FALSE(form.CmdUndo->isEnabled());
  form.CmdOKClick();
  EXPECT_FALSE(Annotate::ReadAnnotatedText(5, kjv, 3, stored)) << "the plain verse is no annotation";
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
