// The block expander of crushed pictures and module files: records of a 16-bit little-endian
// length and that many bytes of one continuous crush stream.
#pragma once

#include <string>

// Room of one expanded block; a block that fills it is refused (message 137).
inline constexpr int kExpandBlockRoom = 61440;

// Expands source into destination (its folder made). The destination is written beside the
// old one and put in place only when the whole source expanded: it then has the source's
// modification time and no read-only bit. False for an empty name, an unreadable source, a
// record whose length runs past the end of the file, a damaged stream, a block expanding to
// 61,440 bytes or more, bytes left after the end mark or a failed write; the old destination
// then stays and no temporary file is left.
bool ExpandFile(const std::string& source, const std::string& destination);
