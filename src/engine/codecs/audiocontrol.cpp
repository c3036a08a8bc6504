#include "engine/codecs/audiocontrol.h"

#include "engine/codecs/cipher.h"

std::string EncodeAudioControl(const std::vector<std::int16_t>& values) {
  std::string bytes;
  bytes.reserve(values.size() * 2);
  for (std::int16_t v : values) {
    const auto u = static_cast<std::uint16_t>(v);
    bytes += static_cast<char>(u & 0xFF);
    bytes += static_cast<char>(u >> 8);
  }
  EncryptAudioRecord(bytes.data(), static_cast<int>(bytes.size()));
  return bytes;
}

bool DecodeAudioControl(const std::string& bytes, std::vector<std::int16_t>& values) {
  values.clear();
  const std::size_t count = bytes.size() / 2;
  if (count < kAudioControlVerses || count > kAudioControlValues) return false;
  std::string plain = bytes.substr(0, count * 2);
  DecryptAudioRecord(plain.data(), static_cast<int>(plain.size()));
  values.resize(count);
  for (std::size_t i = 0; i < count; ++i)
    values[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(plain[2 * i]) |
                                          (static_cast<std::uint8_t>(plain[2 * i + 1]) << 8));
  for (int i = 0; i < kAudioControlVerses; ++i)
    if (values[static_cast<std::size_t>(i)] < 0) {
      values.clear();
      return false;
    }
  return true;
}
