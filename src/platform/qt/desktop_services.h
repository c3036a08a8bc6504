// The desktop session's services behind the foundation's hooks (platform/hooks_ext.h).
#pragma once

#include "platform/hooks_ext.h"

namespace plat {

// Opens documents and folders with xdg-open, the path as its one argument.
class XdgDocumentOpener final : public DocumentOpener {
 public:
  bool Open(const std::string& path) override;
};

// Asks the accessibility bus whether a screen reader is running; false without a session
// bus or without the accessibility service. Never starts the service.
class AccessibilityBusProbe final : public ScreenReaderProbe {
 public:
  bool ScreenReaderRunning() override;
};

}  // namespace plat
