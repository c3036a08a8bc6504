#include "foundation/ui/formdefaults.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>

#include "foundation/common.h"
#include "foundation/messages/errors.h"
#include "foundation/messages/msgs.h"
#include "foundation/system/screenchars.h"
#include "foundation/ui/uitext.h"
#include "foundation/vrntypes.h"
#include "foundation/config/debugmode.h"
#include "platform/files.h"
#include "platform/hooks.h"
#include "platform/qt/richbox.h"
#include "platform/hooks_ext.h"
#include "platform/hooks_shell.h"
#include "platform/qt/modalrunner.h"
#include "platform/screenfacts.h"

TPanel::TPanel(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::Panel);
  setFrameShadow(QFrame::Sunken);
  SetBevelWidth(1);
}

void TPanel::SetBevelWidth(int width) {
  bevelWidth_ = width;
  setLineWidth(width);
}

TStaticText::TStaticText(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

int TRadioGroup::AddItem(const QString& text) {
  auto* b = new QRadioButton(text, this);
  const int row = static_cast<int>(items_.size());
  b->setGeometry(8, 18 + row * 20, std::max(width() - 16, 10), 20);
  b->show();
  items_.push_back(b);
  return row;
}

int TRadioGroup::ItemIndex() const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i]->isChecked()) return static_cast<int>(i);
  return -1;
}

void TRadioGroup::SetItemIndex(int index) {
  for (std::size_t i = 0; i < items_.size(); ++i) items_[i]->setChecked(static_cast<int>(i) == index);
}

TSpinButton::TSpinButton(QWidget* parent) : QWidget(parent) {
  up_ = new QToolButton(this);
  up_->setArrowType(Qt::UpArrow);
  down_ = new QToolButton(this);
  down_->setArrowType(Qt::DownArrow);
  connect(up_, &QToolButton::clicked, this, &TSpinButton::UpClick);
  connect(down_, &QToolButton::clicked, this, &TSpinButton::DownClick);
}

void TSpinButton::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  up_->setGeometry(0, 0, width(), height() / 2);
  down_->setGeometry(0, height() / 2, width(), height() - height() / 2);
}

bool TCheckListBox::Checked(int row) const {
  const QListWidgetItem* i = item(row);
  return i && i->checkState() == Qt::Checked;
}

