#include "shell/documents/ui/mwpbox_ui.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPalette>
#include <QScrollBar>

#include <exception>

#include "engine/text/callayer.h"
#include "foundation/config/configur.h"
#include "foundation/messages/errors.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/vrntypes.h"
#include "foundation/system/winsys_gui.h"
#include "platform/qt/richbox.h"
#include "shell/documents/htstrings.h"
#include "shell/mainwindow/ui/metrics_qt.h"
#include "shell/mainwindow/winsize.h"

namespace {

TMwpBoxHooks gHooks;

QColor ColourOf(std::uint32_t colour) {
  return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                static_cast<int>((colour >> 16) & 0xFF));
}

std::size_t Slot(int colourSlot) {
  return colourSlot >= 0 && colourSlot < kColourKinds ? static_cast<std::size_t>(colourSlot) : 0;
}

QWidget* FormOf(QWidget* form, plat::RichBox& box) { return form != nullptr ? form : box.window(); }

}  // namespace

TMwpBoxHooks& MwpBoxHooks() { return gHooks; }
void ResetMwpBoxHooks() { gHooks = TMwpBoxHooks{}; }

void MWPBox_ControlInit(plat::RichBox& box) {
  box.clear();
  box.setAlignment(Qt::AlignLeft);
  box.setEnabled(false);
  box.move(0, 0);
  box.setMaxLength(0x100000);
  box.setScrollBars(gConfigScreenReader, false);
  box.setWordWrap(true);
  box.hide();
  box.setPlainMode(false);
  box.setReadOnly(false);
  box.showCaret(2);
  box.raise();
}

void MWPBox_FormInit(plat::RichBox& box, TMwpCntrl& cntrl, int trailerFlag, int colourSlot, TNoteType noteType,
                     const TAltVersion& alternates, TNotePtr version) {
  cntrl.Paragraphs.clear();
  box.setReadOnly(false);
  box.clear();
  QWidget* form = FormOf(cntrl.Owner, box);
  TQtFontMetrics metrics(form);
  // The header sets the form's font first; the line count is read in it.
  metrics.SetFormFont(gOpt.FontName, gOpt.FontSize);
  const int lines = NumberOfLinesInWindow(form, box);
  MWPBox_StartDocument(cntrl, metrics, lines, trailerFlag, colourSlot, noteType, alternates, version);
}

void MWPBox_FormUpdtBegin(plat::RichBox& box) { box.setReadOnly(false); }

void MWPBox_FormUpdtEnd(plat::RichBox& box, TMwpCntrl& cntrl, int colourSlot) {
  cntrl.Loaded = true;
  box.setEnabled(true);
  QPalette palette = box.palette();
  palette.setColor(QPalette::Base, ColourOf(gOpt.BackgroundColour[Slot(colourSlot)]));
  box.setPalette(palette);
  // No clear first: the text set or read below replaces the whole document, and a stream that
  // cannot be read clears the box below.
  std::string whole;
  for (const TMwpParagraph& p : cntrl.Paragraphs) whole += p.Text;
  bool loaded = true;
  try {
    if (box.plainMode()) {
      for (TMwpParagraph& p : cntrl.Paragraphs) p.Length = static_cast<TInt>(p.Text.size());
      box.setText(whole);
    } else {
      loaded = box.loadRtf(whole);
    }
    box.setSelStart(0);
  } catch (const std::exception&) {
    loaded = false;
  }
  if (!box.plainMode()) box.setReadOnly(true);
  if (!loaded) {
    SignalContinue("Invalid input data.");
    box.clear();
  }
  // The owner's own scroll bars stay hidden: a Qt form has none of its own.
}

void MWPBox_FormEnd(plat::RichBox& box, TMwpCntrl& cntrl, bool noHorizontalBar, TNoteType noteType,
                    TNotePtr notePtr, int colourSlot) {
  if (!cntrl.Loaded) MWPBox_FormUpdtEnd(box, cntrl, colourSlot);
  if (!noHorizontalBar) TX_HScrollBar(box, noteType, notePtr);
  box.show();
  MWPBox_MSetFocus(cntrl.Owner, box);
  if (cntrl.CaretPos > 0) MWPBox_MSetPosn(cntrl.Owner, box, cntrl.CaretPos);
}

void MWPBox_MSetParNo(plat::RichBox& box, TMwpCntrl& cntrl, TInt number) {
  cntrl.CaretPos = MwpParagraphCaret(cntrl, number);
  if (cntrl.Ready) MWPBox_MSetPosn(cntrl.Owner, box, cntrl.CaretPos);
}

