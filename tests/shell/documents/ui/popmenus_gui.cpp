// labels: gui popups
// The pop-up menu of real document windows in the main window offscreen, over the whole KJV
// (built once by our tools) catalogued twice, as KJV and KJV2: the items a passage window
// shows and its version sub-menus, alternate versions toggled with the default entry, Show
// Primary Version Only, the carousel (wrap, alone unchanged), VerseList, Xrefs without a
// cross-reference module, the window history, the keys that open the menu, and every shown
// item having a handler. Picture of the open menu in <build>/screenshots/popups/.
#include "shell/documents/ui/popmenus.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPointer>

#include <fstream>
#include <memory>

#include "engine/catalogue/biblectl.h"
#include "engine/links/modresources.h"
#include "engine/text/callayer.h"
#include "foundation/messages/startuplog.h"
#include "foundation/vrntypes.h"
#include "foundation/config/windowtabs.h"
#include "platform/qt/modalrunner.h"
#include "platform/qt/richbox.h"
#include "shell/documents/childwin.h"
#include "shell/documents/htstrings.h"
#include "shell/documents/mdictl.h"
#include "shell/documents/poprtns.h"
#include "shell/documents/ui/mdichild.h"
#include "shell/mainwindow/ui/mdiform.h"
#include "support/kjvwindow.h"
#include "support/formtests.h"
#include "support/testmain.h"

namespace {

using vrntest::Pump;

std::string ShotFolder() { return vrntest::ScreenshotFolder("popups"); }

using RecordingRunner = vrntest::RejectingRunner;

QStringList Shown(const std::vector<QAction*>& items) {
  QStringList out;
  for (QAction* a : items)
    if (a->isVisible() && a->isEnabled()) out << a->text().remove('&');
  return out;
}

class PopMenusKjv : public vrntest::KjvWindowTest {
 protected:
  static void SetUpTestSuite() { vrntest::BothKjv(); }

  RecordingRunner runner;

