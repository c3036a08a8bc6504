#include "setup/install/ui/setupforms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/files/iolib.h"
#include "foundation/messages/msgs.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/ui/messagebox_qt.h"
#include "foundation/ui/uitext.h"
#include "foundation/vrntypes.h"
#include "platform/qt/modalrunner.h"
#include "setup/archives/restore.h"

namespace {

QPointer<TInstall> gBackdrop;
QPointer<TSetUpFileCopy> gCopyPage;

std::string Msg(int n) { return n < static_cast<int>(gSetupMessages.size()) ? gSetupMessages[n] : std::string(); }

QColor ColourOf(setup::TBackdropColour c) {
  switch (c) {
    case setup::TBackdropColour::Blue: return QColor(0, 0, 255);
    case setup::TBackdropColour::Yellow: return QColor(255, 255, 0);
    case setup::TBackdropColour::Green: return QColor(0, 255, 0);
    case setup::TBackdropColour::Red: return QColor(255, 0, 0);
  }
  return QColor(0, 0, 255);
}

TStaticText* Text(QWidget* parent, const char* name, const QRect& where) {
  auto* t = Placed<TStaticText>(parent, name, where);
  t->setWordWrap(true);
  return t;
}

void SetPointSize(QWidget* w, int size) {
  QFont f = w->font();
  f.setPointSize(size);
  w->setFont(f);
}

class TQtSetupUi final : public setup::TSetupUi {
 public:
  bool Box(const std::string& text, const std::string& caption, setup::TBoxKind kind) override {
    using K = setup::TBoxKind;
    const int type = kind == K::Error ? kMsgError
                     : kind == K::Warning ? kMsgWarning
                     : kind == K::Information ? kMsgInformation
                                              : kMsgQuestion;
    const TQtBoxButtons buttons = kind == K::Question ? TQtBoxButtons::YesNo
                                  : kind == K::RetryCancel ? TQtBoxButtons::RetryCancel
                                                           : TQtBoxButtons::Ok;
    return ShowQtBox(text, caption, type, buttons);
  }
  void RunBackdrop(const std::function<void()>& setUpRtn) override {
    TInstall form(setUpRtn);
    QEventLoop loop;
    QObject::connect(&form, &TInstall::Closed, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    gBackdrop = &form;
    form.show();
    loop.exec();
    gBackdrop = nullptr;
  }
  void Backdrop(setup::TBackdropColour colour) override {
    if (gBackdrop) gBackdrop->SetColour(colour);
  }
  void BackdropCaption(const std::string& caption) override {
    if (gBackdrop) gBackdrop->setWindowTitle(FromCodePage(caption));
  }
  bool DirectoryPage(setup::TSetupDirectoryState& state) override {
    TSetupDirectory page(state, gBackdrop);
    plat::modalRunner()->Run(page);
    return page.Accepted();
  }
  void CopyPage(const std::function<void()>& run) override {
    TSetUpFileCopy page(run, gBackdrop);
    gCopyPage = &page;
    plat::modalRunner()->Run(page);
    gCopyPage = nullptr;
  }
  void Committed() override {
    if (gCopyPage) gCopyPage->CmdOK->setText("OK");
  }
  void Gauge(int percent) override {
    if (gCopyPage) gCopyPage->Gauge->setValue(percent);
    ProcessMessages();
  }
  void SourcePath(const std::string& text) override {
    if (gCopyPage) gCopyPage->SourcePath->setText(FromCodePage(text));
    ProcessMessages();
  }
  void DestinationPath(const std::string& text) override {
    if (gCopyPage) gCopyPage->DestinationPath->setText(FromCodePage(text));
    ProcessMessages();
  }
  void ProcessMessages() override { QCoreApplication::processEvents(); }
};

}  // namespace

void SaveFormSize(QWidget& form, int& height, int& width) {
  height = form.height();
  width = form.width();
}

void RestoreFormSize(QWidget& form, int height, int width) {
  if (height == 0) return;
  if (form.height() != height || form.width() != width) form.resize(width, height);
}

// ---- TInstall ------------------------------------------------------------------------------

TInstall::TInstall(std::function<void()> setUpRtn, QWidget* parent) : QWidget(parent), setUpRtn_(std::move(setUpRtn)) {
  SetOwnResizeHandler(*this);
  setObjectName("Install");
  setWindowTitle("");
  setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  resize(600, 450);
  Panel1 = new TPanel(this);
  Panel1->setObjectName("Panel1");
  Panel1->setFrameShadow(QFrame::Sunken);
  Panel1->SetBevelWidth(3);
  Panel1->setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Panel1);
}

