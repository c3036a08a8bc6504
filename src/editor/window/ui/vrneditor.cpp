#include "editor/window/ui/vrneditor.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>

#include "editor/editorshell.h"
#include "editor/text/tables.h"
#include "engine/catalogue/biblectl.h"
#include "engine/links/htcommon.h"
#include "engine/links/modresources.h"
#include "engine/notes/noterich.h"
#include "engine/notes/stringlist.h"
#include "engine/text/associatedversion.h"
#include "engine/versions/fontcontrol.h"
#include "foundation/messages/msgs.h"
#include "foundation/messages/startuplog.h"
#include "foundation/text/tools.h"
#include "foundation/ui/mbcntrl_box.h"
#include "foundation/ui/setbuttons.h"
#include "foundation/ui/uitext.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "platform/files.h"
#include "platform/hooks.h"
#include "platform/rtfreader.h"

int TVrnEditor::gCutMode = 1;

namespace {

constexpr int kMsgGroupTexts = 13, kMsgButtons = 176, kMsgFormHint = 273;
constexpr int kBoxLimit = 0x100000;
constexpr int kButtonHeight = 24, kBevel = 2, kPromptHeight = 22, kTabHeight = 25;
// WM_APP + 1003 and + 1004.
constexpr unsigned kCMExecuteAccounting = 0x8000 + 1003, kCMExecuteBackup = 0x8000 + 1004;

// The icons of the buttons in icon mode, by group.
constexpr const char* kIcons[kGroupCount] = {"E1", "F2", "F7", "F12", "E5", "E6", "F10",
                                             "E8", "E9", "E10", "F8", "E12", "E13", "E14"};
constexpr const char* kActionNames[17] = {
    "ActionFile",  "ActionModule", "ActionSearch",    "ActionPrint",    "ActionCut",      "ActionPaste",
    "ActionFontStyle", "ActionStyle", "ActionText",   "ActionQuit",     "ActionClipboard", "ActionCheck",
    "ActionCursor", "ActionDelete", "ActionSaveExit", "ActionCursorPreviousWord", "ActionCursorNextWord"};

QColor ColourOf(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The lines after a message section's first one.
TStringList SectionLines(int id, int count) {
  TStringList lines;
  std::string line;
  GetMessage(id, line);
  for (int i = 0; i < count; ++i) {
    GetMessage(0, line);
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

// ---- the edit box ---------------------------------------------------------------------------

TEditMemo::TEditMemo(QWidget* parent) : plat::RichBox(parent) {
  setObjectName("MwpBox");
  setPlainMode(true);
  setWordWrap(false);
  setScrollBars(false, false);
  setMaxLength(kBoxLimit);
  setTabChangesFocus(false);
  setFrameShape(QFrame::NoFrame);
  showCaret(2);
  connect(document(), &QTextDocument::contentsChanged, this, &TEditMemo::KeepFinalLineEnd);
  connect(this, &QTextEdit::cursorPositionChanged, this, &TEditMemo::KeepCaretInText);
  connect(this, &QTextEdit::selectionChanged, this, &TEditMemo::KeepCaretInText);
}

void TEditMemo::KeepFinalLineEnd() {
  QTextDocument* d = document();
  if (Loading || Adjusting || d->isEmpty() || d->lastBlock().length() <= 1) return;
  Adjusting = true;
  const QTextCursor was = textCursor();
  const int anchor = was.anchor(), position = was.position();
  QTextCursor end(d);
  end.movePosition(QTextCursor::End);
  end.insertBlock();
  QTextCursor back(d);
  back.setPosition(anchor);
  back.setPosition(position, QTextCursor::KeepAnchor);
  setTextCursor(back);
  Adjusting = false;
  KeepCaretInText();
}

void TEditMemo::KeepCaretInText() {
  const QTextDocument* d = document();
  if (Adjusting || d->blockCount() < 2 || d->lastBlock().length() > 1) return;
  // The end of the last line, before the final line end.
  const int last = d->lastBlock().position() - 1;
  const QTextCursor was = textCursor();
  if (was.anchor() <= last && was.position() <= last) return;
  Adjusting = true;
  QTextCursor c(const_cast<QTextDocument*>(d));
  c.setPosition(std::min(was.anchor(), last));
  c.setPosition(std::min(was.position(), last), QTextCursor::KeepAnchor);
  setTextCursor(c);
  Adjusting = false;
}

void TEditMemo::SetCharset(int charset) {
  const int cp = plat::rtf::CharsetCodePage(charset);
  setCodePage(cp > 0 ? cp : 1252);
}

bool TEditMemo::Holds(const std::string& bytes) const {
  if (bytes.size() > static_cast<std::size_t>(maxLength())) return false;
  const auto utf8 = plat::CodePageToUtf8(bytes, codePage());
  return utf8 && plat::Utf8ToCodePageForDisplay(*utf8, codePage()) == bytes;
}

bool TEditMemo::Accepts(const QString& typed) const {
  if (typed.isEmpty()) return true;
  const std::string utf8 = typed.toStdString();
  const std::string bytes = plat::Utf8ToCodePageForDisplay(utf8, codePage());
  const auto back = plat::CodePageToUtf8(bytes, codePage());
  if (!back || *back != utf8 || bytes.size() != static_cast<std::size_t>(typed.size())) return false;
  // A line end counts two characters.
  long long added = 0;
  for (QChar c : typed) added += (c == '\r' || c == '\n' || c == QChar::ParagraphSeparator) ? 2 : 1;
  const long long replaced = overwriteMode() && selLength() == 0 ? 0 : selLength();
  return textLength() + added - replaced <= maxLength();
}

bool TEditMemo::Load(const std::string& text) {
  if (!Holds(text)) return false;
  Loading = true;
  setText(text);
  Loading = false;
  return textLength() == static_cast<int>(text.size());
}

int TEditMemo::LineCount() const {
  const QTextDocument* d = document();
  int blocks = d->blockCount();
  if (blocks > 0 && d->lastBlock().length() <= 1) --blocks;
  return blocks;
}

void TEditMemo::SetSelection(int start, int length) {
  const int size = textLength();
  start = std::clamp(start, 0, size);
  setSelection(start, std::clamp(length, 0, size - start));
}

void TEditMemo::ScrollToLine(int line) {
  const int offset = lineIndex(std::max(line, 0));
  MemoPositionBox(*this, offset < 0 ? textLength() : offset);
}

int TEditMemo::VisibleLines() const { return MemoTotalLines(const_cast<TEditMemo&>(*this)); }

void TEditMemo::keyPressEvent(QKeyEvent* event) {
  QString typed = event->text();
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) typed = QStringLiteral("\r");
  const bool printable = !typed.isEmpty() && (typed[0].isPrint() || typed == QStringLiteral("\r"));
  if (printable && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && !Accepts(typed)) {
    event->accept();
    return;
  }
  plat::RichBox::keyPressEvent(event);
}

void TEditMemo::mouseDoubleClickEvent(QMouseEvent* event) {
  plat::RichBox::mouseDoubleClickEvent(event);
  emit doubleClicked(event->position().toPoint());
}

bool TEditMemo::canInsertFromMimeData(const QMimeData* source) const {
  return source && source->hasText() && !isReadOnly();
}

void TEditMemo::insertFromMimeData(const QMimeData* source) {
  if (!source || !source->hasText()) return;
  if (!Accepts(source->text())) return;
  QTextEdit::insertPlainText(source->text());
}

// ---- a group label --------------------------------------------------------------------------

TCommandLabel::TCommandLabel(QWidget* parent) : TStaticText(parent) {}

QSize TCommandLabel::sizeHint() const {
  const QFontMetrics m(font());
  return QSize(m.horizontalAdvance(QString(text()).remove(QLatin1Char('&'))) + 6, kPromptHeight);
}

void TCommandLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  // The key after "&" underlined, no short cut made of it.
  p.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextShowMnemonic, text());
}

void TCommandLabel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit clicked();
}

