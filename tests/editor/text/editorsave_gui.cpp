// labels: gui editortext hardening
// The editor on a verse note in the real main window offscreen: the note opened from the
// shell, changed and saved with Ctrl+S (the note file holds the new text and the passage
// window on that verse is refreshed); a save that fails in the write (message 121, the
// workspace still open and changed, the note file byte for byte as before); Exit on a changed
// workspace asks question 298; a text file opened through a symbolic link is saved into the
// file the link names, the link staying. Picture in <build>/screenshots/editor/.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>

#include "editor/editor.h"
#include "editor/window/operations.h"
#include "editor/window/ui/vrneditor.h"
#include "foundation/messages/msgs.h"
#include "foundation/vrntypes.h"
#include "platform/files.h"
#include "platform/qt/modalrunner.h"
#include "platform/qt/richbox.h"
#include "shell/documents/childwin.h"
#include "shell/documents/htstrings.h"
#include "shell/documents/mdictl.h"
#include "shell/documents/ui/dispnote_ui.h"
#include "shell/documents/ui/mdichild.h"
#include "shell/documents/ui/popmenus.h"
#include "shell/links/ui/editorhooks_ui.h"
#include "shell/mainwindow/menus.h"
#include "shell/mainwindow/ui/mdiform.h"
#include "support/editorwindow.h"
#include "support/formtests.h"
#include "support/librarysandbox.h"
#include "support/msgfixture.h"
#include "support/testmain.h"

namespace {

using vrntest::Pump;

class RejectingRunner : public plat::ModalRunner {
 public:
  int Run(QDialog& d) override {
    d.reject();
    return d.result();
  }
};

class EditorSave : public vrntest::LibrarySandbox {
 protected:
  std::unique_ptr<TMdiForm> form;
  RejectingRunner runner;
  TNotePtr vnotes = -1;
  TNoteType vtype = 12;

