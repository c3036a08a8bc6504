// labels: gui study searchui
// The search dialog on the real main window and its real result windows, on the whole KJV
// (both modules built once by our tools): the lists a search-result window holds equal the
// engine's own for a word, a phrase and a New Testament range; a second search reuses the
// open window with the first result in its history, also across two modules; the word wheel
// corrects the query of a real window; a passage window's selection becomes the search text
// under 40 characters; the range dialog on a version of its own books catalogued as each of
// the codes that keep their own books. Screenshots under <build>/screenshots/searchui/.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/catalogue/biblectl.h"
#include "engine/enginestate.h"
#include "engine/search/callsearch.h"
#include "engine/text/callayer.h"
#include "foundation/messages/msgs.h"
#include "foundation/vrntypes.h"
#include "platform/hooks_shell.h"
#include "platform/qt/modalrunner.h"
#include "platform/qt/richbox.h"
#include "shell/documents/childwin.h"
#include "shell/documents/htstrings.h"
#include "shell/mainwindow/keyrtns.h"
#include "shell/documents/mdictl.h"
#include "shell/documents/ui/dispnote_ui.h"
#include "shell/documents/ui/mdichild.h"
#include "shell/mainwindow/ui/mdiform.h"
#include "shell/links/ui/searchforms.h"
#include "study/search/searchhooks.h"
#include "study/search/ui/search_ui.h"
#include "study/passages/ui/setranges_ui.h"
#include "study/search/ui/wordwheel_ui.h"
#include "support/formtests.h"
#include "support/kjvmodules.h"
#include "support/kjvwindow.h"
#include "support/smallapocrypha.h"
#include "support/testmain.h"
#include "support/toolrun.h"

namespace {

using vrntest::Pump;

void Shot(QWidget& w, const char* name) {
  const QImage image = w.grab().toImage();
  ASSERT_FALSE(image.isNull());
  const QRgb background = image.pixel(2, 2);
  int differing = 0;
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2) differing += image.pixel(x, y) != background;
  EXPECT_GT(differing, 300) << name << " looks blank";
  EXPECT_TRUE(image.save(QString::fromStdString(vrntest::ScreenshotFolder("searchui") + name)));
}

// Runs each dialog through the script of its objectName; a dialog without one, and every
// box, is rejected.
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

TVerseListArray Verses(const TVerseListArray& list) {
  if (list.empty() || list[0] < 0 || static_cast<std::size_t>(list[0]) >= list.size()) return {};
  return TVerseListArray(list.begin(), list.begin() + 1 + list[0]);
}

std::vector<TMdiChild*> Windows(TFormId kind) {
  std::vector<TMdiChild*> all;
  int cursor = 0;
  for (TMdiChild* c = nullptr; GetChild(cursor, c);)
    if (c->f.FormId == kind) all.push_back(c);
  return all;
}

class SearchWindowsKjv : public vrntest::KjvWindowTest {
 protected:
  static void SetUpTestSuite() { vrntest::BothKjv(); }

  Script script;

