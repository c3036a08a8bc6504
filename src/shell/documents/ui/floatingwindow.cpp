#include "shell/documents/ui/floatingwindow.h"

#include <QtCore/QTimer>
#include <QtGui/QFontMetrics>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolTip>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/catalogue/biblectl.h"
#include "engine/enginehooks.h"
#include "engine/links/modresources.h"
#include "engine/notes/notecalls.h"
#include "foundation/messages/errors.h"
#include "foundation/messages/help.h"
#include "foundation/messages/msgs.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "foundation/system/winsys_gui.h"
#include "platform/hooks_ext.h"
#include "platform/qt/richbox.h"
#include "platform/qt/windowservices_qt.h"
#include "platform/qt/winsys_qt.h"
#include "foundation/ui/mbcntrl_box.h"
#include "shell/documents/dispnote.h"
#include "shell/documents/mdictl.h"
#include "shell/documents/ui/mdichild.h"
#include "shell/documents/ui/mwpbox_ui.h"
#include "shell/mainwindow/menumodel.h"
#include "shell/mainwindow/quickstudy.h"
#include "shell/mainwindow/ui/mdiform.h"
#include "shell/startup/leastforms.h"
#include "study/clipboard/clpbrd.h"
#include "study/parsing/latinparser.h"
#include "study/verselists/vrs2cpbd.h"

namespace {

constexpr int kMsgFloatingMenu = 289;
constexpr int kHelpFloatingWindow = 96;
constexpr int kFloatingColourSlot = 5;
constexpr TNoteType kUnassigned = 12;

std::vector<QPointer<TFloatingWindow>> gStack;
bool gFocusing = false;

TMdiForm* Main() { return dynamic_cast<TMdiForm*>(MdiForm); }

bool Ticked(int item) {
  TMenuModel* m = MdiForm ? MdiForm->Menu() : nullptr;
  if (m && m->HasItem(item)) return m->Checked(item);
  return item == miOptionsFloatingWindowLookup && MdiForm && MdiForm->f.FloatingWindowLookup;
}

bool Projector() {
  const eng::UiState* ui = eng::engineHooks().uiState;
  return ui != nullptr && ui->ProjectorMode();
}

// The window's work is done under the Thread unit's lock.
class TLocked {
 public:
  TLocked() { AcquireLock(); }
  ~TLocked() { ReleaseLock(); }
  TLocked(const TLocked&) = delete;
  TLocked& operator=(const TLocked&) = delete;
};

// The source box's redrawing off while a pop-up is built, and on again after.
class TNoRedraw {
 public:
  explicit TNoRedraw(QWidget* w) : w_(w) {
    if (w_) BeginUpdateEx(w_);
  }
  ~TNoRedraw() {
    if (w_) EndUpdateEx(w_);
  }
  TNoRedraw(const TNoRedraw&) = delete;
  TNoRedraw& operator=(const TNoRedraw&) = delete;

 private:
  QPointer<QWidget> w_;
};

// The display's own move of the focus into the source box.
class TFocusing {
 public:
  TFocusing() : was_(gFocusing) { gFocusing = true; }
  ~TFocusing() { gFocusing = was_; }
  TFocusing(const TFocusing&) = delete;
  TFocusing& operator=(const TFocusing&) = delete;

 private:
  bool was_;
};

bool SameLink(const Tht& a, const Tht& b) {
  return a.NoteType == b.NoteType && a.NotePtr == b.NotePtr && a.NoteNmbr == b.NoteNmbr &&
         a.SourceNoteType == b.SourceNoteType && a.Target == b.Target && a.LinkKind == b.LinkKind &&
         a.VerseList == b.VerseList && a.NoteLang == b.NoteLang;
}

// A Qt key as a virtual-key code; 0 for the modifier keys alone, which the pop-up reads from the event.
int VirtualKey(const QKeyEvent& e) {
  const int key = plat::VirtualKeyOfQtKey(e.key());
  return key >= 16 && key <= 18 ? 0 : key;
}

}  // namespace

// ---- The stack ----------------------------------------------------------------------------------

const std::vector<QPointer<TFloatingWindow>>& FloatingWindows() {
  gStack.erase(std::remove_if(gStack.begin(), gStack.end(), [](const auto& w) { return w.isNull(); }), gStack.end());
  return gStack;
}