void TCheckListBox::SetChecked(int row, bool on) {
  if (QListWidgetItem* i = item(row)) i->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

int TCheckListBox::AddItem(const QString& text, bool checked) {
  auto* i = new QListWidgetItem(text, this);
  i->setFlags(i->flags() | Qt::ItemIsUserCheckable);
  i->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  return count() - 1;
}

namespace {

FormHost gNoHost;
FormHost* gHost = &gNoHost;

bool HasMainWindow() { return plat::hooks().mainWindow->Exists(); }

// 75 pixels at the normal font size (96 dots per inch), scaled with the display's setting.
int StandardButtonWidth(const QWidget& button) {
  const int dpi = button.logicalDpiX();
  return dpi > 0 ? (75 * dpi + 48) / 96 : 75;
}

void SetBackground(QWidget& w, std::uint32_t colour) {
  QPalette p = w.palette();
  p.setColor(QPalette::Base, WindowsColour(colour));
  w.setPalette(p);
}

// The colour of a control's text: kFaceText for a caption drawn on the form's own face,
// else the colour kind of the box background it is drawn on.
constexpr int kFaceText = -1;

// Applies the standard font to a widget's own font (parent font off). Text in a box takes the
// text colour of the box's colour kind, so that the two stay a pair the user chose (white on
// blue in projector mode); a caption on a dialog's face keeps the face's text colour, which
// the user's colours never paint. Only the main window's face takes them.
void StandardFontOf(QWidget& w, bool apply, int size, int kind = kFaceText, bool faceColoured = false) {
  QFont f = w.font();
  SetStandardFont(apply, f, size);
  w.setFont(f);
  if (!apply) return;
  QPalette p = w.palette();
  if (kind >= 0) {
    p.setColor(QPalette::Text, WindowsColour(gOpt.TextColour[kind]));
  } else if (faceColoured) {
    p.setColor(QPalette::WindowText, WindowsColour(gOpt.TextColour[0]));
    p.setColor(QPalette::ButtonText, WindowsColour(gOpt.TextColour[0]));
    p.setColor(QPalette::Text, WindowsColour(gOpt.TextColour[0]));
  } else {
    return;
  }
  w.setPalette(p);
}

// A check box or radio button is a line of its font high: designed 17 pixels high under a
// taller font, its text was cut at its foot. It grows about its middle, in a group downward
// (never up over the group's title).
void LineHigh(QAbstractButton& b) {
  const int need = QFontMetrics(b.font()).height();
  if (b.height() >= need) return;
  const bool inGroup = qobject_cast<QGroupBox*>(b.parentWidget()) != nullptr;
  b.setGeometry(b.x(), inGroup ? b.y() : b.y() - (need - b.height()) / 2, b.width(), need);
}

int PageOf(QWidget& control) {
  for (QWidget* p = control.parentWidget(); p; p = p->parentWidget()) {
    auto* stack = qobject_cast<QStackedWidget*>(p->parentWidget());
    if (stack && qobject_cast<QTabWidget*>(stack->parentWidget())) return stack->indexOf(p);
  }
  return 0;
}

bool IsRichBox(const QWidget& w) { return qobject_cast<const plat::RichBox*>(&w) != nullptr; }

// The containers whose children are components of the form too.
bool IsContainer(const QWidget& w) {
  return (qobject_cast<const QFrame*>(&w) && !qobject_cast<const QLabel*>(&w) &&
          !qobject_cast<const QAbstractScrollArea*>(&w)) ||
         (qobject_cast<const QGroupBox*>(&w) && !qobject_cast<const TRadioGroup*>(&w)) ||
         qobject_cast<const QTabWidget*>(&w) ||
         qobject_cast<const QStackedWidget*>(&w) || w.metaObject() == &QWidget::staticMetaObject;
}

void Components(QWidget& parent, std::vector<QWidget*>& out) {
  for (QObject* o : parent.children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || w->isWindow()) continue;
    if (!w->objectName().isEmpty() && !w->objectName().startsWith("qt_")) out.push_back(w);
    if (IsContainer(*w)) Components(*w, out);
  }
}

std::string Name(const QObject& o) { return o.objectName().toStdString(); }

struct Caption {
  const char* button;
  int caption;
};
constexpr Caption kCaptions[] = {{"CmdOk", plat::kCaptionOk},         {"CmdCancel", plat::kCaptionCancel},
                                 {"CmdHelp", plat::kCaptionHelp},     {"CmdExit", plat::kCaptionExit},
                                 {"CmdYes", plat::kCaptionYes},       {"CmdNo", plat::kCaptionNo},
                                 {"CmdBrowse", plat::kCaptionBrowse}, {"CmdApply", plat::kCaptionApply}};

void HotKeyText(THotKeys& keys, QWidget& w, const QString& text, const std::function<void(const QString&)>& set) {
  std::string result;
  AddHotKey(keys, ToCodePage(text), PageOf(w), result);
  set(FromCodePage(result));
}

}  // namespace

FormHost*& formHost() { return gHost; }
CheckListDialogFn& checkListDialog() {
  static CheckListDialogFn fn = nullptr;
  return fn;
}
void ResetFormHost() { gHost = &gNoHost; }

QString PlainText(const std::string& text) { return FromCodePage(text); }

QString PlainToolTip(const std::string& text) {
  return text.empty() ? QString() : "<qt>" + FromCodePage(text).toHtmlEscaped() + "</qt>";
}

