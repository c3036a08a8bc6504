// The audio Bible's control file: one 16-bit little-endian signed value per verse of the
// standard versification and one spare, value v - 1 belonging to verse v. The value of a
// chapter's first verse is that verse's start in the chapter's sound file (value 0 is the
// lead-in of Genesis 1:1); every other value is the length of the verse before it. Value 0 is
// stored plain and its low byte seeds the record cipher that enciphers the rest; the spare
// value 31102 is written 0 and never read. docs/FORMATS.md has the layout.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kAudioControlValues = 31103;
inline constexpr int kAudioControlBytes = 2 * kAudioControlValues;  // 62206
// The values a reader needs: one per verse.
inline constexpr int kAudioControlVerses = 31102;

// The value of verse v (1 .. 31102).
constexpr int AudioControlIndex(int verse) { return verse - 1; }

// The file's bytes for the values (kAudioControlValues of them).
std::string EncodeAudioControl(const std::vector<std::int16_t>& values);
// The values of a file's bytes. False when it holds fewer than kAudioControlVerses or more than
// kAudioControlValues values, or a verse's value deciphers below 0.
bool DecodeAudioControl(const std::string& bytes, std::vector<std::int16_t>& values);
