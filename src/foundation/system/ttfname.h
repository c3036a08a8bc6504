// The full name of a TrueType font, read from the font file's "name" table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The US-English Windows full name (platform 3, language 0x0409, name id 4) in the program's
// code page ("?" for a character it lacks); empty when the file is no readable font or lacks
// the name. Every offset, count and length is checked against the file; never raises.
std::string GetTTFName(const std::string& path);
// The same over a font held in memory.
std::string GetTTFNameFromBytes(const std::uint8_t* data, std::size_t size);

std::uint32_t Reverse(std::uint32_t value);
std::uint16_t ReverseWord(std::uint16_t value);
// Swaps the two bytes of every 16-bit unit of the buffer in place.
void Wide2String(void* buffer, std::size_t byteCount);