void SetStandardFont(bool apply, QFont& font, int size) {
  if (!apply) return;
  if (!gOpt.StandardFontName.empty()) font.setFamily(FromCodePage(gOpt.StandardFontName));
  font.setBold(gOpt.StandardFontStyle & kFontBold);
  font.setItalic(gOpt.StandardFontStyle & kFontItalic);
  font.setUnderline(gOpt.StandardFontStyle & kFontUnderline);
  font.setStrikeOut(gOpt.StandardFontStyle & kFontStrikeOut);
  if (size > 0) font.setPointSize(size);
}

void SetEditBoxDefaults(QLineEdit& box) {
  QFont f = box.font();
  SetStandardFont(true, f, gOpt.StandardFontSize);
  box.setFont(f);
  SetBackground(box, gOpt.BackgroundColour[4]);
  const int h = QFontMetrics(f).height() + 7;
  if (box.height() < h) box.resize(box.width(), h);
}

void AutoFontSize(QWidget& form, QFont& font, int width, const QString& text, int height) {
  (void)form;  // the measure uses the font itself, so the form's font needs no swap
  const FontFit fit = AutoFontSizeFit(font.pointSize(), width, height, [&](int size) {
    QFont f = font;
    f.setPointSize(std::max(size, 1));
    const QFontMetrics m(f);
    return TextExtent{m.horizontalAdvance(text), m.height()};
  });
  if (fit.tooLarge && Userlevel(1)) {
    std::string shown;
    ErrMsgRtn(139, ToCodePage(text), shown);
  }
  if (fit.size > 0) font.setPointSize(fit.size);
}

void FindFormDomain(QWidget& control, QWidget& form, FormDomain& domain) {
  int left = control.x(), top = control.y();
  for (QWidget* p = control.parentWidget(); p && p != &form; p = p->parentWidget()) {
    left += p->x();
    top += p->y();
    if (auto* panel = qobject_cast<TPanel*>(p)) {
      left += panel->BevelWidth() + panel->BorderWidth();
      top += panel->BevelWidth() + panel->BorderWidth();
    }
  }
  ExtendDomain(domain, left, top, control.width(), control.height());
}

void SetFormDomain(QWidget& form, const FormDomain& domain) {
  const QRect frame = form.frameGeometry();
  const int nonClient = frame.height() - form.height();
  const FormSize current{form.width(), form.height() + nonClient};
  const FormSize want = FittedFormSize(domain, current, form.height(), ScreenWidth(), ScreenHeight());
  const FormSize whole = FittedFormSize(domain, current, form.height(), 1 << 30, 1 << 30);
  form.resize(want.width, want.height - nonClient);
  // The form did not take its size when the work area cut it.
  const bool took = want.width == whole.width && want.height == whole.height;
  if (HasMainWindow() && !took && gScreenWarningsLeft > 0) {
    std::string facts, shown;
    GetScreenCharacteristicsValues(gOkButtonWidth, facts);
    ErrMsgRtn(331, facts, shown);
    --gScreenWarningsLeft;
  }
}

namespace {
// Whether the main window holds the form at the size its form defaults gave it (OnFormResize).
bool KeepsItsSize(const QWidget& form) {
  const QWidget* main = gHost->MainForm();
  const std::string name = Name(form);
  return HasMainWindow() && main && &form != main && !HasOwnResizeHandler(form) && name != "MultiMedia" &&
         name != "VrnEditor";
}
}  // namespace

namespace {
// What a window's frame adds to its size: its own frame's once the window manager framed it,
// else the main window's.
QSize FrameMargins(const QWidget& form) {
  const QSize own = form.frameGeometry().size() - form.size();
  const QWidget* main = gHost->MainForm();
  if (own.isNull() && main && main != &form && main->isVisible()) return main->frameGeometry().size() - main->size();
  return own;
}

// A form that with its frame is larger than the work area is made as large as the area.
void FitFormInArea(QWidget& form) {
  if (!form.isWindow()) return;
  FormRect screen;
  GetDesktopWindowSize(screen);
  const QSize margins = FrameMargins(form);
  const int width = std::min(form.width(), screen.width - margins.width());
  const int height = std::min(form.height(), screen.height - margins.height());
  if (width <= 0 || height <= 0 || (width == form.width() && height == form.height())) return;
  if (form.minimumSize() == form.maximumSize()) {
    form.setFixedSize(width, height);
  } else {
    form.setMinimumSize(std::min(form.minimumWidth(), width), std::min(form.minimumHeight(), height));
    form.resize(width, height);
  }
}
}  // namespace

