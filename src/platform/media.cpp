#include "platform/media.h"

#include <mutex>

namespace plat {
namespace {

// Opens nothing; every call answers the reason.
class FailingPlayer final : public MediaPlayer {
 public:
  explicit FailingPlayer(std::string why) : why_(std::move(why)) {}
  bool Open(const std::string&) override { return Fail(); }
  bool OpenImage(const std::string&) override { return Fail(); }
  std::int64_t Length() override { return -1; }
  bool Play(std::int64_t, std::int64_t, bool) override { return Fail(); }
  bool Pause() override { return Fail(); }
  bool Resume() override { return Fail(); }
  bool Seek(std::int64_t) override { return Fail(); }
  bool Stop() override { return true; }
  void Close() override {}
  bool IsOpen() const override { return false; }
  bool IsVideo() override { return false; }
  std::int64_t Position() override { return 0; }
  std::string ErrorText() const override { return error_; }
  void SetOnEnd(std::function<void()>) override {}
  void SetOnError(std::function<void(const std::string&)>) override {}
  void SetVideoSurface(VideoSurface*) override {}

 private:
  bool Fail() {
    error_ = why_;
    return false;
  }
  std::string why_, error_;
};

std::function<std::unique_ptr<MediaPlayer>()>& Factory() {
  static std::function<std::unique_ptr<MediaPlayer>()> factory;
  return factory;
}

std::mutex gCaptureMutex;

}  // namespace

std::unique_ptr<MediaPlayer> CreateMediaPlayer() {
  if (Factory()) return Factory()();
  return CreateFailingPlayer("No media back end");
}

std::unique_ptr<MediaPlayer> CreateFailingPlayer(const std::string& why) { return std::make_unique<FailingPlayer>(why); }

void SetMediaPlayerFactory(std::function<std::unique_ptr<MediaPlayer>()> factory) { Factory() = std::move(factory); }

namespace {
CapturedSound gCaptured;
}

CapturedSound CapturedAudio() {
  std::lock_guard<std::mutex> lock(gCaptureMutex);
  return gCaptured;
}

void ClearCapturedAudio() {
  std::lock_guard<std::mutex> lock(gCaptureMutex);
  gCaptured = CapturedSound();
}

void AddCapturedAudio(int rate, int channels, const std::int16_t* samples, std::size_t count, std::int64_t timestampMs) {
  std::lock_guard<std::mutex> lock(gCaptureMutex);
  gCaptured.rate = rate;
  gCaptured.channels = channels;
  if (gCaptured.buffers++ == 0) gCaptured.firstTimestamp = timestampMs;
  gCaptured.samples.insert(gCaptured.samples.end(), samples, samples + count);
}

}  // namespace plat
