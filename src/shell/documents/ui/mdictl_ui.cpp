#include "shell/documents/ui/mdictl_ui.h"


#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QTextCursor>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTabBar>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/text/callayer.h"
#include "foundation/messages/startuplog.h"
#include "foundation/ui/uitext.h"
#include "platform/qt/richbox.h"
#include "shell/documents/childwin.h"
#include "shell/startup/leastforms.h"
#include "shell/documents/mdictl.h"
#include "shell/mainwindow/winsize.h"
#include "shell/documents/ui/mdichild.h"
#include "shell/mainwindow/ui/mdiform.h"
#include "shell/documents/ui/mwpbox_ui.h"
#include "shell/documents/ui/popmenus.h"
#include "shell/dictionary/ui/viewdictionary.h"
#include "shell/documents/ui/verselistview_ui.h"

namespace {

// Hints off: a widget's tool tip is kept aside until hints are shown again.
void ShowHint(QWidget* w, bool on) {
  static constexpr const char* kKeptHint = "vrnKeptHint";
  if (!w) return;
  if (!on) {
    if (!w->toolTip().isEmpty()) w->setProperty(kKeptHint, w->toolTip());
    w->setToolTip(QString());
  } else if (w->toolTip().isEmpty() && w->property(kKeptHint).isValid()) {
    w->setToolTip(w->property(kKeptHint).toString());
  }
}

// The windows of one main window's document area.
class TQtMdiWindows final : public TMdiWindows {
 public:
  explicit TQtMdiWindows(TMdiForm& form) : form_(form) {}

  QList<QMdiSubWindow*> List() const { return form_.mdiArea()->subWindowList(QMdiArea::StackingOrder); }

  int SubWindowCount() override { return static_cast<int>(List().size()); }
  TSubWindow SubWindow(int index, TMdiChild*& child) override {
    child = nullptr;
    const auto list = List();
    if (index < 0 || index >= list.size()) return TSubWindow::EditorOrMedia;
    QWidget* w = list[index]->widget();
    if (auto* c = qobject_cast<TMdiChild*>(w)) {
      child = c;
      return TSubWindow::Child;
    }
    // The editor and the multimedia form live in the area too, but are no document windows.
    if (w && (w->objectName() == "VrnEditor" || w->objectName() == "MultiMedia")) return TSubWindow::EditorOrMedia;
    return TSubWindow::Foreign;
  }
  TMdiChild* ActiveSubWindow() override {
    QMdiSubWindow* sub = form_.mdiArea()->activeSubWindow();
    return sub ? qobject_cast<TMdiChild*>(sub->widget()) : nullptr;
  }
  TMdiChildFields& Fields(TMdiChild* child) override { return child->f; }
  TMdiWinState WindowState(TMdiChild* child) override { return child->WindowState(); }
  bool BoxShown(TMdiChild* child) override { return child->MWPBox->isEnabled() && !child->MWPBox->isHidden(); }

