// labels: gui forms shell
// The form layer offscreen: form defaults on a fixture form, ShowForm, the dialog keys, the
// message box, the input dialog with its history, the two-list chooser, the editor's
// drop-down and the progress window. A scripted modal runner presses the keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include <functional>
#include <set>

#include "foundation/messages/errors.h"
#include "foundation/messages/msgs.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/vrntypes.h"
#include "platform/hooks_shell.h"
#include "platform/qt/modalrunner.h"
#include "platform/qt/richbox.h"
#include "shell/mainwindow/keyrtns.h"
#include "shell/startup/strtstat.h"
#include "platform/qt/screenfacts_qt.h"
#include "platform/screenfacts.h"
#include "shell/startup/ui/installforms.h"
#include "shell/dialogs/ui/messagedialog.h"
#include "shell/dialogs/ui/smalldialogs.h"
#include "shell/startup/ui/startupstatus.h"
#include "support/msgfixture.h"
#include "support/recorders.h"
#include "support/recorders_ext.h"
#include "support/sandbox.h"
#include "support/modalloop.h"
#include "support/testmain.h"

namespace {

// Shows the dialog, runs the script (keys, clicks) and answers the dialog's result.
class ScriptedRunner : public plat::ModalRunner {
 public:
  std::function<void(QDialog&)> script;
  int runs = 0;
  int Run(QDialog& d) override {
    ++runs;
    d.show();
    QApplication::processEvents();
    if (script) script(d);
    QApplication::processEvents();
    if (d.isVisible()) d.hide();
    return d.result();
  }
};

void Press(QWidget* target, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, mods);
  QApplication::sendEvent(target, &press);
}

class RecordingMainShell : public plat::MainWindowShell {
 public:
  std::string findText, replaceText;
  void SetDefaultRange(const std::string&) override {}
  void SetSearchRangeText(const std::string&) override {}
  void SetSearchRange(std::int32_t, std::int32_t) override {}
  void SetStatusLine(const std::string&) override {}
  void SetDisplayOptionCheck(int, bool) override {}
  std::string DeskTopName() const override { return {}; }
  bool SynchronisedScrolling() const override { return false; }
  void SetFindText(const std::string& t) override { findText = t; }
  void SetReplaceText(const std::string& t) override { replaceText = t; }
};

class Forms : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMsgs();
    ResetFormRules();
    gOpt.Language = "ENG";
    gOpt.StandardFontSize = 9;
    TMessageBodies bodies = vrntest::StandardMessageBodies();
    bodies[16] = {"Scanning Drives", "t2", "t3", "t4", "t5", "Installing Module Archives", "Setup"};
    bodies[139] = {"Text Too Large", "%1 does not fit"};
    bodies[215] = {"Select Greek", "Available", "Chosen"};
    bodies[248] = {"Enter Search Text", "Search for:"};
    bodies[331] = {"Screen Resolution", "Too small: %1"};
    ASSERT_EQ(LoadMessages(vrntest::WriteMessageFile(sandbox.root() + "Messages.TST", vrntest::MessageFileLines(bodies))),
              0);
    const char* captions[] = {"OK", "Cancel", "Help", "Exit", "Yes", "No", "Browse", "Apply"};
    for (int i = 0; i < 8; ++i) ext.mainFields.captions[i] = captions[i];
    plat::modalRunner() = &runner;
    plat::hooksShell().mainShell = &mainShell;
    InitialKeyRtns();
  }
  void TearDown() override {
    KeyEnd();
    ResetStartupStatus();
    plat::ResetModalRunner();
    plat::ResetHooksShell();
    ResetFormHost();
    ResetMsgs();
    gOpt = TOpt();
  }
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  vrntest::RecordingHooksExt ext;
  ScriptedRunner runner;
  RecordingMainShell mainShell;
};

