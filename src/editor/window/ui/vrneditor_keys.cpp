// The editor's keys and mouse: the routing of each key between the command groups and the box,
// the one-shot timer, the edit keys that cross the line window, Alt entry, the wheel, the mouse
// range, Shift-click, the double click on a reference and the scroll bar.
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

#include "editor/editorshell.h"
#include "editor/markup/markup.h"
#include "editor/window/keyrules.h"
#include "editor/window/ui/vrneditor.h"
#include "engine/data/mds.h"
#include "engine/notes/noterich.h"
#include "engine/text/engstrings.h"
#include "engine/notes/stringlist.h"
#include "foundation/messages/mbcntrl.h"
#include "foundation/text/vb.h"
#include "foundation/ui/uitext.h"
#include "foundation/vrntypes.h"
#include "platform/qt/windowservices_qt.h"

namespace {

constexpr int kVkTab = 9, kVkEnter = 13, kVkShift = 16, kVkCtrl = 17, kVkAlt = 18, kVkEsc = 27, kVkPgUp = 33,
              kVkPgDn = 34, kVkLeft = 37, kVkUp = 38, kVkRight = 39, kVkDown = 40, kVkInsert = 45, kVkDelete = 46,
              kVkNumpad0 = 96, kVkF10 = 121;
// AltGr (the third level of a keyboard layout) is no Alt: the key it modifies types its character.
constexpr int kVkAltGr = 0xE1;

bool IsDigitKey(int vk) { return (vk >= '0' && vk <= '9') || (vk >= kVkNumpad0 && vk <= kVkNumpad0 + 9); }
char DigitOf(int vk) { return static_cast<char>(vk >= kVkNumpad0 ? '0' + (vk - kVkNumpad0) : vk); }

// The virtual-key code of a Qt key event; keypad digits as the keypad's codes.
int VirtualKeyOf(const QKeyEvent& e) {
  const int key = e.key();
  if (key >= Qt::Key_0 && key <= Qt::Key_9)
    return (e.modifiers() & Qt::KeypadModifier) ? kVkNumpad0 + (key - Qt::Key_0) : key;
  switch (key) {
    case Qt::Key_Enter: return kVkEnter;
    case Qt::Key_Backtab: return kVkTab;
    case Qt::Key_Minus: return 189;
    case Qt::Key_Plus:
    case Qt::Key_Equal: return 187;
    case Qt::Key_AltGr: return kVkAltGr;
    case Qt::Key_Meta: return 0;
    default: break;
  }
  static const std::vector<int> table = [] {
    std::vector<int> t(256, 0);
    for (int vk = 1; vk < 256; ++vk) t[static_cast<std::size_t>(vk)] = plat::QtKeyOfVirtualKey(vk);
    return t;
  }();
  for (int vk = 1; vk < 256; ++vk)
    if (table[static_cast<std::size_t>(vk)] == key) return vk;
  return 0;
}

char LowerMain(char c) { return ToLower(5, gMainVersion, c); }

}  // namespace

// ---- routing --------------------------------------------------------------------------------