TFloatingWindow* CurrentFloatingWindow() {
  const auto& stack = FloatingWindows();
  return stack.empty() ? nullptr : stack.back().data();
}

void CreateFloatingWindow(QWidget* owner) {
  FloatingWindows();
  auto* w = new TFloatingWindow(owner);
  w->setObjectName(QStringLiteral("FloatingWindow%1").arg(gStack.size()));
  w->hide();
  gStack.push_back(w);
}

void DeleteFloatingWindows(TFloatingWindow* window) {
  const auto& stack = FloatingWindows();
  std::size_t keep = 0;
  if (window != nullptr) {
    const auto at = std::find(stack.begin(), stack.end(), window);
    if (at == stack.end()) return;
    keep = static_cast<std::size_t>(at - stack.begin()) + 1;
  }
  std::vector<QPointer<TFloatingWindow>> freed(gStack.begin() + static_cast<std::ptrdiff_t>(keep), gStack.end());
  gStack.resize(keep);
  for (auto it = freed.rbegin(); it != freed.rend(); ++it)
    if (*it) delete it->data();
}

void HideAllFloatingWindows() {
  if (FloatingWindows().empty()) return;
  TFloatingWindow* base = gStack.front();
  DeleteFloatingWindows(base);
  base->FormHideRtn();
}

void DeleteFloatingWindow() {
  TFloatingWindow* current = CurrentFloatingWindow();
  if (current == nullptr) Signal("Floater:DeleteFloatingWindow - Floating Window Ptr corrupted");
  gStack.pop_back();
  delete current;
  if (TFloatingWindow* now = CurrentFloatingWindow()) now->show();
}

int FormType(const QWidget* form) {
  if (form == nullptr) return fsNone;
  if (auto* child = qobject_cast<const TMdiChild*>(form))
    return MdiCheck(const_cast<TMdiChild*>(child)) != nullptr ? fsChild : fsNone;
  if (IsEditorForm(form)) return fsEditor;
  if (auto* floating = qobject_cast<const TFloatingWindow*>(form)) {
    const auto& stack = FloatingWindows();
    return std::find(stack.begin(), stack.end(), floating) != stack.end() ? fsFloating : fsNone;
  }
  return fsNone;
}

bool IsValidForm(const QWidget* form) { return FormType(form) != fsNone; }

bool InFloatingWindow(const QWidget* widget) {
  for (; widget != nullptr; widget = widget->parentWidget())
    if (qobject_cast<const TFloatingWindow*>(widget)) return true;
  return false;
}

bool FloatingWindowFocusing() { return gFocusing; }

// ---- The window ---------------------------------------------------------------------------------

