#include "shell/startup/ui/testhooks.h"
#include "shell/startup/ui/eventguard.h"

#include <sys/stat.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QCursor>
#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QWindow>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QKeySequence>
#include <QtGui/QPixmap>
#include <QtGui/QScreen>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtGui/QWindow>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "editor/editor.h"
#include "engine/enginehooks.h"
#include "foundation/messages/startuplog.h"
#include "foundation/files/killsteps.h"
#include "foundation/ui/uitext.h"
#include "foundation/vrntypes.h"
#include "platform/files.h"
#include "platform/hooks.h"
#include "platform/hooks_ext.h"
#include "platform/hooks_shell.h"
#include "platform/qt/modalrunner.h"
#include "platform/qt/testmodal.h"
#include "shell/desktops/desktop.h"
#include "shell/desktops/desktopfiles.h"
#include "shell/documents/childwin.h"
#include "platform/qt/richbox.h"
#include "shell/documents/ui/dispimg_ui.h"
#include "shell/documents/ui/mdichild.h"
#include "shell/documents/ui/popmenus.h"
#include "shell/documents/ui/tabstrip.h"
#include "shell/mainwindow/arrange.h"
#include "shell/mainwindow/menutable.h"
#include "shell/mainwindow/quickstudy.h"
#include "shell/mainwindow/ui/mainmenu.h"
#include "shell/mainwindow/ui/mdiform.h"
#include "shell/startup/ui/testtiming.h"

namespace {

std::string Env(const char* name) { return plat::TestVariable(name); }
void Settle(int ms) { plat::SettleEvents(ms); }

void Say(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

// Modals still to answer with Esc instead of Enter (VRN_TEST_COMMAND's ":no").
int gEscapeModals = 0;
// The answer of every modal of the running step: Enter, or Esc when set.
bool gStepEscape = false;
// Text typed into the first form of the running step before it is answered.
std::string gStepTyped;
// A button of the first form of the running step clicked before it is answered.
std::string gStepPress;
// Controls of the first form of the running step clicked before it is answered, in order.
std::vector<std::string> gStepClicks;
// The running step: its name for the pictures, its modals, whether its first form was saved.
std::string gStepName;
std::vector<std::string> gStepOpened;
int gStepModals = 0;
bool gStepShot = false;
int gSettleMs = 150;

// A step that opens form after form is stopped: from this many on, each gets Esc.
constexpr int kRunawayModals = 25;

std::string ShotName(const std::string& text) {
  std::string out;
  for (char c : text) out += (std::isalnum(static_cast<unsigned char>(c)) || c == '-') ? c : '_';
  return out;
}

// A text of a form's own (title, label, button, group, tab) a user should never read: a
// message insert left unexpanded ("%1") or an empty bracket pair.
bool Unexpanded(const QString& text) {
  for (qsizetype i = text.indexOf('%'); i >= 0 && i + 1 < text.size(); i = text.indexOf('%', i + 1))
    if (text[i + 1].isDigit()) return true;
  return text.contains("[]");
}

// Reports each such text of a form or window shown to the user.
void CheckFormTexts(const QWidget& form, const std::string& name) {
  std::vector<QString> texts = {form.windowTitle()};
  for (const QLabel* l : form.findChildren<QLabel*>())
    if (l->isVisible()) texts.push_back(l->text());
  for (const QAbstractButton* b : form.findChildren<QAbstractButton*>())
    if (b->isVisible()) texts.push_back(b->text());
  for (const QGroupBox* g : form.findChildren<QGroupBox*>())
    if (g->isVisible()) texts.push_back(g->title());
  for (const QTabWidget* t : form.findChildren<QTabWidget*>())
    for (int i = 0; t->isVisible() && i < t->count(); ++i) texts.push_back(t->tabText(i));
  for (const QString& t : texts)
    if (Unexpanded(t)) Say("VRN_TEST_FORMTEXT: " + name + " | " + t.toStdString());
}

// The part of a control of a form a user sees: its rectangle cut by each parent's up to the
// form (a scrolled view's contents are reached by scrolling: not cut there), by the form's
// and, for a window, by the screen's work area; in the control's own coordinates.
QRect ShownPart(const QWidget& w, const QWidget& form) {
  QRect shown = w.rect();
  const QWidget* child = &w;
  for (const QWidget* p = w.parentWidget(); p; child = p, p = p->parentWidget()) {
    if (const auto* view = qobject_cast<const QAbstractScrollArea*>(p); view && child == view->viewport()) break;
    shown &= QRect(w.mapFrom(p, QPoint(0, 0)), p->size());
    if (p == &form) break;
  }
  if (const QScreen* screen = form.isWindow() ? form.screen() : nullptr) {
    const QRect area = screen->availableGeometry();
    shown &= QRect(w.mapFromGlobal(area.topLeft()), area.size());
  }
  return shown;
}

// Reports each text of a form's own the user cannot read whole where it is shown, as
// `VRN_TEST_CLIPPED: <form> | <control> | <text>`: a label's (a wrapping one by the height
// its text needs at its width), a check box's or radio button's beside its indicator, a push
// button's, and a tab row whose tabs do not fit beside each other; each of these cut off
// by a parent, the form's edge or the screen's; and a control of a group lying over the
// group's frame or title, and a list's current row out of sight. A form (its frame) not on the screen's work
// area whole is reported with its caption.
void CheckClippedTexts(const QWidget& form, const std::string& name) {
  const auto say = [&](const QWidget& w, const QString& text) {
    Say("VRN_TEST_CLIPPED: " + name + " | " + w.objectName().toStdString() + " | " + text.toStdString());
  };
  // The window manager frames and moves a window in its own time (a form is centred again
  // once framed): a form still on its way is given that time, as a user sees it come to rest.
  const auto outside = [&form] {
    const QScreen* screen = form.isWindow() ? form.screen() : nullptr;
    return screen && !screen->availableGeometry().contains(form.frameGeometry());
  };
  if (outside() && QGuiApplication::platformName() == "xcb") {
    QPointer<const QWidget> alive(&form);
    QElapsedTimer waited;
    waited.start();
    while (alive && alive->isVisible() && outside() && waited.elapsed() < 2000) Settle(20);
    if (!alive || !alive->isVisible()) return;
  }
  if (outside()) say(form, form.windowTitle());
  const auto cut = [&](const QWidget& w) { return ShownPart(w, form) != w.rect(); };
  for (const QLabel* l : form.findChildren<QLabel*>()) {
    if (!l->isVisible() || l->text().isEmpty() || !l->pixmap().isNull()) continue;
    if (cut(*l)) {
      say(*l, l->text());
      continue;
    }
    const QRect room = l->contentsRect();
    const QFontMetrics fm(l->font());
    // A label with a focus control shows its access key's "&" as the letter's underline.
    const int flags = l->buddy() ? Qt::TextShowMnemonic : 0;
    const QRect needed = l->wordWrap()
                             ? fm.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap | flags, l->text())
                             : fm.boundingRect(QRect(0, 0, 100000, 100000), flags, l->text());
    if (needed.width() > room.width() || needed.height() > room.height()) say(*l, l->text());
  }
  for (const QAbstractButton* b : form.findChildren<QAbstractButton*>()) {
    if (!b->isVisible() || b->text().isEmpty() || qobject_cast<const QToolButton*>(b)) continue;
    if (cut(*b)) {
      say(*b, b->text());
      continue;
    }
    const QFontMetrics fm(b->font());
    QString text = b->text();
    text.remove('&');
    int needed = fm.horizontalAdvance(text);
    if (qobject_cast<const QCheckBox*>(b) || qobject_cast<const QRadioButton*>(b))
      needed += b->style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                b->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
    else
      needed += 2 * b->style()->pixelMetric(QStyle::PM_ButtonMargin);
    if (needed > b->width() || fm.height() > b->height()) say(*b, b->text());
  }
  // A group's controls lie inside its frame, below its title.
  for (const QGroupBox* g : form.findChildren<QGroupBox*>()) {
    if (!g->isVisible()) continue;
    for (const QWidget* c : g->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
      if (!c->isVisible() || c->isWindow() || g->contentsRect().contains(c->geometry())) continue;
      const auto* b = qobject_cast<const QAbstractButton*>(c);
      say(*c, b ? b->text() : c->objectName());
    }
  }
  // A list's current row, the one the form chose, is in sight whole.
  for (const QListWidget* l : form.findChildren<QListWidget*>()) {
    const QListWidgetItem* item = l->currentItem();
    if (!l->isVisible() || !item || item->isHidden()) continue;
    if (!l->viewport()->rect().contains(l->visualItemRect(item))) say(*l, item->text());
  }
  for (const QTabBar* t : form.findChildren<QTabBar*>()) {
    if (!t->isVisible() || t->count() == 0) continue;
    QString texts;
    for (int i = 0; i < t->count(); ++i) texts += (i ? " / " : "") + t->tabText(i);
    // The bar's size hint holds every tab at its full size.
    const QSize needed = t->sizeHint();
    if (needed.width() > t->width() || needed.height() > t->height() || cut(*t)) say(*t, texts);
  }
}

// Reports what each shown list, tree and drop-down list of a form holds (and the lists of
// pages not shown, such as another tab's), a line per row the user can reach (a tree's rows
// below a closed one are not; a drop-down's first 100), two blanks per level.
void ReportFormLists(const QWidget& form, const std::string& name) {
  // A list on a page not shown (another tab) is named so.
  for (const QListWidget* l : form.findChildren<QListWidget*>()) {
    const std::string list = name + "/" + l->objectName().toStdString() + (l->isVisible() ? "" : " (not shown)");
    for (int i = 0; i < l->count() && (l->isVisible() || !l->isHidden()); ++i) {
      Say("VRN_TEST_LIST: " + list + " | " + l->item(i)->text().toStdString());
      // A row drawn with a check box also says whether it is ticked.
      if (l->item(i)->data(Qt::CheckStateRole).isValid())
        Say(std::string(l->item(i)->checkState() == Qt::Checked ? "VRN_TEST_TICKED: " : "VRN_TEST_UNTICKED: ") +
            list + " | " + l->item(i)->text().toStdString());
    }
  }
  // The text each shown text box holds as the form opens.
  for (const QLineEdit* e : form.findChildren<QLineEdit*>()) {
    const auto* combo = qobject_cast<const QComboBox*>(e->parentWidget());
    if (e->isVisible())
      Say("VRN_TEST_FIELD: " + name + "/" + (combo ? combo->objectName() : e->objectName()).toStdString() + " | " +
          e->text().toStdString());
  }
  for (const QComboBox* c : form.findChildren<QComboBox*>())
    if (c->isVisible() && !c->isEditable())
      for (int i = 0; i < c->count() && i < 100; ++i)
        Say("VRN_TEST_LIST: " + name + "/" + c->objectName().toStdString() + " | " + c->itemText(i).toStdString());
  for (const QTreeWidget* t : form.findChildren<QTreeWidget*>()) {
    if (!t->isVisible()) continue;
    const std::string list = name + "/" + t->objectName().toStdString() + " | ";
    std::function<void(const QTreeWidgetItem*, int)> walk = [&](const QTreeWidgetItem* item, int level) {
      Say("VRN_TEST_LIST: " + list + std::string(static_cast<std::size_t>(2 * level), ' ') + item->text(0).toStdString());
      for (int i = 0; item->isExpanded() && i < item->childCount(); ++i) walk(item->child(i), level + 1);
    };
    for (int i = 0; i < t->topLevelItemCount(); ++i) walk(t->topLevelItem(i), 0);
  }
}

// Each character as the window system delivers a typed one: a key press carrying it, to the
// widget that has the focus.
void TypeKeys(QWidget& target, const QString& text) {
  QPointer<QWidget> guard(&target);
  for (const QChar c : text) {
    if (!guard) return;
    const int key = c.isLetter() ? c.toUpper().unicode() : c.unicode();
    const Qt::KeyboardModifiers modifiers = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
    QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(c));
    QCoreApplication::sendEvent(guard, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, QString(c));
    if (guard) QCoreApplication::sendEvent(guard, &release);
  }
}