// ---- the form -------------------------------------------------------------------------------

TVrnEditor* CreateVrnEditor(QWidget* parent) { return new TVrnEditor(parent); }

TVrnEditor::TVrnEditor(QWidget* parent) : QWidget(parent) {
  setObjectName("VrnEditor");
  setAttribute(Qt::WA_DeleteOnClose);
  CreateControls();
  FormCreate();
}

TVrnEditor::~TVrnEditor() {
  FormDestroy();
  if (gEditorForm == this) gEditorForm = nullptr;
}

void TVrnEditor::CreateControls() {
  ToolBar = new TPanel(this);
  ToolBar->setObjectName("ToolBar");
  for (int g = 0; g < kGroupCount; ++g) {
    auto* b = new QPushButton(ToolBar);
    b->setObjectName(GroupButtonName(g));
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QPushButton::clicked, this, [this, g] {
      if (g == kGroupPaste)
        PasteBlock();
      else
        ActionFunctionKey(g);
    });
    CmdButtons[static_cast<std::size_t>(g)] = b;
  }
  for (int i = 0; i < kMaxLabels; ++i) {
    auto* l = new TCommandLabel(ToolBar);
    char name[16];
    std::snprintf(name, sizeof name, "Label%02d", i);
    l->setObjectName(name);
    l->setFocusPolicy(i == 0 ? Qt::StrongFocus : Qt::NoFocus);
    l->hide();
    connect(l, &TCommandLabel::clicked, this, [this, l] { Label00Click(l); });
    Labels[static_cast<std::size_t>(i)] = l;
  }
  InputTextLab = new TStaticText(ToolBar);
  InputTextLab->setObjectName("InputTextLab");
  InputTextLab->hide();
  InputText = new QComboBox(ToolBar);
  InputText->setObjectName("InputText");
  InputText->setEditable(true);
  InputText->hide();
  CmdBrowse = new QPushButton(ToolBar);
  CmdBrowse->setObjectName("CmdBrowse");
  CmdBrowse->setText("...");
  CmdBrowse->hide();

  EditorFiles = new QTabBar(this);
  EditorFiles->setObjectName("EditorFiles");
  EditorFiles->setExpanding(false);
  EditorFiles->setDrawBase(true);
  EditorFiles->setFocusPolicy(Qt::NoFocus);
  connect(EditorFiles, &QTabBar::tabBarClicked, this, [this](int index) {
    if (index >= 0 && index != TabIndex) {
      SelectTab(index);
      WorkSpaceChange(index);
    }
  });
  MwpBox = new TEditMemo(this);
  VScrollBar = new QScrollBar(Qt::Vertical, this);
  VScrollBar->setObjectName("VScrollBar");
  VScrollBar->setPageStep(0);
  // Dragging the thumb moves the caption only; the window is cut where it is let go.
  VScrollBar->setTracking(false);
  connect(VScrollBar, &QScrollBar::valueChanged, this, [this](int v) { VScrollBarChange(v); });
  connect(VScrollBar, &QScrollBar::actionTriggered, this, [this](int action) {
    if (action == QAbstractSlider::SliderPageStepAdd || action == QAbstractSlider::SliderPageStepSub) {
      const int key = action == QAbstractSlider::SliderPageStepAdd ? Qt::Key_PageDown : Qt::Key_PageUp;
      QTimer::singleShot(0, this, [this, key] {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(MwpBox, &press);
      });
    }
  });
  connect(VScrollBar, &QScrollBar::sliderMoved, this, [this](int row) {
    // Tracking only moves the caret offset and the caption; the window is cut on release.
    if (!WS.Lines) return;
    WS.CaretOffset = LineOffset(Lines(), row);
    CaretFromOffset();
    SetCaption(CaptionText());
  });
  connect(VScrollBar, &QScrollBar::sliderReleased, this, [this] {
    VScrollBarChange(VScrollBar->sliderPosition());
    MwpBox->SetFocus();
  });
  ViewWindow = new plat::RichBox(this);
  ViewWindow->setObjectName("ViewWindow");
  ViewWindow->setReadOnly(true);
  ViewWindow->setColours(QColor(0xFF, 0xFF, 0xE1), Qt::black);  // clInfoBk
  ViewWindow->hide();
  Margin = new QFrame(this);
  Margin->setObjectName("Margin");
  Margin->setFrameShape(QFrame::VLine);
  Margin->setStyleSheet("background: #c00000;");
  Margin->setAttribute(Qt::WA_TransparentForMouseEvents);
  FormTimer = new QTimer(this);
  FormTimer->setObjectName("FormTimer");
  FormTimer->setSingleShot(true);
  connect(FormTimer, &QTimer::timeout, this, [this] { FormTimerTimer(); });
  PopEdit = new QMenu(this);
  PopEdit->setObjectName("PopEdit");
  for (int i = 0; i < 17; ++i) {
    auto* a = new QAction(this);
    a->setObjectName(kActionNames[i]);
    // Never added to a widget: their short cuts are matched by the key handler alone.
    a->setShortcutContext(Qt::WidgetShortcut);
    Actions[static_cast<std::size_t>(i)] = a;
  }
  for (int g = 0; g < 12; ++g) Actions[static_cast<std::size_t>(g)]->setShortcut(QKeySequence(Qt::Key_F1 + g));
  Actions[14]->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));
  Actions[15]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Left));
  Actions[16]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Right));
  for (int g = 0; g < kGroupCount; ++g)
    connect(Actions[static_cast<std::size_t>(g)], &QAction::triggered, this, [this, g] {
      if (g == kGroupPaste)
        PasteBlock();
      else
        ActionFunctionKey(g);
    });
  connect(Actions[14], &QAction::triggered, this, [this] { RunQuit(1); });
  connect(Actions[15], &QAction::triggered, this, [this] {
    TUpdate update(*this);
    RunCursor(2);
  });
  connect(Actions[16], &QAction::triggered, this, [this] {
    TUpdate update(*this);
    RunCursor(3);
  });

  connect(MwpBox, &plat::RichBox::mousePressed, this,
          [this](Qt::MouseButton b, QPoint p, Qt::KeyboardModifiers m) { MwpBoxMouseDown(b, p, m); });
  connect(MwpBox, &plat::RichBox::mouseReleased, this,
          [this](Qt::MouseButton b, QPoint p, Qt::KeyboardModifiers m) { MwpBoxMouseUp(b, p, m); });
  connect(MwpBox, &plat::RichBox::mouseMoved, this, [this](QPoint p, Qt::KeyboardModifiers) { MwpBoxMouseMove(p); });
  connect(MwpBox, &TEditMemo::doubleClicked, this, [this](QPoint) {
    QPointer<TVrnEditor> guard(this);
    QTimer::singleShot(0, this, [guard] {
      if (guard) guard->FormMemoBoxDblClick();
    });
  });
  connect(MwpBox, &QTextEdit::textChanged, this, [this] { CaretShow(); });
  WatchChildren();
}