TFloatingWindow::TFloatingWindow(QWidget* owner) : QFrame(owner ? owner->window() : nullptr) {
  setFrameShape(QFrame::Box);
  setLineWidth(1);
  QPalette frame = palette();
  frame.setColor(QPalette::WindowText, Qt::black);
  setPalette(frame);
  setAutoFillBackground(true);
  setFont(QFont(QStringLiteral("MS Sans Serif")));
  MwpBox = new plat::RichBox(this);
  MwpBox->setObjectName(QStringLiteral("MwpBox"));
  MwpBox->setFrameShape(QFrame::NoFrame);
  MwpBox->setTailRoom(false);  // the pop-up is as high as its text
  MwpBox->setTabChangesFocus(false);
  MwpBox->setContextMenuPolicy(Qt::NoContextMenu);
  MwpBox->viewport()->setMouseTracking(true);
  MwpBox->hide();
  Image = new TImage(this);
  Image->setObjectName(QStringLiteral("Image"));
  Image->setMouseTracking(true);
  Image->hide();
  auto timer = [this](const char* name, int interval) {
    auto* t = new QTimer(this);
    t->setObjectName(QString::fromLatin1(name));
    t->setInterval(interval);
    return t;
  };
  FloatingWindowDisplay = timer("FloatingWindowDisplay", kFloaterDisplayDelay);
  FloatingWindowDelay = timer("FloatingWindowDelay", kFloaterSuppression);
  ActiveMouseMove = timer("ActiveMouseMove", kFloaterActiveMove);
  connect(FloatingWindowDisplay, &QTimer::timeout, this, [this] { FloatingWindowDisplayTimer(); });
  connect(FloatingWindowDelay, &QTimer::timeout, this, [this] { FloatingWindowDelayTimer(); });
  connect(ActiveMouseMove, &QTimer::timeout, this, [this] { ActiveMouseMoveTimer(); });
  PopMenu = new QMenu(this);
  PopMenu->setObjectName(QStringLiteral("PopMenu"));
  auto item = [this](const char* name) {
    QAction* a = PopMenu->addAction(QString());
    a->setObjectName(QString::fromLatin1(name));
    return a;
  };
  PopMenuClipBoardCopy = item("PopMenuClipBoardCopy");
  PopMenuClipBoardAppend = item("PopMenuClipBoardAppend");
  PopMenuHelp = item("PopMenuHelp");
  connect(PopMenuClipBoardCopy, &QAction::triggered, this, [this] { PopMenuClipBoardCopyClick(); });
  connect(PopMenuClipBoardAppend, &QAction::triggered, this, [this] { PopMenuClipBoardAppendClick(); });
  connect(PopMenuHelp, &QAction::triggered, this, [this] { PopMenuHelpClick(); });
  connect(MwpBox, &plat::RichBox::mousePressed, this,
          [this](Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers) { MwpBoxMouseDown(button, false, point); });
  connect(MwpBox, &plat::RichBox::mouseReleased, this,
          [this](Qt::MouseButton button, QPoint, Qt::KeyboardModifiers) { MwpBoxMouseUp(button); });
  connect(MwpBox, &plat::RichBox::mouseMoved, this, [this](QPoint point, Qt::KeyboardModifiers) { MwpBoxMouseMove(point); });
  MwpBox->viewport()->installEventFilter(this);
  MwpBox->installEventFilter(this);
  Image->installEventFilter(this);
  // FormCreate: the document block lives with the window.
  MwpCntrl.Owner = this;
  resize(0, 0);
}

TFloatingWindow::~TFloatingWindow() {
  if (sourceControl_ && handCursor_) sourceControl_->viewport()->unsetCursor();
}

void TFloatingWindow::FormCreate() {
  resize(0, 0);
  FormInit();
  FormHideRtn();
}

std::string TFloatingWindow::WindowFontName() const { return gOpt.FontName; }

void TFloatingWindow::FormInit() {
  QToolTip::hideText();
  const int screen = ScreenWidth();
  TMdiForm* main = Main();
  const int clientHeight = main ? main->centralWidget()->height() : height();
  resize(FloaterSetWidth(screen / 3, Projector(), screen), clientHeight);
  WindowFontSize = gOpt.FontSize * (Projector() ? 2 : 1);
  QFont f(::PlainText(WindowFontName()));
  if (WindowFontSize > 0) f.setPointSize(WindowFontSize);
  setFont(f);
  const QFontMetrics fm(f);
  LineHeight = fm.boundingRect(QStringLiteral("Ag")).height();
  FrameSize = 2 * frameWidth();
  MwpBox->setBoxFont(gOpt.FontName, gOpt.FontSize > 0 ? gOpt.FontSize : 10, false, false, gOpt.FontCharSet);
  const std::uint32_t c = gOpt.BackgroundColour[kFloatingColourSlot];
  MwpBox->setColours(QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF)),
                     Qt::black);
  MwpBox->clear();
}

void TFloatingWindow::Forget() {
  if (sourceControl_ && handCursor_) sourceControl_->viewport()->unsetCursor();
  handCursor_ = false;
  sourceForm_.clear();
  sourceControl_.clear();
  sourceBlock_ = nullptr;
  SourceKind = fsNone;
  SourceBox = 0;
}

void TFloatingWindow::CancelTimer() {
  if (FloatingWindowDisplay->isActive()) {
    FloatingWindowDisplay->stop();
    ActiveMouseMove->stop();
    if (sourceControl_) sourceControl_->viewport()->unsetCursor();
    handCursor_ = false;
  }
  FloatingWindowDelayTimer();
}