// A fixture form of the design's classes at absolute places.
struct FixtureForm {
  QDialog form;
  QPushButton *ok, *cancel, *save, *search;
  QCheckBox* check;
  QLineEdit* edit;
  QListWidget* list;
  TStaticText* label;
  TSpinButton* spin;
  TRadioGroup* group;
  explicit FixtureForm(const char* name) {
    form.setObjectName(name);
    form.resize(200, 100);
    auto* panel = new TPanel(&form);
    panel->setObjectName("Panel1");
    panel->setGeometry(0, 0, 200, 100);
    panel->SetBevelWidth(3);
    auto button = [&](const char* n, const char* text, int x) {
      auto* b = new QPushButton(text, panel);
      b->setObjectName(n);
      b->setGeometry(x, 200, 75, 25);
      return b;
    };
    ok = button("cmdok", "x", 10);
    cancel = button("CmdCancel", "x", 90);
    search = button("Search", "Search", 170);
    save = button("Save", "Save", 250);
    check = new QCheckBox("Strong's <b>numbers</b>", panel);
    check->setObjectName("OptStrongs");
    check->setGeometry(10, 10, 200, 20);
    edit = new QLineEdit(panel);
    edit->setObjectName("TxtWord");
    edit->setGeometry(10, 40, 200, 4);
    list = new QListWidget(panel);
    list->setObjectName("LstWords");
    list->setGeometry(10, 60, 200, 100);
    label = new TStaticText(panel);
    label->setObjectName("LabWord");
    label->setText("<img src=\"/etc/x.png\">Word");
    label->setBuddy(edit);
    label->setGeometry(220, 40, 100, 20);
    spin = new TSpinButton(panel);
    spin->setObjectName("SpnCount");
    spin->setGeometry(400, 10, 17, 22);
    group = new TRadioGroup(panel);
    group->setObjectName("RgpStyle");
    group->setGeometry(10, 230, 150, 70);
    group->AddItem("Bold");  // the group's own buttons get no hot keys
    // Inside a control: not a component.
    auto* combo = new QComboBox(panel);
    combo->setObjectName("CboInner");
    combo->setGeometry(10, 170, 100, 22);
  }
};

TEST_F(Forms, SetFormDefaultsOnAFixtureForm) {
  gOpt.BackgroundColour[0] = 0x0000FF;  // red in the low byte
  gOpt.BackgroundColour[4] = 0xFF0000;
  gOpt.StandardFontName = "DejaVu Sans";
  FixtureForm f("FixtureForm");
  SetFormDefaults(f.form);
  EXPECT_EQ(f.ok->text(), "OK");  // by name, without case
  EXPECT_EQ(f.cancel->text(), "Cancel");
  EXPECT_EQ(f.search->text(), "&Search");
  EXPECT_EQ(f.save->text(), "S&ave");       // S taken by Search, C by Cancel
  EXPECT_EQ(f.check->text(), "S&trong's <b>numbers</b>");
  EXPECT_FALSE(f.ok->autoDefault());
  EXPECT_EQ(gOkButtonWidth, 75);
  EXPECT_EQ(f.list->palette().color(QPalette::Base), QColor(255, 0, 0));
  EXPECT_EQ(f.edit->palette().color(QPalette::Base), QColor(0, 0, 255));
  EXPECT_GE(f.edit->height(), QFontMetrics(f.edit->font()).height() + 7);
  EXPECT_EQ(f.label->textFormat(), Qt::PlainText);
  EXPECT_EQ(f.edit->font().family(), "DejaVu Sans");
  EXPECT_EQ(f.ok->font().pointSize() >= 6, true);
  // The form grew to hold its components: the spin button's right edge at 417 and the radio
  // group's bottom at 300, plus the margins.
  EXPECT_GE(f.form.width(), 417);
  EXPECT_GE(f.form.height(), 300);
  EXPECT_EQ(f.group->findChild<QRadioButton*>()->text(), "Bold");

  gOpt.StandardFontName = "DejaVu Serif";
  FixtureForm astro("AstroCalculator");
  const QString before = astro.edit->font().family();
  SetFormDefaults(astro.form);
  EXPECT_EQ(astro.edit->font().family(), before);
  EXPECT_EQ(astro.ok->text(), "OK");
  EXPECT_EQ(astro.edit->palette().color(QPalette::Base), QColor(0, 0, 255));
}

