// libFuzzer target for the desktop reader (EnvDeskTopLoad and EnvLoad over a "*.Usr" file):
// by default against a manager that keeps the blocks it is given; with VRN_DESKTOP_FUZZ=real
// into the program's own main window and child-window manager offscreen.
// Seeds: tests/data/desktop-corpus/.
#include "desktop_fuzz_real.h"

namespace {

bool RealManager() {
  static const bool real = [] {
    const char* mode = getenv("VRN_DESKTOP_FUZZ");
    return mode != nullptr && std::string(mode) == "real";
  }();
  return real;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (desktopfuzz::PrivateRoot().empty()) return 0;
  bool ok = false;
  if (RealManager()) {
    desktopfuzz::EnsureApplication();
    ok = desktopfuzz::LoadDesktopReal(data, size, desktopfuzz::PrivateRoot());
  } else {
    ok = desktopfuzz::LoadDesktop(data, size, desktopfuzz::PrivateRoot());
  }
  if (!ok) __builtin_trap();
  return 0;
}
