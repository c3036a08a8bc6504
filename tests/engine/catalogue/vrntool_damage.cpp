// labels: integration catalogue enginegaps
// vrntool over damaged files: notes control files that are not (a failure with the damage
// message, never a listing of defaults) and a saved catalogue with a damaged entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/catalogue_support.h"
#include "support/sandbox.h"
#include "support/toolrun.h"

namespace {

namespace fs = std::filesystem;

const std::string kTool = (fs::path(VRN_STAGE_DIR).parent_path() / "tools" / "vrntool").string();

TEST(VrnToolNotesCtl, ADamagedFileExitsOneWithItsMessage) {
  if (!fs::exists(kTool)) GTEST_SKIP() << "vrntool is missing from the build";
  vrntest::Sandbox box;
  struct Case {
    const char* what;
    const char* bytes;
    int code;
    const char* shown;  // in the output (standard output and error together)
  };
  const Case cases[] = {
      {"a control file", "ModuleAbr=Notes\r\nNoteType=ntTPC\r\n", 0, "ModuleAbr=Notes\n"},
      {"no control file at all", "this is no control file\r\n", 1,
       "vrntool: Damaged Notes Control File: "},
      {"a line without a key after good ones", "ModuleAbr=Notes\r\nbroken line\r\nTitle=T\r\n", 1,
       "Line: broken line\n"},
      {"an unknown key", "ModuleAbr=Notes\r\nNoSuchKey=1\r\n", 1, "is not a readable notes control file"},
  };
  for (const Case& c : cases) {
    const std::string file = box.Write(std::string("ctl") + std::to_string(&c - cases), c.bytes);
    const std::string outFile = box.root() + "out.txt";
    EXPECT_EQ(vrntest::RunWithOutput({kTool, "notesctl", file}, outFile, true), c.code) << c.what;
    const std::string out = vrntest::Sandbox::Read(outFile);
    EXPECT_NE(out.find(c.shown), std::string::npos) << c.what << ": " << out;
    if (c.code != 0) EXPECT_EQ(out.find("ModuleAbr="), std::string::npos) << c.what << ": nothing is listed\n" << out;
  }
}

class VrnToolCatalog : public cattest::CatalogueTest {};

TEST_F(VrnToolCatalog, ADamagedEntryIsNamedAndFailsTheListing) {
  if (!fs::exists(kTool)) GTEST_SKIP() << "vrntool is missing from the build";
  Add("KJV", 0);
  Add("Notes", 4);
  const std::string folder = sandbox.Dir("saved");
  ASSERT_TRUE(ctl().FileSave(folder));
  const std::string outFile = sandbox.root() + "out.txt";
  EXPECT_EQ(vrntest::RunWithOutput({kTool, "catalog", folder}, outFile, true), 0) << vrntest::Sandbox::Read(outFile);
  const std::string listing = vrntest::Sandbox::Read(outFile);
  EXPECT_NE(listing.find(" KJV "), std::string::npos) << listing;

  // A database code outside its table in every record.
  std::string records = vrntest::Sandbox::Read(folder + "Bible.Ctl");
  ASSERT_EQ(records.size() % kBibleControlRecordSize, 0u);
  for (std::size_t at = 4; at < records.size(); at += kBibleControlRecordSize) records[at] = static_cast<char>(0xEE);
  sandbox.Write("saved/Bible.Ctl", records);
  EXPECT_EQ(vrntest::RunWithOutput({kTool, "catalog", folder}, outFile, true), 1);
  const std::string out = vrntest::Sandbox::Read(outFile);
  EXPECT_NE(out.find("vrntool: " + folder + ": damaged entry 1: BibleCtl:ConvertFromModuleDBCode - Range Error 238\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find(" KJV "), std::string::npos) << out;
}

}  // namespace