// Types text into a form's focused text box, or its first visible one, as a user would: the
// box focused, its text selected, then the keys.
void TypeInto(QWidget& form, const std::string& text) {
  const QString t = QString::fromStdString(text);
  auto typeIn = [&](QWidget* w) {
    if (auto* line = qobject_cast<QLineEdit*>(w); line && !line->isReadOnly()) {
      line->setFocus();
      line->selectAll();
      TypeKeys(*line, t);
      return true;
    }
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->isEditable() && combo->lineEdit()) {
      combo->setFocus();
      combo->lineEdit()->selectAll();
      TypeKeys(*combo->lineEdit(), t);
      return true;
    }
    return false;
  };
  if (QWidget* focus = form.focusWidget(); focus && (typeIn(focus) || (focus->parentWidget() && typeIn(focus->parentWidget()))))
    return;
  for (QWidget* w : form.findChildren<QWidget*>())
    if (w->isVisible() && w->isEnabled() && typeIn(w)) return;
}

// The left button pressed and let go in the middle of a button, as the window system delivers it.
void ClickButton(QAbstractButton& button) {
  QPointer<QAbstractButton> guard(&button);
  const QPoint at = button.rect().center();
  const QPoint global = button.mapToGlobal(at);
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&button, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  if (guard) QCoreApplication::sendEvent(guard, &release);
  Settle(20);
}

// A click on a tab of a tab row, as the window system delivers it to the row.
void ClickTab(QTabWidget& tabs, int index) {
  QTabBar* bar = tabs.tabBar();
  const QPoint at = bar->tabRect(index).center();
  const QPoint global = bar->mapToGlobal(at);
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(bar, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(bar, &release);
  Settle(20);
}

// A form's control by its objectName, or by a path of them ("ExecPath/Value": the control
// Value inside ExecPath); null when there is none.
QWidget* FindControl(QWidget& form, const std::string& path) {
  QWidget* at = &form;
  for (const QString& name : QString::fromStdString(path).split('/'))
    if (!at || !(at = at->findChild<QWidget*>(name))) return nullptr;
  return at;
}

// Clicks a form's control as the window system delivers a click: the press and the release
// at its centre, to the control itself.
bool ClickControl(QWidget& form, const std::string& name) {
  QWidget* control = FindControl(form, name);
  if (!control || !control->isVisible() || !control->isEnabled()) return false;
  // A list is clicked on its first row, where a user picks an entry.
  if (auto* view = qobject_cast<QAbstractItemView*>(control); view && view->model() && view->model()->rowCount() > 0) {
    const QRect row = view->visualRect(view->model()->index(0, 0));
    QWidget* port = view->viewport();
    const QPoint at = row.center(), global = port->mapToGlobal(at);
    QPointer<QWidget> guard(port);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(port, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    if (guard) QCoreApplication::sendEvent(guard, &release);
    return true;
  }
  QPointer<QWidget> guard(control);
  // A check box or radio button is clicked on its box: the rest of its width may lie beyond
  // its text, where a click does nothing.
  const bool boxed = qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control);
  const QPoint centre = boxed ? QPoint(std::min(8, control->width() / 2), control->height() / 2) : control->rect().center();
  const QPoint global = control->mapToGlobal(centre);
  QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(control, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  if (guard) QCoreApplication::sendEvent(guard, &release);
  return true;
}

// Clicks the row of a form's named list whose text begins with `text`, as the window system
// delivers a click on it (the row scrolled into sight first).
bool PickListRow(QWidget& form, const std::string& name, const std::string& text) {
  auto* list = qobject_cast<QListWidget*>(FindControl(form, name));
  if (!list || !list->isVisible() || !list->isEnabled()) return false;
  for (int i = 0; i < list->count(); ++i) {
    QListWidgetItem* item = list->item(i);
    if (!item->text().startsWith(QString::fromStdString(text))) continue;
    list->scrollToItem(item);
    QWidget* viewport = list->viewport();
    QPointer<QWidget> guard(viewport);
    const QPoint at = list->visualItemRect(item).center();
    const QPoint global = viewport->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    if (guard) QCoreApplication::sendEvent(guard, &release);
    return true;
  }
  return false;
}

// Types text into a form's named text box (an editable combo box's line), which takes the
// focus first: its old text selected, then a key press carrying each character.
bool TypeIntoControl(QWidget& form, const std::string& name, const std::string& text) {
  QWidget* control = FindControl(form, name);
  if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->isEditable()) control = combo->lineEdit();
  auto* line = qobject_cast<QLineEdit*>(control);
  if (!line || !line->isVisible() || !line->isEnabled()) return false;
  line->setFocus();
  line->selectAll();
  QPointer<QLineEdit> guard(line);
  for (const QChar c : QString::fromStdString(text)) {
    if (!guard) return false;
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(guard, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    if (guard) QCoreApplication::sendEvent(guard, &release);
  }
  return true;
}

// Reports what a form's control shows: a list's rows, a text box's or label's lines, each
// with whether it fits the control's width.
void ReadControl(QWidget& form, const std::string& formName, const std::string& name) {
  QWidget* control = FindControl(form, name);
  const std::string head = "VRN_TEST_READ: " + formName + "/" + name + " | ";
  if (!control) {
    Say(head + "(no such control)");
    return;
  }
  QStringList lines;
  if (auto* list = qobject_cast<QListWidget*>(control)) {
    for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
  } else if (auto* edit = qobject_cast<QTextEdit*>(control)) {
    lines = edit->toPlainText().split('\n');
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
    lines = plain->toPlainText().split('\n');
  } else if (auto* label = qobject_cast<QLabel*>(control)) {
    lines << label->text();
  } else if (auto* line = qobject_cast<QLineEdit*>(control)) {
    lines << line->text();
  } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
    lines << combo->currentText();
  }
  const QFontMetrics metrics(control->font());
  const QRect room = control->contentsRect();
  // A wrapping label's text fits when its lines at the label's width fit its height.
  const auto* wrapping = qobject_cast<QLabel*>(control);
  if (wrapping && !wrapping->wordWrap()) wrapping = nullptr;
  for (const QString& l : lines) {
    const QRect needed = metrics.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, l);
    const bool fits = wrapping ? needed.width() <= room.width() && needed.height() <= room.height()
                               : metrics.horizontalAdvance(l) <= room.width();
    Say(head + "fits=" + std::to_string(fits) + " | " + l.toStdString());
  }
}

// What a step does in its forms before they are answered (" do="): "[<form>@]click:<control>",
// "[<form>@]type:<control>:<text>", "[<form>@]key:<key>" (Tab, Shift+Tab, ...) or
// "[<form>@]read:<control>", in order, while the form
// stays open; an action without a form name is the step's first form's.
std::vector<std::string> gStepActions;

std::vector<std::string> TakeActions(const std::string& name, bool first) {
  std::vector<std::string> mine, rest;
  for (const std::string& a : gStepActions) {
    const std::size_t at = a.find('@'), colon = a.find(':');
    const bool named = at != std::string::npos && (colon == std::string::npos || at < colon);
    if (named ? a.substr(0, at) == name : first)
      mine.push_back(named ? a.substr(at + 1) : a);
    else
      rest.push_back(a);
  }
  gStepActions = rest;
  return mine;
}

void RunFormActions(QDialog& dialog, const std::string& name, const std::vector<std::string>& actions) {
  QPointer<QDialog> guard(&dialog);
  for (const std::string& action : actions) {
    if (!guard || !guard->isVisible()) return;
    const std::size_t colon = action.find(':');
    const std::string verb = action.substr(0, colon), rest = colon == std::string::npos ? "" : action.substr(colon + 1);
    if (verb == "read") {
      ReadControl(*guard, name, rest);
      continue;
    }
    bool done = false;
    if (verb == "click") {
      done = ClickControl(*guard, rest);
    } else if (verb == "pick") {
      const std::size_t second = rest.find(':');
      done = second != std::string::npos && PickListRow(*guard, rest.substr(0, second), rest.substr(second + 1));
    } else if (verb == "type") {
      const std::size_t second = rest.find(':');
      done = second != std::string::npos && TypeIntoControl(*guard, rest.substr(0, second), rest.substr(second + 1));
    } else if (verb == "key") {
      // A key as the window system delivers it: to the form's window, which hands it to its
      // focus control (a Tab moves the focus as the form's order has it).
      const QKeySequence keys = QKeySequence::fromString(QString::fromStdString(rest));
      if (QWindow* window = guard->windowHandle(); window && !keys.isEmpty()) {
        const QKeyCombination k = keys[0];
        QKeyEvent press(QEvent::KeyPress, k.key(), k.keyboardModifiers());
        QCoreApplication::sendEvent(window, &press);
        QKeyEvent release(QEvent::KeyRelease, k.key(), k.keyboardModifiers());
        if (guard) QCoreApplication::sendEvent(window, &release);
        done = true;
      }
    } else if (verb == "typed") {
      // Typed where the form's focus is, as a user types without clicking first.
      if (QWidget* focus = guard->focusWidget(); focus && focus->isEnabled() && focus->isVisible()) {
        TypeKeys(*focus, QString::fromStdString(rest));
        done = true;
      }
    }
    Say("VRN_TEST_ACTION: " + name + " | " + action + (done ? "" : " | not done"));
    Settle(20);
  }
}