  void SetUp() override {
    KjvWindowTest::SetUp();
    const vrntest::KjvPair& both = vrntest::BothKjv();
    ASSERT_TRUE(AddVersions({{"KJV", both.plain}, {"KJVS", both.strongs}}));
    ASSERT_TRUE(LoadWindowMessages(
        "Messages.SW", {93, 94, 145, 290, 291},
        {{11, {"All OldTestament NewTestament"}},
         {90, {"Invalid Search Range", "The range %1 is not a valid verse range."}},
         {226, {"Search for a Phrase", "Search &text:", "&Word search", "&Phrase search", "Open a &new window",
                "Search &range:", "&Modules to search:", "Set &Range", "Search for Words",
                "Search m&ultiple modules", "&Select...", "Only verses in my &verse list", "Select &All", "C&lear",
                "Show &Bibles only", "Show alternate &versions"}},
         {250, {"Set Starting and Ending Range", "From &Book", "C&hapter", "&Verse", "&To Book", "Cha&pter",
                "V&erse", "&Whole Bible", "&Old Testament", "&New Testament"}},
         {269, {"Word Wheel", "Choose or type a &replacement word:"}}}));
    InitialKeyRtns();
    gVerseList.clear();
    for (TInt h = 0; h < gBibleCtl->Count; ++h) gBibleCtl->States[h].ModuleSelected = true;
    OpenWindow(&script,
               {.fixedFont = true,
                .install =
                    [] {
                      InstallDispNote();
                      InstallSearchForms();
                    }},
               [this](TMdiForm& f) {
                 // The search range and status line reach the window as they do in the program.
                 recordedShell_ = plat::hooksShell().mainShell;
                 plat::hooksShell().mainShell = &f;
                 f.f.ProcessMessagesFlag = true;
               });
  }
  void TearDown() override {
    if (form) {
      MdiCloseAll();
      Pump();
      plat::hooksShell().mainShell = recordedShell_;
    }
    window.Close();
    gVerseList.clear();
    RemoveSearchForms();
    RemoveDispNote();
    KeyEnd();
    KjvWindowTest::TearDown();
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
    Pump(100);
  }
  plat::MainWindowShell* recordedShell_ = nullptr;
  TVerseListArray Engine(bool word, const std::string& query, TInt first, TInt last, TNotePtr module = 0) {
    gSearch.RangeStart = first;
    gSearch.RangeEnd = last;
    TVerseListArray list(1, 0);
    const int r = word ? SearchWd(5, module, gDisplayOptions, query, list)
                       : SearchPh(5, module, gDisplayOptions, query, list);
    EXPECT_EQ(r, 0) << query;
    return Verses(list);
  }
};

TEST_F(SearchWindowsKjv, EachSearchOpensAWindowHoldingTheEnginesList) {
  form->f.NewWindowFlg = true;  // one window per search
  Search("love", true);
  auto windows = Windows(ctSCH);
  ASSERT_EQ(windows.size(), 1u) << ::testing::PrintToString(script.shown);
  const TVerseListArray love = Engine(true, "love", 1, 31102);
  EXPECT_GT(love[0], 100);
  EXPECT_EQ(Verses(windows[0]->f.VerseList), love);
  EXPECT_EQ(windows[0]->f.NoteType, 5);
  EXPECT_EQ(windows[0]->f.NotePtr, 0);
  EXPECT_EQ(form->f.SearchModules, (TStringList{"KJV"}));
  EXPECT_EQ(KeyEntries(0).front(), "love");
  vrntest::SaveFormPicture(*form, vrntest::ScreenshotFolder("searchui"), "search-window");

  Search("in the beginning", false);
  windows = Windows(ctSCH);
  ASSERT_EQ(windows.size(), 2u);
  const TVerseListArray phrase = Engine(false, "in the beginning", 1, 31102);
  EXPECT_GE(phrase[0], 2);
  EXPECT_EQ(Verses(windows[1]->f.VerseList), phrase);

  // The third keyword of message 11: the New Testament.
  Search("lov*", true, "New");
  windows = Windows(ctSCH);
  ASSERT_EQ(windows.size(), 3u);
  TInt first = 0, last = 0;
  ASSERT_TRUE(SearchRg(5, 0, "New", "All OldTestament NewTestament", first, last));
  const TVerseListArray nt = Engine(true, "lov*", first, last);
  ASSERT_GT(nt[0], 0);
  EXPECT_EQ(Verses(windows[2]->f.VerseList), nt);
  EXPECT_GE(nt[1], first);
  EXPECT_LE(nt[static_cast<std::size_t>(nt[0])], last);
  EXPECT_TRUE(hooks.messages.shown.empty()) << hooks.messages.shown.front().text;
}