// The projector colours (white on blue for passages, the editor's pair left black on white):
// a box's text takes the colour of its own background's kind, a caption on the dialog's face
// keeps the face's text colour, so nothing is white on white or white on grey.
TEST_F(Forms, BoxTextPairsWithItsBackgroundAndCaptionsKeepTheFace) {
  const auto backgrounds = gOpt.BackgroundColour;
  const auto texts = gOpt.TextColour;
  gOpt.BackgroundColour[0] = 0xFF0000;
  gOpt.TextColour[0] = 0xFFFFFF;
  gOpt.BackgroundColour[4] = 0xFFFFFF;
  gOpt.TextColour[4] = 0x000000;
  FixtureForm f("FixtureForm");
  const QPalette face = f.form.palette();
  SetFormDefaults(f.form);
  EXPECT_EQ(f.list->palette().color(QPalette::Base), QColor(0, 0, 255));
  EXPECT_EQ(f.list->palette().color(QPalette::Text), QColor(255, 255, 255));
  EXPECT_EQ(f.edit->palette().color(QPalette::Base), QColor(255, 255, 255));
  EXPECT_EQ(f.edit->palette().color(QPalette::Text), QColor(0, 0, 0));
  EXPECT_EQ(f.label->palette().color(QPalette::WindowText), face.color(QPalette::WindowText));
  EXPECT_EQ(f.ok->palette().color(QPalette::ButtonText), face.color(QPalette::ButtonText));
  EXPECT_EQ(f.check->palette().color(QPalette::WindowText), face.color(QPalette::WindowText));
  gOpt.BackgroundColour = backgrounds;
  gOpt.TextColour = texts;
}

TEST_F(Forms, ABareLabelRaisesAndNothingIsCaptionedWithoutAMainWindow) {
  FixtureForm f("Study");
  auto* bare = new QLabel("x", &f.form);
  bare->setObjectName("Label1");
  try {
    SetFormDefaults(f.form);
    ADD_FAILURE() << "no error";
  } catch (const VrnError& e) {
    EXPECT_STREQ(e.what(), "Common:SetFormDefaults1 - Label1 TLabel on Form Study");
  }
  delete bare;
  hooks.mainWindow.exists = false;
  FixtureForm g("Study");
  SetFormDefaults(g.form);
  EXPECT_EQ(g.ok->text(), "x");
  EXPECT_EQ(g.save->text(), "Save");
}

TEST_F(Forms, ARichBoxIsPartOfTheFormsDomain) {
  FixtureForm plain("Plain");
  SetFormDefaults(plain.form);
  FixtureForm f("Rich");
  auto* box = new plat::RichBox(&f.form);
  box->setObjectName("MWPBox");
  const int bottom = plain.form.height() + 150;
  box->setGeometry(10, bottom - 100, 180, 100);
  SetFormDefaults(f.form);
  EXPECT_GE(f.form.height(), bottom);
}

TEST_F(Forms, ScreenWarningAtMostThreeTimes) {
  for (int i = 0; i < 5; ++i) {
    FixtureForm f("Wide");
    f.save->move(ScreenWidth() + 100, 10);
    SetFormDefaults(f.form);
    EXPECT_LE(f.form.frameGeometry().width(), ScreenWidth() + 40);
  }
  int warnings = 0;
  for (const auto& m : hooks.messages.shown) warnings += m.text.find("Too small:") != std::string::npos;
  EXPECT_EQ(warnings, 3);
  FixtureForm fits("Fits");
  const std::size_t before = hooks.messages.shown.size();
  gScreenWarningsLeft = 3;
  SetFormDefaults(fits.form);
  EXPECT_EQ(hooks.messages.shown.size(), before);
}

TEST(PlainTexts, ToolTipsShowMarkupAsText) {
  EXPECT_EQ(PlainToolTip("F5 <img src=\"/etc/x.png\">"), "<qt>F5 &lt;img src=&quot;/etc/x.png&quot;&gt;</qt>");
  EXPECT_EQ(PlainToolTip(""), "");
  EXPECT_EQ(PlainText("Gen 1:1 <b>"), "Gen 1:1 <b>");
}

