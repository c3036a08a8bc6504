// labels: gui popups
// The topic chooser offscreen through a scripted modal runner over the sandbox library, in its
// four modes: the modules each lists, its texts, the new-window box by window mode, the
// active window's module and entry preselected, the history keys, each mode's command with
// its failure message keeping the dialog open, and an open note window reused with both its
// module and its entry. Pictures in <build>/screenshots/popups/.
#include "shell/dictionary/ui/showtopics.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/catalogue/biblectl.h"
#include "foundation/messages/msgs.h"
#include "foundation/messages/startuplog.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/vrntypes.h"
#include "platform/qt/modalrunner.h"
#include "platform/qt/richbox.h"
#include "shell/documents/childwin.h"
#include "shell/mainwindow/keyrtns.h"
#include "shell/mainwindow/mainstate.h"
#include "shell/documents/ui/mdichild.h"
#include "support/librarysandbox.h"
#include "support/msgfixture.h"
#include "support/formtests.h"
#include "support/testmain.h"

namespace {

using vrntest::Press;
using vrntest::Rows;
using vrntest::ShippedSection;

void Shoot(QWidget& w, const std::string& name) { vrntest::SaveFormPicture(w, vrntest::ScreenshotFolder("popups"), name); }

class ScriptedRunner : public plat::ModalRunner {
 public:
  std::function<void(TShowTopics&)> script;
  bool closed = false;
  int Run(QDialog& d) override {
    d.show();
    QApplication::processEvents();
    auto* form = qobject_cast<TShowTopics*>(&d);
    EXPECT_NE(form, nullptr);
    if (form && script) script(*form);
    QApplication::processEvents();
    closed = !d.isVisible();
    if (d.isVisible()) d.hide();
    return d.result();
  }
};

struct Host : TMainWindowHost {
  void CloseWindow() override {}
  int ClientWidth() const override { return 800; }
  int WindowWidth() const override { return 800; }
  int WindowHeight() const override { return 600; }
  void PostInitialization() override {}
  void SetBusyCursor(bool) override {}
  void FocusWindow() override {}
};

// The active window and the other windows a test puts there; openers are recorded.
class RecordingWindows : public TChildWindows {
 public:
  std::vector<std::string> opened, refreshed;
  TMdiChild* active = nullptr;
  std::vector<TMdiChild*> children;
  TMdiChild* GetActiveChild() override { return active; }
  TMdiChild* MdiCheck(TMdiChild* c) override {
    for (TMdiChild* x : children)
      if (x == c) return c;
    return nullptr;
  }
  bool GetChild(int& cursor, TMdiChild*& child) override {
    if (cursor >= static_cast<int>(children.size())) {
      child = nullptr;
      return false;
    }
    child = children[static_cast<std::size_t>(cursor++)];
    return true;
  }
  int ChildKind(TMdiChild* c) override { return c ? c->f.FormId : -1; }
  TNoteType ChildNoteType(TMdiChild* c) override { return c ? c->f.NoteType : 12; }
  TInt CurrentVerse(TMdiChild* c) override { return c ? c->f.NoteNmbr : -1; }
  void FormRefresh(TMdiChild* c, TInt entry) override {
    if (entry != -1) c->f.NoteNmbr = entry;
    refreshed.push_back(std::to_string(c->f.NoteType) + " " + std::to_string(c->f.NotePtr) + " " +
                        std::to_string(c->f.NoteNmbr));
  }
  bool TB_Note(const std::string&, TNoteType t, TNotePtr p, TInt entry, const std::string&, bool) override {
    opened.push_back("note " + std::to_string(t) + " " + std::to_string(p) + " " + std::to_string(entry));
    return true;
  }
};

class ShowTopicsForm : public vrntest::LibrarySandbox {
 protected:
  ScriptedRunner runner;
  Host host;
  RecordingWindows windows;

