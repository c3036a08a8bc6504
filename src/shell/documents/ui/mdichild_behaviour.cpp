// The document window's behaviour: the layout of its controls and its size changes (with its
// own maximise), the scroll bar and smooth scrolling, the wheel, keys, mouse, focus, caret and
// the two timers. The arithmetic is shell/documents/childlayout.h; the verse-list engine is reached
// through the window's TVerseListView (shell/documents/ui/verselistview_ui.h).
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QKeySequence>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLayout>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolTip>

#include <algorithm>

#include "engine/data/mds.h"
#include "engine/text/engstrings.h"
#include "foundation/config/configur.h"
#include "foundation/messages/errors.h"
#include "foundation/messages/startuplog.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/config/windowtabs.h"
#include "foundation/system/winsys_gui.h"
#include "platform/qt/richbox.h"
#include "platform/qt/windowservices_qt.h"
#include "shell/mainwindow/arrange.h"
#include "shell/documents/childlayout.h"
#include "shell/startup/leastforms.h"
#include "shell/mainwindow/quickstudy.h"
#include "shell/mainwindow/toolbar.h"
#include "shell/mainwindow/winsize.h"
#include "shell/documents/ui/dispimg_ui.h"
#include "shell/documents/ui/floatingwindow.h"
#include "shell/documents/ui/mdichild.h"
#include "shell/mainwindow/ui/mdiform.h"
#include "shell/documents/ui/mwpbox_ui.h"
#include "shell/documents/ui/popmenus.h"
#include "shell/documents/ui/verselistview_ui.h"

namespace {

// Windows scroll codes.
constexpr int SB_LINEUP = 0, SB_LINEDOWN = 1, SB_PAGEUP = 2, SB_PAGEDOWN = 3, SB_THUMBPOSITION = 4,
              SB_THUMBTRACK = 5, SB_TOP = 6, SB_BOTTOM = 7;

TMdiForm* Main() { return dynamic_cast<TMdiForm*>(MdiForm); }

void HintsOff() { QToolTip::hideText(); }

// A Qt key as a Windows virtual-key code; 0 for keys the window does not act on (the
// modifier keys alone among them).
int VirtualKey(const QKeyEvent& e) {
  const int key = plat::VirtualKeyOfQtKey(e.key());
  return key >= 16 && key <= 18 ? 0 : key;
}

TShift ShiftOf(const QKeyEvent& e) {
  TShift s;
  s.Shift = (e.modifiers() & Qt::ShiftModifier) || e.key() == Qt::Key_Backtab;
  s.Alt = e.modifiers() & Qt::AltModifier;
  s.Ctrl = e.modifiers() & Qt::ControlModifier;
  return s;
}

Qt::KeyboardModifiers ModifiersOf(TShift s) {
  Qt::KeyboardModifiers m;
  if (s.Shift) m |= Qt::ShiftModifier;
  if (s.Alt) m |= Qt::AltModifier;
  if (s.Ctrl) m |= Qt::ControlModifier;
  return m;
}

int QtKey(int key) { return plat::QtKeyOfVirtualKey(key); }

bool IsVerseList(const TMdiChild& c) { return c.f.FormId <= ctVSN; }

// The document windows in creation order.
std::vector<TMdiChild*> LiveChildren() {
  std::vector<TMdiChild*> all;
  int cursor = 0;
  for (TMdiChild* c = nullptr; GetChild(cursor, c);)
    if (c) all.push_back(c);
  return all;
}

QWidget* FrameOf(TMdiChild& c) { return c.SubWindow() ? static_cast<QWidget*>(c.SubWindow()) : &c; }

}  // namespace

// ---- wiring ------------------------------------------------------------------------------------