  TMdiChild* Create(const TMdiPending& pending) override {
    // The form active before, unless it is the main window itself (or one of its windows).
    QPointer<QWidget> previous = QApplication::activeWindow();
    if (previous == &form_) previous = nullptr;
    auto* child = new TMdiChild;
    QMdiSubWindow* sub = form_.mdiArea()->addSubWindow(child);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setObjectName("MdiChildFrame");
    try {
      child->FormCreate(pending);
      if (child->WindowState() != TMdiWinState::Minimized) sub->show();
    } catch (const std::exception& e) {
      StartupLog(std::string("MdiMake: ") + e.what());
      form_.mdiArea()->removeSubWindow(child);
      delete sub;
      delete child;
      if (previous) previous->show();
      return nullptr;
    }
    child->PrevActiveForm = previous;
    return child;
  }
  void ForgetPreviousActive(TMdiChild* child) override { child->PrevActiveForm = nullptr; }
  bool FormInit(TMdiChild* child, const TFormInitArgs& args) override {
    QPointer<TMdiChild> guard(child);
    try {
      return child->FormInit(args);
    } catch (...) {
      // A window whose module cannot be opened is not left half made.
      if (guard) Close(guard);
      throw;
    }
  }
  void FormRefresh(TMdiChild* child, TInt entry) override { child->FormRefresh(entry); }
  void MenuAndTabs(TMdiChild* child, bool showTabPanel) override {
    child->PopMenuSetup();
    if (showTabPanel) child->TabControlPanel->setVisible(true);
    child->ShowTabs();
  }
  void Close(TMdiChild* child) override {
    if (QMdiSubWindow* sub = child->SubWindow())
      sub->close();
    else
      child->close();
  }
  void ProcessMessages() override {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 25);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  void SetLastOpened(TMdiChild* child) override { last_ = child; }
  TMdiChild* LastOpened() override { return last_; }
  bool DictionaryViewOpen() override { return ViewDictionaryForm() != nullptr; }
  void CloseDictionaryView() override { CloseViewDictionaryForm(); }
  void ViewDictionary() override { form_.ViewDictionaryClick(nullptr); }
  void EditorToFront() override {
    if (IsEditorActive()) EditorBringToFront();
  }
  void DesktopBeginUpdate() override { form_.DesktopBeginUpdate(); }
  void DesktopEndUpdate() override { form_.DesktopEndUpdate(); }
  bool Bounds(TMdiChild* child, Tiling::TRect& r) override {
    QMdiSubWindow* sub = child->SubWindow();
    if (!sub) return false;
    const QRect g = sub->geometry();
    r = {g.left(), g.top(), g.width(), g.height()};
    return true;
  }
  void SetBounds(TMdiChild* child, const Tiling::TRect& r) override {
    if (QMdiSubWindow* sub = child->SubWindow()) sub->setGeometry(r.left, r.top, r.width, r.height);
  }
  void ToFront(TMdiChild* child) override {
    if (QMdiSubWindow* sub = child->SubWindow()) sub->raise();
  }
  void Focus(TMdiChild* child) override {
    if (QMdiSubWindow* sub = child->SubWindow(); sub && sub->isEnabled() && sub->isVisible())
      form_.mdiArea()->setActiveSubWindow(sub);
  }

