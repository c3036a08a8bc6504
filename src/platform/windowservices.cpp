#include "platform/windowservices.h"

#include <cerrno>
#include <map>
#include <vector>

#include "platform/hooks.h"

namespace plat {
namespace {

// System device-capability indexes the default answers.
constexpr int kTechnology = 2, kHorzSize = 4, kVertSize = 6, kHorzRes = 8, kVertRes = 10, kBitsPixel = 12,
              kPlanes = 14, kNumColors = 24, kRasterCaps = 38, kLogPixelsX = 88, kLogPixelsY = 90,
              kDesktopVertRes = 117, kDesktopHorzRes = 118;
constexpr std::intptr_t kScreenDC = 1;

class DefaultWindows final : public WindowServices {
 public:
  bool IsWindow(std::intptr_t) override { return false; }
  bool BringToTop(std::intptr_t) override { return Refuse(false); }
  std::intptr_t Send(std::intptr_t, unsigned, std::intptr_t, std::intptr_t) override { return Refuse(0); }
  bool Post(std::intptr_t, unsigned, std::intptr_t, std::intptr_t) override { return Refuse(false); }
  bool KeyEvent(int, bool) override { return false; }
  bool KeysInto(std::intptr_t, const std::vector<KeyStroke>&) override { return Refuse(false); }
  bool CursorPos(int&, int&) override {
    errno = ENODEV;
    return false;
  }
  // A display without a style: the common 16-pixel scroll bar.
  int ScrollBarWidth() override { return 16; }

 private:
  template <typename T>
  static T Refuse(T answer) {
    errno = EBADF;
    return answer;
  }
};

class DefaultCaret final : public CaretServices {
 public:
  bool Create(std::intptr_t, std::intptr_t, int, int) override {
    errno = EBADF;
    return false;
  }
  bool Show(std::intptr_t) override { return false; }
  bool Destroy() override { return false; }
};

// One screen context; its caps are those of a 96-dpi true-colour display of the screen hook's size.
class DefaultDeviceContexts final : public DeviceContexts {
 public:
  std::intptr_t GetDC(std::intptr_t window) override {
    if (window != 0) {
      errno = EBADF;
      return 0;
    }
    ++open_;
    return kScreenDC;
  }
  bool ReleaseDC(std::intptr_t window, std::intptr_t dc) override {
    if (window != 0 || dc != kScreenDC || open_ == 0) {
      errno = EINVAL;
      return false;
    }
    --open_;
    return true;
  }
  bool IsDC(std::intptr_t dc) override { return dc == kScreenDC && open_ > 0; }
  int DeviceCaps(std::intptr_t dc, int index) override {
    if (!IsDC(dc)) {
      errno = EBADF;
      return 0;
    }
    const int w = hooks().screen->Width(), h = hooks().screen->Height();
    switch (index) {
      case kTechnology:
        return 1;  // raster display
      case kHorzSize:
        return w * 254 / 960;  // millimetres at 96 dpi
      case kVertSize:
        return h * 254 / 960;
      case kHorzRes:
      case kDesktopHorzRes:
        return w;
      case kVertRes:
      case kDesktopVertRes:
        return h;
      case kBitsPixel:
        return 32;
      case kPlanes:
        return 1;
      case kNumColors:
        return -1;
      case kRasterCaps:
        return 0x7E99;  // the usual display raster caps, without the palette bit 0x100
      case kLogPixelsX:
      case kLogPixelsY:
        return 96;
      default:
        return 0;
    }
  }
  bool SelectFont(std::intptr_t dc, const std::string&, int, int, int) override { return IsDC(dc); }
  bool TextMetrics(std::intptr_t dc, TextMetric&) override {
    errno = IsDC(dc) ? ENODEV : EBADF;
    return false;
  }

 private:
  int open_ = 0;
};

class DefaultImages final : public ImageServices {
 public:
  std::intptr_t Load(const std::string&, bool, int, int) override {
    errno = ENODEV;
    return 0;
  }
  bool Size(std::intptr_t, int&, int&) override { return false; }
  bool Delete(std::intptr_t) override { return false; }
};

DefaultWindows gDefWindows;
DefaultCaret gDefCaret;
DefaultDeviceContexts gDefDCs;
DefaultImages gDefImages;

WindowServiceSet MakeDefaults() { return {&gDefWindows, &gDefCaret, &gDefDCs, &gDefImages}; }

constexpr unsigned kFirstFormat = 0xC000, kLastFormat = 0xFFFF;

std::string FoldAscii(const std::string& s) {
  std::string out = s;
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

struct FormatTable {
  std::map<std::string, unsigned> byName;  // folded name -> number
  std::vector<std::string> names;          // number - kFirstFormat -> name as first registered
};

FormatTable& Formats() {
  static FormatTable table;
  return table;
}

}  // namespace

WindowServiceSet& windowServices() {
  static WindowServiceSet set = MakeDefaults();
  return set;
}

void ResetWindowServices() { windowServices() = MakeDefaults(); }

unsigned RegisterClipboardFormat(const std::string& name) {
  if (name.empty()) {
    errno = EINVAL;
    return 0;
  }
  FormatTable& t = Formats();
  const std::string key = FoldAscii(name);
  if (auto it = t.byName.find(key); it != t.byName.end()) return it->second;
  if (t.names.size() > kLastFormat - kFirstFormat) {
    errno = ENOSPC;
    return 0;
  }
  const unsigned format = kFirstFormat + static_cast<unsigned>(t.names.size());
  t.names.push_back(name);
  t.byName.emplace(key, format);
  return format;
}

std::string ClipboardFormatName(unsigned format) {
  const FormatTable& t = Formats();
  if (format < kFirstFormat || format - kFirstFormat >= t.names.size()) return "";
  return t.names[format - kFirstFormat];
}

}  // namespace plat
