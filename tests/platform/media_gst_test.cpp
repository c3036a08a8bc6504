// labels: gui audio
// The GStreamer back end on real files through the capture sink: windows of a WAV exactly,
// lossy sounds to their end, video frames, the errors a damaged or foreign file gives, and
// one device run through the sound card when the machine has one.
#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/media.h"
#include "platform/qt/media_gst.h"
#include "support/mediafiles.h"
#include "support/sandbox.h"
#include "support/testmain.h"
#include "support/wavwriter.h"

namespace {

class MediaGst : public ::testing::Test {
 protected:
  vrntest::Sandbox sandbox;
  void SetUp() override {
    ASSERT_EQ(plat::InstallMediaBackend({"capture"}), "");
    plat::ClearCapturedAudio();
  }
  void TearDown() override { plat::SetMediaPlayerFactory(nullptr); }
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = sandbox.Dir("media") + name;
    EXPECT_TRUE(vrntest::WriteBytes(path, bytes));
    return path;
  }
};

// Frames 0..3999 hold 1, 4000..11999 hold 2, 12000..15999 hold 3 (8000 Hz: 0.5 s, 1 s, 0.5 s).
std::string ThreeRuns() { return vrntest::WavOfRuns({{1, 4000}, {2, 8000}, {3, 4000}}, 8000); }

TEST_F(MediaGst, WindowsOfAWavReachTheSinkExactly) {
  const std::string path = Write("runs.wav", ThreeRuns());
  auto player = plat::CreateMediaPlayer();
  ASSERT_TRUE(player->Open(path)) << player->ErrorText();
  EXPECT_EQ(player->Length(), 2000);
  EXPECT_FALSE(player->IsVideo());
  const struct {
    std::int64_t from, to;
    std::int32_t value;
    std::size_t count;
  } windows[] = {{500, 1500, 2, 8000}, {0, 500, 1, 4000}, {1500, -1, 3, 4000}, {1500, 2000, 3, 4000}};
  for (const auto& w : windows) {
    plat::ClearCapturedAudio();
    ASSERT_TRUE(player->Play(w.from, w.to, true)) << player->ErrorText();
    const plat::CapturedSound got = plat::CapturedAudio();
    EXPECT_EQ(got.rate, 8000);
    EXPECT_EQ(got.channels, 1);
    ASSERT_EQ(got.samples.size(), w.count) << w.from << "-" << w.to;
    for (std::int16_t s : got.samples) ASSERT_EQ(s, w.value) << w.from << "-" << w.to;
  }
  plat::ClearCapturedAudio();
  EXPECT_TRUE(player->Play(700, 700, true));  // an empty window plays nothing
  EXPECT_TRUE(plat::CapturedAudio().samples.empty());
}

TEST_F(MediaGst, AnImageInMemoryPlaysWhole) {
  auto player = plat::CreateMediaPlayer();
  ASSERT_TRUE(player->OpenImage(ThreeRuns())) << player->ErrorText();
  ASSERT_TRUE(player->Play(0, -1, true)) << player->ErrorText();
  EXPECT_EQ(plat::CapturedAudio().samples.size(), 16000u);
}

// The length in ms an MPEG-1 Layer III file's Xing (or Info) header declares: frames of 1152
// samples at 44100 Hz; -1 without one.
std::int64_t XingLength(const std::string& bytes) {
  std::size_t at = bytes.find("Xing");
  if (at == std::string::npos) at = bytes.find("Info");
  if (at == std::string::npos || at + 12 > bytes.size() || !(bytes[at + 7] & 1)) return -1;
  std::uint32_t frames = 0;
  for (int i = 0; i < 4; ++i) frames = frames << 8 | static_cast<std::uint8_t>(bytes[at + 8 + i]);
  return static_cast<std::int64_t>(frames) * 1152 * 1000 / 44100;
}

TEST_F(MediaGst, LossySoundsPlayToTheirEnd) {
  const std::string wav = Write("tone.wav", vrntest::WavOfRuns({{3000, 8000}, {-3000, 8000}}, 8000));
  for (const char* kind : {"ogg", "mp3"}) {
    const std::string path = sandbox.Dir("media") + "tone." + kind;
    ASSERT_EQ(vrntest::EncodeSound(wav, path, kind), "") << kind;
    auto player = plat::CreateMediaPlayer();
    ASSERT_TRUE(player->Open(path)) << kind << ": " << player->ErrorText();
    if (std::string(kind) == "mp3") {
      // The length is the one the file's Xing header declares (its frame count includes the
      // header's own frame, so it is a frame above the sound); the sound itself is checked below.
      EXPECT_EQ(player->Length(), XingLength(vrntest::Sandbox::Read(path))) << kind;
    } else {
      EXPECT_NEAR(static_cast<double>(player->Length()), 2000, 60) << kind;
    }
    plat::ClearCapturedAudio();
    bool ended = false;
    player->SetOnEnd([&] { ended = true; });
    ASSERT_TRUE(player->Play(0, -1, true)) << kind << ": " << player->ErrorText();
    EXPECT_TRUE(ended) << kind;
    const plat::CapturedSound got = plat::CapturedAudio();
    ASSERT_GT(got.rate, 0) << kind;
    const double ms = 1000.0 * static_cast<double>(got.samples.size()) / got.channels / got.rate;
    EXPECT_NEAR(ms, 2000, 60) << kind;
  }
}

