// labels: gui editortext
// The spelling check dialog offscreen: captions from its message, the queued start that stops
// on a repeated word, Skip, Add and Skip Once there, suggestions in three columns, Exit after
// Add writing both files, and the preferences' editor page when no dictionary is named.
#include "editor/spelling/ui/spellcheck_ui.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>

#include "editor/editorshell.h"
#include "editor/spelling/spelldict.h"
#include "foundation/config/configur.h"
#include "foundation/messages/msgs.h"
#include "foundation/files/spellfolders.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "platform/qt/richbox.h"
#include "support/formtests.h"
#include "support/msgfixture.h"
#include "support/sandbox.h"
#include "support/testmain.h"

using namespace Spell;

namespace {

class RecordingShell : public EditorShell::TShell {
 public:
  std::vector<int> pages;
  void ShowPreferences(int page) override { pages.push_back(page); }
};

class SpellCheckForm : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMsgs();
    ResetConfigur();
    ResetSpell();
    gOpt.Language = "ENG";
    TMessageBodies bodies = vrntest::StandardMessageBodies();
    for (int id : {111, 121, 251}) bodies[id] = vrntest::ShippedSection(MessageSectionName(id));
    ASSERT_EQ(LoadMessages(vrntest::WriteMessageFile(sandbox.root() + "Messages.TST", vrntest::MessageFileLines(bodies))),
              0);
    gProgramPath = sandbox.Dir("program");
    gUserDataPath = sandbox.Dir("user");
    std::string words;
    for (const char* w : {"is", "the", "word", "quick", "fox", "quack", "quiet", "quit", "quiche", "thick", "wick", "quicks",
                          "quake", "queasy", "quoits", "quests", "quagga"})
      words += std::string(w) + "\r\n";
    sandbox.Write("program/SpellSys/English.Dct", words);
    gAdministratorState = 2;
    ASSERT_TRUE(UpdateSystemDictionaries());
    IniRegistryWrite("SystemSpellingDictionaryFileName", "English.Dct");
    IniRegistryWrite("UserSpellingDictionaryFileName", "User.Dct");
    EditorShell::SetShell(&shell);
    plat::modalRunner() = &runner;
  }
  void TearDown() override {
    plat::ResetModalRunner();
    EditorShell::SetShell(nullptr);
    ResetSpell();
    ResetConfigur();
    ResetMsgs();
    gOpt = TOpt();
  }
  // Shows the dialog over the lines with the step for it; answers the lines it gave back.
  TStringList Check(const TStringList& text, std::function<void(TSpellCheck&)> step) {
    TStringList lines = text;
    runner.steps["TSpellCheck"] = [step](QDialog& d) {
      vrntest::Pump(30);
      step(static_cast<TSpellCheck&>(d));
    };
    auto* dialog = new TSpellCheck(nullptr);
    dialog->FormInit(lines, 5, 0);
    QPointer<QWidget> form = dialog;
    ShowForm(form);
    return lines;
  }
  static std::string Selected(TSpellCheck& d) { return d.TextData->selText(); }
  static void Key(QWidget* target, int key, const QString& text = {}) {
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &e);
    vrntest::Pump(10);
  }

  vrntest::Sandbox sandbox;
  vrntest::ScriptedRunner runner;
  RecordingShell shell;
};

TEST_F(SpellCheckForm, RepeatedWordSkipAddSkipOnce) {
  const struct {
    const char* button;
    TStringList after;
  } rows[] = {
      {"CmdSkip", {"is the word", "quick fox"}},
      {"CmdAdd", {"is the word", "quick fox"}},
      {"CmdSkipOnce", {"is the the word", "quick fox"}},
  };
  for (const auto& r : rows) {
    bool stopped = false;
    const TStringList lines = Check({"is the the word", "quick fox"}, [&](TSpellCheck& d) {
      ASSERT_NE(d.Run(), nullptr);
      EXPECT_EQ(d.Run()->State(), TSpellRun::Repeated) << r.button;
      EXPECT_EQ(Selected(d), "the the") << r.button;
      EXPECT_EQ(d.CmdSkip->text().toStdString(), "&Drop First (2)");
      EXPECT_EQ(d.CmdAdd->text().toStdString(), "&Remove Second (3)");
      // Each caption shown whole in its button, not cut to "move Second".
      for (QPushButton* b : {d.CmdSkip, d.CmdAdd}) {
        QStyleOptionButton option;
        option.initFrom(b);
        const QRect room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b);
        EXPECT_LE(QFontMetrics(b->font()).horizontalAdvance(QString(b->text()).remove('&')), room.width())
            << b->text().toStdString();
      }
      EXPECT_FALSE(d.CmdStart->isEnabled());
      stopped = true;
      d.findChild<QPushButton*>(r.button)->click();
      vrntest::Pump(20);
      EXPECT_FALSE(d.isVisible()) << r.button << " should have finished the check";
    });
    EXPECT_TRUE(stopped) << r.button;
    EXPECT_EQ(lines, r.after) << r.button;
    EXPECT_TRUE(runner.steps.count("TSpellCheck"));
  }
  EXPECT_FALSE(File_Exists(GetUserSpellDictionaryPath() + "User.Dct"));  // nothing added
}

