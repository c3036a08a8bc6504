// The record cipher of the audio control file and of old enciphered module headers:
// a multiplicative generator XORed over the record after its byte order is reversed.
//
// This is obfuscation only. The two generator constants are a format constant shared by
// the module compiler's writer and the audio player's reader; nothing secret may rely on
// them, and they must not become settings (a changed pair makes existing files unreadable).
#pragma once

#include <cstdint>

// Generator constants: an odd start value and a multiplier = 5 (mod 8), so the state stays
// odd (never 0) and runs through a cycle of 2^30 values.
inline constexpr std::uint32_t kRandomStartValue = 0x5A3C96E1u;
inline constexpr std::uint32_t kRandomMultiplier = 0x41C64E6Du;

extern std::uint32_t gRandomState;  // shared generator state; InitialRandom resets it

void InitialRandom();
// state := state * multiplier (mod 2^32); answers bits 11..18 of the new state.
std::uint8_t RandomNumber();
// state := start value, then k + 1 draws (none for k < 0).
void SetRandomSeed(int k);
// Reverses the n bytes, then XORs them in order with successive RandomNumber values.
void EncryptBlock(void* buffer, int n);
// XORs the n bytes in order with successive RandomNumber values, then reverses them.
void DecryptBlock(void* buffer, int n);

// A record of the audio Bible control file: 16-bit words, word 0 a plain header whose low
// byte k seeds the generator, the bytes from word 1 on enciphered after SetRandomSeed(k).
// A record shorter than its header word is left as it is.
void EncryptAudioRecord(void* record, int bytes);
void DecryptAudioRecord(void* record, int bytes);
