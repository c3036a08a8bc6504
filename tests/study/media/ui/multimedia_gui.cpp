// labels: gui audio
// The multimedia window and the sound test offscreen, on the real back end with the capture
// sink: sounds (WAV, Ogg, MP3) in a minimised document window that closes when played out,
// stays after Pause and Play, closes on Stop, makes way for a second file and lays out again
// when restored; videos (Motion JPEG AVI, MPEG-1) in a modal window with their picture; damaged
// and foreign files answered by the back end's text in a box titled with the file; and the
// Test Audio dialog's OK following the sound, and its box when no sound device hears it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolButton>

#include <functional>
#include <memory>

#include "engine/links/mediahooks.h"
#include "foundation/messages/msgs.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/vrntypes.h"
#include "platform/media.h"
#include "platform/qt/media_gst.h"
#include "platform/qt/modalrunner.h"
#include "study/media/audio.h"
#include "study/media/ui/multimedia_ui.h"
#include "study/media/ui/tstsound_ui.h"
#include "support/fakeplayer.h"
#include "support/formtests.h"
#include "support/mediafiles.h"
#include "support/modalloop.h"
#include "support/msgfixture.h"
#include "support/recorders.h"
#include "support/sandbox.h"
#include "support/testmain.h"
#include "support/wavwriter.h"

namespace {

class Host : public FormHost {
 public:
  QWidget* main = nullptr;
  QWidget* MainForm() override { return main; }
};

// Runs each modal form shown as a window of its own, calls the script with it and pumps
// until it closes (at most 20 s).
class PumpingRunner : public plat::ModalRunner {
 public:
  std::function<void(QDialog&)> script;
  std::vector<std::string> shown;
  int Run(QDialog& d) override {
    shown.push_back(d.objectName().toStdString());
    QPointer<QDialog> guard(&d);
    d.show();
    if (script) script(d);
    QElapsedTimer t;
    t.start();
    while (guard && guard->isVisible() && t.elapsed() < 20000) vrntest::Pump(20);
    if (guard && guard->isVisible()) guard->reject();
    return 0;
  }
};

// Waits until the condition holds (at most 20 s).
bool WaitFor(const std::function<bool()>& done) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < 20000) vrntest::Pump(20);
  return done();
}

class MultiMediaGui : public ::testing::Test {
 protected:
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  Host host;
  FormHost* savedHost = nullptr;
  PumpingRunner runner;
  plat::ModalRunner* savedRunner = nullptr;
  QMainWindow window;
  QMdiArea* area = nullptr;
  std::string folder = vrntest::ScreenshotFolder("audio");
  std::unique_ptr<vrntest::FakeMedia> fake;  // outlives the window that plays through it

  // The window tests play through a player whose sound ends when the test says so: the capture
  // sink has no clock, so a real sound could end before the window was seen.
  vrntest::FakeMedia& Fake() {
    fake = std::make_unique<vrntest::FakeMedia>();
    return *fake;
  }

  void SetUp() override {
    ASSERT_EQ(plat::InstallMediaBackend({"capture"}), "");
    area = new QMdiArea(&window);
    window.setCentralWidget(area);
    window.resize(800, 600);
    window.show();
    host.main = &window;
    savedHost = formHost();
    formHost() = &host;
    savedRunner = plat::modalRunner();
    plat::modalRunner() = &runner;
    InstallMultiMedia();
    ResetAudio();
  }
  void TearDown() override {
    MultiMediaClose();
    fake.reset();
    ResetAudio();
    ResetMediaHooks();
    plat::modalRunner() = savedRunner;
    formHost() = savedHost;
    plat::SetMediaPlayerFactory(nullptr);
    FinalMsgs();
    ResetMsgs();
  }
  std::string Wav(const std::string& name, int ms = 300) {
    return sandbox.Write("media/" + name, vrntest::WavOfRuns({{2000, ms * 8}}, 8000));
  }
  QMdiSubWindow* Frame() { return gMultiMedia ? qobject_cast<QMdiSubWindow*>(gMultiMedia->parentWidget()) : nullptr; }
};

TEST(MultiMediaLayoutRule, PictureAboveTheButtonsOrNoPicture) {
  const TMultiMediaLayout video = MultiMediaLayout(true, 30);
  EXPECT_EQ(video.width, 328);
  EXPECT_EQ(video.height, 30 + 328 + 45);
  EXPECT_TRUE(video.screenVisible);
  EXPECT_EQ(video.screen, QRect(3, 3, 322, 320));
  EXPECT_EQ(video.player, QRect(14, 328, 300, 30));
  const TMultiMediaLayout sound = MultiMediaLayout(false, 30);
  EXPECT_EQ(sound.height, video.height - 320);
  EXPECT_FALSE(sound.screenVisible);
  EXPECT_EQ(sound.screen.height(), 0);
  EXPECT_EQ(sound.player, QRect(14, 8, 300, 30));
}

