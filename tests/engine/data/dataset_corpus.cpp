// labels: unit dataset
// Replays the seed corpus of the six data-set fuzz targets through their own bodies, and feeds
// them the fixture modules the seeds were made from. With VRN_WRITE_DATASET_SEEDS set the
// seeds are (re)written into tests/data/dataset-corpus/ first.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "fuzz/dataset_fuzz.h"
#include "support/modulebytes.h"
#include "support/recorders.h"
#include "support/sandbox.h"

namespace fs = std::filesystem;
using namespace vrntest::modbytes;

namespace {

using Body = bool (*)(const std::uint8_t*, std::size_t);
using Seeds = std::vector<std::pair<std::string, std::string>>;

std::string Head(std::initializer_list<std::pair<std::uint32_t, int>> fields) {
  std::string b;
  for (const auto& [value, width] : fields) vrntest::PutLE(b, b.size(), value, width);
  return b;
}

FixtureModule Variant(int textIndexSize, int textIndexKind, int wordIndexKind, int listSize) {
  FixtureModule m;
  m.textIndexSize = textIndexSize;
  m.textIndexKind = textIndexKind;
  m.wordIndexKind = wordIndexKind;
  m.listSize = listSize;
  return m;
}

Seeds MakeSeeds(const std::string& target) {
  Seeds seeds;
  const FixtureModule variants[] = {Variant(35, 1, 2, 51), Variant(51, 1, 1, 35), Variant(67, 2, 2, 67),
                                    Variant(3, 1, 1, 51), Variant(4, 1, 2, 51)};
  int n = 0;
  for (const FixtureModule& m : variants) {
    const ModuleFiles f = m.Files();
    const std::string tag = std::to_string(++n);
    if (target == "readndx")
      seeds.emplace_back("textndx-" + tag, Head({{m.textIndexSize == 4, 1}, {39, 2}, {static_cast<std::uint32_t>(f.at("Text.Dat").size()), 3}}) +
                                               f.at("TextNdx.Dat"));
    if (target == "readfil")
      seeds.emplace_back("words-" + tag, Head({{n == 2, 1}, {static_cast<std::uint32_t>(f.at("XrefNdx.Dat").size()), 2},
                                               {static_cast<std::uint32_t>(f.at("Xref.Dat").size()), 3}}) +
                                             f.at("XrefNdx.Dat") + f.at("Tokens.Dat"));
    if (target == "module") {
      std::vector<std::pair<int, std::string>> files;
      for (std::size_t i = 0; i < dsfuzz::ContainerNames().size(); ++i)
        if (auto it = f.find(dsfuzz::ContainerNames()[i]); it != f.end()) files.emplace_back(static_cast<int>(i), it->second);
      seeds.emplace_back("module-" + tag, dsfuzz::PackContainer(files));
    }
  }
  if (target == "readndx") {
    const ModuleFiles f = FixtureModule().Files();
    seeds.emplace_back("strongs", Head({{0, 1}, {39, 2}, {static_cast<std::uint32_t>(f.at("Xref.Dat").size()), 3}}) + f.at("XrefNdxs.Dat"));
  }
  if (target == "module") {
    FixtureModule large;
    large.header.VersionStd.LargeDataBase = 1;
    large.strongs = false;
    std::vector<std::pair<int, std::string>> files;
    const ModuleFiles f = large.Files();
    for (std::size_t i = 0; i < dsfuzz::ContainerNames().size(); ++i)
      if (auto it = f.find(dsfuzz::ContainerNames()[i]); it != f.end()) files.emplace_back(static_cast<int>(i), it->second);
    seeds.emplace_back("module-large", dsfuzz::PackContainer(files));
    // Damaged modules the open refuses whole (302): a word list out of order or with a record
    // cut short, a token past the list, an empty Text.Dat, a verse index past Text.Dat.
    const ModuleFiles sound = FixtureModule().Files();
    const auto damaged = [&](const char* name, const std::function<void(ModuleFiles&)>& change) {
      ModuleFiles d = sound;
      change(d);
      std::vector<std::pair<int, std::string>> parts;
      for (std::size_t i = 0; i < dsfuzz::ContainerNames().size(); ++i)
        if (auto it = d.find(dsfuzz::ContainerNames()[i]); it != d.end()) parts.emplace_back(static_cast<int>(i), it->second);
      seeds.emplace_back(name, dsfuzz::PackContainer(parts));
    };
    damaged("swapped-tokens", [](ModuleFiles& d) { std::swap(d["Tokens.Dat"][1], d["Tokens.Dat"][d["Tokens.Dat"].size() / 2]); });
    // A word's first byte changed: every record still holds together, the word is out of order.
    damaged("damaged-tokens-order", [](ModuleFiles& d) { d["Tokens.Dat"][0] = '\xFE'; });
    damaged("damaged-tokens-cut", [](ModuleFiles& d) { d["Tokens.Dat"].resize(d["Tokens.Dat"].size() - 2); });
    damaged("damaged-text-empty", [](ModuleFiles& d) { d["Text.Dat"].clear(); });
    damaged("damaged-text-short", [](ModuleFiles& d) { d["Text.Dat"].resize(d["Text.Dat"].size() / 2); });
    damaged("damaged-xref-cut", [](ModuleFiles& d) { d["Xref.Dat"].resize(d["Xref.Dat"].size() / 2); });
  }
  if (target == "xreflist") {
    seeds.emplace_back("packed", Head({{100, 3}}) + Bytes({0x81, 0x00, 0x02, 0x05}));
    seeds.emplace_back("wide", Head({{40000, 3}}) + PackedList({1, 2, 300, 33000, 33001}, true));
    seeds.emplace_back("plain", Head({{100, 3}}) + Head({{2, 4}, {7, 4}, {9, 4}}));
    seeds.emplace_back("long", Head({{31102, 3}}) + PackedList([] {
                                   std::vector<int> v;
                                   for (int i = 1; i <= 2000; i += 3) v.push_back(i);
                                   return v;
                                 }(), false));
    seeds.emplace_back("cut", Head({{100, 3}}) + Bytes({0x81, 0x00, 0x85}));
  }
  if (target == "textopt") {
    seeds.emplace_back("fixture", FixtureModule().Files().at("TextOpt.Dat"));
    seeds.emplace_back("empty", CacheTable({}, 0));
    std::vector<CacheEntry> full;
    for (int i = 0; i < 896; ++i) full.push_back({300 + i, static_cast<std::uint8_t>(i % 2), "w" + std::to_string(i)});
    seeds.emplace_back("full", CacheTable(full));
  }
  if (target == "tokens") {
    const FixtureModule m;
    const Coding codings[] = {Coding::Small, Coding::Large, Coding::Huge};
    for (int c = 0; c < 3; ++c) {
      std::string stream(1, static_cast<char>(c));
      for (const auto& verse : m.verses) stream += Tokens(verse, codings[c]);
      stream += Tokens({300, 65000 % (c == 0 ? 32768 : 65536)}, codings[c]);
      seeds.emplace_back("stream-" + std::to_string(c), stream);
    }
  }
  return seeds;
}

struct Target {
  const char* name;
  Body body;
};
const Target kTargets[] = {{"readndx", dsfuzz::IndexAndReadNdx}, {"readfil", dsfuzz::ReadWords},
                           {"xreflist", dsfuzz::DecodeList},     {"textopt", dsfuzz::CacheTable},
                           {"tokens", dsfuzz::TokenStream},      {"module", dsfuzz::ModuleFolder}};

bool Feed(Body body, const std::string& bytes) {
  return body(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

fs::path CorpusFolder(const char* target) { return fs::path(VRN_TEST_DATA_DIR) / "dataset-corpus" / target; }

class DatasetCorpus : public ::testing::Test {
 protected:
  vrntest::RecordingHooks hooks;
  static void SetUpTestSuite() {
    if (std::getenv("VRN_WRITE_DATASET_SEEDS") == nullptr) return;
    for (const Target& t : kTargets) {
      fs::create_directories(CorpusFolder(t.name));
      for (const auto& [name, bytes] : MakeSeeds(t.name))
        std::ofstream(CorpusFolder(t.name) / name, std::ios::binary | std::ios::trunc) << bytes;
    }
  }
};

TEST_F(DatasetCorpus, SeedsOfEveryTarget) {
  for (const Target& t : kTargets) {
    int seeds = 0;
    for (const auto& entry : fs::directory_iterator(CorpusFolder(t.name))) {
      EXPECT_TRUE(Feed(t.body, vrntest::Sandbox::Read(entry.path().string()))) << entry.path();
      ++seeds;
    }
    EXPECT_GE(seeds, 3) << t.name;
  }
}

// The fixture modules open through the module target's body, and every cut of one seed is
// taken without a crash.
TEST_F(DatasetCorpus, FixtureSeedsAndTheirCuts) {
  for (const Target& t : kTargets)
    for (const auto& [name, bytes] : MakeSeeds(t.name)) EXPECT_TRUE(Feed(t.body, bytes)) << t.name << "/" << name;
  // The module seeds are modules that open, or (damaged-) that the open refuses whole.
  vrntest::Sandbox sandbox;
  for (const auto& [name, bytes] : MakeSeeds("module")) {
    const std::string folder = sandbox.Dir(name);
    dsfuzz::UnpackContainer(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), folder);
    gCurrentMds = MDSCreate(-1);
    if (name.rfind("damaged-", 0) == 0)
      EXPECT_EQ(DoInit(5, 0, folder), 302) << name;
    else
      EXPECT_EQ(DoInit(5, 0, folder), 0) << name;
    MDSDestroy(-1);
  }
  FreeFontControlList();
  const std::string words = MakeSeeds("readfil").front().second;
  for (std::size_t length = 0; length < words.size(); length += 3) EXPECT_TRUE(Feed(dsfuzz::ReadWords, words.substr(0, length)));
  const std::string index = MakeSeeds("readndx").front().second;
  for (std::size_t length = 0; length < index.size(); ++length) EXPECT_TRUE(Feed(dsfuzz::IndexAndReadNdx, index.substr(0, length)));
}

}  // namespace
