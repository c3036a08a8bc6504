#include "shell/mainwindow/ui/mdiform.h"

#include "editor/editor.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtGui/QKeyEvent>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QVBoxLayout>

#include "foundation/messages/help.h"
#include "foundation/messages/msgs.h"
#include "foundation/ui/formdefaults.h"
#include "engine/enginehooks.h"
#include "engine/links/htcommon.h"
#include "engine/links/sysdict.h"
#include "engine/search/search.h"
#include "platform/qt/winsys_qt.h"
#include "setup/archives/archiveforms.h"
#include "shell/startup/autoload.h"
#include "shell/mainwindow/arrange.h"
#include "foundation/ui/setbuttons.h"
#include "shell/documents/childwin.h"
#include "shell/documents/mdictl.h"
#include "shell/mainwindow/quickstudy.h"
#include "shell/mainwindow/toolbar.h"
#include "shell/mainwindow/ui/mainmenu.h"
#include "shell/mainwindow/ui/quickstudy_ui.h"
#include "shell/mainwindow/ui/toolbar_ui.h"
#include "shell/dictionary/ui/viewdictionary.h"
#include "study/media/ui/multimedia_ui.h"
#include "shell/mainwindow/menumodel.h"
#include "shell/startup/leastforms.h"
#include "shell/documents/ui/floatingwindow.h"
#include "shell/mainwindow/seams.h"
#include "shell/startup/shutdown.h"
#include "shell/startup/startup.h"
#include "shell/mainwindow/toolbar.h"

namespace {
constexpr int kMsgAddNewModules = 319;
constexpr int kTileItems[] = {miWindowTileCascade,           miWindowTileHorizontal, miWindowTileVertical,
                              miWindowTileVerticalHorizontal, miWindowTileVrnStyle,   miWindowTileSingleWindow,
                              miWindowTileCustomCascade};

// What the engine asks of the window: projector mode and the associations reported this run.
class TWindowUiState final : public eng::UiState {
 public:
  explicit TWindowUiState(TMdiForm& w) : w_(w) {}
  bool ProjectorMode() const override {
    TMenuModel* m = w_.Menu();
    return m && m->HasItem(miViewApplyProjectorOptions) && m->Checked(miViewApplyProjectorOptions);
  }
  bool IsAssociationReported(const std::string& text) override {
    for (const std::string& s : w_.f.MissingAssociations)
      if (s == text) return true;
    return false;
  }
  void AddReportedAssociation(const std::string& text) override { w_.f.MissingAssociations.push_back(text); }

 private:
  TMdiForm& w_;
};

// What the form routines ask of the main window.
class TWindowFormHost final : public FormHost {
 public:
  explicit TWindowFormHost(TMdiForm& w) : w_(w) {}
  QWidget* MainForm() override { return &w_; }
  QWidget* DictionaryView() override { return ViewDictionaryForm(); }
  bool ProcessMessagesFlag() const override { return w_.f.ProcessMessagesFlag; }
  void HideFloatingWindows() override { HideAllFloatingWindows(); }
  // A reading aloud stops before a form takes the keys it listens for.
  void StopAudioReading() override { StopReadingForForm(); }
  // After a dialog the floating window waits before it shows again.
  void RestartFloatingDisplay() override {
    if (TFloatingWindow* floating = CurrentFloatingWindow()) floating->DelayFloatingWindow();
  }
  int ToolBarMode() const override { return w_.f.IconToolBar; }
  // The dialog keeps the size its form defaults gave it: every resize of it reaches
  // OnFormResize, which puts the size back while it is the remembered one.
  void RememberResizeForm(QWidget* form) override {
    w_.f.FixedSizeControl = form;
    w_.f.FixedWidth = form->width();
    w_.f.FixedHeight = form->height();
    form->installEventFilter(&resize_);
    QObject::connect(form, &QObject::destroyed, &resize_, [this, form] {
      if (w_.f.FixedSizeControl == form) w_.f.FixedSizeControl = nullptr;
    });
  }
  void ClearResizeForm() override { w_.f.FixedSizeControl = nullptr; }