void TMdiChild::ConnectBehaviour() {
  // The scroll bar's value change, its actions and the end of a thumb drag.
  connect(VScrollBar, &QScrollBar::valueChanged, this, [this](int) { VScrollBarChange(); });
  connect(VScrollBar, &QScrollBar::actionTriggered, this, [this](int action) {
    switch (action) {
      case QAbstractSlider::SliderSingleStepSub: VScrollBarScroll(SB_LINEUP); break;
      case QAbstractSlider::SliderSingleStepAdd: VScrollBarScroll(SB_LINEDOWN); break;
      case QAbstractSlider::SliderPageStepSub: VScrollBarScroll(SB_PAGEUP); break;
      case QAbstractSlider::SliderPageStepAdd: VScrollBarScroll(SB_PAGEDOWN); break;
      case QAbstractSlider::SliderToMinimum: VScrollBarScroll(SB_TOP); break;
      case QAbstractSlider::SliderToMaximum: VScrollBarScroll(SB_BOTTOM); break;
      case QAbstractSlider::SliderMove:
        if (VScrollBar->isSliderDown()) VScrollBarScroll(SB_THUMBTRACK);
        break;
      default: break;
    }
  });
  connect(VScrollBar, &QScrollBar::sliderReleased, this, [this] { VScrollBarScroll(SB_THUMBPOSITION); });
  // Every key of the window goes through FormKeyDown first.
  installEventFilter(this);
  for (QWidget* w : std::initializer_list<QWidget*>{MWPBox, VScrollBar, Image, TabControlPanel, TabControl})
    w->installEventFilter(this);
  MWPBox->viewport()->installEventFilter(this);
  // Moves without a button reach the floating window.
  MWPBox->viewport()->setMouseTracking(true);
  QPointer<TMdiChild> guard(this);
  connect(MWPBox, &plat::RichBox::mousePressed, this, [this](Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers) {
    // The caret goes where the press puts it; the box moves it after this signal.
    if (button == Qt::LeftButton) {
      const int at = MWPBox->charFromPos(point);
      f.MwpCntrl.CaretPos = at >= 0 ? at : MWPBox->selStart();
      f.MwpCntrl.SelLength = 0;
    }
    MWPBoxMouseDown(button, false);
  });
  connect(MWPBox, &plat::RichBox::mouseMoved, this, [this](QPoint point, Qt::KeyboardModifiers) { MWPBoxMouseMove(point); });
  connect(MWPBox, &plat::RichBox::mouseReleased, this,
          [this](Qt::MouseButton button, QPoint, Qt::KeyboardModifiers) { MWPBoxMouseUp(button); });
  connect(MWPBox, &QTextEdit::textChanged, this, [this] { MWPBoxChange(); });
  connect(RefreshTimer, &QTimer::timeout, this, [this] { RefreshTimerTimer(RefreshTimer); });
  connect(EditFocusTimer, &QTimer::timeout, this, [this] { EditFocusTimerTimer(); });
}

// The sub-window's frame: presses on it start a size-move, its maximise commands become the
// window's own maximise, its moves and resizes repaint later.
void TMdiChild::AttachFrame() {
  QMdiSubWindow* sub = SubWindow();
  if (!sub || sub->property("vrnFrameAttached").toBool()) return;
  sub->setProperty("vrnFrameAttached", true);
  sub->installEventFilter(this);
  connect(sub, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates before, Qt::WindowStates now) {
    if ((now & Qt::WindowActive) && !(before & Qt::WindowActive)) FormActivate();
    if (!(now & Qt::WindowActive) && (before & Qt::WindowActive)) FormDeactivate();
  });
}

bool TMdiChild::event(QEvent* e) {
  if (e->type() == QEvent::ParentChange) AttachFrame();
  return QWidget::event(e);
}

bool TMdiChild::eventFilter(QObject* watched, QEvent* e) {
  QMdiSubWindow* sub = SubWindow();
  if (sub && watched == sub) {
    switch (e->type()) {
      case QEvent::MouseButtonPress: {
        // A press on the frame or title bar. A press in the window's own widgets that they
        // leave (a right click in the text, whose release goes to its menu) reaches the frame
        // too and starts nothing.
        const auto* press = static_cast<QMouseEvent*>(e);
        if (press->button() == Qt::LeftButton && !geometry().contains(press->position().toPoint())) f.SizeMove = true;
        break;
      }
      case QEvent::MouseButtonRelease:
        if (f.SizeMove) {
          f.SizeMove = false;
          userResize_ = true;
          FormResize();
          userResize_ = false;
        }
        break;
      case QEvent::Move:
      case QEvent::Resize:
        if (!f.Closing) RefreshTimerTimer(nullptr);
        break;
      case QEvent::WindowStateChange: {
        const auto* change = static_cast<QWindowStateChangeEvent*>(e);
        // Minimised or restored from minimised: the Quick Study panel lays itself out again
        // (a minimised window's icon takes a line at the area's foot).
        if (sub->isMinimized() != static_cast<bool>(change->oldState() & Qt::WindowMinimized)) QSFormResize();
        // The maximise button, the system menu's Maximize and a title-bar double click: the
        // window's own maximise instead, unless it comes from a minimised window.
        if (sub->isMaximized() && !(change->oldState() & Qt::WindowMaximized) && !ownMaximiseSwitch_ &&
            f.FormId != ctIMG && !(change->oldState() & Qt::WindowMinimized)) {
          // Once per command: the sub-window passes through more state changes meanwhile.
          ownMaximiseSwitch_ = true;
          QPointer<TMdiChild> guard(this);
          QTimer::singleShot(0, this, [guard] {
            if (!guard) return;
            QMdiSubWindow* s = guard->SubWindow();
            if (guard->f.Closing || !s) {
              guard->ownMaximiseSwitch_ = false;
              return;
            }
            s->showNormal();
            // While maximised the sub-window's buttons stood in the menu bar, which was the
            // taller for them: the main window lays out without them before the area is read.
            if (QWidget* top = guard->window(); top && top->layout()) top->layout()->activate();
            guard->ownMaximiseSwitch_ = false;
            TMdiChild* active = ActiveMdiChildForm();
            (active ? active : guard.data())->PopMenuMaximizeRestoreClick();
          });
        }
        break;
      }
      default:
        break;
    }
    return false;
  }
  switch (e->type()) {
    case QEvent::ShortcutOverride: {
      // A key an item of this window has as short cut comes as a key press, so that it acts
      // once: through FormKeyDown or through the item.
      auto* k = static_cast<QKeyEvent*>(e);
      if (ItemShortCut(QKeySequence(k->keyCombination()), false)) {
        e->accept();
        return true;
      }
      return false;
    }
    case QEvent::KeyPress: {
      auto* w = qobject_cast<QWidget*>(watched);
      if (!w) return false;
      // A key a control left goes on to its parents, each passing this filter again: it acts
      // once, at the control it was sent to.
      if (e == keySeen_ && keySeenBy_ && w != keySeenBy_ && w->isAncestorOf(keySeenBy_) &&
          w != QApplication::focusWidget())
        return false;
      keySeen_ = e;
      keySeenBy_ = w;
      return KeyEvent(*static_cast<QKeyEvent*>(e));
    }
    case QEvent::Wheel:
      // Verse lists scroll only through the engine; the main window routes the turns.
      if (watched == MWPBox->viewport() || watched == MWPBox || watched == VScrollBar)
        return IsVerseList(*this) && !gConfigScreenReader ? true : false;
      return false;
    case QEvent::MouseButtonDblClick:
      if (watched == MWPBox->viewport() && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        // After the box selected the word under the mouse.
        QPointer<TMdiChild> guard(this);
        QTimer::singleShot(0, this, [guard] {
          if (guard && !guard->f.Closing) guard->MWPBoxMouseDown(Qt::LeftButton, true);
        });
      }
      return false;
    case QEvent::FocusIn:
      if (watched == MWPBox) MWPBoxEnter();
      return false;
    case QEvent::FocusOut:
      if (watched == MWPBox) MWPBoxExit();
      return false;
    case QEvent::MouseButtonRelease:
      if (watched == Image) HideAllFloatingWindows();  // ImageMouseUp; its menu comes with the press
      return false;
    default:
      return false;
  }
}

