// libFuzzer target for the desktop reader (EnvDeskTopLoad and EnvLoad over a "*.Usr" file).
// Seeds: tests/data/desktop-corpus/.
#include <stdlib.h>

#include "desktop_fuzz.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (Root().empty()) return 0;
  if (!desktopfuzz::LoadDesktop(data, size, Root())) __builtin_trap();
  return 0;
}
