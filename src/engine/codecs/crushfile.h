// Crushed files: a source compressed as one continuous crush stream, cut into records of a
// 16-bit little-endian length followed by that many bytes (one record per 30,720-byte block
// of the source), and the System Tools job that crushes the bitmaps of a folder.
#pragma once

#include <cstddef>
#include <string>

inline constexpr int kCrushFileBlock = 30720;   // source bytes per record
inline constexpr int kCrushFileBuffer = 61440;  // room for one compressed block

// Crushes source into target and deletes the source. The target is written as a temp file in
// its folder, verified by expanding it and comparing with the source, and only then renamed
// over the old target; it gets the source's modification time. On any failure the temp file
// is removed and source and old target stay. An empty source gives an empty target.
bool CrushFile(const std::string& source, const std::string& target);
// Expands a crushed file into target (written atomically); the source stays. False for an
// unreadable or damaged file.
bool ExpandCrushedFile(const std::string& source, const std::string& target);

// Expands a crushed file in memory; false for an unreadable or damaged file and for one that
// expands to more than maxBytes.
bool ExpandCrushedBytes(const std::string& source, std::string& bytes, std::size_t maxBytes);

// Where CompressImages reports; the System Tools form supplies its log.
class TCrushLog {
 public:
  virtual ~TCrushLog() = default;
  virtual void Log(const std::string& text, bool isError) = 0;
  // The file being crushed; a log line unless the log shows it on a status line.
  virtual void Status(const std::string& text) { Log(text, false); }
};

// Crushes every "*.BMP" file (any letter case) of the folder into the same name with the
// extension "VRN". Stops at the first failure ("Conversion failed for <path>", false).
bool CompressImages(const std::string& folder, TCrushLog& log);
