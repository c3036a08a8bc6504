#include "study/media/ui/multimedia_ui.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QImage>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>

#include "engine/links/media.h"
#include "engine/links/mediahooks.h"
#include "foundation/text/tools.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/files/winsys_files.h"
#include "study/media/audio.h"

QPointer<TMultiMedia> gMultiMedia;
bool gMultiMediaIsVideo = false;

void TVideoScreen::Frame(const std::uint32_t* pixels, int width, int height) {
  frame_ = QImage(reinterpret_cast<const uchar*>(pixels), width, height, width * 4, QImage::Format_RGB32).copy();
  ++FramesShown;
  update();
}

void TVideoScreen::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::black);
  if (!frame_.isNull()) p.drawImage(rect(), frame_);
}

namespace {

constexpr int kFormWidth = 328;
constexpr int kScreenHeight = 320;
constexpr int kPlayerWidth = 300;
constexpr int kPlayerHeight = 30;
constexpr int kBevel = 3;
constexpr std::int64_t kStepMs = 1000;

// The main window's document area, when there is a main window.
QMdiArea* DocumentArea() {
  QWidget* main = formHost()->MainForm();
  return main ? main->findChild<QMdiArea*>() : nullptr;
}

bool IsVideoFile(const std::string& fileName) {
  const std::string name = fileName.substr(fileName.find_last_of('/') + 1);
  const std::size_t dot = name.rfind('.');
  const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
  // MPEG files are video too, though the link table calls them sounds.
  return MultiMediaType(extension) == 3 || Tools::FoldLower(extension) == ".mpg";
}

}  // namespace

TMultiMediaLayout MultiMediaLayout(bool video, int playerHeight) {
  TMultiMediaLayout l;
  l.width = kFormWidth;
  l.height = playerHeight + kFormWidth + 45;
  const int inner = kFormWidth - 2 * kBevel;
  l.screen = QRect(kBevel, kBevel, inner, kScreenHeight);
  l.screenVisible = true;
  l.player = QRect((inner - kPlayerWidth + 1) / 2 + kBevel, l.screen.top() + l.screen.height() + 5, kPlayerWidth,
                   playerHeight);
  if (!video) {
    l.player.moveTop(l.player.top() - l.screen.height());
    l.height -= l.screen.height();
    l.screen.setHeight(0);
    l.screenVisible = false;
  }
  return l;
}

TMultiMedia::TMultiMedia(QWidget* parent) : QDialog(parent), player_(plat::CreateMediaPlayer()) {
  setObjectName("MultiMedia");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Show Video*");
  Panel = new QFrame(this);
  Panel->setObjectName("Panel");
  Panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Panel->setLineWidth(kBevel);
  VideoScreen = new TVideoScreen(Panel);
  VideoScreen->setObjectName("VideoScreen");
  MediaPlayer = new QWidget(Panel);
  MediaPlayer->setObjectName("MediaPlayer");
  const struct {
    QToolButton** button;
    const char* name;
    QStyle::StandardPixmap icon;
  } buttons[] = {{&Play, "Play", QStyle::SP_MediaPlay},         {&Pause, "Pause", QStyle::SP_MediaPause},
                 {&Stop, "Stop", QStyle::SP_MediaStop},         {&Next, "Next", QStyle::SP_MediaSkipForward},
                 {&Prev, "Prev", QStyle::SP_MediaSkipBackward}, {&Step, "Step", QStyle::SP_MediaSeekForward},
                 {&Back, "Back", QStyle::SP_MediaSeekBackward}};
  int x = 0;
  const int w = kPlayerWidth / 7;
  for (const auto& b : buttons) {
    auto* button = new QToolButton(MediaPlayer);
    button->setObjectName(b.name);
    button->setIcon(style()->standardIcon(b.icon));
    button->setToolTip(PlainToolTip(b.name));
    button->setGeometry(x, 0, w, kPlayerHeight);
    x += w;
    *b.button = button;
    connect(button, &QToolButton::clicked, this, [this, button] { PlayerClick(button); });
  }
  player_->SetVideoSurface(VideoScreen);
  player_->SetOnEnd([this] { PlayerNotify(); });
  player_->SetOnError([this](const std::string&) { PlayerNotify(); });
  gMultiMedia = this;
}

TMultiMedia::~TMultiMedia() {
  closing_ = true;
  CloseDevice();
}

void TMultiMedia::FormCreate() {
  gMultiMedia = this;
  const TMultiMediaLayout l = MultiMediaLayout(gMultiMediaIsVideo, kPlayerHeight);
  resize(l.width, l.height);
  Panel->setGeometry(0, 0, l.width, l.height);
  VideoScreen->setGeometry(l.screen);
  VideoScreen->setVisible(l.screenVisible);
  MediaPlayer->setGeometry(l.player);
  if (QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
    // The document window's frame around the laid-out client.
    const QMargins frame = sub->contentsMargins();
    sub->resize(l.width + frame.left() + frame.right(), l.height + frame.top() + frame.bottom());
  }
  if (gMultiMediaIsVideo) CentreForm(*this);
}