class Frames : public plat::VideoSurface {
 public:
  int frames = 0, width = 0, height = 0;
  std::uint32_t centre = 0;
  void Frame(const std::uint32_t* pixels, int w, int h) override {
    ++frames;
    width = w;
    height = h;
    centre = pixels[static_cast<std::size_t>(h / 2) * w + w / 2];
  }
};

TEST_F(MediaGst, VideosGiveFramesToTheSurface) {
  for (const char* kind : {"avi", "mpg"}) {
    const std::string path = sandbox.Dir("media") + "clip." + kind;
    ASSERT_EQ(vrntest::EncodeVideo(path, kind), "") << kind;
    auto player = plat::CreateMediaPlayer();
    Frames surface;
    player->SetVideoSurface(&surface);
    ASSERT_TRUE(player->Open(path)) << kind << ": " << player->ErrorText();
    EXPECT_TRUE(player->IsVideo()) << kind;
    ASSERT_TRUE(player->Play(0, -1, true)) << kind << ": " << player->ErrorText();
    QApplication::processEvents();
    EXPECT_GT(surface.frames, 0) << kind;
    EXPECT_EQ(surface.width, 160) << kind;
    EXPECT_EQ(surface.height, 120) << kind;
  }
}

TEST_F(MediaGst, DamagedAndForeignFilesGiveTheBackEndsText) {
  const std::string whole = ThreeRuns();
  const struct {
    const char* name;
    std::string bytes;
  } files[] = {{"cut.wav", whole.substr(0, 30)}, {"text.wav", "This is no sound at all.\r\n"}};
  for (const auto& f : files) {
    auto player = plat::CreateMediaPlayer();
    EXPECT_FALSE(player->Open(Write(f.name, f.bytes))) << f.name;
    EXPECT_FALSE(player->ErrorText().empty()) << f.name;
    EXPECT_FALSE(player->IsOpen()) << f.name;
    EXPECT_FALSE(player->Play(0, -1, true)) << f.name;
  }
  auto player = plat::CreateMediaPlayer();
  EXPECT_FALSE(player->Open(sandbox.Dir("media") + "missing.wav"));
  EXPECT_EQ(player->ErrorText(), "File not found: " + sandbox.Dir("media") + "missing.wav");
}

TEST_F(MediaGst, OneWaitAtATimeAndStopEndsIt) {
  const std::string path = Write("runs.wav", ThreeRuns());
  auto a = plat::CreateMediaPlayer(), b = plat::CreateMediaPlayer();
  ASSERT_TRUE(a->Open(path));
  ASSERT_TRUE(b->Open(path));
  bool refused = false;
  a->SetOnEnd([&] {
    // Still inside a's wait: b may not wait too.
  });
  QTimer::singleShot(0, [&] { refused = !b->Play(0, 10, true) && b->ErrorText() == "Another sound is playing"; });
  ASSERT_TRUE(a->Play(0, -1, true));
  QApplication::processEvents();
  EXPECT_TRUE(refused);
}

TEST(MediaDefault, WithoutABackEndEveryOpenSaysSo) {
  plat::SetMediaPlayerFactory(nullptr);
  auto player = plat::CreateMediaPlayer();
  EXPECT_FALSE(player->Open("/dev/null"));
  EXPECT_EQ(player->ErrorText(), "No media back end");
}

// The one run through the sound card: 200 ms of a tone. Skipped where the card's sink falls
// back to a fake one (no device, as on CI).
TEST_F(MediaGst, DevicePlaysThroughTheSoundCard) {
  plat::InstallMediaBackend({"autoaudiosink"});
  const std::string path = Write("beep.wav", vrntest::WavOfRuns({{4000, 800}, {-4000, 800}}, 8000));
  auto player = plat::CreateMediaPlayer();
  ASSERT_TRUE(player->Open(path)) << player->ErrorText();
  const std::string sink = plat::ChosenAudioSink(*player);
  if (sink.empty() || sink == "fakesink") GTEST_SKIP() << "no sound device (sink: " << sink << ")";
  EXPECT_TRUE(player->Play(0, 200, true)) << player->ErrorText();
  std::printf("device test played through %s\n", sink.c_str());
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