void SetFormDefaults(QWidget& form) {
  const bool apply = form.objectName() != "AstroCalculator";
  QFont formFont = form.font();
  SetStandardFont(apply, formFont, gOpt.StandardFontSize);
  form.setFont(formFont);
  // A message box never checks: it may stand in the middle of another form's reading of its
  // section (a missing line is reported while that form is being set up).
  if (form.objectName() != "MessageDialog") CheckExcessMessageLines();
  const bool mainExists = HasMainWindow();
  QWidget* mainForm = gHost->MainForm();
  const bool isMain = &form == mainForm;
  if (mainExists && DebugMode() && Userlevel(1))
    form.setWindowTitle(form.windowTitle() + " <" + form.objectName() + ">");

  THotKeys keys;
  FormDomain domain;
  std::vector<QWidget*> components;
  Components(form, components);
  const std::string formName = Name(form);
  for (QWidget* w : components) {
    const std::string name = Name(*w);
    // The Quick Study panel's labels and buttons take the main face's text colour: the panel
    // and its buttons take the background that colour goes with (white on blue in projector
    // mode, never white on the system's grey).
    if (apply && isMain && name == "QuickStudy") {
      QPalette p = w->palette();
      p.setColor(QPalette::Window, WindowsColour(gOpt.BackgroundColour[0]));
      p.setColor(QPalette::Button, WindowsColour(gOpt.BackgroundColour[0]));
      w->setPalette(p);
      w->setAutoFillBackground(true);
    }
    if (auto* b = qobject_cast<QPushButton*>(w)) {
      FindFormDomain(*b, form, domain);
      b->setAutoDefault(false);
      b->setDefault(false);
      StandardFontOf(*b, apply, std::max(10, gOpt.StandardFontSize), kFaceText, isMain);
      if (mainExists && !isMain) {
        QFont f = b->font();
        AutoFontSize(form, f, b->width() * 9 / 10, b->text(), b->height());
        b->setFont(f);
        bool standard = false;
        for (const Caption& c : kCaptions) {
          if (CompareString(name, c.button) != 0) continue;
          standard = true;
          const std::string text = plat::hooksExt().mainFields->Caption(c.caption);
          if (!text.empty()) b->setText(FromCodePage(text));
          // The width a standard 75-pixel button takes on this system (more with larger fonts);
          // the form's own OK may be drawn wider or narrower.
          if (c.caption == plat::kCaptionOk) gOkButtonWidth = StandardButtonWidth(*b);
          else {
            std::string ignored;
            AddHotKey(keys, ToCodePage(b->text()), PageOf(*b), ignored);
          }
        }
        if (!standard && formName != "VrnEditor" && formName != "MultiMedia")
          HotKeyText(keys, *b, b->text(), [b](const QString& t) { b->setText(t); });
      } else if (isMain && gHost->ToolBarMode() > 1) {
        QFont f = b->font();
        AutoFontSize(form, f, b->width() * 9 / 10, b->text(), b->height());
        b->setFont(f);
      }
    } else if (auto* sb = qobject_cast<QToolButton*>(w)) {
      FindFormDomain(*sb, form, domain);
      StandardFontOf(*sb, apply, mainExists ? gOpt.StandardFontSize : 8, kFaceText, isMain);
    } else if (auto* cb = qobject_cast<QCheckBox*>(w)) {
      HotKeyText(keys, *cb, cb->text(), [cb](const QString& t) { cb->setText(t); });
      FindFormDomain(*cb, form, domain);
      StandardFontOf(*cb, apply, gOpt.StandardFontSize, kFaceText, isMain);
      LineHigh(*cb);
    } else if (auto* rb = qobject_cast<QRadioButton*>(w)) {
      HotKeyText(keys, *rb, rb->text(), [rb](const QString& t) { rb->setText(t); });
      FindFormDomain(*rb, form, domain);
      StandardFontOf(*rb, apply, gOpt.StandardFontSize, kFaceText, isMain);
      LineHigh(*rb);
    } else if (auto* cl = qobject_cast<TCheckListBox*>(w)) {
      FindFormDomain(*cl, form, domain);
      StandardFontOf(*cl, apply, gOpt.StandardFontSize, 0);
      QFont f = cl->font();
      f.setBold(false);
      cl->setFont(f);
      SetBackground(*cl, gOpt.BackgroundColour[0]);
      cl->setUniformItemSizes(true);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
      FindFormDomain(*combo, form, domain);
      combo->setMaxVisibleItems(10);
      if (combo->isEditable()) combo->setCompleter(nullptr);
      SetBackground(*combo, gOpt.BackgroundColour[0]);
      if (formName != "TSearch" && formName != "TWordWheel" && formName != "Search" && formName != "WordWheel")
        StandardFontOf(*combo, apply, gOpt.StandardFontSize, 0);
      const int fh = QFontMetrics(combo->font()).height();
      if (fh >= combo->height() + 1) combo->resize(combo->width(), fh + 2);
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      FindFormDomain(*edit, form, domain);
      StandardFontOf(*edit, apply, gOpt.StandardFontSize, 4);
      SetBackground(*edit, gOpt.BackgroundColour[4]);
      const int h = QFontMetrics(edit->font()).height() + 7;
      if (edit->height() < h) edit->resize(edit->width(), h);
      if (gHost->ScreenReaderOption() && edit->isReadOnly()) edit->setFocusPolicy(Qt::NoFocus);
    } else if (auto* list = qobject_cast<QListWidget*>(w)) {
      FindFormDomain(*list, form, domain);
      StandardFontOf(*list, apply, gOpt.StandardFontSize, 0);
      SetBackground(*list, gOpt.BackgroundColour[0]);
      list->setUniformItemSizes(true);
    } else if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
      FindFormDomain(*tree, form, domain);
      StandardFontOf(*tree, apply, gOpt.StandardFontSize, 0);
      SetBackground(*tree, gOpt.BackgroundColour[0]);
    } else if (auto* pages = qobject_cast<QTabWidget*>(w)) {
      FindFormDomain(*pages, form, domain);
      domain.smallestLeft = std::min(domain.smallestLeft, pages->x() * 3 / 2);
      StandardFontOf(*pages, apply, gOpt.StandardFontSize, kFaceText, isMain);
    } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
      StandardFontOf(*tabs, apply, gOpt.StandardFontSize, kFaceText, isMain);
    } else if (auto* panel = qobject_cast<TPanel*>(w)) {
      if (panel->BevelWidth() == 3) panel->SetBevelWidth(2);
      StandardFontOf(*panel, apply, gOpt.StandardFontSize, kFaceText, isMain);
      RememberPanel(domain, panel->width(), panel->height(), panel->BevelWidth(), panel->BorderWidth());
    } else if (auto* st = qobject_cast<TStaticText*>(w)) {
      st->setTextFormat(Qt::PlainText);
      FindFormDomain(*st, form, domain);
      StandardFontOf(*st, apply, gOpt.StandardFontSize, kFaceText, isMain);
      // A one-line caption is a line of its font high: a designed 20 pixels under a taller
      // font cut its foot. (A caption with a focus control is fitted to its place below.)
      if (!st->buddy() && !st->wordWrap() && !st->text().isEmpty() && !st->text().contains('\n')) {
        const int frame = st->height() - st->contentsRect().height();
        const int need = QFontMetrics(st->font()).boundingRect(QRect(0, 0, 100000, 100000), 0, st->text()).height() + frame;
        if (st->height() < need) st->resize(st->width(), need);
      }
      if (QWidget* buddy = st->buddy()) {
        HotKeyText(keys, *st, st->text(), [st](const QString& t) { st->setText(t); });
        if (mainExists) {
          QFont f = st->font();
          AutoFontSize(form, f, st->width(), st->text(), st->height());
          st->setFont(f);
          if (gHost->ScreenReaderOption() && (qobject_cast<QListWidget*>(buddy) || qobject_cast<QLineEdit*>(buddy)))
            st->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        }
      }
    } else if (qobject_cast<TImage*>(w) || IsRichBox(*w) || qobject_cast<TSpinButton*>(w)) {
      FindFormDomain(*w, form, domain);
    } else if (w->metaObject() == &QLabel::staticMetaObject) {
      Signal("Common:SetFormDefaults1 - " + name + " TLabel on Form " + formName);
    } else if (qobject_cast<QGroupBox*>(w) || qobject_cast<QProgressBar*>(w)) {
      FindFormDomain(*w, form, domain);
      StandardFontOf(*w, apply, gOpt.StandardFontSize, kFaceText, isMain);
    } else if (auto* save = qobject_cast<QFileDialog*>(w)) {
      save->setFileMode(QFileDialog::AnyFile);
    }
    // Labels of every kind stay plain text: captions carry module and user text.
    if (auto* label = qobject_cast<QLabel*>(w)) label->setTextFormat(Qt::PlainText);
  }
  // A page control's tab row takes its new font at a posted request, which a busy event
  // loop can leave behind the form's first paint with the row cut at its old size: now.
  for (QTabWidget* pages : form.findChildren<QTabWidget*>()) {
    QEvent layout(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(pages, &layout);
  }
  if (!form.isWindow() && !qobject_cast<QDialog*>(&form)) return;
  // The main window's size is the user's (kept in the desktop): fitting it around its docked
  // bars and panel would grow it by the margin at every start.
  if (domain.any && !isMain) SetFormDomain(form, domain);
  if (!isMain) FitFormInArea(form);
  if (KeepsItsSize(form)) gHost->RememberResizeForm(&form);
  // The main window keeps the place its desktop gave it.
  if (formName != "VrnEditor" && !isMain) CentreForm(form);
}