TEST_F(MultiMediaGui, SoundsPlayMinimisedAndCloseAtTheirEnd) {
  const std::string wav = Wav("tone.wav", 400);
  std::vector<std::string> files{wav};
  for (const char* kind : {"ogg", "mp3"}) {
    const std::string path = sandbox.Dir("media") + "tone." + kind;
    ASSERT_EQ(vrntest::EncodeSound(wav, path, kind), "") << kind;
    files.push_back(path);
  }
  for (const std::string& file : files) {
    plat::ClearCapturedAudio();
    MultiMediaFormInit(file, "");
    ASSERT_TRUE(gMultiMedia) << file;
    EXPECT_FALSE(gMultiMediaIsVideo) << file;
    EXPECT_EQ(gMultiMedia->windowTitle().toStdString(), file);
    ASSERT_NE(Frame(), nullptr) << "a document window of the main window";
    EXPECT_TRUE(Frame()->isMinimized()) << file;
    EXPECT_FALSE(gMultiMedia->VideoScreen->isVisible());
    EXPECT_TRUE(runner.shown.empty()) << "a sound is not modal";
    EXPECT_TRUE(WaitFor([] { return gMultiMedia.isNull(); })) << file << " closes at its end";
    EXPECT_GT(plat::CapturedAudio().samples.size(), 2000u) << file;
  }
  EXPECT_TRUE(area->subWindowList().isEmpty());
}

TEST_F(MultiMediaGui, PauseAndPlayKeepTheWindowStopClosesIt) {
  vrntest::FakeMedia& media = Fake();
  MultiMediaFormInit(Wav("long.wav", 300), "Psalm 23");
  ASSERT_TRUE(WaitFor([] { return gMultiMedia && gMultiMedia->Shown; }));
  EXPECT_EQ(gMultiMedia->windowTitle(), "Psalm 23");
  gMultiMedia->Pause->click();
  gMultiMedia->Play->click();
  media.End();
  vrntest::Pump(100);
  ASSERT_TRUE(gMultiMedia) << "after the user's buttons it stays when the sound ends";
  gMultiMedia->Stop->click();
  EXPECT_TRUE(WaitFor([] { return gMultiMedia.isNull(); }));
}

TEST_F(MultiMediaGui, ASecondFileClosesTheFirstBeforeItsWindowExists) {
  MultiMediaFormInit(Wav("one.wav", 3000), "");
  ASSERT_TRUE(gMultiMedia);
  QPointer<TMultiMedia> first = gMultiMedia;
  bool newOneExisted = true;
  QObject::connect(first.data(), &QObject::destroyed, [&] { newOneExisted = !gMultiMedia.isNull(); });
  MultiMediaFormInit(Wav("two.wav", 3000), "");
  EXPECT_TRUE(first.isNull());
  EXPECT_FALSE(newOneExisted);
  ASSERT_TRUE(gMultiMedia);
  EXPECT_EQ(area->subWindowList().size(), 1);
}

TEST_F(MultiMediaGui, RestoringLaysTheWindowOutAgain) {
  Fake();
  MultiMediaFormInit(Wav("hymn.wav", 4000), "Hymn");
  ASSERT_TRUE(WaitFor([] { return gMultiMedia && gMultiMedia->Shown; }));
  gMultiMedia->UserClicked = true;  // keep it for the picture
  Frame()->showNormal();
  vrntest::Pump(100);
  ASSERT_TRUE(gMultiMedia);
  EXPECT_FALSE(Frame()->isMinimized());
  const TMultiMediaLayout l = MultiMediaLayout(false, 30);
  EXPECT_EQ(gMultiMedia->MediaPlayer->geometry(), l.player);
  EXPECT_GE(gMultiMedia->width(), l.width);
  vrntest::SaveFormPicture(*Frame(), folder, "sound_window");
}

TEST_F(MultiMediaGui, TilingBringsTheSoundWindowToTheFront) {
  Fake();
  MultiMediaFormInit(Wav("long.wav", 4000), "");
  ASSERT_TRUE(WaitFor([] { return gMultiMedia && gMultiMedia->Shown; }));
  QMdiSubWindow* other = area->addSubWindow(new QWidget);
  other->show();
  other->raise();
  ASSERT_EQ(area->subWindowList(QMdiArea::StackingOrder).last(), other);
  MediaHooks().MultiMediaToFront();  // what TileWindow calls last but the editor
  EXPECT_EQ(area->subWindowList(QMdiArea::StackingOrder).last(), Frame());
  delete other;
}