 private:
  class TResizeFilter final : public QObject {
   public:
    explicit TResizeFilter(TMdiForm& w) : w_(w) {}
    bool eventFilter(QObject* o, QEvent* e) override {
      if (e->type() == QEvent::Resize && o->isWidgetType()) w_.OnFormResize(static_cast<QWidget*>(o));
      return false;
    }

   private:
    TMdiForm& w_;
  };
  TMdiForm& w_;
  TResizeFilter resize_{w_};
};
}  // namespace

std::function<void(TMdiForm&)>& TMdiForm::readyHook() {
  static std::function<void(TMdiForm&)> hook;
  return hook;
}

TMdiForm::TMdiForm(QWidget* parent, bool startUp) : QMainWindow(parent), startUp_(startUp) {
  setObjectName("MdiForm");
  // Tool bar above, document windows in the middle, the status line below (shown once set).
  auto* client = new QWidget(this);
  auto* column = new QVBoxLayout(client);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  ToolBarArea = new QFrame(client);
  ToolBarArea->setObjectName("ToolBarArea");
  ToolBarArea->setFixedHeight(42);
  ToolBarArea->setFrameShape(QFrame::StyledPanel);
  area_ = new QMdiArea(client);
  area_->setObjectName("MdiArea");
  StatusArea = new QFrame(client);
  StatusArea->setObjectName("StatusArea");
  StatusArea->setFixedHeight(20);
  StatusArea->setFrameShape(QFrame::StyledPanel);
  auto* status = new QHBoxLayout(StatusArea);
  status->setContentsMargins(4, 0, 4, 0);
  StatusLine = new TStaticText(StatusArea);
  StatusLine->setObjectName("StatusLine");
  StatusLine->setAlignment(Qt::AlignCenter);
  WebSite = new TStaticText(StatusArea);
  WebSite->setObjectName("WebSite");
  WebSite->setFixedWidth(150);
  WebSite->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  status->addWidget(StatusLine, 1);
  status->addWidget(WebSite);
  StatusArea->hide();
  column->addWidget(ToolBarArea);
  column->addWidget(area_, 1);
  column->addWidget(StatusArea);
  setCentralWidget(client);
  // The menu bar, the tool bar's buttons and short-cut items, and the Quick Study panel over
  // the area's left edge (placed by TrackParentForm in client coordinates).
  menu_ = new TMainMenu(*this);
  menu_->Dispatch = [this](int value, const void* sender) { RunCommand(value, sender); };
  menu_->HandlerQuery = [this](int value) { return HasCommandHandler(value); };
  menu_->DispatchNamed = [this](const std::string& item, const void* sender) { RunNamedCommand(item, sender); };
  toolBar_ = std::make_unique<TToolBarUi>(ToolBarArea, this, menu_->ButtonShortCutsMenu());
  buttonHost_ = std::make_unique<TMainButtonHost>(*toolBar_, this, WebSite);
  panel_ = new TQuickStudyPanel(client);
  quickStudy_ = panel_;
  toolBarLayout_ = [] { ToolBarLayoutApply(); };
  toolBarKeys_ = [](QKeyEvent* e) { return ToolBarFormKeyDown(e); };
  quickStudyResize_ = [] {
    TrackParentForm();
    QSFormResize();
  };
  quickStudyKeys_ = [](QKeyEvent* e) { return QSFormKeyDown(ShortCutOfKeyEvent(*e)); };
  quickStudyWheel_ = [](int delta) { return QSFormMouseWheel(delta); };
  FormCreate();
}

void TMdiForm::InstallEngineQueries() {
  uiState_ = std::make_unique<TWindowUiState>(*this);
  savedUiState_ = eng::engineHooks().uiState;
  eng::engineHooks().uiState = uiState_.get();
  SystemDictionaryMenuQuery() = [this](const std::string& item) {
    TMenuModel* m = Menu();
    return item == "OptionsFloatingWindowWordLookup" && m && m->HasItem(miOptionsFloatingWindowWordLookup) &&
           m->Checked(miOptionsFloatingWindowWordLookup);
  };
  gVerseListSearchOption = [this] { return f.SearchUserVerseList; };
  HtCommonHooks().DisplayMode = [this](int mode) { displayMode_ = mode; };
  HtCommonHooks().VerseReferenceFormat = [this] { return f.ShortBookNames; };
}

