// The form layer: one look and one set of behaviours for every form. The design's control
// classes map onto Qt once (button QPushButton with autoDefault off, speed button
// QToolButton, edit box QLineEdit, combo box QComboBox, check box QCheckBox, radio button
// QRadioButton, list box QListWidget, check-list box TCheckListBox, page control QTabWidget,
// tab control QTabBar, group box QGroupBox, gauge QProgressBar, tree view QTreeWidget, rich
// edit the RichBox class); the classes below stand in where Qt has none. A component is a
// descendant widget with an objectName, in creation order, not looking inside controls.
// Forms keep their designed absolute geometry.
#pragma once

#include <QFrame>
#include <QGroupBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QWidget>

#include <string>
#include <vector>

#include "foundation/ui/formrules.h"

class QDialog;
class QFont;
class QKeyEvent;
class QPushButton;
class QMenu;
class QLineEdit;

// A panel with a bevel (lowered or raised) of a width and a border width.
class TPanel : public QFrame {
  Q_OBJECT
 public:
  explicit TPanel(QWidget* parent = nullptr);
  int BevelWidth() const { return bevelWidth_; }
  void SetBevelWidth(int width);
  int BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(int width) { borderWidth_ = width; }

 private:
  int bevelWidth_ = 1, borderWidth_ = 0;
};

// A static text: a plain-text label whose focus control is its buddy.
class TStaticText : public QLabel {
  Q_OBJECT
 public:
  explicit TStaticText(QWidget* parent = nullptr);
};

class TImage : public QLabel {
  Q_OBJECT
 public:
  explicit TImage(QWidget* parent = nullptr) : QLabel(parent) {}
};

// A group of radio buttons under one caption; ItemIndex is the checked one (-1 none).
class TRadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  explicit TRadioGroup(QWidget* parent = nullptr) : QGroupBox(parent) {}
  int AddItem(const QString& text);
  int ItemIndex() const;
  void SetItemIndex(int index);

 private:
  std::vector<QRadioButton*> items_;
};

// Two arrow buttons, up over down, without a number of their own.
class TSpinButton : public QWidget {
  Q_OBJECT
 public:
  explicit TSpinButton(QWidget* parent = nullptr);
 signals:
  void UpClick();
  void DownClick();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QToolButton *up_, *down_;
};

class TCheckListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit TCheckListBox(QWidget* parent = nullptr) : QListWidget(parent) {}
  bool Checked(int row) const;
  void SetChecked(int row, bool on);
  int AddItem(const QString& text, bool checked);
};

// What the form routines ask of the main window; the default is "no main window".
class FormHost {
 public:
  virtual ~FormHost() = default;
  virtual QWidget* MainForm() { return nullptr; }
  virtual QWidget* DictionaryView() { return nullptr; }
  virtual bool ProcessMessagesFlag() const { return false; }
  virtual void StopAudioReading() {}
  virtual void HideFloatingWindows() {}
  virtual void RestartFloatingDisplay() {}
  virtual void ClearResizeForm() {}
  virtual void RememberResizeForm(QWidget*) {}
  // True when the main window took a key held with Shift, Ctrl or Alt.
  virtual bool MainKeyDown(int, Qt::KeyboardModifiers) { return false; }
  virtual int ToolBarMode() const { return 1; }
  virtual bool ScreenReaderOption() const { return false; }
};
FormHost*& formHost();
void ResetFormHost();

// The multi-select dialog DoCheckList shows (installed by the shell's forms); without one
// DoCheckList changes nothing and answers false.
using CheckListDialogFn = bool (*)(TCheckListBox& box, int messageNumber, int single);
CheckListDialogFn& checkListDialog();

// Module or program text as a plain-text Qt string (never guessed as rich text).
QString PlainText(const std::string& text);
// A tool tip that shows the text as it stands: Qt guesses rich text in tool tips, so the text
// is escaped into a rich-text tool tip of its own.
QString PlainToolTip(const std::string& text);

void SetFormDefaults(QWidget& form);
// A colour of the option record (red in the low byte, then green, then blue).
QColor WindowsColour(std::uint32_t colour);
// A form with a resize handler of its own (one that lays itself out, or sizes itself to its
// text) says so before its form defaults; the main window then leaves its size to it.
void SetOwnResizeHandler(QWidget& form);
bool HasOwnResizeHandler(const QWidget& form);
void SetStandardFont(bool apply, QFont& font, int size);
void SetEditBoxDefaults(QLineEdit& box);
void AutoFontSize(QWidget& form, QFont& font, int width, const QString& text, int height);
void FindFormDomain(QWidget& control, QWidget& form, FormDomain& domain);
void SetFormDomain(QWidget& form, const FormDomain& domain);
// Work area of the screen nearest the main window: Left, Top, then width and height.
void GetDesktopWindowSize(FormRect& rect);
int ScreenLeft();
int ScreenTop();
int ScreenWidth();
int ScreenHeight();
// A control made as the forms make theirs: a child of parent, named (the component name the
// form rules and the tests find it by) and at its designed place.
template <class W>
W* Placed(QWidget* parent, const char* name, const QRect& where) {
  auto* w = new W(parent);
  w->setObjectName(QString::fromLatin1(name));
  w->setGeometry(where);
  return w;
}
// A push button so made, with its caption.
QPushButton* PlacedButton(QWidget* parent, const char* name, const char* text, const QRect& where);

// Centres a form over the shown main window, else over the screen, its title bar on the
// screen.
void CentreForm(QWidget& form);
// Widens a form's page control, and the form by as much (a fixed-size form keeps its fixed
// width, now the wider one), until the tab row shows every tab whole in the font it has; a
// form that grew is centred again. Returns the pixels it grew by.
int FitTabRow(QWidget& form, QTabWidget& pages);
// The same for a tab bar of its own, which also takes its tabs' height.
int FitTabRow(QWidget& form, QTabBar& tabs);
// Puts the focus on the first control inside `within`, in its form's Tab order, that a user
// types into or chooses in: one taking Tab focus, enabled and shown, neither a tab row nor a
// label. A form whose page control comes first in its order opens there, not on the tabs.
// False when `within` holds none.
bool FocusFirstControl(QWidget& within);
// Puts a top-level window's frame (its title bar's corner) at the point. Before the window
// manager has reported the frame Qt takes the point for the client's, and the window would
// sit a title bar higher than asked.
void MoveFrameTo(QWidget& window, int left, int top);

// Shows the form modally through plat::modalRunner(); any form but the dictionary view is
// freed after (form becomes null). Answers form.
QWidget* ShowForm(QPointer<QWidget>& form);
// Enter clicks OK, Esc Cancel, F1 Help (each when given and enabled); answers true and sets
// key to 0 when a button was clicked or the main window took the key.
bool VBFormKeyDown(QPushButton* ok, QPushButton* cancel, QPushButton* help, Qt::KeyboardModifiers shift, int& key);
void Doevents();
void RefreshWinControl(QWidget* optional, QWidget& control);
void ClearCanvas(QWidget& bitmapButton);
bool DoCheckList(TCheckListBox& box, int messageNumber, int single);
void DoRightMouseButtonPopup(bool show, QMenu& menu);
