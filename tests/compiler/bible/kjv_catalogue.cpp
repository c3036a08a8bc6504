// labels: integration compiler compilergaps
// vrn-tools on the real catalogue: the whole KJV built into a user data folder is catalogued
// there (read back by the catalogue's own loader), a second module naming the KJV as its
// associated version builds against that catalogue, a rebuild that fails keeps the module as
// it was, and hostile definitions fail with one clear line each. One KJV build for the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/catalogue/biblectl.h"
#include "support/kjvmodules.h"
#include "support/sandbox.h"
#include "support/toolrun.h"

namespace {

namespace fs = std::filesystem;
using vrntest::FileTreeImage;
using vrntest::Sandbox;

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

struct ToolRun {
  int code = -1;
  std::string out;
  bool Has(const std::string& text) const { return out.find(text) != std::string::npos; }
};

class KjvCatalogue : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    box_ = std::make_unique<Sandbox>();
    places_ = vrntest::KjvPlacesOfThisBuild();
    kjv_ = std::make_unique<vrntest::KjvModule>();
    built_ = vrntest::ConvertKjv(places_, box_->root(), "kjv.tsv", "KJV", false, *kjv_) &&
             vrntest::CompileKjv(places_, *kjv_);
  }
  static void TearDownTestSuite() {
    kjv_.reset();
    box_.reset();
  }
  void SetUp() override { ASSERT_TRUE(built_) << kjv_->failure; }

  static ToolRun Tool(const std::vector<std::string>& args, const std::string& name) {
    std::vector<std::string> argv = {places_.tools + "/vrn-tools"};
    argv.insert(argv.end(), args.begin(), args.end());
    ToolRun r;
    const std::string out = box_->root() + name + ".txt";
    r.code = vrntest::RunWithOutput(argv, out, true);
    r.out = Sandbox::Read(out);
    return r;
  }
  // A two-book module (Ruth and Jude from the KJV source) whose definition names the KJV.
  static std::string SmallTree(const std::string& name, const std::string& extra = "") {
    const std::string root = box_->root() + name + "/";
    for (const char* d : {"src", "ctl", "work", "dst"}) fs::create_directories(root + d);
    fs::copy_file(kjv_->source + "Ru", root + "src/Ru", fs::copy_options::overwrite_existing);
    fs::copy_file(kjv_->source + "Jude", root + "src/Jude", fs::copy_options::overwrite_existing);
    WriteFile(root + "ctl/RJ.def",
                       "ModuleTitle \"Ruth and Jude\"\r\nModuleShortTitle RJ\r\nModuleCode NonStdBible\r\n"
                       "LanguageCode English\r\nAssociatedBibleVersion KJV\r\n" + extra +
                       "NumberOfBooks 2 NumberOfChapters 5 NumberOfVerses 110\r\nDefineContents\r\n"
                       "Ruth Ru 4 85\r\n22 23 18 22\r\nJude Jude 1 25\r\n25\r\n");
    return root;
  }
  static std::vector<std::string> BuildArgs(const std::string& root, const std::string& user) {
    return {"BuildModule", "--source", root + "src/", "--destination", root + "dst/", "--working", root + "work/",
            "--control", root + "ctl/", "--user-data", user, "--power-user", "RJ"};
  }

  static inline std::unique_ptr<Sandbox> box_;
  static inline vrntest::KjvPlaces places_;
  static inline std::unique_ptr<vrntest::KjvModule> kjv_;
  static inline bool built_ = false;
};

TEST_F(KjvCatalogue, TheBuiltModulesAreInTheUserDataFoldersCatalogue) {
  {
    TBibleCtl catalogue;
    catalogue.FileLoad(kjv_->user);
    ASSERT_TRUE(catalogue.FindActiveModule("KJV"));
    EXPECT_EQ(catalogue.GetModuleDBCode(), 1);
    EXPECT_EQ(catalogue.GetModuleCode(), 0);
    EXPECT_EQ(fs::path(catalogue.GetModulePath()), fs::path(kjv_->folder).parent_path());
  }
  const std::string root = SmallTree("rj");
  const ToolRun built = Tool(BuildArgs(root, kjv_->user), "rj");
  ASSERT_EQ(built.code, 0) << built.out;
  EXPECT_TRUE(built.Has("Associated Bible Version: KJV"));
  TBibleCtl catalogue;
  catalogue.FileLoad(kjv_->user);
  ASSERT_TRUE(catalogue.FindActiveModule("RJ"));
  EXPECT_EQ(catalogue.GetModuleAssociatedBibleVersion(), "KJV");
  EXPECT_EQ(fs::path(catalogue.GetModulePath()), fs::path(root + "dst"));
  EXPECT_TRUE(catalogue.FindActiveModule("KJV"));
  EXPECT_TRUE(fs::is_empty(root + "work"));
}