// Reports a window whose place on the screen shows other pixels than it draws (the window
// system's own pixels, read back from the X server, against the window rendered anew), as
// `VRN_TEST_UNDRAWN: <name> | <why>`, and saves what the screen showed there.
void ReportUndrawn(QWidget& window, const std::string& name) {
  QScreen* screen = window.screen();
  if (!screen) return;
  const QRect area = window.geometry().intersected(screen->geometry());
  if (area.isEmpty()) return;
  const QPoint from = area.topLeft() - screen->geometry().topLeft();
  const QImage seen =
      screen->grabWindow(0, from.x(), from.y(), area.width(), area.height()).toImage().convertToFormat(QImage::Format_RGB32);
  const QImage drawn = window.grab(QRect(area.topLeft() - window.geometry().topLeft(), area.size()))
                           .toImage()
                           .convertToFormat(QImage::Format_RGB32);
  long differ = 0, total = 0;
  for (int y = 0; y < std::min(seen.height(), drawn.height()); y += 2)
    for (int x = 0; x < std::min(seen.width(), drawn.width()); x += 2, ++total)
      differ += seen.pixel(x, y) != drawn.pixel(x, y);
  if (total == 0 || differ * 5 > total)
    Say("VRN_TEST_UNDRAWN: " + name + " | not drawn on the screen (" +
        std::to_string(total ? differ * 100 / total : 100) + "% of its pixels are another window's)");
  if (const std::string folder = Env("VRN_TEST_SHOTS"); !folder.empty()) {
    QDir().mkpath(QString::fromStdString(folder));
    seen.save(QString::fromStdString(folder + "/" + ShotName(gStepName.empty() ? name : gStepName) + "-" + name +
                                     "-screen.png"),
              "PNG");
  }
}

// What a user could not use in a shown form: a window flag changed once it was shown (which
// hides it while its loop runs on), or the keyboard's focus on a disabled or hidden control;
// and, on a window system, a form whose place on the screen shows another window.
void CheckFormShown(QDialog& dialog, const std::string& name, const std::string& when) {
  const QVariant flags = dialog.property("vrnTestFlags");
  if (flags.isValid() && flags.toInt() != static_cast<int>(dialog.windowFlags()))
    Say("VRN_TEST_FORMFAULT: " + name + " | its window flags changed after it was shown" + when);
  // A form that closed itself (a posted Exit) is gone as it is for a user.
  if (!dialog.isVisible()) return;
  // On a window system the screen shows the form: its pixels there are the ones it draws, not
  // a window behind it.
  if (QScreen* screen = dialog.screen(); when.empty() && screen && QGuiApplication::platformName() == "xcb") {
    // The window manager maps and the form paints in their time, as a user waits for them.
    QPointer<QDialog> alive(&dialog);
    QElapsedTimer waited;
    waited.start();
    while (alive && alive->windowHandle() && !alive->windowHandle()->isExposed() && waited.elapsed() < 2000)
      Settle(20);
    if (!alive || !alive->isVisible()) return;
    Settle(50);
    if (!alive || !alive->isVisible()) return;
    ReportUndrawn(dialog, name);
  }
  const QWidget* focus = dialog.focusWidget();
  if (when.empty())
    Say("VRN_TEST_FOCUS: " + name + " | " + (focus ? focus->objectName().toStdString() : std::string("none")));
  if (focus && (!focus->isEnabled() || !focus->isVisibleTo(&dialog)))
    Say("VRN_TEST_FORMFAULT: " + name + " | the focus on the " + (focus->isEnabled() ? "hidden" : "disabled") +
        " control " + focus->objectName().toStdString() + when);
  // A form opens with the focus in a control a user types into or chooses in: on its tab row
  // the first keys typed turn pages instead (a click on a tab later puts it there rightly).
  if (const auto* tabs = qobject_cast<const QTabBar*>(focus); tabs && when.empty()) {
    const QWidget* owner = qobject_cast<const QTabWidget*>(tabs->parentWidget()) ? tabs->parentWidget() : tabs;
    Say("VRN_TEST_FORMFAULT: " + name + " | it opens with the focus on the tab row " + owner->objectName().toStdString());
  }
}

// Each modal form runs its own modal loop, as it does for a user, and is answered from inside
// it: shown and reported, the step's actions done, its key given; once the loop has run on,
// a form still open (its loop not ended) is reported and closed.
// The left button pressed and released on a widget at a point, as the window system
// delivers a click to the widget under the mouse.
void ClickAt(QWidget& w, QPoint local) {
  QPointer<QWidget> guard(&w);
  const QPoint global = w.mapToGlobal(local);
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  if (guard) QCoreApplication::sendEvent(guard, &release);
}

// Clicks a form's control by name: a page of a tab control on its tab, any other control in
// its middle. A name the form lacks is reported.
void ClickInto(QWidget& form, const std::string& name, const std::string& formName) {
  QWidget* w = form.findChild<QWidget*>(QString::fromStdString(name));
  if (!w) {
    Say("VRN_TEST_CLICK: " + formName + " | no " + name);
    return;
  }
  for (QTabWidget* tabs : form.findChildren<QTabWidget*>())
    if (const int page = tabs->indexOf(w); page >= 0) {
      ClickAt(*tabs->tabBar(), tabs->tabBar()->tabRect(page).center());
      Settle(20);
      return;
    }
  // A check box or radio button takes a click only on its box and text, not the rest of its
  // width.
  QPoint at = w->rect().center();
  if (auto* box = qobject_cast<QCheckBox*>(w)) {
    QStyleOptionButton opt;
    opt.initFrom(box);
    opt.text = box->text();
    at = box->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &opt, box).center();
  } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
    QStyleOptionButton opt;
    opt.initFrom(radio);
    opt.text = radio->text();
    at = radio->style()->subElementRect(QStyle::SE_RadioButtonClickRect, &opt, radio).center();
  }
  ClickAt(*w, at);
  Settle(20);
}

class EnterModalRunner final : public plat::ModalRunner {
 public:
  int Run(QDialog& dialog) override {
    // A form that closes by itself (the setup's copy page) runs its own loop, only logged.
    if (dialog.property("vrnSelfClosing").toBool()) {
      Say("VRN_TEST_MODAL: " + dialog.objectName().toStdString() + " | " + dialog.windowTitle().toStdString());
      return dialog.exec();
    }
    dialog.setResult(0);
    QPointer<QDialog> guard(&dialog);
    const int run = ++runs_;
    dialog.setProperty("vrnTestRun", run);
    // The flags the form is shown with; a change once it is shown hides it (CheckFormShown).
    dialog.setProperty("vrnTestFlags", static_cast<int>(dialog.windowFlags()));
    QTimer::singleShot(0, &dialog, [this, guard, run] {
      if (guard && guard->property("vrnTestRun").toInt() == run) Answer(*guard, run);
    });
    const int result = dialog.exec();
    if (guard) guard->setProperty("vrnTestRun", 0);
    return result;
  }

 private:
  void Answer(QDialog& dialog, int run) {
    Settle(gSettleMs);
    QPointer<QDialog> guard(&dialog);
    if (!guard) return;
    const std::string name = dialog.objectName().isEmpty() ? std::string("dialog") : dialog.objectName().toStdString();
    Say("VRN_TEST_MODAL: " + name + " | " + dialog.windowTitle().toStdString());
    // A shown stay-on-top window covers a form that neither stays on top itself nor belongs
    // to it (the window manager stacks a form above the window it is transient for).
    const auto owns = [&dialog](const QWidget* top) {
      for (const QWidget* w = dialog.parentWidget(); w; w = w->parentWidget())
        if (w == top) return true;
      return false;
    };
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top != &dialog && top->isVisible() && top->windowFlags().testFlag(Qt::WindowStaysOnTopHint) &&
          !dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint) && !owns(top))
        Say("VRN_TEST_BEHIND: " + name + " | " + top->objectName().toStdString());
    if (const QLabel* text = dialog.findChild<QLabel*>("FormText"); text && name == "MessageDialog")
      Say("VRN_TEST_BOX: " + dialog.windowTitle().toStdString() + " | " + text->text().toStdString());
    CheckFormShown(dialog, name, "");
    CheckFormTexts(dialog, name);
    CheckClippedTexts(dialog, name);
    ReportFormLists(dialog, name);
    // What the main window's menu bar shows behind the form.
    if (auto* main = dynamic_cast<TMdiForm*>(MdiForm); main && main->MainMenu() && main->MainMenu()->MenuBar()) {
      std::string bar;
      for (const QAction* a : main->MainMenu()->MenuBar()->actions())
        if (a->isVisible()) bar += (bar.empty() ? "" : " / ") + a->text().toStdString();
      Say("VRN_TEST_MENUBAR: " + name + " | " + bar);
    }
    ++gStepModals;
    gStepOpened.push_back(name);
    if (gStepName.empty())
      ::SaveTestShot(dialog, name);
    else if (!gStepShot) {
      gStepShot = true;
      ::SaveTestShot(dialog, ShotName(gStepName) + "-" + name);
    }
    if (!gStepTyped.empty()) {
      TypeInto(dialog, gStepTyped);
      gStepTyped.clear();
    }
    if (!gStepPress.empty()) {
      // Cleared first: a click may open forms of its own, answered as every other. A page of
      // a tab row is chosen by a click on its tab.
      const QStringList presses = QString::fromStdString(gStepPress).split(',');
      gStepPress.clear();
      QPointer<QDialog> alive(&dialog);
      for (const QString& button : presses) {
        if (!alive) break;
        if (QAbstractButton* b = dialog.findChild<QAbstractButton*>(button); b && b->isVisible() && b->isEnabled()) {
          ClickButton(*b);
          continue;
        }
        bool page = false;
        for (QTabWidget* tabs : dialog.findChildren<QTabWidget*>())
          if (QWidget* sheet = tabs->findChild<QWidget*>(button); sheet && tabs->indexOf(sheet) >= 0) {
            ClickTab(*tabs, tabs->indexOf(sheet));
            page = true;
            break;
          }
        if (!page) Say("VRN_TEST_UNPRESSED: " + name + " | " + button.toStdString());
      }
      if (!alive) return;
      // A press that hid the form for a form of its own: it is shown again for the settle too.
      Settle(gSettleMs);
      if (!alive) return;
      if (dialog.isVisible()) CheckFormShown(dialog, name, " (after " + presses.join(',').toStdString() + ")");
    }
    if (const std::vector<std::string> actions = TakeActions(name, gStepModals == 1); !actions.empty()) {
      RunFormActions(dialog, name, actions);
      if (!guard || !guard->isVisible()) return;
    }
    const bool clicked = !gStepClicks.empty();
    for (const std::string& control : std::vector<std::string>(std::move(gStepClicks))) {
      ClickInto(dialog, control, name);
      if (!guard || !guard->isVisible()) return;
      CheckFormShown(dialog, name, " (after a click on " + control + ")");
    }
    gStepClicks.clear();
    // What the clicks showed (another page) is checked and pictured too.
    if (clicked && guard && guard->isVisible()) {
      Settle(20);
      CheckClippedTexts(dialog, name);
      if (!gStepName.empty()) ::SaveTestShot(dialog, ShotName(gStepName) + "-" + name + "-clicked");
    }
    vrntiming::SettleShown(dialog);
    QPointer<QWidget> target = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
    const bool escape = gEscapeModals > 0 || gStepEscape || gStepModals > kRunawayModals;
    const Qt::Key key = escape ? Qt::Key_Escape : Qt::Key_Return;
    if (gEscapeModals > 0) --gEscapeModals;
    vrntiming::Event("key:" + name);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    if (target) QCoreApplication::sendEvent(target, &release);
    // The form's loop runs on first: a form the key closed, or hid, has ended it by then.
    if (!guard) return;
    QTimer::singleShot(20, guard, [guard, run, name, escape] {
      if (!guard || guard->property("vrnTestRun").toInt() != run || !guard->isVisible()) return;
      Say("VRN_TEST_UNANSWERED: " + name + " | " + (escape ? "Escape" : "Enter"));
      guard->done(QDialog::Rejected);
    });
  }

  int runs_ = 0;
};

