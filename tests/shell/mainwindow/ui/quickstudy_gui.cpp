// labels: gui mainwindow quickstudy
// The Quick Study panel's widgets over a main window's document area, offscreen: every
// control named and laid out, hiding and showing keeping the width, the entry box's Enter on
// the whole KJV (built by our tools) with a recording child-window manager, the history
// combo box, and the libraries and contents tree of a sandbox library module; a screenshot
// of the filled panel under <build>/screenshots/mainwindow/.
#include "shell/mainwindow/ui/quickstudy_ui.h"

#include <gtest/gtest.h>

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include <filesystem>
#include <memory>

#include "engine/text/callayer.h"
#include "foundation/messages/msgs.h"
#include "foundation/vrntypes.h"
#include "shell/documents/childwin.h"
#include "shell/mainwindow/keyrtns.h"
#include "shell/mainwindow/mainstate.h"
#include "shell/mainwindow/ui/keycombo.h"
#include "support/kjvmodules.h"
#include "support/librarysandbox.h"
#include "support/msgfixture.h"
#include "support/references_support.h"
#include "support/testmain.h"

namespace {

std::string ShotFolder() {
  const std::string folder = std::filesystem::current_path().parent_path().string() + "/screenshots/mainwindow/";
  std::filesystem::create_directories(folder);
  return folder;
}

void Pump() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

void Key(QWidget* w, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}

// A main window as the panel sees it: the tool bar, the document area and the status line
// in a column, the panel over the area's left edge.
class Window : public QMainWindow, public TMainWindowHost, public TWinSizeHost {
 public:
  QWidget* client = nullptr;
  QMdiArea* area = nullptr;
  TQuickStudyPanel* panel = nullptr;
  Window() {
    setObjectName("MdiForm");
    client = new QWidget(this);
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QFrame(client);
    bar->setObjectName("ToolBarArea");
    bar->setFrameShape(QFrame::StyledPanel);
    bar->setFixedHeight(42);
    area = new QMdiArea(client);
    auto* status = new QFrame(client);
    status->setObjectName("StatusArea");
    status->setFrameShape(QFrame::StyledPanel);
    status->setFixedHeight(20);
    column->addWidget(bar);
    column->addWidget(area, 1);
    column->addWidget(status);
    setCentralWidget(client);
    panel = new TQuickStudyPanel(client);
    resize(960, 700);
  }
  void CloseWindow() override {}
  int ClientWidth() const override { return client->width(); }
  int WindowWidth() const override { return width(); }
  int WindowHeight() const override { return height(); }
  void PostInitialization() override {}
  void SetBusyCursor(bool) override {}
  void FocusWindow() override {}
  TQuickStudyView* QuickStudy() override { return panel; }
  TWinSizeFacts WinSizeFacts() const override {
    TWinSizeFacts w;
    w.ClientWidth = client->width();
    w.ClientHeight = client->height();
    w.ToolBarShown = w.StatusShown = true;
    w.ToolBarHeight = 42;
    w.StatusHeight = 20;
    w.PanelWidth = f.DictionaryWidth > 0 ? panel->width() : 0;
    return w;
  }
};

class RecordingChildWindows : public TChildWindows {
 public:
  struct Text {
    TInt verse;
    TNotePtr version;
  };
  std::vector<Text> texts;
  void TB_Text(TInt verse, TNotePtr version, const TAltVersion&, std::uint8_t) override {
    texts.push_back({verse, version});
  }
};

// Remembers the entries opened; with dictionaries set it also fills the lists, as the bound
// view will.
class RecordingRoutines : public TDictionaryViewRoutines {
 public:
  std::vector<std::string> opened;
  TStringList dictionaries, items;
  void ShowDictionary(TNoteType& t, TNotePtr, TDictionary& view) override {
    if (dictionaries.empty()) return TDictionaryViewRoutines::ShowDictionary(t, 0, view);
    t = 2;
    view.ModulesBox.Items = dictionaries;
    view.ModulesBox.ItemIndex = static_cast<int>(dictionaries.size()) - 1;
  }
  int ShowDictionaryForModule(TNoteType, TNotePtr, const std::string&, TDictionary& view, TInt&) override {
    if (items.empty()) return -1;
    view.ItemsBox.Items = items;
    view.ItemsBox.ItemIndex = 3;
    view.ScrollBar.Max = static_cast<int>(items.size()) - 1;
    view.ScrollBar.Position = 3;
    return 0;
  }
  void DictionaryExec(TNoteType, TNotePtr, TInt&, TDictionary& view) override { opened.push_back(view.EntryText); }
};

// What both fixtures do around the panel.
struct PanelSetUp {
  Window window;
  RecordingChildWindows windows;
  RecordingRoutines routines;