 private:
  TMdiForm& form_;
  QPointer<TMdiChild> last_;
};

// What the rest of the shell reaches the windows through.
class TQtChildWindows final : public TChildWindows {
 public:
  int GetChildCount() override { return ::GetChildCount(); }
  bool GetChild(int& cursor, TMdiChild*& child) override { return ::GetChild(cursor, child); }
  TMdiChild* MdiCheck(TMdiChild* child) override { return ::MdiCheck(child); }
  TMdiChild* GetActiveChild() override { return ::GetActiveChild(); }
  TMdiChild* ActiveMdiChildForm() override { return ::ActiveMdiChildForm(); }
  void MdiCloseAll() override { ::MdiCloseAll(); }
  void MdiRefresh(std::uint8_t kinds) override { ::MdiRefresh(kinds); }
  int ChildKind(TMdiChild* c) override { return c ? c->f.FormId : -1; }
  int ChildId(TMdiChild* c) override { return c ? c->f.SeqNo : -1; }
  TInt CurrentVerse(TMdiChild* c) override { return c ? c->CurrentVerse() : -1; }
  TNoteType ChildNoteType(TMdiChild* c) override { return c ? c->f.NoteType : 12; }
  TNotePtr ChildNotePtr(TMdiChild* c) override { return c ? static_cast<TNotePtr>(c->f.NotePtr) : 0; }
  bool BoxText(TMdiChild* c, std::string& selected, std::string& text, int& caret) override {
    if (!c || !c->MWPBox) return false;
    const QTextCursor cursor = c->MWPBox->textCursor();
    // The selection's paragraph separators become line ends, as the plain text has them.
    selected = ToCodePage(cursor.selectedText().replace(QChar::ParagraphSeparator, '\n'));
    const QString plain = c->MWPBox->toPlainText();
    text = ToCodePage(plain);
    caret = static_cast<int>(ToCodePage(plain.left(cursor.position())).size());
    return true;
  }
  bool ParagraphMode(TMdiChild* c) override { return c && c->Item("PopMenuParagraphMode")->isChecked(); }
  void SetParagraphMode(TMdiChild* c, bool on) override {
    if (c) c->Item("PopMenuParagraphMode")->setChecked(on);
  }
  bool IsNormalState(TMdiChild* c) override {
    return c && c->WindowState() == TMdiWinState::Normal && !c->f.WindowMaximized;
  }
  void ShowNormal(TMdiChild* c) override {
    if (c) c->SetWindowState(TMdiWinState::Normal);
  }
  void BringToFront(TMdiChild* c) override {
    if (c && c->SubWindow()) c->SubWindow()->raise();
  }
  void FormRefresh(TMdiChild* c, TInt entry) override {
    if (c) c->FormRefresh(entry);
  }
  void SetDisplayFont(TMdiChild* c, const std::string& name, int size) override {
    if (!c) return;
    QFont font = c->font();
    font.setFamily(QString::fromStdString(name));
    if (size > 0) font.setPointSize(size);
    c->setFont(font);
  }
  void ResetPosition(TMdiChild* c) override {
    if (c) c->f.MwpCntrl.CaretPos = 0;
  }
  void FocusChild(TMdiChild* c, const std::string& tag) override {
    if (c) MWPBoxSetFocus(c, *c->MWPBox, tag);
  }
  bool RunCommand(TMdiChild* c, TChildCommand command) override { return c && PopMenuRunCommand(*c, command); }
  bool FormMouseWheel(TMdiChild* c, int delta) override { return c && c->FormMouseWheel(delta); }
  bool BoxCommand(TMdiChild* c, TBoxCommand command) override {
    if (!c) return false;
    switch (command) {
      case TBoxCommand::Copy:
        c->MWPBox->copySelection();
        return true;
      case TBoxCommand::SetFocus:
        if (QMdiSubWindow* sub = c->SubWindow()) sub->mdiArea()->setActiveSubWindow(sub);
        MWPBox_MSetFocus(c, *c->MWPBox);
        return true;
      default:
        return false;  // the document boxes are read-only
    }
  }
  void ApplyPreferences(TMdiChild* c, bool hints, bool multiLineTabs, bool wordWrap) override {
    if (!c) return;
    ShowHint(c, hints);
    ShowHint(c->VScrollBar, hints);
    // Setting the menu up again shows the power-user items by the current level.
    c->PopMenuSetup();
    c->TabControl->setMultiLine(multiLineTabs);
    c->FormControls_Resize();
    c->f.ChildWordWrap = wordWrap;
    if (QAction* item = c->Item("PopMenuWordWrap")) item->setChecked(wordWrap);
  }
  void ShowTabs(TMdiChild* c) override {
    if (c) c->ShowTabs();
  }
  bool ChildDesktopState(TMdiChild* c, TDesktopWindow& s) override;
  TMdiChild* MdiMakeFromDesktop(const TDesktopWindow& s) override;
  void TB_Text(TInt verse, TNotePtr version, const TAltVersion& alternates, std::uint8_t flags) override {
    ::TB_Text(verse, version, alternates, flags);
  }
  void TB_Xref(const TVerseListArray& verses, TNotePtr version, TInt verse, std::uint8_t flags,
               const TAltVersion& alternates, bool tsk, bool fromDictionary) override {
    ::TB_Xref(verses, version, verse, flags, alternates, tsk, fromDictionary);
  }
  void TB_Srch(TNoteType noteType, TNotePtr notePtr, std::uint8_t flags, bool useAlternates) override {
    ::TB_Srch(noteType, notePtr, flags, useAlternates);
  }
  bool TB_Note(const std::string& noteLang, TNoteType noteType, TNotePtr notePtr, TInt entry,
               const std::string& positionText, bool fromDictionary) override {
    return ::TB_Note(noteLang, noteType, notePtr, entry, positionText, fromDictionary);
  }
  void TB_Image(const std::string& noteLang, TNotePtr notePtr, TInt image, TNoteType noteTypeImage,
                TNotePtr notePtrImage, bool fromDictionary) override {
    ::TB_Image(noteLang, notePtr, image, noteTypeImage, notePtrImage, fromDictionary);
  }
  void TB_Edit(int editKind, TNoteType noteType, TNotePtr notePtr, TInt entry, const std::string& fileName,
               int openMode) override {
    ::TB_Edit(nullptr, editKind, noteType, notePtr, entry, fileName, "", 0, 0, openMode);
  }
};

// A note window restored from a desktop at a scroll position: the line that held the saved
// first visible character is brought to the top once the box has its size, and again at each
// new size until the user moves the text (a top found for a box not laid out yet scrolls a
// short text out of sight). While the window shows that entry at that top, a save writes the
// position that was loaded.
class TRestoredPosition final : public QObject {
 public:
  TRestoredPosition(TMdiChild& c, TInt position) : QObject(&c), child_(&c), position_(position), entry_(c.f.NoteNmbr) {
    setObjectName("restoredPosition");
    c.MWPBox->installEventFilter(this);
    c.MWPBox->viewport()->installEventFilter(this);
  }
  // The loaded position while the window still shows it, else -1.
  TInt Kept() const {
    plat::RichBox* box = child_ ? child_->MWPBox : nullptr;
    return box && applied_ && child_->f.NoteNmbr == entry_ && box->firstVisibleLine() == top_ ? position_ : -1;
  }
  void Apply() {
    plat::RichBox* box = child_ ? child_->MWPBox : nullptr;
    if (!box || stopped_ || child_->f.NoteNmbr != entry_) return;
    box->verticalScrollBar()->setValue(0);
    // As far as the text reaches: never past its last line that holds anything but blanks
    // (an entry shorter than the one the position was saved for keeps its text in view).
    const std::string text = box->text();
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    const int line = std::min(box->lineFromChar(position_),
                              last == std::string::npos ? 0 : box->lineFromChar(static_cast<int>(last)));
    // Stops where the box no longer moves.
    for (int top = box->firstVisibleLine(); top < line;) {
      if (box->vscroll(plat::richmsg::SB_LINEDOWN) <= 0) break;
      const int next = box->firstVisibleLine();
      if (next <= top) break;
      top = next;
    }
    top_ = box->firstVisibleLine();
    applied_ = true;
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Resize:
      case QEvent::Show:
        if (!stopped_) QTimer::singleShot(0, this, [this] { Apply(); });
        break;
      case QEvent::KeyPress:
      case QEvent::MouseButtonPress:
      case QEvent::Wheel:
        stopped_ = true;
        break;
      default: break;
    }
    return false;
  }