void TVrnEditor::WatchChildren() {
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  installEventFilter(this);
}

void TVrnEditor::FormCreate() {
  EditorShell::TShell& s = EditorShell::shell();
  s.HideFloatingWindows();
  SavedQuickStudy = s.QuickStudyVisible();
  s.SetQuickStudyVisible(false);
  s.EnableMainMenuItems(false);
  CutBuffer.clear();
  const bool icons = s.IconMode();
  const TStringList buttons = SectionLines(kMsgButtons, kGroupCount);
  for (int g = 0; g < kGroupCount; ++g) {
    const std::string& line = buttons[static_cast<std::size_t>(g)];
    const std::size_t semi = line.find(';');
    const std::string caption = VBTrim(line.substr(0, semi));
    const std::string hint = semi == std::string::npos ? caption : VBTrim(line.substr(semi + 1));
    QPushButton* b = CmdButtons[static_cast<std::size_t>(g)];
    b->setToolTip(PlainToolTip(hint));
    if (icons) {
      b->setText(QString());
      b->setIcon(QIcon(QString::fromStdString(GetIconPath(kIcons[g], "Ico"))));
    } else {
      b->setText(PlainText(caption));
    }
  }
  ClearExcessMessageLines();
  const TStringList groups = SectionLines(kMsgGroupTexts, kGroupCount);
  for (int g = 0; g < kGroupCount; ++g) GroupTexts[static_cast<std::size_t>(g)] = groups[static_cast<std::size_t>(g)];
  ClearExcessMessageLines();
  MwpBox->setMaxLength(kBoxLimit);
  gEditorForm = this;
  s.ChildrenRefreshTabs();
  // The bounds the main window remembers, within the document area.
  const EditorShell::TBounds area = s.ChildArea();
  EditorShell::TBounds b = s.EditorBounds();
  if (b.Width < 300 || b.Height < 200) b = {0, 0, area.Width * 9 / 10, area.Height * 9 / 10};
  b.Width = std::min(b.Width, std::max(area.Width, 300));
  b.Height = std::min(b.Height, std::max(area.Height, 200));
  b.Left = std::clamp(b.Left, 0, std::max(area.Width - b.Width, 0));
  b.Top = std::clamp(b.Top, 0, std::max(area.Height - b.Height, 0));
  setGeometry(b.Left, b.Top, b.Width, b.Height);
  PopMenuSetup();
  SetFormDefaults(*this);
  FormSetFont();
  QPalette p = palette();
  p.setColor(QPalette::Window, ColourOf(gOpt.BackgroundColour[4]));
  setPalette(p);
  setAutoFillBackground(true);
  FormResize();
  s.WindowListAdd(windowTitle().toStdString());
  SearchText = s.SearchText();
  ReplaceText = s.ReplaceText();
  Margin->setVisible(s.ShowRightMargin());
  CmdBrowse->hide();
  ShowFunctionKeys(true);
}

