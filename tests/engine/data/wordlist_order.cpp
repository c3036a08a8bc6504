// labels: integration dataset hardening
// The word list of modules our tools compile (a small version of its own books and the whole
// KJV) at the open: each opens and reads; Tokens.Dat with a byte changed so that every record
// still holds together but a word stands out of the list's order, or with a record that no
// longer holds together, is refused by vrn-verse with the one line naming Tokens.Dat (exit 1),
// never read as a verse of changed words.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/data/datafiles.h"
#include "engine/data/mds.h"
#include "engine/enginestate.h"
#include "engine/versions/fontcontrol.h"
#include "support/kjvmodules.h"
#include "support/sandbox.h"
#include "support/smallapocrypha.h"
#include "support/toolrun.h"

namespace {

namespace fs = std::filesystem;

// Where the word list's blocks begin: the Tokens.Dat offset of each block's first word.
struct Geometry {
  int record = 0;
  TInt words = 0;
  std::vector<std::int64_t> bases;
};

Geometry Read(const std::string& folder) {
  Geometry g;
  gCurrentMds = MDSCreate(-1);
  if (DoInit(5, 0, folder) == 0) {
    g.record = gCurrentMds->RecordSize[kSlotXrefNdx];
    g.words = gCurrentMds->WordCount;
  }
  MDSDestroy(-1);
  FreeFontControlList();
  const std::string index = vrntest::Sandbox::Read(folder + "XrefNdx.Dat");
  for (TInt first = 0, b = 1; g.record > 0 && first < g.words; first += 32, ++b) {
    const std::size_t at = static_cast<std::size_t>(b) * static_cast<std::size_t>(g.record);
    if (at + 3 > index.size()) break;
    const auto byte = [&](std::size_t i) { return static_cast<std::int64_t>(static_cast<unsigned char>(index[at + i])); };
    g.bases.push_back(byte(0) | byte(1) << 8 | byte(2) << 16);
  }
  return g;
}

void Put(const std::string& path, std::int64_t at, char byte) {
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(at);
  f.put(byte);
}

struct ToolRun {
  int code;
  std::string out;
};

ToolRun Verse(const std::string& folder, const std::string& out) {
  const int code = vrntest::RunWithOutput(
      {vrntest::KjvPlacesOfThisBuild().tools + "/vrn-verse", "verse", folder, "1"}, out, true);
  return {code, vrntest::Sandbox::Read(out)};
}

TEST(WordListOrder, CompiledModulesOpenAndChangedWordListsAreRefused) {
  vrntest::Sandbox box;
  const vrntest::KjvModule kjv =
      vrntest::BuildKjv(vrntest::KjvPlacesOfThisBuild(), box.root() + "kjv/", "kjv.tsv", "KJV", false);
  ASSERT_TRUE(kjv.failure.empty()) << kjv.failure;
  const std::string small = vrntest::BuildSmallApocrypha(box.root());
  ASSERT_FALSE(small.empty()) << vrntest::Sandbox::Read(box.root() + "apc/build.txt");

  // Each change of a sound module's files, given the word list's geometry.
  using Change = std::function<void(const std::string& folder, const Geometry&)>;
  const struct {
    const char* name;
    Change change;
  } cases[] = {
      // The records still hold together; a word stands out of the list's order.
      {"the first word's first byte raised past the next words",
       [](const std::string& f, const Geometry&) { Put(f + "Tokens.Dat", 0, '\xFE'); }},
      {"a middle block's first word lowered below the block before",
       [](const std::string& f, const Geometry& g) { Put(f + "Tokens.Dat", g.bases[g.bases.size() / 2], '!'); }},
      {"a middle block's first word raised past the block after",
       [](const std::string& f, const Geometry& g) { Put(f + "Tokens.Dat", g.bases[g.bases.size() / 2], '\xFE'); }},
      {"the second block's first word a control byte",
       [](const std::string& f, const Geometry& g) { Put(f + "Tokens.Dat", g.bases[1], '\x01'); }},
      // The records no longer hold together.
      {"Tokens.Dat a byte short",
       [](const std::string& f, const Geometry&) { fs::resize_file(f + "Tokens.Dat", fs::file_size(f + "Tokens.Dat") - 1); }},
      {"a word keeping and adding more than 31 characters",
       [](const std::string& f, const Geometry& g) { Put(f + "XrefNdx.Dat", g.record + 3 + 1, '\xFF'); }},
      {"a block's first word keeping a character of a word before it",
       [](const std::string& f, const Geometry& g) {
         const std::string index = vrntest::Sandbox::Read(f + "XrefNdx.Dat");
         Put(f + "XrefNdx.Dat", g.record + 3, static_cast<char>(index[static_cast<std::size_t>(g.record) + 3] | 0x20));
       }},
  };

  int n = 0;
  for (const std::string& sound : {small, kjv.folder}) {
    SCOPED_TRACE(sound);
    const Geometry g = Read(sound);
    ASSERT_GT(g.words, 64);
    ASSERT_GE(g.bases.size(), 3u);
    const ToolRun soundRun = Verse(sound, box.root() + "sound.txt");
    EXPECT_EQ(soundRun.code, 0) << soundRun.out;
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      const std::string folder = box.root() + "damaged" + std::to_string(++n) + "/";
      fs::copy(sound, folder);
      c.change(folder, g);
      const ToolRun r = Verse(folder, box.root() + "out.txt");
      EXPECT_EQ(r.code, 1);
      EXPECT_EQ(r.out, "vrn-verse: Damaged Module File - " + folder + "Tokens.Dat. Recompile Module.\n");
    }
  }
}

}  // namespace