bool TMdiChild::ItemShortCut(const QKeySequence& keys, bool run) {
  if (keys.isEmpty()) return false;
  auto matches = [&](QAction* a) {
    return a && (a->isEnabled() || a->property(kEnabledHidden).toBool()) && !a->menu() &&
           !a->shortcut().isEmpty() && a->shortcut().matches(keys) == QKeySequence::ExactMatch;
  };
  std::vector<QAction*> all(Items.begin(), Items.end());
  all.push_back(PopMenuSaveRTFText);
  for (const auto& items : ItemArrays) all.insert(all.end(), items.begin(), items.end());
  for (QAction* a : all) {
    // Image windows answer to their own items only, the others to the text items; the
    // window's own maximise (Ctrl+A) is every window's.
    const bool image = a == Item("PopImgCopy") || a == Item("PopImgPrint") || a == Item("PopImgPrintAsIs") ||
                       a == Item("PopImgHelp");
    if (image != (f.FormId == ctIMG) && a != Item("PopMenuMaximizeRestore")) continue;
    if (!matches(a)) continue;
    if (run) a->trigger();
    return true;
  }
  return false;
}

bool TMdiChild::KeyEvent(QKeyEvent& e) {
  const int key = VirtualKey(e);
  if (!key) return false;
  QPointer<TMdiChild> guard(this);
  const bool taken = KeyDown(key, ShiftOf(e));
  if (!guard) return true;
  return taken;
}

bool TMdiChild::KeyDown(int key, TShift shift) {
  const QKeyCombination combination(ModifiersOf(shift), static_cast<Qt::Key>(QtKey(key)));
  QPointer<TMdiChild> guard(this);
  FormKeyDown(key, shift);
  if (!guard) return true;
  if (key == 0) return true;
  return QtKey(key) != 0 && ItemShortCut(QKeySequence(combination), true);
}

// ---- layout and size -----------------------------------------------------------------------

