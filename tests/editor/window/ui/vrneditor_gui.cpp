// labels: gui editor
// The editor window offscreen: workspaces and tabs, read-only files, the Ctrl timer and the
// Cursor group, Alt entry, the wheel at the window's edge, maximising, the view window, and
// Exit's question on a changed text (a refused save keeps the question for the next Exit).
#include "editor/text/textoperations.h"
#include "editor/window/ui/vrneditor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QScrollBar>

#include <filesystem>
#include <fstream>

#include "editor/editor.h"
#include "editor/editorshell.h"
#include "editor/text/tables.h"
#include "editor/window/operations.h"
#include "engine/notes/noterich.h"
#include "foundation/messages/msgs.h"
#include "foundation/text/vb.h"
#include "foundation/ui/messagebox_qt.h"
#include "foundation/vrntypes.h"
#include "support/editormessages.h"
#include "support/formtests.h"
#include "support/msgfixture.h"
#include "support/sandbox.h"
#include "support/testmain.h"

namespace {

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

// What the editor asks of the main window, as far as these tests look: the message it posts
// when it ends, the dictionary view's step back, icon mode, and the one-line prompt's answer.
class RecordingShell : public EditorShell::TShell {
 public:
  std::vector<std::string> calls;
  bool icons = false;
  std::string answer = std::string(1, '\x1B');
  void PostMainWindowMessage(unsigned message) override { calls.push_back("post " + std::to_string(message)); }
  void ViewDictionaryStepBack() override { calls.push_back("dictionary back"); }
  bool IconMode() override { return icons; }
  std::string GetTextData(QComboBox*, bool) override { return answer; }
};

// A Check that right-trims every line of the document, as the real check does with trailing
// blanks, without touching the box: the box's window is then stale.
class TrimmingCheck : public TTextOperations {
 public:
  void Edit_FormCheck(TWorkSpace& ws) override {
    for (std::string& line : *ws.Lines) line = VBTrimRight(line);
  }
};

class EditorWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMsgs();
    gOpt.Language = "ENG";
    ASSERT_EQ(vrntest::LoadEditorMessages(sandbox.root()), 0);
    gUserDataPath = sandbox.root();
    InstallQtMessageBox();
    plat::modalRunner() = &runner;
    EditorShell::SetShell(&shell);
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
    SetEditorOperations(nullptr);
    NoteRichHooks().ConvertTableToRTFUnicode = nullptr;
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

  // A fresh editor (the one open is dropped) made with the shell as it is set now.
  void Remake() {
    if (editor) {
      editor->CloseQuietly = true;
      delete editor.data();
    }
    editor = CreateVrnEditor(nullptr);
    editor->resize(900, 600);
    editor->show();
    vrntest::Pump(20);
  }
  std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  vrntest::Sandbox sandbox;
  BoxRunner runner;
  RecordingShell shell;
  QPointer<TVrnEditor> editor;
};

TEST_F(EditorWindow, ThreeFilesGiveThreeTabsTheFirstLast) {
  const std::string a = Write("a.txt", "alpha one\r\nalpha two\r\n"), b = Write("b.txt", "beta\r\n"),
                    c = Write("c.txt", "gamma\r\n");
  Open({a, b, c});
  ASSERT_TRUE(IsEditorActive());
  ASSERT_EQ(editor->EditorFiles->count(), 3);
  EXPECT_EQ(editor->TabIndex, 2);
  EXPECT_EQ(editor->EditorFiles->currentIndex(), 2);
  EXPECT_EQ(editor->MwpBox->text(), "alpha one\r\nalpha two\r\n");
  // A tab names its file; the whole path is its tip and the window's caption.
  EXPECT_EQ(editor->EditorFiles->tabText(2).toStdString(), "(a.txt)");
  EXPECT_EQ(editor->EditorFiles->tabText(0).toStdString(), "(c.txt)");
  EXPECT_EQ(editor->EditorFiles->tabToolTip(2).toStdString(), "(" + a + ")");
  EXPECT_EQ(editor->EditorFiles->tabToolTip(0).toStdString(), "(" + c + ")");
  EXPECT_EQ(editor->WS.TabCaption, "(" + a + ")");
  // Each workspace keeps its own text.
  editor->WorkSpaceChange(0);
  EXPECT_EQ(editor->MwpBox->text(), "gamma\r\n");
  editor->WorkSpaceChange(2);
  EXPECT_TRUE(runner.texts.empty());
  vrntest::SaveFormPicture(*editor, vrntest::ScreenshotFolder("editor"), "window");
}

