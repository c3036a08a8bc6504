#include "platform/qt/media_gst.h"

#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>
#include <sys/stat.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QTimer>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <vector>

namespace plat {
namespace {

MediaOptions gOptions;
std::string gInitFailure;
bool gInitialised = false;

// A waiting play of any player; a second one is refused.
bool gWaiting = false;

constexpr std::int64_t kMs = GST_MSECOND;
constexpr std::int64_t kWaitGrace = 5000;
constexpr int kPrerollSeconds = 20;

// Two whole-number fields of the caps' first structure; 0 where missing.
void CapsFields(const GstCaps* caps, const char* first, int& a, const char* second, int& b) {
  a = b = 0;
  if (!caps || gst_caps_get_size(caps) == 0) return;
  const GstStructure* s = gst_caps_get_structure(caps, 0);
  gst_structure_get_int(s, first, &a);
  gst_structure_get_int(s, second, &b);
}

std::string CacheFolder() {
  if (const char* x = std::getenv("XDG_CACHE_HOME"); x && *x) return std::string(x) + "/vorlan-bible/";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.cache/vorlan-bible/";
  return {};
}

class GstPlayer final : public QObject, public MediaPlayer {
 public:
  GstPlayer() = default;
  ~GstPlayer() override {
    *alive_ = false;
    Close();
  }

  bool Open(const std::string& path) override {
    Close();
    error_.clear();
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
      error_ = "File not found: " + path;
      return false;
    }
    GError* err = nullptr;
    gchar* uri = gst_filename_to_uri(path.c_str(), &err);
    if (!uri) {
      error_ = err ? err->message : "Invalid file name";
      if (err) g_error_free(err);
      return false;
    }
    const bool ok = Build(uri);
    g_free(uri);
    return ok && Preroll();
  }

  bool OpenImage(const std::string& bytes) override {
    Close();
    error_.clear();
    if (bytes.empty()) {
      error_ = "Empty sound image";
      return false;
    }
    image_ = bytes;
    if (!Build("appsrc://")) return false;
    return Preroll();
  }

  std::int64_t Length() override {
    if (!pipeline_) return -1;
    if (length_ < 0) {
      gint64 d = -1;
      if (gst_element_query_duration(pipeline_, GST_FORMAT_TIME, &d) && d >= 0) length_ = d / kMs;
    }
    return length_;
  }

  bool Play(std::int64_t from, std::int64_t to, bool wait) override {
    error_.clear();
    if (!pipeline_) {
      error_ = "No file is open";
      return false;
    }
    if (wait && gWaiting) {
      error_ = "Another sound is playing";
      std::fprintf(stderr, "Media: a waiting play refused while another waits\n");
      return false;
    }
    if (from < 0) from = 0;
    if (to >= 0 && to <= from) return true;
    // The sound card's sink settles on a fake one when there is no device: a sound would play
    // to no one while the caller took it for heard. A video still shows its picture.
    if (SinkName() == "fakesink" && !IsVideo()) {
      error_ = "No sound device was found, so the sound cannot be heard";
      return false;
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      pendingError_.clear();
    }
    // A sound image streams once; a file is placed with a flushing, accurate seek whose stop
    // ends the play there.
    if (image_.empty()) {
      GstEvent* seek = gst_event_new_seek(1.0, GST_FORMAT_TIME,
                                          static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                                          GST_SEEK_TYPE_SET, from * kMs, GST_SEEK_TYPE_SET,
                                          to >= 0 ? to * kMs : GST_CLOCK_TIME_NONE);
      const guint32 seqnum = gst_event_get_seqnum(seek);
      seekSeqnum_.store(seqnum);
      if (!gst_element_send_event(pipeline_, seek)) {
        error_ = "Seek failed";
        return false;
      }
    } else if (played_) {
      error_ = "A sound image plays once";
      return false;
    }
    played_ = true;
    playing_ = true;
    if (gst_element_set_state(pipeline_, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
      playing_ = false;
      error_ = TakeError("Cannot play");
      return false;
    }
    if (!wait) return true;
    const std::int64_t length = Length();
    const std::int64_t end = to >= 0 ? to : (length >= 0 ? length : from);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
      timedOut = true;
      loop.quit();
    });
    timer.start(static_cast<int>(std::min<std::int64_t>(end - from + kWaitGrace, 24 * 3600 * 1000)));
    loop_ = &loop;
    gWaiting = true;
    const std::shared_ptr<bool> alive = alive_;
    // Keys and clicks wait until the sound has ended; queued bus messages run.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    gWaiting = false;
    if (!*alive) return false;  // the player was deleted meanwhile
    loop_ = nullptr;
    if (timedOut) {
      error_ = "timed out";
      StopPipeline();
      return false;
    }
    return error_.empty();
  }

