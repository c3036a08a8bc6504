// labels: gui display childwin
// A real passage window in the main window offscreen, over the whole KJV (built once by our
// tools): the verse and chapter keys and their pop-up items each move once, the window's own
// maximise (Ctrl+A and the sub-window's maximise button) fills the child area in normal state,
// the wheel gives one line per notch, a thumb drag shows the verse in the caption and loads
// once on release, a page at the list's end leaves no echo behind, a key while reading aloud
// only stops the reading, keys with two picture windows open go to one of them once, and Page
// Up in a tall window leaves the verses on screen loaded, no blank trailer in their place.
// Picture in <build>/screenshots/childwindow/.
#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <fstream>
#include <memory>

#include "engine/links/modresources.h"
#include "engine/text/callayer.h"
#include "foundation/vrntypes.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/config/windowtabs.h"
#include "foundation/system/winsys_gui.h"
#include "platform/qt/modalrunner.h"
#include "platform/qt/richbox.h"
#include "shell/documents/childwin.h"
#include "shell/documents/htstrings.h"
#include "shell/documents/mdictl.h"
#include "shell/documents/poprtns.h"
#include "shell/documents/ui/tabstrip.h"
#include "shell/documents/srchxref.h"
#include "shell/mainwindow/winsize.h"
#include "shell/documents/ui/mdichild.h"
#include "shell/mainwindow/ui/mdiform.h"
#include "shell/documents/ui/popmenus.h"
#include "support/formtests.h"
#include "support/kjvwindow.h"
#include "support/testmain.h"

namespace {

using vrntest::Pump;

class RejectingRunner : public plat::ModalRunner {
 public:
  std::vector<std::string> shown;
  int Run(QDialog& d) override {
    shown.push_back(d.objectName().toStdString());
    return 2;
  }
};

void Key(QWidget& target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QApplication::sendEvent(&target, &press);
  Pump(30);
}

class ChildWindowBehaviour : public vrntest::KjvWindowTest {
 protected:
  RejectingRunner runner;

  void SetUp() override {
    KjvWindowTest::SetUp();
    ASSERT_TRUE(AddVersions({{"KJV"}}));
    ASSERT_TRUE(LoadWindowMessages("Messages.CWB", {290, 291}));
    OpenWindow(&runner, {.popMenus = true}, [](TMdiForm& f) {
      f.f.NewWindowFlg = true;
      f.f.WindowMode = 0;
    });
    ASSERT_TRUE(LookUpJohn316());
  }

