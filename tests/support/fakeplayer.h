// A media back end that plays nothing and records what it was asked, for the tests of the
// audio unit's rules and of the windows that play (a sound ends only when the test says so): every player logs "open <path>", "image <bytes>", "play <from> <to>",
// "stop" and "close" into one list, and answers with the length and failures a test sets.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/media.h"

namespace vrntest {

struct FakeMedia {
  std::vector<std::string> log;
  std::vector<std::string> images;      // the bytes of each image opened
  std::map<std::string, std::int64_t> lengths;  // by path; 1000 otherwise
  std::string failOpen, failPlay;       // the error text an open or a play answers, once set
  std::function<void()> onEnd;          // the last player's end, for a test to say the sound ended

  FakeMedia();
  // The sound of the last player made has ended, as the back end would tell it.
  void End() {
    if (onEnd) onEnd();
  }
  ~FakeMedia() { plat::SetMediaPlayerFactory(nullptr); }
};

class FakePlayer final : public plat::MediaPlayer {
 public:
  explicit FakePlayer(FakeMedia& media) : m_(media) {}
  bool Open(const std::string& path) override {
    m_.log.push_back("open " + path);
    open_ = m_.failOpen.empty();
    error_ = m_.failOpen;
    const auto it = m_.lengths.find(path);
    length_ = it == m_.lengths.end() ? 1000 : it->second;
    return open_;
  }
  bool OpenImage(const std::string& bytes) override {
    m_.log.push_back("image " + std::to_string(bytes.size()));
    m_.images.push_back(bytes);
    open_ = true;
    error_.clear();
    return true;
  }
  std::int64_t Length() override { return open_ ? length_ : -1; }
  bool Play(std::int64_t from, std::int64_t to, bool) override {
    m_.log.push_back("play " + std::to_string(from) + " " + std::to_string(to));
    error_ = open_ ? m_.failPlay : "not open";
    return error_.empty();
  }
  bool Pause() override { return open_; }
  bool Resume() override { return open_; }
  bool Seek(std::int64_t) override { return open_; }
  bool Stop() override {
    if (open_) m_.log.push_back("stop");
    return true;
  }
  void Close() override {
    if (open_) m_.log.push_back("close");
    open_ = false;
  }
  bool IsOpen() const override { return open_; }
  bool IsVideo() override { return false; }
  std::int64_t Position() override { return 0; }
  std::string ErrorText() const override { return error_; }
  void SetOnEnd(std::function<void()> end) override { m_.onEnd = std::move(end); }
  void SetOnError(std::function<void(const std::string&)>) override {}
  void SetVideoSurface(plat::VideoSurface*) override {}

 private:
  FakeMedia& m_;
  bool open_ = false;
  std::int64_t length_ = -1;
  std::string error_;
};

inline FakeMedia::FakeMedia() {
  plat::SetMediaPlayerFactory([this] { return std::make_unique<FakePlayer>(*this); });
}

}  // namespace vrntest