namespace {
constexpr const char* kOwnResize = "vrnOwnResizeHandler";
}

QColor WindowsColour(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

void SetOwnResizeHandler(QWidget& form) { form.setProperty(kOwnResize, true); }
bool HasOwnResizeHandler(const QWidget& form) { return form.property(kOwnResize).toBool(); }

void GetDesktopWindowSize(FormRect& rect) {
  QScreen* screen = nullptr;
  if (QWidget* main = gHost->MainForm()) screen = QGuiApplication::screenAt(main->frameGeometry().topLeft());
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) {
    rect = {0, 0, plat::screenFacts()->WorkAreaWidth(), plat::screenFacts()->WorkAreaHeight()};
    return;
  }
  const QRect a = screen->availableGeometry();
  rect = {a.left(), a.top(), a.width(), a.height()};
}

int ScreenLeft() {
  FormRect r;
  GetDesktopWindowSize(r);
  return r.left;
}
int ScreenTop() {
  FormRect r;
  GetDesktopWindowSize(r);
  return r.top;
}
int ScreenWidth() {
  FormRect r;
  GetDesktopWindowSize(r);
  return r.width;
}
int ScreenHeight() {
  FormRect r;
  GetDesktopWindowSize(r);
  return r.height;
}

QPushButton* PlacedButton(QWidget* parent, const char* name, const char* text, const QRect& where) {
  auto* b = Placed<QPushButton>(parent, name, where);
  b->setText(QString::fromLatin1(text));
  return b;
}