 private:
  QPointer<TMdiChild> child_;
  TInt position_, entry_;
  int top_ = -1;
  bool applied_ = false, stopped_ = false;
};

bool TQtChildWindows::ChildDesktopState(TMdiChild* c, TDesktopWindow& s) {
  if (!c || !::MdiCheck(c)) return false;
  const TMdiChildFields& f = c->f;
  s = TDesktopWindow{};
  s.FormId = f.FormId;
  s.NoteLang = f.NoteLang;
  s.NoteType = f.NoteType;
  s.NotePtr = f.NotePtr;
  s.NoteNmbr = f.NoteNmbr;
  s.NoteLine = f.NoteLine;
  s.NoteChar = f.NoteChar;
  s.VersionId = f.VersionId;
  s.AltVersions = f.AltVersions;
  s.NoteTypeImage = f.NoteTypeImage;
  s.NotePtrImage = f.NotePtrImage;
  s.ShowHint = !c->toolTip().isEmpty();
  s.ChildWordWrap = f.ChildWordWrap;
  s.DebugFlg = f.DebugFlg;
  s.SyncScroll = c->GetSyncScrolling();
  s.DisplayFlags = f.DisplayFlags;
  s.VertPosn = c->MWPBox->lineIndex(c->MWPBox->firstVisibleLine());
  if (const auto* restored = static_cast<const TRestoredPosition*>(c->findChild<QObject*>("restoredPosition"));
      restored && restored->Kept() >= 0)
    s.VertPosn = restored->Kept();
  s.Minimized = c->WindowState() == TMdiWinState::Minimized;
  s.Maximized = c->WindowState() == TMdiWinState::Maximized;
  s.WindowMaximized = f.WindowMaximized;
  // Saved free of the Quick Study panel.
  const QRect g = c->SubWindow() ? c->SubWindow()->geometry() : c->geometry();
  s.Rect = {UnScaleFormLeft(g.left()), g.top(), UnScaleFormWidth(g.width()), g.height()};
  s.Normal = {UnScaleFormLeft(f.NormalLeft), f.NormalTop, UnScaleFormWidth(f.NormalWidth), f.NormalHeight};
  s.ParagraphMode = c->Item("PopMenuParagraphMode")->isChecked();
  s.TSKXrefs = f.TSKXrefs;
  s.HasVerseList = f.FormId == ctXRF || f.FormId == ctSCH;
  s.SearchPtr = f.SearchPtr;
  s.XrefVerseNo = f.XrefVerseNo;
  s.SearchText = f.SearchText;
  if (s.HasVerseList) s.VerseList = f.VerseList;
  for (const TState& t : f.NoteStack) {
    TDesktopTopic e;
    e.NoteLang = t.NoteLang;
    e.NoteType = t.NoteType;
    e.NotePtr = t.NotePtr;
    e.NoteNmbr = t.NoteNmbr;
    e.NoteLine = t.LinePosition;
    e.Caption = t.CaptionText;
    e.FormId = t.FormId;
    e.VerseList = t.VerseList;
    e.SearchText = t.SearchText;
    e.IndexLow = t.SrchIndexLow;
    e.IndexHigh = t.SrchIndexHigh;
    e.IndexPtr = t.SrchIndexPtr;
    e.AltVersions = t.AltVersions;
    e.State = t.CreatedFromDictionary != 0;
    s.TopicStack.push_back(e);
  }
  return true;
}

