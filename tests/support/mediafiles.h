// Sound and video files for the media tests, encoded by GStreamer pipelines from our own WAV
// files and test pictures, so no sample file is kept or fetched.
#pragma once

#include <gst/gst.h>

#include <string>

namespace vrntest {

// Runs a gst-launch style pipeline to its end; "" on success, else the reason.
inline std::string RunPipeline(const std::string& description) {
  GError* err = nullptr;
  GstElement* pipeline = gst_parse_launch(description.c_str(), &err);
  if (!pipeline) {
    std::string why = err ? err->message : "cannot parse";
    if (err) g_error_free(err);
    return why;
  }
  if (err) g_error_free(err);
  gst_element_set_state(pipeline, GST_STATE_PLAYING);
  GstBus* bus = gst_element_get_bus(pipeline);
  GstMessage* m = gst_bus_timed_pop_filtered(bus, 60 * GST_SECOND,
                                             static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
  std::string why;
  if (!m) {
    why = "timed out";
  } else if (GST_MESSAGE_TYPE(m) == GST_MESSAGE_ERROR) {
    GError* e = nullptr;
    gst_message_parse_error(m, &e, nullptr);
    why = e ? e->message : "error";
    if (e) g_error_free(e);
  }
  if (m) gst_message_unref(m);
  gst_object_unref(bus);
  gst_element_set_state(pipeline, GST_STATE_NULL);
  gst_object_unref(pipeline);
  return why;
}

// A WAV file encoded as "ogg" (Vorbis) or "mp3".
inline std::string EncodeSound(const std::string& wav, const std::string& out, const std::string& kind) {
  const std::string encoder = kind == "ogg" ? "vorbisenc ! oggmux" : "lamemp3enc ! xingmux ! id3v2mux";
  return RunPipeline("filesrc location=\"" + wav + "\" ! wavparse ! audioconvert ! audioresample ! audio/x-raw,rate=44100 ! " + encoder +
                     " ! filesink location=\"" + out + "\"");
}

// Ten frames of 160 x 120 test picture at 25 per second: "avi" (Motion JPEG) or "mpg"
// (MPEG-1 video in an MPEG-1 system stream). The MPEG-1 encoder is mjpegtools' (format 0):
// libav's refuses every frame rate in Debian 12's gstreamer1.0-libav 1.22.0.
inline std::string EncodeVideo(const std::string& out, const std::string& kind) {
  const std::string source = "videotestsrc num-buffers=10 ! video/x-raw,format=I420,width=160,height=120,framerate=25/1 ! ";
  const std::string tail = kind == "avi" ? "jpegenc ! avimux" : "mpeg2enc format=0 ! mpegvideoparse ! avmux_mpeg";
  return RunPipeline(source + tail + " ! filesink location=\"" + out + "\"");
}

}  // namespace vrntest