void TInstall::SetColour(setup::TBackdropColour colour) {
  colour_ = colour;
  QPalette p = Panel1->palette();
  p.setColor(QPalette::Window, ColourOf(colour));
  Panel1->setPalette(p);
  Panel1->update();
}

void TInstall::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (runOnce_) return;
  SetFormDefaults(*this);
  SetColour(setup::TBackdropColour::Blue);
  SaveFormSize(*this, height_, width_);
  // The first activation, once the backdrop is on the screen.
  QTimer::singleShot(0, this, [this] { FormActivate(); });
}

void TInstall::FormActivate() {
  if (runOnce_) return;
  runOnce_ = true;
  if (setUpRtn_) setUpRtn_();
  close();
}

void TInstall::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  emit Closed();
}

void TInstall::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  RestoreFormSize(*this, height_, width_);
}

// ---- TSetupDirectory ----------------------------------------------------------------------

TSetupDirectory::TSetupDirectory(setup::TSetupDirectoryState& state, QWidget* parent) : QDialog(parent), s_(state) {
  SetOwnResizeHandler(*this);
  setObjectName("SetupDirectory");
  resize(540, 300);
  InstallMessage = Text(this, "InstallMessage", {16, 10, 508, 44});
  DirectoryNameLab = Text(this, "DirectoryNameLab", {16, 60, 420, 18});
  DirectoryName = Placed<QLineEdit>(this, "DirectoryName", {16, 80, 420, 24});
  CmdBrowse1 = PlacedButton(this, "CmdBrowse1", "", {444, 80, 80, 24});
  DataDirectoryNameLab = Text(this, "DataDirectoryNameLab", {16, 112, 420, 18});
  DataDirectoryName = Placed<QLineEdit>(this, "DataDirectoryName", {16, 132, 420, 24});
  CmdBrowse2 = PlacedButton(this, "CmdBrowse2", "", {444, 132, 80, 24});
  SharedDirectoryNameLab = Text(this, "SharedDirectoryNameLab", {16, 164, 420, 18});
  SharedDirectoryName = Placed<QLineEdit>(this, "SharedDirectoryName", {16, 184, 420, 24});
  CmdBrowse3 = PlacedButton(this, "CmdBrowse3", "", {444, 184, 80, 24});
  ExitMessage = Text(this, "ExitMessage", {16, 218, 508, 30});
  CmdOK = PlacedButton(this, "CmdOK", "", {204, 258, 100, 28});
  CmdDefault = PlacedButton(this, "CmdDefault", "", {312, 258, 100, 28});
  CmdExit = PlacedButton(this, "CmdExit", "", {420, 258, 100, 28});
  CmdOK->setDefault(true);
  SetPointSize(DirectoryName, 9);
  SetPointSize(DataDirectoryName, 9);
  connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOKClick(); });
  connect(CmdExit, &QPushButton::clicked, this, [this] { CmdExitClick(); });
  connect(CmdDefault, &QPushButton::clicked, this, [this] { CmdDefaultClick(); });
  connect(CmdBrowse1, &QPushButton::clicked, this, [this] { Browse(1); });
  connect(CmdBrowse2, &QPushButton::clicked, this, [this] { Browse(2); });
  connect(CmdBrowse3, &QPushButton::clicked, this, [this] { Browse(3); });
  for (QLineEdit* e : {DirectoryName, DataDirectoryName})
    connect(e, &QLineEdit::textEdited, this, [this] {
      setup::SetupDirectoryEditChanged(s_);
      CmdDefault->setEnabled(true);
    });
  Show();
}

void TSetupDirectory::Show() {
  showing_ = true;
  setWindowTitle(FromCodePage(s_.Caption));
  InstallMessage->setText(FromCodePage(s_.InstallMessage));
  DirectoryNameLab->setText(FromCodePage(s_.DirectoryNameLab));
  DataDirectoryNameLab->setText(FromCodePage(s_.DataDirectoryNameLab));
  SharedDirectoryNameLab->setText(FromCodePage(s_.SharedDirectoryNameLab));
  for (QPushButton* b : {CmdBrowse1, CmdBrowse2, CmdBrowse3}) b->setText(FromCodePage(s_.Browse));
  ExitMessage->setText(FromCodePage(s_.ExitMessage));
  CmdOK->setText(FromCodePage(s_.OK));
  CmdExit->setText(FromCodePage(s_.Exit));
  CmdDefault->setText(FromCodePage(s_.Default));
  DirectoryName->setText(QString::fromStdString(s_.DirectoryName));
  DataDirectoryName->setText(QString::fromStdString(s_.DataDirectoryName));
  SharedDirectoryName->setText(QString::fromStdString(s_.SharedDirectoryName));
  CmdDefault->setEnabled(s_.CmdDefaultEnabled);
  for (QWidget* w : std::initializer_list<QWidget*>{SharedDirectoryName, SharedDirectoryNameLab, CmdBrowse3})
    w->setEnabled(s_.SharedEnabled);
  showing_ = false;
}