TEST_F(SpellCheckForm, SuggestionsAddAndExitWriteBothFiles) {
  const TStringList lines = Check({"the qick fox", "is the zorkle word", "thikc"}, [&](TSpellCheck& d) {
    EXPECT_EQ(d.windowTitle().toStdString(), "Spelling Checker");
    EXPECT_EQ(d.CmdSkipOnce->text().toStdString(), "Skip &Once (1)");
    EXPECT_TRUE(d.CmdIgnoreNumbersFilenamesInternetAddresses->isChecked());
    ASSERT_EQ(d.Run()->State(), TSpellRun::Suggesting);
    EXPECT_EQ(Selected(d), "qick");
    ASSERT_GE(d.Possibles->count(), 2);
    EXPECT_EQ(d.Possibles->item(0)->text().toStdString(), "A.  quick");
    EXPECT_EQ(d.PossiblesLab->text().toStdString().rfind("Suggestions 1/", 0), 0u);
    EXPECT_FALSE(d.PossiblesScrollBar->isVisible());
    vrntest::SaveFormPicture(d, vrntest::ScreenshotFolder("editor"), "spellcheck");
    Key(&d, Qt::Key_A, "a");  // takes "quick"
    ASSERT_EQ(d.Run()->Word(), "zorkle");
    d.CmdAdd->click();
    vrntest::Pump(10);
    ASSERT_EQ(d.Run()->Word(), "thikc");
    // A click on a suggestion acts as its letter.
    ASSERT_GE(d.Possibles->count(), 1);
    const int thick = static_cast<int>(d.Possibles->findItems("thick", Qt::MatchEndsWith).value(0) ? 
        d.Possibles->row(d.Possibles->findItems("thick", Qt::MatchEndsWith).value(0)) : -1);
    ASSERT_GE(thick, 0);
    emit d.Possibles->itemClicked(d.Possibles->item(thick));
    vrntest::Pump(20);
    EXPECT_FALSE(d.isVisible());
  });
  EXPECT_EQ(lines, (TStringList{"the quick fox", "is the zorkle word", "thick"}));
  TStringList words, soundex;
  EXPECT_TRUE(LoadFromFile(words, GetUserSpellDictionaryPath() + "User.Dct", false));
  EXPECT_TRUE(LoadFromFile(soundex, GetUserSpellDictionaryPath() + "User.Ctl", false));
  EXPECT_EQ(words, (TStringList{"zorkle"}));
  EXPECT_EQ(soundex, (TStringList{"z624 zorkle"}));
}

TEST_F(SpellCheckForm, ExitKeepsTheEditsAndTheBox) {
  const TStringList lines = Check({"the qick fox"}, [&](TSpellCheck& d) {
    d.CmdIgnoreNumbersFilenamesInternetAddresses->setChecked(false);
    d.CmdEdit->click();
    EXPECT_EQ(d.Run()->State(), TSpellRun::Editing);
    EXPECT_TRUE(d.CmdStart->isEnabled());
    d.TextData->setLines({"the quiet fox"});
    d.CmdExit->click();
  });
  EXPECT_EQ(lines, (TStringList{"the quiet fox"}));
  EXPECT_FALSE(shell.SpellIgnoreNumbersFilenamesInternetAddresses());
  EXPECT_TRUE(shell.pages.empty());
}

TEST_F(SpellCheckForm, NoSystemDictionaryOpensThePreferencesAndExits) {
  IniRegistryWrite("SystemSpellingDictionaryFileName", "");
  bool ran = false;
  const TStringList lines = Check({"the qick fox"}, [&](TSpellCheck& d) {
    ran = true;
    EXPECT_FALSE(d.isVisible());
  });
  EXPECT_TRUE(ran);
  EXPECT_EQ(shell.pages, (std::vector<int>{6}));
  EXPECT_EQ(lines, (TStringList{"the qick fox"}));
  EXPECT_FALSE(runner.leftOpen);
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