TEST_F(MultiMediaGui, VideosPlayModallyWithTheirPicture) {
  for (const char* kind : {"avi", "mpg"}) {
    const std::string path = sandbox.Dir("media") + "clip." + kind;
    if (const std::string why = vrntest::EncodeVideo(path, kind); !why.empty()) {
      ADD_FAILURE() << kind << " not encoded: " << why;
      continue;
    }
    bool framed = false;
    const int framesBefore = TVideoScreen::FramesShown;
    runner.script = [&](QDialog& d) {
      QPointer<TMultiMedia> form(static_cast<TMultiMedia*>(&d));
      EXPECT_TRUE(form->VideoScreen->isVisible()) << kind;
      // The first frame arrives with the preroll, before the end closes the window.
      WaitFor([&] { return !form || form->VideoScreen->HasFrame(); });
      if (form) form->close();
    };
    MultiMediaFormInit(path, std::string("Clip ") + kind);
    EXPECT_TRUE(gMultiMediaIsVideo) << kind;
    framed = TVideoScreen::FramesShown > framesBefore;
    EXPECT_TRUE(framed) << kind << ": a decoded frame painted";
    EXPECT_TRUE(gMultiMedia.isNull()) << kind;
  }
  EXPECT_EQ(runner.shown, (std::vector<std::string>{"MultiMedia", "MultiMedia"}));
}

// The picture of a video window held at its first frame: the file opened (prerolled, paused)
// and not yet played, so the window stays for the screenshot.
TEST_F(MultiMediaGui, AVideoWindowShowsItsDecodedPicture) {
  const std::string path = sandbox.Dir("media") + "clip.avi";
  ASSERT_EQ(vrntest::EncodeVideo(path, "avi"), "");
  gMultiMediaIsVideo = true;
  auto* form = new TMultiMedia(&window);
  form->FileName = path;
  form->setWindowTitle("Clip avi");
  form->FormCreate();
  form->Shown = true;  // the window's own start would play it to its end and close
  SetFormDefaults(*form);
  ASSERT_TRUE(form->Player().Open(path)) << form->Player().ErrorText();
  form->show();
  ASSERT_TRUE(WaitFor([&] { return form->VideoScreen->HasFrame(); }));
  vrntest::Pump(100);
  const QImage picture = form->VideoScreen->grab().toImage();
  // The test picture's colour bars: light grey at the left, another colour in the middle.
  const QColor left = picture.pixelColor(2, 10);
  EXPECT_GT(left.lightness(), 150) << "the first bar, not the screen's black";
  EXPECT_NE(picture.pixelColor(picture.width() / 2, 10), left) << "bars, not one colour";
  vrntest::SaveFormPicture(*form, folder, "video_window");
  MultiMediaClose();
  EXPECT_TRUE(gMultiMedia.isNull());
}

TEST_F(MultiMediaGui, DamagedForeignAndMissingFilesShowTheBackEndsText) {
  const std::string whole = vrntest::WavOfRuns({{1, 800}}, 8000);
  // A file cut inside its header fails in two GStreamer threads at once; which of the two
  // reports reaches the pipeline first is GStreamer's race, so either text is its answer.
  const std::vector<std::string> cutTexts = {"The stream is of a different type than handled by this element.",
                                             "GStreamer encountered a general stream error."};
  const struct {
    std::string file;
    std::vector<std::string> texts;  // empty: the text a player of its own gives
  } files[] = {{sandbox.Write("media/cut.wav", whole.substr(0, 30)), cutTexts},
               {sandbox.Write("media/text.wav", "Not a sound.\r\n"), {}},
               {sandbox.Dir("media") + "gone.wav", {}}};
  for (const auto& [file, known] : files) {
    hooks.messages.shown.clear();
    std::vector<std::string> texts = known;
    if (texts.empty()) {
      auto probe = plat::CreateMediaPlayer();
      EXPECT_FALSE(probe->Open(file));
      texts.push_back(probe->ErrorText());
    }
    MultiMediaFormInit(file, "");
    EXPECT_TRUE(WaitFor([] { return gMultiMedia.isNull(); })) << file << " closes";
    ASSERT_EQ(hooks.messages.shown.size(), 1u) << file;
    EXPECT_EQ(hooks.messages.shown[0].caption, file);
    EXPECT_THAT(texts, ::testing::Contains(hooks.messages.shown[0].text)) << file;
    // The sound player answers no too, so the link falls back to this window.
    EXPECT_FALSE(AsyncSoundPlayer(file)) << file;
  }
}