bool TMdiChild::FormControls_Resize() {
  TChildLayoutFacts in;
  in.ClientWidth = width();
  in.ClientHeight = height();
  in.Kind = f.FormId;
  in.NoteType = f.NoteType;
  in.ScreenReader = gConfigScreenReader;
  in.TabsWanted = MdiForm && MdiForm->f.ShowTabs && !gWindowTabModules.empty();
  in.TabRows = TabControl->rowsFor(in.ClientWidth);
  in.TabHeight = f.TabHeight;
  in.PanelHeight = TabControlPanel->height();
  in.TabControlHeight = TabControl->height();
  in.ScrollBarWidth = VScrollBar->width();
  in.ScrollBarEnabled = VScrollBar->isEnabled();
  const TChildLayout out = ChildControlsLayout(in);
  bool changed = false;
  const QRect panel(0, 0, out.PanelWidth, out.PanelHeight);
  if (TabControlPanel->geometry() != panel) {
    TabControlPanel->setGeometry(panel);
    changed = true;
  }
  const QRect strip(0, 0, out.PanelWidth, out.PanelHeight);
  if (TabControl->geometry() != strip) TabControl->setGeometry(strip);
  if (out.SetPanelVisible && TabControlPanel->isVisibleTo(this) != out.PanelVisible) {
    TabControlPanel->setVisible(out.PanelVisible);
    TabControlPanel->setEnabled(out.PanelVisible);
    changed = true;
  }
  const QRect box(out.Box.left, out.Box.top, out.Box.width, out.Box.height);
  if (MWPBox->geometry() != box) {
    MWPBox->setGeometry(box);
    changed = true;
  }
  if (out.PlaceScrollBar) {
    if (out.BoxOwnVScroll) MWPBox->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    const QRect bar(out.ScrollBar.left, out.ScrollBar.top, out.ScrollBar.width, out.ScrollBar.height);
    if (VScrollBar->geometry() != bar) {
      VScrollBar->setGeometry(bar);
      changed = true;
    }
  }
  if (f.FormId == ctIMG) LayOutPicture();
  return changed;
}

void TMdiChild::LayOutPicture() {
  const QImage picture = DispImg_Picture(*this);
  if (picture.isNull()) {
    Image->setGeometry(rect());
    return;
  }
  if (!ImageHScrollBar) {
    ImageHScrollBar = new QScrollBar(Qt::Horizontal, this);
    ImageHScrollBar->setObjectName("ImageHScrollBar");
    ImageVScrollBar = new QScrollBar(Qt::Vertical, this);
    ImageVScrollBar->setObjectName("ImageVScrollBar");
    for (QScrollBar* bar : {ImageHScrollBar, ImageVScrollBar})
      connect(bar, &QScrollBar::valueChanged, this,
              [this] { Image->move(-ImageHScrollBar->value(), -ImageVScrollBar->value()); });
    // The square the two bars leave between them is the window's, as a scroll area's is.
    ImageCorner = new QWidget(this);
    ImageCorner->setObjectName("ImageCorner");
    ImageCorner->setBackgroundRole(QPalette::Window);
    ImageCorner->setAutoFillBackground(true);
  }
  // A bar takes room from the other direction, which may then need its bar too.
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  bool across = picture.width() > width(), down = picture.height() > height();
  across = picture.width() > width() - (down ? bar : 0);
  down = picture.height() > height() - (across ? bar : 0);
  const int w = width() - (down ? bar : 0), h = height() - (across ? bar : 0);
  ImageHScrollBar->setGeometry(0, h, w, bar);
  ImageHScrollBar->setRange(0, std::max(0, picture.width() - w));
  ImageHScrollBar->setPageStep(std::max(1, w));
  ImageHScrollBar->setVisible(across);
  ImageVScrollBar->setGeometry(w, 0, bar, h);
  ImageVScrollBar->setRange(0, std::max(0, picture.height() - h));
  ImageVScrollBar->setPageStep(std::max(1, h));
  ImageVScrollBar->setVisible(down);
  ImageCorner->setGeometry(w, h, bar, bar);
  ImageCorner->setVisible(across && down);
  ImageHScrollBar->raise();
  ImageVScrollBar->raise();
  ImageCorner->raise();
  Image->setGeometry(-ImageHScrollBar->value(), -ImageVScrollBar->value(), picture.width(), picture.height());
}

QSize TMdiChild::PictureView() const {
  const bool across = ImageHScrollBar && !ImageHScrollBar->isHidden(), down = ImageVScrollBar && !ImageVScrollBar->isHidden();
  return QSize(width() - (down ? ImageVScrollBar->width() : 0), height() - (across ? ImageHScrollBar->height() : 0));
}

void TMdiChild::ScrollPicture(int left, int top) {
  if (!ImageHScrollBar) LayOutPicture();
  if (!ImageHScrollBar) return;
  ImageHScrollBar->setValue(-left);
  ImageVScrollBar->setValue(-top);
  Image->move(-ImageHScrollBar->value(), -ImageVScrollBar->value());
}

void TMdiChild::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (f.MwpCntrl.Ready && f.FormId != ctIMG)
    FormResize();
  else if (!f.SizeMove)
    FormControls_Resize();
}

void TMdiChild::FormResize() {
  if (!f.MwpCntrl.Ready || f.SizeMove) return;
  MdiWindows().DesktopBeginUpdate();
  UpdateBegin();
  QPointer<TMdiChild> guard(this);
  if (f.FormId <= ctNTS) Form_Resize();
  if (!guard) return;
  UpdateEnd();
  MdiWindows().DesktopEndUpdate();
}

bool TMdiChild::WindowStateIsNormal() const { return WindowState() == TMdiWinState::Normal && !f.WindowMaximized; }