TEST_F(Forms, InstalledFormsAnswerTheLowerLayers) {
  QWidget main;
  main.setGeometry(10, 20, 300, 200);
  InstallShellForms([&main] { return &main; });
  EXPECT_EQ(plat::screenFacts()->MainWindowFrame().width, main.frameGeometry().width());
  EXPECT_GT(plat::hooks().screen->Width(), 0);
  // MessageDialogRtn reaches the box: an error has OK only, captioned from the main window.
  bool onlyOk = false;
  runner.script = [&](QDialog& d) {
    auto& m = static_cast<TMessageDialog&>(d);
    onlyOk = m.CmdYes->isVisible() && !m.CmdNo->isVisible() && m.CmdYes->text() == "&OK";
    m.CmdYes->click();
  };
  EXPECT_EQ(MessageDialogRtn("Disk full", "Error", "", kMsgError), plat::kAnswerYes);
  EXPECT_TRUE(onlyOk);
  plat::UninstallQtScreen();
}

class DictionaryHost : public FormHost {
 public:
  QWidget* view = nullptr;
  QWidget* DictionaryView() override { return view; }
};

TEST_F(Forms, ShowFormFreesFormsButKeepsTheDictionaryView) {
  QPointer<QWidget> form = new QDialog;
  form->setObjectName("Any");
  runner.script = [](QDialog& d) { d.accept(); };
  EXPECT_EQ(ShowForm(form), nullptr);
  EXPECT_TRUE(form.isNull());

  DictionaryHost host;
  formHost() = &host;
  auto* view = new QDialog;
  host.view = view;
  QPointer<QWidget> dict = view;
  // Visible before: the wait ends once it is hidden, then it is shown modally and kept.
  view->show();
  QTimer::singleShot(0, view, [view] { view->hide(); });
  runner.runs = 0;
  EXPECT_EQ(ShowForm(dict), view);
  EXPECT_EQ(runner.runs, 1);
  EXPECT_FALSE(dict.isNull());
  delete view;
}

TEST_F(Forms, VBFormKeyDownTable) {
  QPushButton ok, cancel, help, disabled;
  disabled.setEnabled(false);
  int clicks[3] = {};
  QObject::connect(&ok, &QPushButton::clicked, [&] { ++clicks[0]; });
  QObject::connect(&cancel, &QPushButton::clicked, [&] { ++clicks[1]; });
  QObject::connect(&help, &QPushButton::clicked, [&] { ++clicks[2]; });
  struct Case {
    int key;
    QPushButton *o, *c, *h;
    int clicked;  // index into clicks, -1 none
  } cases[] = {
      {Qt::Key_Return, &ok, &cancel, &help, 0}, {Qt::Key_Enter, &ok, &cancel, &help, 0},
      {Qt::Key_Escape, &ok, &cancel, &help, 1}, {Qt::Key_F1, &ok, &cancel, &help, 2},
      {Qt::Key_F1, &ok, &cancel, nullptr, -1},  {Qt::Key_Escape, &ok, &disabled, &help, -1},
      {Qt::Key_A, &ok, &cancel, &help, -1},
  };
  for (const Case& c : cases) {
    int before[3] = {clicks[0], clicks[1], clicks[2]};
    int key = c.key;
    const bool consumed = VBFormKeyDown(c.o, c.c, c.h, Qt::NoModifier, key);
    EXPECT_EQ(consumed, c.clicked >= 0) << c.key;
    EXPECT_EQ(key, c.clicked >= 0 ? 0 : c.key);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(clicks[i] - before[i], i == c.clicked ? 1 : 0) << c.key;
  }
  int key = Qt::Key_Return;
  EXPECT_FALSE(VBFormKeyDown(&ok, &cancel, &help, Qt::ControlModifier, key));  // no main handler took it
  EXPECT_EQ(clicks[0], 2);
}

