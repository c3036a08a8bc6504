// libFuzzer target: arbitrary bytes through the audio control file's reader; what it accepts
// holds one value per verse (and at most the spare one), none below 0.
// Seeds: tests/data/audio_control-corpus/.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/codecs/audiocontrol.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::int16_t> values;
  const bool ok = DecodeAudioControl(std::string(reinterpret_cast<const char*>(data), size), values);
  if (!ok && !values.empty()) __builtin_trap();
  if (ok) {
    if (values.size() < kAudioControlVerses || values.size() > kAudioControlValues) __builtin_trap();
    for (int i = 0; i < kAudioControlVerses; ++i)
      if (values[static_cast<std::size_t>(i)] < 0) __builtin_trap();
  }
  return 0;
}