void TFloatingWindow::FloatingWindowDelayTimer() {
  Suppressed = false;
  FloatingWindowDelay->stop();
}

void TFloatingWindow::ActiveMouseMoveTimer() { ActiveMouseMove->stop(); }

void TFloatingWindow::DelayFloatingWindow() {
  if (!Ticked(miOptionsFloatingWindowLookup)) return;
  FormHideRtn();
  Suppressed = true;
  FloatingWindowDelay->start(kFloaterSuppression);
}

void TFloatingWindow::FormHideRtn() {
  CancelTimer();
  hide();
  Image->hide();
  MwpBox->hide();
  MwpBox->clear();
  MwpBox->resize(0, 0);
  resize(0, 0);
  ArmedX = -1;
  Forget();
}

bool TFloatingWindow::Showing() const { return isVisible() && (MwpBox->isVisible() || Image->isVisible()); }

TNoteType TFloatingWindow::HolderType() const { return Link.SourceNoteType != kUnassigned ? Link.SourceNoteType : SourceType; }

TNotePtr TFloatingWindow::HolderPtr() const { return Link.SourceNoteType != kUnassigned ? Link.NotePtr : SourcePtr; }

// ---- What TFloater asks ---------------------------------------------------------------------------

const std::vector<TMwpParagraph>* TFloatingWindow::SourceParagraphs() const {
  return sourceForm_ && sourceBlock_ ? &sourceBlock_->Paragraphs : nullptr;
}

std::string TFloatingWindow::SourceText() const { return sourceControl_ ? sourceControl_->text() : std::string(); }

TInt TFloatingWindow::SourceVerse(TInt paragraph) const {
  auto* child = qobject_cast<TMdiChild*>(sourceForm_.data());
  return child ? CurrentVerse(child->f, paragraph) : 0;
}

int TFloatingWindow::TextWidth(const std::string& text) {
  return QFontMetrics(font()).horizontalAdvance(::PlainText(text));
}

bool TFloatingWindow::WordLookup() const { return Ticked(miOptionsFloatingWindowWordLookup); }

// ---- The hover ------------------------------------------------------------------------------------

void TFloatingWindow::MouseMoveRtn(QWidget* sourceForm, plat::RichBox* sourceControl, TMwpCntrl* paragraphBlock, int y,
                                   int x, bool fromFloatingWindow, TInt noteNumber, TNotePtr notePointer,
                                   TNotePtr version, TNoteType noteType) {
  const TLocked lock;
  QPointer<TFloatingWindow> self(this);
  // 1-3.
  if (LockInUse()) return;
  if (sourceControl && sourceControl->selLength() > 0) DelayFloatingWindow();
  if (!Ticked(miOptionsFloatingWindowLookup) || Suppressed || IsAudioActive()) return;
  // 4.
  if (Armed() && sourceForm != nullptr && sourceForm == sourceForm_ &&
      SquaredDistance(x, y, ArmedX, ArmedY) < kFloaterStillDistance)
    return;
  // 5.
  if (!fromFloatingWindow && (sourceForm != sourceForm_ || isVisible())) HideAllFloatingWindows();
  if (!self) return;
  // 6.
  if (sourceForm == nullptr || sourceControl == nullptr) return;
  if (!Armed()) {
    sourceForm_ = sourceForm;
    sourceControl_ = sourceControl;
    sourceBlock_ = paragraphBlock;
    SourceKind = static_cast<TFloaterSource>(FormType(sourceForm));
    SourceBox = sourceControl->handle();
    if (paragraphBlock) {
      Block.HighParagraph = paragraphBlock->HighParagraph;
      Block.CaretPos = paragraphBlock->CaretPos;
      Block.SelLength = paragraphBlock->SelLength;
    }
    SourceType = noteType;
    SourcePtr = notePointer;
    SourceNumber = noteNumber;
    SourceVersion = version;
  } else if (sourceControl == sourceControl_) {
    if (sourceBlock_) Block.HighParagraph = sourceBlock_->HighParagraph;
    ArmedX = x;
    ArmedY = y;
    MouseHyperText();
    if (!self) return;
  }
  ArmedX = x;
  ArmedY = y;
  if (!IsValidForm(sourceForm_)) {
    Forget();
    ArmedX = -1;
  }
}

