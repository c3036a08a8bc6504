// libFuzzer target for the font archive reader (FontLoad over "Fonts.Win").
// Seeds: tests/data/fontswin-corpus/.
#include <stdlib.h>

#include "fontswin_fuzz.h"
#include "platform/fontregistry.h"

namespace {

// A private tree for the whole run; HOME and XDG point into it so no font link or registry
// value reaches the real user.
const std::string& Root() {
  static const std::string root = [] {
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/fontswin-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return std::string();
    const std::string r = pattern + "/";
    setenv("HOME", (r + "home").c_str(), 1);
    setenv("XDG_DATA_HOME", (r + "home/.local/share").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (r + "home/.config").c_str(), 1);
    plat::SetFontCacheTool(r + "no-font-cache-tool");
    return r;
  }();
  return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (Root().empty()) return 0;
  if (!fontswinfuzz::InstallArchive(data, size, Root())) __builtin_trap();
  return 0;
}