  void Start(const std::string& messageFolder, vrntest::RecordingHooksExt& ext) {
    TMessageBodies bodies = vrntest::StandardMessageBodies();
    bodies[220] = {"Quick Study", "&Look up:", "&Entries", "&Dictionaries", "Library &Items", "Li&braries", "&Search"};
    ASSERT_EQ(LoadMessages(vrntest::WriteMessageFile(messageFolder + "Messages.QS", vrntest::MessageFileLines(bodies))),
              0);
    ext.mainFields.captions[plat::kCaptionHelp] = "Help";
    InitialKeyRtns();
    ResetQuickStudy();
    MdiForm = &window;
    winSizeHost() = &window;
    SetChildWindows(&windows);
    SetDictionaryViewRoutines(&routines);
    window.show();
    Pump();
    window.f.DeskTopLoaded = true;
    window.f.DictionaryWidth = window.ClientWidth() / 6;
  }
  void Open() {
    QSFormCreateInit();
    ASSERT_TRUE(CreateQuickStudyForm());
    Pump();
  }
  void Stop() {
    QSFormDestroy();
    SetDictionaryViewRoutines(nullptr);
    SetChildWindows(nullptr);
    winSizeHost() = nullptr;
    MdiForm = nullptr;
    ResetQuickStudy();
    KeyEnd();
  }
  QLineEdit* Entry() const { return window.panel->QSDictionaryEntry->lineEdit(); }
  void Type(const std::string& text) {
    window.panel->QSDictionaryEntry->setEditText(QString::fromStdString(text));
    Key(Entry(), Qt::Key_Return);
    Pump();
  }
};

// ---- on the KJV --------------------------------------------------------------------------------

class QuickStudyKjv : public reftest::RefTest {
 protected:
  static void SetUpTestSuite() {
    if (!built_) built_ = std::make_unique<Built>();
  }
  static void TearDownTestSuite() { built_.reset(); }
  PanelSetUp p;

  void SetUp() override {
    RefTest::SetUp();
    ASSERT_TRUE(built_->kjv.failure.empty()) << built_->kjv.failure;
    ASSERT_EQ(Add("KJV", 0, built_->kjv.folder, 1), 0);
    gMainVersion = 0;
    p.Start(sandbox.root(), ext);
    p.Open();
  }
  void TearDown() override {
    p.Stop();
    RefTest::TearDown();
  }

