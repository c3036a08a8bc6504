// The media back end over GStreamer: playbin for files and sound images, the sound card or the
// capture sink for sound, an appsink whose frames a VideoSurface paints for video.
#pragma once

#include <functional>
#include <string>

#include "platform/media.h"

namespace plat {

// Initialises GStreamer once (its registry in $XDG_CACHE_HOME/vorlan-bible/) and makes it the
// back end of CreateMediaPlayer with these options. "" when ready, else the reason, which
// every player's open then answers. A second call only changes the options.
std::string InstallMediaBackend(const MediaOptions& options = {});
// The same, started by the first player made (on its thread) rather than now; `failed` is
// told the reason once when that start fails.
void DeferMediaBackend(const MediaOptions& options = {}, std::function<void(const std::string&)> failed = {});

// The element the sound card sink of a prerolled player settled on ("pulsesink", "alsasink",
// "fakesink" when it found no device); "" for the capture sink or when unknown.
std::string ChosenAudioSink(MediaPlayer& player);

}  // namespace plat
