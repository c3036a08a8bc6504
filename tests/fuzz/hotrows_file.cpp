// libFuzzer target for the reader of the kept hot-token rows (hotrows::Decode). Seeds:
// generated (the rows of a small module as the search writes them, with and without the
// word rows).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/search/hotrowsfile.h"
#include "fuzzseeds.h"

namespace {

// Key 9 shows Strong's numbers (its files hold word rows), key 8 does not.
hotrows::TStamp Stamp(std::int32_t key) {
  hotrows::TStamp stamp;
  stamp.folder = "/modules/KJV/";
  for (std::size_t f = 0; f < hotrows::kStampFiles; ++f) {
    stamp.size[f] = f == 7 ? -1 : static_cast<std::int64_t>(1000 * (f + 1));
    stamp.changed[f] = f == 7 ? 0 : static_cast<std::int64_t>(1700000000000000000 + f);
  }
  stamp.key = key;
  stamp.verses = 130;
  return stamp;
}

std::vector<std::string> Seeds() {
  std::vector<std::string> seeds;
  for (bool word : {false, true}) {
    hotrows::TRows rows;
    rows.row = 130 / 64 + 1;
    rows.any.assign(hotrows::kTokens * rows.row, 0);
    for (std::size_t t : {9u, 10u, 11u, 127u})
      for (std::size_t v = t % 7; v <= 130; v += 3) rows.any[t * rows.row + v / 64] |= std::uint64_t{1} << (v % 64);
    if (word) {
      rows.word = rows.any;
      rows.word[10 * rows.row] = 0;
    }
    seeds.push_back(hotrows::Encode(Stamp(word ? 9 : 8), rows));
  }
  return seeds;
}

}  // namespace

VRN_FUZZ_GENERATED_SEEDS(Seeds)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const hotrows::TStamp stamps[] = {Stamp(8), Stamp(9)};
  for (const hotrows::TStamp& stamp : stamps) {
    hotrows::TRows rows;
    if (!hotrows::Decode(std::string_view(reinterpret_cast<const char*>(data), size), stamp, rows)) continue;
    // What is accepted is whole rows of the module's verses, and reads back the same once written.
    const std::size_t row = static_cast<std::size_t>(stamp.verses) / 64 + 1;
    if (rows.row != row || rows.any.size() != hotrows::kTokens * row ||
        rows.word.size() != ((stamp.key & 1) != 0 ? rows.any.size() : 0))
      __builtin_trap();
    hotrows::TRows again;
    if (!hotrows::Decode(hotrows::Encode(stamp, rows), stamp, again) || again.any != rows.any || again.word != rows.word)
      __builtin_trap();
  }
  return 0;
}
