// labels: unit catalogue
// Replays the seed corpus of the two catalogue fuzz targets through their own bodies, and
// feeds them catalogues and control files written by our own writers.
#include <gtest/gtest.h>

#include <filesystem>

#include "fuzz/catalogue_fuzz.h"
#include "support/recorders.h"
#include "support/sandbox.h"

namespace fs = std::filesystem;

namespace {

using Body = bool (*)(const std::uint8_t*, std::size_t);

bool Feed(Body body, const std::string& bytes) {
  return body(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

void Replay(const char* folder, Body body, int atLeast) {
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  catfuzz::UseFolder(sandbox.Dir("fuzz"));
  int seeds = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(VRN_TEST_DATA_DIR) / "catalogue" / folder)) {
    EXPECT_TRUE(Feed(body, vrntest::Sandbox::Read(entry.path().string()))) << entry.path();
    ++seeds;
  }
  EXPECT_GE(seeds, atLeast) << folder;
  catfuzz::UseFolder("");
  gUserDataPath.clear();
}

TEST(CatalogueCorpus, FileLoadSeeds) { Replay("corpus-fileload", catfuzz::FileLoadSplit, 10); }
TEST(CatalogueCorpus, NotesCtlSeeds) { Replay("corpus-notesctl", catfuzz::NotesCtlLoad, 7); }

TEST(CatalogueCorpus, OurOwnFiles) {
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  const std::string folder = sandbox.Dir("user");
  catfuzz::UseFolder(sandbox.Dir("fuzz"));
  gUserDataPath = folder;
  TBibleCtl ctl;
  const char* names[] = {"KJV", "Greek", "_Mine", "Notes", "&CD", "Topics"};
  const std::uint8_t codes[] = {0, 2, 5, 6, 12, 5};
  for (int i = 0; i < 6; ++i) {
    ctl.AddModuleWithModuleCode(names[i], codes[i]);
    ctl.SetModuleCode(codes[i]);
    ctl.SetModuleTitle(std::string("Title of ") + names[i]);
    ctl.SetModulePath(folder + names[i]);
    ctl.SetModuleDate("2006/06/21");
  }
  ASSERT_TRUE(ctl.FileSave(folder));
  const std::string ext = vrntest::Sandbox::Read(folder + "Bible.Ext");
  const std::string records = vrntest::Sandbox::Read(folder + "Bible.Ctl");
  std::string input;
  input += static_cast<char>(ext.size() & 0xFF);
  input += static_cast<char>(ext.size() >> 8);
  EXPECT_TRUE(Feed(catfuzz::FileLoadSplit, input + ext + records));

  TNoteControl record;
  record.ModuleAbr = "MyNotes";
  record.Title = "Mine";
  record.Categories = {12};
  ASSERT_TRUE(SaveNotesCtl(folder + "n00/v03000", record));
  EXPECT_TRUE(Feed(catfuzz::NotesCtlLoad, vrntest::Sandbox::Read(folder + "n00/v03000")));
  catfuzz::UseFolder("");
  gUserDataPath.clear();
}

}  // namespace
