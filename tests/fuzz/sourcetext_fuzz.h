// Body of the source-text fuzz target, shared with the unit test that replays its seeds.
// Input: the document's bytes; their first byte also picks the version's code page. Answers
// false where a fuzzer should stop with a crash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "editor/importer/sourcetext.h"

namespace sourcetextfuzz {

inline bool Decode(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return true;
  static const int kCodePages[] = {1252, 1251, 1253, 1255, 437, 874, 932};
  const int codePage = kCodePages[data[0] % (sizeof kCodePages / sizeof kCodePages[0])];
  importer::TSourceText text;
  std::string failure;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (!importer::DecodeSourceText(bytes, codePage, "fuzz.html", text, failure))
    return !failure.empty() && text.Lines.empty();
  if (!failure.empty()) return false;
  std::size_t length = 0;
  for (const std::string& line : text.Lines) {
    if (line.find('\n') != std::string::npos) return false;
    length += line.size();
  }
  // Every reported reference stands in the text; the reports stay within their bound.
  for (const std::string& ref : text.Unmapped) {
    bool found = false;
    for (const std::string& line : text.Lines) found = found || line.find(ref) != std::string::npos;
    if (!found) return false;
  }
  if (text.Problems.size() > 2 * (importer::kMaxCharacterReports + 1)) return false;
  return length <= size * 12 + 16;  // a character becomes at most one reference
}

}  // namespace sourcetextfuzz
