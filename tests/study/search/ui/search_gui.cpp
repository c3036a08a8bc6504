// labels: gui study searchui partdetails
// The search dialog, the range dialog and the word wheel offscreen on the whole KJV: a word
// search and a phrase search whose result lists equal the engine's own, a New Testament
// range, the word wheel's candidates and the corrected search, an invalid range, the range
// dialog's OK text; screenshots under <build>/screenshots/searchui/.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/catalogue/biblectl.h"
#include "engine/enginestate.h"
#include "engine/search/callsearch.h"
#include "engine/text/callayer.h"
#include "foundation/messages/msgs.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/vrntypes.h"
#include "platform/qt/modalrunner.h"
#include "study/search/searchhooks.h"
#include "study/search/ui/search_ui.h"
#include "study/passages/ui/setranges_ui.h"
#include "study/search/ui/wordwheel_ui.h"
#include "support/kjv_support.h"
#include "support/msgfixture.h"
#include "support/smallapocrypha.h"
#include "support/testmain.h"
#include "support/toolrun.h"

namespace {

std::string ShotFolder() {
  const std::string folder = std::filesystem::current_path().parent_path().string() + "/screenshots/searchui/";
  std::filesystem::create_directories(folder);
  return folder;
}

void Shot(QWidget& w, const char* name) {
  const QImage image = w.grab().toImage();
  ASSERT_FALSE(image.isNull());
  const QRgb background = image.pixel(2, 2);
  int differing = 0;
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2) differing += image.pixel(x, y) != background;
  EXPECT_GT(differing, 300) << name << " looks blank";
  EXPECT_TRUE(image.save(QString::fromStdString(ShotFolder() + name)));
}

// Runs each dialog through the script of its objectName; a dialog without one is rejected.
class Script : public plat::ModalRunner {
 public:
  std::map<std::string, std::function<void(QDialog&)>> steps;
  std::vector<std::string> shown;
  int Run(QDialog& dialog) override {
    shown.push_back(dialog.objectName().toStdString());
    dialog.show();
    QApplication::processEvents();
    auto it = steps.find(dialog.objectName().toStdString());
    if (it != steps.end()) it->second(dialog);
    if (dialog.isVisible()) dialog.reject();
    return dialog.result();
  }
};

// Records the result windows the dialog opens; with reuse on, the first window stays open
// and later results replace its content, the earlier ones going to its history.
class Shell : public Srch::TSearchShell {
 public:
  std::vector<TVerseListArray> opened;
  bool reuse = false;
  int reused = 0;
  std::vector<TVerseListArray> history;  // of the one reused window
  Srch::TSearchBoxFacts box;
  void TB_Srch(TNoteType, TNotePtr, std::uint8_t, bool) override { opened.push_back(gVerseList); }
  bool FindSearchWindow() override { return reuse && !opened.empty(); }
  void ReuseSearchWindow(TNoteType, TNotePtr, bool) override {
    ++reused;
    history.push_back(opened.back());
    opened.back() = gVerseList;
  }
  Srch::TSearchBoxFacts ActiveChildBox() override { return box; }
};

TVerseListArray Verses(const TVerseListArray& list) {
  if (list.empty()) return {};
  return TVerseListArray(list.begin(), list.begin() + 1 + list[0]);
}