  void SetUp() override {
    KjvWindowTest::SetUp();
    const vrntest::KjvPair& both = vrntest::BothKjv();
    ASSERT_TRUE(AddVersions({{"KJV", both.plain}, {"KJV2", both.plain}, {"KJVS", both.strongs}}));
    ASSERT_TRUE(SelectVersions({0, 1, 2}));
    ASSERT_TRUE(LoadWindowMessages("Messages.POP", {290, 291, 56}));
    OpenWindow(&runner, {.popMenus = true, .powerUser = true});
    ASSERT_TRUE(LookUpJohn316());
  }
};

TEST_F(PopMenusKjv, APassageWindowsMenuAndItsVersionSubMenus) {
  TMdiChild* c = OpenPassage(john316);
  ASSERT_NE(c, nullptr);
  hooks.messages.shown.clear();
  PopupPopup(*c);
  EXPECT_TRUE(hooks.messages.shown.empty()) << "every shown item has a handler: " << hooks.messages.shown[0].text;
  auto shown = [&](const char* name) { return c->Item(name)->isVisible() && c->Item(name)->isEnabled(); };
  for (const char* name : {"PopMenuNextBook", "PopMenuNextChapter", "PopMenuParagraphMode", "PopMenuAnnotate",
                           "PopMenuVerseList", "PopMenuCopy", "PopMenuRotateCarousel", "PopMenuVrsn", "PopMenuAltVrsn",
                           "PopMenuBookMark", "PopMenuSyncScroll"})
    EXPECT_TRUE(shown(name)) << name;
  for (const char* name : {"PopMenuWordWrap", "PopMenuUser", "PopMenuSearch", "PopMenuLibrary", "PopMenuWordCount",
                           "PopMenuReadContinuously", "PopMenuPaste", "PopMenuThemes", "PopMenuShowPrimaryVersion",
                           "PopMenuGoToBookMark", "PopMenuWindowList", "PopMenuReadCurrentVerse"})
    EXPECT_FALSE(shown(name)) << name;
  EXPECT_FALSE(c->Item("PopMenuMaximizeRestore")->isVisible());
  EXPECT_TRUE(c->Item("PopMenuXrefs")->isVisible());
  EXPECT_FALSE(c->Item("PopMenuXrefs")->isEnabled()) << "no cross-reference module";
  // The window shows KJV, the default version: only the others are offered, in both sub-menus.
  const QStringList others = Shown(c->ItemArrays[paVersions]);
  ASSERT_EQ(others.size(), 2);
  EXPECT_EQ(others[0], "KJV2 - KJV2 title");
  EXPECT_TRUE(others[1].startsWith("KJVS - ")) << others[1].toStdString();
  EXPECT_EQ(Shown(c->ItemArrays[paAltVersions]), others);
  EXPECT_EQ(c->ItemArrays[paVersions][0]->shortcut(), QKeySequence()) << "not a window-tab module yet";
  EXPECT_EQ(c->Item("PopMenuVrsn")->menu()->defaultAction(), nullptr);

  // The menu open over the window.
  c->Popup->popup(c->mapToGlobal(QPoint(40, 40)));
  Pump(150);
  ASSERT_TRUE(c->Popup->isVisible());
  QImage shot = form->grab().toImage();
  {
    QPainter p(&shot);
    p.drawImage(form->mapFromGlobal(c->Popup->pos()), c->Popup->grab().toImage());
  }
  int differing = 0;
  const QRgb corner = shot.pixel(2, shot.height() - 2);
  for (int y = 0; y < shot.height(); y += 4)
    for (int x = 0; x < shot.width(); x += 4) differing += shot.pixel(x, y) != corner;
  EXPECT_GT(differing, 500);
  EXPECT_TRUE(shot.save(QString::fromStdString(ShotFolder() + "passage-popup.png")));
  c->Popup->hide();
}

TEST_F(PopMenusKjv, AlternateVersionsToggleWithTheirDefaultAndThePrimaryVersionAlone) {
  TMdiChild* c = OpenPassage(john316);
  ASSERT_NE(c, nullptr);
  PopupPopup(*c);
  ASSERT_FALSE(c->ItemArrays[paAltVersions].empty());
  QAction* kjv2 = c->ItemArrays[paAltVersions][0];
  kjv2->trigger();
  Pump();
  EXPECT_EQ(c->f.AltVersions, TAltVersion{1});
  PopupPopup(*c);
  kjv2 = c->ItemArrays[paAltVersions][0];
  EXPECT_TRUE(kjv2->isChecked());
  // The click's default mark goes with the refresh that rebuilds the sub-menu.
  EXPECT_EQ(c->Item("PopMenuAltVrsn")->menu()->defaultAction(), nullptr);
  EXPECT_TRUE(c->Item("PopMenuShowPrimaryVersion")->isVisible()) << "with alternates, for a power user";
  EXPECT_TRUE(IsWindowTabModule("KJV2"));
  // A second click takes it away again.
  kjv2->trigger();
  Pump();
  EXPECT_TRUE(c->f.AltVersions.empty());
  PopupPopup(*c);
  EXPECT_FALSE(c->ItemArrays[paAltVersions][0]->isChecked());
  // Show Primary Version Only empties the list.
  c->ItemArrays[paAltVersions][0]->trigger();
  Pump();
  ASSERT_EQ(c->f.AltVersions.size(), 1u);
  ASSERT_TRUE(PopMenuClick(*c, "PopMenuShowPrimaryVersion", c->Item("PopMenuShowPrimaryVersion")));
  EXPECT_TRUE(c->f.AltVersions.empty());
  PopupPopup(*c);
  for (QAction* a : c->ItemArrays[paAltVersions]) EXPECT_FALSE(a->isChecked());
}

TEST_F(PopMenusKjv, VersionSwitchAndTheCarouselWrapAround) {
  TMdiChild* c = OpenPassage(john316);
  ASSERT_NE(c, nullptr);
  PopupPopup(*c);
  ASSERT_FALSE(c->ItemArrays[paVersions].empty());
  c->ItemArrays[paVersions][0]->trigger();
  Pump();
  EXPECT_EQ(c->f.VersionId, 1);
  EXPECT_EQ(c->f.NotePtr, 1);
  // The carousel goes on past the last version to the first (same verse count).
  ASSERT_TRUE(PopMenuClick(*c, "PopMenuRotateCarousel", c->Item("PopMenuRotateCarousel")));
  EXPECT_EQ(c->f.VersionId, 2);
  ASSERT_TRUE(PopMenuClick(*c, "PopMenuRotateCarousel", nullptr));
  EXPECT_EQ(c->f.VersionId, 0);
  ASSERT_TRUE(PopMenuClick(*c, "PopMenuRotateCarousel", nullptr));
  EXPECT_EQ(c->f.VersionId, 1);
  // Alone (the others not selected) the window stays as it is.
  for (TNotePtr p : {0, 2}) {
    ASSERT_TRUE(ctl().FindModuleType(5, p));
    ctl().SetModuleSelected(false);
    ctl().EndAccess();
  }
  ASSERT_TRUE(PopMenuClick(*c, "PopMenuRotateCarousel", nullptr));
  EXPECT_EQ(c->f.VersionId, 1);
  EXPECT_EQ(RotateUpdate(5, 1, 0), 1);
}

TEST_F(PopMenusKjv, VerseListXrefsAndTheHistory) {
  TMdiChild* c = OpenPassage(john316);
  ASSERT_NE(c, nullptr);
  gUserVerseList.clear();
  ASSERT_TRUE(PopMenuClick(*c, "PopMenuVerseList", c->Item("PopMenuVerseList")));
  EXPECT_EQ(gUserVerseList, (TVerseListArray{1, john316}));
  EXPECT_EQ(gVerseList, gUserVerseList);

  hooks.messages.shown.clear();
  ASSERT_TRUE(PopMenuClick(*c, "PopMenuXrefs", c->Item("PopMenuXrefs")));
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_NE(hooks.messages.shown[0].caption.find("No Cross References"), std::string::npos);
  EXPECT_EQ(GetChildCount(), 1);

  // The history: newest first, an entry without caption left out.
  c->f.NoteStack.resize(3);
  c->f.NoteStack[0].CaptionText = "First";
  c->f.NoteStack[2].CaptionText = "Third";
  PopupPopup(*c);
  EXPECT_EQ(Shown(c->ItemArrays[paWindowList]), (QStringList{"Third", "First"}));
  EXPECT_EQ(c->ItemArrays[paWindowList][0]->shortcut(), QKeySequence("Ctrl+Shift+0"));
  EXPECT_TRUE(c->Item("PopMenuWindowList")->isVisible());
}

TEST_F(PopMenusKjv, KeysThatOpenTheMenuAndCtrlA) {
  TMdiChild* c = OpenPassage(john316);
  ASSERT_NE(c, nullptr);
  auto press = [&](int key, Qt::KeyboardModifiers m) {
    QKeyEvent e(QEvent::KeyPress, key, m);
    QApplication::sendEvent(c->MWPBox, &e);
    Pump(50);
  };
  press(Qt::Key_F10, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_FALSE(c->Popup->isVisible());
  press(Qt::Key_F10, Qt::ShiftModifier);
  EXPECT_TRUE(c->Popup->isVisible());
  c->Popup->hide();
  press(Qt::Key_Menu, Qt::ControlModifier);
  EXPECT_TRUE(c->Popup->isVisible());
  c->Popup->hide();
  // Ctrl+A is the window's own maximise: the state stays normal.
  const bool before = c->f.WindowMaximized;
  press(Qt::Key_A, Qt::ControlModifier);
  EXPECT_NE(c->f.WindowMaximized, before);
  EXPECT_EQ(c->WindowState(), TMdiWinState::Normal);
}

TEST_F(PopMenusKjv, StrongsToggledWhileSynchronisedKeepsTheOtherWindows) {
  ChildWindows().TB_Text(john316, 2, {}, 0);
  Pump(100);
  TMdiChild* strongs = LastOpenedChild();
  ASSERT_NE(strongs, nullptr);
  form->f.NewWindowFlg = true;
  ChildWindows().TB_Text(john316 + 40, 0, {}, 0);
  Pump(100);
  TMdiChild* other = LastOpenedChild();
  ASSERT_NE(other, strongs);
  form->SetSyncScrolling(true);
  const bool syncBefore = form->GetSyncScrolling();
  const TInt otherVerse = other->f.NoteNmbr;
  PopupPopup(*strongs);
  ASSERT_TRUE(strongs->Item("PopMenuStrongs")->isVisible()) << "the version has Strong's numbers";
  EXPECT_FALSE(other->Item("PopMenuStrongs")->isVisible());
  strongs->Item("PopMenuStrongs")->trigger();
  Pump(100);
  EXPECT_EQ(strongs->f.DisplayFlags & kDisplayStrongs, kDisplayStrongs);
  EXPECT_TRUE(strongs->Item("PopMenuStrongs")->isChecked());
  EXPECT_EQ(other->f.NoteNmbr, otherVerse) << "the other window keeps its verse";
  EXPECT_EQ(form->GetSyncScrolling(), syncBefore) << "synchronisation back as it was";
  // From the main window (no sender) the bit follows the global option.
  gDisplayOptions = 0;
  ASSERT_TRUE(ChildWindows().RunCommand(strongs, TChildCommand::ToggleStrongs));
  EXPECT_EQ(strongs->f.DisplayFlags & kDisplayStrongs, 0);
}

// Records what it reads; interrupts the window or closes it after a number of verses.
class FakeAudio : public TPopAudio {
 public:
  std::vector<TInt> read;
  QPointer<TMdiChild> window;
  std::size_t interruptAfter = 100, closeAfter = 100;
  bool AudioBibleEnabled() override { return true; }
  bool ReadVerse(TNotePtr, TInt verse, TInt&) override {
    read.push_back(verse);
    if (!window) return true;
    if (read.size() >= interruptAfter) window->f.AudioInterrupt = true;
    if (read.size() >= closeAfter) {
      window->SubWindow()->close();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
  }
};

TEST_F(PopMenusKjv, ReadingOverAFakeAudioBible) {
  FakeAudio audio;
  PopAudio() = &audio;
  TMdiChild* c = OpenPassage(john316);
  ASSERT_NE(c, nullptr);
  audio.window = c;
  PopupPopup(*c);
  EXPECT_TRUE(c->Item("PopMenuReadCurrentVerse")->isVisible());
  EXPECT_TRUE(c->Item("PopMenuStartReadingFromCurrentVerse")->isVisible());
  EXPECT_FALSE(c->Item("PopMenuReadContinuously")->isVisible()) << "a passage reads on by itself";
  // The main window's command reaches the shown item; a hidden one is refused.
  ASSERT_TRUE(ChildWindows().RunCommand(c, TChildCommand::ReadCurrentVerse));
  EXPECT_EQ(audio.read, std::vector<TInt>{john316});
  EXPECT_FALSE(ChildWindows().RunCommand(c, TChildCommand::ToggleStrongs)) << "the KJV has no Strong's numbers";
  EXPECT_FALSE(ChildWindows().RunCommand(c, TChildCommand::CrossReferences)) << "no cross-reference module";
  audio.read.clear();
  // A passage reads from the verse at the caret on.
  audio.interruptAfter = 3;
  ASSERT_TRUE(PopMenuClick(*c, "PopMenuStartReadingFromCurrentVerse", c->Item("PopMenuStartReadingFromCurrentVerse")));
  EXPECT_EQ(audio.read, (std::vector<TInt>{john316, john316 + 1, john316 + 2}));
  EXPECT_FALSE(c->f.AudioBusy);

  // As a verse list: Start Reading stops after the last entry, Read Continuously starts again.
  c->f.FormId = ctXRF;
  c->f.SrchIndexLow = 1;
  c->f.VerseList = {3, 10, 20, 30};
  c->f.MwpCntrl.CaretPos = 0;  // reading the passage moved the caret on with the verses
  audio.read.clear();
  audio.interruptAfter = 100;
  ASSERT_TRUE(PopMenuClick(*c, "PopMenuStartReadingFromCurrentVerse", c->Item("PopMenuStartReadingFromCurrentVerse")));
  EXPECT_EQ(audio.read, (std::vector<TInt>{10, 20, 30}));
  audio.read.clear();
  audio.interruptAfter = 5;
  c->f.MwpCntrl.CaretPos = 0;
  ASSERT_TRUE(PopMenuClick(*c, "PopMenuReadContinuously", c->Item("PopMenuReadContinuously")));
  EXPECT_EQ(audio.read, (std::vector<TInt>{10, 20, 30, 10, 20}));
  // An empty list reads nothing, also continuously.
  c->f.VerseList = {0};
  audio.read.clear();
  ASSERT_TRUE(PopMenuClick(*c, "PopMenuReadContinuously", nullptr));
  EXPECT_TRUE(audio.read.empty());
  EXPECT_FALSE(c->f.AudioBusy);
  // The window closing while it reads ends the loop.
  c->f.VerseList = {3, 10, 20, 30};
  audio.read.clear();
  audio.interruptAfter = 100;
  audio.closeAfter = 2;
  PopMenuClick(*c, "PopMenuReadContinuously", nullptr);
  Pump();
  EXPECT_EQ(audio.read.size(), 2u);
  EXPECT_TRUE(audio.window.isNull());
  ResetPopAudio();
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