TEST_F(Forms, MessageDialogTypesButtonsAndKeys) {
  InstallMessageDialog();
  struct Case {
    int type;
    std::string help;
    int key;  // 0: close without a button
    int answer;
    bool yes, no, helpShown;
    int yesLeft;
  } cases[] = {
      {0, "", Qt::Key_Return, 6, true, false, false, 332},
      {1, "", Qt::Key_Escape, 6, true, false, false, 332},
      {2, "", Qt::Key_Escape, 6, true, false, false, 332},  // Esc on information is OK
      {3, "HelpSearch", Qt::Key_Return, 6, true, true, true, 162},
      {3, "HelpSearch", Qt::Key_Escape, 7, true, true, true, 162},
      {3, "", Qt::Key_Return, 6, true, true, false, 247},
      {3, "", 0, 7, true, true, false, 247},  // closed by the window manager after a Yes
      {2, "", 0, 7, true, false, false, 332},
  };
  gMessageBoxResult = 6;
  for (const Case& c : cases) {
    bool yes = false, no = false, help = false;
    int yesLeft = -1, noLeft = -1;
    runner.script = [&](QDialog& d) {
      auto& m = static_cast<TMessageDialog&>(d);
      yes = m.CmdYes->isVisible();
      no = m.CmdNo->isVisible();
      help = m.CmdHelp->isVisible();
      yesLeft = m.CmdYes->x();
      noLeft = m.CmdNo->x();
      EXPECT_EQ(m.FormText->textFormat(), Qt::PlainText);
      EXPECT_EQ(m.FormText->text(), "<img src=\"x.png\"> text");
      if (c.key) Press(&m, c.key);
      else m.close();
    };
    const int hookType = c.type == 0 ? 1 : c.type == 1 ? 0 : c.type;
    EXPECT_EQ(plat::hooks().messageDialog->Show("<img src=\"x.png\"> text", "Caption", c.help, hookType), c.answer)
        << c.type << " " << c.key;
    EXPECT_EQ(yes, c.yes);
    EXPECT_EQ(no, c.no);
    EXPECT_EQ(help, c.helpShown);
    EXPECT_EQ(yesLeft, c.yesLeft) << c.type << c.help;
    if (c.type == 3 && c.help.empty()) EXPECT_EQ(noLeft, 332);
    gMessageBoxResult = 6;
  }
}

TEST_F(Forms, MessageDialogTextGrowsWithItsLength) {
  TMessageDialog shortBox, longBox;
  shortBox.FormInit("Short", "c", 2, "");
  std::string words;
  for (int i = 0; i < 60; ++i) words += "covenant ";
  longBox.FormInit(words, "c", 2, "");
  EXPECT_EQ(shortBox.FormText->height(), 40);  // two lines of 20 even for one word
  const int w = QFontMetrics(longBox.FormText->font()).horizontalAdvance(longBox.FormText->text());
  const int lines = (w * 125 / 100 + longBox.FormText->width() - 1) / longBox.FormText->width() + 1;
  ASSERT_GT(lines, 3);
  EXPECT_EQ(longBox.FormText->height(), 20 * lines);
  const int grow = longBox.FormText->height() - 40;
  EXPECT_EQ(longBox.CmdYes->y() - shortBox.CmdYes->y(), grow);
  EXPECT_GE(longBox.height() - shortBox.height(), grow);
}