namespace {
constexpr const char* kCentreWhenShown = "vrnCentreWhenShown";

// Where the form's frame goes: centred over the shown main window, else over the screen, and
// inside the work area with the frame it has (or, before it has one, the main window's).
FormRect CentredFrame(const QWidget& form, const QSize& margins) {
  FormRect screen;
  GetDesktopWindowSize(screen);
  FormRect area = screen;
  QWidget* main = gHost->MainForm();
  if (main && main != &form && main->isVisible()) {
    const QRect g = main->frameGeometry();
    area = {g.left(), g.top(), g.width(), g.height()};
  }
  return KeptInArea(CentredRect(area, form.width() + margins.width(), form.height() + margins.height()), screen);
}

// Before the window manager frames a window, Qt places it by a guessed frame, and a window
// placed while hidden can land a frame's height off or at the screen's corner with its title
// bar above the screen. Once the window is on the screen, framed, it is centred again by the
// frame it has, unless something placed it since.
class CentreWhenShown final : public QObject {
 public:
  explicit CentreWhenShown(QWidget& form) : QObject(&form), form_(form) {
    form.installEventFilter(this);
    WatchWindow();  // centred from its own show event, the form is past its Show already
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &form_ && event->type() == QEvent::Show) {
      WatchWindow();
    } else if (watched == window_ && event->type() == QEvent::Expose && window_->isExposed()) {
      const bool pending = form_.property(kCentreWhenShown).toBool();
      form_.setProperty(kCentreWhenShown, QVariant());
      window_->removeEventFilter(this);
      form_.removeEventFilter(this);
      if (pending) {
        const QMargins m = window_->frameMargins();
        const FormRect r = CentredFrame(form_, QSize(m.left() + m.right(), m.top() + m.bottom()));
        if (window_->framePosition() != QPoint(r.left, r.top)) window_->setFramePosition(QPoint(r.left, r.top));
      }
      deleteLater();
    }
    return false;
  }

