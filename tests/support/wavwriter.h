// Writes PCM wave files: the tests' chapter recordings and pronunciations, and the program's
// two test sounds (tools/mkwav). Needs nothing of the test framework.
#pragma once

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace vrntest {

// The bytes of a PCM wave file: 8-bit samples are unsigned (0..255), 16-bit signed; the
// samples are interleaved when channels > 1.
inline std::string WavImage(const std::vector<std::int32_t>& samples, int rate, int channels, int bits) {
  const int bytesPerSample = bits / 8;
  const std::uint32_t data = static_cast<std::uint32_t>(samples.size() * bytesPerSample);
  std::string out;
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  auto u16 = [&](std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
  };
  out += "RIFF";
  u32(36 + data);
  out += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(static_cast<std::uint32_t>(channels));
  u32(static_cast<std::uint32_t>(rate));
  u32(static_cast<std::uint32_t>(rate * channels * bytesPerSample));
  u16(static_cast<std::uint32_t>(channels * bytesPerSample));
  u16(static_cast<std::uint32_t>(bits));
  out += "data";
  u32(data);
  for (std::int32_t s : samples) {
    if (bits == 8)
      out += static_cast<char>(static_cast<std::uint8_t>(s));
    else
      u16(static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(s))));
  }
  return out;
}

inline bool WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// 16-bit mono at `rate`: each run of `count` frames holding `value`.
struct WavRun {
  std::int32_t value;
  std::int64_t count;
};
inline std::string WavOfRuns(const std::vector<WavRun>& runs, int rate) {
  std::vector<std::int32_t> samples;
  for (const WavRun& r : runs) samples.insert(samples.end(), static_cast<std::size_t>(r.count), r.value);
  return WavImage(samples, rate, 1, 16);
}

// A pronunciation file (.Wds): n, a spare word, n entries (entry number, byte length), then
// each sound's bytes; `declared` overrides n.
inline std::string WdsImage(const std::vector<std::pair<std::int16_t, std::string>>& sounds, int declared = -1) {
  std::string out;
  auto u16 = [&](std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
  };
  u16(declared < 0 ? static_cast<std::uint32_t>(sounds.size()) : static_cast<std::uint32_t>(declared));
  u16(0x1234);
  for (const auto& [entry, bytes] : sounds) {
    u16(static_cast<std::uint16_t>(entry));
    u16(static_cast<std::uint32_t>(bytes.size()));
  }
  for (const auto& s : sounds) out += s.second;
  return out;
}

// The standard test sound: 1 s of 440 Hz, 8-bit mono at 11025 Hz.
inline std::string StandardTestSound() {
  std::vector<std::int32_t> s;
  for (int i = 0; i < 11025; ++i) s.push_back(128 + static_cast<int>(std::lround(100 * std::sin(2 * M_PI * 440 * i / 11025.0))));
  return WavImage(s, 11025, 1, 8);
}

// The DSP test sound: 1 s sweep from 200 Hz to 4000 Hz, 16-bit stereo at 44100 Hz, the right
// channel half as loud.
inline std::string DspTestSound() {
  std::vector<std::int32_t> s;
  double phase = 0;
  for (int i = 0; i < 44100; ++i) {
    const double f = 200 + 3800.0 * i / 44100.0;
    phase += 2 * M_PI * f / 44100.0;
    const int v = static_cast<int>(std::lround(12000 * std::sin(phase)));
    s.push_back(v);
    s.push_back(v / 2);
  }
  return WavImage(s, 44100, 2, 16);
}

}  // namespace vrntest