void TVrnEditor::FormDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  EditorShell::TShell& s = EditorShell::shell();
  s.SetQuickStudyVisible(SavedQuickStudy);
  s.QSFormResize();
  s.EnableMainMenuItems(true);
  s.EnableMnuItems(true);
  s.FocusCaller(CallerForm);
  if (gEditorForm == this) gEditorForm = nullptr;
  s.ChildrenRefreshTabs();
}

// ---- TEditorWindow --------------------------------------------------------------------------

int TVrnEditor::TabCount() const { return EditorFiles->count(); }
void TVrnEditor::AddTab(const std::string& caption) { EditorFiles->addTab(PlainText(caption)); }
void TVrnEditor::DeleteTab(int index) {
  QSignalBlocker block(EditorFiles);
  EditorFiles->removeTab(index);
}
void TVrnEditor::SetTabCaption(int index, const std::string& caption) {
  if (index >= 0 && index < EditorFiles->count()) EditorFiles->setTabText(index, PlainText(caption).replace('&', "&&"));
}
void TVrnEditor::SetTabToolTip(int index, const std::string& tip) {
  if (index >= 0 && index < EditorFiles->count()) EditorFiles->setTabToolTip(index, PlainText(tip));
}
void TVrnEditor::SelectTab(int index) {
  QSignalBlocker block(EditorFiles);
  if (index >= 0 && index < EditorFiles->count()) EditorFiles->setCurrentIndex(index);
}