 private:
  struct Built {
    vrntest::Sandbox box;
    vrntest::KjvModule kjv = vrntest::BuildKjv(vrntest::KjvPlacesOfThisBuild(), box.root(), "kjv.tsv", "KJV", false);
  };
  static inline std::unique_ptr<Built> built_;
};

TEST_F(QuickStudyKjv, EveryControlNamedAndLaidOutBelowTheToolBar) {
  TQuickStudyPanel& panel = *p.window.panel;
  EXPECT_EQ(panel.objectName(), "QuickStudy");
  EXPECT_TRUE(panel.isVisible());
  EXPECT_EQ(panel.geometry(), QRect(0, 44, 152, p.window.client->height() - 5 - 42 - 20));
  for (const char* name : {"QSDictionaryEntryLab", "QSDictionaryEntry", "QSCmdSearch", "QSCmdHelp",
                           "QSDictionaryItemsLab", "QSDictionaryItems", "QSDictionaryScrollBar", "QSDictionariesLab",
                           "QSDictionaries", "QSLibraryItemsLab", "QSLibraryItems", "QSLibrariesLab", "QSLibraries"}) {
    QWidget* w = panel.findChild<QWidget*>(name);
    ASSERT_NE(w, nullptr) << name;
    EXPECT_TRUE(w->isVisible()) << name;
    EXPECT_GE(w->geometry().left(), 10) << name;
    EXPECT_LE(w->geometry().right(), 10 + 132 - 1) << name;
    EXPECT_LE(w->geometry().bottom(), panel.height()) << name;
  }
  EXPECT_EQ(panel.QSCmdSearch->geometry(), QRect(10, 60, 61, 25));
  EXPECT_EQ(panel.QSCmdHelp->geometry(), QRect(81, 60, 61, 25));
  EXPECT_EQ(panel.QSCmdSearch->text(), "&Search");
  EXPECT_EQ(panel.QSCmdHelp->text(), "Help");
  EXPECT_EQ(panel.QSLibrariesLab->text(), "Li&braries");
  EXPECT_EQ(panel.QSLibrariesLab->buddy(), panel.QSLibraries);
  EXPECT_FALSE(panel.QSCmdSearch->isEnabled());
  EXPECT_LT(panel.QSDictionaries->geometry().bottom(), panel.QSLibraryItems->geometry().top());
  EXPECT_LT(panel.QSLibraryItems->geometry().bottom(), panel.QSLibraries->geometry().top());
}

TEST_F(QuickStudyKjv, HidingAndShowingRestoreTheWidth) {
  TQuickStudyPanel& panel = *p.window.panel;
  ASSERT_EQ(p.window.f.DictionaryWidth, 160);
  WindowQuickStudyMenuClick();
  Pump();
  EXPECT_FALSE(panel.isVisible());
  EXPECT_EQ(p.window.f.DictionaryWidth, -160);
  WindowQuickStudyMenuClick();
  Pump();
  EXPECT_TRUE(panel.isVisible());
  EXPECT_EQ(p.window.f.DictionaryWidth, 160);
  EXPECT_EQ(panel.width(), 152);
  EXPECT_EQ(panel.QSCmdHelp->geometry(), QRect(81, 60, 61, 25));
}

TEST_F(QuickStudyKjv, EnterOpensTheReferenceOrTheWordAndNothingElse) {
  TQuickStudyPanel& panel = *p.window.panel;
  panel.QSCmdSearch->setEnabled(true);
  p.Type("John 3:16");
  ASSERT_EQ(p.windows.texts.size(), 1u);
  EXPECT_EQ(p.windows.texts[0].verse, 26137);
  EXPECT_EQ(p.windows.texts[0].verse, RefToVrs(5, gMainVersion, "John 3:16"));
  EXPECT_EQ(p.windows.texts[0].version, gMainVersion);
  EXPECT_EQ(panel.QSDictionaryEntry->currentText(), "");
  EXPECT_FALSE(panel.QSCmdSearch->isEnabled());
  EXPECT_TRUE(p.routines.opened.empty());

  // A word is looked up in the panel's dictionary.
  p.window.f.QSDictionaryNoteType = 2;
  p.window.f.QSDictionaryNotePtr = 0;
  p.Type("grace");
  EXPECT_EQ(p.routines.opened, std::vector<std::string>{"grace"});
  EXPECT_EQ(p.windows.texts.size(), 1u);

  p.Type("no such place");
  EXPECT_EQ(p.windows.texts.size(), 1u);
  EXPECT_EQ(p.routines.opened.size(), 1u);
  EXPECT_EQ(panel.QSDictionaryEntry->currentText(), "no such place");

  // Every entry went into history 24 as typed, newest first.
  EXPECT_EQ(KeyEntries(kQuickStudyHistory), (TStringList{"no such place", "grace", "John 3:16"}));
  EXPECT_TRUE(KeyEntries(5).empty());
}

TEST_F(QuickStudyKjv, TheEntryBoxOffersItsHistory) {
  QComboBox* combo = p.window.panel->QSDictionaryEntry;
  int changes = 0;
  QObject::connect(combo, &QComboBox::editTextChanged, [&] { ++changes; });
  KeyPush("John 3:16", kQuickStudyHistory);
  KeyPush("grace", kQuickStudyHistory);
  KeyPop(kQuickStudyHistory);
  combo->setEditText("");
  changes = 0;
  KeyLoadComboBox(combo, kQuickStudyHistory);
  ASSERT_EQ(combo->count(), 2);
  EXPECT_EQ(combo->itemText(0), "grace");
  EXPECT_EQ(combo->itemText(1), "John 3:16");
  EXPECT_EQ(combo->currentText(), "grace");  // an empty box takes the newest
  EXPECT_EQ(combo->lineEdit()->selectedText(), "grace");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(KeyPop(kQuickStudyHistory), "grace");  // the cursors start over

  combo->setEditText("  mercy ");
  KeyLoadComboBox(combo, kQuickStudyHistory);
  EXPECT_EQ(combo->currentText(), "mercy");
  EXPECT_EQ(combo->count(), 2);
}

// ---- on a library sandbox ----------------------------------------------------------------------

class QuickStudyLibrary : public vrntest::LibrarySandbox {
 protected:
  PanelSetUp p;
  std::vector<std::string> followed;