  bool Pause() override {
    if (!pipeline_) return false;
    return gst_element_set_state(pipeline_, GST_STATE_PAUSED) != GST_STATE_CHANGE_FAILURE;
  }
  bool Resume() override {
    if (!pipeline_) return false;
    playing_ = true;
    return gst_element_set_state(pipeline_, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE;
  }
  bool Seek(std::int64_t position) override {
    if (!pipeline_ || !image_.empty()) return false;
    if (position < 0) position = 0;
    const std::int64_t length = Length();
    if (length >= 0 && position > length) position = length;
    GstEvent* seek = gst_event_new_seek(1.0, GST_FORMAT_TIME,
                                        static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                                        GST_SEEK_TYPE_SET, position * kMs, GST_SEEK_TYPE_SET, GST_CLOCK_TIME_NONE);
    seekSeqnum_.store(gst_event_get_seqnum(seek));
    return gst_element_send_event(pipeline_, seek);
  }
  bool Stop() override {
    if (!pipeline_) return true;
    EndWait();
    StopPipeline();
    return true;
  }
  void Close() override {
    EndWait();
    if (pipeline_) {
      gst_element_set_state(pipeline_, GST_STATE_NULL);
      GstBus* bus = gst_element_get_bus(pipeline_);
      gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
      gst_object_unref(bus);
      gst_object_unref(pipeline_);
      pipeline_ = nullptr;
    }
    image_.clear();
    length_ = -1;
    played_ = playing_ = false;
    ++generation_;
  }
  bool IsOpen() const override { return pipeline_ != nullptr; }
  bool IsVideo() override {
    if (!pipeline_) return false;
    gint n = 0;
    g_object_get(pipeline_, "n-video", &n, nullptr);
    return n > 0;
  }
  std::int64_t Position() override {
    if (!pipeline_) return 0;
    gint64 p = 0;
    if (!gst_element_query_position(pipeline_, GST_FORMAT_TIME, &p) || p < 0) return 0;
    return p / kMs;
  }
  std::string ErrorText() const override { return error_; }
  void SetOnEnd(std::function<void()> onEnd) override { onEnd_ = std::move(onEnd); }
  void SetOnError(std::function<void(const std::string&)> onError) override { onError_ = std::move(onError); }
  void SetVideoSurface(VideoSurface* surface) override { surface_ = surface; }

  std::string SinkName() {
    if (!pipeline_ || gOptions.audioSink == "capture") return {};
    GstElement* sink = nullptr;
    g_object_get(pipeline_, "audio-sink", &sink, nullptr);
    if (!sink) return {};
    std::string name;
    if (GST_IS_BIN(sink)) {
      GstIterator* it = gst_bin_iterate_sinks(GST_BIN(sink));
      GValue item = G_VALUE_INIT;
      if (gst_iterator_next(it, &item) == GST_ITERATOR_OK) {
        GstElement* child = GST_ELEMENT(g_value_get_object(&item));
        if (GstElementFactory* f = gst_element_get_factory(child)) name = GST_OBJECT_NAME(f);
        g_value_unset(&item);
      }
      gst_iterator_free(it);
    } else if (GstElementFactory* f = gst_element_get_factory(sink)) {
      name = GST_OBJECT_NAME(f);
    }
    gst_object_unref(sink);
    return name;
  }

 private:
  bool Build(const char* uri) {
    pipeline_ = gst_element_factory_make("playbin", nullptr);
    if (!pipeline_) {
      error_ = "The media back end has no playbin";
      return false;
    }
    g_object_set(pipeline_, "uri", uri, nullptr);
    // Sound and video only: subtitles and visualisations have no place here.
    gint flags = 0;
    g_object_get(pipeline_, "flags", &flags, nullptr);
    flags &= ~(0x04 | 0x08);  // text, vis
    g_object_set(pipeline_, "flags", flags, nullptr);
    const bool capture = gOptions.audioSink == "capture";
    GstElement* audio = nullptr;
    if (capture) {
      GError* err = nullptr;
      audio = gst_parse_bin_from_description(
          "audioconvert ! audio/x-raw,format=S16LE ! fakesink name=capture sync=false signal-handoffs=true", TRUE,
          &err);
      if (err) g_error_free(err);
      if (audio) {
        GstElement* fake = gst_bin_get_by_name(GST_BIN(audio), "capture");
        g_signal_connect(fake, "handoff", G_CALLBACK(&GstPlayer::OnHandoff), nullptr);
        gst_object_unref(fake);
      }
    } else {
      audio = gst_element_factory_make(gOptions.audioSink.c_str(), nullptr);
    }
    if (!audio) {
      error_ = "No audio sink: " + gOptions.audioSink;
      gst_object_unref(pipeline_);
      pipeline_ = nullptr;
      return false;
    }
    g_object_set(pipeline_, "audio-sink", audio, nullptr);
    GstElement* video = gst_element_factory_make("appsink", nullptr);
    if (video) {
      GstCaps* caps = gst_caps_from_string("video/x-raw,format=BGRx");
      g_object_set(video, "caps", caps, "sync", capture ? FALSE : TRUE, "max-buffers", 2, "drop", TRUE, nullptr);
      gst_caps_unref(caps);
      GstAppSinkCallbacks callbacks{};
      callbacks.new_preroll = &GstPlayer::OnPreroll;
      callbacks.new_sample = &GstPlayer::OnSample;
      gst_app_sink_set_callbacks(GST_APP_SINK(video), &callbacks, this, nullptr);
      g_object_set(pipeline_, "video-sink", video, nullptr);
    }
    if (!image_.empty()) g_signal_connect(pipeline_, "source-setup", G_CALLBACK(&GstPlayer::OnSourceSetup), this);
    GstBus* bus = gst_element_get_bus(pipeline_);
    gst_bus_set_sync_handler(bus, &GstPlayer::OnBusMessage, this, nullptr);
    gst_object_unref(bus);
    ++generation_;
    return true;
  }

  bool Preroll() {
    const GstStateChangeReturn r = gst_element_set_state(pipeline_, GST_STATE_PAUSED);
    GstState state = GST_STATE_NULL;
    const GstStateChangeReturn done =
        r == GST_STATE_CHANGE_FAILURE ? r : gst_element_get_state(pipeline_, &state, nullptr, kPrerollSeconds * GST_SECOND);
    if (done == GST_STATE_CHANGE_FAILURE || done == GST_STATE_CHANGE_ASYNC) {
      // The state can fail before the element's error has come up through its bins; stopping
      // joins the streaming threads, so what they report has reached the handler after it.
      gst_element_set_state(pipeline_, GST_STATE_NULL);
      error_ = TakeError(done == GST_STATE_CHANGE_ASYNC ? "timed out" : "Cannot open the file");
      Close();
      return false;
    }
    const std::string late = TakeError("");
    if (!late.empty()) {
      error_ = late;
      Close();
      return false;
    }
    Length();
    return true;
  }

  // The first error the bus reported since the last take, else the fallback.
  std::string TakeError(const std::string& fallback) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string e = pendingError_.empty() ? fallback : pendingError_;
    pendingError_.clear();
    pendingGeneral_ = false;
    return e;
  }