TEST_F(EditorWindow, AReadOnlyFileSaysSoAndCannotBeTyped) {
  const std::string path = Write("locked.txt", "fixed text\r\n");
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  Open({path});
  ASSERT_EQ(runner.texts.size(), 1u);
  EXPECT_NE(runner.texts[0].find("locked.txt"), std::string::npos) << runner.texts[0];
  EXPECT_TRUE(editor->MwpBox->isReadOnly());
  EXPECT_EQ(editor->WS.ReadOnly, 1);
  editor->MwpBox->setFocus();
  Key(editor->MwpBox, QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
  EXPECT_EQ(editor->MwpBox->text(), "fixed text\r\n");
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

TEST_F(EditorWindow, HeldCtrlOpensTheCursorGroupAndItsReleaseClosesIt) {
  Open({Write("t.txt", "one two three\r\n")});
  Key(editor->MwpBox, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
  EXPECT_EQ(editor->TimerMode, 3);
  EXPECT_TRUE(editor->FormTimer->isActive());
  EXPECT_FALSE(editor->CommandActive);
  editor->FormTimerTimer();
  ASSERT_TRUE(editor->CommandActive);
  EXPECT_EQ(editor->CommandGroup, kGroupCursor);
  EXPECT_TRUE(editor->Labels[1]->isVisible());
  EXPECT_FALSE(editor->CmdButtons[0]->isVisible());
  Key(editor->MwpBox, QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
  EXPECT_FALSE(editor->CommandActive);
  EXPECT_TRUE(editor->CmdButtons[0]->isVisible());
  // A short press never opens it.
  Key(editor->MwpBox, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
  Key(editor->MwpBox, QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
  EXPECT_FALSE(editor->FormTimer->isActive());
  EXPECT_EQ(editor->TimerMode, 0);
  EXPECT_FALSE(editor->CommandActive);
}

TEST_F(EditorWindow, AltWithKeypadDigitsInsertsPrintableBytesOnly) {
  Open({Write("t.txt", "xy\r\n")});
  struct Row {
    std::vector<int> digits;
    std::string text;
  };
  const Row rows[] = {{{0, 6, 5}, "xAy\r\n"}, {{2, 5, 6}, "xAy\r\n"}, {{0, 1, 3}, "xAy\r\n"}, {{1, 2, 7}, "xAy\r\n"},
                      {{0, 9, 7}, "xAay\r\n"}};
  editor->MwpBox->setSelStart(1);
  for (const Row& r : rows) {
    const Qt::KeyboardModifiers alt = Qt::AltModifier;
    Key(editor->MwpBox, QEvent::KeyPress, Qt::Key_Alt, alt);
    EXPECT_EQ(editor->CommandGroup, kGroupDelete);
    for (int d : r.digits) {
      Key(editor->MwpBox, QEvent::KeyPress, Qt::Key_0 + d, alt | Qt::KeypadModifier, QString::number(d));
      Key(editor->MwpBox, QEvent::KeyRelease, Qt::Key_0 + d, alt | Qt::KeypadModifier, QString::number(d));
    }
    Key(editor->MwpBox, QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    EXPECT_FALSE(editor->CommandActive);
    EXPECT_EQ(editor->MwpBox->text(), r.text) << r.digits[0] << r.digits[1] << r.digits[2];
  }
}

TEST_F(EditorWindow, AWheelStepAtTheWindowsEdgeReloadsIt) {
  std::string text;
  for (int i = 0; i < 10000; ++i) text += "line " + std::to_string(i) + "\r\n";
  Open({Write("long.txt", text)});
  ASSERT_EQ(editor->LineCount(), 10000);
  EXPECT_LE(editor->MwpBox->LineCount(), 201);
  const int first = editor->WS.WindowFirstLine;
  const int lastBoxRow = editor->MwpBox->LineCount() - 1;
  // The caret on the window's last line: the next line down is outside it.
  editor->MwpBox->setSelStart(editor->MwpBox->lineIndex(lastBoxRow));
  editor->FormMemoBoxClick();
  const int row = editor->WS.CaretRow;
  editor->FormMouseWheel(-120);
  EXPECT_EQ(editor->WS.CaretRow, row + 1);
  EXPECT_GT(editor->WS.WindowFirstLine, first);
  EXPECT_EQ(editor->MwpBox->Line(editor->WS.CaretRow - editor->WS.WindowFirstLine), "line " + std::to_string(row + 1));
  // Typing there reaches the right line of the document.
  editor->MwpBox->insertPlainText("X");
  editor->WorkSpaceSave();
  EXPECT_EQ(editor->Lines()[static_cast<std::size_t>(row + 1)], "Xline " + std::to_string(row + 1));
  EXPECT_EQ(editor->Lines()[static_cast<std::size_t>(row)], "line " + std::to_string(row));
  EXPECT_EQ(editor->LineCount(), 10000);
}

TEST_F(EditorWindow, MaximisingTwiceGivesTheBoundsBack) {
  Open({Write("t.txt", "text\r\n")});
  editor->move(30, 40);
  editor->resize(500, 400);
  const QRect before = editor->geometry();
  editor->MaximiseToggle();
  EXPECT_NE(editor->geometry(), before);
  editor->MaximiseToggle();
  EXPECT_EQ(editor->geometry(), before);
}

TEST_F(EditorWindow, TheFontStyleGroupShowsTwoRowsOfLabels) {
  Open({Write("t.txt", "In the beginning God created the heaven and the earth.\r\n")});
  editor->MwpBox->setSelection(7, 9);
  editor->ActionFunctionKey(kGroupFontStyle);
  ASSERT_TRUE(editor->CommandActive);
  int firstRow = 0, secondRow = 0;
  for (TCommandLabel* l : editor->Labels)
    if (l->isVisible()) (l->y() < 20 ? firstRow : secondRow)++;
  EXPECT_GT(firstRow, 3);
  EXPECT_GT(secondRow, 3);
  vrntest::SaveFormPicture(*editor, vrntest::ScreenshotFolder("editor"), "fontstyle");
  Key(editor->MwpBox, QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  EXPECT_FALSE(editor->CommandActive);
}

TEST_F(EditorWindow, TheViewWindowShowsTheSelectionAndAKeyHidesIt) {
  Open({Write("t.txt", "\\@In the beginning\\@ God created\r\n&&& a comment\r\n\r\nthe heaven.\r\n")});
  editor->MwpBox->selectAllText();
  editor->WorkSpaceView();
  ASSERT_TRUE(editor->ViewWindow->isVisible());
  const QString shown = editor->ViewWindow->modelText();
  EXPECT_TRUE(shown.contains("In the beginning")) << shown.toStdString();
  EXPECT_FALSE(shown.contains("a comment")) << shown.toStdString();
  vrntest::SaveFormPicture(*editor, vrntest::ScreenshotFolder("editor"), "view");
  Key(editor->ViewWindow, QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  EXPECT_FALSE(editor->ViewWindow->isVisible());
}

TEST_F(EditorWindow, ExitAsksAgainAfterARefusedSave) {
  const std::string path = Write("t.txt", "text\r\n");
  Open({path});
  editor->MwpBox->setSelStart(0);
  editor->MwpBox->insertPlainText("new ");
  // Yes: the save fails (a folder now stands where the file was), 121 says so and the editor stays.
  std::filesystem::remove(path);
  std::filesystem::create_directory(path);
  runner.answer = QMessageBox::Yes;
  editor->RunQuit(0);
  ASSERT_TRUE(editor);
  EXPECT_TRUE(IsEditorActive());
  ASSERT_EQ(runner.texts.size(), 2u);
  // The next Exit asks again; No closes without saving.
  runner.answer = QMessageBox::No;
  editor->RunQuit(0);
  EXPECT_EQ(runner.texts.size(), 3u);
  vrntest::Pump(20);
  EXPECT_FALSE(IsEditorActive());
  EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST_F(EditorWindow, IconModeShowsAPictureOnEveryButton) {
  gProgramPath = std::string(VRN_SOURCE_DIR) + "/data/";
  shell.icons = true;
  Remake();
  Open({Write("t.txt", "text\r\n")});
  for (int g = 0; g < kGroupCount; ++g) {
    QPushButton* b = editor->CmdButtons[static_cast<std::size_t>(g)];
    EXPECT_TRUE(b->text().isEmpty()) << b->objectName().toStdString();
    EXPECT_FALSE(b->icon().pixmap(22, 22).isNull()) << b->objectName().toStdString() << " has no picture";
  }
  vrntest::SaveFormPicture(*editor, vrntest::ScreenshotFolder("editor"), "icons");
  gProgramPath.clear();
}

TEST_F(EditorWindow, TheEndActsOnTheModeTheEditorWasOpenedWith) {
  const std::string path = Write("t.txt", "text\r\n");
  struct Row {
    int mode;
    std::vector<std::string> calls;
  };
  // WM_APP + 1003 (accounting) and + 1004 (directory backup).
  const Row rows[] = {{0, {}}, {1, {"dictionary back"}}, {2, {"post 33771"}}, {3, {"post 33772"}}};
  for (const Row& r : rows) {
    Remake();
    editor->FormInit(nullptr, 1, 12, 0, 0, {path}, "", 0, 0, r.mode);
    vrntest::Pump(20);
    ASSERT_TRUE(IsEditorActive());
    shell.calls.clear();
    editor->RunQuit(0);
    vrntest::Pump(20);
    EXPECT_FALSE(IsEditorActive()) << "mode " << r.mode;
    EXPECT_EQ(shell.calls, r.calls) << "mode " << r.mode;
    EXPECT_TRUE(runner.texts.empty()) << "an unchanged text closes without asking";
  }
}

TEST_F(EditorWindow, TypingAfterACheckTrimmedLinesAboveTheWindowLandsOnTheShownLine) {
  std::string text;
  for (int i = 0; i < 1000; ++i) text += "line " + std::to_string(i) + "   \r\n";
  Open({Write("long.txt", text)});
  ASSERT_EQ(editor->LineCount(), 1000);
  // The caret far down: the box holds a window that starts well below the top.
  editor->WS.CaretOffset = LineOffset(editor->Lines(), 900);
  editor->WS.TopLine = 880;
  editor->WS.ForceReload = 1;
  editor->WorkSpaceRefresh();
  ASSERT_GT(editor->WS.WindowFirstLine, 0);
  TrimmingCheck check;
  SetEditorOperations(&check);
  editor->RunCheck(0);
  // What the box shows after the check is the trimmed document.
  const int first = editor->WS.WindowFirstLine;
  ASSERT_GT(first, 0);
  EXPECT_EQ(editor->MwpBox->Line(10), "line " + std::to_string(first + 10));
  editor->MwpBox->setSelStart(editor->MwpBox->lineIndex(10));
  editor->MwpBox->insertPlainText("X");
  editor->WorkSpaceSave();
  TStringList want;
  for (int i = 0; i < 1000; ++i) want.push_back((i == first + 10 ? "X" : "") + ("line " + std::to_string(i)));
  EXPECT_EQ(editor->Lines(), want);
}

// Text typed with real keys, as the window system sends them to the editor's window, from the
// start of a document: a long line runs past the right margin, where each blank typed past it
// takes the word before it to a new row; Enter starts a row. The document reads as typed, every
// character in its place at the breaks, whether the rows are its last or lines follow them.
TEST_F(EditorWindow, TypedRowsPastTheMarginOrAfterEnterKeepTheTextInOrder) {
  const std::string verse =
      "In the beginning was the Word, and the Word was with God, and the Word was God. The same was in the "
      "beginning with God.";
  const TStringList wrapped = {"In the beginning was the", "Word, and the Word was with", "God, and the Word was God.",
                               "The same was in the", "beginning with God."};
  const struct {
    const char* name;
    std::string file, typed;
    TStringList want;
  } cases[] = {
      {"the document's last rows", "", verse, wrapped},
      {"rows with a line after them", "\r\nLast line\r\n", verse, [&] {
         TStringList w = wrapped;
         w.push_back("Last line");
         return w;
       }()},
      {"Enter at the end", "", "First line\rSecond line\rThird", {"First line", "Second line", "Third"}},
  };
  shell.SetWrapEditorText(true);
  shell.SetRightMargin(30);
  for (const auto& c : cases) {
    Remake();
    Open({Write("typed.txt", c.file)});
    editor->activateWindow();
    editor->MwpBox->setFocus();
    editor->MwpBox->setSelStart(0);
    vrntest::Pump(20);
    QWindow* window = editor->windowHandle();
    ASSERT_NE(window, nullptr);
    for (const char k : c.typed) QTest::keyClick(window, k);
    vrntest::Pump(20);
    editor->WorkSpaceSave();
    EXPECT_EQ(editor->Lines(), c.want) << c.name;
  }
}

TEST_F(EditorWindow, AWindowOverTheBoxLimitIsNotLoadedAndNothingIsMergedBack) {
  const std::string longLine(1048576 + 10, 'x');
  const std::string text = "first\r\n" + longLine + "\r\nlast\r\n";
  Open({Write("huge.txt", text)});
  ASSERT_EQ(editor->LineCount(), 3);
  EXPECT_TRUE(editor->Unloaded);
  EXPECT_TRUE(editor->MwpBox->text().empty());
  EXPECT_TRUE(editor->MwpBox->isReadOnly());
  editor->MwpBox->setFocus();
  Key(editor->MwpBox, QEvent::KeyPress, Qt::Key_Y, Qt::NoModifier, "y");
  editor->WorkSpaceSave();
  EXPECT_EQ(editor->LineCount(), 3);
  EXPECT_EQ(editor->Lines()[0], "first");
  EXPECT_EQ(editor->Lines()[1], longLine);
  EXPECT_EQ(editor->Lines()[2], "last");
}

TEST_F(EditorWindow, SaveAsKeepsTheOldFileAsBakAndAFailedWriteKeepsTheFile) {
  Open({Write("source.txt", "new text\r\n")});
  const std::string target = Write("target.txt", "old text\r\n");
  shell.answer = target;
  editor->RunFile(2);
  ASSERT_EQ(runner.texts.size(), 1u) << "the question whether to replace it";
  EXPECT_EQ(Read(target), "new text\r\n");
  EXPECT_EQ(Read(sandbox.root() + "target.Bak"), "old text\r\n");
  EXPECT_EQ(Read(sandbox.root() + "source.txt"), "new text\r\n");
  // A target that cannot be written stays as it was and 121 says so.
  const std::string locked = Write("locked.txt", "locked text\r\n");
  std::filesystem::permissions(locked, std::filesystem::perms::owner_read);
  shell.answer = locked;
  runner.texts.clear();
  editor->RunFile(2);
  ASSERT_EQ(runner.texts.size(), 2u);
  EXPECT_NE(runner.texts[1].find("locked.txt"), std::string::npos) << runner.texts[1];
  EXPECT_EQ(Read(locked), "locked text\r\n");
  std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
  // An empty answer and a cancelled dialog write nothing.
  shell.answer.clear();
  runner.texts.clear();
  editor->RunFile(2);
  EXPECT_TRUE(runner.texts.empty());
}

TEST_F(EditorWindow, ATableShowsBoxCharactersInTheViewWindow) {
  InstallTableHooks();
  Open({Write("table.txt", "A table:\r\n\\-\r\n+--+--+\r\n| a| b|\r\n+--+--+\r\n\\+\r\nAfter it.\r\n")});
  editor->MwpBox->selectAllText();
  editor->WorkSpaceView();
  ASSERT_TRUE(editor->ViewWindow->isVisible());
  const QString shown = editor->ViewWindow->modelText();
  EXPECT_TRUE(shown.contains(QChar(0x250C))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QChar(0x2518))) << shown.toStdString();
  EXPECT_FALSE(shown.contains('+')) << shown.toStdString();
  vrntest::SaveFormPicture(*editor, vrntest::ScreenshotFolder("editor"), "table");
}

TEST_F(EditorWindow, AutoEditListOpensTheLastEntryAndShortensTheList) {
  const std::string list = Write("AutoEdit.Lst", "3 10 \"First\"\r\n12 40 \"\x01x\x01 unpaired\"\r\n");
  // Two lines: the last gives the entry and line, its message is shown, one line stays.
  editor->FormInit(nullptr, 0, 2, 0, 0, {}, "", 0, 0, 0);
  vrntest::Pump(20);
  ASSERT_TRUE(IsEditorActive());
  EXPECT_EQ(editor->WS.NoteNumber, 12);
  // (The entry's module is not installed here: a second box says so.)
  ASSERT_GE(runner.texts.size(), 1u);
  EXPECT_EQ(runner.texts[0], "\"x\" unpaired at Line 40");
  EXPECT_EQ(Read(list), "3 10 \"First\"\r\n");
  // One line: its entry opens and the list is gone.
  Remake();
  runner.texts.clear();
  editor->FormInit(nullptr, 0, 2, 0, 0, {}, "", 0, 0, 0);
  vrntest::Pump(20);
  EXPECT_EQ(editor->WS.NoteNumber, 3);
  ASSERT_GE(runner.texts.size(), 1u);
  EXPECT_EQ(runner.texts[0], "First at Line 10");
  EXPECT_FALSE(std::filesystem::exists(list));
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