  void SetUp() override {
    LibrarySandbox::SetUp();
    TMessageBodies bodies = SandboxMessageBodies();
    // The editor's captions and the messages of saving and closing, as shipped.
    for (int id : {13, 121, 176, 177, 273, 298, 317}) bodies[id] = vrntest::ShippedSection(MessageSectionName(id));
    LoadSandboxMessages(bodies);
    vnotes = AddTextModule({"VNotes", 6, "Verse Notes", "Henry", {100}, 0, 0, {{1, {"In the beginning: a note."}}}});
    vtype = TypeOf("VNotes");
    ResetMdiCtl();
    InstallHTStrings();
    InstallPopMenus();
    InstallDispNote();
    InstallEditorServices();
    plat::modalRunner() = &runner;
    gOpt.FontSize = 14;
    gOpt.FixedFontSize = 12;
    gOpt.FontName = "DejaVu Serif";
    form = std::make_unique<TMdiForm>(nullptr, false);
    MdiForm = form.get();
    InstallEditorShell();
    MenuInit();
    form->f.ProcessMessagesFlag = true;
    form->resize(1100, 760);
    form->show();
    Pump(100);
    hooks.messages.shown.clear();
  }
  void TearDown() override {
    plat::SetWriteFaultHook(nullptr);
    vrntest::CloseEditorAndMainWindow(form);
    LibrarySandbox::TearDown();
  }
  TMdiChild* Passage(TInt verse) {
    ChildWindows().TB_Text(verse, kjv, TAltVersion{}, 0);
    Pump(100);
    int cursor = 0;
    TMdiChild* found = nullptr;
    for (TMdiChild* c = nullptr; GetChild(cursor, c);)
      if (c->f.FormId == ctVSN) found = c;
    return found;
  }
  TVrnEditor* OpenEditor() {
    ChildWindows().TB_Edit(0, vtype, vnotes, 1, "", 0);
    Pump(100);
    return dynamic_cast<TVrnEditor*>(VrnEditorForm());
  }
  bool Shown(const char* section) {
    for (const auto& m : hooks.messages.shown)
      if (m.caption.find(std::string("[") + section + "]") != std::string::npos) return true;
    return false;
  }
  void TypeAtStart(TVrnEditor& editor, const QString& text) {
    editor.MwpBox->setFocus();
    editor.MwpBox->setSelStart(0);
    QTest::keyClicks(editor.MwpBox, text);
    Pump(20);
  }
};

TEST_F(EditorSave, CtrlSWritesTheNoteAndRefreshesThePassage) {
  TMdiChild* passage = Passage(1);
  ASSERT_NE(passage, nullptr);
  TVrnEditor* editor = OpenEditor();
  ASSERT_NE(editor, nullptr);
  ASSERT_EQ(editor->Lines(), (TStringList{"In the beginning: a note."}));
  TypeAtStart(*editor, "New. ");
  // The passage window's box is emptied: only a refresh fills it again.
  passage->MWPBox->setText("");
  QTest::keyClick(editor->MwpBox, Qt::Key_S, Qt::ControlModifier);
  Pump(100);
  EXPECT_EQ(ReadNote("VNotes", 1), (TStringList{"New. In the beginning: a note."}));
  EXPECT_FALSE(passage->MWPBox->text().empty());
  EXPECT_FALSE(Shown("ErrorNoteSaveFailed"));
  vrntest::SaveFormPicture(*form, vrntest::ScreenshotFolder("editor"), "editor_saved");
}

TEST_F(EditorSave, AFailedWriteKeepsTheWorkspaceAndTheFile) {
  TVrnEditor* editor = OpenEditor();
  ASSERT_NE(editor, nullptr);
  const std::string path = NoteFile("VNotes", 1);
  const std::string before = vrntest::Sandbox::Read(path);
  TypeAtStart(*editor, "Lost? ");
  plat::SetWriteFaultHook([](plat::WriteStep step, const std::string&) { return step == plat::WriteStep::Write ? EIO : 0; });
  QTest::keyClick(editor->MwpBox, Qt::Key_S, Qt::ControlModifier);
  Pump(100);
  EXPECT_TRUE(Shown("ErrorNoteSaveFailed"));
  ASSERT_EQ(VrnEditorForm(), editor);
  editor->WorkSpaceSave();
  EXPECT_EQ(editor->Lines(), (TStringList{"Lost? In the beginning: a note."}));
  EXPECT_TRUE(WorkSpaceChanged(editor->WS));
  EXPECT_EQ(vrntest::Sandbox::Read(path), before);
  plat::SetWriteFaultHook(nullptr);
}

TEST_F(EditorSave, ExitOnAChangedWorkspaceAsks) {
  TVrnEditor* editor = OpenEditor();
  ASSERT_NE(editor, nullptr);
  TypeAtStart(*editor, "Maybe ");
  hooks.messages.answers = {plat::kAnswerNo};
  EXPECT_TRUE(editor->CloseEditor());
  Pump(50);
  EXPECT_TRUE(Shown("QueryEditDataChanged"));
  EXPECT_EQ(VrnEditorForm(), nullptr);
  EXPECT_EQ(ReadNote("VNotes", 1), (TStringList{"In the beginning: a note."}));
}

TEST_F(EditorSave, ATextFileOpenedThroughALinkIsSavedIntoTheFileItNames) {
  namespace fs = std::filesystem;
  const std::string target = sandbox.Write("documents/real/Plan.Txt", "First line.\r\nSecond line.\r\n");
  const std::string link = sandbox.root() + "documents/Plan.Txt";
  ASSERT_EQ(::symlink("real/Plan.Txt", link.c_str()), 0);
  ChildWindows().TB_Edit(1, 12, 0, 0, link);
  Pump(100);
  auto* editor = dynamic_cast<TVrnEditor*>(VrnEditorForm());
  ASSERT_NE(editor, nullptr);
  ASSERT_EQ(editor->Lines(), (TStringList{"First line.", "Second line."}));
  TypeAtStart(*editor, "New. ");
  QTest::keyClick(editor->MwpBox, Qt::Key_S, Qt::ControlModifier);
  Pump(100);
  ASSERT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(fs::read_symlink(link).string(), "real/Plan.Txt");
  EXPECT_EQ(vrntest::Sandbox::Read(target), "New. First line.\r\nSecond line.\r\n");
  // Nothing else is left beside the link or the file.
  std::vector<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(sandbox.root() + "documents"))
    names.push_back(e.path().lexically_relative(sandbox.root() + "documents").string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Plan.Txt", "real", "real/Plan.Txt"}));
  EXPECT_FALSE(Shown("ErrorNoteSaveFailed"));
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