TMdiChild* TQtChildWindows::MdiMakeFromDesktop(const TDesktopWindow& s) {
  if (s.FormId < ctXRF || s.FormId > ctIMG) return nullptr;
  const auto kind = static_cast<TFormId>(s.FormId);
  if (!KindHasDisplay(kind)) {
    StartupLog("Desktop: no " + std::to_string(s.FormId) + " window made (no display is installed for it)");
    return nullptr;
  }
  const TMdiWinState state = s.Minimized   ? TMdiWinState::Minimized
                             : s.Maximized ? TMdiWinState::Maximized
                                           : TMdiWinState::Normal;
  const Tiling::TRect rect{ScaleFormLeft(s.Rect.Left), s.Rect.Top, ScaleFormWidth(s.Rect.Width), s.Rect.Height};
  TMdiChild* c = ::MdiMake(kind, state, rect, s.NoteType, s.NotePtr);
  if (!c) return nullptr;
  TMdiChildFields& f = c->f;
  f.DisplayFlags = s.DisplayFlags;
  f.ChildWordWrap = s.ChildWordWrap;
  f.DebugFlg = s.DebugFlg;
  c->SetSyncScrolling(s.SyncScroll);
  f.WindowMaximized = s.WindowMaximized;
  f.NormalLeft = ScaleFormLeft(s.Normal.Left);
  f.NormalTop = s.Normal.Top;
  f.NormalWidth = ScaleFormWidth(s.Normal.Width);
  f.NormalHeight = s.Normal.Height;
  f.TSKXrefs = s.TSKXrefs;
  f.XrefVerseNo = s.XrefVerseNo;
  // Only list windows store their search pointer; the others keep the one a new window has.
  if (s.HasVerseList) f.SearchPtr = s.SearchPtr;
  f.SearchText = s.SearchText;
  f.NoteStack.clear();
  for (const TDesktopTopic& e : s.TopicStack) {
    TState t;
    t.CaptionText = e.Caption;
    t.FormId = static_cast<std::uint8_t>(e.FormId);
    t.NoteLang = e.NoteLang;
    t.NoteType = e.NoteType;
    t.NotePtr = e.NotePtr;
    t.NoteNmbr = e.NoteNmbr;
    t.LinePosition = e.NoteLine;
    t.SrchIndexLow = e.IndexLow;
    t.SrchIndexHigh = e.IndexHigh;
    t.SrchIndexPtr = e.IndexPtr;
    t.SearchText = e.SearchText;
    t.VerseList = e.VerseList;
    t.AltVersions = e.AltVersions;
    f.NoteStack.push_back(t);
  }
  TFormInitArgs a;
  a.FormId = kind;
  a.NoteLang = s.NoteLang;
  a.NoteType = s.NoteType;
  a.NotePtr = s.NotePtr;
  a.NoteNmbr = s.NoteNmbr;
  a.NoteTypeImage = s.NoteTypeImage;
  a.NotePtrImage = s.NotePtrImage;
  a.VersionId = s.VersionId;
  a.AltVersions = s.AltVersions;
  a.VerseList = s.VerseList;
  a.NoteLine = s.NoteLine;
  a.NoteChar = s.NoteChar;
  a.ParagraphMode = s.ParagraphMode;
  QPointer<TMdiChild> guard(c);
  bool made = false;
  try {
    made = c->FormInit(a);
  } catch (const std::exception&) {
    // The half-made window goes; the reader of the desktop logs why and goes on.
    if (guard) guard->close();
    throw;
  }
  if (!made || !guard) return nullptr;
  if (!s.ShowHint) c->setToolTip(QString());
  // A note window comes back at its scroll position, once its box has its size.
  if (kind == ctNTS && s.VertPosn > 0 && c->MWPBox) {
    auto* restored = new TRestoredPosition(*c, s.VertPosn);
    QTimer::singleShot(0, restored, [restored] { restored->Apply(); });
  }
  return c;
}

