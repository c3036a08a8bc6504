// labels: gui study showpassage
// The Show Passage form offscreen through the scripted modal runner: every control at its
// place under Panel1, a click in the lists and a typed reference reaching the model and OK,
// the step-by-step style's wrapped lists, Escape closing, and the early OK of Edit Note on a
// reference taken from the active window; screenshots under <build>/screenshots/showpassage/.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <functional>
#include <map>

#include "engine/catalogue/biblectl.h"
#include "foundation/ui/formdefaults.h"
#include "platform/qt/modalrunner.h"
#include "study/links/shellhooks.h"
#include "study/passages/showpass.h"
#include "study/passages/ui/showpass_ui.h"
#include "support/formtests.h"
#include "support/librarysandbox.h"
#include "support/studyrecorder.h"
#include "support/testmain.h"

namespace {

using Script = vrntest::ScriptedRunner;

class ShowPassForm : public vrntest::LibrarySandbox {
 protected:
  vrntest::StudyRecorder shell;
  Script script;
  void SetUp() override {
    LibrarySandbox::SetUp();
    AddStandardModules();
    for (TInt h = 0; h < gBibleCtl->Count; ++h) gBibleCtl->States[h].ModuleSelected = true;
    TMessageBodies bodies = SandboxMessageBodies();
    bodies[25] = {"Styles", "&Plain Style", "&Step-by-Step Style"};
    bodies[264] = {"View Passage", "&Reference:", "Open a &new window", "&Book", "&Chapter", "&Verse",
                   "Bible &version:", "&Read Me", "Open the associated &note"};
    bodies[80] = {"Invalid Script Character", "This character is not valid in this text: %1"};
    bodies[178] = {"Edit Note", "&Reference:", "Open a &new window", "&Book", "&Chapter", "&Verse", "Note &module:"};
    LoadSandboxMessages(bodies);
    StudyShell::SetShell(&shell);
    plat::modalRunner() = &script;
  }
  void TearDown() override {
    plat::ResetModalRunner();
    StudyShell::SetShell(nullptr);
    LibrarySandbox::TearDown();
  }
};

TEST_F(ShowPassForm, ControlsListsAndOk) {
  script.steps["ShowPass"] = [&](QDialog& d) {
    auto& f = static_cast<TShowPass&>(d);
    EXPECT_EQ(f.size(), QSize(640, 450));
    EXPECT_EQ(f.windowTitle(), "View Passage (Step-by-Step Style)");
    struct Place {
      const char* name;
      QRect where;
    };
    for (const Place& p : {Place{"BookList", {10, 30, 150, 340}}, Place{"ChapterList", {170, 30, 50, 340}},
                           Place{"VerseList", {240, 30, 50, 340}}, Place{"ModuleList", {300, 30, 320, 220}},
                           Place{"CmdReadMe", {400, 260, 120, 25}}, Place{"DLWindow", {345, 340, 270, 17}},
                           Place{"FormOption", {11, 380, 150, 25}}, Place{"CmdOK", {375, 380, 75, 25}},
                           Place{"CmdExit", {460, 380, 75, 25}}, Place{"CmdHelp", {545, 380, 75, 25}}}) {
      auto* w = f.Panel1->findChild<QWidget*>(p.name);
      ASSERT_NE(w, nullptr) << p.name;
      EXPECT_EQ(w->geometry(), p.where) << p.name;
    }
    EXPECT_TRUE(f.BookList->font().bold());
    EXPECT_FALSE(f.OpenAssociatedResources->isVisible());
    EXPECT_EQ(f.BookList->count(), 66);
    EXPECT_EQ(f.BookList->currentRow(), 39);
    EXPECT_EQ(f.DLWindow->text(), "Open a &new window");
    // A click in each list writes the reference; a typed one moves the lists.
    f.BookList->setCurrentRow(42);
    f.ChapterList->setCurrentRow(2);
    f.VerseList->setCurrentRow(15);
    EXPECT_EQ(f.DLText->currentText(), "Joh 3:16");
    f.DLText->setEditText("Ge 2:4");
    EXPECT_EQ(f.BookList->currentRow(), 0);
    EXPECT_EQ(f.ChapterList->currentRow(), 1);
    EXPECT_EQ(f.VerseList->currentRow(), 3);
    f.DLText->setEditText("Joh 3:16");
    vrntest::SaveFormPicture(f, vrntest::ScreenshotFolder("showpassage"), "showpass-plain");
    f.CmdOK->click();
  };
  ShowPassDialog(nullptr, ShowPass::kViewPassage, nullptr);
  EXPECT_FALSE(script.leftOpen);
  ASSERT_EQ(shell.opened.size(), 1u);
  EXPECT_EQ(shell.opened[0].entry, 26137);
}

// Text typed as the window system delivers it, one character's key at a time.
void TypeIntoWindow(QWidget& form, const QString& text) {
  QWindow* window = form.window()->windowHandle();
  ASSERT_NE(window, nullptr);
  for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, window, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// A reference typed with a letter the version's code page lacks (Greek in KJV) is said with its
// code point and nothing is opened; before, it was read with "?" for each such letter. A
// reference in the code page's own letters still opens.
TEST_F(ShowPassForm, ATypedLetterTheVersionLacksIsSaidNotReadAsAQuestionMark) {
  const QString greek = QString::fromUtf8("\xCE\x99\xCF\x89\xCE\xAC\xCE\xBD 3:16");  // Ioan
  bool stillOpen = false;
  QString left;
  script.steps["ShowPass"] = [&](QDialog& d) {
    auto& f = static_cast<TShowPass&>(d);
    f.DLText->lineEdit()->clear();
    f.DLText->setFocus();
    QApplication::processEvents();
    TypeIntoWindow(f, greek);
    EXPECT_EQ(f.DLText->currentText(), greek);
    hooks.messages.shown.clear();
    QTest::sendKeyEvent(QTest::Click, f.windowHandle(), Qt::Key_Return, QString("\r"), Qt::NoModifier);
    QApplication::processEvents();
    stillOpen = f.isVisible();
    left = f.DLText->currentText();
    f.reject();
  };
  ShowPassDialog(nullptr, ShowPass::kViewPassage, nullptr);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(left, greek);
  EXPECT_TRUE(shell.opened.empty());
  std::string texts;
  for (const auto& m : hooks.messages.shown) texts += m.text + "\n";
  EXPECT_EQ(texts, "This character is not valid in this text: U+0399, which the code page 1252 of KJV does not hold\n");
}

TEST_F(ShowPassForm, StepByStepStyleAndEscape) {
  shell.SetAdvancedShowPassageStyle(true);
  script.steps["ShowPass"] = [&](QDialog& d) {
    auto& f = static_cast<TShowPass&>(d);
    EXPECT_EQ(f.model.stepState, 1);
    EXPECT_TRUE(f.BookList->isVisible());
    EXPECT_FALSE(f.ChapterList->isVisible());
    EXPECT_FALSE(f.ModuleList->isVisible());
    EXPECT_EQ(f.BookList->flow(), QListView::LeftToRight);
    EXPECT_TRUE(f.BookList->isWrapping());
    EXPECT_EQ(f.BookList->width(), 620);
    EXPECT_EQ(f.DLText->geometry().left(), 2 * 11 + 150);
    EXPECT_EQ(f.FormOption->text(), "&Step-by-Step Style");
    EXPECT_EQ(f.windowTitle(), "View Passage (Plain Style)");
    vrntest::SaveFormPicture(f, vrntest::ScreenshotFolder("showpassage"), "showpass-steps");
    // Book, chapter and verse clicks: the verse click is OK.
    emit f.BookList->itemClicked(f.BookList->item(42));
    EXPECT_TRUE(f.ChapterList->isVisible());
    emit f.ChapterList->itemClicked(f.ChapterList->item(2));
    EXPECT_TRUE(f.VerseList->isVisible());
    emit f.VerseList->itemClicked(f.VerseList->item(15));
  };
  ShowPassDialog(nullptr, ShowPass::kViewPassage, nullptr);
  EXPECT_FALSE(script.leftOpen);
  ASSERT_EQ(shell.opened.size(), 1u);
  EXPECT_EQ(shell.opened[0].entry, 26137);

  // Escape closes without opening anything.
  shell.SetAdvancedShowPassageStyle(false);
  script.steps["ShowPass"] = [&](QDialog& d) { vrntest::Press(*static_cast<TShowPass&>(d).DLText, Qt::Key_Escape); };
  ShowPassDialog(nullptr, ShowPass::kViewPassage, nullptr);
  EXPECT_FALSE(script.leftOpen);
  EXPECT_EQ(shell.opened.size(), 1u);
}

TEST_F(ShowPassForm, EditNoteRunsOkByItselfOnATakenReference) {
  shell.windows.push_back({{true, 2, 5, kjv, kjv, 26137, true, false}, "Joh 3:16"});
  shell.active = 0;
  script.steps["ShowPass"] = [&](QDialog&) { vrntest::Pump(30); };
  ShowPassDialog(nullptr, ShowPass::kEditNote, nullptr);
  EXPECT_FALSE(script.leftOpen);
  ASSERT_EQ(shell.opened.size(), 1u);
  EXPECT_EQ(shell.opened[0].opener, "TB_Edit");
  EXPECT_EQ(shell.opened[0].entry, 26137);
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