  void SetUp() override {
    LibrarySandbox::SetUp();
    AddStandardModules();
    TMessageBodies bodies = SandboxMessageBodies();
    const std::pair<int, const char*> sections[] = {
        {180, "FormEditTopicBookLexicon"}, {181, "FormEditTopicBookLexiconSaveAs"}, {261, "FormViewDefinitions"},
        {265, "FormViewTopicsBook"},      {76, "ErrorInvalidDefinitionNumber"},    {91, "ErrorInvalidTopicNumber"},
        {92, "ErrorInvalidTopicRange"},    {121, "ErrorNoteSaveFailed"}};
    for (const auto& [number, name] : sections) {
      bodies[number] = ShippedSection(name);
      ASSERT_GE(bodies[number].size(), 2u) << name;
    }
    LoadSandboxMessages(bodies);
    const char* captions[] = {"OK", "Cancel", "Help", "Exit", "Yes", "No", "Browse", "Apply"};
    for (int i = 0; i < 8; ++i) ext.mainFields.captions[static_cast<std::size_t>(i)] = captions[i];
    gOpt.StandardFontName = "DejaVu Sans";
    gOpt.StandardFontSize = 9;
    plat::modalRunner() = &runner;
    MdiForm = &host;
    host.f.WindowMode = 7;  // as the start-up leaves it
    SetChildWindows(&windows);
    InitialKeyRtns();
    hooks.messages.shown.clear();
  }
  void TearDown() override {
    KeyEnd();
    SetChildWindows(nullptr);
    MdiForm = nullptr;
    plat::ResetModalRunner();
    gOpt = TOpt();
    LibrarySandbox::TearDown();
  }