class SearchKjv : public kjvtest::KjvTest {
 protected:
  Script script;
  Shell shell;
  void SetUp() override {
    KjvTest::SetUp();
    TMessageBodies bodies = vrntest::StandardMessageBodies();
    bodies[11] = {"All OldTestament NewTestament"};
    bodies[90] = {"Invalid Search Range", "The range %1 is not a valid verse range."};
    bodies[80] = {"Invalid Script Character", "This character is not valid in this text: %1"};
    bodies[145] = {"Nothing Found", "No verses were found for %1."};
    bodies[226] = {"Search for a Phrase", "Search &text:", "&Word search", "&Phrase search", "Open a &new window",
                   "Search &range:", "&Modules to search:", "Set &Range", "Search for Words",
                   "Search m&ultiple modules", "&Select...", "Only verses in my &verse list", "Select &All", "C&lear",
                   "Show &Bibles only", "Show alternate &versions"};
    bodies[250] = {"Set Starting and Ending Range", "From &Book", "C&hapter", "&Verse", "&To Book", "Cha&pter",
                   "V&erse", "&Whole Bible", "&Old Testament", "&New Testament"};
    bodies[269] = {"Word Wheel", "Choose or type a &replacement word:"};
    ASSERT_EQ(LoadMessages(vrntest::WriteMessageFile(sandbox.root() + "Messages.SR", vrntest::MessageFileLines(bodies))),
              0);
    gMainVersion = 0;
    // The start-up selects the catalogue's modules for the lists.
    for (TInt h = 0; h < gBibleCtl->Count; ++h) gBibleCtl->States[h].ModuleSelected = true;
    Srch::SetSearchShell(&shell);
    plat::modalRunner() = &script;
  }
  void TearDown() override {
    plat::ResetModalRunner();
    Srch::SetSearchShell(nullptr);
    KjvTest::TearDown();
  }
  // Types the text, picks the mode and presses OK in the search dialog.
  void Search(const std::string& text, bool word, const std::string& range = "") {
    script.steps["Search"] = [=](QDialog& d) {
      auto& s = static_cast<Srch::TSearch&>(d);
      if (!range.empty()) s.DLSearchRange->setEditText(QString::fromStdString(range));
      s.DLText->setEditText(QString::fromStdString(text));
      (word ? s.WordSearch : s.PhraseSearch)->click();
      ASSERT_TRUE(s.CmdOK->isEnabled());
      s.CmdOK->click();
    };
    ShowSearchDialog(word);
  }
  TVerseListArray Engine(bool word, const std::string& query, TInt first, TInt last) {
    gSearch.RangeStart = first;
    gSearch.RangeEnd = last;
    TVerseListArray list(1, 0);
    const int r = word ? SearchWd(5, 0, gDisplayOptions, query, list) : SearchPh(5, 0, gDisplayOptions, query, list);
    EXPECT_EQ(r, 0) << query;
    return Verses(list);
  }
};

// The search text takes the display font of the module's code page whole (name, size, bold),
// the colours of colour kind 1 and a box tall enough for it; a click on "search multiple
// modules" leaves OK disabled until the checks change again.
TEST_F(SearchKjv, TheSearchBoxTakesTheModulesFontAndColours) {
  const TOpt saved = gOpt;
  gOpt.FontName = "DejaVu Serif";
  gOpt.FontSize = 26;
  gOpt.FontStyle = 1;
  gOpt.BackgroundColour[1] = 0x00D0FF;  // orange
  gOpt.TextColour[1] = 0x800000;         // dark blue
  bool ran = false;
  script.steps["Search"] = [&](QDialog& d) {
    auto& s = static_cast<Srch::TSearch&>(d);
    ran = true;
    const QFont f = s.DLText->font();
    EXPECT_EQ(f.family(), "DejaVu Serif");
    EXPECT_EQ(f.pointSize(), 26);
    EXPECT_TRUE(f.bold());
    EXPECT_GE(s.DLText->height(), QFontMetrics(f).height() + 2);
    EXPECT_EQ(s.DLText->palette().color(QPalette::Base), QColor(0xFF, 0xD0, 0x00));
    EXPECT_EQ(s.DLText->palette().color(QPalette::Text), QColor(0x00, 0x00, 0x80));
    s.DLText->setEditText("light");
    ASSERT_TRUE(s.CmdOK->isEnabled());
    Shot(d, "search_font.png");
    s.MultiDataBaseSearch->click();
    EXPECT_FALSE(s.CmdOK->isEnabled());
  };
  ShowSearchDialog(true);
  gOpt = saved;
  EXPECT_TRUE(ran);
}