void TMdiForm::RemoveEngineQueries() {
  if (eng::engineHooks().uiState == uiState_.get()) eng::engineHooks().uiState = savedUiState_;
  SystemDictionaryMenuQuery() = nullptr;
  gVerseListSearchOption = nullptr;
  HtCommonHooks().DisplayMode = nullptr;
  HtCommonHooks().VerseReferenceFormat = nullptr;
}

TMenuModel* TMdiForm::Menu() { return menu_; }
void TMdiForm::RefreshButtons() { SetButtons(); }
TToolBarView* TMdiForm::ToolBar() { return toolBar_.get(); }
TQuickStudyView* TMdiForm::QuickStudy() { return panel_; }

TWinSizeFacts TMdiForm::WinSizeFacts() const {
  TWinSizeFacts w;
  // The client as the window's layout gives it now, the menu bar above it counted: a desktop
  // tiled at the start, before the window's first show, is tiled in the area it will have.
  if (QLayout* frame = layout()) frame->activate();
  const QWidget* client = centralWidget();
  w.ClientWidth = client->width();
  w.ClientHeight = client->height();
  w.WindowLeft = frameGeometry().left();
  w.WindowHeight = frameGeometry().height();
  w.ToolBarShown = !ToolBarArea->isHidden();
  w.ToolBarHeight = ToolBarArea->height();
  w.StatusShown = !StatusArea->isHidden();
  w.StatusHeight = StatusArea->height();
  // The panel's width setting, as the windows' places and the desktop's rectangles are
  // scaled by it: the panel widget follows it (and is still shown while it hides).
  w.PanelWidth = panel_ && f.DictionaryWidth > 0 ? f.DictionaryWidth : 0;
  return w;
}

TMdiForm::~TMdiForm() {
  if (formHost() == formHost_.get()) formHost() = savedFormHost_;
  if (buttonHost() == buttonHost_.get()) buttonHost() = nullptr;
  if (winSizeHost() == this) winSizeHost() = nullptr;
  RemoveEngineQueries();
  qApp->removeEventFilter(this);
  if (MdiForm == this) {
    archiveforms::BindBackupCompression(nullptr);
    MdiForm = nullptr;
  }
}

void TMdiForm::FormCreate() {
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive)
      AppOnActivate();
    else
      AppOnDeActivate();
  });
  qApp->installEventFilter(this);
  gMenuAccessKeys = MenuAccessKeys();
  CreateFloatingWindow(this);
  f.WheelMessage = QEvent::Wheel;
  InstallEngineQueries();
  formHost_ = std::make_unique<TWindowFormHost>(*this);
  savedFormHost_ = formHost();
  formHost() = formHost_.get();
  buttonHost() = buttonHost_.get();
  winSizeHost() = this;
  if (f.Buttons.size() < 12) f.Buttons.resize(12);
  for (int i = 0; i <= 11; ++i) FormButtonAdd(*this, i);
  const TFormBounds b = MdiFormBounds(ScreenLeft(), ScreenTop(), ScreenWidth(), ScreenHeight());
  f.RestoreLeft = b.left;
  f.RestoreTop = b.top;
  f.RestoreWidth = b.width;
  f.RestoreHeight = b.height;
  setGeometry(b.left, b.top, b.width, b.height);
  setWindowTitle("Vorlan Bible");
}

void TMdiForm::CloseWindow() {
  // Closing from inside the first show waits for the loop, so the show can finish first.
  QTimer::singleShot(0, this, [this] { close(); });
}

int TMdiForm::ClientWidth() const { return centralWidget()->width() > 0 ? centralWidget()->width() : width(); }
int TMdiForm::WindowWidth() const { return width(); }
int TMdiForm::WindowHeight() const { return height(); }
void TMdiForm::PostInitialization() { PostMessage(plat::CMInitialization, 0, 0); }