void TFloatingWindow::MouseHyperText() {
  const Tht last = Link;
  std::string text, word;
  const bool found = ParseHyperText(Link, text, word);
  if (found && (!handCursor_ || !SameLink(Link, last))) {
    FirstVisibleLine = MWPBox_GetFirstVisibleLine(SourceBox);
    FloatingWindowDisplay->start(kFloaterDisplayDelay);
    if (sourceControl_) sourceControl_->viewport()->setCursor(Qt::PointingHandCursor);
    handCursor_ = true;
  } else if (!found) {
    CancelTimer();
  }
  if (!word.empty() && WordLookup() && MdiForm && MdiForm->QuickStudy() && MdiForm->QuickStudy()->PanelVisible())
    MdiForm->QuickStudy()->SetEntryText(word);
}

void TFloatingWindow::FloatingWindowDisplayTimer() {
  const TLocked lock;
  // 1.
  if (LockInUse()) {
    CancelTimer();
    return;
  }
  const TNoRedraw redraw(sourceControl_.data());
  QPointer<TFloatingWindow> self(this);
  // 2.
  CancelTimer();
  if (!IsValidForm(sourceForm_)) Forget();
  DisplayedType = kUnassigned;
  DisplayedPtr = -1;
  DisplayedNumber = -1;
  // 3.
  if (!sourceForm_ || !sourceControl_ || Suppressed) return;
  if (MWPBox_GetFirstVisibleLine(SourceBox) != FirstVisibleLine) {
    FormHideRtn();
    return;
  }
  if (!Armed()) return;
  const bool shown = Display();
  if (!self) return;
  // 9.
  if (!shown && FloatingWindows().size() > 1) DeleteFloatingWindows(this);
}

bool TFloatingWindow::Display() {
  QPointer<TFloatingWindow> self(this);
  // 4. The caret of a reading window follows the rest; the editor's stays where the user put it.
  const TInt point = (ArmedX & 0xFFFF) | ((ArmedY & 0xFFFF) << 16);
  const TInt offset = MWPBox_MGetSelStart(SourceBox, point);
  if (SourceKind != fsFloating) {
    bool focused = false;
    {
      const TFocusing focusing;
      focused = MWPBox_MSetFocus(sourceForm_.data(), *sourceControl_);
    }
    if (!self || !focused || !sourceControl_) return false;
    if (SourceKind != fsEditor && std::abs(sourceControl_->selStart() - offset) >= 2) {
      sourceControl_->setSelStart(offset);
      MemoPositionCaret(SourceBox);
    }
  }
  // 5.
  FormInit();
  if (sourceForm_) sourceForm_->setToolTip(QString());
  Link = Tht{};
  std::string text, word;
  if (!ParseHyperText(Link, text, word)) return false;
  // 6-7.
  {
    const TScreenReaderOn reader;
    if (!FootNoteMarker().empty()) {
      GetNoteText(Link, StrongsKind, text, FootNoteMarker());
    } else if (text.empty()) {
      switch (Link.NoteType) {
        case 3: {
          std::string path;
          GetImagePath(HolderType(), HolderPtr(), Link.NoteNmbr, path);
          if (path.empty() && !NotePath(3, std::max<TNotePtr>(Link.NotePtr, 0), Link.NoteNmbr, path)) path.clear();
          text = path;
          break;
        }
        case 5: {
          TNotePtr version = gMainVersion;
          GetVerseText(Link, version, text);
          break;
        }
        case 0:
        case 1:
        case 2:
        case 4:
        case 10:
          GetNoteText(Link, StrongsKind, text, "");
          break;
        default:
          break;
      }
    }
  }
  if (!self) return false;
  // 8.
  if (text.empty()) return false;
  DisplayedType = Link.NoteType;
  DisplayedPtr = Link.NotePtr;
  DisplayedNumber = Link.NoteNmbr;
  if (Link.NoteType == 3) {
    MwpBox->hide();
    DispImg_FormInit(*this);
    if (!self) return false;
  } else {
    ShowText(text);
  }
  Place();
  if (Link.NoteType == 3) {
    Image->move(0, 0);
    Image->setVisible(true);
    Image->setEnabled(true);
  } else {
    MwpBox->setGeometry(contentsRect());
  }
  show();
  raise();
  if (Link.NoteType == 3) {
    setFocus(Qt::OtherFocusReason);
  } else {
    MwpBox->setVisible(true);
    MwpBox->setEnabled(true);
    MwpBox->setFocus(Qt::OtherFocusReason);
    MemoPositionBox(*MwpBox, 0);
  }
  ActiveMouseMove->start(kFloaterActiveMove);
  return Showing();
}