TEST_F(KjvCatalogue, AnAssociatedVersionMissingFromTheCatalogueStopsTheBuild) {
  const std::string root = SmallTree("lonely");
  const ToolRun r = Tool(BuildArgs(root, root + "user/"), "lonely");
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.Has("*** Error *** Associated Bible Version not Found KJV")) << r.out;
  EXPECT_TRUE(r.Has("vrn-tools: BuildModule RJ did not complete at MakeVersion: "
                    "*** Error *** Associated Bible Version not Found KJV (log: " + root + "user/Tools.Err)"))
      << r.out;
  EXPECT_TRUE(fs::is_empty(root + "dst"));
}

TEST_F(KjvCatalogue, AVerseTheVersificationLacksFailsTheRebuildAndKeepsTheModule) {
  const auto before = FileTreeImage(kjv_->folder);
  const std::string john = Sandbox::Read(kjv_->source + "3Jo");
  ASSERT_FALSE(john.empty());
  WriteFile(kjv_->source + "3Jo", john + "1:15 Peace be to thee.\r\n");
  const ToolRun r = Tool({"BuildModule", "--source", kjv_->source, "--destination", kjv_->folder, "--working", kjv_->work,
                      "--control", kjv_->control, "--user-data", kjv_->user, "--power-user", "KJV"},
                     "rebuild");
  WriteFile(kjv_->source + "3Jo", john);
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.Has("~Invalid Verse 3Jo 1:15")) << r.out;
  EXPECT_TRUE(r.Has("vrn-tools: BuildModule KJV did not complete at CheckVerses: ")) << r.out;
  EXPECT_TRUE(r.Has("Process Completed"));
  EXPECT_EQ(FileTreeImage(kjv_->folder), before);
  EXPECT_TRUE(fs::is_empty(kjv_->work));
}

// Each definition fails with its own line, exit 1, no sanitizer report and no work files.
TEST_F(KjvCatalogue, HostileDefinitionsFailWithOneClearLine) {
  const struct {
    std::string extra, line;
  } cases[] = {
      {"NumberOfBooks 2000000000\r\n", "*** Error *** Invalid Number \"NumberOfBooks 2000000000\" Line 6"},
      {"NumberOfChapters 2000000000\r\n", "*** Error *** Invalid Number \"NumberOfChapters 2000000000\" Line 6"},
      {"NumberOfVerses -5\r\n", "*** Error *** Invalid Number \"NumberOfVerses -5\" Line 6"},
      {"FirstNTVerse many\r\n", "*** Error *** Invalid Number \"FirstNTVerse many\" Line 6"},
      {"StrongsBase 99999999999\r\n", "*** Error *** Invalid Number \"StrongsBase 99999999999\" Line 6"},
      {"ModuleCode Scroll\r\n", "Undefined ModuleCode Scroll"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.extra);
    const std::string root = SmallTree("hostile", c.extra);
    const ToolRun r = Tool(BuildArgs(root, kjv_->user), "hostile");
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.Has(c.line)) << r.out;
    EXPECT_TRUE(r.Has("did not complete at MakeVersion"));
    EXPECT_FALSE(r.Has("runtime error") || r.Has("Sanitizer"));
    EXPECT_TRUE(fs::is_empty(root + "work"));
    EXPECT_TRUE(fs::is_empty(root + "dst"));
  }
  // Required keys missing: the title.
  const std::string root = SmallTree("untitled");
  std::string def = Sandbox::Read(root + "ctl/RJ.def");
  def.erase(0, def.find("\r\n") + 2);
  WriteFile(root + "ctl/RJ.def", def);
  const ToolRun r = Tool(BuildArgs(root, kjv_->user), "untitled");
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.Has("*** Error *** Missing Module Title")) << r.out;
}

}  // namespace