// A box shows its whole text in the font it is shown in, and fits the screen: messages 71
// and 117 as the message file words them (their last lines were cut), a reference of 2,000
// characters (the box grew below the screen); each button it shows has a letter of its own.
TEST_F(Forms, MessageDialogShowsItsWholeTextOnTheScreen) {
  std::string reference;
  for (int v = 1; reference.size() < 2000; ++v) reference += "Ge " + std::to_string(v / 31 + 1) + ":" + std::to_string(v % 31 + 1) + "; ";
  const auto body = [](const char* section) {
    std::string text;
    const TStringList lines = vrntest::ShippedSection(section);
    for (std::size_t i = 1; i < lines.size(); ++i) text += (i > 1 ? " " : "") + lines[i];
    return text;
  };
  const std::string texts[] = {body("ErrorReserved071"), body("ErrorMissingItemInBatchImport"),
                               "This is not a valid verse reference: " + reference + ". Check the book name."};
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  for (const int size : {9, 12})
    for (const std::string& text : texts)
      for (const int type : {2, 3}) {
        gOpt.StandardFontSize = size;
        TMessageDialog box;
        box.FormInit(text, "Caption", type, type == 3 ? "HelpSearch" : "");
        const std::string what = std::to_string(size) + " pt, type " + std::to_string(type) + ": " + text.substr(0, 40);
        const QRect room = box.FormText->contentsRect();
        const QRect needed = QFontMetrics(box.FormText->font())
                                 .boundingRect(QRect(0, 0, room.width(), 1000000), Qt::TextWordWrap, box.FormText->text());
        EXPECT_LE(needed.height(), room.height()) << what;
        EXPECT_LE(needed.width(), room.width()) << what;
        EXPECT_LE(box.height() + 48, screen.height()) << what;
        EXPECT_LE(box.width(), screen.width()) << what;
        EXPECT_GE(box.CmdYes->y(), box.FormText->geometry().bottom()) << what;
        EXPECT_LE(box.FormText->geometry().right(), box.width()) << what;
        std::set<QChar> letters;
        for (const QPushButton* b : {box.CmdYes, box.CmdNo, box.CmdHelp}) {
          if (b->isHidden()) continue;
          const QChar letter = vrntest::MnemonicOf(b->text());
          EXPECT_FALSE(letter.isNull()) << b->text().toStdString();
          EXPECT_TRUE(letters.insert(letter).second) << b->text().toStdString();
        }
        EXPECT_EQ(letters.size(), type == 3 ? 3u : 1u) << what;
      }
  gOpt.StandardFontSize = 9;
}

TEST_F(Forms, DialogBoxHistoryKeysAndOk) {
  KeyPush("love one another", 0);
  KeyPush("grace", 0);
  QPointer<QWidget> form = new TDialogBox;
  auto* box = static_cast<TDialogBox*>(form.data());
  box->FormInit("", 248);
  EXPECT_EQ(box->windowTitle(), "Enter Search Text");
  EXPECT_EQ(box->DLPrompt->text(), "&Search for:");
  EXPECT_EQ(box->DLText->currentText(), "grace");
  EXPECT_EQ(box->DLText->count(), 2);
  std::vector<QString> seen;
  runner.script = [&](QDialog&) {
    QWidget* edit = box->DLText->lineEdit();
    for (int i = 0; i < 3; ++i) {
      Press(edit, Qt::Key_Down);
      seen.push_back(box->DLText->currentText());
    }
    box->DLText->setEditText("faith");
    Press(edit, Qt::Key_Return);
  };
  ShowForm(form);
  EXPECT_EQ(seen, (std::vector<QString>{"grace", "love one another", "grace"}));
  EXPECT_EQ(mainShell.findText, "faith");
  EXPECT_EQ(KeyEntries(0).front(), "faith");

  QPointer<QWidget> empty = new TDialogBox;
  static_cast<TDialogBox*>(empty.data())->FormInit("", 249);
  runner.script = [&](QDialog& d) {
    static_cast<TDialogBox&>(d).DLText->setEditText("");
    static_cast<TDialogBox&>(d).CmdOK->click();
  };
  ShowForm(empty);
  EXPECT_EQ(mainShell.replaceText, "");
  EXPECT_EQ(KeyEntries(3).size(), 0u);
}

TEST_F(Forms, MultiSelectSingleModeKeepsOneEntry) {
  InstallMultiSelect();
  TCheckListBox box;
  for (const char* v : {"KJV", "ASV", "WEB", "YLT"}) box.AddItem(v, false);
  box.SetChecked(1, true);
  box.SetChecked(3, true);  // a second check: single mode takes only the first
  TStringList selectedSeen, fromSeen;
  runner.script = [&](QDialog& d) {
    auto& m = static_cast<TMultiSelect&>(d);
    auto texts = [](QListWidget* l) {
      TStringList t;
      for (int i = 0; i < l->count(); ++i) t.push_back(l->item(i)->text().toStdString());
      return t;
    };
    EXPECT_EQ(texts(m.Selected), (TStringList{"ASV"}));
    EXPECT_EQ(texts(m.SelectFrom), (TStringList{"KJV", "WEB", "YLT"}));
    Press(m.SelectFrom, Qt::Key_Down);  // to WEB
    EXPECT_EQ(m.SelectFrom->currentRow(), 1);
    Press(m.SelectFrom, Qt::Key_Space);
    selectedSeen = texts(m.Selected);
    fromSeen = texts(m.SelectFrom);
    EXPECT_EQ(m.Selected->currentRow(), 0);
    EXPECT_EQ(m.SelectFrom->currentRow(), 1);
    m.CmdOK->click();
  };
  EXPECT_TRUE(DoCheckList(box, 215, 0));
  EXPECT_EQ(selectedSeen, (TStringList{"WEB"}));
  EXPECT_EQ(fromSeen, (TStringList{"KJV", "YLT", "ASV"}));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(box.Checked(i), i == 2) << i;
}

