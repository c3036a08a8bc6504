// labels: gui editortext
// The Format command and the paragraph styles in the editor window offscreen: the paragraph at
// the caret reflowed to the right margin, a selection re-indented and reflowed, and message
// 144 for an unpaired toggle (the paragraph reflowed all the same).
#include "editor/window/ui/vrneditor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

#include <filesystem>
#include <fstream>

#include "editor/editor.h"
#include "editor/editorshell.h"
#include "foundation/common.h"
#include "foundation/messages/msgs.h"
#include "foundation/ui/messagebox_qt.h"
#include "foundation/vrntypes.h"
#include "support/formtests.h"
#include "support/msgfixture.h"
#include "support/sandbox.h"
#include "support/testmain.h"

namespace {

constexpr int kEditorSections[] = {13, 121, 135, 144, 176, 177, 273, 288, 294, 298, 300};

// Answers each message box with the button scripted for it (Yes by default) and keeps its text.
class BoxRunner : public plat::ModalRunner {
 public:
  std::vector<std::string> texts;
  QMessageBox::StandardButton answer = QMessageBox::Yes;
  int Run(QDialog& d) override {
    auto* box = qobject_cast<QMessageBox*>(&d);
    if (!box) {
      d.reject();
      return d.result();
    }
    texts.push_back(box->text().toStdString());
    QAbstractButton* b = box->button(answer);
    if (!b) b = box->button(QMessageBox::Ok);
    if (b) b->click();
    return 0;
  }
};

class EditorFormat : public ::testing::Test {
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
    EXPECT_FALSE(IsEditorActive());
    plat::ResetModalRunner();
    EditorShell::SetShell(nullptr);
    ResetMsgs();
    gOpt = TOpt();
  }
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = sandbox.root() + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  void Open(const TStringList& files) {
    editor->FormInit(nullptr, 1, 12, 0, 0, files, "", 0, 0, 0);
    vrntest::Pump(20);
  }
  void Key(QWidget* target, QEvent::Type type, int key, Qt::KeyboardModifiers mods, const QString& text = {}) {
    QKeyEvent e(type, key, mods, text);
    QApplication::sendEvent(target, &e);
  }
  std::string Lines(int first, int count) {
    std::string out;
    for (int i = first; i < first + count && i < editor->LineCount(); ++i) out += editor->Lines()[static_cast<std::size_t>(i)] + "|";
    return out;
  }

  vrntest::Sandbox sandbox;
  BoxRunner runner;
  QPointer<TVrnEditor> editor;
};

const char* kGenesis =
    "   In the beginning God created the heaven and the earth.\r\n"
    "And the earth was without form, and void; and darkness was upon the face of the deep. And the\r\n"
    "Spirit of God moved upon the face of the waters.\r\n"
    "\r\n"
    "And God said, Let there be light: and there was light.\r\n";

TEST_F(EditorFormat, FormatReflowsTheParagraphAtTheCaret) {
  EditorShell::shell().SetRightMargin(40);
  Open({Write("gen.txt", kGenesis)});
  editor->MwpBox->setSelStart(5);
  editor->RunText(2);
  vrntest::Pump(20);
  EXPECT_EQ(Lines(0, 9), "   In the beginning God created the|heaven and the earth. And the earth was|without form, and void; and darkness|was upon the face of the deep. And the|"
                         "Spirit of God moved upon the face of|the waters.||And God said, Let there be light: and there was light.|");
  vrntest::SaveFormPicture(*editor, vrntest::ScreenshotFolder("editor"), "format");
  EXPECT_TRUE(runner.texts.empty());
}

TEST_F(EditorFormat, HangingIndentOfASelection) {
  EditorShell::shell().SetRightMargin(40);
  Open({Write("gen.txt", kGenesis)});
  // Rows 0 to 2 selected: a hanging indent, then the paragraph reflowed under it.
  editor->MwpBox->setSelection(0, 160);
  editor->RunStyle(3);
  vrntest::Pump(20);
  EXPECT_EQ(Lines(0, 8), "   In the beginning God created|      the heaven and the earth. And the|      earth was without form, and void;|"
                         "      and darkness was upon the face of|      the deep. And the Spirit of God|      moved upon the face of the waters.||"
                         "And God said, Let there be light: and there was light.|");
}

TEST_F(EditorFormat, AnUnpairedToggleIsReportedAndReflowed) {
  EditorShell::shell().SetRightMargin(20);
  Open({Write("odd.txt", "one \\@two three four five six\r\nseven\r\n")});
  editor->RunText(2);
  vrntest::Pump(20);
  EXPECT_EQ(Lines(0, 3), "one \\@two three|four five six seven|");
  ASSERT_EQ(runner.texts.size(), 1u);
  EXPECT_EQ(runner.texts[0], "A formatting code has no partner in this paragraph: \\@ <<one \\@two three four five six seven>>");
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