  void StopPipeline() {
    playing_ = false;
    if (!pipeline_) return;
    gst_element_set_state(pipeline_, GST_STATE_PAUSED);
    if (image_.empty()) Seek(0);
  }

  void EndWait() {
    if (loop_) loop_->quit();
  }

  // GUI thread: what the bus said.
  void Handle(int generation, GstMessageType type, guint32 seqnum, const std::string& text) {
    if (generation != generation_ || !pipeline_) return;
    if (type == GST_MESSAGE_EOS) {
      if (!playing_) return;
      // The end of a segment an older seek started is not this play's end.
      if (image_.empty() && seqnum != seekSeqnum_.load() && seqnum != GST_SEQNUM_INVALID) return;
      playing_ = false;
      if (loop_) loop_->quit();
      if (onEnd_) onEnd_();
    } else if (type == GST_MESSAGE_ERROR) {
      if (!playing_) return;  // an open reports its own failure
      playing_ = false;
      error_ = text;
      TakeError("");
      if (loop_) loop_->quit();
      if (onError_) onError_(text);
    }
  }

  static GstBusSyncReply OnBusMessage(GstBus*, GstMessage* message, gpointer data) {
    auto* self = static_cast<GstPlayer*>(data);
    const GstMessageType type = GST_MESSAGE_TYPE(message);
    if (type != GST_MESSAGE_EOS && type != GST_MESSAGE_ERROR) return GST_BUS_DROP;
    std::string text;
    if (type == GST_MESSAGE_ERROR) {
      GError* err = nullptr;
      gst_message_parse_error(message, &err, nullptr);
      text = err && err->message ? err->message : "Media error";
      // "Internal data stream error" and the like follow from the cause another element
      // reports, from another thread and in either order: the cause is the text.
      const bool general = !err || (err->domain == GST_STREAM_ERROR && err->code == GST_STREAM_ERROR_FAILED) ||
                           (err->domain == GST_CORE_ERROR && err->code == GST_CORE_ERROR_FAILED);
      if (err) g_error_free(err);
      std::lock_guard<std::mutex> lock(self->mutex_);
      if (self->pendingError_.empty() || (self->pendingGeneral_ && !general)) {
        self->pendingError_ = text;
        self->pendingGeneral_ = general;
      }
    }
    const guint32 seqnum = gst_message_get_seqnum(message);
    const int generation = self->generation_.load();
    QMetaObject::invokeMethod(
        self, [self, generation, type, seqnum, text] { self->Handle(generation, type, seqnum, text); },
        Qt::QueuedConnection);
    return GST_BUS_DROP;
  }

