// labels: gui editor
// The editor in the real main window offscreen, used as a person editing notes uses it: every
// key is delivered through the window system to the widget that has the focus (short cuts
// first), the mouse to the widget under it, and every box and form runs modally in its own
// loop and is answered by keys. The program's own message file, the compiled KJV and the
// shipped English dictionary. Pictures in <build>/screenshots/editor/.
#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtGui/QTextBlock>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTabBar>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "editor/spelling/spelldict.h"
#include "editor/window/operations.h"
#include "editor/window/ui/vrneditor.h"
#include "foundation/config/configur.h"
#include "foundation/messages/msgs.h"
#include "foundation/vrntypes.h"
#include "platform/files.h"
#include "platform/qt/modalrunner.h"
#include "platform/qt/richbox.h"
#include "shell/desktops/desktopfiles.h"
#include "shell/dialogs/ui/messagedialog.h"
#include "shell/documents/childwin.h"
#include "shell/documents/htstrings.h"
#include "shell/documents/mdictl.h"
#include "shell/documents/ui/dispnote_ui.h"
#include "shell/documents/ui/popmenus.h"
#include "shell/links/ui/editorhooks_ui.h"
#include "shell/links/ui/studyhooks_ui.h"
#include "shell/mainwindow/keyrtns.h"
#include "shell/mainwindow/menus.h"
#include "shell/mainwindow/ui/mdiform.h"
#include "support/editorwindow.h"
#include "support/formtests.h"
#include "support/kjvmodules.h"
#include "support/librarysandbox.h"
#include "support/testmain.h"

Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* w, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString& text, bool autorep, ushort count);