  // The passage in a window of a fixed size whose text box has the focus.
  TMdiChild* Open(TInt verse) {
    TMdiChild* c = OpenPassage(verse);
    EXPECT_NE(c, nullptr);
    if (c && c->SubWindow()) {
      c->SubWindow()->setGeometry(20, 10, 600, 400);
      Pump(50);
      c->MWPBox->setFocus();
    }
    return c;
  }
  static std::string Ref(TInt verse) {
    std::string reference;
    VrsToRef(5, 0, verse, reference, MdiForm->f.ShortBookNames);
    return reference;
  }
  static TInt Verse(const char* reference) { return RefToVrs(5, 0, reference); }
  static std::string Caption(TMdiChild& c) { return c.f.CaptionText; }

};

// Each way of moving goes exactly once: a key through FormKeyDown, an item through its
// handler, and a key some item has as short cut is no shortcut for Qt (it comes as a key).
TEST_F(ChildWindowBehaviour, VerseAndChapterMovesActOnce) {
  TMdiChild* c = Open(john316);
  ASSERT_NE(c, nullptr);
  struct Step {
    const char* how;
    int key;  // 0: the item
    Qt::KeyboardModifiers modifiers;
    const char* item;
    const char* expected;
  } steps[] = {
      {"Right", Qt::Key_Right, Qt::NoModifier, nullptr, "John 3:17"},
      {"Left", Qt::Key_Left, Qt::NoModifier, nullptr, "John 3:16"},
      {"Next item", 0, Qt::NoModifier, "PopMenuNext", "John 3:17"},
      {"Previous item", 0, Qt::NoModifier, "PopMenuPrevious", "John 3:16"},
      {"Ctrl+PgDn", Qt::Key_PageDown, Qt::ControlModifier, nullptr, "John 4:1"},
      {"Ctrl+PgUp on a first verse", Qt::Key_PageUp, Qt::ControlModifier, nullptr, "John 3:1"},
      {"Next Chapter item", 0, Qt::NoModifier, "PopMenuNextChapter", "John 4:1"},
      {"Alt+PgDn on a first verse", Qt::Key_PageDown, Qt::AltModifier, nullptr, "Acts 1:1"},
      {"Previous Book item", 0, Qt::NoModifier, "PopMenuPreviousBook", "John 1:1"},
      {"Previous Chapter item in chapter 1", 0, Qt::NoModifier, "PopMenuPreviousChapter", "Luke 24:1"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.how);
    if (s.key) {
      // The short cut road is closed for the keys the window takes itself.
      QKeyEvent override(QEvent::ShortcutOverride, s.key, s.modifiers);
      override.ignore();
      QApplication::sendEvent(c->MWPBox, &override);
      if (s.key == Qt::Key_Right || s.key == Qt::Key_Left || s.modifiers != Qt::NoModifier)
        EXPECT_TRUE(override.isAccepted());
      c->MWPBox->setFocus();
      Key(*c->MWPBox, s.key, s.modifiers);
    } else {
      ASSERT_TRUE(PopMenuClick(*c, s.item, c->Item(s.item)));  // as the menu clicks it
      Pump(30);
    }
    const TInt expected = Verse(s.expected);
    ASSERT_GT(expected, 0);
    EXPECT_EQ(c->VScrollBar->value(), expected);
    EXPECT_EQ(c->f.SrchIndexPtr, expected);
    EXPECT_EQ(Caption(*c).find("<" + Ref(expected) + ">"), 0u) << Caption(*c);
    EXPECT_EQ(c->CurrentVerse(), expected);
  }
}

// Ctrl+A and the sub-window's own maximise: the window fills the child area and its state
// stays normal; the second toggle puts the old frame back. The maximise button's own
// maximise fills the area as the menu bar is once the sub-window's buttons have left it.
TEST_F(ChildWindowBehaviour, OwnMaximiseFillsTheChildArea) {
  TMdiChild* c = Open(john316);
  ASSERT_NE(c, nullptr);
  QMdiSubWindow* sub = c->SubWindow();
  ASSERT_NE(sub, nullptr);
  const QRect before = sub->geometry();
  const TWinRect area = GetWindowChildSize();
  ASSERT_GT(area.width, before.width());
  const QRect full(area.left, area.top, area.width, area.height);

  Key(*c->MWPBox, Qt::Key_A, Qt::ControlModifier);
  EXPECT_TRUE(c->f.WindowMaximized);
  EXPECT_EQ(c->WindowState(), TMdiWinState::Normal);
  EXPECT_EQ(sub->geometry(), full);
  EXPECT_FALSE(c->WindowStateIsNormal());
  // The box follows the new size.
  EXPECT_EQ(c->MWPBox->width() + c->VScrollBar->width(), c->width());
  EXPECT_EQ(c->f.NormalWidth, before.width());
  vrntest::SaveFormPicture(*form, vrntest::ScreenshotFolder("childwindow"), "own-maximise");

  Key(*c->MWPBox, Qt::Key_A, Qt::ControlModifier);
  EXPECT_FALSE(c->f.WindowMaximized);
  EXPECT_EQ(sub->geometry(), before);
  EXPECT_TRUE(c->WindowStateIsNormal());

  // The maximise button (the sub-window's maximise) becomes the own maximise.
  form->mdiArea()->setActiveSubWindow(sub);
  sub->showMaximized();
  Pump(80);
  EXPECT_FALSE(sub->isMaximized());
  EXPECT_TRUE(c->f.WindowMaximized);
  // The child area as it is now: the status line shown since the start takes its height.
  const TWinRect now = GetWindowChildSize();
  EXPECT_EQ(sub->geometry(), QRect(now.left, now.top, now.width, now.height));
  sub->showMaximized();
  Pump(80);
  EXPECT_FALSE(sub->isMaximized());
  EXPECT_FALSE(c->f.WindowMaximized);
  EXPECT_EQ(sub->geometry(), before);
}

// A frame drag relays the window out once, on the release.
TEST_F(ChildWindowBehaviour, FrameDragRelaysOutOnRelease) {
  TMdiChild* c = Open(john316);
  ASSERT_NE(c, nullptr);
  QMdiSubWindow* sub = c->SubWindow();
  const QRect boxBefore = c->MWPBox->geometry();
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(sub, &press);
  EXPECT_TRUE(c->f.SizeMove);
  sub->resize(sub->width() + 80, sub->height() + 40);
  Pump(30);
  EXPECT_EQ(c->MWPBox->geometry(), boxBefore);  // waits for the release
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(sub, &release);
  Pump(30);
  EXPECT_FALSE(c->f.SizeMove);
  EXPECT_EQ(c->MWPBox->width(), boxBefore.width() + 80);
  EXPECT_EQ(c->f.RecordedWidth, sub->width());
}

// In the VRN style a passage dragged to a new width gives the style's column its rest of the
// area, and the windows are tiled again from it; a frame the tiling sets changes nothing.
TEST_F(ChildWindowBehaviour, VrnStyleFollowsAUsersDragOnly) {
  form->f.WindowMode = 5;
  form->f.ReadyFlag = true;
  TMdiChild* c = Open(john316);
  ASSERT_NE(c, nullptr);
  QMdiSubWindow* sub = c->SubWindow();
  const TWinRect area = GetWindowChildSize();
  form->f.VrnStyleWidth = 300;
  sub->setGeometry(area.left + 250, 0, area.width - 250, area.height);  // set by the program
  Pump(30);
  EXPECT_EQ(form->f.VrnStyleWidth, 300);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(sub, &press);
  sub->setGeometry(area.left + 200, 0, area.width - 200, area.height / 2);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(sub, &release);
  Pump(30);
  EXPECT_EQ(form->f.VrnStyleWidth, 200);
  // Re-tiled from the new width: the passage takes the rest of the area again.
  EXPECT_EQ(sub->geometry().left(), area.left + 200);
  form->f.ReadyFlag = false;
}

// One Down (or Up) per notch of 120 units, however the wheel splits them: a twin window
// given the keys ends where the wheel took the other.
TEST_F(ChildWindowBehaviour, WheelGivesOneKeyPerNotch) {
  TMdiChild* keys = Open(john316);
  TMdiChild* c = Open(john316);
  ASSERT_TRUE(keys && c);
  // Each on its own: synchronised scrolling would move the twin too.
  keys->SetSyncScrolling(false);
  c->SetSyncScrolling(false);
  auto turn = [&](int delta) {
    // The main window routes the wheel to the active window.
    form->mdiArea()->setActiveSubWindow(c->SubWindow());
    const QPointF at(20, 20);
    QWheelEvent wheel(at, c->MWPBox->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(c->MWPBox->viewport(), &wheel);
    Pump(30);
  };
  struct {
    std::initializer_list<int> deltas;
    int key;
    int presses;
  } steps[] = {
      {{-120}, Qt::Key_Down, 1},
      {{-60}, Qt::Key_Down, 0},  // half a notch: nothing yet
      {{-60}, Qt::Key_Down, 1},
      {{-360}, Qt::Key_Down, 3},
      {{40, 40, 40}, Qt::Key_Up, 1},
      {{240}, Qt::Key_Up, 2},
  };
  int step = 0;
  for (const auto& s : steps) {
    SCOPED_TRACE(step++);
    for (int d : s.deltas) turn(d);
    for (int i = 0; i < s.presses; ++i) Key(*keys->MWPBox, s.key);
    EXPECT_EQ(c->MWPBox->firstVisibleLine(), keys->MWPBox->firstVisibleLine());
    EXPECT_EQ(c->VScrollBar->value(), keys->VScrollBar->value());
    EXPECT_EQ(c->f.SrchIndexPtr, keys->f.SrchIndexPtr);
  }
  EXPECT_GT(c->VScrollBar->value() + c->MWPBox->firstVisibleLine(), john316);  // it moved at all
}

// While the thumb is dragged the caption names the verse under it and nothing loads; the
// release loads that verse once.
TEST_F(ChildWindowBehaviour, ThumbDragCaptionFollowsAndReleaseLoadsOnce) {
  TMdiChild* c = Open(john316);
  ASSERT_NE(c, nullptr);
  TVerseListKind& kind = VerseListKind(ctVSN);
  const auto load = kind.LoadVerse;
  int loads = 0, targetLoads = 0;
  const TInt target = Verse("Ps 23:1");
  kind.LoadVerse = [&](TVerseListView& w, TInt p, TInt i, bool more, TNotePtr version) {
    ++loads;
    if (i == target) ++targetLoads;
    return load(w, p, i, more, version);
  };
  c->VScrollBar->setSliderDown(true);
  c->VScrollBar->setSliderPosition(static_cast<int>(target) - 40);
  c->VScrollBar->setSliderPosition(static_cast<int>(target));
  Pump(30);
  EXPECT_TRUE(c->f.ScrollTracking);
  EXPECT_EQ(Caption(*c).find("<" + Ref(target) + ">"), 0u) << Caption(*c);
  EXPECT_EQ(loads, 0);
  EXPECT_EQ(c->f.SrchIndexPtr, john316);
  c->VScrollBar->setSliderDown(false);
  Pump(30);
  kind.LoadVerse = load;
  EXPECT_FALSE(c->f.ScrollTracking);
  EXPECT_EQ(targetLoads, 1);
  EXPECT_EQ(c->f.SrchIndexPtr, target);
  EXPECT_EQ(c->CurrentVerse(), target);
}

// A page from the scroll bar takes the keyboard's smooth path; at the list's end it moves
// nothing and leaves no echo, so the next change still loads.
TEST_F(ChildWindowBehaviour, PageStepsAndNoEchoLeftAtTheEnd) {
  TMdiChild* c = Open(john316);
  ASSERT_NE(c, nullptr);
  c->VScrollBar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  Pump(60);
  const TInt paged = c->VScrollBar->value();
  EXPECT_GT(paged, john316);
  EXPECT_EQ(c->f.SrchIndexPtr, paged);
  EXPECT_FALSE(c->f.KeyScrollEcho);
  EXPECT_FALSE(c->f.SmoothScrollEcho);

  const TInt last = c->VScrollBar->maximum();
  c->VScrollBar->setValue(static_cast<int>(last));
  Pump(30);
  ASSERT_EQ(c->f.SrchIndexPtr, last);
  c->VScrollBar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  Pump(60);
  EXPECT_EQ(c->VScrollBar->value(), last);
  EXPECT_FALSE(c->f.KeyScrollEcho);
  EXPECT_FALSE(c->f.SmoothScrollEcho);
  c->VScrollBar->setValue(static_cast<int>(john316));
  Pump(30);
  EXPECT_EQ(c->f.SrchIndexPtr, john316);
  EXPECT_EQ(c->CurrentVerse(), john316);
}

// Page Up through a tall, wide window near the end of the Bible: after every page the verses
// on screen, top line to bottom line, are loaded (no blank trailer in their place) and the page
// reaches back to the verse above the one that was on the top line, so no verse goes unseen.
TEST_F(ChildWindowBehaviour, PageUpKeepsAWindowOfTextBelow) {
  gOpt.FontSize = 9;
  form->resize(1600, 900);
  Pump(50);
  const TInt start = Verse("Revelation 22:21");
  TMdiChild* c = Open(start);
  ASSERT_NE(c, nullptr);
  c->SubWindow()->setGeometry(0, 0, 1400, 600);
  Pump(50);
  // The verse holding the box's top (or bottom) visible line, 0 when that line is not on a
  // loaded verse (the trailer or nothing).
  auto visible = [&](bool bottom) -> TInt {
    plat::RichBox& box = *c->MWPBox;
    int line = box.firstVisibleLine();
    if (bottom) line = std::min(line + std::max(1, box.pageLines()) - 1, box.displayLineCount() - 1);
    const TInt offset = box.lineIndex(line);
    TInt s = 0;
    const auto& ps = c->f.MwpCntrl.Paragraphs;
    for (std::size_t p = 1; p + 1 < ps.size(); ++p) {
      s += ps[p].Length;
      if (offset < s) return c->f.SrchIndexLow + static_cast<TInt>(p) - 1;
    }
    return 0;
  };
  const TInt stop = start - 800;  // back through Revelation into the short letters
  for (int presses = 0; c->VScrollBar->value() > stop && presses < 400; ++presses) {
    const TInt before = c->VScrollBar->value(), top = visible(false);
    ASSERT_GT(top, 0) << "at " << Ref(before);
    c->KeyDown(vk::VK_PRIOR, {});
    Pump(5);
    const TInt now = c->VScrollBar->value(), first = visible(false);
    // Below Rev 22:21 the trailer is the end of the Bible; anywhere else it is text missing.
    TInt last = visible(true);
    if (last == 0 && c->f.SrchIndexHigh == c->VScrollBar->maximum()) last = c->f.SrchIndexHigh;
    ASSERT_LT(now, before) << "PgUp at " << Ref(before);
    EXPECT_EQ(c->f.SrchIndexPtr, now);
    ASSERT_GT(first, 0) << "PgUp at " << Ref(before) << ": top line not on a loaded verse";
    ASSERT_GT(last, 0) << "PgUp at " << Ref(before) << ": bottom line not on a loaded verse (document ends at "
                       << Ref(c->f.SrchIndexHigh) << ")";
    ASSERT_GE(last, top - 1) << "PgUp at " << Ref(before) << " skipped verses down to " << Ref(top);
    ASSERT_LE(c->f.SrchIndexLow, now);
    ASSERT_GE(c->f.SrchIndexHigh, now);
  }
  EXPECT_LE(c->VScrollBar->value(), stop);
  vrntest::SaveFormPicture(*form, vrntest::ScreenshotFolder("childwindow"), "pageup");
}

// Tabs on but none written (the window's only version is offered by no tab): the strip takes
// no height and the box starts at the window's top; a tab written later brings the row back.
TEST_F(ChildWindowBehaviour, AnEmptyTabStripTakesNoHeight) {
  form->f.ShowTabs = true;
  AddWindowTabModule("KJV", false);
  TMdiChild* c = Open(john316);
  ASSERT_NE(c, nullptr);
  c->ShowTabs();
  Pump(30);
  ASSERT_EQ(c->TabControl->count(), 0);
  EXPECT_EQ(c->TabControl->rowsFor(c->width()), 0);
  EXPECT_TRUE(c->TabControlPanel->isHidden() || c->TabControlPanel->height() == 0);
  EXPECT_EQ(c->MWPBox->geometry().top(), 0);
  EXPECT_EQ(c->MWPBox->height(), c->height());
  vrntest::SaveFormPicture(*form, vrntest::ScreenshotFolder("childwindow"), "no-tabs");
  // A tab in the strip: one row again, the box below it.
  c->TabControl->addTab("KJV");
  c->FormControls_Resize();
  Pump(30);
  EXPECT_FALSE(c->TabControlPanel->isHidden());
  EXPECT_EQ(c->TabControlPanel->height(), c->f.TabHeight);
  EXPECT_EQ(c->MWPBox->geometry().top(), c->f.TabHeight);
}

// A key while a verse is read aloud stops the reading and does nothing else; with a shift it
// acts.
TEST_F(ChildWindowBehaviour, KeyWhileReadingAloudOnlyStopsIt) {
  TMdiChild* c = Open(john316);
  ASSERT_NE(c, nullptr);
  c->f.AudioBusy = true;
  c->f.AudioInterrupt = false;
  Key(*c->MWPBox, Qt::Key_Right);
  EXPECT_TRUE(c->f.AudioInterrupt);
  EXPECT_EQ(c->VScrollBar->value(), john316);
  EXPECT_EQ(c->f.SrchIndexPtr, john316);
  Key(*c->MWPBox, Qt::Key_PageDown, Qt::ControlModifier);
  EXPECT_EQ(c->f.SrchIndexPtr, Verse("John 4:1"));
  c->f.AudioBusy = false;
}

// Keys typed in a passage go to the first picture window, once; a picture window keeps its
// own keys, so two of them never hand a key to each other.
TEST_F(ChildWindowBehaviour, KeysWithTwoPictureWindowsDoNotLoop) {
  TMdiChild* passage = Open(john316);
  ASSERT_NE(passage, nullptr);
  auto picture = [&] {
    TMdiChild* p = MdiMake(ctIMG, TMdiWinState::Normal, {300, 40, 200, 200}, 3, 0);
    EXPECT_NE(p, nullptr);
    if (p) p->f.MwpCntrl.Ready = true;
    return p;
  };
  QPointer<TMdiChild> first = picture(), second = picture();
  ASSERT_TRUE(first && second);
  Pump(30);
  // Right in the passage goes to the first picture window, which does nothing with it.
  passage->MWPBox->setFocus();
  Key(*passage->MWPBox, Qt::Key_Right);
  EXPECT_EQ(passage->f.SrchIndexPtr, john316);
  // Escape in the second picture window closes that one only.
  Key(*second, Qt::Key_Escape);
  Pump(50);
  EXPECT_TRUE(first);
  EXPECT_FALSE(second);
  // Escape in the passage closes the first picture window, not the passage.
  Key(*passage->MWPBox, Qt::Key_Escape);
  Pump(50);
  EXPECT_FALSE(first);
  ASSERT_EQ(GetChildCount(), 1);
  // Without pictures the passage has its keys again.
  Key(*passage->MWPBox, Qt::Key_Right);
  EXPECT_EQ(passage->f.SrchIndexPtr, john316 + 1);
  vrntest::SaveFormPicture(*form, vrntest::ScreenshotFolder("childwindow"), "passage");
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
