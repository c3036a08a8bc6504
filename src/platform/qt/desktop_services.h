// The desktop session's services behind the foundation's hooks (platform/hooks_ext.h).
#pragma once

#include "platform/hooks_ext.h"

namespace plat {

// Opens documents and folders with xdg-open, the path as its one argument. xdg-open ends at
// once when it has handed the path over, or fails (no program for it, the program failing):
// Open waits a few seconds for that answer. One that keeps running (a browser it started in
// the foreground) is left to run, and counts as opened.
class XdgDocumentOpener final : public DocumentOpener {
 public:
  bool Open(const std::string& path) override;
  std::string ErrorText() const override { return error_; }

 private:
  std::string error_;
};

// Asks the accessibility bus whether a screen reader is running; false without a session
// bus or without the accessibility service. Never starts the service.
class AccessibilityBusProbe final : public ScreenReaderProbe {
 public:
  bool ScreenReaderRunning() override;
};

}  // namespace plat