namespace {

using vrntest::Pump;

std::string Joined(const std::vector<std::string>& v) {
  std::string out;
  for (const std::string& s : v) out += "[" + s + "] ";
  return out;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A key as the window system delivers it: to the window, which gives it to its focus widget
// after the short cuts had their look.
void Send(QWindow* window, QEvent::Type type, int key, Qt::KeyboardModifiers mods, const QString& text = {}) {
  qt_handleKeyEvent(window, type, key, mods, text, false, 1);
  QApplication::processEvents();
}

// Each form and box runs in its own modal loop; its script (by objectName) acts on it from
// inside that loop with keys, else Enter answers it. What each showed is kept.
class ModalLoops : public plat::ModalRunner {
 public:
  std::vector<std::string> shown;  // objectName, and " | " and the text of a box
  std::map<std::string, std::function<void(QDialog&)>> scripts;
  std::vector<std::string> leftOpen;
  int Run(QDialog& d) override {
    QPointer<QDialog> guard(&d);
    QTimer::singleShot(0, &d, [this, guard] {
      if (!guard) return;
      const std::string name = guard->objectName().toStdString();
      std::string entry = name;
      if (auto* box = qobject_cast<TMessageDialog*>(guard.data())) entry += " | " + box->FormText->text().toStdString();
      shown.push_back(entry);
      const auto it = scripts.find(name);
      if (it != scripts.end()) {
        const auto script = it->second;
        script(*guard);
      } else {
        QTest::keyClick(guard->windowHandle(), Qt::Key_Return);
      }
      Pump(20);
      if (guard && guard->isVisible()) {
        leftOpen.push_back(name);
        guard->reject();
      }
    });
    return d.exec();
  }
};

class EditorInUse : public vrntest::LibrarySandbox {
 protected:
  static void SetUpTestSuite() {
    if (!built_) built_ = std::make_unique<Built>();
  }
  static void TearDownTestSuite() { built_.reset(); }
  std::string MainVersionFolder() const override { return built_->kjv.folder; }

  std::unique_ptr<TMdiForm> form;
  ModalLoops modals;

  void SetUp() override {
    ASSERT_TRUE(built_->kjv.failure.empty()) << built_->kjv.failure;
    LibrarySandbox::SetUp();
    // The program's own message file, as built from data/messages.
    ASSERT_EQ(LoadMessages(std::string(VRN_STAGE_DIR) + "/Messages.ENG"), 0);
    ResetMdiCtl();
    InstallHTStrings();
    InstallPopMenus();
    InstallDispNote();
    InstallEditorServices();
    InstallMessageDialog();
    InstallStudyShell();
    InitialKeyRtns();
    plat::modalRunner() = &modals;
    gOpt.FontName = "DejaVu Serif";
    gOpt.FontSize = 12;
    gOpt.FixedFontName = "DejaVu Sans Mono";
    gOpt.FixedFontSize = 10;
    gOpt.EditorFontName = "DejaVu Sans Mono";
    gOpt.EditorFontSize = 11;
    gProgramPath = userData;
    form = std::make_unique<TMdiForm>(nullptr, false);
    MdiForm = form.get();
    InstallEditorShell();
    MenuInit();
    form->f.ProcessMessagesFlag = true;
    // The editor takes nine tenths of the document area: within the screen check's width.
    form->resize(880, 680);
    form->show();
    form->activateWindow();
    QApplication::setActiveWindow(form.get());
    Pump(100);
  }
  void TearDown() override {
    plat::SetWriteFaultHook(nullptr);
    vrntest::CloseEditorAndMainWindow(form);
    Spell::ResetSpell();
    LibrarySandbox::TearDown();
    EXPECT_TRUE(modals.leftOpen.empty()) << modals.leftOpen.front();
  }

  QWindow* Window() { return form->windowHandle(); }
  void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(Window(), key, mods);
    Pump(10);
  }
  // Each character typed as its key with the character it gives.
  void Type(const std::string& text) {
    for (char c : text) {
      const bool upper = c >= 'A' && c <= 'Z';
      QTest::keyClick(Window(), c, upper ? Qt::ShiftModifier : Qt::NoModifier);
    }
    Pump(10);
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = userData + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // The text file opened in the editor as File > Open Text File opens it.
  TVrnEditor* Open(const std::string& path) {
    ChildWindows().TB_Edit(1, 12, -1, -1, path, 0);
    Pump(100);
    auto* editor = dynamic_cast<TVrnEditor*>(VrnEditorForm());
    if (editor) editor->MwpBox->setFocus();
    Pump(20);
    return editor;
  }
  std::string BoxText(TVrnEditor& e) { return e.MwpBox->text(); }
  // A point of the box's text (its character offset) in the main window's coordinates.
  QPoint At(TVrnEditor& e, int offset) {
    QTextCursor c = e.MwpBox->textCursor();
    c.setPosition(offset);
    const QRect r = e.MwpBox->cursorRect(c);
    return e.MwpBox->viewport()->mapTo(form.get(), r.center() + QPoint(1, 0));
  }

  struct Built {
    vrntest::Sandbox box;
    vrntest::KjvModule kjv = vrntest::BuildKjv(vrntest::KjvPlacesOfThisBuild(), box.root(), "kjv.tsv", "KJV", false);
  };
  static inline std::unique_ptr<Built> built_;
};

// A text file that ends in a blank line, a save that fails on Exit (question 298 Yes, message
// 121 naming the file), then more typing and Ctrl+S: the file holds both pieces of typing.
TEST_F(EditorInUse, TypingAfterAFailedSaveOnExitIsKept) {
  const std::string path = Write("Notes.Txt", "first line\r\n\r\n");
  TVrnEditor* editor = Open(path);
  ASSERT_NE(editor, nullptr);
  Type("Alpha ");
  plat::SetWriteFaultHook([](plat::WriteStep step, const std::string&) { return step == plat::WriteStep::Write ? EIO : 0; });
  Key(Qt::Key_Y, Qt::ControlModifier);
  ASSERT_EQ(VrnEditorForm(), editor);
  plat::SetWriteFaultHook(nullptr);
  Type("Beta ");
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(ReadFile(path), "Alpha Beta first line\r\n");
  ASSERT_EQ(modals.shown.size(), 2u) << Joined(modals.shown);
  EXPECT_EQ(modals.shown[1], "MessageDialog | The text could not be saved: " + path +
                                 " Open Failed. The file or the module may be read-only, its folder missing or "
                                 "its disk full.");
}

// Alt opens the Delete group; Alt+Tab takes the focus and the Alt release elsewhere, and a
// refused Alt+F4 shows message 138, which takes the release: the letters typed next are text.
TEST_F(EditorInUse, TheDeleteGroupGoesWhenAltIsReleasedElsewhere) {
  const std::string path = Write("Like.Txt", "I like it.\r\n");
  for (const bool altTab : {true, false}) {
    SCOPED_TRACE(altTab ? "Alt+Tab" : "Alt+F4");
    TVrnEditor* editor = Open(path);
    ASSERT_NE(editor, nullptr);
    Send(Window(), QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    ASSERT_TRUE(editor->CommandActive);
    if (altTab) {
      QWidget other;
      other.setWindowTitle("Other");
      other.resize(200, 100);
      other.show();
      other.activateWindow();
      QApplication::setActiveWindow(&other);
      Pump(30);
      Send(other.windowHandle(), QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
      other.hide();
      form->activateWindow();
      QApplication::setActiveWindow(form.get());
      Pump(30);
    } else {
      modals.scripts["MessageDialog"] = [](QDialog& d) {
        Send(d.windowHandle(), QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
        QTest::keyClick(d.windowHandle(), Qt::Key_Return);
      };
      form->close();
      Pump(30);
      modals.scripts.clear();
      ASSERT_EQ(modals.shown.back(), "MessageDialog | Close the editor before you end the program.");
    }
    EXPECT_FALSE(editor->CommandActive);
    Type("like");
    EXPECT_EQ(BoxText(*editor), "likeI like it.\r\n");
    editor->CloseQuietly = true;
    delete editor->parentWidget();
    Pump(20);
  }
}

// With the editor open, the main window's close (as the window manager sends Alt+F4's) is
// refused with message 138 and nothing closes; the user types on, and the editor's own Exit
// (question 298 Yes) saves and closes the editor only: the program goes on.
TEST_F(EditorInUse, ARefusedCloseLeavesTheProgramRunning) {
  const std::string path = Write("Going.Txt", "kept\r\n");
  TVrnEditor* editor = Open(path);
  ASSERT_NE(editor, nullptr);
  Window()->close();
  Pump(30);
  ASSERT_EQ(modals.shown, (std::vector<std::string>{"MessageDialog | Close the editor before you end the program."}));
  ASSERT_EQ(VrnEditorForm(), editor);
  EXPECT_TRUE(form->isVisible());
  editor->MwpBox->setFocus();
  Pump(10);
  Type("More ");
  Key(Qt::Key_Y, Qt::ControlModifier);
  Pump(100);
  EXPECT_EQ(VrnEditorForm(), nullptr);
  EXPECT_EQ(ReadFile(path), "More kept\r\n");
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(MdiForm, form.get());
  ASSERT_EQ(modals.shown.size(), 2u) << Joined(modals.shown);
}

// An untitled workspace (File > New Workspace) is named in the save dialog when Save and Exit
// (Alt+X) or Save (Ctrl+S) writes it; a cancelled dialog writes nothing, says nothing and keeps
// the editor with the text.
TEST_F(EditorInUse, AnUntitledWorkspaceAsksForItsName) {
  const struct {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    bool cancel;
  } cases[] = {{"Alt+X", Qt::Key_X, Qt::AltModifier, false},
               {"Ctrl+S", Qt::Key_S, Qt::ControlModifier, false},
               {"Alt+X cancelled", Qt::Key_X, Qt::AltModifier, true}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    modals.shown.clear();
    const std::string first = Write("First" + std::to_string(n) + ".Txt", "first\r\n");
    const std::string named = userData + "Named" + std::to_string(n++) + ".Txt";
    TVrnEditor* editor = Open(first);
    ASSERT_NE(editor, nullptr);
    Key(Qt::Key_F1);
    Type("w");
    ASSERT_EQ(editor->EditorFiles->count(), 2);
    Type("Untitled words");
    modals.scripts["SaveDialog"] = [&](QDialog& d) {
      if (c.cancel) {
        QTest::keyClick(d.windowHandle(), Qt::Key_Escape);
        return;
      }
      // The file name box, as a click into it leaves it.
      auto* name = d.findChild<QLineEdit*>("fileNameEdit");
      ASSERT_NE(name, nullptr);
      name->setFocus();
      Pump(10);
      for (char ch : named) QTest::keyClick(d.windowHandle(), ch);
      Pump(10);
      QTest::keyClick(d.windowHandle(), Qt::Key_Return);
    };
    Key(c.key, c.mods);
    Pump(50);
    modals.scripts.clear();
    EXPECT_EQ(modals.shown, (std::vector<std::string>{"SaveDialog"}));
    EXPECT_EQ(ReadFile(first), "first\r\n");
    if (c.cancel) {
      EXPECT_EQ(VrnEditorForm(), editor);
      EXPECT_FALSE(std::filesystem::exists(named));
      EXPECT_EQ(BoxText(*editor), "Untitled words\r\n");
    } else {
      EXPECT_EQ(ReadFile(named), "Untitled words\r\n");
      if (c.key == Qt::Key_X) {
        EXPECT_EQ(VrnEditorForm(), nullptr);
      }
    }
    if (auto* open = dynamic_cast<TVrnEditor*>(VrnEditorForm())) {
      open->CloseQuietly = true;
      delete open->parentWidget();
      Pump(20);
    }
  }
}

// A save keeps the blank typed before the caret: the next word stands apart, after a failed save
// on Exit and after a successful Ctrl+S; the file holds the tidied lines.
TEST_F(EditorInUse, ASaveKeepsTheBlankBeforeTheCaret) {
  for (const bool fails : {true, false}) {
    SCOPED_TRACE(fails ? "failed save on Exit" : "Ctrl+S");
    const std::string path = Write(fails ? "Fails.Txt" : "Saves.Txt", "\r\n");
    TVrnEditor* editor = Open(path);
    ASSERT_NE(editor, nullptr);
    Type("save ");
    if (fails) {
      plat::SetWriteFaultHook([](plat::WriteStep step, const std::string&) { return step == plat::WriteStep::Write ? EIO : 0; });
      Key(Qt::Key_Y, Qt::ControlModifier);
      plat::SetWriteFaultHook(nullptr);
      ASSERT_EQ(VrnEditorForm(), editor);
    } else {
      Key(Qt::Key_S, Qt::ControlModifier);
      EXPECT_EQ(ReadFile(path), "save\r\n");
    }
    Type("and");
    EXPECT_EQ(BoxText(*editor), "save and\r\n");
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(ReadFile(path), "save and\r\n");
    editor->CloseQuietly = true;
    delete editor->parentWidget();
    Pump(20);
  }
}

// With a 20-point editor font the loaded lines and the typed ones stand at 20 points, and
// the box does not scroll sideways from the lines' starts.
TEST_F(EditorInUse, LoadedAndTypedTextShareTheEditorsFontSize) {
  gOpt.EditorFontSize = 20;
  TVrnEditor* editor = Open(Write("Large.Txt", "first loaded line\r\nsecond loaded line\r\n"));
  ASSERT_NE(editor, nullptr);
  Type("typed ");
  Key(Qt::Key_Return);
  Type("more");
  ASSERT_EQ(BoxText(*editor), "typed \r\nmorefirst loaded line\r\nsecond loaded line\r\n");
  std::string text, other;  // every character's, and those not at 20 points
  for (QTextBlock b = editor->MwpBox->document()->begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      text += it.fragment().text().toStdString();
      if (it.fragment().charFormat().font().pointSizeF() != 20)
        other += it.fragment().text().toStdString() + "@" +
                 QString::number(it.fragment().charFormat().font().pointSizeF()).toStdString() + " ";
    }
  EXPECT_EQ(text, "typed morefirst loaded linesecond loaded line");
  EXPECT_EQ(other, "");
  EXPECT_EQ(editor->MwpBox->horizontalScrollBar()->value(), 0);
}

// On a German layout "\", "{", "}", "@", "[", "]", "|" and "~" need AltGr: Qt delivers AltGr as
// its own key with the group-switch modifier, and the keys it modifies carry that modifier.
TEST_F(EditorInUse, AltGrTypesTheCharactersOfAGermanLayout) {
  TVrnEditor* editor = Open(Write("Marks.Txt", "text\r\n"));
  ASSERT_NE(editor, nullptr);
  Send(Window(), QEvent::KeyPress, Qt::Key_AltGr, Qt::GroupSwitchModifier);
  const struct {
    Qt::Key key;
    const char* text;
  } typed[] = {{Qt::Key_Backslash, "\\"}, {Qt::Key_BraceLeft, "{"}, {Qt::Key_BraceRight, "}"},
               {Qt::Key_At, "@"},         {Qt::Key_BracketLeft, "["}, {Qt::Key_BracketRight, "]"},
               {Qt::Key_Bar, "|"},        {Qt::Key_AsciiTilde, "~"}};
  for (const auto& t : typed) {
    Send(Window(), QEvent::KeyPress, t.key, Qt::GroupSwitchModifier, QString::fromLatin1(t.text));
    Send(Window(), QEvent::KeyRelease, t.key, Qt::GroupSwitchModifier, QString::fromLatin1(t.text));
  }
  Send(Window(), QEvent::KeyRelease, Qt::Key_AltGr, Qt::NoModifier);
  EXPECT_FALSE(editor->CommandActive);
  Type("x");
  EXPECT_EQ(BoxText(*editor), "\\{}@[]|~xtext\r\n");
}

// The editor's end saves the current desktop, with the editor's bounds, and shows no box.
TEST_F(EditorInUse, ClosingTheEditorSavesTheCurrentDesktop) {
  form->f.DeskTopName = "Study";
  const std::string desktop = GetDeskTopPath("Study");
  ASSERT_FALSE(desktop.empty());
  TVrnEditor* editor = Open(Write("Quiet.Txt", "quiet\r\n"));
  ASSERT_NE(editor, nullptr);
  const QRect frame = editor->parentWidget()->geometry();
  Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(VrnEditorForm(), nullptr);
  EXPECT_TRUE(modals.shown.empty()) << modals.shown.front();
  const std::string saved = ReadFile(desktop);
  EXPECT_NE(saved.find("\r\nEditorWidth=" + std::to_string(frame.width()) + "\r\n"), std::string::npos) << saved;
}

// Edit > Verses To Clipboard with the editor open: the verse goes into the editor at its caret.
TEST_F(EditorInUse, VersesToClipboardGoIntoTheEditor) {
  TVrnEditor* editor = Open(Write("Verses.Txt", ""));
  ASSERT_NE(editor, nullptr);
  modals.scripts["Export2ClipBoard"] = [](QDialog& d) {
    for (char c : std::string("Gen 1:1")) QTest::keyClick(d.windowHandle(), c);
    QTest::keyClick(d.windowHandle(), Qt::Key_Return);
  };
  // Edit > Verses To Clipboard, its menu item as a click on it triggers it.
  QAction* item = form->findChild<QAction*>("ExportVerses");
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  Pump(50);
  EXPECT_EQ(modals.shown, (std::vector<std::string>{"Export2ClipBoard"}));
  EXPECT_EQ(BoxText(*editor),
            "\r\n   ``In the beginning God created the heaven and the earth.''\r\n     (Genesis 1:1 KJV)\r\n\r\n\r\n\r\n");
}

// A wheel step moves the caret a line down; "E5 " typed then (the capital with Shift) stands in
// that order where the caret went.
TEST_F(EditorInUse, TypingAfterAWheelStepKeepsItsOrder) {
  TVrnEditor* editor = Open(Write("Wheel.Txt", "one\r\ntwo\r\nthree\r\n"));
  ASSERT_NE(editor, nullptr);
  QWidget* viewport = editor->MwpBox->viewport();
  QWheelEvent wheel(QPointF(20, 10), viewport->mapToGlobal(QPointF(20, 10)), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(viewport, &wheel);
  Pump(10);
  Type("E5 Ab");
  EXPECT_EQ(BoxText(*editor), "one\r\nE5 Abtwo\r\nthree\r\n");
}

// A word selected with the mouse, shown in the view window (Ctrl+H) and the view closed with a
// key: the next click only places the caret, nothing moves.
TEST_F(EditorInUse, AKeyThatClosesTheViewWindowForgetsTheMouseRange) {
  const std::string text = "see \\\\#Joh 3:16\\\\ here\r\nsecond line\r\n";
  TVrnEditor* editor = Open(Write("View.Txt", text));
  ASSERT_NE(editor, nullptr);
  QTest::mousePress(Window(), Qt::LeftButton, Qt::NoModifier, At(*editor, 4));
  QTest::mouseMove(Window(), At(*editor, 17));
  QTest::mouseRelease(Window(), Qt::LeftButton, Qt::NoModifier, At(*editor, 17));
  Pump(20);
  ASSERT_GT(editor->MwpBox->selLength(), 0);
  Key(Qt::Key_H, Qt::ControlModifier);
  ASSERT_FALSE(editor->ViewWindow->isHidden());
  Key(Qt::Key_Space);
  ASSERT_TRUE(editor->ViewWindow->isHidden());
  QTest::mouseClick(Window(), Qt::LeftButton, Qt::NoModifier, At(*editor, 30));
  Pump(20);
  EXPECT_EQ(BoxText(*editor), text);
}

// Ctrl+End to the bottom of a 10,000-line file, a letter typed, then at once Ctrl+Home: the
// caret goes to the top of the document, not of the lines the box holds.
TEST_F(EditorInUse, CtrlHomeRightAfterAKeyGoesToTheTopOfTheDocument) {
  std::string text;
  for (int i = 1; i <= 10000; ++i) text += "line " + std::to_string(i) + "\r\n";
  const std::string path = Write("Long.Txt", text);
  TVrnEditor* editor = Open(path);
  ASSERT_NE(editor, nullptr);
  Key(Qt::Key_End, Qt::ControlModifier);
  ASSERT_EQ(editor->WS.CaretRow, 9999);
  Type("x");
  Key(Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(editor->windowTitle().toStdString(), "(" + path + ") <0,1,1>");
  EXPECT_EQ(editor->MwpBox->Line(0), "line 1");
}

// File > Save As: its prompt is drawn (a paint with the prompt's text) before the editor waits
// for the answer; Esc gives it up and the group closes.
TEST_F(EditorInUse, ThePromptIsOnTheScreenBeforeTheEditorWaits) {
  TVrnEditor* editor = Open(Write("Prompt.Txt", "text\r\n"));
  ASSERT_NE(editor, nullptr);
  struct Paints : QObject {
    QLabel* label = nullptr;
    std::vector<std::string> texts;
    bool eventFilter(QObject* o, QEvent* e) override {
      if (o == label && e->type() == QEvent::Paint) texts.push_back(label->text().toStdString());
      return false;
    }
  } paints;
  paints.label = editor->InputTextLab;
  editor->InputTextLab->installEventFilter(&paints);
  std::vector<std::string> whileAsked;
  modals.scripts["GetTextData"] = [&](QDialog& d) {
    Pump(30);
    whileAsked = paints.texts;
    QTest::keyClick(d.windowHandle(), Qt::Key_Escape);
  };
  Key(Qt::Key_F1);
  Type("a");
  Pump(30);
  EXPECT_EQ(modals.shown, (std::vector<std::string>{"GetTextData"}));
  ASSERT_FALSE(whileAsked.empty());
  EXPECT_EQ(whileAsked.back(), "File?");
  EXPECT_FALSE(editor->CommandActive);
}

// Search > Search Text typed as the window system delivers it: a letter the text's code page
// lacks (Greek in an English text) is said with its code point and the find text stays, never
// "?" for each letter; a text of the code page's own letters is taken as typed.
TEST_F(EditorInUse, AFindTextWithALetterTheCodePageLacksIsSaidNotFoundAsQuestionMarks) {
  TVrnEditor* editor = Open(Write("Find.Txt", "logos and caf\xE9\r\n"));
  ASSERT_NE(editor, nullptr);
  const std::string before = editor->SearchText;
  QString typed;
  modals.scripts["GetTextData"] = [&](QDialog& d) {
    Pump(30);
    // The prompt offers the word at the caret; the user types over it.
    if (auto* box = d.findChild<QComboBox*>("InputText"); box && box->lineEdit()) box->lineEdit()->selectAll();
    for (const QChar c : typed) QTest::sendKeyEvent(QTest::Click, d.windowHandle(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    QTest::keyClick(d.windowHandle(), Qt::Key_Return);
  };
  typed = QString::fromUtf8("\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82");  // logos
  Key(Qt::Key_F3);
  Type("t");
  Pump(30);
  EXPECT_EQ(modals.shown, (std::vector<std::string>{"GetTextData", "MessageDialog | This character is not valid in this "
                                                                   "text: U+03BB, which the code page 1252 of the module "
                                                                   "does not hold"}));
  EXPECT_EQ(editor->SearchText, before);

  modals.shown.clear();
  typed = QString::fromUtf8("caf\xC3\xA9");
  Key(Qt::Key_F3);
  Type("t");
  Pump(30);
  EXPECT_EQ(modals.shown, std::vector<std::string>{"GetTextData"});
  EXPECT_EQ(editor->SearchText, "caf\xE9");
}

// The caption follows the caret in the box, edits not merged yet; a new workspace's tab is its
// number.
TEST_F(EditorInUse, TheCaptionAndTheTabsSayWhereTheCaretIs) {
  const std::string path = Write("Caption.Txt", "\r\nnext\r\n");
  TVrnEditor* editor = Open(path);
  ASSERT_NE(editor, nullptr);
  Type(std::string(33, 'w'));
  Key(Qt::Key_Insert);
  Key(Qt::Key_Insert);
  EXPECT_EQ(editor->windowTitle().toStdString(), "(" + path + ") <33,1,34>");
  Key(Qt::Key_F1);
  Type("w");
  ASSERT_EQ(editor->EditorFiles->count(), 2);
  EXPECT_EQ(editor->EditorFiles->tabText(1).toStdString(), "2");
}

// The editor font of a wide screen (20 points, bold): the tab row is as high as its caption
// needs, and the box starts below it.
TEST_F(EditorInUse, TheTabRowHoldsItsCaptionInALargeEditorFont) {
  gOpt.EditorFontSize = 20;
  TVrnEditor* editor = Open(Write("Large.Txt", "text\r\n"));
  ASSERT_NE(editor, nullptr);
  EXPECT_GE(editor->EditorFiles->height(), editor->EditorFiles->sizeHint().height());
  EXPECT_EQ(editor->MwpBox->y(), editor->EditorFiles->y() + editor->EditorFiles->height());
}

// The document area's maximise twice brings the editor back to its bounds; a Shift-click
// lower-cases the first letter of the word clicked, wherever the caret was.
TEST_F(EditorInUse, MaximiseAndShiftClickWorkAsTheEditorsOwn) {
  TVrnEditor* editor = Open(Write("Max.Txt", "First Word here\r\n"));
  ASSERT_NE(editor, nullptr);
  QWidget* frame = editor->parentWidget();
  const QRect before = frame->geometry();
  frame->showMaximized();
  Pump(30);
  EXPECT_FALSE(frame->isMaximized());
  EXPECT_NE(frame->geometry(), before);
  frame->showMaximized();
  Pump(30);
  EXPECT_EQ(frame->geometry(), before);
  editor->MwpBox->setSelStart(0);
  QTest::mouseClick(Window(), Qt::LeftButton, Qt::ShiftModifier, At(*editor, 8));
  Pump(20);
  EXPECT_EQ(BoxText(*editor), "First word here\r\n");
}

// Dragging the scroll bar's thumb moves only the caption; the lines are cut on release.
TEST_F(EditorInUse, DraggingTheScrollBarReloadsOnRelease) {
  std::string text;
  for (int i = 1; i <= 3000; ++i) text += "row " + std::to_string(i) + "\r\n";
  TVrnEditor* editor = Open(Write("Drag.Txt", text));
  ASSERT_NE(editor, nullptr);
  const std::string held = BoxText(*editor);
  QScrollBar* bar = editor->VScrollBar;
  const QPoint thumb = bar->mapTo(form.get(), QPoint(bar->width() / 2, bar->width() + 4));
  QTest::mousePress(Window(), Qt::LeftButton, Qt::NoModifier, thumb);
  for (int step = 1; step <= 4; ++step) {
    QTest::mouseMove(Window(), thumb + QPoint(0, step * bar->height() / 10));
    EXPECT_EQ(BoxText(*editor), held) << step;
  }
  QTest::mouseRelease(Window(), Qt::LeftButton, Qt::NoModifier, thumb + QPoint(0, 4 * bar->height() / 10));
  Pump(20);
  EXPECT_NE(BoxText(*editor), held);
  EXPECT_EQ(editor->MwpBox->Line(editor->WS.CaretRow - editor->WS.WindowFirstLine),
            "row " + std::to_string(editor->WS.CaretRow + 1));
}

// A UTF-8 page opened as a text file shows its characters, auto-format (Ctrl+Q) imports it with
// the dashes and quotes of the module text, and saving writes UTF-8 again.
TEST_F(EditorInUse, AUtf8PageIsReadAndWrittenByItsEncoding) {
  const std::string path = Write("Page.htm", "<html><body><p>Grace \xE2\x80\x94 and \xE2\x80\x9Cpeace\xE2\x80\x9D, caf\xC3\xA9.</p></body></html>\r\n");
  TVrnEditor* editor = Open(path);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(BoxText(*editor), "<html><body><p>Grace \x97 and \x93peace\x94, caf\xE9.</p></body></html>\r\n");
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(ReadFile(path), "<html><body><p>Grace \xE2\x80\x94 and \xE2\x80\x9Cpeace\xE2\x80\x9D, caf\xC3\xA9.</p></body></html>\r\n");
  editor->MwpBox->setSelStart(0);
  Key(Qt::Key_Q, Qt::ControlModifier);
  EXPECT_EQ(BoxText(*editor), "Grace--and ``peace'', caf\xE9.\r\n");
}

// The shipped system dictionary in the program folder, and no choice of one made yet.
void ShipEnglishDictionary(const std::string& programFolder) {
  std::filesystem::create_directories(programFolder + "SpellSys");
  for (const char* f : {"English.Dct", "English.Ctl"})
    std::filesystem::copy_file(std::string(VRN_STAGE_DIR) + "/SpellSys/" + f, programFolder + "SpellSys/" + f);
  Spell::ResetSpell();
  Spell::InitialSpell();
}

// The spelling check from a new user's first use: no dictionary chosen, so the preferences'
// editor page shows the shipped English one, OK stores it, and the check stops at "Teh" with
// the suggestion list focused, where the letter of a suggestion replaces the word.
TEST_F(EditorInUse, AFirstSpellingCheckChoosesTheDictionaryAndItsKeysWork) {
  ShipEnglishDictionary(gProgramPath);
  ASSERT_TRUE(IniRegistryRead("SystemSpellingDictionaryFileName", 1).empty());
  TVrnEditor* editor = Open(Write("Spell.Txt", "Teh cat sat.\r\n"));
  ASSERT_NE(editor, nullptr);
  std::string focused, suggestion;
  modals.scripts["TSpellCheck"] = [&](QDialog& d) {
    // The check starts from a message the dialog posts to itself once shown, and stops at the
    // first misspelling with its suggestions.
    auto* list = d.findChild<QListWidget*>("Possibles");
    for (int i = 0; i < 500 && list && list->count() == 0 && d.isVisible(); ++i) Pump(10);
    focused = d.focusWidget() ? d.focusWidget()->objectName().toStdString() : "";
    for (int i = 0; list && i < list->count(); ++i)
      if (list->item(i)->text().endsWith(".  the")) suggestion = list->item(i)->text().toStdString();
    if (suggestion.empty()) return;
    QTest::keyClick(d.windowHandle(), static_cast<char>(std::tolower(suggestion[0])));
    Pump(50);
  };
  Key(Qt::Key_L, Qt::ControlModifier);
  Pump(50);
  EXPECT_EQ(IniRegistryRead("SystemSpellingDictionaryFileName", 1), "English.Dct");
  ASSERT_EQ(modals.shown, (std::vector<std::string>{"Customise", "TSpellCheck"}));
  EXPECT_EQ(focused, "Possibles");
  ASSERT_FALSE(suggestion.empty());
  EXPECT_EQ(BoxText(*editor), "The cat sat.\r\n");
}

// The preferences left with Exit, so no dictionary is chosen: the check says so (message 71)
// and changes nothing.
TEST_F(EditorInUse, ASpellingCheckWithoutADictionarySaysSo) {
  ShipEnglishDictionary(gProgramPath);
  TVrnEditor* editor = Open(Write("NoDict.Txt", "Teh cat.\r\n"));
  ASSERT_NE(editor, nullptr);
  modals.scripts["Customise"] = [](QDialog& d) { QTest::keyClick(d.windowHandle(), Qt::Key_Escape); };
  std::string caption;
  modals.scripts["MessageDialog"] = [&](QDialog& d) {
    caption = d.windowTitle().toStdString();
    QTest::keyClick(d.windowHandle(), Qt::Key_Return);
  };
  Key(Qt::Key_L, Qt::ControlModifier);
  Pump(50);
  modals.scripts.clear();
  // The caption names the message by a name that says what it is about.
  EXPECT_EQ(caption, "No Spelling Dictionary [ErrorInsufficientSpellingDictionary]");
  ASSERT_EQ(modals.shown.size(), 3u) << Joined(modals.shown);
  EXPECT_EQ(modals.shown[0], "Customise");
  EXPECT_EQ(modals.shown[1], "TSpellCheck");
  EXPECT_EQ(modals.shown[2],
            "MessageDialog | The spelling cannot be checked: no system spelling dictionary is chosen, or the one "
            "chosen holds no words. Choose one on the Editor page of the preferences and check again.");
  EXPECT_EQ(BoxText(*editor), "Teh cat.\r\n");
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});

// Every line ends in a line end, and after the last one there is no line: Ctrl+End, Down on
// the last line and a click below the text leave the caret at the last line's end, where the
// next character typed joins that line. A file saved unchanged is written as before.
TEST_F(EditorInUse, TheCaretStaysWithinTheLastLine) {
  struct Case {
    const char* name;
    std::string bytes, saved, typed;
  };
  const Case cases[] = {
      {"CrLf.Txt", "one\r\ntwo\r\n", "one\r\ntwo\r\n", "one\r\ntwoXYZ\r\n"},
      {"Lf.Txt", "one\ntwo\n", "one\r\ntwo\r\n", "one\r\ntwoXYZ\r\n"},
      {"NoEnd.Txt", "one\r\ntwo", "one\r\ntwo\r\n", "one\r\ntwoXYZ\r\n"},
      {"Blank.Txt", "one\r\n\r\n", "one\r\n", "one\r\nXYZ\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Write(c.name, c.bytes);
    TVrnEditor* editor = Open(path);
    ASSERT_NE(editor, nullptr);
    QTextEdit& box = *editor->MwpBox;
    const QTextBlock last = box.document()->findBlockByNumber(1);
    const int lastEnd = last.position() + last.length() - 1;
    Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(box.textCursor().position(), lastEnd);
    Key(Qt::Key_Home, Qt::ControlModifier);
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    EXPECT_EQ(box.textCursor().block().blockNumber(), 1);
    Key(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(box.textCursor().position(), lastEnd);
    Key(Qt::Key_Home, Qt::ControlModifier);
    const QPoint below = box.viewport()->mapTo(form.get(), QPoint(5, box.viewport()->height() - 5));
    QTest::mouseClick(Window(), Qt::LeftButton, Qt::NoModifier, below);
    Pump(10);
    EXPECT_EQ(box.textCursor().position(), lastEnd);
    EXPECT_EQ(editor->WS.CaretRow, 1);
    // Ctrl+S before any edit writes what was read, in the program's line ends.
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(ReadFile(path), c.saved);
    Key(Qt::Key_End, Qt::ControlModifier);
    Type("XYZ");
    EXPECT_EQ(BoxText(*editor), c.typed);
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(ReadFile(path), c.typed);
    // Delete at the last line's end takes nothing; Enter there opens a line the caret is on.
    Key(Qt::Key_Delete);
    EXPECT_EQ(BoxText(*editor), c.typed);
    Key(Qt::Key_Return);
    Type("W");
    EXPECT_EQ(BoxText(*editor), c.typed + "W\r\n");
    editor->CloseQuietly = true;
    delete editor->parentWidget();
    Pump(20);
  }
}

// Every Return typed is a line break: at the end of the text (a blank line between two
// paragraphs), at its start and twice in a line. In overwrite mode a line is never split: Return
// goes on to the next line, adding one made of a blank at the end, where the next letter
// overwrites the blank. The box shows each line once; the file holds the tidied lines.
TEST_F(EditorInUse, EveryReturnTypedIsALineBreak) {
  struct Case {
    const char* name;
    std::string bytes;
    bool overwrite;
    int right;         // Right presses after Ctrl+Home before the keys, -1 none
    std::string keys;  // '\r' is Return, '^' Up
    std::string shown, saved;
  };
  const Case cases[] = {
      {"insert, at the end", "", false, -1, "a\r\rb", "a\r\n\r\nb\r\n", "a\r\n\r\nb\r\n"},
      {"insert, three at the end", "", false, -1, "a\r\r\rb", "a\r\n\r\n\r\nb\r\n", "a\r\n\r\n\r\nb\r\n"},
      {"insert, at the start", "text\r\n", false, 0, "\r^head", "head\r\ntext\r\n", "head\r\ntext\r\n"},
      {"insert, twice in a line", "onetwo\r\n", false, 3, "\r\rx", "one\r\n\r\nxtwo\r\n", "one\r\n\r\nxtwo\r\n"},
      {"insert, indented at the end", "  a\r\n", false, 3, "\rb", "  a\r\n  b \r\n", "  a\r\n  b\r\n"},
      {"overwrite, once at the end", "", true, -1, "a\rb", "a\r\nb\r\n", "a\r\nb\r\n"},
      {"overwrite, at the end", "", true, -1, "a\r\rb", "a\r\n \r\nb\r\n", "a\r\n\r\nb\r\n"},
      {"overwrite, three at the end", "", true, -1, "a\r\r\rb", "a\r\n \r\n \r\nb\r\n", "a\r\n\r\n\r\nb\r\n"},
      {"overwrite, at the start", "text\r\n", true, 0, "\rx", "text\r\nx\r\n", "text\r\nx\r\n"},
      {"overwrite, twice in a line", "one two\r\nthree\r\n", true, 3, "\r\rx", "one two\r\nthree\r\nx\r\n",
       "one two\r\nthree\r\nx\r\n"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Write("Return" + std::to_string(n++) + ".Txt", c.bytes);
    TVrnEditor* editor = Open(path);
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->InsertMode, 1);
    if (c.overwrite) Key(Qt::Key_Insert);
    ASSERT_EQ(editor->InsertMode, c.overwrite ? 0 : 1);
    if (c.right >= 0) {
      Key(Qt::Key_Home, Qt::ControlModifier);
      for (int i = 0; i < c.right; ++i) Key(Qt::Key_Right);
    }
    for (char k : c.keys) {
      if (k == '\r')
        Key(Qt::Key_Return);
      else if (k == '^')
        Key(Qt::Key_Up);
      else
        Type(std::string(1, k));
    }
    EXPECT_EQ(BoxText(*editor), c.shown);
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(ReadFile(path), c.saved);
    editor->CloseQuietly = true;
    delete editor->parentWidget();
    Pump(20);
  }
}