TEST_F(SearchWindowsKjv, ASecondSearchReusesTheWindowWithTheFirstInItsHistory) {
  form->f.NewWindowFlg = false;
  Search("love", true);
  Search("faith", true);
  const auto windows = Windows(ctSCH);
  ASSERT_EQ(windows.size(), 1u);
  const TMdiChild& c = *windows[0];
  EXPECT_EQ(Verses(c.f.VerseList), Engine(true, "faith", 1, 31102));
  ASSERT_EQ(c.f.NoteStack.size(), 1u);
  EXPECT_EQ(Verses(c.f.NoteStack[0].VerseList), Engine(true, "love", 1, 31102));
  EXPECT_EQ(c.f.NoteStack[0].FormId, ctSCH);

  // The dialog's new-window box set: the next result gets a window of its own.
  script.steps["Search"] = [](QDialog& d) {
    auto& s = static_cast<Srch::TSearch&>(d);
    EXPECT_FALSE(s.SchWindow->isChecked());
    s.SchWindow->setChecked(true);
    s.DLText->setEditText("hope");
    s.CmdOK->click();
  };
  ShowSearchDialog(true);
  Pump(100);
  ASSERT_EQ(Windows(ctSCH).size(), 2u);
  EXPECT_TRUE(form->f.NewWindowFlg);
  EXPECT_EQ(c.f.NoteStack.size(), 1u);
}

TEST_F(SearchWindowsKjv, TwoModulesFillOneWindowWhoseHistoryHoldsTheFirst) {
  form->f.SearchModules = {"KJV", "KJVS"};
  bool closed = false;
  script.steps["Search"] = [&](QDialog& d) {
    auto& s = static_cast<Srch::TSearch&>(d);
    EXPECT_TRUE(s.MultiDataBaseSearch->isChecked());
    ASSERT_EQ(s.DLSearchdataBase->count(), 2);
    EXPECT_TRUE(s.DLSearchdataBase->Checked(0));
    EXPECT_TRUE(s.DLSearchdataBase->Checked(1));
    s.WordSearch->click();
    Shot(s, "search.png");
    s.DLText->setEditText("love");
    s.CmdOK->click();
    closed = !s.isVisible();
  };
  ShowSearchDialog(true);
  Pump(100);
  EXPECT_TRUE(closed);
  const auto windows = Windows(ctSCH);
  ASSERT_EQ(windows.size(), 1u);
  const TMdiChild& c = *windows[0];
  EXPECT_EQ(c.f.NotePtr, 1);
  EXPECT_EQ(Verses(c.f.VerseList), Engine(true, "love", 1, 31102, 1));
  ASSERT_EQ(c.f.NoteStack.size(), 1u);
  EXPECT_EQ(c.f.NoteStack[0].NotePtr, 0);
  EXPECT_EQ(Verses(c.f.NoteStack[0].VerseList), Engine(true, "love", 1, 31102, 0));
  EXPECT_EQ(form->f.SearchModules, (TStringList{"KJV", "KJVS"}));
}

TEST_F(SearchWindowsKjv, TheWordWheelCorrectsTheQueryOfARealWindow) {
  std::vector<std::string> listed;
  script.steps["WordWheel"] = [&](QDialog& d) {
    auto& w = static_cast<TWordWheel&>(d);
    for (int i = 0; i < w.WWList->count(); ++i) listed.push_back(w.WWList->item(i)->text().toStdString());
    Shot(w, "wordwheel.png");
    const auto found = w.WWList->findItems("love", Qt::MatchFixedString);
    ASSERT_EQ(found.size(), 1);
    emit w.WWList->itemDoubleClicked(found.front());
  };
  Search("lovve", true);
  // The lister's first call only places it at the first letter: no word of the list.
  std::vector<std::string> walk;
  std::string word = "lovve";
  ASSERT_EQ(WordSX(5, 0, word, true), 0);
  while (WordSX(5, 0, word, false) == 0) walk.push_back(word);
  EXPECT_EQ(listed, walk);
  EXPECT_GE(listed.size(), 2u);
  const auto windows = Windows(ctSCH);
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(Verses(windows[0]->f.VerseList), Engine(true, "love", 1, 31102));
  EXPECT_EQ(form->f.SearchText, "Love");
  EXPECT_EQ(KeyEntries(0), (TStringList{"lovve", "Love"}));
  EXPECT_EQ(script.shown, (std::vector<std::string>{"Search", "WordWheel"}));
}

