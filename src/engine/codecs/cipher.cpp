#include "engine/codecs/cipher.h"

#include <algorithm>

std::uint32_t gRandomState = kRandomStartValue;

void InitialRandom() { gRandomState = kRandomStartValue; }

std::uint8_t RandomNumber() {
  gRandomState *= kRandomMultiplier;
  return static_cast<std::uint8_t>((gRandomState >> 11) & 0xFF);
}

void SetRandomSeed(int k) {
  gRandomState = kRandomStartValue;
  for (int i = 0; i <= k; ++i) RandomNumber();
}

namespace {
void XorWithGenerator(std::uint8_t* bytes, int n) {
  for (int i = 0; i < n; ++i) bytes[i] ^= RandomNumber();
}
}  // namespace

void EncryptBlock(void* buffer, int n) {
  if (n <= 0) return;
  auto* bytes = static_cast<std::uint8_t*>(buffer);
  std::reverse(bytes, bytes + n);
  XorWithGenerator(bytes, n);
}

void DecryptBlock(void* buffer, int n) {
  if (n <= 0) return;
  auto* bytes = static_cast<std::uint8_t*>(buffer);
  XorWithGenerator(bytes, n);
  std::reverse(bytes, bytes + n);
}

void EncryptAudioRecord(void* record, int bytes) {
  if (bytes < 2) return;
  auto* b = static_cast<std::uint8_t*>(record);
  SetRandomSeed(b[0]);
  EncryptBlock(b + 2, bytes - 2);
}

void DecryptAudioRecord(void* record, int bytes) {
  if (bytes < 2) return;
  auto* b = static_cast<std::uint8_t*>(record);
  SetRandomSeed(b[0]);
  DecryptBlock(b + 2, bytes - 2);
}