  void Run(int mode, const std::function<void(TShowTopics&)>& script, const TStringList* lines = nullptr) {
    runner.script = script;
    runner.closed = false;
    ShowTopics(nullptr, nullptr, mode, lines);
  }
  void Type(TShowTopics& f, const QString& text) { f.TopicItem->setEditText(text); }
  void ChooseModule(TShowTopics& f, const std::string& abr) {
    for (int row = 0; row < f.Topics->count(); ++row)
      if (f.Topics->item(row)->text().startsWith(QString::fromStdString(abr + " - "))) {
        f.Topics->setCurrentRow(row);
        return;
      }
    ADD_FAILURE() << abr << " not listed";
  }
};

TEST_F(ShowTopicsForm, EachModeListsItsModulesWithItsTexts) {
  const struct {
    int mode;
    QString caption;
    QStringList rows;
    bool newWindowShown, readMeShown;
  } modes[] = {
      // Dictionaries and libraries are shown by the dictionary view, not offered as topics.
      {265, "View Topic",
       {"3Topic - Third Topics", "Comp - Compiled Book", "Glossary - A Glossary", "Topics - Topical Index",
        "_Comp - Compiled Book Source"},
       true, true},
      {261, "View Definition", {"Greek - Greek Lexicon", "Hebrew - Hebrew Lexicon"}, true, true},
      // Editing lists text modules only: the compiled book is not.
      {180, "Edit Module Entry",
       {"3Topic - Third Topics", "Dict1 - Bible Words", "Dict2 - Church Words", "Glossary - A Glossary",
        "Greek - Greek Lexicon", "GrkDict - Greek Words", "Hebrew - Hebrew Lexicon", "MyLib - My Library",
        "OldDict - Old Words", "Topics - Topical Index", "_Comp - Compiled Book Source"},
       false, false},
      {181, "Save as Module Entry",
       {"3Topic - Third Topics", "Dict1 - Bible Words", "Dict2 - Church Words", "Glossary - A Glossary",
        "Greek - Greek Lexicon", "GrkDict - Greek Words", "Hebrew - Hebrew Lexicon", "MyLib - My Library",
        "OldDict - Old Words", "Topics - Topical Index", "_Comp - Compiled Book Source"},
       true, false},
  };
  host.f.NewWindowFlg = true;
  for (const auto& m : modes) {
    Run(m.mode, [&](TShowTopics& f) {
      EXPECT_EQ(f.windowTitle(), m.caption);
      EXPECT_EQ(Rows(*f.Topics), m.rows) << m.mode;
      EXPECT_EQ(f.NewWindow->isVisible(), m.newWindowShown) << m.mode;
      EXPECT_EQ(f.CmdReadMe->isVisible(), m.readMeShown) << m.mode;
      EXPECT_EQ(f.CmdReadMe->isEnabled(), m.readMeShown) << m.mode;
      EXPECT_GE(f.Topics->currentRow(), 0) << m.mode;
      EXPECT_TRUE(f.CmdOK->isEnabled());
      if (m.mode == 181) EXPECT_FALSE(f.NewWindow->isChecked()) << "save-as starts unticked";
      if (m.mode == 265 || m.mode == 261) EXPECT_TRUE(f.NewWindow->isChecked()) << "the main window's choice";
      if (m.mode == 265) {
        EXPECT_EQ(f.TopicItem->currentText(), "INDEX");
        EXPECT_EQ(f.TopicItemLab->text(), "&Topic number (or INDEX)");
        EXPECT_EQ(f.HelpTopic, 144);
        Shoot(f, "showtopics-265");
      } else {
        Shoot(f, "showtopics-" + std::to_string(m.mode));
      }
      f.CmdExitClick();
    });
    EXPECT_TRUE(runner.closed) << m.mode;
  }
  EXPECT_TRUE(windows.opened.empty());
  EXPECT_TRUE(host.f.NewWindowFlg) << "Exit changes nothing";
}

TEST_F(ShowTopicsForm, TopicIndexWordAndNumbersAndTheInvalidTopic) {
  ASSERT_TRUE(ctl().FindModuleType(2, Pointer("Topics")));
  ctl().SetModuleNoteIndex(6);
  ctl().EndAccess();
  host.f.NewWindowFlg = true;
  // "index" in any case is the module's index entry.
  Run(265, [&](TShowTopics& f) {
    ChooseModule(f, "Topics");
    f.NewWindow->setChecked(false);
    Type(f, " index ");
    f.CmdOKClick();
  });
  EXPECT_TRUE(runner.closed);
  EXPECT_FALSE(host.f.NewWindowFlg) << "OK stores the box";
  EXPECT_EQ(windows.opened, std::vector<std::string>{"note 2 " + std::to_string(Pointer("Topics")) + " 6"});
  EXPECT_EQ(KeyGet(1), "index");

  // A text that is no topic: message 91, the typed text kept, the dialog open.
  windows.opened.clear();
  Run(265, [&](TShowTopics& f) {
    ChooseModule(f, "Topics");
    Type(f, "abc ");
    f.CmdOKClick();
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.ErrorFlag);
    EXPECT_EQ(f.TopicItem->currentText(), "abc ");
    ASSERT_EQ(hooks.messages.shown.size(), 1u);
    EXPECT_NE(hooks.messages.shown[0].caption.find("Invalid Topic Number"), std::string::npos);
    EXPECT_NE(hooks.messages.shown[0].text.find("abc"), std::string::npos);
    // Then a good one closes.
    Type(f, "5");
    f.CmdOKClick();
  });
  EXPECT_TRUE(runner.closed);
  EXPECT_EQ(windows.opened, std::vector<std::string>{"note 2 " + std::to_string(Pointer("Topics")) + " 5"});
  EXPECT_EQ(KeyGet(1), "5");
}

