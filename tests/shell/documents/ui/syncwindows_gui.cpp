// labels: gui display
// Real passage windows in the main window offscreen, over the whole plain and Strong's KJV
// (built once by our tools) and a small non-standard Bible compiled from a TSV fixture:
// synchronised scrolling between them (both switches, the non-standard Bible left out either
// way, the main window's switch and focus restored), the Sync Scrolling item turning the main
// window's switch on, the version tabs switching a window in place and wrapping into rows, and
// double clicks on a verse reference and on a Strong's number reaching the openers. Pictures
// in <build>/screenshots/syncwindows/.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QScrollBar>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/catalogue/biblectl.h"
#include "engine/links/modresources.h"
#include "engine/text/callayer.h"
#include "foundation/vrntypes.h"
#include "foundation/config/windowtabs.h"
#include "platform/qt/modalrunner.h"
#include "platform/qt/richbox.h"
#include "shell/documents/childwin.h"
#include "shell/documents/htstrings.h"
#include "shell/documents/mdictl.h"
#include "shell/mainwindow/menus.h"
#include "shell/documents/poprtns.h"
#include "shell/documents/ui/mdichild.h"
#include "shell/mainwindow/ui/mdiform.h"
#include "shell/documents/ui/mdisync.h"
#include "shell/documents/ui/mwpbox_ui.h"
#include "shell/documents/ui/popmenus.h"
#include "shell/documents/ui/tabstrip.h"
#include "support/formtests.h"
#include "support/kjvmodules.h"
#include "support/kjvwindow.h"
#include "support/testmain.h"

namespace {

using vrntest::Pump;

std::string ShotFolder() { return vrntest::ScreenshotFolder("syncwindows"); }

using RejectingRunner = vrntest::RejectingRunner;

// The openers the double click reaches, recorded; nothing else is asked of it meanwhile.
class RecordingOpeners : public TChildWindows {
 public:
  struct Note {
    TNoteType noteType;
    TNotePtr notePtr;
    TInt entry;
  };
  std::vector<Note> notes;
  std::vector<Note> edits;
  bool TB_Note(const std::string&, TNoteType noteType, TNotePtr notePtr, TInt entry, const std::string&,
               bool) override {
    notes.push_back({noteType, notePtr, entry});
    return true;
  }
  void TB_Edit(int, TNoteType noteType, TNotePtr notePtr, TInt entry, const std::string&, int) override {
    edits.push_back({noteType, notePtr, entry});
  }
};

// A non-standard Bible of its own numbering: Genesis 1 and 2 only (31 and 25 verses, so its
// verse numbers are those of the standard Bible's first 56), drawn from 400 made-up words
// (the compiler wants more than 253 distinct ones); the fixture's TSV through tsv2vrn, its
// module code changed and its book table added in the control file, compiled by vrn-tools.
vrntest::KjvModule BuildNonStandardBible(const vrntest::KjvPlaces& places, const std::string& root) {
  namespace fs = std::filesystem;
  vrntest::KjvModule m;
  m.name = "NSB";
  const std::string base = root + "NSB/";
  m.tsv = base + "nsb.tsv";
  m.source = base + "src/";
  m.control = base + "ctl/";
  m.work = base + "work/";
  m.user = base + "user/";
  m.folder = base + "NSB/";
  m.log = base + "build.txt";
  for (const std::string& d : {m.source, m.control, m.work, m.user, m.folder}) fs::create_directories(d);
  {
    std::ofstream tsv(m.tsv, std::ios::binary);
    unsigned r = 7;
    auto next = [&r](unsigned n) {
      r = r * 1103515245u + 12345u;
      return (r >> 8) % n;
    };
    for (const auto& [chapter, verses] : {std::pair{1, 31}, std::pair{2, 25}})
      for (int v = 1; v <= verses; ++v) {
        tsv << "1\tGen\t" << chapter << "\t" << v << "\t";
        const unsigned words = 8 + next(6);
        for (unsigned i = 0; i < words; ++i) {
          const unsigned w = next(400);
          std::string word = {static_cast<char>('a' + w % 20), static_cast<char>('a' + w / 20), 'x'};
          if (i == 0) word[0] = static_cast<char>(word[0] - 'a' + 'A');
          tsv << (i ? " " : "") << word;
        }
        tsv << ".\n";
      }
  }
  if (vrntest::RunWithOutput({places.tools + "/tsv2vrn", m.tsv, m.source, m.control, "NSB"}, base + "convert.txt",
                             true) != 0) {
    m.failure = "tsv2vrn: " + vrntest::KjvReadFile(base + "convert.txt");
    return m;
  }
  const std::string def = m.control + "NSB.def";
  std::string text = vrntest::KjvReadFile(def);
  const std::string from = "ModuleCode Bible\r\n";
  const std::size_t at = text.find(from);
  if (at == std::string::npos) {
    m.failure = "no module code in " + def;
    return m;
  }
  text.replace(at, from.size(), "ModuleCode NonStdBible\r\n");
  text += "NumberOfBooks 1 NumberOfChapters 2 NumberOfVerses 56\r\nDefineContents\r\nGenesis Ge 2 56\r\n31 25\r\n";
  std::ofstream(def, std::ios::binary | std::ios::trunc) << text;
  vrntest::CompileKjv(places, m);
  return m;
}

class SyncWindows : public vrntest::KjvWindowTest {
 protected:
  static void SetUpTestSuite() {
    vrntest::BothKjv();
    if (!built_) built_ = std::make_unique<Built>();
  }
  static void TearDownTestSuite() { built_.reset(); }

