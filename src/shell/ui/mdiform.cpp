#include "shell/ui/mdiform.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QVBoxLayout>

#include "foundation/msgs.h"
#include "foundation/ui/formdefaults.h"
#include "shell/autoload.h"
#include "shell/leastforms.h"
#include "shell/seams.h"
#include "shell/shutdown.h"
#include "shell/startup.h"

namespace {
constexpr unsigned kCMInitialization = plat::WM_APP + 1009;
constexpr unsigned kCMExecuteAccounting = plat::WM_APP + 1003;
constexpr int kMsgAddNewModules = 319;
}  // namespace

TFormBounds MdiFormBounds(int areaLeft, int areaTop, int areaWidth, int areaHeight) {
  return {areaWidth / 20 + areaLeft, areaHeight / 20 + areaTop, areaWidth / 10 * 9, areaHeight / 10 * 9};
}

std::function<void(TMdiForm&)>& TMdiForm::readyHook() {
  static std::function<void(TMdiForm&)> hook;
  return hook;
}

TMdiForm::TMdiForm(QWidget* parent) : QMainWindow(parent) {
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
  StatusLine = new QLabel(StatusArea);
  StatusLine->setObjectName("StatusLine");
  StatusLine->setAlignment(Qt::AlignCenter);
  WebSite = new QLabel(StatusArea);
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
  FormCreate();
}

TMdiForm::~TMdiForm() {
  if (MdiForm == this) MdiForm = nullptr;
}

void TMdiForm::FormCreate() {
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive) AutoLoadModules();
  });
  gMenuAccessKeys = MenuAccessKeys();
  CreateFloatingWindow();
  for (int i = 0; i <= 11; ++i) FormButtonAdd(i);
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

int TMdiForm::ClientWidth() const { return area_->width() > 0 ? area_->width() : width(); }
int TMdiForm::WindowWidth() const { return width(); }
int TMdiForm::WindowHeight() const { return height(); }
void TMdiForm::PostInitialization() { PostMessage(kCMInitialization, 0, 0); }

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
  StatusArea->show();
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
  if (shown_) return;
  shown_ = true;
  // The driver runs once the window is on the screen, from the loop.
  QTimer::singleShot(0, this, [this] { FormShow(*this); });
}

void TMdiForm::customEvent(QEvent* event) {
  const unsigned type = static_cast<unsigned>(event->type());
  if (type == plat::CMShutDown) {
    close();
  } else if (type == kCMInitialization) {
    CMInitialization();
    if (readyHook()) readyHook()(*this);
  } else if (type == plat::CMExecuteDictionary || type == kCMExecuteAccounting) {
    // The dictionary view and the editor's accounting return are not built yet.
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