void TMdiForm::SetBusyCursor(bool busy) {
  if (busy)
    setCursor(Qt::WaitCursor);
  else
    unsetCursor();
}

void TMdiForm::FocusWindow() {
  activateWindow();
  setFocus();
}

bool TMdiForm::PostMessage(unsigned message, std::intptr_t, std::intptr_t) {
  if (message < QEvent::User || message > QEvent::MaxUser) return false;
  QCoreApplication::postEvent(this, new QEvent(static_cast<QEvent::Type>(message)));
  return true;
}

void TMdiForm::SetCaption(int which, const std::string& text) {
  if (which >= 0 && which < plat::kStandardCaptionCount) captions_[which] = text;
}

std::string TMdiForm::Caption(int which) const {
  return which >= 0 && which < plat::kStandardCaptionCount ? captions_[which] : std::string();
}

void TMdiForm::SetStatusLine(const std::string& text) {
  StatusLine->setText(PlainText(text));
  // The text is set whether the line is shown or not: hidden, it stays hidden.
  ShowStatusArea(f.ShowStatusLine);
}

void TMdiForm::TileToolBar() {
  if (toolBarLayout_) toolBarLayout_();
  const bool changed = ToolBarArea->isHidden() == f.ShowToolBar;
  ToolBarArea->setVisible(f.ShowToolBar);
  ToolBarArea->setEnabled(f.ShowToolBar);
  if (changed) DocumentAreaChanged();
}

void TMdiForm::ShowStatusArea(bool on) {
  if (StatusArea->isHidden() != on) return;
  StatusArea->setVisible(on);
  DocumentAreaChanged();
}

void TMdiForm::DocumentAreaChanged() {
  // The area is laid out for the bars now, not at the next paint: the panel and the windows
  // are placed in what it is.
  if (QLayout* column = centralWidget()->layout()) column->activate();
  if (!f.ReadyFlag) return;
  if (quickStudyResize_) quickStudyResize_();
  TileWindow();
}

void TMdiForm::SignalMultiInstance() {
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
  AutoLoadModules();
}

void TMdiForm::AutoLoadModules() {
  if (f.AutoLoadPending || !f.DeskTopLoaded || !AutoLoadListWaiting()) return;
  f.AutoLoadPending = true;
  std::string shown;
  ErrMsgRtn(kMsgAddNewModules, "", shown);
  CloseWindow();
}

void TMdiForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shown_ || !startUp_) return;
  shown_ = true;
  // The driver runs once the window is on the screen, from the loop.
  QTimer::singleShot(0, this, [this] { FormShow(*this); });
}

void TMdiForm::customEvent(QEvent* event) {
  const unsigned type = static_cast<unsigned>(event->type());
  if (type == plat::CMShutDown) {
    close();
  } else if (type == plat::CMInitialization) {
    CMInitialization();
    if (readyHook()) readyHook()(*this);
  } else if (type == plat::CMExecuteDictionary) {
    // After the hypertext click that asked for it has finished.
    RunCommand(miViewDictionary, nullptr);
  } else if (type == plat::CMExecuteBackup) {
    RunCommand(miToolsDirectoryBackup, nullptr);
  }
  // CMExecuteAccounting is accepted and ignored.
}

// ---- Maximise, resize ---------------------------------------------------------------------

bool TMdiForm::WindowMaximizeRestore() {
  // In the desktop's bounds (the frame's position, the client's size): the work area holds
  // the whole frame, so under a window manager the title bar and borders stay on the screen.
  const QRect frame = frameGeometry();
  const TFormBounds work = WorkAreaAsWindowBounds({ScreenLeft(), ScreenTop(), ScreenWidth(), ScreenHeight()},
                                                  frame.width() - width(), frame.height() - height());
  const std::optional<TFormBounds> to = WindowMaximizeStep(f, {frame.x(), frame.y(), width(), height()}, work);
  if (to) {
    toggledSize_ = QSize(to->width, to->height);
    resize(to->width, to->height);
    MoveFrameTo(*this, to->left, to->top);
  }
  RefreshWinControl(nullptr, *StatusArea);
  return false;
}