void TMdiChild::Form_Resize() {
  if (!f.MwpCntrl.Ready) return;
  const TWinRect area = GetWindowChildSize();
  FormControls_Resize();
  QWidget* frame = FrameOf(*this);
  if (frame->height() != f.RecordedHeight || frame->width() != f.RecordedWidth) {
    f.RecordedHeight = frame->height();
    f.RecordedWidth = frame->width();
    if (WindowState() != TMdiWinState::Normal || f.WindowMaximized) {
      if (f.WindowMaximized && area.width > 0 && area.height > 0)
        frame->setGeometry(area.left, area.top, area.width, area.height);
    } else {
      // The VRN-style sizes and the custom-cascade rectangle follow the user's drags only: a
      // frame the tiling gave back would only round them off.
      TMdiForm* main = userResize_ ? Main() : nullptr;
      if (main && main->f.WindowMode == 5 && main->f.ReadyFlag) {
        try {
          Tiling::TTileMain m = CurrentTileMain();
          TVrnResizeFacts facts;
          facts.Kind = f.FormId;
          facts.NoteType = f.NoteType;
          const QRect g = frame->geometry();
          facts.Window = {g.left(), g.top(), g.width(), g.height()};
          for (TMdiChild* c : LiveChildren())
            if (c != this && c->f.FormId == ctNTS &&
                (c->f.NoteType == 0 || c->f.NoteType == 1 || c->f.NoteType == 2 || c->f.NoteType == 4))
              facts.NoteWindowExists = true;
          if (VrnStyleFollowResize(m, facts)) {
            main->f.VrnStyleHeight = m.vrnStyleHeight;
            main->f.VrnStyleWidth = m.vrnStyleWidth;
            main->f.VrnStyleNoteWidth = m.vrnStyleNoteWidth;
          }
        } catch (const std::exception& e) {
          StartupLog(std::string("MdiCForm:Form_Resize - ") + e.what());
          TileVrnStyleInitial();
        }
      } else if (main && main->f.WindowMode == 7) {
        CustomCascadeStoreWindow(this);
      }
      QPointer<TMdiChild> guard(this);
      TileWindow();
      if (!guard) return;
    }
  }
  RefreshTimerTimer(nullptr);
}

void TMdiChild::PopMenuMaximizeRestoreClick() {
  QWidget* frame = FrameOf(*this);
  f.MwpCntrl.Ready = false;
  const bool wasOn = f.WindowMaximized;
  f.WindowMaximized = !wasOn;
  if (wasOn) {
    if (f.NormalWidth > 0 && f.NormalHeight > 0)
      frame->setGeometry(f.NormalLeft, f.NormalTop, f.NormalWidth, f.NormalHeight);
  } else {
    const QRect g = frame->geometry();
    f.NormalLeft = g.left();
    f.NormalTop = g.top();
    f.NormalWidth = g.width();
    f.NormalHeight = g.height();
    const TWinRect area = GetWindowChildSize();
    if (area.width > 0 && area.height > 0) frame->setGeometry(area.left, area.top, area.width, area.height);
  }
  f.MwpCntrl.Ready = true;
  Form_Resize();
}

// ---- the scroll bar ---------------------------------------------------------------------------

void TMdiChild::VScrollBarChange() {
  if (f.KeyScrollEcho) {
    f.KeyScrollEcho = false;
    return;
  }
  const int position = VScrollBar->value();
  if (f.Initialising || f.ScrollTracking || position == f.LastScrollPos) {
    HintsOff();
    return;
  }
  HideAllFloatingWindows();
  UpdateBegin();
  HintsOff();
  f.Initialising = true;
  f.ForwardMove = position >= f.LastScrollPos;
  f.LastScrollPos = position;
  VScrollBar->setPageStep(5);
  SetMdsPtr(5, f.VersionId, f.DisplayFlags, 1);
  QPointer<TMdiChild> guard(this);
  try {
    if (IsVerseList(*this)) SrchXref_VScrollBarChange(VerseListView(*this));
  } catch (const std::exception& e) {
    if (guard) f.Initialising = false;
    SignalContinue(e.what());
  }
  if (!guard) return;
  f.LastScrollPos = VScrollBar->value();
  VScrollBar->setEnabled(true);
  f.MoveCaret = true;
  f.Initialising = false;
  HideAllFloatingWindows();
  SetCaret();
  UpdateEnd();
}

void TMdiChild::VScrollBarScroll(int code) {
  if (f.Initialising) return;
  if (f.SmoothScrollEcho) {
    f.SmoothScrollEcho = false;
    return;
  }
  switch (code) {
    case SB_PAGEUP:
    case SB_PAGEDOWN:
      // A page is the keyboard's: the bar's own step of five is taken back (it would run
      // ahead of the text) and the key pages the text, which then moves the bar.
      VScrollBar->setSliderPosition(VScrollBar->value());
      VScrollBarCommand(code == SB_PAGEUP ? vk::VK_PRIOR : vk::VK_NEXT);
      break;
    case SB_THUMBPOSITION: {
      HintsOff();
      f.ScrollTracking = false;
      VScrollBarChange();
      break;
    }
    case SB_THUMBTRACK: {
      f.ScrollTracking = true;
      if (!IsVerseList(*this)) break;
      const TInt at = VScrollBar->sliderPosition();
      const TVerseListKind& kind = VerseListKind(f.FormId);
      if (kind.FormTitle) kind.FormTitle(VerseListView(*this), f.FormId == ctVSN ? at : GetVerseList(f, at));
      break;
    }
    default:
      break;
  }
}