TEST_F(SearchKjv, WordAndPhraseSearchesGiveTheEnginesLists) {
  Search("love", true);
  ASSERT_EQ(shell.opened.size(), 1u);
  const TVerseListArray love = Engine(true, "love", 1, 31102);
  EXPECT_GT(love[0], 100);
  EXPECT_EQ(Verses(shell.opened[0]), love);
  EXPECT_EQ(shell.Settings().SearchModules, (TStringList{"KJV"}));
  EXPECT_EQ(shell.History(0).front(), "love");

  Search("in the beginning", false);
  ASSERT_EQ(shell.opened.size(), 2u);
  EXPECT_EQ(Verses(shell.opened[1]), Engine(false, "in the beginning", 1, 31102));

  // The third keyword of message 11: the New Testament.
  Search("lov*", true, "New");
  ASSERT_EQ(shell.opened.size(), 3u);
  TInt first = 0, last = 0;
  ASSERT_TRUE(SearchRg(5, 0, "New", "All OldTestament NewTestament", first, last));
  EXPECT_EQ(first, 23146);
  const TVerseListArray nt = Engine(true, "lov*", first, last);
  EXPECT_EQ(Verses(shell.opened[2]), nt);
  for (int i = 1; i <= nt[0]; ++i) EXPECT_GE(nt[i], first);
}

TEST_F(SearchKjv, AnInvalidRangeKeepsTheDialogOpen) {
  bool stillOpen = false;
  script.steps["Search"] = [&](QDialog& d) {
    auto& s = static_cast<Srch::TSearch&>(d);
    s.DLText->setEditText("love");
    s.DLSearchRange->setEditText("xx 99:99 - yy");
    s.CmdOK->click();
    stillOpen = s.isVisible();
  };
  ShowSearchDialog(true);
  EXPECT_TRUE(stillOpen);
  EXPECT_TRUE(shell.opened.empty());
  ASSERT_FALSE(hooks.messages.shown.empty());
  EXPECT_NE(hooks.messages.shown.back().text.find("xx 99:99 - yy"), std::string::npos);
}

// Typed text reaches the engine in the module's code page: a letter of it is searched as
// typed (Windows-1252 "é" of "José"), a letter it lacks (Greek) is reported with its code point
// and nothing is searched, never a wildcard.
TEST_F(SearchKjv, TypedLettersTheModuleLacksAreReportedNotSearchedAsWildcards) {
  bool stillOpen = false;
  script.steps["Search"] = [&](QDialog& d) {
    auto& s = static_cast<Srch::TSearch&>(d);
    s.DLText->setEditText(QString::fromUtf8("\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82"));  // logos
    s.WordSearch->click();
    s.CmdOK->click();
    stillOpen = s.isVisible();
  };
  hooks.messages.shown.clear();
  ShowSearchDialog(true);
  EXPECT_TRUE(stillOpen);
  EXPECT_TRUE(shell.opened.empty());
  std::string texts;
  for (const auto& m : hooks.messages.shown) texts += m.text + "\n";
  EXPECT_EQ(texts, "This character is not valid in this text: U+03BB, which the code page 1252 of KJV does not hold\n");

  // A letter of the code page is searched as typed.
  hooks.messages.shown.clear();
  Search("Jos\xC3\xA9", true);
  EXPECT_TRUE(shell.opened.empty());
  EXPECT_EQ(shell.History(0).front(), "Jos\xE9");
  for (const auto& m : hooks.messages.shown) EXPECT_EQ(m.text.find("not valid"), std::string::npos) << m.text;
}