TEST_F(Forms, MultiSelectUnknownSectionIsReported) {
  TCheckListBox box;
  TMultiSelect m;
  m.FormInit(box, 160, 1);
  const auto& shown = hooks.messages.shown;
  EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const vrntest::ShownMessage& m) {
    return m.text == "MultiSelect:FormInit - Missing form: FormConfigureUserSystem";
  }));
}

TEST_F(Forms, GetTextDataKeys) {
  InitialGetText();
  QWidget owner;
  auto* control = new QComboBox(&owner);
  control->setEditable(true);
  control->addItems({"Genesis", "Exodus", "Leviticus"});
  control->setEditText("Exodus");
  owner.show();
  struct Case {
    std::vector<int> keys;
    QString expected;
  } cases[] = {
      {{Qt::Key_Escape}, QString(QChar(27))},
      {{Qt::Key_Down, Qt::Key_Return}, "Leviticus"},
      {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, "Genesis"},  // wraps to the first
      {{Qt::Key_Up, Qt::Key_Up, Qt::Key_Return}, "Leviticus"},    // from the first to the last
  };
  for (const Case& c : cases) {
    control->setEditText("Exodus");
    runner.script = [&](QDialog& d) {
      auto& g = static_cast<TGetTextData&>(d);
      for (int key : c.keys) Press(g.InputText->lineEdit(), key);
    };
    GetTextDataFormInit(*control, false);
    EXPECT_EQ(control->currentText(), c.expected);
    EXPECT_FALSE(GetTextDataForm()->isEnabled());
  }
  runner.script = [](QDialog& d) { static_cast<TGetTextData&>(d).CmdBrowse->click(); };
  GetTextDataFormInit(*control, true);
  EXPECT_EQ(control->currentText(), "");
  FinalGetText();
  EXPECT_EQ(GetTextDataForm(), nullptr);
}

TEST_F(Forms, ProgressWindowShowsTheInnermostEntry) {
  InstallStartupStatusWindow();
  InitialStartupStatus();
  plat::hooks().progress->Begin(7, "");
  ASSERT_NE(StartupStatusForm(), nullptr);
  EXPECT_EQ(StartupStatusForm()->size(), QSize(640, 80));
  plat::hooks().progress->Begin(6, "Kjv.Zip");
  plat::hooks().progress->Status("Unpacking <b>x</b>");
  EXPECT_EQ(StartupStatusForm()->windowTitle(), "Installing Module Archives <Kjv.Zip>");
  EXPECT_EQ(StartupStatusForm()->SystemStatus->text(), "Unpacking <b>x</b>");
  EXPECT_EQ(StartupStatusForm()->SystemStatus->textFormat(), Qt::PlainText);
  // A dialog hides it for its duration.
  bool hiddenDuringDialog = false;
  runner.script = [&](QDialog& d) {
    hiddenDuringDialog = !StartupStatusForm()->isVisible();
    d.accept();
  };
  QPointer<QWidget> form = new QDialog;
  ShowForm(form);
  EXPECT_TRUE(hiddenDuringDialog);
  EXPECT_TRUE(StartupStatusForm()->isVisible());
  plat::hooks().progress->End(6);
  EXPECT_EQ(StartupStatusForm()->windowTitle(), "Setup");
  plat::hooks().progress->End(7);
  EXPECT_EQ(StartupStatusForm(), nullptr);
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