  RejectingRunner runner;
  TNotePtr kjv = 0, kjvs = 1, nsb = 2;
  TInt rom58 = 0, gen11 = 0;

  void SetUp() override {
    KjvWindowTest::SetUp();
    const vrntest::KjvPair& both = vrntest::BothKjv();
    ASSERT_TRUE(AddVersions({{"KJV", both.plain}, {"KJVS", both.strongs}}));
    ASSERT_TRUE(built_->nsb.failure.empty()) << built_->nsb.failure;
    ASSERT_EQ(Add("NSB", 1, built_->nsb.folder, 1), nsb);
    ASSERT_TRUE(SelectVersions({kjv, kjvs, nsb}));
    ASSERT_TRUE(LoadWindowMessages("Messages.SYN", {290, 291}));
    OpenWindow(&runner, {.popMenus = true, .powerUser = true}, [&](TMdiForm&) {
      MenuInit();  // the main window's Synchronise Scrolling is a menu check
      form->f.NewWindowFlg = true;  // every opener makes a window of its own
      form->f.WindowMode = 0;
    });
    form->SetSyncScrolling(true);
    ASSERT_TRUE(LookUpJohn316());
    rom58 = RefToVrs(5, kjv, "Rom 5:8");
    gen11 = RefToVrs(5, kjv, "Gen 1:1");
    ASSERT_GT(rom58, john316);
  }

  TMdiChild* Open(TNotePtr version, TInt verse) {
    TMdiChild* c = OpenPassage(verse, version);
    EXPECT_NE(c, nullptr);
    if (c) {
      EXPECT_EQ(c->f.VersionId, version);
    }
    return c;
  }

  static void Click(QWidget& w, QPoint at, bool twice = false) {
    QMouseEvent press(QEvent::MouseButtonPress, at, w.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&w, &release);
    (void)twice;
  }

