// labels: gui shell dictionaries automation
// The View Dictionary window offscreen over the sandbox library, dialogs scripted: the list
// of dictionaries with a typed entry and OK opening a note window, headings and see-also,
// a sound item keeping the window, a nested word list and Exit stepping back, one dictionary
// only (its list hidden, the items taller), the library mode, and Edit letting go of the word
// list; screenshots under <build>/screenshots/automation/.
#include "shell/dictionary/ui/viewdictionary.h"

#include <gtest/gtest.h>

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTreeWidget>

#include <filesystem>
#include <functional>
#include <set>

#include "engine/catalogue/biblectl.h"
#include "engine/links/dictionary.h"
#include "engine/links/mediahooks.h"
#include "foundation/messages/msgs.h"
#include "foundation/ui/formdefaults.h"
#include "platform/qt/modalrunner.h"
#include "shell/documents/childwin.h"
#include "shell/dictionary/dictctl.h"
#include "support/librarysandbox.h"
#include "support/testmain.h"

namespace {

std::string ShotFolder() {
  const std::string folder = std::filesystem::current_path().parent_path().string() + "/screenshots/automation/";
  std::filesystem::create_directories(folder);
  return folder;
}

void Pump() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

void Key(QWidget* w, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
}

// Not blank: more than a handful of colours in the picture.
void Shot(QWidget& w, const std::string& name) {
  const QImage image = w.grab().toImage();
  ASSERT_FALSE(image.isNull());
  std::set<QRgb> colours;
  for (int y = 0; y < image.height(); y += 3)
    for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
  EXPECT_GT(colours.size(), 4u) << name;
  EXPECT_TRUE(image.save(QString::fromStdString(ShotFolder() + name)));
}

// Shows the dialog, runs the script and closes what is still open.
class ScriptedRunner : public plat::ModalRunner {
 public:
  std::function<void(QDialog&)> script;
  int runs = 0;
  int Run(QDialog& dialog) override {
    ++runs;
    dialog.show();
    Pump();
    if (script) script(dialog);
    Pump();
    const bool open = dialog.isVisible();
    if (open) dialog.reject();
    return open ? QDialog::Rejected : dialog.result();
  }
};

class Windows : public TChildWindows {
 public:
  std::vector<std::string> calls;
  bool TB_Note(const std::string&, TNoteType noteType, TNotePtr notePtr, TInt entry, const std::string&,
               bool fromDictionary) override {
    calls.push_back("note " + std::to_string(noteType) + " " + std::to_string(notePtr) + " " + std::to_string(entry) +
                    (fromDictionary ? " dict" : ""));
    return true;
  }
  void TB_Edit(int kind, TNoteType noteType, TNotePtr notePtr, TInt entry, const std::string&, int mode) override {
    calls.push_back("edit " + std::to_string(kind) + " " + std::to_string(noteType) + " " + std::to_string(notePtr) +
                    " " + std::to_string(entry) + " mode " + std::to_string(mode));
  }
};

class ViewDictionaryGui : public vrntest::LibrarySandbox {
 protected:
  ScriptedRunner runner;
  plat::ModalRunner* saved = nullptr;
  Windows windows;