void TVrnEditor::SetCaption(const std::string& caption) {
  setWindowTitle(PlainText(caption));
  EditorShell::shell().WindowListUpdate(caption);
}

void TVrnEditor::SetScrollBar(int max, int position) {
  SuppressScroll = true;
  VScrollBar->setRange(0, max);
  VScrollBar->setValue(position);
  VScrollBar->setPageStep(std::max(std::min(VisibleLines - 2, max), 0));
  SuppressScroll = false;
}

int TVrnEditor::ScrollBarPosition() const { return VScrollBar->value(); }

void TVrnEditor::SetCursorShape() {
  const Qt::CursorShape shape = MwpBox->isReadOnly() ? Qt::ForbiddenCursor
                                : InsertMode == 1   ? Qt::ArrowCursor
                                                    : Qt::DragMoveCursor;
  MwpBox->viewport()->setCursor(shape);
  MwpBox->setOverwriteMode(InsertMode == 0);
}

void TVrnEditor::EnableFormatEntry(bool on) {
  if (PopItems[0]) PopItems[0]->setEnabled(on);
}

void TVrnEditor::UpdateBeginView() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  setUpdatesEnabled(false);
  MwpBox->showCaret(0);
}

void TVrnEditor::UpdateEndView() {
  QApplication::restoreOverrideCursor();
  setUpdatesEnabled(true);
  update();
  CaretShow();
}

void TVrnEditor::ProcessMessages() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 25); }

void TVrnEditor::ForgetUndoLine() {
  UndoRow = -1;
  UndoText.clear();
}

void TVrnEditor::BringToFront() {
  QWidget* frame = Frame();
  if (frame->isMinimized()) frame->showNormal();
  frame->show();
  frame->raise();
  if (auto* sub = qobject_cast<QMdiSubWindow*>(frame))
    if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
  // A shown view window (a followed link's text) keeps the focus until it is left.
  if (ViewWindow->isHidden())
    MwpBox->SetFocus();
  else
    ViewWindow->setFocus();
}

void TVrnEditor::RefreshFonts() {
  // The box takes its font and colours in FormSetFont; the window its background here.
  QPalette p = palette();
  p.setColor(QPalette::Window, ColourOf(gOpt.BackgroundColour[4]));
  setPalette(p);
  FormSetFont();
  Margin->move(MwpBox->x() + 2 + EditorShell::shell().RightMargin() * SpaceWidth, Margin->y());
}

void TVrnEditor::CaretShow() {
  if (MwpBox->hasFocus() && UpdateCount == 0) MwpBox->showCaret(2);
}

void TVrnEditor::BoxCommand(int command) {
  switch (command) {
    case 0: RunClipboard(2); break;
    case 1: RunClipboard(1); break;
    case 2: RunClipboard(3); break;
    default: break;
  }
}

// ---- opening --------------------------------------------------------------------------------

