// labels: gui editor
// The editor following a link: the passage window the link opened (minimised, since the editor
// is in hypertext mode) is taken over into the editor's view window, at its caret and
// selection, and closed; without a window, or for another than the open editor, nothing moves.
#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QMdiArea>

#include <fstream>
#include <memory>

#include "editor/editor.h"
#include "editor/editorshell.h"
#include "editor/window/ui/vrneditor.h"
#include "foundation/messages/msgs.h"
#include "foundation/vrntypes.h"
#include "shell/documents/htstrings.h"
#include "shell/documents/mdictl.h"
#include "shell/documents/ui/mdichild.h"
#include "shell/links/ui/editorhooks_ui.h"
#include "shell/mainwindow/menus.h"
#include "shell/mainwindow/ui/mdiform.h"
#include "support/editormessages.h"
#include "support/formtests.h"
#include "support/msgfixture.h"
#include "support/references_support.h"
#include "support/testmain.h"

namespace {

using vrntest::Pump;

const std::string kPassage = "In the beginning God created the heaven and the earth.";

class TileModalTest : public reftest::RefTest {
 protected:
  std::unique_ptr<TMdiForm> form;
  QPointer<TVrnEditor> editor;

  void SetUp() override {
    RefTest::SetUp();
    ASSERT_EQ(AddVersion("KJV"), 0);
    TMessageBodies bodies = vrntest::EditorMessageBodies();
    std::ifstream items(std::string(VRN_SOURCE_DIR) + "/data/messages/ENG/PopMenuForChildWindow.txt");
    for (std::string line; std::getline(items, line);) bodies[290].push_back(line);
    bodies[291] = {"Picture Window Menu", "&Copy to Clipboard", "&Print", "Print &As Is", "&Help"};
    ASSERT_EQ(vrntest::LoadEditorMessages(sandbox.root(), bodies), 0);
    gUserDataPath = sandbox.root();
    ResetMdiCtl();
    ResetHTStrings();
    InstallHTStrings();
    gOpt.FontName = "DejaVu Serif";
    gOpt.FontSize = 12;
    gMainVersion = 0;
    gAltVersions.clear();
    gDisplayOptions = 0;
    // A passage display over a hand-made paragraph list: header, one verse, trailer.
    ChildDisplays().SrchXref_FormInit = [](TMdiChild& c) {
      c.FormCaptionSet("Passage");
      c.f.MwpCntrl.Paragraphs = {{"{\\rtf1\\ansi ", 0},
                                 {"\\b Gen 1:1\\b0  " + kPassage + "\\par\r\n", 0},
                                 {"}", 0}};
      std::string whole;
      for (const TMwpParagraph& p : c.f.MwpCntrl.Paragraphs) whole += p.Text;
      ASSERT_TRUE(c.MWPBox->loadRtf(whole));
      c.MWPBox->setSelStart(15);
      c.MWPBox->setSelLength(3);
    };
    form = std::make_unique<TMdiForm>(nullptr, false);
    MdiForm = form.get();
    form->resize(1000, 700);
    form->show();
    Pump(100);
    MenuInit();
    form->f.ReadyFlag = true;
    form->f.NewWindowFlg = true;
    form->f.WindowMode = 1;
    InstallEditorShell();
    editor = CreateVrnEditor(nullptr);
    editor->setGeometry(0, 0, 800, 500);
    editor->show();
    Pump(20);
  }
  void TearDown() override {
    if (editor) {
      editor->CloseQuietly = true;
      delete editor.data();
    }
    RemoveEditorShell();
    if (form) {
      MdiCloseAll();
      Pump();
      form.reset();
    }
    MdiForm = nullptr;
    ResetChildDisplays();
    ResetMdiCtl();
    ResetHTStrings();
    ResetMsgs();
    gOpt = TOpt();
    RefTest::TearDown();
  }
  // The passage a link opens while the editor follows it.
  TMdiChild* FollowLink() {
    editor->HyperTextMode = true;
    TB_Text(1, 0, {}, 0);
    Pump();
    editor->HyperTextMode = false;
    return LastOpenedChild();
  }
};

TEST_F(TileModalTest, ThePassageFillsTheViewWindowAtItsSelectionAndCloses) {
  TMdiChild* child = FollowLink();
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->WindowState(), TMdiWinState::Minimized);
  EditorShell::shell().TileModal(editor->Sender());
  Pump();
  plat::RichBox* view = editor->ViewWindow;
  ASSERT_TRUE(view->isVisible());
  EXPECT_EQ(view->text(), "Gen 1:1 " + kPassage + "\r\n");
  EXPECT_EQ(view->selStart(), 15);
  EXPECT_EQ(view->selLength(), 3);
  EXPECT_EQ(view->selText(), "beg");
  EXPECT_TRUE(view->isReadOnly());
  EXPECT_TRUE(view->isEnabled());
  ASSERT_NE(editor->focusWidget(), nullptr);
  EXPECT_EQ(editor->focusWidget()->objectName().toStdString(), "ViewWindow");
  // 6/10 of the editor, centred.
  EXPECT_EQ(view->geometry(), QRect(160, 100, 480, 300));
  EXPECT_EQ(GetChildCount(), 0) << "the passage window is closed";
  EXPECT_EQ(LastOpenedChild(), nullptr) << "and forgotten";
  vrntest::SaveFormPicture(*editor, vrntest::ScreenshotFolder("editor"), "tilemodal");
  // A key hides and empties the view window again.
  QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  QApplication::sendEvent(view, &key);
  EXPECT_FALSE(view->isVisible());
  EXPECT_TRUE(view->text().empty());
}

TEST_F(TileModalTest, WithoutAWindowOrForAnotherEditorNothingMoves) {
  EditorShell::shell().TileModal(editor->Sender());
  EXPECT_FALSE(editor->ViewWindow->isVisible());
  TMdiChild* child = FollowLink();
  ASSERT_NE(child, nullptr);
  int other = 0;
  EditorShell::shell().TileModal(&other);
  EditorShell::shell().TileModal(nullptr);
  Pump();
  EXPECT_FALSE(editor->ViewWindow->isVisible());
  EXPECT_EQ(GetChildCount(), 1);
  EXPECT_EQ(LastOpenedChild(), child);
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
