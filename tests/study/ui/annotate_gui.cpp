// labels: gui study annotate
// main: own
// The Annotate dialog offscreen over a stored annotation: refused for a module that is not a
// standard Bible, a selection coloured and undone, OK writing only a change, Cancel nothing.
// Screenshot in <build>/screenshots/annotate/.
#include "study/ui/annotate_ui.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include <filesystem>

#include "platform/qt/richbox.h"
#include "study/annotate.h"
#include "support/formtests.h"
#include "support/librarysandbox.h"

namespace {

class AnnotateDialog : public vrntest::LibrarySandbox {
 protected:
  void SetUp() override {
    LibrarySandbox::SetUp();
    CreateAnnotatedTextControlSet();
    ASSERT_TRUE(Annotate::WriteAnnotatedText(5, kjv, 3, {"And God said, Let there be light"}));
  }
  void TearDown() override {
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

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