TEST_F(SearchWindowsKjv, APassageWindowsSelectionUnder40CharactersIsTheSearchText) {
  ChildWindows().TB_Text(RefToVrs(5, 0, "John 3:16"), 0, {}, 0);
  Pump(100);
  const auto passages = Windows(ctVSN);
  ASSERT_EQ(passages.size(), 1u);
  TMdiChild& c = *passages[0];
  const std::string text = c.MWPBox->toPlainText().toStdString();
  const int at = c.MWPBox->findText("For God so loved", 0, -1);
  ASSERT_GE(at, 0) << text;
  std::string shown;
  script.steps["Search"] = [&](QDialog& d) { shown = static_cast<Srch::TSearch&>(d).DLText->currentText().toStdString(); };
  const struct {
    int length;
    bool taken;
  } cases[] = {{39, true}, {40, false}, {5, true}};
  for (const auto& k : cases) {
    c.MWPBox->setSelection(at, k.length);
    const std::string selected = c.MWPBox->selText();
    ASSERT_EQ(static_cast<int>(selected.size()), k.length);
    shown = "-";
    ShowSearchDialog(true);
    EXPECT_EQ(shown, k.taken ? selected : std::string()) << k.length;
  }
}

// The range dialog from the search dialog, over a version of its own books catalogued with
// each module code that keeps its own books (non-standard Bible, Apocrypha, Koran).
TEST_F(SearchWindowsKjv, TheRangeDialogOnAVersionOfItsOwnBooks) {
  const std::string folder = vrntest::BuildSmallApocrypha(sandbox.root());
  ASSERT_FALSE(folder.empty()) << vrntest::KjvReadFile(sandbox.root() + "apc/build.txt");
  form->f.SearchBiblesOnly = false;
  for (const std::uint8_t code : {std::uint8_t{11}, std::uint8_t{1}, std::uint8_t{14}}) {
    SCOPED_TRACE(static_cast<int>(code));
    const TInt h = Add("APC" + std::to_string(code), code, folder, 1);
    gBibleCtl->States[h].ModuleSelected = true;
    const TNotePtr ptr = gBibleCtl->States[h].NotePtr;
    std::vector<std::string> books;
    bool disabled = false;
    std::string rangeBox;
    script.steps["SetRanges"] = [&](QDialog& d) {
      auto& r = static_cast<TSetRanges&>(d);
      EXPECT_EQ(r.Version(), ptr);
      disabled = !r.RangeBible->isEnabled() && !r.RangeOT->isEnabled() && !r.RangeNT->isEnabled();
      for (int i = 0; i < r.FromBook->count(); ++i) books.push_back(r.FromBook->item(i)->text().toStdString());
      if (r.ToBook->count() == 2) r.ToBook->setCurrentRow(1);
      if (code == 11) Shot(r, "setranges.png");
      r.CmdOK->click();
    };
    script.steps["Search"] = [&](QDialog& d) {
      auto& s = static_cast<Srch::TSearch&>(d);
      int row = -1;
      for (int i = 0; i < s.DLSearchdataBase->count(); ++i) {
        s.DLSearchdataBase->SetChecked(i, false);
        if (s.DLSearchdataBase->item(i)->text().startsWith(QString::fromStdString("APC" + std::to_string(code) + " ")))
          row = i;
      }
      ASSERT_GE(row, 0);
      s.DLSearchdataBase->SetChecked(row, true);
      s.DLSearchdataBase->setCurrentRow(row);
      s.SelectModule(row);
      s.CmdSetRange->click();
      rangeBox = s.DLSearchRange->currentText().toStdString();
    };
    ShowSearchDialog(true);
    EXPECT_TRUE(disabled);
    EXPECT_EQ(books, (std::vector<std::string>{"Esdras", "Maccabees"}));
    EXPECT_EQ(rangeBox, "Esd 1:1 - Mac 1:50");  // abbreviations, though the lists show names
    gBibleCtl->States[h].ModuleSelected = false;
  }
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