void TVrnEditor::FormInit(const void* caller, int isTextFile, TNoteType noteType, TNotePtr notePtr,
                          TInt noteNumber, const TStringList& fileNames, const std::string& findText, TInt gotoLine,
                          TInt gotoColumn, int editorMode) {
  if (!CallerForm) CallerForm = caller;
  RunFile(6);
  EditorMode = editorMode;
  EditorShell::TShell& s = EditorShell::shell();
  if (editorMode == 1) s.CloseViewDictionary();
  if (editorMode == 2) s.SetSearchText(findText);
  SetAccountingMenus(editorMode != 2);
  const TStringList files = fileNames.empty() ? TStringList{std::string()} : fileNames;
  QPointer<TVrnEditor> guard(this);
  for (int i = static_cast<int>(files.size()) - 1; i >= 0 && guard; --i) {
    WS.IsTextFile = static_cast<std::uint8_t>(isTextFile);
    WS.NoteType = noteType;
    WS.NotePtr = notePtr;
    WS.NoteNumber = noteNumber;
    WS.GotoLine = gotoLine;
    WS.GotoColumn = gotoColumn;
    WS.FindText = findText;
    if (noteType == 0 || noteType == 1 || noteType == 2 || noteType == 4) {
      bool substituted = false;
      WS.AssociatedVersion = GetAssociatedBibleVersion(noteType, notePtr, substituted);
    } else {
      WS.AssociatedVersion = gMainVersion;
    }
    WS.DisplayVersion = WS.AssociatedVersion;
    WS.FileName = files[static_cast<std::size_t>(i)];
    StoreWorkingCopy();
    FormShowInit();
    if (i > 0 && guard) WorkSpaceOpen();
  }
}

void TVrnEditor::FormShowInit() {
  std::string hint;
  GetMessage(kMsgFormHint, hint);
  ClearExcessMessageLines();
  setToolTip(PlainToolTip(hint));
  Margin->move(MwpBox->x() + 2 + EditorShell::shell().RightMargin() * SpaceWidth, MwpBox->y());
  SetCaption(CaptionText());
  AltDigits.clear();
  SetDisplayLimits();
  FormInitial();
}

void TVrnEditor::FormInitial() {
  MwpBox->Clear();
  EditorShell::TShell& s = EditorShell::shell();
  SearchText = s.SearchText();
  ReplaceText = s.ReplaceText();
  WS.Changed = 0;
  MwpBox->setEnabled(true);
  MwpBox->setWordWrap(false);
  WS.FontTranslate = gOpt.TranslateNotes ? 1 : 2;
  FormSetFont();
  if (WS.IsTextFile == 1 && CompareFileName(WS.FileName, gUserDataPath + "Zuvur.Evu") == 0) {
    QFont f = MwpBox->font();
    if (f.pointSize() > 10) f.setPointSize(10);
    MwpBox->setFont(f);
  }
  MwpBox->setTabChangesFocus(false);
  MwpBox->show();
  SetDisplayLimits();
  LoadWorkingCopy();
  SetCursorShape();
  MwpBox->SetFocus();
}

namespace {

// The tab row, the box, its scroll bar and the margin line below the tool bar.
void PlaceDocumentArea(TVrnEditor& e) {
  const int w = e.width(), top0 = e.ToolBar->height();
  const int marginX = EditorShell::shell().RightMargin() * e.SpaceWidth;
  const int sb = e.VScrollBar->sizeHint().width();
  // At least the designed height, and as high as the tabs' font needs: a caption is never cut.
  const int tabHeight = std::max(kTabHeight, e.EditorFiles->sizeHint().height());
  e.EditorFiles->setGeometry(0, top0, w, tabHeight);
  const int top = top0 + tabHeight;
  const int h = std::max(e.height() - top, 20);
  e.MwpBox->setGeometry(0, top, std::max(w - sb, 20), h);
  e.VScrollBar->setGeometry(w - sb, top, sb, h);
  e.Margin->setGeometry(2 + marginX, top, 1, h);
  if (e.VisibleLines > 0) {
    e.SetDisplayLimits();
    e.VScrollBar->setPageStep(std::max(std::min(e.VisibleLines - 2, e.VScrollBar->maximum()), 0));
  }
}

}  // namespace

