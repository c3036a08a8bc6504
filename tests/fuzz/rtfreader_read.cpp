// libFuzzer target for the rich-text reader. Seeds: tests/data/rtf
// Any bytes: the reader stays within its limits, every character is one UTF-16 unit outside
// the surrogates, the document's length is the sum of its paragraphs, and what the writer
// makes of the document reads back to the same text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/rtfreader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  plat::rtf::Limits limits;
  limits.maxLength = 4096;
  limits.maxDepth = 32;
  const auto result = plat::rtf::Read(std::string_view(reinterpret_cast<const char*>(data), size), limits);
  if (!result.ok) return 0;
  const auto& doc = result.document;
  if (doc.paragraphs.empty() || doc.paragraphs.back().ended) __builtin_trap();
  const std::u16string text = doc.text();
  if (text.size() != doc.length() || text.size() > limits.maxLength) __builtin_trap();
  for (char16_t c : text)
    if (c >= 0xD800 && c <= 0xDFFF) __builtin_trap();
  const auto again = plat::rtf::Read(plat::rtf::Write(doc), limits);
  if (!again.ok || again.document.text() != text) __builtin_trap();
  return 0;
}