void TMdiChild::VScrollBarCommand(int key) {
  // Posted, so that the page takes the keyboard's smooth path once the bar has settled.
  QPointer<TMdiChild> guard(this);
  QTimer::singleShot(0, this, [guard, key] {
    if (guard && !guard->f.Closing) guard->KeyDown(key, {});
  });
}

void TMdiChild::VScrollBarSetFocus(const std::string&) {
  if (VScrollBar->isEnabled() && VScrollBar->isVisible()) VScrollBar->setFocus(Qt::OtherFocusReason);
}

// ---- smooth scrolling ------------------------------------------------------------------------

bool TMdiChild::FormSmoothScrollPermit() const { return !f.Initialising && VScrollBar->isEnabled(); }

void TMdiChild::FormSmoothScroll(int code) {
  if (!FormSmoothScrollPermit()) return;
  UpdateBegin();
  const std::intptr_t box = MWPBox->handle();
  const TInt a = MWPBox_GetFirstVisibleLine(box);
  MWPBox_ScrollBox(box, code);
  const TInt b = MWPBox_GetFirstVisibleLine(box);
  QPointer<TMdiChild> guard(this);
  FormSmoothScrollExec(code, a, b);
  if (!guard) return;
  f.MwpCntrl.CaretPos = std::max<TInt>(0, MWPBox_MGetLine2Offset(box, MWPBox_GetFirstVisibleLine(box)));
  MWPBox_MSetPosn(this, *MWPBox, f.MwpCntrl.CaretPos);
  UpdateEnd();
}

TInt TMdiChild::FormSmoothScrollParNo(TInt a, TInt b) {
  const TInt c = std::max<TInt>(0, MWPBox_MGetLine2Offset(MWPBox->handle(), b));
  return SmoothScrollParNo(f.MwpCntrl, NumberOfVersions(), f.SrchIndexLow, c, b < a);
}

void TMdiChild::FormSmoothScrollExec(int code, TInt a, TInt b) {
  const TSmoothStep step = SmoothScrollStep(code, a, b, VScrollBar->value(), VScrollBar->minimum(),
                                            VScrollBar->maximum(), FormSmoothScrollParNo(a, b));
  f.MoveCaret = step.MoveCaret;
  QAbstractSlider::SliderAction action = QAbstractSlider::SliderNoAction;
  switch (step.Cmd) {
    case TSmoothStep::Stop: return;
    case TSmoothStep::VersePosition:
      SrchXref_VersePosition(VerseListView(*this), f.SrchIndexPtr - f.SrchIndexLow + 1);
      return;
    case TSmoothStep::LineUp: action = QAbstractSlider::SliderSingleStepSub; break;
    case TSmoothStep::LineDown: action = QAbstractSlider::SliderSingleStepAdd; break;
    case TSmoothStep::PageUp: action = QAbstractSlider::SliderPageStepSub; break;
    case TSmoothStep::PageDown: action = QAbstractSlider::SliderPageStepAdd; break;
  }
  if (step.Cmd == TSmoothStep::PageUp || step.Cmd == TSmoothStep::PageDown)
    VScrollBar->setPageStep(static_cast<int>(step.LargeChange));
  VScrollBar->setSingleStep(1);
  VScrollBarSetFocus("FormSmoothScrollExec");
  f.Initialising = false;
  // The bar's own scroll event for this command is the echo; its change loads the entry.
  f.SmoothScrollEcho = true;
  QPointer<TMdiChild> guard(this);
  VScrollBar->triggerAction(action);
  if (guard) f.SmoothScrollEcho = false;
}

// ---- the wheel ------------------------------------------------------------------------------

bool TMdiChild::FormMouseWheel(int delta) {
  if (f.FormId == ctNTS || f.FormId == ctIMG) return false;
  // A turn with the left button held does nothing (a selection is being made), and the box
  // never scrolls a verse list by itself.
  if (QApplication::mouseButtons() & Qt::LeftButton) return true;
  int notches = WheelNotches(wheelRest_, delta);
  QPointer<TMdiChild> guard(this);
  while (notches != 0 && guard && !guard->f.Closing) {
    const bool up = notches > 0;
    notches += up ? -1 : 1;
    if (gConfigScreenReader) {
      QTextCursor cursor = MWPBox->textCursor();
      cursor.movePosition(up ? QTextCursor::Up : QTextCursor::Down);
      MWPBox->setTextCursor(cursor);
      f.MwpCntrl.CaretPos = MWPBox->selStart();
      MWPBox->scrollCaret();
      TxtBoxClick();
    } else {
      KeyDown(up ? vk::VK_UP : vk::VK_DOWN, {});
    }
  }
  return true;
}

