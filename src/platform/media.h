// The media player the audio Bible, the multimedia window and the sound test play through.
// A player opens a file or a sound image held in memory (its kind found from its content, not
// its name), tells its length, plays a window [from, to) of it, waiting for the end or not,
// and reports the end and errors as callbacks on the GUI thread. Times are milliseconds.
//
// The default back end answers every open with "No media back end"; platform_qt installs the
// real one (plat::InstallMediaBackend, media_gst.h), tests install it with the capture sink.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {

// Where a video's frames go: RGB32 rows (0xffRRGGBB), called on the GUI thread.
class VideoSurface {
 public:
  virtual ~VideoSurface() = default;
  virtual void Frame(const std::uint32_t* pixels, int width, int height) = 0;
};

class MediaPlayer {
 public:
  virtual ~MediaPlayer() = default;
  // Opens a local file (a path, never a URL) and prerolls it; false with ErrorText() set.
  virtual bool Open(const std::string& path) = 0;
  // Opens a complete sound file image held in memory.
  virtual bool OpenImage(const std::string& bytes) = 0;
  // The whole length; -1 when not known (nothing open).
  virtual std::int64_t Length() = 0;
  // Plays from `from` to `to` (-1: to the end). With wait the call returns when the end is
  // reached (true), an error ends it, or the remaining length + 5 s passed ("timed out",
  // false); user input waits meanwhile. A waiting play while another player waits: false.
  virtual bool Play(std::int64_t from, std::int64_t to, bool wait) = 0;
  // Pauses, or goes on from where it paused.
  virtual bool Pause() = 0;
  virtual bool Resume() = 0;
  virtual bool Seek(std::int64_t position) = 0;
  virtual bool Stop() = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  virtual bool IsVideo() = 0;
  virtual std::int64_t Position() = 0;
  // The last error, "" when the last call succeeded.
  virtual std::string ErrorText() const = 0;
  // Called on the GUI thread when a play reaches its end, or an error stops it.
  virtual void SetOnEnd(std::function<void()> onEnd) = 0;
  virtual void SetOnError(std::function<void(const std::string&)> onError) = 0;
  // Frames of a video go to the surface (nullptr: none are kept).
  virtual void SetVideoSurface(VideoSurface* surface) = 0;
};

// A new player of the installed back end.
std::unique_ptr<MediaPlayer> CreateMediaPlayer();
// A player whose every open and play fails with `why` (a back end that could not start).
std::unique_ptr<MediaPlayer> CreateFailingPlayer(const std::string& why);
// Installs the back end's maker; nullptr puts the default back.
void SetMediaPlayerFactory(std::function<std::unique_ptr<MediaPlayer>()> factory);

// What the capture sink received, in order: format and samples (interleaved).
struct CapturedSound {
  int rate = 0;
  int channels = 0;
  std::vector<std::int16_t> samples;
  std::int64_t firstTimestamp = -1;  // ms of the first buffer's timestamp, -1 when none
  int buffers = 0;
};

// The audio output a back end plays to.
struct MediaOptions {
  // "autoaudiosink" for the sound card; "capture" keeps every sample in the recorder below
  // instead, at no clock (tests).
  std::string audioSink = "autoaudiosink";
};

// The recorder of the capture sink: every player's samples since the last Clear (a copy;
// the back end adds from its streaming threads).
CapturedSound CapturedAudio();
void ClearCapturedAudio();
void AddCapturedAudio(int rate, int channels, const std::int16_t* samples, std::size_t count, std::int64_t timestampMs);

}  // namespace plat