TEST_F(SearchKjv, TheWordWheelCorrectsTheQuery) {
  std::vector<std::string> listed;
  script.steps["WordWheel"] = [&](QDialog& d) {
    auto& w = static_cast<TWordWheel&>(d);
    for (int i = 0; i < w.WWList->count(); ++i) listed.push_back(w.WWList->item(i)->text().toStdString());
    Shot(w, "wordwheel.png");
    // Index words come with their first letter as stored.
    const auto found = w.WWList->findItems("love", Qt::MatchFixedString);
    ASSERT_EQ(found.size(), 1);
    emit w.WWList->itemDoubleClicked(found.front());
  };
  Search("lovve", true);
  // The test's own walk of the sound-alike lister: its first call only places the index at the
  // first letter, which is no word to offer.
  std::vector<std::string> walk;
  std::string word = "lovve";
  ASSERT_EQ(WordSX(5, 0, word, true), 0);
  EXPECT_EQ(word, "L");
  while (WordSX(5, 0, word, false) == 0) walk.push_back(word);
  ASSERT_FALSE(walk.empty());
  EXPECT_EQ(listed, walk);
  ASSERT_EQ(shell.opened.size(), 1u);
  EXPECT_EQ(shell.Settings().SearchText, "Love");
  EXPECT_EQ(Verses(shell.opened[0]), Engine(true, "Love", 1, 31102));
  EXPECT_EQ(Verses(shell.opened[0]), Engine(true, "love", 1, 31102));
  // The corrected query was pushed by the wheel, the typed text after it by the search.
  EXPECT_EQ(shell.History(0), (TStringList{"lovve", "Love"}));
}

TEST_F(SearchKjv, AnOpenResultWindowIsReusedWithItsHistory) {
  shell.reuse = true;
  Search("love", true);
  Search("faith", true);
  ASSERT_EQ(shell.opened.size(), 1u);
  EXPECT_EQ(shell.reused, 1);
  ASSERT_EQ(shell.history.size(), 1u);
  EXPECT_EQ(Verses(shell.history[0]), Engine(true, "love", 1, 31102));
  EXPECT_EQ(Verses(shell.opened[0]), Engine(true, "faith", 1, 31102));

  // A new window each time while NewWindowFlg is set.
  shell.Settings().NewWindowFlg = true;
  script.steps["Search"] = [](QDialog& d) {
    auto& s = static_cast<Srch::TSearch&>(d);
    EXPECT_TRUE(s.SchWindow->isChecked());
    s.DLText->setEditText("hope");
    s.CmdOK->click();
  };
  ShowSearchDialog(true);
  EXPECT_EQ(shell.opened.size(), 2u);
  EXPECT_EQ(shell.reused, 1);
}

TEST_F(SearchKjv, SeveralModulesFillOneWindow) {
  shell.reuse = true;
  shell.Settings().SearchModules = {"KJV", "KJVS"};
  bool closed = false;
  script.steps["Search"] = [&](QDialog& d) {
    auto& s = static_cast<Srch::TSearch&>(d);
    EXPECT_TRUE(s.MultiDataBaseSearch->isChecked());
    ASSERT_EQ(s.DLSearchdataBase->count(), 2);
    EXPECT_TRUE(s.DLSearchdataBase->Checked(0));
    EXPECT_TRUE(s.DLSearchdataBase->Checked(1));
    s.DLText->setEditText("love");
    s.CmdOK->click();
    closed = !s.isVisible();
  };
  ShowSearchDialog(true);
  EXPECT_TRUE(closed);
  ASSERT_EQ(shell.opened.size(), 1u);
  ASSERT_EQ(shell.history.size(), 1u);
  EXPECT_EQ(Verses(shell.history[0]), Engine(true, "love", 1, 31102));
  TVerseListArray strongs(1, 0);
  ASSERT_EQ(SearchWd(5, 1, gDisplayOptions, "love", strongs), 0);
  EXPECT_EQ(Verses(shell.opened[0]), Verses(strongs));
  EXPECT_TRUE(shell.Settings().SearchMultipleDatabases);
  EXPECT_EQ(shell.Settings().SearchModules, (TStringList{"KJV", "KJVS"}));
}

TEST_F(SearchKjv, OneModuleCheckedRunsASingleSearch) {
  shell.Settings().SearchModules = {"KJV", "KJVS"};
  script.steps["Search"] = [&](QDialog& d) {
    auto& s = static_cast<Srch::TSearch&>(d);
    s.DLSearchdataBase->SetChecked(1, false);
    s.DLText->setEditText("love");
    s.DLSearchRange->setEditText("Old");
    s.CmdOK->click();
    EXPECT_FALSE(s.isVisible());
  };
  ShowSearchDialog(true);
  ASSERT_EQ(shell.opened.size(), 1u);
  EXPECT_FALSE(shell.Settings().SearchMultipleDatabases);
  const TVerseListArray ot = Engine(true, "love", 1, 23145);
  EXPECT_EQ(Verses(shell.opened[0]), ot);
  EXPECT_LT(ot[ot[0]], 23146);
}