  static void OnHandoff(GstElement*, GstBuffer* buffer, GstPad* pad, gpointer) {
    GstCaps* caps = gst_pad_get_current_caps(pad);
    int rate = 0, channels = 0;
    CapsFields(caps, "rate", rate, "channels", channels);
    if (caps) gst_caps_unref(caps);
    GstMapInfo map;
    if (!gst_buffer_map(buffer, &map, GST_MAP_READ)) return;
    const std::int64_t ts = GST_BUFFER_PTS_IS_VALID(buffer) ? static_cast<std::int64_t>(GST_BUFFER_PTS(buffer) / kMs) : -1;
    AddCapturedAudio(rate, channels, reinterpret_cast<const std::int16_t*>(map.data), map.size / 2, ts);
    gst_buffer_unmap(buffer, &map);
  }

  static GstFlowReturn OnPreroll(GstAppSink* sink, gpointer data) {
    static_cast<GstPlayer*>(data)->TakeFrame(gst_app_sink_pull_preroll(sink));
    return GST_FLOW_OK;
  }
  static GstFlowReturn OnSample(GstAppSink* sink, gpointer data) {
    static_cast<GstPlayer*>(data)->TakeFrame(gst_app_sink_pull_sample(sink));
    return GST_FLOW_OK;
  }

  // Streaming thread: the newest frame is copied and painted on the GUI thread.
  void TakeFrame(GstSample* sample) {
    if (!sample) return;
    GstCaps* caps = gst_sample_get_caps(sample);
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    int width = 0, height = 0;
    CapsFields(caps, "width", width, "height", height);
    GstMapInfo map;
    if (buffer && width > 0 && height > 0 && width <= 8192 && height <= 8192 && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
      const std::size_t stride = map.size / static_cast<std::size_t>(height);
      if (stride >= static_cast<std::size_t>(width) * 4) {
        auto pixels = std::make_shared<std::vector<std::uint32_t>>(static_cast<std::size_t>(width) * height);
        for (int y = 0; y < height; ++y) {
          const guint8* row = map.data + stride * static_cast<std::size_t>(y);
          for (int x = 0; x < width; ++x) {
            const guint8* p = row + 4 * x;  // B G R x
            (*pixels)[static_cast<std::size_t>(y) * width + x] = 0xff000000u | (p[2] << 16) | (p[1] << 8) | p[0];
          }
        }
        const int generation = generation_.load();
        QMetaObject::invokeMethod(
            this,
            [this, pixels, width, height, generation] {
              if (generation == generation_ && surface_) surface_->Frame(pixels->data(), width, height);
            },
            Qt::QueuedConnection);
      }
      gst_buffer_unmap(buffer, &map);
    }
    gst_sample_unref(sample);
  }