bool TVrnEditor::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::WindowStateChange && watched == parentWidget()) {
    FrameStateChanged(static_cast<QWindowStateChangeEvent*>(event)->oldState());
    return false;
  }
  const bool inPrompt = watched == InputText || (InputText->isAncestorOf(qobject_cast<QWidget*>(watched)));
  if (type == QEvent::KeyPress || type == QEvent::ShortcutOverride) {
    if (inPrompt || watched == PopEdit || qobject_cast<QMenu*>(watched)) return false;
    auto* k = static_cast<QKeyEvent*>(event);
    // Every key is the window's own: no application short cut may take it first.
    if (type == QEvent::ShortcutOverride) {
      k->accept();
      return false;
    }
    return KeyPressed(*k);
  }
  if (type == QEvent::FocusOut && GroupHeld) {
    // Alt+Tab or a box that took the focus also takes the key's release: the group goes with
    // the focus.
    QPointer<TVrnEditor> guard(this);
    QTimer::singleShot(0, this, [guard] {
      if (!guard || !guard->GroupHeld) return;
      QWidget* focus = QApplication::focusWidget();
      if (!guard->isActiveWindow() || !focus || (focus != guard && !guard->isAncestorOf(focus)))
        guard->CloseHeldGroup(Qt::NoModifier, true);
    });
  }
  if (type == QEvent::KeyRelease) {
    if (inPrompt) return false;
    auto* k = static_cast<QKeyEvent*>(event);
    if (k->isAutoRepeat()) return false;
    return FormKeyUp(VirtualKeyOf(*k), k->modifiers());
  }
  if (type == QEvent::Wheel && (watched == MwpBox || watched == MwpBox->viewport())) {
    auto* w = static_cast<QWheelEvent*>(event);
    const int delta = w->angleDelta().y();
    if (delta != 0) FormMouseWheel(delta);
    w->accept();
    return true;
  }
  if (!ViewWindow->isHidden() && (watched == ViewWindow || watched == ViewWindow->viewport())) {
    const bool otherButton =
        type == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton;
    if (otherButton || type == QEvent::MouseButtonDblClick || type == QEvent::Leave) {
      HideViewWindow();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

bool TVrnEditor::KeyPressed(QKeyEvent& k) {
  const int vk = VirtualKeyOf(k);
  // Ctrl and Alt held down repeat: only the first press counts.
  if (k.isAutoRepeat() && (vk == kVkCtrl || vk == kVkAlt)) return true;
  // The view window goes with any key but the modifiers and the arrows.
  if (!ViewWindow->isHidden()) {
    if (vk == kVkShift || vk == kVkCtrl || vk == kVkAlt || vk == kVkAltGr || (vk >= kVkLeft && vk <= kVkDown))
      return false;
    HideViewWindow();
    return true;
  }
  // A group held open by Alt or Ctrl whose key was released where the editor did not see it.
  if (GroupHeld) CloseHeldGroup(k.modifiers(), false);
  // The actions' and PopEdit's short cuts first (none of them is live as a Qt short cut).
  const QKeySequence pressed(k.keyCombination());
  if (!CommandActive && vk != kVkAlt) {
    for (QAction* a : Actions)
      if (a && a->isEnabled() && !a->shortcut().isEmpty() && a->shortcut() == pressed) {
        a->trigger();
        return true;
      }
    for (QAction* a : PopItems)
      if (a && a->isEnabled() && !a->menu() && !a->shortcut().isEmpty() && a->shortcut() == pressed) {
        a->trigger();
        return true;
      }
  }
  QPointer<TVrnEditor> guard(this);
  if (FormKeyDown(vk, k.modifiers(), k.isAutoRepeat(), (k.modifiers() & Qt::KeypadModifier) != 0)) return true;
  if (!guard) return true;
  const QString text = k.text();
  if (vk == kVkEnter) return FormKeyPress(QChar('\r'));
  if (!text.isEmpty() && FormKeyPress(text[0])) return true;
  return false;
}

// ---- key down -------------------------------------------------------------------------------

bool TVrnEditor::FormKeyDown(int key, Qt::KeyboardModifiers shift, bool autoRepeat, bool keypad) {
  (void)keypad;
  EditorShell::TShell& s = EditorShell::shell();
  // 1
  if (RangeStart >= 0 || RangeEnd >= 0) {
    RangeStart = RangeEnd = -1;
    SetCaption(CaptionText());
  }
  s.DelayFloatingWindow();
  Consumed = false;
  // 2
  if (InputText->isVisible()) {
    InputText->setFocus();
    return false;
  }
  // 3: AltGr is Ctrl and Alt together on some systems, its own key with the group-switch
  // modifier on others.
  const bool ctrl = shift & Qt::ControlModifier, alt = shift & Qt::AltModifier, withShift = shift & Qt::ShiftModifier;
  if ((ctrl && alt) || AltGr || key == kVkAltGr || (shift & Qt::GroupSwitchModifier)) {
    AltGr = true;
    return false;
  }
  const bool groupKey = CommandActive && std::find(Group.KeyCodes.begin(), Group.KeyCodes.end(), key) != Group.KeyCodes.end();
  // 5, before 4: the caret the wheel or a click left pending goes where it was put before any
  // key, a shifted one too, types at the box's caret.
  if (PendingCaret >= 0) {
    MwpBox->setSelStart(std::min(PendingCaret, MwpBox->textLength()));
    PendingCaret = -1;
  }
  // 4
  if (withShift && key != kVkTab && key != kVkF10 && !groupKey) return false;
  // 6
  if (!IsDigitKey(key) && TimerMode == 3) {
    FormTimer->stop();
    FormTimerTimer();
  }
  // 7: a caret update still waiting for its 600 ms is done now, so that Ctrl always starts
  // the Cursor group's timer.
  if (key == kVkCtrl && !withShift) {
    if (TimerMode == 1 && !autoRepeat) FormTimerTimer();
    if (TimerMode == 0 && !autoRepeat) StartTimer(3, 250);
    return true;
  }
  // 8
  if (key == kVkAlt && !withShift) {
    if (!(CommandActive && CommandGroup == kGroupDelete)) {
      if (CommandActive) ShowFunctionKeys(true);
      AltDigits = "0";
      ActionFunctionKey(kGroupDelete);
      GroupHeld = CommandActive && CommandGroup == kGroupDelete;
    }
    Consumed = true;
    return true;
  }
  // 9
  if (CommandActive && CommandGroup == kGroupCursor && IsDigitKey(key)) {
    const QKeySequence wanted(QKeyCombination(Qt::ControlModifier, static_cast<Qt::Key>(Qt::Key_0 + (DigitOf(key) - '0'))));
    QAction* entry = nullptr;
    for (QAction* a : PopItems)
      if (a && a->shortcut() == wanted) entry = a;
    ShowFunctionKeys(true);
    if (entry && entry->isEnabled()) entry->trigger();
    Consumed = true;
    return true;
  }
  // 10
  if (CommandActive) {
    const auto at = std::find(Group.KeyCodes.begin(), Group.KeyCodes.end(), key);
    if (at != Group.KeyCodes.end()) {
      Consumed = true;
      if (UpdateCount == 0) {
        QPointer<TVrnEditor> guard(this);
        ActionExecuteFunction(static_cast<int>(at - Group.KeyCodes.begin()));
        if (guard && PromptCancelled) {
          PromptCancelled = false;
          QTimer::singleShot(0, this, [guard] {
            if (guard) guard->FormKeyDown(kVkEsc, Qt::NoModifier, false, false);
          });
        }
      }
      return true;
    }
    // Alt+X: the Delete group holds no X, so X ends the editing as Save and Exit does.
    if (CommandGroup == kGroupDelete && key == 'X') {
      ShowFunctionKeys(true);
      AltDigits.clear();
      RunQuit(1);
      Consumed = true;
      return true;
    }
  }
  // 11
  if (!AltDigits.empty() && IsDigitKey(key)) {
    AltDigits += DigitOf(key);
    Consumed = true;
    return true;
  }
  // 12
  if (gEditorForm != this) return true;
  // 13
  if (key == kVkEsc) {
    if (CommandActive) ShowFunctionKeys(true);
    AltDigits.clear();
    return true;
  }
  // 14
  if (key == kVkF10 && withShift) {
    PopEdit->popup(MwpBox->mapToGlobal(MwpBox->cursorRect().bottomLeft()));
    return true;
  }
  const bool done = FormKeyDownProcess(key, shift);
  CaretShow();
  return done;
}

bool TVrnEditor::FormKeyDownProcess(int key, Qt::KeyboardModifiers shift) {
  if (TabIndex < 0 || !WS.Lines) return false;
  FormMemoBoxClick();
  WS.SelLength = MwpBox->selLength();
  const bool plain = (shift & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) == 0;
  const int count = LineCount();
  bool consumed = false;
  switch (key) {
    case kVkTab: {
      if (MwpBox->isReadOnly() || Unloaded) break;
      const int row = BoxRow();
      std::string line = MwpBox->Line(row);
      const std::string before = line;
      const int column = TabKey(line, BoxColumn(), std::max(gOpt.EditorTabSize, 1), (shift & Qt::ShiftModifier) != 0,
                                InsertMode == 1);
      if (line != before)
        ApplyBoxText(row, line, column);
      else
        MwpBox->setSelStart(MwpBox->lineIndex(row) + std::min(column - 1, static_cast<int>(line.size())));
      consumed = true;
      break;
    }
    case kVkPgUp:
    case kVkPgDn: {
      if (!plain) break;
      WorkSpaceSave();
      const int step = std::max(VisibleLines - 2, 1) * (key == kVkPgDn ? 1 : -1);
      const int last = std::max(count - 2, 0);
      WS.CaretRow = std::clamp(WS.CaretRow + step, 0, last);
      WS.TopLine = std::clamp(WS.TopLine + step, 0, last);
      WS.CaretOffset = CaretOffsetAt(Lines(), WS.CaretColumn, WS.CaretRow);
      WS.SelLength = 0;
      WorkSpaceRefresh();
      WS.TopLine = MwpBox->FirstVisibleLine() + WS.WindowFirstLine;
      StoreWorkingCopy();
      consumed = true;
      break;
    }
    case kVkLeft:
      if (plain && BoxColumn() == 1) consumed = true;
      break;
    case kVkUp: {
      if (!plain) break;
      const int row = WS.CaretRow - 1;
      if (row >= 0 && ReloadWithDirection(row, false)) {
        const int column = WS.CaretColumn;
        WorkSpaceSave();
        WS.CaretRow = row;
        WS.TopLine = std::max(row - 1, 0);
        WS.CaretOffset = CaretOffsetAt(Lines(), column, row);
        WS.SelLength = 0;
        WS.ForceReload = 1;
        WorkSpaceRefresh();
        consumed = true;
      } else if (row >= 0 && row < ScrollBarPosition()) {
        SetScrollBar(std::max(count - 1, 0), row);
        WS.ScrollRow = row;
      }
      break;
    }
    case kVkDown: {
      if (!plain) break;
      const int row = WS.CaretRow + 1;
      if (row < count && ReloadWithDirection(row, true)) {
        const int column = WS.CaretColumn;
        WorkSpaceSave();
        if (row >= count - 1) {
          WS.CaretOffset = LineOffset(Lines(), count);
          WS.TopLine = std::max(count - 1 - VisibleLines + 2, 0);
        } else {
          WS.CaretOffset = CaretOffsetAt(Lines(), column, row);
          WS.TopLine = std::max(row - VisibleLines + 2, 0);
        }
        WS.SelLength = 0;
        WS.ForceReload = 1;
        WorkSpaceRefresh();
        consumed = true;
      }
      break;
    }
    case kVkRight: {
      if (!plain || MwpBox->isReadOnly() || Unloaded) break;
      const int row = BoxRow(), column = BoxColumn();
      std::string line = MwpBox->Line(row);
      if (column > static_cast<int>(line.size())) {
        line.resize(static_cast<std::size_t>(column), ' ');
        ApplyBoxText(row, line, column + 1);
        consumed = true;
      }
      break;
    }
    case kVkInsert:
      if (plain) {
        InsertMode = InsertMode == 1 ? 0 : 1;
        SetCursorShape();
        consumed = true;
      }
      break;
    case kVkDelete:
      if ((shift & Qt::ControlModifier) && !(shift & (Qt::AltModifier | Qt::ShiftModifier))) {
        WorkSpaceSave();
        EditorOperations().Edit_FormSearchFix(WS, SearchText, "");
        WS.ForceReload = 1;
        WorkSpaceRefresh();
        consumed = true;
      }
      break;
    default: break;
  }
  if (key != kVkDelete) StartTimer(1, 600);
  return consumed;
}

// ---- characters -----------------------------------------------------------------------------

void TVrnEditor::ApplyBoxLines(int row, const TStringList& before, const TStringList& after, int caretRow,
                               int caretColumn) {
  // Only the rows the rule touched are written: the row and the one after it, or a new row.
  // One edit for the box's document: the box's care for its final line end looks at the rows
  // once they are all in place, not at a row caught half inserted.
  QTextCursor edit(MwpBox->document());
  edit.beginEditBlock();
  MwpBox->setLine(row, after[static_cast<std::size_t>(row)]);
  const std::size_t next = static_cast<std::size_t>(row) + 1;
  if (after.size() > before.size()) {
    // The new row goes before the box's final line end (its empty last paragraph), which
    // stays last: put after it, the row would follow an empty line and the caret, kept out
    // of that paragraph, would land one row short of it.
    if (static_cast<int>(next) < MwpBox->lineCount())
      MwpBox->insertLine(static_cast<int>(next), after[next]);
    else
      MwpBox->addLine(after[next]);
  } else if (next < after.size() && after[next] != before[next]) {
    MwpBox->setLine(static_cast<int>(next), after[next]);
  }
  edit.endEditBlock();
  const std::string& line = after[static_cast<std::size_t>(caretRow)];
  MwpBox->setSelStart(MwpBox->lineIndex(caretRow) + std::clamp(caretColumn - 1, 0, static_cast<int>(line.size())));
  MwpBox->ScrollCaret();
}

bool TVrnEditor::FormKeyPress(QChar c) {
  if (AltGr) return false;
  if (Consumed) {
    Consumed = false;
    return true;
  }
  if (c == QChar('\t')) return true;
  if (TabIndex < 0 || MwpBox->isReadOnly() || Unloaded) return false;
  if (c == QChar('\r')) {
    const TStringList before = SplitText(MwpBox->text());
    TStringList after = before;
    const int row0 = BoxRow();
    int row = row0, column = BoxColumn();
    if (after.empty()) after.emplace_back();
    if (!EnterKey(after, row, column, InsertMode == 1)) {
      // The box's own Return only resets the paragraph format on an empty line whose format
      // is not the default one, and the break is lost; the editor makes the break itself.
      if (!MwpBox->Accepts(QStringLiteral("\r"))) return true;
      QTextCursor cursor = MwpBox->textCursor();
      cursor.insertBlock(cursor.blockFormat(), cursor.charFormat());
      MwpBox->setTextCursor(cursor);
      MwpBox->ScrollCaret();
      return true;
    }
    TStringList padded = before;
    if (padded.empty()) padded.emplace_back();
    ApplyBoxLines(row0, padded, after, row, column);
    return true;
  }
  if (c == QChar(' ') && EditorShell::shell().WrapEditorText() && MwpBox->selLength() == 0) {
    const TStringList before = SplitText(MwpBox->text());
    if (before.empty()) return false;
    TStringList after = before;
    const int row0 = BoxRow();
    int row = row0, column = BoxColumn();
    if (!WrapOnBlank(after, row, column, EditorShell::shell().RightMargin())) return false;
    ApplyBoxLines(row0, before, after, row, column);
    return true;
  }
  return false;
}

// ---- key up ---------------------------------------------------------------------------------

bool TVrnEditor::FormKeyUp(int key, Qt::KeyboardModifiers shift) {
  if (AltGr) {
    // AltGr lasts while it is held: its own key, or Ctrl and Alt together.
    const bool held = (shift & Qt::GroupSwitchModifier) ||
                      ((shift & Qt::ControlModifier) && (shift & Qt::AltModifier));
    if (!held || key == kVkAltGr || key == kVkCtrl || key == kVkAlt) AltGr = false;
    return false;
  }
  bool consumed = Consumed && key != kVkCtrl && key != kVkAlt;
  if (consumed) Consumed = false;
  if (CommandActive && CommandGroup == kGroupCursor) {
    if (TimerMode == 3) {
      FormTimer->stop();
      TimerMode = 0;
    }
    if (key == kVkCtrl && !InputText->isVisible()) ShowFunctionKeys(true);
    consumed = true;
  } else if (CommandActive && CommandGroup == kGroupDelete && key == kVkAlt) {
    ShowFunctionKeys(true);
    const int byte = AltDigitsByte(AltDigits);
    AltDigits.clear();
    if (AltByteInsertable(byte) && !MwpBox->isReadOnly() && !Unloaded) {
      const QString typed = FromCodePage(std::string(1, static_cast<char>(byte)));
      if (MwpBox->Accepts(typed)) MwpBox->insertPlainText(typed);
    }
    consumed = true;
  } else if (!CommandActive) {
    if (key == kVkCtrl && TimerMode == 3) {
      FormTimer->stop();
      TimerMode = 0;
    }
    if (key == kVkCtrl || key == kVkAlt) ShowFunctionKeys(true);
  }
  if (TabIndex >= 0 && !Unloaded && MwpBox->LineCount() != BoxLines) {
    WorkSpaceSave();
    if (BoxLines > WindowLines) {
      WS.ForceReload = 1;
      WorkSpaceRefresh();
      consumed = true;
    }
  }
  return consumed;
}

// ---- the timer ------------------------------------------------------------------------------

void TVrnEditor::StartTimer(int mode, int ms) {
  TimerMode = mode;
  FormTimer->start(ms);
}

void TVrnEditor::FormTimerTimer() {
  FormTimer->stop();
  const int mode = TimerMode;
  TimerMode = 0;
  if (mode == 1) {
    if (TabIndex >= 0) FormMemoBoxClick(true);
  } else if (mode == 3) {
    if (!(CommandActive && CommandGroup == kGroupCursor)) {
      if (CommandActive) ShowFunctionKeys(true);
      ActionFunctionKey(kGroupCursor);
      GroupHeld = CommandActive && CommandGroup == kGroupCursor;
    }
  }
}

void TVrnEditor::CloseHeldGroup(Qt::KeyboardModifiers held, bool focusLost) {
  if (!GroupHeld || !CommandActive) {
    GroupHeld = false;
    return;
  }
  const bool down = CommandGroup == kGroupDelete ? (held & Qt::AltModifier) != 0 : (held & Qt::ControlModifier) != 0;
  if (down && !focusLost) return;
  if (CommandGroup == kGroupCursor && TimerMode == 3) {
    FormTimer->stop();
    TimerMode = 0;
  }
  AltDigits.clear();
  ShowFunctionKeys(true);
}

// ---- the wheel ------------------------------------------------------------------------------

void TVrnEditor::FormMouseWheel(int delta) {
  if (QApplication::mouseButtons() == Qt::LeftButton || TabIndex < 0 || !WS.Lines || delta == 0) return;
  const bool down = delta < 0;
  FormMemoBoxClick();
  const int count = LineCount();
  const int row = std::clamp(WS.CaretRow + (down ? 1 : -1), 0, std::max(count - 1, 0));
  const int column = WS.CaretColumn;
  if (ReloadWithDirection(row, down)) {
    WorkSpaceSave();
    WS.CaretRow = row;
    WS.TopLine = std::clamp(WS.TopLine + (down ? 1 : -1), 0, std::max(count - 1, 0));
    WS.CaretOffset = CaretOffsetAt(Lines(), column, row);
    WS.SelLength = 0;
    WS.ForceReload = 1;
    WorkSpaceRefresh();
  } else {
    MwpBox->vscroll(down ? 1 : 0);
    const int boxRow = std::clamp(row - WS.WindowFirstLine, 0, std::max(MwpBox->LineCount() - 1, 0));
    const int start = MwpBox->lineIndex(boxRow);
    if (start >= 0) {
      const int offset = start + std::min(column - 1, static_cast<int>(MwpBox->Line(boxRow).size()));
      MwpBox->setSelStart(offset);
      PendingCaret = offset;
    }
    FormMemoBoxClick();
  }
  SetCaption(CaptionText());
  const int max = std::max(count - 1, 0);
  SetScrollBar(max, std::min(WS.CaretRow, max));
  WS.ScrollRow = WS.CaretRow;
}

// ---- the mouse ------------------------------------------------------------------------------

void TVrnEditor::MwpBoxMouseDown(Qt::MouseButton button, QPoint client, Qt::KeyboardModifiers) {
  const int pressed = MwpBox->charFromPos(client);
  PendingCaret = pressed;
  EditorShell::shell().DelayFloatingWindow();
  if (button == Qt::LeftButton && TabIndex >= 0) {
    if (RangeStart >= 0 && RangeStart < RangeEnd) {
      MwpBoxMousePasteText(pressed);
      RangeStart = RangeEnd = -1;
    } else {
      RangeStart = pressed;
      RangeEnd = -1;
    }
  }
  TakeMarkRect();
  if (CommandActive) ShowFunctionKeys(true);
  if (button != Qt::LeftButton) MwpBox->setSelStart(pressed);
}

void TVrnEditor::MwpBoxMousePasteText(int click) {
  if (MwpBox->isReadOnly() || Unloaded) return;
  std::string text = MwpBox->text();
  if (!MoveRange(text, RangeStart, RangeEnd, click)) return;
  const int first = MwpBox->FirstVisibleLine();
  if (!MwpBox->Load(text)) return;
  MwpBox->ScrollToLine(first);
  MwpBox->setSelStart(std::clamp(click, 0, MwpBox->textLength()));
  PendingCaret = -1;
}

void TVrnEditor::MwpBoxMouseMove(QPoint client) {
  if (TabIndex < 0) return;
  if (!InputText->isVisible() && ViewWindow->isHidden() && isActiveWindow() && !MwpBox->hasFocus()) MwpBox->SetFocus();
  EditorShell::shell().MouseMoveRtn(this, MwpBox, client.x(), client.y(), WS.NoteType, gMainVersion, WS.NotePtr,
                                    WS.NoteNumber);
}

void TVrnEditor::MwpBoxMouseUp(Qt::MouseButton button, QPoint client, Qt::KeyboardModifiers shift) {
  // A Shift-click (no drag) selects nothing: the box's own press extended its selection from
  // the caret to the click, which is undone here.
  if ((shift & Qt::ShiftModifier) && button == Qt::LeftButton && PendingCaret >= 0 && MwpBox->selLength() > 0 &&
      MwpBox->charFromPos(client) == PendingCaret)
    MwpBox->setSelStart(PendingCaret);
  if ((shift & Qt::ShiftModifier) && MwpBox->selLength() == 0 && PendingCaret >= 0) {
    std::string text = MwpBox->text();
    if (!MwpBox->isReadOnly() && !Unloaded && LowerWordStart(text, PendingCaret, &LowerMain)) {
      const int first = MwpBox->FirstVisibleLine();
      const int caret = MwpBox->selStart();
      if (MwpBox->Load(text)) {
        MwpBox->ScrollToLine(first);
        MwpBox->setSelStart(caret);
      }
    }
    RangeStart = RangeEnd = -1;
  } else if (button != Qt::LeftButton || MwpBox->selLength() == 0) {
    RangeStart = RangeEnd = -1;
  } else {
    const int start = MwpBox->selStart();
    RangeStart = RangeStart >= 0 ? std::min(RangeStart, start) : start;
    RangeEnd = RangeStart + MwpBox->selLength();
  }
  FormMemoBoxClick();
  if (PendingCaret >= 0) {
    EditorShell::shell().HideFloatingWindows();
    if (button == Qt::RightButton) PopEdit->popup(MwpBox->mapToGlobal(client));
    if (MwpBox->selStart() + MwpBox->selLength() > PendingCaret && MwpBox->selLength() == 0)
      MwpBox->setSelStart(PendingCaret);
    PendingCaret = -1;
  }
}

// ---- the double click -----------------------------------------------------------------------

void TVrnEditor::FormMemoBoxDblClick() {
  if (TabIndex < 0 || !WS.Lines || Unloaded) return;
  WorkSpaceSave();
  SetMdsPtr(5, WS.DisplayVersion, gDisplayOptions, -1);
  const int row = WS.CaretRow;
  if (row < 0 || row >= LineCount()) return;
  const std::string& line = Lines()[static_cast<std::size_t>(row)];
  const int caret = std::clamp(WS.CaretColumn - 1, 0, static_cast<int>(line.size()));
  // A "{" group around the caret (the search back stops at a "}").
  int open = -1;
  for (int i = std::min(caret, static_cast<int>(line.size()) - 1); i >= 0; --i) {
    if (line[static_cast<std::size_t>(i)] == '}' && i != caret) break;
    if (line[static_cast<std::size_t>(i)] == '{') {
      open = i;
      break;
    }
  }
  std::string group;
  if (open >= 0) {
    const std::size_t close = line.find('}', static_cast<std::size_t>(open));
    group = line.substr(static_cast<std::size_t>(open),
                        close == std::string::npos ? std::string::npos : close - static_cast<std::size_t>(open) + 1);
  }
  if (!group.empty() && IsFootNoteMark(group, WS.NoteType, WS.NotePtr)) {
    // The marker's other occurrence: after this one, else from the top.
    const std::string text = DocumentText(Lines());
    const int here = CaretOffsetAt(Lines(), open + 1, row);
    std::size_t found = text.find(group, static_cast<std::size_t>(here) + group.size());
    if (found == std::string::npos) found = text.find(group);
    if (found != std::string::npos && static_cast<int>(found) != here) {
      WS.CaretOffset = static_cast<int>(found);
      WS.SelLength = static_cast<int>(group.size());
      CaretFromOffset();
      WS.TopLine = std::max(WS.CaretRow - VisibleLines / 2, 0);
      WS.ForceReload = 1;
      WorkSpaceRefresh();
    }
    return;
  }
  // The candidate: the group (from its second character) or the line from the caret, with the
  // rest of the paragraph joined by blanks.
  std::string candidate = open >= 0 ? group.substr(1) : line.substr(static_cast<std::size_t>(caret));
  int start = 0;
  if (open < 0) {
    candidate = line;
    start = caret;
  }
  if (open < 0) {
    const TVerseStringList list(Lines());
    std::uint8_t state = 2;
    for (int r = row + 1; r < LineCount(); ++r) {
      const std::string& next = Lines()[static_cast<std::size_t>(r)];
      if (next.find_first_not_of(' ') == std::string::npos || IsParagraph(list, r - row + 1, r, state, 0)) break;
      candidate += " " + next;
    }
  }
  auto isCode = [&](std::size_t i) {
    return candidate[i] == '\\' && i + 1 < candidate.size() && IsMarkupCodeCharacter(candidate[i + 1]);
  };
  std::size_t end = std::string::npos, begin = std::string::npos;
  for (std::size_t i = static_cast<std::size_t>(start); i < candidate.size(); ++i)
    if (isCode(i)) {
      end = i;
      break;
    }
  const int back = start - MwpBox->selLength();
  for (int i = std::min(back, static_cast<int>(candidate.size()) - 1); i >= 0; --i)
    if (isCode(static_cast<std::size_t>(i))) {
      begin = static_cast<std::size_t>(i);
      break;
    }
  std::string reference = candidate;
  if (begin != std::string::npos && end != std::string::npos && begin + 2 <= end)
    reference = candidate.substr(begin + 2, end - begin - 2);
  reference = VBTrim(reference);
  if (reference.empty()) return;
  EditorShell::TShell& s = EditorShell::shell();
  const bool newWindow = s.NewWindowFlg();
  HyperTextMode = true;
  s.SetNewWindowFlg(true);
  QPointer<TVrnEditor> guard(this);
  EditorOperations().Edit_HyperText(this, reference, WS.NoteType, WS.NotePtr, WS.NoteNumber, WS.IsTextFile);
  s.SetNewWindowFlg(newWindow);
  if (!guard) return;
  HyperTextMode = false;
  BringToFront();
}

// ---- the scroll bar -------------------------------------------------------------------------

void TVrnEditor::VScrollBarChange(int value) {
  if (SuppressScroll || TabIndex < 0 || !WS.Lines || value == WS.ScrollRow) return;
  WorkSpaceSave();
  WS.CaretOffset = LineOffset(Lines(), value);
  WS.SelLength = 0;
  WS.TopLine = std::max(value - VisibleLines / 2, 0);
  WS.ScrollRow = value;
  WorkSpaceRefresh();
}