TEST_F(SearchKjv, AWheelClosedWithExitKeepsTheDialogAndItsText) {
  script.steps["WordWheel"] = [](QDialog& d) { static_cast<TWordWheel&>(d).CmdExit->click(); };
  std::string text;
  bool open = false;
  script.steps["Search"] = [&](QDialog& d) {
    auto& s = static_cast<Srch::TSearch&>(d);
    s.DLText->setEditText("lovve");
    s.CmdOK->click();
    open = s.isVisible();
    text = s.DLText->currentText().toStdString();
  };
  ShowSearchDialog(true);
  EXPECT_TRUE(open);
  EXPECT_EQ(text, "lovve");
  EXPECT_TRUE(shell.opened.empty());
  EXPECT_EQ(script.shown, (std::vector<std::string>{"Search", "WordWheel"}));
}

TEST_F(SearchKjv, ASelectionUnder40CharactersBecomesTheSearchText) {
  shell.box.present = true;
  shell.box.noteType = 5;
  shell.box.notePtr = 0;
  std::string shown;
  script.steps["Search"] = [&](QDialog& d) { shown = static_cast<Srch::TSearch&>(d).DLText->currentText().toStdString(); };
  shell.box.selected = std::string(39, 'a');
  ShowSearchDialog(true);
  EXPECT_EQ(shown, shell.box.selected);
  shell.box.selected = std::string(40, 'a');
  ShowSearchDialog(true);
  EXPECT_EQ(shown, "");
  // Nothing selected, the caret placed with the mouse: the word under it.
  shell.box.selected.clear();
  shell.box.text = "For God so loved the world";
  shell.box.caret = 13;
  shell.box.leftButton = true;
  ShowSearchDialog(true);
  EXPECT_EQ(shown, "loved");
}

TEST_F(SearchKjv, UpAndDownStepThroughTheSearchHistory) {
  shell.KeyPush("faith", 0);
  shell.KeyPush("hope", 0);
  std::vector<std::string> seen;
  script.steps["Search"] = [&](QDialog& d) {
    auto& s = static_cast<Srch::TSearch&>(d);
    for (int key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Up}) {
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
      QApplication::sendEvent(s.DLText->lineEdit(), &press);
      seen.push_back(s.DLText->currentText().toStdString());
    }
  };
  ShowSearchDialog(true);
  EXPECT_EQ(seen, (std::vector<std::string>{"hope", "faith", "hope"}));
}

TEST_F(SearchKjv, RangeControlsFollowTheCheckedModules) {
  Add("Grk", 2, "*", 1);
  Add("Nts", 6, "*", 1);
  Add("Apc", 11, "*", 1);
  for (TInt h = 0; h < gBibleCtl->Count; ++h) gBibleCtl->States[h].ModuleSelected = true;
  shell.Settings().SearchBiblesOnly = false;
  std::vector<std::pair<std::string, bool>> seen;
  script.steps["Search"] = [&](QDialog& d) {
    auto& s = static_cast<Srch::TSearch&>(d);
    auto row = [&](const char* abr) {
      for (int i = 0; i < s.DLSearchdataBase->count(); ++i)
        if (s.DLSearchdataBase->item(i)->text().startsWith(QString::fromLatin1(abr) + " ")) return i;
      return -1;
    };
    ASSERT_GE(row("Grk"), 0);
    ASSERT_GE(row("Nts"), 0);
    ASSERT_GE(row("Apc"), 0);
    for (const char* other : {"Grk", "Apc", "Nts"}) {
      for (int i = 0; i < s.DLSearchdataBase->count(); ++i) s.DLSearchdataBase->SetChecked(i, false);
      s.DLSearchdataBase->SetChecked(row("KJV"), true);
      s.DLSearchdataBase->SetChecked(row(other), true);
      s.EnableSearchRange();
      seen.push_back({other, s.DLSearchRange->isEnabled() && s.CmdSetRange->isEnabled()});
    }
  };
  ShowSearchDialog(true);
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{{"Grk", false}, {"Apc", false}, {"Nts", true}}));
}