 private:
  // The native window can be made again (a change of window flags) before the form shows.
  void WatchWindow() {
    QWindow* native = form_.windowHandle();
    if (!native || native == window_) return;
    if (window_) window_->removeEventFilter(this);
    window_ = native;
    native->installEventFilter(this);
  }

  QWidget& form_;
  QPointer<QWindow> window_;
};
}  // namespace

void CentreForm(QWidget& form) {
  const FormRect r = CentredFrame(form, FrameMargins(form));
  MoveFrameTo(form, r.left, r.top);
  if (!form.isWindow() || (form.windowHandle() && form.windowHandle()->isExposed())) return;
  if (!form.property(kCentreWhenShown).isValid()) new CentreWhenShown(form);
  form.setProperty(kCentreWhenShown, true);
}

namespace {
// Widens the row (a page control or a bare tab bar), and the form by as much, until the tab
// bar's tabs fit.
int FitRow(QWidget& form, QWidget& pages, const QTabBar& bar) {
  const int grow = bar.sizeHint().width() + 4 - pages.width();
  if (grow <= 0) return 0;
  // The wider form is the size the main window holds it at from now on: held at the old one,
  // it would be put back narrower than its pages.
  const bool kept = KeepsItsSize(form);
  if (kept) gHost->ClearResizeForm();
  pages.resize(pages.width() + grow, pages.height());
  if (form.minimumWidth() == form.maximumWidth())
    form.setFixedWidth(form.width() + grow);
  else
    form.resize(form.width() + grow, form.height());
  if (kept) gHost->RememberResizeForm(&form);
  CentreForm(form);
  return grow;
}
}  // namespace

int FitTabRow(QWidget& form, QTabWidget& pages) { return FitRow(form, pages, *pages.tabBar()); }
int FitTabRow(QWidget& form, QTabBar& tabs) {
  // No page control sizes a bar of its own: it takes the height of its tabs too.
  tabs.resize(tabs.width(), std::max(tabs.height(), tabs.sizeHint().height()));
  return FitRow(form, tabs, tabs);
}