  void SetUp() override {
    LibrarySandbox::SetUp();
    TMessageBodies bodies = SandboxMessageBodies();
    bodies[262] = {"View Library", "Library Contents", "Libraries", "View Dictionary", "Look up:", "Entries",
                   "Dictionaries", "Edit"};
    bodies[80] = {"Invalid Script Character", "This character is not valid in this text: %1"};
    LoadSandboxMessages(bodies);
    AddStandardModules();
    AddTextModule({"Nested", 8, "Nested Words", "Smith", {200}, 0, 0,
                   {{0,
                     {"$Index", "$Index 1 Topics", "$Index 2 Nested", "Letters", "==> grace", "00001 Abraham",
                      "200007 more words", "100006 hope", "100005 mercy @@ psalm.wav"}},
                    {7, {"$Index", "00001 inner word", "00002 inner other"}}}});
    InstallDictionaryView();
    SetChildWindows(&windows);
    saved = plat::modalRunner();
    plat::modalRunner() = &runner;
    MediaHooks().AsyncSoundPlayer = [](const std::string&) { return true; };
  }
  void TearDown() override {
    plat::modalRunner() = saved;
    SetChildWindows(nullptr);
    ResetMediaHooks();
    ResetDictionaryView();
    LibrarySandbox::TearDown();
  }
  static std::string Row(QListWidget* list, int row) { return list->item(row)->text().toStdString(); }
  static int RowOf(QListWidget* list, const std::string& prefix) {
    for (int i = 0; i < list->count(); ++i)
      if (Row(list, i).rfind(prefix, 0) == 0) return i;
    return -1;
  }
};

TEST_F(ViewDictionaryGui, DictionariesEntryAndOkOpenANoteWindow) {
  TViewDictionary form;
  form.FormInit(12, Pointer("Dict1"), 0, 0, 0, false, -1);
  bool ran = false;
  runner.script = [&](QDialog&) {
    ran = true;
    EXPECT_EQ(form.windowTitle().toStdString(), "View Dictionary");
    EXPECT_TRUE(form.Dictionaries->isVisible());
    EXPECT_GE(form.Dictionaries->count(), 4);
    ASSERT_GE(form.Dictionaries->currentRow(), 0);
    EXPECT_EQ(Row(form.Dictionaries, form.Dictionaries->currentRow()).rfind("Dict1 ", 0), 0u);
    EXPECT_EQ(Row(form.DictionaryItems, 0), "Abraham");
    EXPECT_EQ(form.DictionaryItems->geometry(), QRect(20, 75, 540, 195));
    form.DictionaryEntry->setEditText("grace");
    Pump();
    EXPECT_TRUE(form.CmdOK->isEnabled());
    EXPECT_EQ(Row(form.DictionaryItems, form.DictionaryItems->currentRow()), "grace");
    Shot(form, "viewdictionary.png");
    form.CmdOK->click();
  };
  ShowViewDictionary(form);
  EXPECT_TRUE(ran);
  EXPECT_EQ(windows.calls, (std::vector<std::string>{"note 2 " + std::to_string(Pointer("Dict1")) + " 4 dict"}));
  EXPECT_FALSE(form.isVisible());
}

// A word typed as the window system delivers it with a letter the code page lacks (Greek) is
// looked up as nothing while it stands there, and OK says which letter instead of opening an
// entry of "?"; a word of the code page's letters is looked up as typed.
TEST_F(ViewDictionaryGui, ATypedLetterTheCodePageLacksIsSaidNotLookedUpAsAQuestionMark) {
  TViewDictionary form;
  form.FormInit(12, Pointer("Dict1"), 0, 0, 0, false, -1);
  const QString greek = QString::fromUtf8("\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82");  // logos
  bool stillOpen = false;
  QString left;
  runner.script = [&](QDialog&) {
    form.DictionaryEntry->lineEdit()->clear();
    form.DictionaryEntry->setFocus();
    Pump();
    QWindow* window = form.windowHandle();
    ASSERT_NE(window, nullptr);
    for (const QChar c : greek) QTest::sendKeyEvent(QTest::Click, window, Qt::Key_unknown, QString(c), Qt::NoModifier);
    Pump();
    EXPECT_EQ(form.DictionaryEntry->currentText(), greek);
    hooks.messages.shown.clear();
    form.CmdOK->click();
    Pump();
    stillOpen = form.isVisible();
    left = form.DictionaryEntry->currentText();
    form.CmdExitClick();
  };
  ShowViewDictionary(form);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(left, greek);
  EXPECT_EQ(windows.calls, std::vector<std::string>{});
  std::string texts;
  for (const auto& m : hooks.messages.shown) texts += m.text + "\n";
  EXPECT_EQ(texts,
            "This character is not valid in this text: U+03BB, which the code page 1252 of Dict1 does not hold\n");
}

TEST_F(ViewDictionaryGui, HeadingSeeAlsoSoundNestedListAndExit) {
  TViewDictionary form;
  form.FormInit(12, Pointer("Nested"), 0, 0, 0, false, -1);
  runner.script = [&](QDialog&) {
    ASSERT_EQ(Row(form.DictionaryItems, 0), " Letters");  // a heading keeps its leading blank
    // A heading: OK runs the see-also line below it, which only jumps.
    form.DictionaryItems->setCurrentRow(0);
    form.CmdOK->click();
    Pump();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.DictionaryEntry->currentText().toStdString(), "grace");
    EXPECT_TRUE(windows.calls.empty());

    // A sound item plays and keeps the window.
    form.DictionaryEntry->setEditText("mercy");
    Pump();
    form.DictionaryItems->setCurrentRow(0);
    ASSERT_EQ(Row(form.DictionaryItems, 0), "mercy");
    form.CmdOK->click();
    Pump();
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(windows.calls.empty());

    // A nested word list: its one line, then Exit back to the list of dictionaries.
    form.DictionaryEntry->setEditText("more");
    Pump();
    form.DictionaryItems->setCurrentRow(0);
    form.CmdOK->click();
    Pump();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.HistoryIndex, 1);
    ASSERT_EQ(form.Dictionaries->count(), 1);
    EXPECT_EQ(Row(form.DictionaryItems, 0), "inner word");
    form.CmdExit->click();
    Pump();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.HistoryIndex, 0);
    EXPECT_GT(form.Dictionaries->count(), 1);
    // Back in the first list, at the typed entry again.
    EXPECT_EQ(Row(form.DictionaryItems, 0), "more words");
    form.CmdExit->click();  // at the first position Exit closes
    Pump();
    EXPECT_FALSE(form.isVisible());
  };
  ShowViewDictionary(form);
  EXPECT_TRUE(windows.calls.empty());
}