void TVrnEditor::FormSetFont() {
  const bool textFile = WS.IsTextFile == 1 || WS.NoteType > 11;
  WS.FontTable = textFile ? GetTranslateTable(4, 0, 1) : GetTranslateTable(WS.NoteType, WS.NotePtr, 1);
  std::string name = WS.FontTable ? WS.FontTable->FontName : std::string();
  int charset = WS.FontTable ? WS.FontTable->FontCharSet : 1;
  if (!textFile && PersonalNotes(WS.NoteType, WS.NotePtr)) {
    if (gBibleCtl && gBibleCtl->FindModuleType(WS.NoteType, WS.NotePtr)) {
      charset = gBibleCtl->GetModuleFontCharSet();
      gBibleCtl->EndAccess();
    }
    if (charset < 2) {
      name = gOpt.EditorFontName;
      charset = gOpt.EditorFontCharSet;
    }
  }
  if (textFile || name.empty()) {
    name = gOpt.EditorFontName;
    charset = gOpt.EditorFontCharSet;
  }
  MemoInit(*MwpBox, name, gOpt.EditorFontSize, gOpt.EditorFontStyle, charset);
  MwpBox->SetCharset(charset);
  MwpBox->setPlainMode(true);
  QFont tabs = MwpBox->font();
  EditorFiles->setFont(tabs);
  QPalette p = EditorFiles->palette();
  p.setColor(QPalette::WindowText, ColourOf(gOpt.TextColour[4]));
  EditorFiles->setPalette(p);
  const QFontMetrics m(MwpBox->font());
  SpaceWidth = std::max(m.horizontalAdvance(QStringLiteral("abcde fghij klmno pqrst uvwxy zABCD EF. ")) / 40, 1);
  // The layout may have run before the font was known: the tab row takes the height it needs.
  if (ToolBar->height() > 0) PlaceDocumentArea(*this);
}

// ---- layout ---------------------------------------------------------------------------------

void TVrnEditor::FormResize(bool byUser) {
  EditorShell::TShell& s = EditorShell::shell();
  const int marginX = s.RightMargin() * SpaceWidth;
  if (width() < marginX * 11 / 10) {
    const int widest = std::max(s.ChildArea().Width, 300);
    QWidget* frame = Frame();
    const int extra = frame->width() - width();
    frame->resize(std::min(marginX * 11 / 10 + extra, widest), frame->height());
  }
  if (TabIndex >= 0) WorkSpaceSave();
  FormResizeViewWindow();
  const int w = width();
  const bool icons = s.IconMode();
  int barHeight;
  if (icons) {
    const int side = s.IconSize() + 8;
    barHeight = CommandActive ? 2 * (kBevel + kPromptHeight) : 2 * kBevel + side;
    for (int g = 0; g < kGroupCount; ++g) {
      QPushButton* b = CmdButtons[static_cast<std::size_t>(g)];
      b->setGeometry(kBevel + g * side, kBevel, side, side);
      b->setIconSize(QSize(s.IconSize(), s.IconSize()));
    }
  } else {
    barHeight = 2 * kButtonHeight + 2 * kBevel;
    for (int g = 0; g < kGroupCount; ++g) {
      const int j = g / 2 + 1;
      const int left = w * (j - 1) / 7, right = w * j / 7;
      QPushButton* b = CmdButtons[static_cast<std::size_t>(g)];
      b->setGeometry(left, kBevel + (g % 2) * kButtonHeight, right - left, kButtonHeight);
      QFont f = b->font();
      AutoFontSize(*this, f, b->width() * 9 / 10, b->text(), b->height());
      b->setFont(f);
    }
  }
  ToolBar->setGeometry(0, 0, w, barHeight);
  PlaceDocumentArea(*this);
  if (CommandActive) PositionLabels();
  if (byUser && TabIndex >= 0) WorkSpaceRefresh();
}

void TVrnEditor::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The document area's frame: its maximise is the editor's own toggle.
  if (!frameWatched_)
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
      sub->installEventFilter(this);
      frameWatched_ = true;
    }
  FormResize(isVisible());
}

void TVrnEditor::FrameStateChanged(Qt::WindowStates was) {
  QWidget* frame = Frame();
  const Qt::WindowStates now = frame->windowState();
  if ((now & Qt::WindowMaximized) && !(was & Qt::WindowMaximized)) {
    // The system's maximise does not maximise: the free document area, and back.
    QPointer<TVrnEditor> guard(this);
    QTimer::singleShot(0, this, [guard] {
      if (!guard) return;
      QWidget* f = guard->Frame();
      if (!(f->windowState() & Qt::WindowMaximized)) return;
      f->showNormal();
      guard->MaximiseToggle();
    });
  } else if ((now & Qt::WindowMinimized) != (was & Qt::WindowMinimized)) {
    EditorShell::shell().QSFormResize();
  }
}