TEST_F(ShowTopicsForm, DefinitionsAndAReusedLexiconWindowTakesModuleAndEntry) {
  const TNotePtr greek = Pointer("Greek"), hebrew = Pointer("Hebrew");
  // A Hebrew lexicon window is open but not active; the active one is a passage window.
  TMdiChild passage, lexicon;
  passage.f.FormId = ctVSN;
  passage.f.NoteType = 5;
  lexicon.f.FormId = ctNTS;
  lexicon.f.NoteType = 1;
  lexicon.f.NotePtr = hebrew;
  lexicon.f.NoteNmbr = 430;
  windows.children = {&passage, &lexicon};
  windows.active = &passage;
  host.f.NewWindowFlg = false;

  Run(261, [&](TShowTopics& f) {
    ASSERT_EQ(f.Topics->count(), 2);
    Type(f, "xyz");
    f.CmdOKClick();
    ASSERT_EQ(hooks.messages.shown.size(), 1u);
    EXPECT_NE(hooks.messages.shown[0].caption.find("Invalid Definition Number"), std::string::npos);
    EXPECT_TRUE(f.isVisible());
    ChooseModule(f, "Hebrew");
    Type(f, "7");
    f.CmdOKClick();
  });
  EXPECT_TRUE(runner.closed);
  // The Hebrew window shows entry 7: both the module and the entry were taken.
  EXPECT_TRUE(windows.opened.empty());
  EXPECT_EQ(windows.refreshed, std::vector<std::string>{"1 " + std::to_string(hebrew) + " 7"});
  EXPECT_EQ(lexicon.f.NoteNmbr, 7);

  // The new-window box ticked: always a new window.
  windows.refreshed.clear();
  Run(261, [&](TShowTopics& f) {
    ChooseModule(f, "Greek");
    f.NewWindow->setChecked(true);
    Type(f, "3056");
    f.CmdOKClick();
  });
  EXPECT_TRUE(windows.refreshed.empty());
  EXPECT_EQ(windows.opened, std::vector<std::string>{"note 0 " + std::to_string(greek) + " 3056"});
  EXPECT_TRUE(host.f.NewWindowFlg);
}

TEST_F(ShowTopicsForm, TheActiveLexiconWindowPreselectsItsModuleAndEntry) {
  TMdiChild lexicon;
  lexicon.f.FormId = ctNTS;
  lexicon.f.NoteType = 1;
  lexicon.f.NotePtr = Pointer("Hebrew");
  lexicon.f.NoteNmbr = 430;
  windows.children = {&lexicon};
  windows.active = &lexicon;
  Run(261, [&](TShowTopics& f) {
    EXPECT_EQ(f.Topics->currentItem()->text(), "Hebrew - Hebrew Lexicon");
    EXPECT_EQ(f.TopicItem->currentText(), "430");
    EXPECT_EQ(f.NoteType, 1);
    f.CmdExitClick();
  });

  // A selection in the active window's box is the entry text, and the selection goes.
  lexicon.MWPBox->setEnabled(true);
  lexicon.MWPBox->setPlainText("logos means word");
  lexicon.MWPBox->setSelection(0, 5);
  Run(261, [&](TShowTopics& f) {
    EXPECT_EQ(f.TopicItem->currentText(), "logos");
    EXPECT_EQ(f.TopicItem->lineEdit()->selectedText(), "logos");
    f.CmdExitClick();
  });
  EXPECT_FALSE(lexicon.MWPBox->textCursor().hasSelection());
}