 private:
  struct Built {
    vrntest::Sandbox box;
    vrntest::KjvModule nsb = BuildNonStandardBible(vrntest::KjvPlacesOfThisBuild(), box.root());
  };
  static inline std::unique_ptr<Built> built_;
};

// Who follows whom: the plain and the Strong's KJV follow each other when both switches are
// on; either switch off, or either window's own, and nobody moves; the non-standard Bible
// (whose verse numbers in Genesis 1-2 are the standard ones, so following would be visible)
// neither drives nor follows. After every pass the main window's switch is as it was and the
// focus hook is back.
TEST_F(SyncWindows, PlainAndStrongsFollowEachOtherTheNonStandardBibleNeither) {
  const TInt gen15 = RefToVrs(5, kjv, "Gen 1:5"), gen23 = RefToVrs(5, kjv, "Gen 2:3");
  ASSERT_EQ(gen23, 34);
  TMdiChild* plain = Open(kjv, john316);
  TMdiChild* strongs = Open(kjvs, gen11);
  TMdiChild* other = Open(nsb, 10);
  ASSERT_TRUE(plain && strongs && other);
  ASSERT_EQ(GetChildCount(), 3);
  ASSERT_EQ(strongs->CurrentVerse(), gen11);
  ASSERT_EQ(other->CurrentVerse(), 10);

  struct Case {
    const char* what;
    bool mainOn, driverOn, followerOn;
    bool follows;
  } cases[] = {
      {"both switches on", true, true, true, true},
      {"main window's off", false, true, true, false},
      {"driver's own off", true, false, true, false},
      {"follower's own off", true, true, false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const TInt before = strongs->CurrentVerse();
    const TInt target = before == gen23 ? gen15 : gen23;
    form->SetSyncScrolling(k.mainOn);
    plain->SetSyncScrolling(k.driverOn);
    strongs->SetSyncScrolling(k.followerOn);
    other->SetSyncScrolling(true);
    MdiSync(*plain, target);
    Pump();
    EXPECT_EQ(strongs->CurrentVerse(), k.follows ? target : before);
    EXPECT_EQ(other->CurrentVerse(), 10) << "a non-standard Bible does not follow";
    EXPECT_EQ(form->GetSyncScrolling(), k.mainOn);
    EXPECT_FALSE(MdiSyncFocusBlocked());
    EXPECT_FALSE(static_cast<bool>(MwpBoxHooks().FocusChangesAllowed));
  }
  form->SetSyncScrolling(true);
  plain->SetSyncScrolling(true);
  strongs->SetSyncScrolling(true);

  // The Strong's window drives the plain one.
  MdiSync(*strongs, gen15);
  Pump();
  EXPECT_EQ(plain->CurrentVerse(), gen15);
  EXPECT_EQ(plain->f.VersionId, kjv) << "the follower keeps its version";
  EXPECT_EQ(other->CurrentVerse(), 10);

  // The non-standard Bible drives nobody.
  const TInt strongsBefore = strongs->CurrentVerse();
  MdiSync(*other, gen23);
  Pump();
  EXPECT_EQ(plain->CurrentVerse(), gen15);
  EXPECT_EQ(strongs->CurrentVerse(), strongsBefore);
  EXPECT_TRUE(form->GetSyncScrolling());

  // A move of the window's own: Right takes the plain window one verse on, the Strong's one
  // follows, the non-standard Bible stays.
  plain->activateWindow();
  vrntest::Press(*plain->MWPBox, Qt::Key_Right);
  Pump();
  EXPECT_EQ(plain->CurrentVerse(), gen15 + 1);
  EXPECT_EQ(strongs->CurrentVerse(), gen15 + 1);
  EXPECT_EQ(other->CurrentVerse(), 10);
  Pump(400);  // the windows repaint once their refresh timers ran
  vrntest::SaveFormPicture(*form, ShotFolder(), "synchronised");
}

// The window's own switch: off shows "~" after the caption; turned on by its item while the
// main window's is off, it turns that on as well; turned off, the main window's stays.
TEST_F(SyncWindows, SyncScrollingItemTurnsTheMainWindowsSwitchOn) {
  TMdiChild* c = Open(kjv, john316);
  ASSERT_NE(c, nullptr);
  c->SetSyncScrolling(false);
  EXPECT_TRUE(c->windowTitle().endsWith("~")) << c->windowTitle().toStdString();
  form->SetSyncScrolling(false);
  PopMenuClick(*c, "PopMenuSyncScroll", nullptr);
  EXPECT_TRUE(c->GetSyncScrolling());
  EXPECT_TRUE(form->GetSyncScrolling());
  EXPECT_FALSE(c->windowTitle().endsWith("~")) << c->windowTitle().toStdString();
  PopMenuClick(*c, "PopMenuSyncScroll", nullptr);
  EXPECT_FALSE(c->GetSyncScrolling());
  EXPECT_TRUE(form->GetSyncScrolling());
  // The menu's own click has toggled the check before the handler runs.
  QAction* item = c->Item("PopMenuSyncScroll");
  form->SetSyncScrolling(false);
  item->setChecked(true);
  PopMenuClick(*c, "PopMenuSyncScroll", item);
  EXPECT_TRUE(c->GetSyncScrolling());
  EXPECT_TRUE(form->GetSyncScrolling());
}

// Two version tabs: a click on the other tab shows that version in the same window, at the
// same verse, and the tab of the version shown is the current one. With multi-line tabs the
// strip of a narrow window wraps into two rows and the layout gives it both.
TEST_F(SyncWindows, VersionTabsSwitchInPlaceAndWrapIntoRows) {
  form->f.ShowTabs = true;
  AddWindowTabModule("KJV", false);
  AddWindowTabModule("KJVS", false);
  TMdiChild* c = Open(kjv, john316);
  ASSERT_NE(c, nullptr);
  c->FormRefresh(-1);
  Pump();
  TTabStrip* tabs = c->TabControl;
  ASSERT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->tabText(0), "KJV");
  EXPECT_EQ(tabs->tabText(1), "KJVS");
  EXPECT_EQ(tabs->currentIndex(), 0);
  EXPECT_FALSE(c->TabControlPanel->isHidden());
  vrntest::SaveFormPicture(*form, ShotFolder(), "tabs-kjv");

  // The versions the window may switch to: the Strong's KJV, never the non-standard Bible.
  QStringList listed;
  for (QAction* a : c->ItemArrays[paVersions])
    if (a->isVisible() && a->isEnabled()) listed << a->text().remove('&');
  ASSERT_EQ(listed.size(), 1) << listed.join(", ").toStdString();
  EXPECT_TRUE(listed[0].startsWith("KJVS")) << listed[0].toStdString();

  // The Strong's KJV shown as an alternate too: once it is the primary version it is no
  // alternate any more.
  c->f.AltVersions = {kjvs};
  Click(*tabs, tabs->tabRect(1).center());
  Pump();
  EXPECT_TRUE(c->f.AltVersions.empty());
  EXPECT_EQ(GetChildCount(), 1) << "switched in place";
  EXPECT_EQ(LastOpenedChild(), c);
  EXPECT_EQ(c->f.VersionId, kjvs);
  EXPECT_EQ(c->f.NotePtr, kjvs);
  EXPECT_EQ(c->CurrentVerse(), john316);
  EXPECT_NE(c->f.CaptionText.find("KJVS"), std::string::npos) << c->f.CaptionText;
  ASSERT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->tabText(tabs->currentIndex()), "KJVS");
  EXPECT_EQ(c->f.TabIndex, tabs->currentIndex());
  // The tab left keeps the offset of its first visible line.
  EXPECT_TRUE(tabs->tabData(0).isValid());