void TSetupDirectory::Collect() {
  s_.DirectoryName = DirectoryName->text().toStdString();
  s_.DataDirectoryName = DataDirectoryName->text().toStdString();
  s_.SharedDirectoryName = SharedDirectoryName->text().toStdString();
}

void TSetupDirectory::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  SetFormDefaults(*this);
  SaveFormSize(*this, height_, width_);
  CmdOK->setFocus();
}

void TSetupDirectory::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  RestoreFormSize(*this, height_, width_);
}

void TSetupDirectory::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    CmdOKClick();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TSetupDirectory::reject() { CmdExitClick(); }

void TSetupDirectory::CmdOKClick() {
  Collect();
  const bool close = setup::SetupDirectoryCmdOKClick(s_);
  Show();
  if (!close) return;
  accepted_ = true;
  QDialog::accept();
}

void TSetupDirectory::CmdExitClick() {
  setup::SetupDirectoryCmdExitClick(s_);
  accepted_ = false;
  QDialog::reject();
}

void TSetupDirectory::CmdDefaultClick() {
  setup::SetupDirectoryCmdDefaultClick(s_);
  Show();
}

void TSetupDirectory::Browse(int which) {
  Collect();
  if (setup::SetupDirectoryBrowse(s_, which)) Show();
}

// ---- TSetUpFileCopy ----------------------------------------------------------------------

TSetUpFileCopy::TSetUpFileCopy(std::function<void()> run, QWidget* parent) : QDialog(parent), run_(std::move(run)) {
  SetOwnResizeHandler(*this);
  setObjectName("SetUpFileCopy");
  // The page closes itself when the copy is done; a scripted runner must let it.
  setProperty("vrnSelfClosing", true);
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setWindowTitle(FromCodePage(Msg(13)));
  resize(460, 200);
  Msg13 = Text(this, "Msg13", {16, 14, 428, 18});
  SourcePath = Text(this, "SourcePath", {16, 34, 428, 30});
  Msg2 = Text(this, "Msg2", {16, 70, 428, 18});
  DestinationPath = Text(this, "DestinationPath", {16, 90, 428, 30});
  Gauge = Placed<QProgressBar>(this, "Gauge", {16, 128, 428, 22});
  Gauge->setRange(0, 100);
  Gauge->setValue(0);
  CmdOK = PlacedButton(this, "CmdOK", "Cancel", {180, 160, 100, 28});
  CmdOK->hide();
  Timer = new QTimer(this);
  Timer->setObjectName("Timer");
  Timer->setInterval(2000);
  Timer->setSingleShot(true);
  Msg13->setText(FromCodePage(Msg(9)));
  Msg2->setText(FromCodePage(Msg(1)));
  SetPointSize(SourcePath, 8);
  SetPointSize(DestinationPath, 8);
  connect(Timer, &QTimer::timeout, this, [this] { TimerTimer(); });
  connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOKClick(); });
}

void TSetUpFileCopy::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (activated_) return;
  SetFormDefaults(*this);
  SaveFormSize(*this, height_, width_);
  QTimer::singleShot(0, this, [this] { FormActivate(); });
}

void TSetUpFileCopy::FormActivate() {
  if (activated_) return;
  activated_ = true;
  if (run_) run_();
  Timer->start();
}

void TSetUpFileCopy::TimerTimer() {
  setFocus();
  Gauge->setValue(100);
  CmdOK->setText("OK");
  CmdOKClick();
}

void TSetUpFileCopy::CmdOKClick() {
  if (CmdOK->text() == "Cancel") gSetupOK = false;
  QDialog::accept();
}

void TSetUpFileCopy::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  RestoreFormSize(*this, height_, width_);
}

void TSetUpFileCopy::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    CmdOKClick();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TSetUpFileCopy::reject() { CmdOKClick(); }

// ---- Installation ---------------------------------------------------------------------------

void InstallSetupForms() {
  static TQtSetupUi ui;
  setup::SetSetupUi(&ui);
}

TInstall* CurrentBackdrop() { return gBackdrop; }
TSetUpFileCopy* CurrentCopyPage() { return gCopyPage; }
