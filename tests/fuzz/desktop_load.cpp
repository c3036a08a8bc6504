// libFuzzer target for the desktop reader (EnvDeskTopLoad and EnvLoad over a "*.Usr" file):
// by default against a manager that keeps the blocks it is given; with VRN_DESKTOP_FUZZ=real
// into the program's own main window and child-window manager offscreen.
// Seeds: tests/data/desktop-corpus/.
#include <stdlib.h>

#include <QtWidgets/QApplication>

#include <memory>

#include "desktop_fuzz_real.h"

namespace {

// A private tree for the whole run; HOME and XDG point into it so the trash and every file
// the load writes stay inside it.
const std::string& Root() {
  static const std::string root = [] {
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/desktop-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return std::string();
    const std::string r = pattern + "/";
    setenv("HOME", (r + "home").c_str(), 1);
    setenv("XDG_DATA_HOME", (r + "home/.local/share").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (r + "home/.config").c_str(), 1);
    return r;
  }();
  return root;
}

bool RealManager() {
  static const bool real = [] {
    const char* mode = getenv("VRN_DESKTOP_FUZZ");
    return mode != nullptr && std::string(mode) == "real";
  }();
  return real;
}

// The application the real manager's windows need, offscreen, made once for the run.
void EnsureApplication() {
  static std::unique_ptr<QApplication> app;
  if (app) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "desktop_load";
  static char* argv[] = {name, nullptr};
  app = std::make_unique<QApplication>(argc, argv);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (Root().empty()) return 0;
  bool ok = false;
  if (RealManager()) {
    EnsureApplication();
    ok = desktopfuzz::LoadDesktopReal(data, size, Root());
  } else {
    ok = desktopfuzz::LoadDesktop(data, size, Root());
  }
  if (!ok) __builtin_trap();
  return 0;
}