class TActiveKind final : public TCallLayerShell {
 public:
  int ActiveChildKind() override {
    TMdiChild* c = ::GetActiveChild();
    return c ? c->f.FormId : -1;
  }
};

struct TInstalled {
  TMdiForm* form = nullptr;
  std::unique_ptr<TQtMdiWindows> windows;
  TQtChildWindows children;
  TActiveKind kind;
};
std::unique_ptr<TInstalled> gInstalled;

}  // namespace

bool InstallMdiCtl(TMdiForm& form) {
  if (ChildWindowsInstalled() || gInstalled) return false;
  gInstalled = std::make_unique<TInstalled>();
  gInstalled->form = &form;
  gInstalled->windows = std::make_unique<TQtMdiWindows>(form);
  SetMdiWindows(gInstalled->windows.get());
  SetChildWindows(&gInstalled->children);
  SetCallLayerShell(&gInstalled->kind);
  // The verse-list windows' displays, unless a test put its own in place.
  if (!ChildDisplays().SrchXref_FormInit) InstallVerseListViews();
  return true;
}

void RemoveMdiCtl(TMdiForm& form) {
  if (!gInstalled || gInstalled->form != &form) return;
  if (&ChildWindows() == &gInstalled->children) SetChildWindows(nullptr);
  if (&MdiWindows() == gInstalled->windows.get()) SetMdiWindows(nullptr);
  if (&callLayerShell() == &gInstalled->kind) SetCallLayerShell(nullptr);
  gInstalled.reset();
}