void TFloatingWindow::ShowText(const std::string& shownText) {
  const int screen = ScreenWidth();
  TMdiForm* main = Main();
  const int clientHeight = main ? main->centralWidget()->height() : height();
  MWPBox_ControlInit(*MwpBox);
  MwpBox->setScrollBars(true, false);
  // Shown (not yet painted) so that the box lays its text out at the width it gets.
  show();
  if (!FixedSize)
    resize(FloaterTextWidth(shownText.size(), Projector(), screen), clientHeight);
  else
    resize(FloaterSetWidth(screen / 2, Projector(), screen), clientHeight);
  MwpBox->setGeometry(contentsRect());
  {
    // The window's font (or the Greek or Hebrew one, or a personal-notes module's) in the
    // option record while the document is built.
    const std::string name = FixedSize ? FixedFontName : WindowFontName();
    const int size = FixedSize ? FixedFontSize : WindowFontSize;
    const TFloaterFonts fonts(name, size, FixedSize ? 1 : gOpt.FontCharSet);
    const TPersonalNotesFonts personal(DisplayedType, DisplayedPtr);
    if (FixedSize) MwpBox->setBoxFont(name, size, false, false, 1);
    // No trailer of empty paragraphs (a window of verses ends in one): nothing below the text.
    MWPBox_FormInit(*MwpBox, MwpCntrl, kNoTrailer, kFloatingColourSlot, DisplayedType, {}, gMainVersion);
    std::string text = shownText;
    // Every break at the end goes (a verse ends in two): no blank lines below the text.
    for (bool cut = true; cut;) {
      cut = false;
      for (const std::string_view tail : {std::string_view("\r\n"), std::string_view("\\par ")})
        if (text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0) {
          text.resize(text.size() - tail.size());
          cut = true;
        }
    }
    std::size_t from = 0;
    for (;;) {
      const std::size_t at = text.find("\r\n", from);
      std::string line = VBTrimRight(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
      MWPBox_ParaInsert(MwpCntrl, false, MwpCntrl.HighParagraph, line);
      if (at == std::string::npos) break;
      from = at + 2;
    }
    MWPBox_FormEnd(*MwpBox, MwpCntrl, true, DisplayedType, DisplayedPtr, kFloatingColourSlot);
  }
  MwpBox->setReadOnly(true);
  RichText.clear();
  for (const TMwpParagraph& p : MwpCntrl.Paragraphs) RichText += p.Text;
  if (VersesShown) {
    PlainText = MwpBox->text();
    while (PlainText.size() >= 2 && PlainText.compare(PlainText.size() - 2, 2, "\r\n") == 0)
      PlainText.resize(PlainText.size() - 2);
  }
  // The size from the first line (a Latin or parsing result: its widest line).
  std::string first = LatinResult ? LatinState().WidestLine : PlainText.substr(0, PlainText.find("\r\n"));
  // Measured in the font the box drew its first character in (the document sets its own
  // sizes), a line as far as the next one's baseline, the document's margins inside the frame.
  QTextCursor firstChar(MwpBox->document());
  firstChar.movePosition(QTextCursor::NextCharacter);
  const QFontMetrics fm(firstChar.charFormat().font());
  const int margins = 2 * static_cast<int>(std::ceil(MwpBox->document()->documentMargin()));
  TFloaterSizeFacts facts;
  // The box's scroll bar stands beside the text.
  facts.textWidth = fm.horizontalAdvance(::PlainText(first)) + MwpBox->verticalScrollBar()->sizeHint().width();
  facts.textHeight = fm.lineSpacing();
  facts.agHeight = QFontMetrics(font()).height();
  facts.lineCount = std::max(MwpBox->displayLineCount(), 1);
  // One line is as high as the box laid it out (its largest character), so that it shows
  // whole without the box's scroll bar.
  if (facts.lineCount == 1)
    facts.textHeight =
        std::max(facts.textHeight, static_cast<int>(std::ceil(MwpBox->document()->size().height())) - margins);
  facts.extraLines = LatinResult ? 0 : ExtraLines;
  facts.frameSize = FrameSize + margins;
  facts.clientHeight = clientHeight;
  facts.widthFromText = facts.lineCount == 1 || LatinResult;
  facts.projector = Projector();
  facts.screenWidth = screen;
  facts.width = width();
  TFloaterSize size = AdjustWindowSize(facts);
  resize(size.width, size.height);
  MwpBox->setGeometry(contentsRect());
  // A narrower window can wrap more lines: the height again at the width taken.
  if (const int lines = std::max(MwpBox->displayLineCount(), 1); lines != facts.lineCount) {
    facts.lineCount = lines;
    facts.width = size.width;
    size = AdjustWindowSize(facts);
    resize(size.width, size.height);
    MwpBox->setGeometry(contentsRect());
  }
  // Lines are not all as high as the first (a rule, a heading, Greek or Hebrew text): the
  // window takes the height the box laid the text out in at that width, up to the main
  // window's client area, beyond which the box scrolls. The box's scroll bar comes and goes
  // with the height, and the text wraps again beside it, so until the height holds.
  for (int pass = 0; pass < 3; ++pass) {
    const int text = static_cast<int>(std::ceil(MwpBox->document()->size().height()));
    const int wanted = std::min(text + height() - MwpBox->viewport()->height(), clientHeight);
    if (wanted == height()) break;
    resize(width(), wanted);
    MwpBox->setGeometry(contentsRect());
  }
}

void TFloatingWindow::Place() {
  QWidget* parent = parentWidget();
  if (parent == nullptr) return;
  QPoint at(ArmedX, ArmedY);
  if (sourceControl_) at = parent->mapFromGlobal(sourceControl_->viewport()->mapToGlobal(at));
  TFloaterPlaceFacts facts;
  facts.x = at.x();
  facts.y = at.y();
  facts.halfA = sourceForm_ ? QFontMetrics(sourceForm_->font()).height() / 2 : 0;
  facts.width = width();
  facts.height = height();
  facts.parentWidth = parent->width();
  facts.parentHeight = parent->height();
  if (TMdiForm* main = Main(); main && main == parent) {
    facts.toolBarHeight = main->ToolBarArea->isVisible() ? main->ToolBarArea->height() : 0;
    facts.statusHeight = main->StatusArea->isVisible() ? main->StatusArea->height() : 0;
  }
  const TFloaterPlace p = FloaterPlacement(facts);
  setGeometry(p.left, p.top, p.width, p.height);
}

// ---- Nested pop-ups -------------------------------------------------------------------------------

void TFloatingWindow::MwpBoxMouseDown(Qt::MouseButton button, bool doubleClick, QPoint point) {
  autoPopup_ = true;
  if (button != Qt::LeftButton || !doubleClick) return;
  CreateFloatingWindow(this);
  if (TFloatingWindow* top = CurrentFloatingWindow()) top->MouseDoubleClick(point.x(), point.y());
}

void TFloatingWindow::MouseDoubleClick(int x, int y) {
  const auto& stack = FloatingWindows();
  if (stack.size() > 1) {
    TFloatingWindow* below = stack[stack.size() - 2];
    sourceForm_ = below;
    sourceControl_ = below->MwpBox;
    sourceBlock_ = &below->MwpCntrl;
    below->MwpBox->setSelLength(0);
    SourceKind = fsFloating;
    SourceBox = below->MwpBox->handle();
    Block.HighParagraph = below->MwpCntrl.HighParagraph;
    SourceType = below->DisplayedType;
    SourcePtr = below->DisplayedPtr;
    SourceNumber = below->DisplayedNumber;
  }
  CancelTimer();
  ArmedX = x;
  ArmedY = y;
  FirstVisibleLine = MWPBox_GetFirstVisibleLine(SourceBox);
  std::string text, word;
  if (sourceControl_ && ParseHyperText(Link, text, word)) FloatingWindowDisplayTimer();
}

void TFloatingWindow::MwpBoxMouseMove(QPoint) {
  const auto& stack = FloatingWindows();
  if (stack.empty() || stack.back() == this) return;
  DeleteFloatingWindows(this);
  MwpBox->setSelLength(0);
}

void TFloatingWindow::MwpBoxMouseUp(Qt::MouseButton button) {
  if (button != Qt::RightButton || !autoPopup_) return;
  PopMenuPopup();
  DoRightMouseButtonPopup(true, *PopMenu);
}

void TFloatingWindow::ImageMouseDown(Qt::MouseButton button, int x, int y) { DispImg_FormMouseDown(*this, button, x, y); }

void TFloatingWindow::ImageMouseMove() {}

bool TFloatingWindow::MwpBoxKeyDown(int key) {
  switch (key) {
    case vk::VK_PRIOR:
    case vk::VK_NEXT:
    case vk::VK_END:
    case vk::VK_HOME:
    case vk::VK_LEFT:
    case vk::VK_UP:
    case vk::VK_RIGHT:
    case vk::VK_DOWN:
      return true;
    default:
      break;
  }
  // To the form: its key handling (FormKeyDown) takes the keys of its controls.
  const std::intptr_t source = sourceForm_ ? plat::HandleOfWidget(sourceForm_.data()) : 0;
  QPointer<plat::RichBox> box = sourceControl_;
  if (key != vk::VK_F1 && source != 0) SysSendKeyCodeLater(source, key);
  HideAllFloatingWindows();
  if (box) box->setFocus(Qt::OtherFocusReason);
  if (key == vk::VK_F1) TB_Help(kHelpFloatingWindow, "");
  return false;
}

// ---- The menu -------------------------------------------------------------------------------------

void TFloatingWindow::PopMenuPopup() {
  // One read of the section, its two lines in turn.
  std::string copy, append;
  GetMessage(kMsgFloatingMenu, copy);
  GetMessage(0, append);
  CheckExcessMessageLines();
  PopMenuClipBoardCopy->setText(::PlainText(copy));
  PopMenuClipBoardAppend->setText(::PlainText(append));
  PopMenuHelp->setText(::PlainText(plat::hooksExt().mainFields->Caption(plat::kCaptionHelp)));
  const bool appendShown = MwpBox->selLength() == 0 && !IsEditorClipboardTarget();
  PopMenuClipBoardAppend->setVisible(appendShown);
  PopMenuClipBoardAppend->setEnabled(appendShown);
  autoPopup_ = false;
}

void TFloatingWindow::PopMenuClipBoardCopyClick() {
  ClipClr();
  if (MwpBox->selLength() > 0) {
    MwpBox->copySelection();
    MwpBox->setSelLength(0);
  } else {
    PopMenuClipBoardAppendClick();
  }
  if (IsEditorClipboardTarget())
    Vrs2Cpbd::SendClipboardVersesToEditor();
  else
    ClipPasteIntoWordProcessor();
}

void TFloatingWindow::PopMenuClipBoardAppendClick() {
  if (IsEditorClipboardTarget())
    ClipAppend(PlainText);
  else
    ClipAppendRTF(RichText);
}

void TFloatingWindow::PopMenuHelpClick() { TB_Help(kHelpFloatingWindow, ""); }

bool TFloatingWindow::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
      if (watched == MwpBox) {
        const int key = VirtualKey(*static_cast<QKeyEvent*>(event));
        if (key == 0) return false;
        return !MwpBoxKeyDown(key);
      }
      return false;
    case QEvent::MouseButtonDblClick:
      if (watched == MwpBox->viewport()) {
        const auto* m = static_cast<QMouseEvent*>(event);
        MwpBoxMouseDown(m->button(), true, m->position().toPoint());
        return true;
      }
      return false;
    case QEvent::MouseButtonPress:
      if (watched == Image) {
        const auto* m = static_cast<QMouseEvent*>(event);
        ImageMouseDown(m->button(), static_cast<int>(m->position().x()), static_cast<int>(m->position().y()));
      }
      return false;
    case QEvent::MouseMove:
      if (watched == Image) ImageMouseMove();
      return false;
    default:
      return false;
  }
}