  static void OnSourceSetup(GstElement*, GstElement* source, gpointer data) {
    auto* self = static_cast<GstPlayer*>(data);
    if (!GST_IS_APP_SRC(source)) return;
    GstAppSrc* src = GST_APP_SRC(source);
    g_object_set(src, "size", static_cast<gint64>(self->image_.size()), "format", GST_FORMAT_BYTES, nullptr);
    GstBuffer* buffer = gst_buffer_new_memdup(self->image_.data(), self->image_.size());
    gst_app_src_push_buffer(src, buffer);
    gst_app_src_end_of_stream(src);
  }

  GstElement* pipeline_ = nullptr;
  std::string image_;
  std::string error_;
  std::int64_t length_ = -1;
  bool played_ = false, playing_ = false;
  std::atomic<int> generation_{0};
  std::atomic<guint32> seekSeqnum_{GST_SEQNUM_INVALID};
  std::mutex mutex_;
  std::string pendingError_;
  bool pendingGeneral_ = false;  // pendingError_ is a consequence, not the cause
  QEventLoop* loop_ = nullptr;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::function<void()> onEnd_;
  std::function<void(const std::string&)> onError_;
  VideoSurface* surface_ = nullptr;
};

}  // namespace

namespace {

// The registry's place; set on the calling thread, before GStreamer reads the environment.
void PlaceRegistry() {
  const std::string cache = CacheFolder();
  if (!cache.empty() && !std::getenv("GST_REGISTRY")) {
    std::error_code ec;
    std::filesystem::create_directories(cache, ec);
    ::setenv("GST_REGISTRY", (cache + "gstreamer-1.0-registry.bin").c_str(), 1);
  }
}

// GStreamer started and checked for the elements the players use: "" or the reason.
std::string StartGStreamer() {
  GError* err = nullptr;
  if (!gst_init_check(nullptr, nullptr, &err)) {
    std::string failure = err && err->message ? err->message : "GStreamer did not start";
    if (err) g_error_free(err);
    return failure;
  }
  for (const char* needed : {"playbin", "appsink", "fakesink", "audioconvert"})
    if (GstElementFactory* f = gst_element_factory_find(needed))
      gst_object_unref(f);
    else
      return std::string("GStreamer lacks ") + needed;
  return "";
}

}  // namespace

std::string InstallMediaBackend(const MediaOptions& options) {
  gOptions = options;
  if (!gInitialised) {
    gInitialised = true;
    PlaceRegistry();
    gInitFailure = StartGStreamer();
  }
  const std::string failure = gInitFailure;
  SetMediaPlayerFactory([failure]() -> std::unique_ptr<MediaPlayer> {
    if (!failure.empty()) return CreateFailingPlayer(failure);
    return std::make_unique<GstPlayer>();
  });
  return failure;
}

void DeferMediaBackend(const MediaOptions& options, std::function<void(const std::string&)> failed) {
  if (gInitialised) {
    InstallMediaBackend(options);
    return;
  }
  gOptions = options;
  // The environment is set now, before other threads read it.
  PlaceRegistry();
  // The registry is read (and GStreamer's libraries touched) by the first player made: a
  // session that plays nothing neither waits for it nor keeps its megabytes.
  SetMediaPlayerFactory([failed = std::move(failed)]() -> std::unique_ptr<MediaPlayer> {
    static std::once_flag once;
    std::call_once(once, [&failed] {
      if (gInitialised) return;
      gInitialised = true;
      gInitFailure = StartGStreamer();
      if (!gInitFailure.empty() && failed) failed(gInitFailure);
    });
    if (!gInitFailure.empty()) return CreateFailingPlayer(gInitFailure);
    return std::make_unique<GstPlayer>();
  });
}

std::string ChosenAudioSink(MediaPlayer& player) {
  if (auto* p = dynamic_cast<GstPlayer*>(&player)) return p->SinkName();
  return {};
}

}  // namespace plat
