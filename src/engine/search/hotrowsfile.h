// The search's hot-token rows of a module kept on disk, one file per module and decoding
// (docs/FORMATS.md, "Hot-token rows"): a later process reads them instead of decoding every
// verse. The file names the module folder and the size and change time of each of its data
// files; a file that does not match the module, or that is damaged in any way, is refused
// (the rows are then made again and the file replaced).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/populated.h"

namespace hotrows {

inline constexpr std::size_t kTokens = 128;   // hot tokens are below 128
inline constexpr std::int32_t kMaxVerses = 1 << 24;
inline constexpr std::size_t kStampFiles = 8;  // the seven data files and TextOpt.Dat

// What the rows were made from.
struct TStamp {
  std::string folder;
  std::array<std::int64_t, kStampFiles> size{}, changed{};  // -1, 0: the file is not there
  std::int32_t key = 0;      // the decoding (display options and segment mask)
  std::int32_t verses = 0;   // the header's verse count
  bool operator==(const TStamp&) const = default;
};

// Rows of `row` 64-bit words per token: any[t * row + v / 64] bit v % 64 is verse v; word is
// of the same size when the key shows Strong's numbers (bit 0), else empty.
struct TRows {
  std::size_t row = 0;
  TPopulatedVector<std::uint64_t> any, word;
};

// The folder the rows are kept in, ending in '/'; empty (the default, tools and tests): rows
// are not kept. The program sets it to its cache folder.
extern std::string gFolder;

std::string Encode(const TStamp& stamp, const TRows& rows);
// False when the bytes are not a whole, undamaged file of rows for exactly that stamp.
bool Decode(std::string_view bytes, const TStamp& stamp, TRows& rows);

// The file of the stamp's module and decoding under gFolder.
std::string PathOf(const TStamp& stamp);
// Reads and checks the kept rows; false when there are none that can be trusted.
bool Load(const TStamp& stamp, TRows& rows);
// Writes the rows beside the kept file and swaps it in; a failure only means they are not kept.
void Save(const TStamp& stamp, const TRows& rows);

}  // namespace hotrows