  Click(*tabs, tabs->tabRect(0).center());
  Pump();
  EXPECT_EQ(c->f.VersionId, kjv);
  EXPECT_EQ(tabs->tabText(tabs->currentIndex()), "KJV");

  // Multi-line tabs in a narrow window: two rows, and the box below both.
  form->f.MultiLineTabs = true;
  ChildWindows().ApplyPreferences(c, true, true, true);
  const int narrow = tabs->tabRect(0).width() + tabs->tabRect(1).width() / 2;
  c->SubWindow()->resize(narrow + (c->SubWindow()->width() - c->width()) + c->VScrollBar->width(), 300);
  Pump();
  c->FormControls_Resize();
  EXPECT_EQ(tabs->rowsFor(c->width()), 2);
  EXPECT_EQ(c->f.TabHeight, tabs->rowHeight());
  EXPECT_EQ(c->TabControlPanel->height(), 2 * c->f.TabHeight);
  EXPECT_EQ(c->MWPBox->geometry().top(), c->TabControlPanel->height());
  EXPECT_EQ(tabs->tabRect(1).top(), tabs->rowHeight()) << "the second tab on the second row";
  vrntest::SaveFormPicture(*c->SubWindow(), ShotFolder(), "tabs-two-rows");
  // One row again without multi-line tabs.
  ChildWindows().ApplyPreferences(c, true, false, true);
  c->FormControls_Resize();
  EXPECT_EQ(tabs->rowsFor(c->width()), 1);
  EXPECT_EQ(c->TabControlPanel->height(), c->f.TabHeight);
}