  void SetUp() override {
    LibrarySandbox::SetUp();
    AddStandardModules();
    LibraryHyperText() = [this](const std::string& link, TNoteType, TNotePtr) {
      followed.push_back(link);
      return true;
    };
    p.Start(sandbox.root(), ext);
  }
  void TearDown() override {
    p.Stop();
    ResetLibrary();
    LibrarySandbox::TearDown();
  }
  static QStringList Texts(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
  }
};

TEST_F(QuickStudyLibrary, TheLibraryFillsItsListAndTheTree) {
  p.Open();
  TQuickStudyPanel& panel = *p.window.panel;
  ASSERT_EQ(panel.QSLibraries->count(), 1);
  EXPECT_TRUE(panel.QSLibraries->item(0)->text().startsWith("MyLib - "));
  EXPECT_EQ(panel.QSLibraries->currentRow(), 0);
  EXPECT_EQ(p.window.f.QSLibraryNotePtr, Pointer("MyLib"));
  EXPECT_EQ(p.window.f.QSLibraryNoteType, 2);

  ASSERT_EQ(panel.QSLibraryItems->topLevelItemCount(), 1);
  QTreeWidgetItem* root = panel.QSLibraryItems->topLevelItem(0);
  EXPECT_EQ(root->text(0), "My Library");
  ASSERT_EQ(root->childCount(), 1);
  QTreeWidgetItem* contents = root->child(0);
  EXPECT_EQ(contents->text(0), "Contents");
  ASSERT_EQ(contents->childCount(), 1);  // "Lost" links to a module that is not installed
  QTreeWidgetItem* words = contents->child(0);
  EXPECT_EQ(words->text(0), "Words");
  // The first entry two levels down was shown (its parents opened), then the root chosen.
  EXPECT_TRUE(root->isExpanded());
  EXPECT_TRUE(contents->isExpanded());
  EXPECT_EQ(panel.QSLibraryItems->currentItem(), root);

  // A double click on an entry follows its link; on a heading it closes and opens it.
  panel.QSLibraryItems->setCurrentItem(words);
  emit panel.QSLibraryItems->itemDoubleClicked(words, 0);
  Pump();
  EXPECT_EQ(followed, std::vector<std::string>{"==> Dict1 0"});
  contents = panel.QSLibraryItems->topLevelItem(0)->child(0);
  panel.QSLibraryItems->setCurrentItem(contents);
  emit panel.QSLibraryItems->itemDoubleClicked(contents, 0);
  Pump();
  EXPECT_FALSE(panel.QSLibraryItems->topLevelItem(0)->child(0)->isExpanded());
  EXPECT_EQ(followed.size(), 1u);
}

TEST_F(QuickStudyLibrary, ChoosingAnotherLibraryShowsItsOwnIndexNote) {
  AddTextModule({"YourLib", 19, "Your Library", "Vorlan", {5}, 0, 3,
                 {{3, {"$Library", "Part", "  Hope \\\\==> Topics 6\\\\"}}}});
  AddTextModule({"ALib", 19, "A Library", "Vorlan", {5}, 0, 0,
                 {{0, {"$Library", "First", "  Mercy \\\\==> Topics 5\\\\"}}}});
  p.Open();
  TQuickStudyPanel& panel = *p.window.panel;
  // Sorted, the first library found (MyLib) still the chosen one.
  ASSERT_EQ(panel.QSLibraries->count(), 3);
  EXPECT_TRUE(panel.QSLibraries->item(0)->text().startsWith("ALib - "));
  EXPECT_TRUE(panel.QSLibraries->item(1)->text().startsWith("MyLib - "));
  EXPECT_TRUE(panel.QSLibraries->item(2)->text().startsWith("YourLib - "));
  EXPECT_EQ(panel.QSLibraries->currentRow(), 1);
  EXPECT_EQ(panel.QSLibraryItems->topLevelItem(0)->text(0), "My Library");

  panel.QSLibraries->setCurrentRow(2);
  Pump();
  EXPECT_EQ(p.window.f.QSLibraryAbr, "YourLib");
  EXPECT_EQ(p.window.f.QSLibraryNoteIndex, 3);
  EXPECT_EQ(gBibleCtl->DefaultLibrary, Pointer("YourLib"));
  ASSERT_EQ(panel.QSLibraryItems->topLevelItemCount(), 1);
  QTreeWidgetItem* root = panel.QSLibraryItems->topLevelItem(0);
  EXPECT_EQ(root->text(0), "Your Library");
  ASSERT_EQ(root->childCount(), 1);
  EXPECT_EQ(root->child(0)->text(0), "Part");

  // Updating the list after an install keeps the chosen library.
  QuickStudyUpdateLibraries();
  Pump();
  EXPECT_EQ(panel.QSLibraries->currentRow(), 2);
  EXPECT_EQ(panel.QSLibraryItems->topLevelItem(0)->text(0), "Your Library");
}

TEST_F(QuickStudyLibrary, ScreenshotOfTheFilledPanel) {
  p.routines.dictionaries = {"Dict2 - Church Words", "Dict1 - Bible Words"};
  p.routines.items = {"Abraham", "Abraham, call of", "Abraham the friend", "grace", "mercy"};
  gBibleCtl->DefaultDictionary = Pointer("Dict1");
  KeyPush("grace", kQuickStudyHistory);
  p.Open();
  TQuickStudyPanel& panel = *p.window.panel;
  EXPECT_EQ(Texts(panel.QSDictionaries), (QStringList{"Dict1 - Bible Words", "Dict2 - Church Words"}));
  EXPECT_EQ(panel.QSDictionaries->currentRow(), 0);
  EXPECT_EQ(p.window.f.QSDictionaryAbr, "Dict1");
  EXPECT_EQ(Texts(panel.QSDictionaryItems).size(), 5);
  EXPECT_EQ(panel.QSDictionaryItems->currentRow(), 3);
  EXPECT_EQ(panel.QSDictionaryScrollBar->maximum(), 4);
  EXPECT_EQ(panel.QSDictionaryEntry->currentText(), "grace");

  const QImage image = p.window.grab().toImage();
  ASSERT_FALSE(image.isNull());
  const QImage shot = panel.grab().toImage();
  const QRgb background = shot.pixel(shot.width() / 2, shot.height() - 3);
  int differing = 0;
  for (int y = 0; y < shot.height(); y += 2)
    for (int x = 0; x < shot.width(); x += 2) differing += shot.pixel(x, y) != background;
  EXPECT_GT(differing, 500) << "the panel looks blank";
  EXPECT_TRUE(image.save(QString::fromStdString(ShotFolder() + "quickstudy.png")));

  // Choosing an entry puts it into the entry box; a double click opens it.
  panel.QSDictionaryItems->setCurrentRow(1);
  Pump();
  EXPECT_EQ(panel.QSDictionaryEntry->currentText(), "Abraham, call of");
  emit panel.QSDictionaryItems->itemDoubleClicked(panel.QSDictionaryItems->item(1));
  EXPECT_EQ(p.routines.opened, std::vector<std::string>{"Abraham, call of"});
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