// ---- keys -----------------------------------------------------------------------------------

void TMdiChild::KindKeyDown(int& key, TShift shift) {
  if (IsVerseList(*this)) {
    const TVerseListKind& kind = VerseListKind(f.FormId);
    if (kind.FormKeyDown)
      kind.FormKeyDown(VerseListView(*this), key, shift);
    else
      SrchXref_FormKeyDown(VerseListView(*this), key, shift);
  } else if (f.FormId == ctNTS) {
    if (const auto& keys = ChildDisplays().DispNote_FormKeyDown) keys(*this, key, shift.Shift, shift.Alt, shift.Ctrl);
  }
}

void TMdiChild::FormKeyDown(int& key, TShift shift) {
  // 1.
  if (TFloatingWindow* floating = CurrentFloatingWindow()) floating->DelayFloatingWindow();
  SetCaret();
  if (!f.MwpCntrl.Ready) return;
  HintsOff();
  // 2. A key stops the reading and does nothing else.
  if (shift.None() && f.AudioBusy) {
    SetAudioInterruptFlg();
    key = 0;
    return;
  }
  // 3. Keys typed while a picture is open go to it; a picture window keeps its own keys, so
  // two picture windows never hand a key back and forth.
  if (f.FormId != ctIMG) {
    for (TMdiChild* c : LiveChildren()) {
      if (c == this || c->f.FormId != ctIMG) continue;
      c->FormKeyDown(key, shift);
      key = 0;  // nothing more here, neither an item's short cut nor the box
      return;
    }
  }
  QPointer<TMdiChild> guard(this);
  switch (key) {
    case vk::VK_TAB: {
      // 4. The next window in creation order (Shift: the previous one), wrapping around.
      if (shift.Ctrl || shift.Alt) break;
      const std::vector<TMdiChild*> all = LiveChildren();
      const auto at = std::find(all.begin(), all.end(), this);
      if (at != all.end() && all.size() > 1) {
        const std::size_t i = static_cast<std::size_t>(at - all.begin());
        TMdiChild* next = shift.Shift ? all[(i + all.size() - 1) % all.size()] : all[(i + 1) % all.size()];
        next->FormSetFocus("FormKeyDown");
        next->SetCaret();
      }
      key = 0;
      return;
    }
    case vk::VK_RETURN: {
      // 5. The word at the caret as a double click.
      if (f.FormId > ctNTS || !shift.None()) break;
      const int start = MWPBox->selStart();
      std::string text = MWPBox->text().substr(std::min<std::size_t>(start, MWPBox->text().size()), 100);
      auto word = [&](char ch) {
        const std::uint8_t c = IsCharType(ch, 5, f.AssociatedVersion);
        return c != 0 && c < 8;
      };
      std::size_t lead = 0;
      while (lead < text.size() && !word(text[lead])) ++lead;
      std::size_t end = lead;
      while (end < text.size() && word(text[end])) ++end;
      MWPBox->setSelection(start + static_cast<int>(lead), static_cast<int>(end - lead));
      f.MwpCntrl.CaretPos = MWPBox->selStart();
      f.MwpCntrl.SelLength = MWPBox->selLength();
      key = 0;
      MWPBoxMouseDown(Qt::LeftButton, true);
      return;
    }
    case vk::VK_ESCAPE:
      // 6. Back through the topic stack, or closed at its bottom.
      if (!shift.None()) break;
      key = 0;
      if (f.NoteStack.empty()) {
        if (QMdiSubWindow* sub = SubWindow())
          sub->close();
        else
          close();
      } else if (f.FormId <= ctNTS) {
        PopMenuClick(*this, "PopMenuPrevious", nullptr);
      }
      return;
    case vk::VK_F1:
      // 7.
      if (shift.Ctrl && !shift.Alt && !shift.Shift)
        FXClick(0);
      else
        PopMenuClick(*this, f.FormId == ctIMG ? "PopImgHelp" : "PopMenuHelp", nullptr);
      key = 0;
      return;
    case vk::VK_F1 + 5:
      // 8. Ctrl+F6 to the Quick Study panel when it is shown.
      if (shift.Ctrl && !shift.Alt && !shift.Shift) {
        TMdiForm* main = Main();
        if (QWidget* panel = main ? main->QuickStudyPanel() : nullptr; panel && panel->isVisible()) {
          panel->setFocus(Qt::OtherFocusReason);
          key = 0;
          return;
        }
      }
      break;
    default:
      break;
  }
  // 9. The pop-up menu from the keyboard, the kind's keys, the form's keys.
  if (key == vk::VK_F10 || key == vk::VK_APPS) {
    int qtKey = QtKey(key);
    if (f.FormId != ctIMG) PopupPopup(*this);
    if (!guard) return;
    if (PopShiftF10(f.FormId == ctIMG ? *PopImg : *Popup, qtKey, ModifiersOf(shift))) {
      key = 0;
      return;
    }
  }
  KindKeyDown(key, shift);
  if (!guard || key == 0) return;
  VBFormKeyDown(nullptr, nullptr, nullptr, ModifiersOf(shift), key);
}