QWidget* TMultiMedia::Frame() {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) return sub;
  return this;
}

void TMultiMedia::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!Shown) QTimer::singleShot(0, this, [this] { FormShow(); });
}

void TMultiMedia::FormShow() {
  if (Shown) return;
  Shown = true;
  UserClicked = false;
  SetFormDefaults(*this);
  VideoScreen->setEnabled(gMultiMediaIsVideo);
  if (!player_->Open(FileName) || !player_->Play(0, -1, false)) {
    const std::string error = player_->ErrorText();
    QPointer<TMultiMedia> self(this);
    SysMessageBox(error, FileName, 0);
    if (self) QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  }
}

void TMultiMedia::PlayerClick(QToolButton* button) {
  UserClicked = true;
  plat::MediaPlayer& p = *player_;
  if (button == Stop) {
    Frame()->close();
  } else if (button == Play) {
    if (!p.Resume()) p.Play(0, -1, false);
  } else if (button == Pause) {
    p.Pause();
  } else if (button == Next) {
    p.Seek(p.Length());
  } else if (button == Prev) {
    p.Seek(0);
  } else if (button == Step) {
    p.Seek(p.Position() + kStepMs);
  } else if (button == Back) {
    p.Seek(std::max<std::int64_t>(0, p.Position() - kStepMs));
  }
}

void TMultiMedia::PlayerNotify() {
  if (!UserClicked) QTimer::singleShot(0, this, [this] { Frame()->close(); });
}

void TMultiMedia::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    Frame()->close();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TMultiMedia::closeEvent(QCloseEvent* event) {
  CloseDevice();
  QDialog::closeEvent(event);
}

bool TMultiMedia::eventFilter(QObject* watched, QEvent* event) {
  // Restoring the minimised document window lays it out again, in its normal state.
  auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
  if (sub && watched == sub && event->type() == QEvent::WindowStateChange) {
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    if ((change->oldState() & Qt::WindowMinimized) && !(sub->windowState() & Qt::WindowMinimized)) {
      sub->setWindowState(Qt::WindowNoState);
      // After the frame has taken its normal geometry back.
      QTimer::singleShot(0, this, [this] { FormCreate(); });
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TMultiMedia::CloseDevice() {
  if (!player_) return;
  player_->SetOnEnd(nullptr);
  player_->SetOnError(nullptr);
  player_->SetVideoSurface(nullptr);
  player_->Stop();
  player_->Close();
}

void MultiMediaClose() {
  if (!gMultiMedia) return;
  TMultiMedia* form = gMultiMedia;
  gMultiMedia = nullptr;
  auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
  // Deleted now, not when the loop comes round: the next window may not meet this one.
  if (sub)
    delete sub;
  else
    delete form;
}

void MultiMediaFormInit(const std::string& fileName, const std::string& caption) {
  MultiMediaClose();
  gMultiMediaIsVideo = IsVideoFile(fileName);
  QMdiArea* area = gMultiMediaIsVideo ? nullptr : DocumentArea();
  auto* form = new TMultiMedia(gMultiMediaIsVideo ? formHost()->MainForm() : nullptr);
  form->Shown = false;
  form->FileName = fileName;
  form->setWindowTitle(PlainText(caption.empty() ? fileName : caption));
  if (gMultiMediaIsVideo) {
    form->FormCreate();
    QPointer<QWidget> shown(form);
    ShowForm(shown);
    return;
  }
  // A sound plays in a minimised document window while the user goes on working.
  QWidget* frame = form;
  if (area) {
    form->setAttribute(Qt::WA_DeleteOnClose, false);  // the document window frees it
    QMdiSubWindow* sub = area->addSubWindow(form);
    sub->setObjectName("MultiMediaFrame");
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowFlags(Qt::SubWindow | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                        Qt::WindowTitleHint);
    sub->installEventFilter(form);
    frame = sub;
  } else {
    form->setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinimizeButtonHint | Qt::WindowTitleHint);
  }
  form->FormCreate();
  frame->showMinimized();
  form->show();
}

void MultiMediaToFront() {
  if (!gMultiMedia) return;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(gMultiMedia->parentWidget()))
    sub->raise();
  else
    gMultiMedia->raise();
}

void InstallMultiMedia() {
  TMediaHooks& h = MediaHooks();
  h.MultiMediaFormInit = [](const std::string& path, const std::string& title) { MultiMediaFormInit(path, title); };
  h.MultiMediaClose = [] { MultiMediaClose(); };
  h.MultiMediaToFront = [] { MultiMediaToFront(); };
  h.AsyncSoundPlayer = [](const std::string& path) { return AsyncSoundPlayer(path); };
}