TEST_F(SearchKjv, SetRangeHandsItsTextToTheRangeBox) {
  std::string rangeBox;
  // The search dialog stays shown where it stood beneath the range dialog, never hidden and
  // shown again (the window manager would place it anew).
  QRect before, during, after;
  bool searchShown = false;
  script.steps["SetRanges"] = [&](QDialog& d) {
    auto& r = static_cast<TSetRanges&>(d);
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "Search" && w->isVisible()) {
        searchShown = true;
        during = w->frameGeometry();
      }
    r.RangeNT->click();
    EXPECT_EQ(r.FromBook->currentItem()->text().toStdString(), "Matthew");
    Shot(r, "setranges.png");
    r.CmdOK->click();
  };
  script.steps["Search"] = [&](QDialog& d) {
    auto& s = static_cast<Srch::TSearch&>(d);
    Shot(s, "search.png");
    before = s.frameGeometry();
    s.CmdSetRange->click();
    after = s.frameGeometry();
    rangeBox = s.DLSearchRange->currentText().toStdString();
  };
  ShowSearchDialog(true);
  EXPECT_TRUE(searchShown);
  EXPECT_EQ(during, before);
  EXPECT_EQ(after, before);
  EXPECT_EQ(rangeBox, "Mt 1:1 - Re 22:21");
}

TEST_F(SearchKjv, TheRangeDialogsRules) {
  std::string text = "ge 1:5 - ge 1:9";
  bool done = false;
  TSetRanges r;
  r.FormInit(text, 0, done);
  EXPECT_FALSE(done);
  EXPECT_TRUE(r.RangeBible->isEnabled());
  EXPECT_EQ(r.FromVerse->currentRow(), 4);
  EXPECT_EQ(r.ToVerse->currentRow(), 8);
  r.ToBook->setCurrentRow(1);
  EXPECT_EQ(r.ToChapter->count(), 40);
  EXPECT_EQ(r.ToChapter->currentRow(), 39);
  r.CmdOK->click();
  EXPECT_TRUE(done);
  EXPECT_EQ(text, "Ge 1:5 - Ex 40:38");
  TInt first = 0, last = 0;
  ASSERT_TRUE(SearchRg(5, 0, text, "All OldTestament NewTestament", first, last));
  EXPECT_EQ(first, 5);
  EXPECT_EQ(last, RefToVrs(5, 0, "Ex 40:38"));
}

TEST_F(SearchKjv, TheRangeDialogOnAVersionOfItsOwnBooks) {
  const std::string folder = vrntest::BuildSmallApocrypha(sandbox.root());
  ASSERT_FALSE(folder.empty()) << vrntest::KjvReadFile(sandbox.root() + "apc/build.txt");
  const TInt h = Add("APC", 1, folder, 1);
  const TNotePtr apc = gBibleCtl->States[h].NotePtr;

  std::string text;
  bool done = false;
  TSetRanges r;
  r.FormInit(text, apc, done);
  EXPECT_EQ(r.Version(), apc);
  for (QRadioButton* b : {r.RangeBible, r.RangeOT, r.RangeNT}) EXPECT_FALSE(b->isEnabled());
  ASSERT_EQ(r.FromBook->count(), 2);
  EXPECT_EQ(r.FromBook->item(0)->text(), "Esdras");
  EXPECT_EQ(r.ToBook->item(1)->text(), "Maccabees");
  r.ToBook->setCurrentRow(1);
  r.CmdOK->click();
  EXPECT_TRUE(done);
  EXPECT_EQ(text, "Esd 1:1 - Mac 1:50");  // abbreviations, though the lists show names

  // Any other module works in the main version with the buttons on.
  TSetRanges k;
  k.FormInit(text, 1, done);
  EXPECT_EQ(k.Version(), 0);
  EXPECT_TRUE(k.RangeNT->isEnabled());
  EXPECT_EQ(k.FromBook->count(), 66);
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
