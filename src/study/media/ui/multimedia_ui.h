// The multimedia window "MultiMedia": a sound or video attachment of a module, played by the
// media back end. A video plays in a modal window with its picture; any other file in a
// minimised document window of the main window that closes itself when the file has played
// (unless the user used its buttons).
#pragma once

#include <QDialog>
#include <QPointer>
#include <QRect>

#include <memory>
#include <string>

#include "platform/media.h"

#include <QImage>
#include <QWidget>

class QFrame;
class QToolButton;

// Paints the newest frame the player gave, scaled into the screen.
class TVideoScreen : public QWidget, public plat::VideoSurface {
 public:
  explicit TVideoScreen(QWidget* parent) : QWidget(parent) {}
  void Frame(const std::uint32_t* pixels, int width, int height) override;
  bool HasFrame() const { return !frame_.isNull(); }
  static inline int FramesShown = 0;  // every screen's frames since the start (tests)

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage frame_;
};

// The window's geometry (client coordinates): 328 wide, the picture 320 high above the
// player's buttons, or no picture and everything that much higher.
struct TMultiMediaLayout {
  int width = 0, height = 0;
  QRect screen;  // VideoScreen
  bool screenVisible = false;
  QRect player;  // MediaPlayer
};
TMultiMediaLayout MultiMediaLayout(bool video, int playerHeight);

class TMultiMedia : public QDialog {
  Q_OBJECT
 public:
  explicit TMultiMedia(QWidget* parent = nullptr);
  ~TMultiMedia() override;

  QFrame* Panel;
  TVideoScreen* VideoScreen;
  QWidget* MediaPlayer;
  QToolButton *Play, *Pause, *Stop, *Next, *Prev, *Step, *Back;

  std::string FileName;
  bool Shown = false, UserClicked = false;

  // The creation layout (also run again on restore).
  void FormCreate();
  // The first show: opens the file and starts it.
  void FormShow();
  void PlayerClick(QToolButton* button);
  void PlayerNotify();
  plat::MediaPlayer& Player() { return *player_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CloseDevice();
  // The window itself, or the document window that holds it.
  QWidget* Frame();
  std::unique_ptr<plat::MediaPlayer> player_;
  bool closing_ = false;
};

extern QPointer<TMultiMedia> gMultiMedia;
extern bool gMultiMediaIsVideo;

// Closes an open window first; the caption is the given one, else the file name.
void MultiMediaFormInit(const std::string& fileName, const std::string& caption);
// Stops and deletes the window at once.
void MultiMediaClose();
// The window above the document windows after tiling.
void MultiMediaToFront();

// Puts the window's routines and the audio unit's sound player into the media hooks.
void InstallMultiMedia();