// ---- Steps ------------------------------------------------------------------------------

struct TStep {
  std::string text;    // as given, for the report
  std::string target;  // without the answer word
  bool escape = false;
  std::string typed;   // " type=<text>": typed into its first form
  std::string press;   // " press=<button>": that button of its first form clicked
  std::vector<std::string> actions;  // " do=<action>|<action>": done in its first form
  std::vector<std::string> clicks;  // " click=<name>,<name>": clicked in its first form, in order
  bool keep = false;   // " keep": the windows it leaves are the ones later steps come back to
};

std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\t')) s.pop_back();
  std::size_t a = 0;
  while (a < s.size() && (s[a] == ' ' || s[a] == '\t')) ++a;
  return s.substr(a);
}

std::vector<TStep> ParseSteps(const std::string& spec) {
  std::string text = spec;
  if (!text.empty() && text[0] == '@') {
    std::ifstream in(text.substr(1), std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    if (!in) Say("Vrn: cannot read the command file " + spec.substr(1));
  }
  std::vector<TStep> steps;
  std::string item;
  std::istringstream in(text);
  while (std::getline(in, item)) {
    std::istringstream parts(item);
    for (std::string piece; std::getline(parts, piece, ';');) {
      piece = Trimmed(piece);
      if (piece.empty() || piece[0] == '#') continue;
      TStep s;
      s.text = piece;
      if (piece.size() > 5 && piece.compare(piece.size() - 5, 5, " keep") == 0) {
        s.keep = true;
        piece = Trimmed(piece.substr(0, piece.size() - 5));
      }
      if (const std::size_t actions = piece.find(" do="); actions != std::string::npos) {
        std::istringstream list(piece.substr(actions + 4));
        for (std::string a; std::getline(list, a, '|');)
          if (!Trimmed(a).empty()) s.actions.push_back(Trimmed(a));
        piece = Trimmed(piece.substr(0, actions));
      }
      if (const std::size_t press = piece.find(" press="); press != std::string::npos) {
        s.press = Trimmed(piece.substr(press + 7));
        piece = Trimmed(piece.substr(0, press));
      }
      if (const std::size_t clicks = piece.find(" click="); clicks != std::string::npos) {
        const std::size_t end = piece.find(' ', clicks + 7);
        std::istringstream names(piece.substr(clicks + 7, end == std::string::npos ? std::string::npos : end - clicks - 7));
        for (std::string n; std::getline(names, n, ',');)
          if (!n.empty()) s.clicks.push_back(n);
        piece.erase(clicks, end == std::string::npos ? std::string::npos : end - clicks);
      }
      if (const std::size_t typed = piece.find(" type="); typed != std::string::npos) {
        s.typed = piece.substr(typed + 6);
        piece = Trimmed(piece.substr(0, typed));
      }
      s.target = piece;
      for (const char* word : {" escape", " enter"}) {
        const std::string w = word;
        if (piece.size() > w.size() && piece.compare(piece.size() - w.size(), w.size(), w) == 0) {
          s.target = Trimmed(piece.substr(0, piece.size() - w.size()));
          s.escape = w == " escape";
        }
      }
      steps.push_back(s);
    }
  }
  return steps;
}

// The picture windows in creation order.
std::vector<TMdiChild*> PictureWindows() {
  std::vector<TMdiChild*> out;
  TChildWindows& windows = ChildWindows();
  int cursor = 0;
  TMdiChild* child = nullptr;
  while (windows.GetChild(cursor, child))
    if (child && windows.ChildKind(child) == ctIMG) out.push_back(child);
  return out;
}

// The first document window of a kind (ctVSN, ...), or null.
TMdiChild* FirstOfKind(const std::string& kind) {
  TChildWindows& windows = ChildWindows();
  int cursor = 0;
  TMdiChild* child = nullptr;
  while (windows.GetChild(cursor, child))
    if (child && FormIdToStr(windows.ChildKind(child)) == kind) return child;
  return nullptr;
}

// The document windows: kind and module of each, in order.
std::string WindowSignature() {
  std::string out;
  TChildWindows& windows = ChildWindows();
  int cursor = 0;
  TMdiChild* child = nullptr;
  while (windows.GetChild(cursor, child)) {
    if (!child) continue;
    TDesktopWindow w;
    const bool saved = windows.ChildDesktopState(child, w);
    out += FormIdToStr(windows.ChildKind(child)) + "/" + (saved ? NotePtrToStr(w.NoteType, w.NotePtr) : "?") + " ";
  }
  return out;
}

std::string StateReport(TMdiForm& form);

// What a command may change in place: the windows and their places, the ticks of the menu,
// the bars, the desktop's name and the clipboard.
std::string MainState(TMdiForm& form) {
  std::string out = StateReport(form);
  if (TMainMenu* menu = form.MainMenu())
    for (const TMenuNode& node : MenuTreeNodes())
      if (QAction* a = menu->Action(node.item); a && a->isCheckable() && a->isChecked()) out += std::string(node.item) + " ";
  out += "\ntoolbar=" + std::to_string(form.ToolBarArea && form.ToolBarArea->isVisible()) +
         " status=" + std::to_string(form.StatusArea && form.StatusArea->isVisible()) +
         " quickstudy=" + std::to_string(form.QuickStudyPanel() && form.QuickStudyPanel()->isVisible()) +
         " desktop=" + form.f.DeskTopName + " display=" + std::to_string(gDisplayOptions) +
         " newwindow=" + std::to_string(form.f.NewWindowFlg) + " debug=" + std::to_string(form.f.DebugFlag);
  if (const QClipboard* clip = QGuiApplication::clipboard()) out += " clipboard=" + clip->text().toStdString();
  out += " userverselist=" + std::to_string(gUserVerseList.empty() ? 0 : gUserVerseList[0]);
  // Each document window as its user sees it: caption, text and the ticks of its menu.
  TChildWindows& windows = ChildWindows();
  int cursor = 0;
  TMdiChild* child = nullptr;
  while (windows.GetChild(cursor, child)) {
    if (!child) continue;
    out += "\n" + child->windowTitle().toStdString() + " text=" +
           std::to_string(qHash(child->MWPBox ? child->MWPBox->toPlainText() : QString())) + " ticks=";
    for (QMenu* menu : {child->Popup, child->PopImg})
      if (menu)
        for (QAction* a : menu->actions())
          if (a->isCheckable() && a->isChecked()) out += a->objectName().toStdString() + ",";
    if (child->SubWindow()) {
      const QRect g = child->SubWindow()->geometry();
      out += " at=" + std::to_string(g.x()) + "," + std::to_string(g.y()) + "," + std::to_string(g.width()) + "," +
             std::to_string(g.height()) + " state=" + std::to_string(static_cast<int>(child->SubWindow()->windowState()));
    }
  }
  for (QWidget* w : form.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (w->isWindow() && w->isVisible()) out += " " + w->objectName().toStdString();
  return out;
}

// The visible top-level windows other than the main window, its menus and tool tips.
std::vector<QWidget*> OtherWindows(TMdiForm& form) {
  std::vector<QWidget*> out;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w == &form || !w->isVisible() || qobject_cast<QMenu*>(w)) continue;
    if (w->windowType() == Qt::ToolTip || w->windowType() == Qt::Popup) continue;
    out.push_back(w);
  }
  // Windows the main window owns (non-modal forms parented to it) are top-level too.
  for (QWidget* w : form.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (w->isWindow() && w->isVisible() && !qobject_cast<QMenu*>(w) && w->windowType() != Qt::ToolTip &&
        w->windowType() != Qt::Popup && std::find(out.begin(), out.end(), w) == out.end())
      out.push_back(w);
  return out;
}

void PressKeys(QWidget& target, int key, Qt::KeyboardModifiers modifiers) {
  // What the key does may delete the widget that had the focus.
  QPointer<QWidget> guard(&target);
  // A letter or digit key carries its character, as the window system's key events do (a
  // menu finds its items' letters by it).
  QString text;
  if (!(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
      ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)))
    text = (modifiers & Qt::ShiftModifier) ? QString(QChar(key)) : QString(QChar(key)).toLower();
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QCoreApplication::sendEvent(&target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  if (guard) QCoreApplication::sendEvent(guard, &release);
}

// Every window the step left open gets Esc, and is closed when that did not close it.
void BackToMainWindow(TMdiForm& form) {
  for (int round = 0; round < 3; ++round) {
    const std::vector<QWidget*> open = OtherWindows(form);
    if (open.empty()) return;
    for (QWidget* w : open) {
      QPointer<QWidget> guard(w);
      QWidget* target = w->focusWidget() ? w->focusWidget() : w;
      PressKeys(*target, Qt::Key_Escape, Qt::NoModifier);
      Settle(10);
      if (guard && guard->isVisible()) guard->close();
    }
    Settle(20);
  }
}

// The pop-up items a user can click in a window, by name; a sub-menu by its first entry
// ("<name>/1").
std::vector<std::string> PopupItems(TMdiChild& child) {
  std::vector<std::string> out;
  PopupPopup(child);
  QMenu* menu = child.f.FormId == ctIMG ? child.PopImg : child.Popup;
  if (!menu) return out;
  for (QAction* a : menu->actions()) {
    if (a->isSeparator() || !a->isVisible() || !a->isEnabled() || a->objectName().isEmpty()) continue;
    if (QMenu* sub = a->menu()) {
      for (QAction* entry : sub->actions())
        if (!entry->isSeparator() && entry->isVisible() && entry->isEnabled()) {
          out.push_back(a->objectName().toStdString() + "/1");
          break;
        }
      continue;
    }
    out.push_back(a->objectName().toStdString());
  }
  return out;
}

// Triggers a pop-up item as its click would; false when the window or item is not there.
bool RunPopupItem(TMdiChild& child, const std::string& item) {
  PopupPopup(child);
  QMenu* menu = child.f.FormId == ctIMG ? child.PopImg : child.Popup;
  if (!menu) return false;
  const std::size_t slash = item.find('/');
  const std::string name = item.substr(0, slash);
  for (QAction* a : menu->actions()) {
    if (a->objectName().toStdString() != name) continue;
    if (!a->isVisible() || !a->isEnabled()) return false;
    if (slash == std::string::npos) {
      a->trigger();
      return true;
    }
    const int n = std::atoi(item.c_str() + slash + 1);
    int seen = 0;
    if (QMenu* sub = a->menu())
      for (QAction* entry : sub->actions())
        if (!entry->isSeparator() && entry->isVisible() && entry->isEnabled() && ++seen == n) {
          entry->trigger();
          return true;
        }
    return false;
  }
  return false;
}

// The steps of one run: each framed, reported, and followed by the way back to the main
// window with the document windows of the ready point.
class TStepRunner {
 public:
  TStepRunner(TMdiForm& form, std::vector<TStep> steps) : form_(form), steps_(std::move(steps)) {}

  void Start() {
    Baseline();
    Activate();
    TMdiForm::CommandProbe() = [](const std::string& handler, const void*) {
      Say("VRN_TEST_HANDLER: " + handler);
      return false;
    };
    Next();
  }

 private:
  void Next() {
    if (index_ >= steps_.size()) {
      TMdiForm::CommandProbe() = nullptr;
      Say("VRN_TEST_STEPS: done");
      return;
    }
    const TStep step = steps_[index_++];
    // Later steps run from the event loop, so that what a step posted is handled first.
    RunStep(step);
    if (MdiForm != &form_) return;
    QTimer::singleShot(0, &form_, [this] { Next(); });
  }

  void RunStep(const TStep& step) {
    const std::string number = std::to_string(index_);
    const std::string begin = "VRN_TEST_STEP: begin " + number + " " + step.text;
    Say(begin);
    StartupLog(begin);
    vrntiming::Event("step:" + number);
    const std::string stateBefore = MainState(form_);
    const std::string windowsBefore = WindowSignature();
    std::set<QWidget*> before;
    for (QWidget* w : OtherWindows(form_)) before.insert(w);
    gStepName = number + "-" + step.target;
    gStepOpened.clear();
    gStepModals = 0;
    gStepShot = false;
    gStepEscape = step.escape;
    gStepTyped = step.typed;
    gStepPress = step.press;
    gStepActions = step.actions;
    gStepClicks = step.clicks;
    QPointer<TMdiForm> form(&form_);
    const std::size_t logged = gStartupLogList.size();
    // A step's handler that raises is reported as the event loop reports it, and the steps go on.
    std::string note;
    if (!RunReportingExceptions([&] { note = Run(step); })) note = "raised";
    // The step's lines of the start-up log, which a command may also delete or move.
    for (std::size_t i = logged <= gStartupLogList.size() ? logged : 0; i < gStartupLogList.size(); ++i)
      Say("VRN_TEST_LOG: " + gStartupLogList[i]);
    if (!form || MdiForm != form.data()) return;  // the command closed the program
    Settle(30);
    std::string opened;
    for (const std::string& n : gStepOpened) opened += n + " ";
    for (QWidget* w : OtherWindows(form_))
      if (!before.count(w)) {
        const std::string name = w->objectName().isEmpty() ? std::string("window") : w->objectName().toStdString();
        opened += name + " ";
        CheckFormTexts(*w, name);
        CheckClippedTexts(*w, name);
        if (!gStepShot) {
          gStepShot = true;
          ::SaveTestShot(*w, ShotName(gStepName) + "-" + name);
        }
      }
    const std::string windowsAfter = WindowSignature();
    if (windowsAfter != windowsBefore)
      for (const char* kind : {"ctXRF", "ctSCH", "ctVSN", "ctNTS", "ctIMG"})
        if (CountOf(windowsAfter, kind) > CountOf(windowsBefore, kind)) opened += "child:" + std::string(kind) + " ";
    if (!gStepShot) ::SaveTestShot(form_, ShotName(gStepName));
    const std::string stateAfter = MainState(form_);
    const QMdiSubWindow* activeSub = form_.mdiArea() ? form_.mdiArea()->activeSubWindow() : nullptr;
    const auto* active = activeSub ? qobject_cast<const TMdiChild*>(activeSub->widget()) : nullptr;
    Say("VRN_TEST_STEP: end " + number + " " + step.text + " | active=" + (active ? FormIdToStr(active->f.FormId) : "none") +
        " | opened=" + Trimmed(opened) +
        " | state=" + (stateAfter == stateBefore ? "same" : "changed") + " | windows=" + Trimmed(windowsBefore) +
        "->" + Trimmed(windowsAfter) + (note.empty() ? "" : " | " + note));
    gStepName.clear();
    gStepEscape = false;
    gStepTyped.clear();
    gStepPress.clear();
    gStepActions.clear();
    gStepClicks.clear();
    // A close the command posted ran while the step settled: what the shutdown saved stays.
    if (!form || MdiForm != form.data()) return;
    BackToMainWindow(form_);
    if (step.keep) {
      const std::string file = GetDeskTopPath(form_.f.DeskTopName);
      if (!file.empty()) EnvDeskTopSave(file);
      Baseline();
    } else if (WindowSignature() != baselineWindows_) {
      RestoreBaseline();
    }
    Activate();
  }

  // The user works in the main window: it is active, and so is one of its document windows.
  void Activate() {
    form_.activateWindow();
    // Offscreen nothing activates a window once a dialog has closed; a desktop would.
    if (QApplication::activeWindow() != &form_) QApplication::setActiveWindow(&form_);
    if (form_.mdiArea() && !form_.mdiArea()->activeSubWindow()) {
      const QList<QMdiSubWindow*> subs = form_.mdiArea()->subWindowList(QMdiArea::StackingOrder);
      if (!subs.isEmpty()) form_.mdiArea()->setActiveSubWindow(subs.back());
    }
    // The focus where a click into the active window puts it, when it is nowhere in the window.
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus->window() == &form_) return;
    if (QMdiSubWindow* sub = form_.mdiArea() ? form_.mdiArea()->activeSubWindow() : nullptr)
      if (auto* child = qobject_cast<TMdiChild*>(sub->widget()); child && child->MWPBox) child->MWPBox->setFocus();
  }

  static int CountOf(const std::string& signature, const std::string& kind) {
    int n = 0;
    for (std::size_t p = signature.find(kind + "/"); p != std::string::npos; p = signature.find(kind + "/", p + 1)) ++n;
    return n;
  }

  // The document windows later steps come back to: the current desktop's file as it is now.
  void Baseline() {
    baselineWindows_ = WindowSignature();
    baselineTitle_ = form_.f.DeskTopName;
    baselineBytes_.clear();
    const std::string file = GetDeskTopPath(baselineTitle_);
    if (!file.empty()) {
      std::ifstream in(file, std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      baselineBytes_ = bytes.str();
    }
  }

  // The desktop of the ready point loaded again from its bytes.
  void RestoreBaseline() {
    const std::string file = GetDeskTopPath(baselineTitle_);
    if (file.empty() || baselineBytes_.empty()) return;
    ::chmod(file.c_str(), 0644);
    plat::AtomicWriter out;
    if (!(out.Open(file) && out.Write(baselineBytes_) && out.Commit())) {
      Say("Vrn: cannot restore the desktop " + file);
      return;
    }
    form_.f.DeskTopName = baselineTitle_;
    LoadDesktop(baselineTitle_, false);
    Settle(20);
  }

  // The right button pressed at a point of the screen as the window system delivers it: to
  // the widget under the mouse, the context menu after the press. The widget, or null.
  static QWidget* RightPressAt(const QPoint& global, QPoint& local) {
    QCursor::setPos(global);
    QWidget* under = QApplication::widgetAt(global);
    if (!under) return nullptr;
    local = under->mapFromGlobal(global);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(under, &press);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, local, global);
    QCoreApplication::sendEvent(under, &menu);
    return under;
  }

  // "<kind>@<x>,<y>": the first window of that kind made active, and the point on the screen
  // at x and y percent of its text's width and height (of the window's without a text box; the
  // middle without a point). False when there is no such window.
  bool PointInWindow(const std::string& rest, QPoint& global) {
    const std::size_t at = rest.find('@');
    int px = 50, py = 50;
    if (at != std::string::npos) std::sscanf(rest.c_str() + at + 1, "%d,%d", &px, &py);
    TMdiChild* child = FirstOfKind(rest.substr(0, at));
    if (!child) return false;
    if (QMdiSubWindow* sub = child->SubWindow()) form_.mdiArea()->setActiveSubWindow(sub);
    Settle(20);
    QWidget* area = child->MWPBox && child->MWPBox->isVisible() ? child->MWPBox->viewport() : child;
    global = area->mapToGlobal(QPoint(std::clamp(area->width() * px / 100, 1, std::max(1, area->width() - 2)),
                                      std::clamp(area->height() * py / 100, 1, std::max(1, area->height() - 2))));
    return true;
  }

  // Runs one step; answers a note for the report ("" when none).
  std::string Run(const TStep& step) {
    const std::string& t = step.target;
    if (!t.empty() && std::isdigit(static_cast<unsigned char>(t[0]))) {
      if (t.find(":no") != std::string::npos) gEscapeModals = 1;
      if (!form_.RunCommand(std::atoi(t.c_str()), &form_)) return "no handler";
      return "";
    }
    const std::size_t colon = t.find(':');
    const std::string kind = t.substr(0, colon), rest = colon == std::string::npos ? "" : t.substr(colon + 1);
    if (kind == "menu") return RunMenu(std::atoi(rest.c_str()));
    if (kind == "named") return form_.RunNamedCommand(rest, &form_) ? "" : "no handler";
    if (kind == "button") {
      if (!form_.ToolBarArea) return "no tool bar";
      QAbstractButton* b = form_.ToolBarArea->findChild<QAbstractButton*>(QString::fromStdString(rest));
      if (!b) return "no button";
      if (!b->isVisible()) return "button hidden";
      b->click();
      return "";
    }
    if (kind == "key") {
      const QKeySequence keys = QKeySequence::fromString(QString::fromStdString(rest));
      if (keys.isEmpty()) return "no such key";
      // Where the focus is; offscreen a window may hold a focus widget without being active.
      QWidget* target = QApplication::focusWidget();
      if (!target || target->window() != &form_) target = form_.focusWidget();
      if (!target) target = &form_;
      // An open menu holds the keyboard, as it does under the window system.
      if (QWidget* popup = QApplication::activePopupWidget()) target = popup;
      const std::string to = target->objectName().toStdString();
      const QKeyCombination k = keys[0];
      // As the window system delivers a key: the focus widget may claim it first; otherwise
      // an enabled, shown item of the window with that short cut takes it.
      vrntiming::Event("key:" + (to.empty() ? std::string("widget") : to));
      QKeyEvent claim(QEvent::ShortcutOverride, k.key(), k.keyboardModifiers());
      claim.ignore();
      QCoreApplication::sendEvent(target, &claim);
      if (!claim.isAccepted())
        for (QAction* a : form_.findChildren<QAction*>())
          if (a->isEnabled() && a->isVisible() && a->shortcuts().contains(QKeySequence(k))) {
            a->trigger();
            return "short cut of " + a->objectName().toStdString();
          }
      PressKeys(*target, k.key(), k.keyboardModifiers());
      return "pressed in " + (to.empty() ? std::string("a widget") : to);
    }
    if (kind == "close") {
      // The main window's close as the window manager asks it (Alt+F4, the close box): a close
      // event through the window system; the program may refuse it.
      QPointer<TMdiForm> guard(&form_);
      QWindow* native = form_.windowHandle();
      if (!native) return "no window";
      native->close();
      return guard && form_.isVisible() ? "refused" : "closed";
    }
    if (kind == "type") {
      // Each character as the window system delivers a typed one: a key press carrying it.
      QWidget* target = QApplication::focusWidget();
      if (!target || target->window() != &form_) target = form_.focusWidget();
      if (!target) return "no focus";
      const std::string to = target->objectName().toStdString();
      QPointer<QWidget> guard(target);
      TypeKeys(*target, QString::fromStdString(rest));
      if (!guard) return "the focus went while typing";
      return "typed in " + (to.empty() ? std::string("a widget") : to);
    }
    if (kind == "desktop") {
      const bool loaded = LoadDesktop(rest, false);
      // The loaded desktop is where later steps start from.
      Baseline();
      return loaded ? "" : "not loaded";
    }
    if (kind == "rightbutton") {
      // The right mouse button on a tool-bar button, as the window system delivers it.
      if (!form_.ToolBarArea) return "no tool bar";
      QAbstractButton* b = form_.ToolBarArea->findChild<QAbstractButton*>(QString::fromStdString(rest));
      if (!b) return "no button";
      if (!b->isVisible()) return "button hidden";
      QPointer<QAbstractButton> guard(b);
      const QPoint at = b->rect().center();
      QMouseEvent press(QEvent::MouseButtonPress, at, b->mapToGlobal(at), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
      QCoreApplication::sendEvent(b, &press);
      QMouseEvent release(QEvent::MouseButtonRelease, at, b->mapToGlobal(at), Qt::RightButton, Qt::NoButton, Qt::NoModifier);
      if (guard) QCoreApplication::sendEvent(guard, &release);
      return "";
    }
    if (kind == "menus") {
      // Each menu of the menu bar with the items it shows, as a user opening it reads them.
      TMainMenu* menu = form_.MainMenu();
      if (!menu || !menu->MenuBar()) return "no menu bar";
      std::function<void(QMenu*, const std::string&)> walk = [&](QMenu* m, const std::string& path) {
        std::string items;
        for (QAction* a : m->actions()) {
          if (!a->isVisible() || a->isSeparator()) continue;
          items += (items.empty() ? "" : " / ") + a->text().toStdString();
          if (a->menu()) walk(a->menu(), path + " > " + a->text().toStdString());
        }
        Say("VRN_TEST_MENU: " + path + " | " + items);
      };
      for (QAction* a : menu->MenuBar()->actions())
        if (a->isVisible() && a->menu()) walk(a->menu(), a->text().toStdString());
      return "";
    }
    if (kind == "toolbar") {
      // Each shown button: whether its text fits, the text, its whole caption, its tool tip.
      if (!form_.ToolBarArea) return "no tool bar";
      for (QToolButton* b : form_.ToolBarArea->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (b->isHidden()) continue;
        Say("VRN_TEST_BUTTON: " + b->objectName().toStdString() + " | fits=" +
            std::to_string(b->sizeHint().width() <= b->width()) + " | " + b->text().toStdString() + " | " +
            b->property("vrnCaption").toString().toStdString() + " | " + b->toolTip().toStdString() +
            " | colour=" + b->palette().color(QPalette::ButtonText).name().toStdString());
      }
      return "";
    }
    if (kind == "baseline") {
      // The windows as they are now become the ones later steps come back to.
      const std::string file = GetDeskTopPath(form_.f.DeskTopName);
      if (file.empty() || !EnvDeskTopSave(file)) return "not saved";
      Baseline();
      return "";
    }
    if (kind == "menupaths") {
      // Each item of the main menu a user can reach, by the captions of its path.
      for (const TMenuNode& node : MenuTreeNodes()) {
        if ((node.flags & kNodeSeparator) || !ItemShown(node.item)) continue;
        std::string path;
        for (std::string item = node.item; !item.empty();) {
          QAction* a = form_.MainMenu()->Action(item);
          // As a user names it: without the hot key's mark and the dialog's ellipsis.
          QString text = a ? a->text().remove('&').section('\t', 0, 0) : QString::fromStdString(item);
          if (text.endsWith("...")) text.chop(3);
          const std::string caption = text.toStdString();
          path = path.empty() ? caption : caption + " > " + path;
          const auto up = std::find_if(MenuTreeNodes().begin(), MenuTreeNodes().end(),
                                       [&](const TMenuNode& n) { return item == n.item; });
          item = up == MenuTreeNodes().end() ? std::string() : std::string(up->parent);
        }
        Say("VRN_TEST_MENUPATH: " + path);
      }
      return "";
    }
    if (kind == "state") {
      std::istringstream lines(StateReport(form_));
      for (std::string line; std::getline(lines, line);) Say("VRN_TEST_STATE: " + line);
      // Each window's icon as its title bar and the window list draw it: the program's own (the
      // picture of its icon file), none (the style draws its stand-in) or another.
      const QImage own = QImage(QString::fromStdString(plat::ResolvePath(gProgramPath + "icons/vorlan-bible-48.png")))
                             .convertToFormat(QImage::Format_ARGB32_Premultiplied);
      const auto iconOf = [&own](const QIcon& icon) -> std::string {
        if (icon.isNull()) return "none";
        const QImage drawn =
            icon.pixmap(own.isNull() ? QSize(48, 48) : own.size()).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        return !own.isNull() && drawn == own ? "program" : "other";
      };
      Say("VRN_TEST_ICON: MdiForm | " + iconOf(form_.windowIcon()));
      if (form_.mdiArea())
        for (QMdiSubWindow* sub : form_.mdiArea()->subWindowList()) {
          auto* child = qobject_cast<TMdiChild*>(sub->widget());
          const std::string kind = child ? FormIdToStr(ChildWindows().ChildKind(child)) : sub->objectName().toStdString();
          Say("VRN_TEST_ICON: " + kind + " | " + iconOf(sub->windowIcon()));
        }
      return "";
    }
    if (kind == "tiles") {
      // The window arithmetic's inputs as the main window answers them, then each window's
      // record as tiling reads it (its frame in the document area's pixels).
      const Tiling::TTileMain m = CurrentTileMain();
      Say("VRN_TEST_TILES: main " + std::to_string(m.clientWidth) + " " + std::to_string(m.clientHeight) + " " +
          std::to_string(m.windowLeft) + " " + std::to_string(m.windowHeight) + " " + std::to_string(m.panelWidth) +
          " " + std::to_string(m.toolBarShown) + " " + std::to_string(m.toolBarHeight) + " " +
          std::to_string(m.statusShown) + " " + std::to_string(m.statusHeight) + " " +
          std::to_string(m.vrnStyleHeight) + " " + std::to_string(m.vrnStyleWidth) + " " +
          std::to_string(m.vrnStyleNoteWidth) + " " + std::to_string(form_.f.WindowMode));
      // The bars and the panel as they are on the screen: the tool bar's and the status
      // line's visibility and height, the panel's visibility, left and width, and the
      // document area's rectangle (all in the main window's client).
      const auto shown = [](const QWidget* w) { return std::to_string(w && w->isVisible() ? 1 : 0); };
      const QWidget* panel = form_.QuickStudyPanel();
      const QRect area = form_.mdiArea() ? form_.mdiArea()->geometry() : QRect();
      Say("VRN_TEST_TILES: bars " + shown(form_.ToolBarArea) + " " + std::to_string(form_.ToolBarArea->height()) + " " +
          shown(form_.StatusArea) + " " + std::to_string(form_.StatusArea->height()) + " " + shown(panel) + " " +
          std::to_string(panel ? panel->x() : 0) + " " + std::to_string(panel ? panel->width() : 0) + " " +
          std::to_string(area.x()) + " " + std::to_string(area.y()) + " " + std::to_string(area.width()) + " " +
          std::to_string(area.height()));
      for (const Tiling::TTileWindow& w : TileRecords())
        Say("VRN_TEST_TILES: window " + std::to_string(w.kind) + " " + std::to_string(w.noteType) + " " +
            std::to_string(w.notePtr) + " " + std::to_string(w.moduleCode) + " " +
            std::to_string(static_cast<int>(w.state)) + " " + std::to_string(w.ownMaximized) + " " +
            std::to_string(w.rect.left) + " " + std::to_string(w.rect.top) + " " + std::to_string(w.rect.width) +
            " " + std::to_string(w.rect.height));
      // Each picture window: its client size, the picture's size and its left and top edges
      // in the window, and each scroll bar shown or not with its range's end.
      for (const TMdiChild* c : PictureWindows()) {
        const QImage picture = DispImg_Picture(*c);
        const auto bar = [](const QScrollBar* b) {
          return std::to_string(b && b->isVisible() ? 1 : 0) + " " + std::to_string(b ? b->maximum() : 0);
        };
        Say("VRN_TEST_TILES: picture " + std::to_string(c->width()) + " " + std::to_string(c->height()) + " " +
            std::to_string(picture.width()) + " " + std::to_string(picture.height()) + " " +
            std::to_string(c->Image->x()) + " " + std::to_string(c->Image->y()) + " " + std::to_string(c->Image->width()) +
            " " + std::to_string(c->Image->height()) + " " + bar(c->ImageHScrollBar) + " " + bar(c->ImageVScrollBar));
      }
      // Each window's text box: the window's client width, the box's right edge, its
      // viewport's width and the width its lines are broken at (the document's).
      TChildWindows& windows = ChildWindows();
      int cursor = 0;
      TMdiChild* child = nullptr;
      while (windows.GetChild(cursor, child)) {
        plat::RichBox* box = child ? child->MWPBox : nullptr;
        if (!box || !box->isVisible()) continue;
        Say("VRN_TEST_TILES: box " + FormIdToStr(windows.ChildKind(child)) + " " + std::to_string(child->width()) + " " +
            std::to_string(box->geometry().right() + 1) + " " + std::to_string(box->viewport()->width()) + " " +
            std::to_string(static_cast<int>(box->document()->textWidth())));
      }
      return "";
    }
    if (kind == "screen") {
      // The main window as the screen shows it, against what it draws.
      if (QGuiApplication::platformName() != "xcb") return "no window system";
      ReportUndrawn(form_, "MdiForm");
      // Each caption of the Quick Study panel as the screen shows it: the colour most of its
      // place has (its face) and the one farthest from it (its ink).
      QWidget* panel = form_.findChild<QWidget*>("QuickStudy");
      QScreen* screen = form_.screen();
      if (!panel || !panel->isVisible() || !screen) return "";
      std::vector<QWidget*> captions;
      for (QWidget* w : panel->findChildren<QWidget*>())
        if (w->isVisible() && (qobject_cast<QLabel*>(w) || qobject_cast<QPushButton*>(w))) captions.push_back(w);
      for (QWidget* w : captions) {
        const QRect r(w->mapToGlobal(QPoint(0, 0)) - screen->geometry().topLeft(), w->size());
        const QImage seen =
            screen->grabWindow(0, r.x(), r.y(), r.width(), r.height()).toImage().convertToFormat(QImage::Format_RGB32);
        std::map<QRgb, int> counts;
        for (int y = 0; y < seen.height(); ++y)
          for (int x = 0; x < seen.width(); ++x) ++counts[seen.pixel(x, y) & 0xffffff];
        if (counts.empty()) continue;
        QRgb face = counts.begin()->first, ink = face;
        for (const auto& [c, n] : counts)
          if (n > counts[face]) face = c;
        const auto apart = [](QRgb a, QRgb b) {
          return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        };
        for (const auto& [c, n] : counts)
          if (apart(c, face) > apart(ink, face)) ink = c;
        Say("VRN_TEST_SCREEN: QuickStudy/" + w->objectName().toStdString() + " | face=" +
            QColor(face).name().toStdString() + " ink=" + QColor(ink).name().toStdString());
      }
      return "";
    }
    if (kind == "clipped") {
      // The texts of the main window and its document windows (the editor's too) not shown
      // whole.
      CheckClippedTexts(form_, "MdiForm");
      return "";
    }
    if (kind == "click") {
      // The left button at a point of a window (in percent of its text's or its picture's
      // width and height) as the window system delivers it: to the widget under the mouse.
      QPoint global;
      if (!PointInWindow(rest, global)) return "no " + rest.substr(0, rest.find('@')) + " window";
      QWidget* under = QApplication::widgetAt(global);
      if (!under) return "no widget under the mouse";
      ClickAt(*under, under->mapFromGlobal(global));
      Settle(50);
      return "under=" + under->objectName().toStdString();
    }
    if (kind == "mainmaximise") {
      // The frame's maximise button as the window manager passes it on: a state change.
      form_.setWindowState(form_.windowState() | Qt::WindowMaximized);
      Settle(200);
      return "";
    }
    if (kind == "maximise") {
      // The sub-window's maximise button: Qt's own maximise of the frame.
      TMdiChild* child = FirstOfKind(rest);
      QMdiSubWindow* sub = child ? child->SubWindow() : nullptr;
      if (!sub) return "no " + rest + " window";
      // A click on the button activates the window first.
      form_.mdiArea()->setActiveSubWindow(sub);
      Settle(20);
      sub->showMaximized();
      Settle(100);
      return "";
    }
    if (kind == "quickstudy") {
      TQuickStudyView* view = form_.QuickStudy();
      if (!view) return "no Quick Study panel";
      if (!view->PanelVisible()) form_.RunCommand(miWindowQuickStudyMenu, &form_);
      QWidget* entry = form_.findChild<QWidget*>("QSDictionaryEntry");
      if (!entry || !entry->isVisible()) return "no Quick Study entry box";
      view->SetEntryText(rest);
      view->FocusEntry();
      QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : entry;
      PressKeys(*target, Qt::Key_Return, Qt::NoModifier);
      return "";
    }
    if (kind == "rightclick") {
      // The right button in the middle of a window's text, as the window system delivers it:
      // to the widget under the mouse, the context menu after the press. Reports the menu
      // that opened (the program's, or any other) with its shown items.
      // "<kind>@<x>,<y>": at that point of the text, in percent of its width and height.
      QPoint global;
      if (!PointInWindow(rest, global)) return "no " + rest.substr(0, rest.find('@')) + " window";
      QPoint local;
      QWidget* under = RightPressAt(global, local);
      if (!under) return "no widget under the mouse";
      QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::RightButton, Qt::NoButton, Qt::NoModifier);
      if (QApplication::activePopupWidget() == nullptr) QCoreApplication::sendEvent(under, &release);
      Settle(100);
      QWidget* popup = QApplication::activePopupWidget();
      auto* shown = qobject_cast<QMenu*>(popup);
      if (!shown) return "no menu opened";
      std::string items;
      for (QAction* a : shown->actions())
        if (a->isVisible() && !a->isSeparator()) items += (items.empty() ? "" : " / ") + a->text().toStdString();
      Say("VRN_TEST_POPUP: " + shown->objectName().toStdString() + " | " + items);
      const QRect placed = shown->geometry();
      const QRect screen = shown->screen() ? shown->screen()->availableGeometry() : QRect();
      Say("VRN_TEST_POPUPRECT: " + std::to_string(placed.x()) + " " + std::to_string(placed.y()) + " " +
          std::to_string(placed.width()) + " " + std::to_string(placed.height()) + " screen " + std::to_string(screen.x()) +
          " " + std::to_string(screen.y()) + " " + std::to_string(screen.width()) + " " +
          std::to_string(screen.height()));
      ::SaveTestShot(*shown, ShotName(gStepName) + "-" + shown->objectName().toStdString());
      gStepShot = true;
      shown->close();
      Settle(20);
      return "under=" + under->objectName().toStdString();
    }
    if (kind == "popupclick") {
      // "<kind>:<item>": the right button in the window's text, then the left button on the
      // item of the menu that opened, as the window system delivers both.
      const std::size_t second = rest.find(':');
      const std::string windowKind = rest.substr(0, second);
      const QString item = QString::fromStdString(second == std::string::npos ? "" : rest.substr(second + 1));
      QPoint global;
      if (!PointInWindow(windowKind, global)) return "no " + windowKind + " window";
      QPoint local;
      QWidget* under = RightPressAt(global, local);
      if (!under) return "no widget under the mouse";
      Settle(100);
      QPointer<QMenu> shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!shown) return "no menu opened";
      QAction* chosen = nullptr;
      for (QAction* a : shown->actions())
        if (a->objectName() == item && a->isVisible() && a->isEnabled()) chosen = a;
      if (!chosen) {
        shown->close();
        return "item not shown";
      }
      const QPoint at = shown->actionGeometry(chosen).center();
      const QPoint on = shown->mapToGlobal(at);
      QMouseEvent move(QEvent::MouseMove, at, on, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
      QCoreApplication::sendEvent(shown, &move);
      QMouseEvent down(QEvent::MouseButtonPress, at, on, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
      if (shown) QCoreApplication::sendEvent(shown, &down);
      QMouseEvent up(QEvent::MouseButtonRelease, at, on, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
      if (shown) QCoreApplication::sendEvent(shown, &up);
      Settle(100);
      if (shown && shown->isVisible()) {
        shown->close();
        return "the menu stayed open";
      }
      return "";
    }
    if (kind == "selected") {
      // What a window's text box has selected.
      TMdiChild* child = FirstOfKind(rest);
      if (!child || !child->MWPBox) return "no " + rest + " window";
      Say("VRN_TEST_SELECTED: " + rest + " | " + child->MWPBox->textCursor().selectedText().toStdString());
      return "";
    }
    if (kind == "dblclick") {
      // "<kind>:<text>": a double click on the middle of the first place the window's text
      // shows the text, delivered to the text box as the window system delivers one.
      const std::size_t second = rest.find(':');
      const std::string windowKind = rest.substr(0, second);
      const QString text = second == std::string::npos ? QString() : QString::fromStdString(rest.substr(second + 1));
      TMdiChild* child = FirstOfKind(windowKind);
      if (!child || !child->MWPBox) return "no " + windowKind + " window";
      if (QMdiSubWindow* sub = child->SubWindow()) form_.mdiArea()->setActiveSubWindow(sub);
      Settle(20);
      plat::RichBox* box = child->MWPBox;
      QWidget* view = box->viewport();
      QPoint at;
      bool shown = false;
      for (QTextCursor found = box->document()->find(text); !text.isEmpty() && !found.isNull() && !shown;
           found = box->document()->find(text, found)) {
        QTextCursor middle(box->document());
        middle.setPosition((found.selectionStart() + found.selectionEnd()) / 2);
        at = box->cursorRect(middle).center();
        shown = view->rect().contains(at);
      }
      if (!shown) return "text not shown";
      const QPoint global = view->mapToGlobal(at);
      QPointer<QWidget> guard(view);
      const std::pair<QEvent::Type, Qt::MouseButtons> events[] = {
          {QEvent::MouseButtonPress, Qt::LeftButton}, {QEvent::MouseButtonRelease, Qt::NoButton},
          {QEvent::MouseButtonDblClick, Qt::LeftButton}, {QEvent::MouseButtonRelease, Qt::NoButton}};
      for (const auto& [type, buttons] : events) {
        if (!guard) break;
        QMouseEvent e(type, at, global, Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(guard, &e);
      }
      Settle(100);
      return "";
    }
    if (kind == "popup") {
      const std::size_t second = rest.find(':');
      const std::string windowKind = rest.substr(0, second);
      const std::string item = second == std::string::npos ? "" : rest.substr(second + 1);
      TMdiChild* child = FirstOfKind(windowKind);
      if (!child) return "no " + windowKind + " window";
      if (QMdiSubWindow* sub = child->SubWindow()) form_.mdiArea()->setActiveSubWindow(sub);
      if (item.rfind("*", 0) == 0) {
        // Every item the menu shows enabled becomes a step of its own, after this one;
        // "*><item>" only those after that item.
        const std::string after = item.size() > 2 && item[1] == '>' ? item.substr(2) : "";
        bool take = after.empty();
        std::vector<TStep> more;
        for (const std::string& name : PopupItems(*child)) {
          if (take)
            more.push_back({"popup:" + windowKind + ":" + name + (step.escape ? " escape" : ""),
                            "popup:" + windowKind + ":" + name, step.escape, "", "", {}, {}, false});
          take = take || name == after;
        }
        steps_.insert(steps_.begin() + static_cast<std::ptrdiff_t>(index_), more.begin(), more.end());
        return "items=" + std::to_string(more.size());
      }
      return RunPopupItem(*child, item) ? "" : "item not shown";
    }
    return "unknown step";
  }

  // An item a user can reach: it and every menu above it shown.
  bool ItemShown(const std::string& name) {
    std::string item = name;
    for (int depth = 0; !item.empty() && depth < 8; ++depth) {
      QAction* a = form_.MainMenu() ? form_.MainMenu()->Action(item) : nullptr;
      if (!a || !a->isVisible()) return false;
      const auto node = std::find_if(MenuTreeNodes().begin(), MenuTreeNodes().end(),
                                     [&](const TMenuNode& n) { return item == n.item; });
      if (node == MenuTreeNodes().end()) return false;
      item = node->parent;
    }
    return true;
  }

  std::string RunMenu(int value) {
    const TMenuCommand* row = FindMenuCommand(value);
    QAction* item = row && form_.MainMenu() ? form_.MainMenu()->Action(row->item) : nullptr;
    const bool shown = item && ItemShown(row->item);
    if (item && item->isEnabled() && !item->menu()) {
      item->trigger();
      return shown ? "" : "item hidden";
    }
    if (!form_.RunCommand(value, item ? static_cast<const void*>(item) : &form_)) return "no handler";
    return !item ? "no item; handler run" : !shown ? "item hidden; handler run" : "item disabled; handler run";
  }

  TMdiForm& form_;
  std::vector<TStep> steps_;
  std::size_t index_ = 0;
  std::string baselineWindows_, baselineTitle_, baselineBytes_;
};

}  // namespace

void SaveTestShot(QWidget& widget, const std::string& name) { plat::SaveTestShot(widget, name); }

namespace {

// What the reader sees of a window: its text box's widths (the window's client, the box's
// right edge, its viewport and the width its lines are broken at) and its tab strip's height
// shown (0 hidden), its tab strip's text
// colour, the start of the paragraph at its first visible line and its caption, last on the
// line as both hold blanks.
std::string TopAndCaption(TMdiChild* child) {
  if (!child) return "";
  std::string top, box = "0,0,0,0,0";
  if (plat::RichBox* b = child->MWPBox; b && b->isVisible()) {
    const QTextCursor at(b->document()->findBlock(b->cursorForPosition(QPoint(2, 2)).position()));
    top = ToCodePage(at.block().text().left(40).replace('|', ' '));
    box = std::to_string(child->width()) + "," + std::to_string(b->geometry().right() + 1) + "," +
          std::to_string(b->viewport()->width()) + "," + std::to_string(static_cast<int>(b->document()->textWidth())) +
          "," + std::to_string(child->TabControlPanel && child->TabControlPanel->isVisible() ? child->TabControlPanel->height() : 0);
  }
  // The tab strip's text colour, red.green.blue.
  const QColor strip = child->TabControl ? child->TabControl->palette().color(QPalette::WindowText) : QColor();
  const std::string colour = std::to_string(strip.red()) + "." + std::to_string(strip.green()) + "." +
                             std::to_string(strip.blue());
  const QWidget* frame = child->SubWindow() ? static_cast<QWidget*>(child->SubWindow()) : child;
  return " box=" + box + " strip=" + colour + " top=" + top + " | caption=" + ToCodePage(frame->windowTitle());
}

// One line for the main window's settings, then one per document window: kind, module,
// current verse, verse-list length, rectangle and tab state, as the desktop would save them.
std::string StateReport(TMdiForm& form) {
  const TDesktopRect b = DesktopHost().MainBounds();
  std::string out = "main mode=" + std::to_string(form.f.WindowMode) + " tabs=" + (form.f.ShowTabs ? "1" : "0") +
                    " quickstudy=" + std::to_string(form.f.DictionaryWidth) + " rect=" + std::to_string(b.Left) + "," +
                    std::to_string(b.Top) + "," + std::to_string(b.Width) + "," + std::to_string(b.Height) +
                    " font=" + QApplication::font().family().toStdString() + "\n";
  // The shown Quick Study panel: the rows of its lists and each label's point size.
  if (QWidget* panel = form.findChild<QWidget*>("QuickStudy"); panel && panel->isVisible()) {
    out += "quickstudy";
    for (const char* name : {"QSDictionaryItems", "QSDictionaries", "QSLibraryItems", "QSLibraries"}) {
      int rows = -1;
      if (auto* list = panel->findChild<QListWidget*>(name)) rows = list->count();
      if (auto* tree = panel->findChild<QTreeWidget*>(name)) rows = tree->topLevelItemCount();
      out += std::string(" ") + name + "=" + std::to_string(rows);
    }
    out += " labels=";
    for (const char* name : {"QSDictionaryEntryLab", "QSDictionaryItemsLab", "QSDictionariesLab", "QSLibraryItemsLab",
                             "QSLibrariesLab"})
      if (QWidget* label = panel->findChild<QWidget*>(name))
        out += std::to_string(static_cast<int>(label->font().pointSizeF() + 0.5)) + (std::string(name) == "QSLibrariesLab" ? "" : ",");
    out += "\n";
    // Each row of its lists and shown tree rows a user cannot read whole, even by scrolling.
    const auto cut = [&](const QAbstractItemView& view, const QModelIndex& index, const std::string& list) {
      const QString text = index.data().toString();
      const QRect r = view.visualRect(index);
      const QScrollBar* bar = view.horizontalScrollBar();
      const int reach = view.viewport()->width() +
                        (view.horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ? 0 : bar->maximum());
      const int needed = QFontMetrics(view.font()).horizontalAdvance(text) + 2;
      if (r.width() < needed || r.left() + bar->value() + needed > reach)
        out += "quickstudycut " + list + " | " + ToCodePage(text) + "\n";
    };
    for (const char* name : {"QSDictionaryItems", "QSDictionaries", "QSLibraries"})
      if (auto* list = panel->findChild<QListWidget*>(name))
        for (int i = 0; i < list->count(); ++i) cut(*list, list->model()->index(i, 0), name);
    if (auto* tree = panel->findChild<QTreeWidget*>("QSLibraryItems")) {
      std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
        cut(*tree, tree->indexFromItem(item), "QSLibraryItems");
        for (int i = 0; item->isExpanded() && i < item->childCount(); ++i) walk(item->child(i));
      };
      for (int i = 0; i < tree->topLevelItemCount(); ++i) walk(tree->topLevelItem(i));
    }
  }
  TChildWindows& windows = ChildWindows();
  int cursor = 0;
  TMdiChild* child = nullptr;
  while (windows.GetChild(cursor, child)) {
    TDesktopWindow w;
    const bool saved = windows.ChildDesktopState(child, w);
    const int kind = saved ? w.FormId : windows.ChildKind(child);
    out += "window kind=" + FormIdToStr(kind) + " module=" + (saved ? NotePtrToStr(w.NoteType, w.NotePtr) : "?") +
           " verse=" + std::to_string(windows.CurrentVerse(child)) +
           " list=" + std::to_string(saved && !w.VerseList.empty() ? w.VerseList[0] : 0) + " rect=" +
           (saved ? std::to_string(w.Rect.Left) + "," + std::to_string(w.Rect.Top) + "," + std::to_string(w.Rect.Width) +
                        "," + std::to_string(w.Rect.Height)
                  : "?") +
           " tab=" + (form.f.ShowTabs ? "1" : "0") + TopAndCaption(child) + "\n";
  }
  return out;
}

}  // namespace

void InstallTestHooks() {
  vrntiming::Install();
  if (Env("VRN_TEST_MODAL") == "enter") {
    static EnterModalRunner runner;
    plat::modalRunner() = &runner;
  }
  if (const std::string settle = Env("VRN_TEST_SETTLE"); !settle.empty())
    gSettleMs = std::max(0, std::min(5000, std::atoi(settle.c_str())));
  // "start:<n>" counts the kill points from the program's start (the start-up's auto-load and
  // catalogue saves), a plain number from the ready point.
  std::string kill = Env("VRN_TEST_KILL_STEP");
  if (kill.rfind("start:", 0) == 0) {
    InstallKillSteps(std::atoi(kill.c_str() + 6));
    kill.clear();
  }
  const std::string ready = Env("VRN_TEST_READY_FILE");
  const std::string state = Env("VRN_TEST_STATE_FILE");
  const std::string upcalls = Env("VRN_TEST_UPCALLS");
  if (ready.empty() && Env("VRN_TEST_SHOTS").empty() && state.empty() && upcalls.empty() && !vrntiming::Enabled())
    return;
  const std::string command = Env("VRN_TEST_COMMAND");
  TMdiForm::readyHook() = [ready, state, upcalls, command, kill](TMdiForm& form) {
    vrntiming::Ready();
    Settle(200);
    ::SaveTestShot(form, "MdiForm");
    if (!upcalls.empty()) {
      std::string text;
      for (const auto& names : {plat::HooksAtDefault(), plat::HooksExtAtDefault(), plat::HooksShellAtDefault(),
                                eng::EngineUpcallsAtDefault(), EditorServicesAtDefault()})
        for (const std::string& name : names) text += name + "\n";
      plat::AtomicWriter out;
      if (!(out.Open(upcalls) && out.Write(text) && out.Commit()))
        std::fprintf(stderr, "Vrn: cannot write the up-call list %s\n", upcalls.c_str());
    }
    if (!state.empty()) {
      plat::AtomicWriter out;
      if (!(out.Open(state) && out.Write(StateReport(form)) && out.Commit()))
        std::fprintf(stderr, "Vrn: cannot write the state file %s\n", state.c_str());
    }
    if (ready.empty()) return;
    plat::AtomicWriter out;
    if (!(out.Open(ready) && out.Write("ready\n") && out.Commit()))
      std::fprintf(stderr, "Vrn: cannot write the ready file %s\n", ready.c_str());
    if (!kill.empty()) InstallKillSteps(std::atoi(kill.c_str()));
    if (command.empty()) return;
    // One plain command value keeps its old road: run once, the window saved after it.
    if (command.find_first_not_of("0123456789:no") == std::string::npos) {
      const int value = std::atoi(command.c_str());
      const bool no = command.find(":no") != std::string::npos;
      QTimer::singleShot(0, &form, [&form, value, no] {
        if (no) gEscapeModals = 1;
        if (!form.RunCommand(value, &form)) std::fprintf(stderr, "Vrn: no handler for command %d\n", value);
        Settle(300);
        if (MdiForm == &form) ::SaveTestShot(form, "MdiForm-command");
      });
      return;
    }
    static TStepRunner* runner = nullptr;
    delete runner;
    runner = new TStepRunner(form, ParseSteps(command));
    QTimer::singleShot(0, &form, [] { runner->Start(); });
  };
}