TEST_F(ViewDictionaryGui, KeysAndWheelPageTheItems) {
  TViewDictionary form;
  form.FormInit(12, Pointer("Dict1"), 0, 0, 0, false, -1);
  runner.script = [&](QDialog&) {
    form.DictionaryItems->setFocus();
    Key(form.DictionaryItems, Qt::Key_Down);
    Key(form.DictionaryItems, Qt::Key_Down);
    EXPECT_EQ(form.Dictionary.WindowTop, 2);
    EXPECT_EQ(Row(form.DictionaryItems, form.DictionaryItems->currentRow()), "Abraham the friend");
    EXPECT_EQ(form.DictionaryScrollBar->value(), 2);
    QWheelEvent up(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(form.DictionaryItems->viewport(), &up);
    EXPECT_EQ(form.Dictionary.WindowTop, 1);
    Key(form.DictionaryItems, Qt::Key_PageDown);
    EXPECT_EQ(Row(form.DictionaryItems, form.DictionaryItems->currentRow()), "mercy");  // the last item
  };
  ShowViewDictionary(form);
}

TEST_F(ViewDictionaryGui, OneDictionaryHidesItsListAndEditLetsGoOfTheWords) {
  for (const char* abr : {"Dict2", "Glossary", "OldDict", "GrkDict", "Nested"}) {
    ASSERT_TRUE(ctl().FindModule(abr));
    ctl().SetModuleSelected(false);
    ctl().EndAccess();
  }
  TViewDictionary form;
  form.FormInit(12, Pointer("Dict1"), 0, 0, 0, false, -1);
  runner.script = [&](QDialog&) {
    EXPECT_FALSE(form.Dictionaries->isVisible());
    EXPECT_FALSE(form.DictionariesLab->isVisible());
    EXPECT_EQ(form.windowTitle().toStdString().rfind("Dict1", 0), 0u);  // the one title line
    EXPECT_EQ(form.DictionaryItems->geometry().bottom(), form.Dictionaries->geometry().bottom());
    EXPECT_EQ(form.DictionaryScrollBar->height(), form.DictionaryItems->height());
    Shot(form, "viewdictionary_one.png");
    // Edit unloads the word list: the view shows nothing and OK is off until a list is chosen.
    form.CmdEditClick();
    Pump();
    EXPECT_EQ(form.DictionaryItems->count(), 0);
    EXPECT_FALSE(form.CmdOK->isEnabled());
    EXPECT_EQ(LoadDictionary("Dict1", 0, true, true), -1);
    Key(form.DictionaryItems, Qt::Key_Down);  // nothing held: nothing read
    form.DictionaryEntry->setEditText("grace");
    Pump();
    EXPECT_FALSE(form.CmdOK->isEnabled());
    form.DictionariesClick(false);
    EXPECT_TRUE(form.CmdOK->isEnabled());
    EXPECT_GT(form.DictionaryItems->count(), 0);
  };
  ShowViewDictionary(form);
  EXPECT_EQ(windows.calls, (std::vector<std::string>{"edit 0 2 " + std::to_string(Pointer("Dict1")) + " 0 mode 1"}));
}

TEST_F(ViewDictionaryGui, LibraryModeShowsTheContentsTree) {
  TViewDictionary form;
  form.FormInit(12, -1, 0, 0, 0, true, -1);
  runner.script = [&](QDialog&) {
    EXPECT_TRUE(form.LibraryItems->isVisible());
    EXPECT_FALSE(form.DictionaryItems->isVisible());
    EXPECT_FALSE(form.DictionaryEntry->isVisible());
    EXPECT_GT(form.LibraryItems->topLevelItemCount(), 0);
    EXPECT_TRUE(form.CmdOK->isEnabled());
    Shot(form, "viewdictionary_library.png");
  };
  ShowViewDictionary(form);
  EXPECT_TRUE(IsDictionaryActive() == false);
}

TEST_F(ViewDictionaryGui, NoDictionaryClosesAtOnce) {
  for (TNotePtr p = 0; ctl().FindModuleType(2, p); ++p) {
    ctl().SetModuleSelected(false);
    ctl().EndAccess();
  }
  ctl().EndAccess();
  TViewDictionary form;
  form.FormInit(12, -1, 0, 0, 0, false, -1);
  ShowViewDictionary(form);
  EXPECT_EQ(runner.runs, 0);
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