void TMdiForm::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange) return;
  // No window manager lets a program refuse its maximise: the frame's maximise becomes the
  // window's own toggle between the work area and the remembered bounds.
  if (windowState() & Qt::WindowMaximized) {
    if (windowState() & Qt::WindowMinimized) return;
    setWindowState(windowState() & ~Qt::WindowMaximized);
    // Once per request: the platform may echo the state change before the toggle has run.
    if (!maximizePending_) {
      maximizePending_ = true;
      QTimer::singleShot(0, this, [this] {
        maximizePending_ = false;
        WindowMaximizeRestore();
      });
    }
  }
}

void TMdiForm::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  FormResize();
}

void TMdiForm::FormResize() {
  if (!f.ReadyFlag) return;
  if (toolBarLayout_) toolBarLayout_();
  // The toggle's own resize keeps the maximise state; any other size ends it.
  if (size() != toggledSize_) {
    f.DeskTopMaximized = false;
    toggledSize_ = QSize();
  }
  if (quickStudyResize_) quickStudyResize_();
  if (ScaleDesktopSizes(f, width(), height())) TileWindow();
  RefreshWinControl(nullptr, *StatusArea);
}

void TMdiForm::OnFormResize(QWidget* control) {
  if (control && control == f.FixedSizeControl && (control->width() != f.FixedWidth || control->height() != f.FixedHeight))
    control->resize(f.FixedWidth, f.FixedHeight);
}

// ---- Activation, wheel, keys, mouse move --------------------------------------------------

void TMdiForm::AppOnDeActivate() {
  f.DeactivatedForm = ChildWindows().GetActiveChild();
  if (QMdiSubWindow* sub = area_ ? area_->activeSubWindow() : nullptr; !f.DeactivatedForm && sub && IsEditorForm(sub->widget()))
    f.DeactivatedForm = sub->widget();
  if (!f.DeactivatedForm && gMultiMedia && gMultiMedia->isVisible()) {
    const QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == gMultiMedia || gMultiMedia->isAncestorOf(focus))) f.DeactivatedForm = gMultiMedia.data();
  }
  HideAllFloatingWindows();
  GetWinColours();
}

void TMdiForm::AppOnActivate() {
  // The window that had the focus gets it back: the video window with its player, a document
  // window that still exists, or the editor.
  auto* child = static_cast<TMdiChild*>(const_cast<void*>(f.DeactivatedForm));
  if (gMultiMedia && f.DeactivatedForm == static_cast<const void*>(gMultiMedia.data())) {
    gMultiMedia->activateWindow();
    if (gMultiMedia->MediaPlayer) gMultiMedia->MediaPlayer->setFocus();
  } else if (child && ChildWindows().MdiCheck(child))
    ChildWindows().FocusChild(child, "AppOnActivate");
  else if (IsEditorForm(f.DeactivatedForm))
    EditorBringToFront();
  SetWinColours();
  f.DeactivatedForm = nullptr;
  AutoLoadModules();
}

void TMdiForm::FormMouseMove() { HideAllFloatingWindows(); }

bool TMdiForm::OwnsWidget(QObject* object) const {
  auto* w = qobject_cast<QWidget*>(object);
  return w && w->window() == this;
}

bool TMdiForm::InDocumentWindow(const QWidget* w) const {
  // A floating look-up window's keys are its own too.
  for (; w && w != this; w = w->parentWidget())
    if (qobject_cast<const QMdiSubWindow*>(w) || qobject_cast<const TFloatingWindow*>(w)) return true;
  return false;
}

void TMdiForm::DeleteFloatingWindows() { ::DeleteFloatingWindows(nullptr); }