// Double clicks: on the verse's reference the note of the verse is opened in the default
// notes module (none at first, so no editor either), or the editor on a new note once an
// editable notes module without a note for the verse is the default; on a Strong's number in
// angle brackets the number is looked up as a definition directly.
TEST_F(SyncWindows, DoubleClicksReachTheOpeners) {
  ChildWindows().TB_Text(john316, kjvs, {}, kDisplayStrongs);
  Pump(100);
  TMdiChild* c = LastOpenedChild();
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->f.VersionId, kjvs);
  RecordingOpeners openers;
  TChildWindows* real = &ChildWindows();
  SetChildWindows(&openers);
  struct Restore {
    TChildWindows* real;
    ~Restore() { SetChildWindows(real); }
  } restore{real};

  const QString text = c->MWPBox->modelText();
  // The current verse's paragraph starts at the caret; its reference is its first word.
  const int start = c->MWPBox->selStart();
  const int at = start + 1;
  c->MWPBox->setSelection(at, 0);
  c->f.MwpCntrl.CaretPos = at;
  c->f.MwpCntrl.SelLength = 0;
  c->TxtBoxDblClick();
  ASSERT_EQ(openers.notes.size(), 1u) << text.mid(start, 60).toStdString();
  EXPECT_EQ(openers.notes[0].noteType, 4);
  EXPECT_EQ(openers.notes[0].entry, john316);
  EXPECT_TRUE(openers.edits.empty());

  // With a default notes module that can be edited and has no note for the verse: the editor
  // on a new note.
  ASSERT_GE(Add("MYNOTES", 6, "*", 0), 0);
  ASSERT_TRUE(ctl().FindModule("MYNOTES"));
  const TNotePtr notes = ctl().GetModuleNotePtr();
  ctl().EndAccess();
  ctl().SetModuleDefault(4, notes);
  c->MWPBox->setSelection(at, 0);
  c->f.MwpCntrl.CaretPos = at;
  openers.notes.clear();
  c->TxtBoxDblClick();
  EXPECT_TRUE(openers.notes.empty());
  ASSERT_EQ(openers.edits.size(), 1u);
  EXPECT_EQ(openers.edits[0].noteType, 4);
  EXPECT_EQ(openers.edits[0].notePtr, notes);
  EXPECT_EQ(openers.edits[0].entry, john316);

  // Further into the verse with nothing selected: neither the reference nor a word.
  const int inside = start + 40;
  c->MWPBox->setSelection(inside, 0);
  c->f.MwpCntrl.CaretPos = inside;
  openers.notes.clear();
  openers.edits.clear();
  c->TxtBoxDblClick();
  EXPECT_TRUE(openers.notes.empty());
  EXPECT_TRUE(openers.edits.empty());

  // A Strong's number after "<".
  const int lt = text.indexOf('<', start);
  ASSERT_GT(lt, start) << text.mid(start, 200).toStdString();
  int end = lt + 1;
  while (end < text.size() && text[end].isDigit()) ++end;
  ASSERT_GT(end, lt + 1);
  const TInt number = text.mid(lt + 1, end - lt - 1).toInt();
  c->MWPBox->setSelection(lt + 1, end - lt - 1);
  c->f.MwpCntrl.CaretPos = lt + 1;
  c->f.MwpCntrl.SelLength = end - lt - 1;
  openers.notes.clear();
  c->TxtBoxDblClick();
  ASSERT_EQ(openers.notes.size(), 1u);
  EXPECT_TRUE(openers.notes[0].noteType == 0 || openers.notes[0].noteType == 1) << int(openers.notes[0].noteType);
  EXPECT_EQ(openers.notes[0].entry % 100000, number);
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
