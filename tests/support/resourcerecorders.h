// Recorders for the launcher of link targets and the media, sound and text-viewer hooks of
// the module resource routines. Each installs itself for its lifetime and puts the default
// back after.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/links/mediahooks.h"
#include "platform/launcher.h"

namespace vrntest {

// Remembers every argument vector; starts nothing.
class RecordingLauncher : public plat::Launcher {
 public:
  std::vector<std::vector<std::string>> runs;
  RecordingLauncher() { plat::launcher() = this; }
  ~RecordingLauncher() override { plat::ResetLauncher(); }
  bool Run(const std::vector<std::string>& argv) override {
    runs.push_back(argv);
    return true;
  }
};

struct RecordingMedia {
  std::vector<std::pair<std::string, std::string>> shown;  // path, title
  std::vector<std::string> played;
  std::vector<TTextViewerRequest> texts;
  int closes = 0;
  bool playerTakes = true;   // the sound player's answer
  bool playerThrows = false; // the sound player fails with an exception

  RecordingMedia() {
    TMediaHooks& h = MediaHooks();
    h.MultiMediaFormInit = [this](const std::string& path, const std::string& title) {
      shown.emplace_back(path, title);
    };
    h.MultiMediaClose = [this] { ++closes; };
    h.AsyncSoundPlayer = [this](const std::string& path) {
      if (playerThrows) throw std::runtime_error("bad wave");
      played.push_back(path);
      return playerTakes;
    };
    h.ShowText = [this](const TTextViewerRequest& r) { texts.push_back(r); };
  }
  ~RecordingMedia() { ResetMediaHooks(); }
  RecordingMedia(const RecordingMedia&) = delete;
  RecordingMedia& operator=(const RecordingMedia&) = delete;
};

}  // namespace vrntest