bool TMdiForm::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Wheel:
      return MessageHandler(watched, event);
    case QEvent::KeyPress: {
      if (!f.ReadyFlag || !OwnsWidget(watched)) return false;
      auto* w = static_cast<QWidget*>(watched);
      QWidget* focus = QApplication::focusWidget();
      // A document window's keys are its own (F1 its help, Enter its word, Ctrl+F6 the
      // panel); a key it leaves reaches this window's keys once, as it leaves the window.
      if (focus && InDocumentWindow(focus))
        return area_ && w == area_->viewport() ? FormKeyDown(static_cast<QKeyEvent*>(event)) : false;
      // Key preview: the window's keys before the focused control sees them.
      if (w->hasFocus()) return FormKeyDown(static_cast<QKeyEvent*>(event));
      return false;
    }
    case QEvent::MouseMove:
      if (watched == this || watched == ToolBarArea || watched == StatusArea ||
          (OwnsWidget(watched) && static_cast<QWidget*>(watched)->parentWidget() == ToolBarArea))
        FormMouseMove();
      return false;
    default:
      return false;
  }
}

bool TMdiForm::MessageHandler(QObject* watched, QEvent* event) {
  if (MdiForm != this || !OwnsWidget(watched)) return false;
  auto* wheel = static_cast<QWheelEvent*>(event);
  const int delta = wheel->angleDelta().y();
  auto* w = static_cast<QWidget*>(watched);
  // An unhandled wheel goes on to the widget's parents, each passing this filter again: it
  // is routed once, at the widget it was sent to.
  if (event == unroutedWheel_ && unroutedTarget_ && (w == unroutedTarget_ || w->isAncestorOf(unroutedTarget_)))
    return false;
  unroutedWheel_ = nullptr;
  unroutedTarget_ = nullptr;
  bool handled = false;
  // A floating look-up window scrolls itself.
  if (InFloatingWindow(w)) return false;
  bool inEditor = false;
  for (QWidget* p = w; p && !inEditor; p = p->parentWidget()) inEditor = IsEditorForm(p);
  if (inEditor)
    handled = EditorFormMouseWheel(delta);
  else if (quickStudy_ && (w == quickStudy_ || quickStudy_->isAncestorOf(w)))
    handled = quickStudyWheel_ && quickStudyWheel_(delta);
  else if (TMdiChild* child = ChildWindows().GetActiveChild())
    handled = ChildWindows().FormMouseWheel(child, delta);
  if (handled) return true;
  unroutedWheel_ = event;
  unroutedTarget_ = w;
  // The View Dictionary window's wheel handler comes with that window.
  return false;
}

bool TMdiForm::FormKeyDown(QKeyEvent* event) {
  if (toolBarKeys_ && toolBarKeys_(event)) return true;
  if (quickStudyKeys_ && quickStudyKeys_(event)) return true;
  // F1 anywhere else in the window: the window's own help topic.
  if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
    TB_Help(f.HelpContext, "");
    return true;
  }
  return false;
}

// ---- Window list, window mode, new-window flag, synchronised scrolling --------------------

namespace {
// A window caption as a menu text: its "&" is no access key.
QString MenuText(const std::string& caption) { return PlainText(caption).replace('&', "&&"); }
QMenu* WindowMenu(TMdiForm* w) { return w->MainMenu() ? w->MainMenu()->WindowMenu() : nullptr; }
QAction* WindowBar2(TMdiForm* w) { return w->MainMenu() ? w->MainMenu()->WindowBar2() : nullptr; }
QAction* WindowListItem(TMdiForm* w, int childId) {
  QMenu* menu = WindowMenu(w);
  if (!menu) return nullptr;
  for (QAction* a : menu->actions())
    if (a->property("windowListTag").isValid() && a->property("windowListTag").toInt() == childId) return a;
  return nullptr;
}
}  // namespace

void TMdiForm::WindowListAdd(int childId, const std::string& caption) {
  ++f.WindowListCount;
  if (QAction* bar = WindowBar2(this)) bar->setVisible(true);
  QMenu* menu = WindowMenu(this);
  if (!menu) return;
  QAction* item = menu->addAction(MenuText(caption));
  item->setProperty("windowListTag", childId);
  connect(item, &QAction::triggered, this, [this, item] { WindowListClick(item); });
}

