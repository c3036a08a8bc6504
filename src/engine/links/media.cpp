#include "engine/links/media.h"

#include <array>
#include <string_view>


namespace {
struct MediaKind {
  std::string_view Extension;
  std::uint8_t Kind;
};
constexpr std::array<MediaKind, 6> kMediaKinds{{
    {".avi", 3}, {".jpg", 1}, {".mpg", 2}, {".mp3", 2}, {".vrn", 1}, {".wav", 2}}};

bool SameWithoutCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto low = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
    if (low(static_cast<unsigned char>(a[i])) != low(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}
}  // namespace

std::uint8_t MultiMediaType(const std::string& name) {
  const std::string text = !name.empty() && name[0] == '.' ? name : "." + name;
  for (const MediaKind& m : kMediaKinds)
    if (SameWithoutCase(text, m.Extension)) return m.Kind;
  return 0;
}

TNoteType GetMultiMediaNoteType(const std::string& name) {
  switch (MultiMediaType(name)) {
    case 1: return 3;
    case 2: {
      // Only wave files go to the sound player ("wav", ".WAV"): the extension text is part of
      // ".wav"; other sounds need the media player.
      const std::string_view wav = ".wav";
      for (std::size_t i = 0; i + name.size() <= wav.size(); ++i)
        if (SameWithoutCase(wav.substr(i, name.size()), name)) return 7;
      return 6;
    }
    case 3: return 6;
    default: return 12;
  }
}