void TVrnEditor::MaximiseToggle() {
  QWidget* frame = Frame();
  if (frame->isMinimized()) return;
  if (!Maximised) {
    SavedBounds = frame->geometry();
    const EditorShell::TBounds a = EditorShell::shell().ChildArea();
    frame->setGeometry(a.Left, a.Top, a.Width, a.Height);
    Maximised = true;
  } else {
    frame->setGeometry(SavedBounds);
    Maximised = false;
  }
  FormResize(true);
}

QWidget* TVrnEditor::Frame() {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) return sub;
  return this;
}

void TVrnEditor::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
}

void TVrnEditor::FormResizeViewWindow() {
  const int w = width() * 6 / 10, h = height() * 6 / 10;
  ViewWindow->setGeometry((width() - w) / 2, (height() - h) / 2, w, h);
}

// ---- the view window ------------------------------------------------------------------------

void TVrnEditor::WorkSpaceView() {
  const std::string selected = MwpBox->selText();
  TStringList kept;
  bool comment = false;
  for (const std::string& raw : SplitText(selected)) {
    const std::string line = VBTrimRight(raw);
    if (Tools::Token(line, 1) == "&&&") comment = true;
    if (comment && (VBTrim(line).empty() || (!line.empty() && line[0] == '\\'))) comment = false;
    if (comment) continue;
    kept.push_back(" " + line);
  }
  // Tables are drawn from the internal form (the editor form's "-" rules would stay plain).
  ConvertTablesToInternalFormat(kept);
  HTXTBOX(WS.NoteType, WS.NotePtr, kDisplayEntries, 0, false, gOpt.FontSize, gOpt.FixedFontSize);
  TVerseStringList lines(kept);
  NoteConvertToRTF(lines, 1, WS.NoteType, WS.NotePtr);
  std::string stream = EditorShell::shell().BuildRTFHeader(WS.DisplayVersion);
  for (int i = 0; i < lines.Count(); ++i) stream += lines[i];
  stream += "}";
  EditorShell::shell().ControlInit(*ViewWindow);
  FormResizeViewWindow();
  if (!ViewWindow->loadRtf(stream)) {
    StartupLog("Editor: the view window could not show the selection");
    return;
  }
  ShowViewWindow();
}

void TVrnEditor::ShowViewWindow() {
  ViewWindow->setReadOnly(true);
  ViewWindow->setScrollBars(true, false);
  ViewWindow->setEnabled(true);
  ViewWindow->show();
  ViewWindow->raise();
  ViewWindow->setFocus();
}

void TVrnEditor::HideViewWindow() {
  if (ViewWindow->isHidden()) return;
  ViewWindow->hide();
  ViewWindow->clear();
  // The key or click that closed it is the next one after the selection: the range is gone.
  RangeStart = RangeEnd = -1;
  SetCaption(CaptionText());
  WS.SelLength = 0;
  MwpBox->setSelLength(0);
  MwpBox->SetFocus();
}

// ---- closing --------------------------------------------------------------------------------

bool TVrnEditor::CloseEditor() {
  QPointer<TVrnEditor> guard(this);
  RunQuit(0);
  return !guard || gEditorForm != this;
}

void TVrnEditor::closeEvent(QCloseEvent* event) {
  if (CloseQuietly) {
    event->accept();
    return;
  }
  EditorShell::shell().HideFloatingWindows();
  QPointer<TVrnEditor> guard(this);
  if (gEditorForm == this) RunQuit(0);
  if (guard && gEditorForm == this) {
    event->ignore();
    return;
  }
  event->accept();
}

void TVrnEditor::EditorEnd() {
  EditorShell::TShell& s = EditorShell::shell();
  gEditorForm = nullptr;
  QWidget* frame = Frame();
  if (!frame->isMinimized() && !Maximised && !frame->isMaximized())
    s.SetEditorBounds({frame->x(), frame->y(), frame->width(), frame->height()});
  s.WindowListDelete();
  CutBuffer.clear();
  s.EnableMnuItems(true);
  s.SetSearchText(SearchText);
  s.SetReplaceText(ReplaceText);
  switch (EditorMode) {
    case 1: s.ViewDictionaryStepBack(); break;
    case 2: s.PostMainWindowMessage(kCMExecuteAccounting); break;
    case 3: s.PostMainWindowMessage(kCMExecuteBackup); break;
    default: break;
  }
  s.EnvDeskTopSave();
  CloseQuietly = true;
  Frame()->close();
}