bool FocusFirstControl(QWidget& within) {
  QWidget* form = within.window();
  for (QWidget* w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain()) {
    if (!within.isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || !w->isVisibleTo(form) ||
        qobject_cast<QTabBar*>(w) || qobject_cast<QLabel*>(w))
      continue;
    w->setFocus(Qt::OtherFocusReason);
    return true;
  }
  return false;
}

void MoveFrameTo(QWidget& window, int left, int top) {
  // A place given now holds over a centring still waiting for the window to be shown.
  if (window.property(kCentreWhenShown).isValid()) window.setProperty(kCentreWhenShown, false);
  if (QWindow* native = window.isWindow() ? window.windowHandle() : nullptr)
    native->setFramePosition(QPoint(left, top));
  else
    window.move(left, top);
}

QWidget* ShowForm(QPointer<QWidget>& form) {
  FormHost& host = *gHost;
  const bool mainExists = HasMainWindow();
  if (mainExists) {
    host.StopAudioReading();
    host.HideFloatingWindows();
  }
  auto* dialog = qobject_cast<QDialog*>(form.data());
  if (dialog) {
    plat::hooks().mainWindow->ResetCursor();
    // The start-up progress window stays out of the way of the dialog.
    plat::ProgressWindow& progress = *plat::hooksShell().progressWindow;
    const bool progressShown = progress.Exists();
    if (progressShown) progress.SetVisible(false);
    const std::string name = Name(*dialog);
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (name == "ShowText") flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (name == "MultiMedia")
      flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint;
    if (dialog->isHidden()) dialog->setWindowFlags(flags);
    dialog->setWindowModality(Qt::ApplicationModal);
    if (form == host.DictionaryView()) {
      // Wait until the view is hidden or gone, turning the event loop ourselves: the
      // program's own Doevents may be held back.
      while (form && form->isVisible()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      if (form) plat::modalRunner()->Run(*qobject_cast<QDialog*>(form.data()));
    } else {
      plat::modalRunner()->Run(*dialog);
      delete form.data();
      form = nullptr;
      host.ClearResizeForm();
    }
    if (progressShown && progress.Exists()) progress.SetVisible(true);
  }
  if (mainExists) host.RestartFloatingDisplay();
  return form.data();
}

bool VBFormKeyDown(QPushButton* ok, QPushButton* cancel, QPushButton* help, Qt::KeyboardModifiers shift, int& key) {
  if (shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) {
    if (HasMainWindow() && gHost->MainKeyDown(key, shift)) {
      key = 0;
      return true;
    }
    return false;
  }
  QPushButton* target = nullptr;
  if (key == Qt::Key_Return || key == Qt::Key_Enter) target = ok;
  else if (key == Qt::Key_Escape) target = cancel;
  else if (key == Qt::Key_F1) target = help;
  if (!target || !target->isEnabled()) return false;
  key = 0;
  target->click();
  return true;
}

void Doevents() {
  if (!HasMainWindow() || !gHost->ProcessMessagesFlag()) return;
  for (int i = 0; i < 25; ++i) QCoreApplication::processEvents();
}

void RefreshWinControl(QWidget* optional, QWidget& control) {
  if (QWidget* main = gHost->MainForm()) main->repaint();
  if (optional) optional->repaint();
  control.repaint();
  Doevents();
}

void ClearCanvas(QWidget& bitmapButton) {
  if (auto* b = qobject_cast<QAbstractButton*>(&bitmapButton)) {
    b->setIcon(QIcon());
    b->setIconSize(QSize(0, 0));
  }
}

bool DoCheckList(TCheckListBox& box, int messageNumber, int single) {
  CheckListDialogFn dialog = checkListDialog();
  return dialog && dialog(box, messageNumber, single);
}

void DoRightMouseButtonPopup(bool show, QMenu& menu) {
  // The text boxes have no menu of their own, so this menu is always the one to show.
  if (show) menu.popup(QCursor::pos());
}