class TstAudioGui : public MultiMediaGui {
 protected:
  void SetUp() override {
    MultiMediaGui::SetUp();
    TMessageBodies bodies = vrntest::StandardMessageBodies();
    bodies[255] = vrntest::ShippedSection("FormTestSound");
    bodies[318] = vrntest::ShippedSection("StatusSoundDiagnostic");
    ASSERT_EQ(LoadMessages(vrntest::WriteMessageFile(sandbox.root() + "Messages.TST", vrntest::MessageFileLines(bodies))), 0);
    gProgramPath = sandbox.Dir("program");
  }
  void TearDown() override {
    gProgramPath.clear();
    MultiMediaGui::TearDown();
  }
};

TEST_F(TstAudioGui, OkFollowsTheSoundAndHelp) {
  vrntest::WriteBytes(gProgramPath + "DSP.Wav", vrntest::DspTestSound());
  bool checked = false;
  runner.script = [&](QDialog& d) {
    auto& t = static_cast<TTstAudio&>(d);
    EXPECT_EQ(t.windowTitle(), "Test Audio");
    EXPECT_EQ(t.StdAudio->text(), "Play &Standard Audio File");
    EXPECT_EQ(t.HelpTxt->text().toStdString(),
              "Choose a sound to play it through the sound card. When you hear it, press OK. When you hear nothing, "
              "check that speakers are connected, switched on and turned up, and that the sound card is not muted; "
              "then press Help for more.");
    t.StdAudio->click();  // STD.Wav is missing
    EXPECT_FALSE(t.CmdOK->isEnabled());
    EXPECT_FALSE(t.StdAudio->isChecked());
    vrntest::Press(t, Qt::Key_Escape);
    EXPECT_TRUE(t.isVisible()) << "no way out until Help";
    t.CmdHelp->click();
    EXPECT_TRUE(t.CmdOK->isEnabled());
    plat::ClearCapturedAudio();
    t.DSPAudio->click();
    EXPECT_TRUE(t.CmdOK->isEnabled());
    const plat::CapturedSound sound = plat::CapturedAudio();
    EXPECT_EQ(sound.channels, 2);
    EXPECT_EQ(sound.rate, 44100);
    EXPECT_EQ(sound.samples.size(), 2u * 44100);
    vrntest::WriteBytes(gProgramPath + "STD.Wav", vrntest::StandardTestSound());
    t.StdAudio->click();
    EXPECT_TRUE(t.CmdOK->isEnabled());
    vrntest::SaveFormPicture(t, folder, "test_audio");
    checked = true;
    vrntest::Press(t, Qt::Key_Return);
  };
  RunTstAudio();
  EXPECT_TRUE(checked);
  EXPECT_EQ(runner.shown, std::vector<std::string>{"TstAudio"});
}

// With no sound device the sound card's sink settles on a fake one: the test sound is not
// heard, and the user is told so and why, in a box titled with the file; OK waits for Help.
TEST_F(TstAudioGui, NoSoundDeviceIsSaid) {
  ASSERT_EQ(plat::InstallMediaBackend({"fakesink"}), "");
  ResetAudio();
  const std::string std = gProgramPath + "STD.Wav";
  vrntest::WriteBytes(std, vrntest::StandardTestSound());
  vrntest::ExecFormRunner loop;
  plat::modalRunner() = &loop;
  bool okEnabled = true;
  loop.scripts["TstAudio"] = {
      [](QDialog& d) {
        QRadioButton* button = static_cast<TTstAudio&>(d).StdAudio;
        vrntest::ClickInWindow(*button, QPoint(6, button->height() / 2));
      },
      [&](QDialog& d) {
        okEnabled = static_cast<TTstAudio&>(d).CmdOK->isEnabled();
        static_cast<TTstAudio&>(d).CmdHelp->click();
        vrntest::KeyToWindow(d, Qt::Key_Return);
      }};
  RunTstAudio();
  plat::modalRunner() = &runner;
  EXPECT_EQ(loop.leftOpen, std::vector<std::string>{});
  EXPECT_FALSE(okEnabled);
  // The first box (Help may add its own).
  ASSERT_GE(hooks.messages.shown.size(), 1u);
  EXPECT_EQ(hooks.messages.shown[0].caption, std);
  EXPECT_EQ(hooks.messages.shown[0].text,
            "The sound could not be played: No sound device was found, so the sound cannot be heard");
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