void TMdiForm::WindowListDelete(int childId) {
  if (QAction* item = WindowListItem(this, childId)) {
    item->deleteLater();
    if (QMenu* menu = WindowMenu(this)) menu->removeAction(item);
  }
  if (f.WindowListCount > 0) --f.WindowListCount;
  if (f.WindowListCount == 0)
    if (QAction* bar = WindowBar2(this)) bar->setVisible(false);
}

void TMdiForm::WindowListUpdate(int childId, const std::string& caption) {
  if (QAction* item = WindowListItem(this, childId)) item->setText(MenuText(caption));
}

void TMdiForm::WindowListClick(QAction* item) {
  if (!item) return;
  const int tag = item->property("windowListTag").toInt();
  if (tag == -2) {
    EditorBringToFront();
    return;
  }
  TChildWindows& w = ChildWindows();
  int cursor = 0;
  TMdiChild* child = nullptr;
  while (w.GetChild(cursor, child)) {
    if (w.ChildId(child) != tag) continue;
    if (!w.IsNormalState(child)) w.ShowNormal(child);
    w.BoxCommand(child, TBoxCommand::SetFocus);
    return;
  }
}

void TMdiForm::SetWindowMode(int value, int mode) {
  if (f.WindowMode == 5 && mode != 5) f.NewWindowFlg = f.SavedNewWindowFlg;
  if (f.WindowMode != 5 && mode == 5) f.SavedNewWindowFlg = f.NewWindowFlg;
  TChildWindows& w = ChildWindows();
  if (f.WindowMode == 7) {
    if (mode == 7) {
      CustomCascadeSetWindowPosition();
    } else {
      // Leaving the custom cascade keeps where its windows were.
      int cursor = 0;
      TMdiChild* child = nullptr;
      while (w.GetChild(cursor, child)) CustomCascadeStoreWindow(child);
      CustomCascadeUpdate();
    }
  } else if (mode == 7) {
    f.WindowMode = 7;
    int cursor = 0;
    TMdiChild* child = nullptr;
    while (w.GetChild(cursor, child)) TileWindowNew(child);
    CustomCascadeSetWindowPosition();
  }
  if (f.WindowMode != mode) {
    f.WindowMode = mode;
    TileRestoreMaximizedWindows();
  }
  if (TMenuModel* m = Menu(); m && m->HasItem(value)) m->SetChecked(value, true);
  SetNewWindowFlg(f.NewWindowFlg);
}

void TMdiForm::SetNewWindowFlg(bool on) {
  if (TMenuModel* m = Menu(); m && m->HasItem(miWindowOpenNewWindow)) {
    m->SetChecked(miWindowOpenNewWindow, on);
    m->SetEnabled(miWindowOpenNewWindow, true);
  }
  f.NewWindowFlg = on;
}

bool TMdiForm::GetSyncScrolling() const {
  TMenuModel* m = const_cast<TMdiForm*>(this)->Menu();
  return m && m->HasItem(miWindowSynchroniseScrolling) && m->Checked(miWindowSynchroniseScrolling);
}

void TMdiForm::SetSyncScrolling(bool on) {
  if (TMenuModel* m = Menu(); m && m->HasItem(miWindowSynchroniseScrolling)) m->SetChecked(miWindowSynchroniseScrolling, on);
}

bool TMdiForm::SyncScrollingDisable() {
  const bool was = GetSyncScrolling();
  SetSyncScrolling(false);
  return was;
}

void TMdiForm::SetBibleLandPath() { ::SetBibleLandPath(); }

void TMdiForm::DesktopBeginUpdate() {
  if (DesktopBeginStep(f)) {
    BeginUpdateEx(this);
    repaintStopped_ = true;
  }
}

void TMdiForm::DesktopEndUpdate() {
  if (DesktopEndStep(f) && repaintStopped_) {
    repaintStopped_ = false;
    EndUpdateEx(this);
  }
}

void TMdiForm::closeEvent(QCloseEvent* event) {
  if (shutDown_) {
    event->accept();
    return;
  }
  if (!FormClose(*this)) {
    event->ignore();
    return;
  }
  shutDown_ = true;
  event->accept();
  QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
}
