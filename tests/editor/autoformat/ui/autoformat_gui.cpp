// labels: gui importer
// Style 0 in the editor window offscreen: HTML pasted into a workspace is imported (not
// reflowed) and the importer's problems open in a new workspace; plain text is formatted in
// place and no workspace is added.
#include "editor/window/ui/vrneditor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTabBar>

#include <fstream>

#include "editor/editor.h"
#include "editor/editorshell.h"
#include "foundation/messages/msgs.h"
#include "foundation/ui/messagebox_qt.h"
#include "foundation/vrntypes.h"
#include "support/formtests.h"
#include "support/msgfixture.h"
#include "support/sandbox.h"
#include "support/testmain.h"

namespace {

constexpr int kEditorSections[] = {13, 121, 135, 144, 176, 177, 273, 288, 294, 298, 299, 300, 320};

// Answers every message box with OK or Yes and keeps its text.
class BoxRunner : public plat::ModalRunner {
 public:
  std::vector<std::string> texts;
  int Run(QDialog& d) override {
    auto* box = qobject_cast<QMessageBox*>(&d);
    if (!box) {
      d.reject();
      return d.result();
    }
    texts.push_back(box->text().toStdString());
    QAbstractButton* b = box->button(QMessageBox::Yes);
    if (!b) b = box->button(QMessageBox::Ok);
    if (b) b->click();
    return 0;
  }
};

class AutoFormatWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMsgs();
    gOpt.Language = "ENG";
    TMessageBodies bodies = vrntest::StandardMessageBodies();
    for (int id : kEditorSections) bodies[id] = vrntest::ShippedSection(MessageSectionName(id));
    ASSERT_EQ(LoadMessages(vrntest::WriteMessageFile(sandbox.root() + "Messages.TST", vrntest::MessageFileLines(bodies))),
              0);
    gUserDataPath = sandbox.root();
    InstallQtMessageBox();
    plat::modalRunner() = &runner;
    InstallEditorServices();
    editor = CreateVrnEditor(nullptr);
    editor->resize(900, 600);
    editor->show();
    vrntest::Pump(20);
  }
  void TearDown() override {
    if (editor) {
      editor->CloseQuietly = true;
      delete editor.data();
    }
    plat::ResetModalRunner();
    EditorShell::SetShell(nullptr);
    ResetMsgs();
    gOpt = TOpt();
  }
  // An empty text file opened, the text pasted into it from the clipboard at the caret.
  void Paste(const std::string& text) {
    const std::string path = sandbox.root() + "pasted.txt";
    std::ofstream(path, std::ios::binary) << "";
    editor->FormInit(nullptr, 1, 12, 0, 0, {path}, "", 0, 0, 0);
    vrntest::Pump(20);
    EditorShell::shell().ClipPutText(text);
    editor->RunClipboard(3);
    editor->MwpBox->setSelStart(0);
    vrntest::Pump(20);
  }
  static std::string Show(const TStringList& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "|";
    return out;
  }

  vrntest::Sandbox sandbox;
  BoxRunner runner;
  QPointer<TVrnEditor> editor;
};

TEST_F(AutoFormatWindow, PastedHtmlIsImportedAndItsProblemsOpenInANewWorkspace) {
  Paste("<html>\r\n<body>\r\n<p>In the <b>beginning</b> God created the heaven and the earth.</p>\r\n"
        "<dd>An undefined tag</dd>\r\n<p>And &bogus; the earth</p>\r\n</body>\r\n</html>\r\n");
  ASSERT_EQ(editor->TabCount(), 1);
  editor->RunStyle(0);
  vrntest::Pump(20);

  ASSERT_EQ(editor->TabCount(), 2);
  ASSERT_EQ(editor->WorkSpaces.size(), 2u);
  // The problems, in the new workspace the editor now shows.
  EXPECT_EQ(Show(editor->Lines()), "Undefined MetaCode - &bogus;|Undefined Command - dd|");
  // The document: converted, the bold run a toggle pair, the unknown tag's and entity's text kept.
  EXPECT_EQ(Show(*editor->WorkSpaces[0].Lines),
            "In the \\\\beginning\\\\ God created the heaven and the earth.||An undefined tag||And &bogus; the earth|");
  vrntest::SaveFormPicture(*editor, vrntest::ScreenshotFolder("importer"), "problems");
  // No Apocrypha module is installed: message 320 warns and formatting went on.
  ASSERT_EQ(runner.texts.size(), 1u);
  EXPECT_EQ(runner.texts[0].rfind("No Apocrypha module (\"RAPC\" or \"APC\") is installed", 0), 0u) << runner.texts[0];
}

TEST_F(AutoFormatWindow, PlainTextIsFormattedInPlace) {
  Paste("   In  the beginning   God created\r\n   the heaven and the earth.\r\n\r\n\r\n   And the earth was void.\r\n");
  editor->RunStyle(0);
  vrntest::Pump(20);
  EXPECT_EQ(editor->TabCount(), 1);
  EXPECT_EQ(Show(editor->Lines()),
            "In the beginning God created the heaven and the earth.||And the earth was void.|");
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
