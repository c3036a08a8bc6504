// labels: unit engine notesbuild
// Note 0 of a book, dictionary or lexicon is a note like any other: its word lists may start
// with it and the verse check takes it; verse notes and Bible versions still start at 1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/datafiles.h"
#include "engine/data/mds.h"
#include "engine/text/references.h"

namespace {

std::vector<std::uint8_t> Plain(std::initializer_list<std::int32_t> numbers) {
  std::vector<std::uint8_t> bytes;
  for (std::int32_t n : numbers)
    for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(n) >> (8 * k)));
  return bytes;
}

TEST(NoteZero, WordListsStartingAtNoteZeroDecodeOnlyWhereNoteZeroExists) {
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    TInt lowest;
    int result;
    std::vector<TInt> notes;
  } cases[] = {
      {"plain, from 0", Plain({0, 3, 9}), 0, 0, {0, 3, 9}},
      {"plain, from 1", Plain({0, 3, 9}), 1, 5, {}},
      {"packed, from 0", {0x80, 0x00, 0x03, 0x06}, 0, 0, {0, 3, 9}},
      {"packed, from 1", {0x80, 0x00, 0x03}, 1, 5, {}},
      {"packed, a repeated 0", {0x80, 0x00, 0x00}, 0, 5, {0}},
      {"packed, verses from 1", {0x81, 0x00, 0x02}, 1, 0, {1, 3}},
      {"a negative number", Plain({-1, 2}), 0, 5, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<TInt> out(16, -7);
    TInt count = 0;
    EXPECT_EQ(ListXref(c.bytes.data(), c.bytes.size(), 100, out.data(), 16, count, c.lowest), c.result);
    EXPECT_EQ(std::vector<TInt>(out.begin(), out.begin() + count), c.notes);
  }
}

TEST(NoteZero, TheVerseCheckTakesNoteZeroOfNoteKeyedModulesOnly) {
  const struct {
    std::uint8_t code;
    TInt verses;
    bool zero;
  } cases[] = {{5, 12, true},  {8, 40, true},     {2, 5624, true},  {4, 120, true},
               {6, 31102, false}, {0, 31102, false}, {20, 31102, false}};
  TMds* saved = gCurrentMds;
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.code));
    TMds set;
    set.DBControl->VersionStd.ModuleCode = c.code;
    set.DBControl->VersionStd.NumberOfVerses = c.verses;
    gCurrentMds = &set;
    EXPECT_EQ(VerseChk(0), c.zero);
    EXPECT_FALSE(VerseChk(-1));
    EXPECT_TRUE(VerseChk(1));
    EXPECT_TRUE(VerseChk(c.verses));
  }
  gCurrentMds = saved;
}

}  // namespace