// ---- focus, caret, mouse ------------------------------------------------------------------------

void TMdiChild::FormSetFocus(const std::string& caller) {
  QWidget* frame = FrameOf(*this);
  if (!frame->isEnabled() || !frame->isVisible()) return;
  const bool focused = MWPBox->hasFocus() || VScrollBar->hasFocus() || hasFocus();
  if (!focused) {
    MdiWindows().ToFront(this);
    MdiWindows().Focus(this);
  }
  if (MWPBox->isEnabled() && MWPBox->isVisible())
    MWPBoxSetFocus(this, *MWPBox, caller);
  else if (!focused)
    setFocus(Qt::OtherFocusReason);
}

void TMdiChild::FormActivate() {
  if (!MdiForm || !MdiForm->f.ReadyFlag) return;
  if (f.CursorShape == 0) unsetCursor();
  SetCaret();
}

void TMdiChild::FormDeactivate() {
  if (f.CaretShown) {
    MWPBox->showCaret(0);
    f.CaretShown = false;
  }
  if (f.FormId != ctIMG || f.Closing) return;
  int images = 0;
  for (TMdiChild* c : LiveChildren())
    if (c->f.FormId == ctIMG) ++images;
  if (images == 1) RefreshTimer->start(200);
}

void TMdiChild::MWPBoxMouseDown(Qt::MouseButton button, bool doubleClick) {
  if (!f.MwpCntrl.Ready) return;
  HintsOff();
  if (TFloatingWindow* floating = CurrentFloatingWindow()) floating->DelayFloatingWindow();
  QPointer<TMdiChild> guard(this);
  if (button == Qt::LeftButton) {
    SetAudioInterruptFlg();
    f.MouseClicked = true;
    if (doubleClick) {
      f.MwpCntrl.CaretPos = MWPBox->selStart();
      f.MwpCntrl.SelLength = MWPBox->selLength();
      TxtBoxDblClick();
    } else {
      TxtBoxClick();
    }
    if (!guard) return;
  }
  VScrollBar->setEnabled(IsVerseList(*this) ? true : VScrollBar->isEnabled());
  SetCaret();
  FormCaptionSet(f.CaptionText);
}

void TMdiChild::MWPBoxMouseMove(QPoint point) {
  if (!f.MwpCntrl.Ready) return;
  if (TFloatingWindow* floating = CurrentFloatingWindow())
    floating->MouseMoveRtn(this, MWPBox, &f.MwpCntrl, point.y(), point.x(), false, f.NoteNmbr, f.NotePtr, f.VersionId,
                           f.NoteType);
}

void TMdiChild::MWPBoxMouseUp(Qt::MouseButton) {
  // The right button's menu comes with the press (the pop-up menus' context-menu event).
  HideAllFloatingWindows();
}

void TMdiChild::MWPBoxChange() { SetCaret(); }

void TMdiChild::MWPBoxEnter() {
  // The floating window's own move of the focus here is no entry of the user's.
  if (!FloatingWindowFocusing()) HideAllFloatingWindows();
  SetCaret();
}

void TMdiChild::MWPBoxExit() {
  // The focus going into a pop-up is the pop-up showing; the focus the pop-up itself moves to
  // the window it rests on (an inactive one) is its own showing too.
  if (!FloatingWindowFocusing() && !InFloatingWindow(QApplication::focusWidget())) HideAllFloatingWindows();
}

void TMdiChild::TxtBoxClick() {
  SetAudioInterruptFlg();
  HintsOff();
  if (IsVerseList(*this)) {
    const TVerseListKind& kind = VerseListKind(f.FormId);
    if (kind.FormTitle) kind.FormTitle(VerseListView(*this), CurrentVerse());
  } else if (f.FormId == ctNTS) {
    if (const auto& click = ChildDisplays().DispNote_TxtBoxClick) click(*this);
  }
}

// ---- timers ----------------------------------------------------------------------------------

void TMdiChild::RefreshTimerTimer(QObject* sender) {
  if (f.FormId == ctIMG) {
    if (QMdiSubWindow* sub = SubWindow()) sub->raise();
    RefreshTimer->stop();
    return;
  }
  if (!sender) {
    RefreshTimer->start(200);
    return;
  }
  RefreshTimer->stop();
  MWPBox->viewport()->update();
  if (VScrollBar->isEnabled()) VScrollBar->update();
}

void TMdiChild::EditFocusTimerTimer() {
  EditFocusTimer->stop();
  MWPBoxSetFocus(this, *MWPBox, "EditFocusTimer");
}