TEST_F(ShowTopicsForm, EditParsesEntryAndLineAndRefusesAnInvalidEntry) {
  const struct {
    const char* typed;
    TInt entry, line;
  } cases[] = {{"12-40", 12, 40}, {"12", 12, 0}, {" 5 - 3 ", 5, 3}};
  for (const auto& c : cases) {
    TInt entry = -1, line = -1;
    gStartupLogList.clear();
    Run(180, [&](TShowTopics& f) {
      EXPECT_FALSE(f.NewWindow->isVisible());
      EXPECT_FALSE(f.NewWindow->isEnabled());
      ChooseModule(f, "Topics");
      Type(f, c.typed);
      f.CmdOKClick();
      entry = f.EntryNumber;
      line = f.LineNumber;
    });
    EXPECT_TRUE(runner.closed) << c.typed;
    EXPECT_EQ(entry, c.entry) << c.typed;
    EXPECT_EQ(line, c.line) << c.typed;
    bool logged = false;
    for (const std::string& l : gStartupLogList)
      logged |= l.find("TB_Edit: no editor window without the main window") != std::string::npos &&
                l.find("entry " + std::to_string(c.entry)) != std::string::npos;
    EXPECT_TRUE(logged) << c.typed;
  }
  Run(180, [&](TShowTopics& f) {
    ChooseModule(f, "Topics");
    Type(f, "x-4");
    f.CmdOKClick();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.TopicItem->currentText(), "x-4");
    f.CmdExitClick();
  });
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_NE(hooks.messages.shown[0].caption.find("Invalid Topic Range"), std::string::npos);
  // Nothing typed closes without a command.
  Run(180, [&](TShowTopics& f) {
    Type(f, "   ");
    f.CmdOKClick();
  });
  EXPECT_TRUE(runner.closed);
  EXPECT_EQ(hooks.messages.shown.size(), 1u);
}

TEST_F(ShowTopicsForm, SaveAsWritesTheEditorTextAsTheEntry) {
  const TStringList lines = {"A new topic.", "Its second line."};
  host.f.NewWindowFlg = true;
  Run(
      181,
      [&](TShowTopics& f) {
        EXPECT_FALSE(f.NewWindow->isChecked());
        ChooseModule(f, "3Topic");
        Type(f, "9");
        f.CmdOKClick();
      },
      &lines);
  EXPECT_TRUE(runner.closed);
  EXPECT_EQ(ReadNote("3Topic", 9), lines);
  EXPECT_TRUE(host.f.NewWindowFlg) << "save-as leaves the main window's choice";
}

TEST_F(ShowTopicsForm, OneWindowModeHidesTheNewWindowBoxAndAnEmptyListOnlyExits) {
  host.f.WindowMode = 5;
  host.f.NewWindowFlg = true;
  Run(265, [&](TShowTopics& f) {
    EXPECT_FALSE(f.NewWindow->isVisible());
    EXPECT_FALSE(f.NewWindow->isChecked());
    f.CmdExitClick();
  });
  Run(181, [&](TShowTopics& f) {
    EXPECT_TRUE(f.NewWindow->isVisible());
    EXPECT_TRUE(f.NewWindow->isEnabled());
    EXPECT_FALSE(f.NewWindow->isChecked());
    f.CmdExitClick();
  });
  for (const char* abr : {"Greek", "Hebrew"}) {
    ASSERT_TRUE(ctl().FindModule(abr));
    ctl().SetModuleSelected(false);
    ctl().EndAccess();
  }
  Run(261, [&](TShowTopics& f) {
    EXPECT_EQ(f.Topics->count(), 0);
    EXPECT_FALSE(f.CmdOK->isEnabled());
    EXPECT_TRUE(f.CmdExit->hasFocus());
    f.CmdOKClick();
    EXPECT_TRUE(f.isVisible());
    Press(*f.CmdExit, Qt::Key_Escape);
  });
  EXPECT_TRUE(runner.closed);
}

TEST_F(ShowTopicsForm, UpAndDownWalkTheHistory) {
  KeyPush("3056", 2);
  KeyPush("25", 2);
  Run(261, [&](TShowTopics& f) {
    EXPECT_EQ(f.TopicItem->count(), 2);
    EXPECT_EQ(f.TopicItem->itemText(0), "25");
    QWidget* edit = f.TopicItem->lineEdit();
    Press(*edit, Qt::Key_Up);
    const QString first = f.TopicItem->currentText();
    Press(*edit, Qt::Key_Down);
    const QString second = f.TopicItem->currentText();
    EXPECT_NE(first, second);
    EXPECT_TRUE((first == "25" && second == "3056") || (first == "3056" && second == "25")) << first.toStdString();
    Press(*edit, Qt::Key_Escape);
  });
  EXPECT_TRUE(runner.closed);
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
