// Body of the HTML importer's fuzz target, shared with the unit test that replays its seeds:
// any bytes taken as a document's lines and converted by ConvertHtml2VrnRoutine against the
// small fixture version of the link-parser target (the standard versification, the default
// tables). False where a fuzzer should stop: an exception, or a result line that still holds
// a line end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "editor/importer/html2vrn.h"
#include "hypertext_fuzz.h"

namespace htmlfuzz {

// Lines as a file load gives them: CR LF or LF ends a line.
inline TStringList SplitLines(const std::string& bytes) {
  TStringList lines;
  std::string cur;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n') {
      if (!cur.empty() && cur.back() == '\r') cur.pop_back();
      lines.push_back(std::move(cur));
      cur.clear();
    } else {
      cur.push_back(bytes[i]);
    }
  }
  if (!cur.empty()) lines.push_back(std::move(cur));
  return lines;
}

inline TStringList SourceLines(const std::uint8_t* data, std::size_t size) {
  return SplitLines(std::string(reinterpret_cast<const char*>(data), size));
}

inline bool ConvertArbitrary(const std::uint8_t* data, std::size_t size) {
  htfuzz::MakeWorld(false);
  gUserDataPath = catfuzz::Folder();
  TStringList lines = SourceLines(data, size);
  TStringList problems;
  bool fine = true;
  try {
    ConvertHtml2VrnRoutine(lines, problems, gMainVersion);
    for (const std::string& line : lines)
      if (line.find_first_of("\r\n") != std::string::npos) fine = false;
  } catch (...) {
    fine = false;
  }
  htfuzz::ClearWorld();
  return fine;
}

}  // namespace htmlfuzz
