// labels: unit dataset search
// The engine's large buffers with their pages in place: below the mapping size, mapped in
// small pages, mapped in huge pages, and given by the heap when no mapping can be made. Each
// starts zeroed, keeps what is written over a growth that moves it, and is given back the way
// it was taken, also when the mapping was refused only while it was made.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/data/populated.h"

namespace {

struct RefuseAll {
  RefuseAll() { populated::gRefuseMap = [](std::size_t) { return true; }; }
  ~RefuseAll() { populated::gRefuseMap = nullptr; }
};

std::uint32_t Pattern(std::size_t i) { return static_cast<std::uint32_t>(i * 2654435761u); }

// The first index whose value differs from the pattern (from zero, with zero), or npos.
std::size_t FirstWrong(const TPopulatedVector<std::uint32_t>& v, std::size_t patterned) {
  for (std::size_t i = 0; i < v.size(); ++i)
    if (v[i] != (i < patterned ? Pattern(i) : 0u)) return i;
  return std::string::npos;
}

TEST(PopulatedBuffers, ZeroedKeptOverGrowthAndGivenBack) {
  struct Case {
    const char* name;
    std::size_t cells;  // 4-byte cells
  };
  const Case cases[] = {
      {"heap", 100},
      {"small pages", 100 * 1024 / 4},
      {"huge pages", 1536 * 1024 / 4},
      {"more than one huge page", (3u << 20) / 4 + 1},
  };
  for (const bool refused : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (refused ? ", mapping refused" : ""));
      TPopulatedVector<std::uint32_t> v;
      {
        std::unique_ptr<RefuseAll> refuse(refused ? new RefuseAll : nullptr);
        v.resize(c.cells);
        EXPECT_EQ(FirstWrong(v, 0), std::string::npos);
        for (std::size_t i = 0; i < v.size(); ++i) v[i] = Pattern(i);
        // Growth moves the cells into a larger buffer of the next kind.
        v.resize(c.cells * 3);
        EXPECT_EQ(FirstWrong(v, c.cells), std::string::npos);
      }
      // A buffer taken while mappings were refused goes back to the heap after that.
      TPopulatedVector<std::uint32_t> moved(std::move(v));
      moved.resize(c.cells / 2);
      moved.shrink_to_fit();
      EXPECT_EQ(FirstWrong(moved, c.cells / 2), std::string::npos);
    }
  }
}

}  // namespace