void MWPBox_MSetPosn(QWidget* form, plat::RichBox& box, TInt offset) {
  MWPBox_MSetFocus(form, box);
  // To the end first, then back: the target line comes to the top of the box.
  box.setSelStart(0);
  box.setSelStart(box.textLength());
  box.scrollCaret();
  box.setSelStart(offset);
  box.scrollCaret();
}

bool MWPBox_MSetFocus(QWidget* form, plat::RichBox& box) {
  try {
    QWidget* f = FormOf(form, box);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(f->parentWidget())) sub->raise();
    f->raise();
    box.setFocus();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void MWPBoxSetFocus(QWidget* form, plat::RichBox& box, const std::string& /*caller*/) {
  if (gHooks.FocusChangesAllowed && !gHooks.FocusChangesAllowed()) return;
  if (!box.isEnabled() || !box.isVisible()) return;
  QWidget* f = FormOf(form, box);
  f->raise();
  f->show();
  box.setFocus();
}

bool MWPBox_MGetSelText(const plat::RichBox& box, std::string& text) {
  text = box.selText();
  return !text.empty();
}

TInt MWPBox_GetFirstVisibleLine(std::intptr_t window) {
  return static_cast<TInt>(SysSendMessage(window, plat::richmsg::EM_GETFIRSTVISIBLELINE, 0, 0));
}
TInt MWPBox_MGetLine2Offset(std::intptr_t window, TInt line) {
  return static_cast<TInt>(SysSendMessage(window, plat::richmsg::EM_LINEINDEX, line, 0));
}
TInt MWPBox_MGetOffset2Line(std::intptr_t window, TInt offset) {
  return static_cast<TInt>(SysSendMessage(window, plat::richmsg::EM_LINEFROMCHAR, offset, 0));
}
TInt MWPBox_MGetCordinates(std::intptr_t window, TInt offset) {
  return static_cast<TInt>(SysSendMessage(window, plat::richmsg::EM_POSFROMCHAR, offset, 0));
}
TInt MWPBox_MGetSelStart(std::intptr_t window, TInt point) {
  return static_cast<TInt>(SysSendMessage(window, plat::richmsg::EM_CHARFROMPOS, 0, point));
}
TInt MWPBox_ScrollBox(std::intptr_t window, int scrollCode) {
  return static_cast<TInt>(SysSendMessage(window, plat::richmsg::WM_VSCROLL, scrollCode, 0));
}

int NumberOfLinesInWindow(QWidget* form, QWidget& control) {
  TQtFontMetrics metrics(form != nullptr ? form : control.window());
  QWidget* client = &control;
  if (auto* area = qobject_cast<QAbstractScrollArea*>(&control)) client = area->viewport();
  return MwpLinesInWindow(metrics, client->height());
}

void TX_HScrollBar(plat::RichBox& box, TNoteType noteType, TNotePtr notePtr) {
  if (VrsAttr(noteType, notePtr) & 2) {
    box.setScrollBars(false, true);
    box.setWordWrap(false);
  } else {
    box.setScrollBars(gConfigScreenReader, false);
    box.setWordWrap(true);
  }
}

void CentreChild(QWidget& form) {
  QWidget* moved = &form;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(form.parentWidget())) moved = sub;
  FormRect area;
  if (gHooks.ChildArea) {
    area = gHooks.ChildArea();
  } else if (auto* mdi = qobject_cast<QMdiArea*>(moved->parentWidget() != nullptr ? moved->parentWidget()->parentWidget()
                                                                                   : nullptr)) {
    // The usable child area: right of the Quick Study panel when it is open; an area of no main
    // window has none, and its whole viewport is usable.
    const TWinRect usable = GetWindowChildSize();
    area = usable.width > 0 && usable.height > 0 ? FormRect{usable.left, usable.top, usable.width, usable.height}
                                                 : FormRect{0, 0, mdi->viewport()->width(), mdi->viewport()->height()};
  } else if (moved->parentWidget() != nullptr) {
    area = {0, 0, moved->parentWidget()->width(), moved->parentWidget()->height()};
  } else {
    GetDesktopWindowSize(area);
  }
  int left = 0, top = 0;
  CentreChildPosition(area.left, area.width, area.height, moved->width(), moved->height(), left, top);
  moved->move(left, top);
}
