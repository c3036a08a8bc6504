// labels: integration builder compilergaps
// The real passes behind BuildModule: a small generated module built by the command-line
// tool opens in the engine, and a build in this process catalogues what it made.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <sstream>
#include <vector>

#include "compiler/bible/buildmodule.h"
#include "compiler/bible/passes.h"
#include "compiler/driver/systemtools.h"
#include "engine/catalogue/biblectl.h"
#include "engine/data/datafiles.h"
#include "engine/versions/fontcontrol.h"
#include "engine/data/mds.h"
#include "foundation/dlltypes.h"
#include "platform/files.h"
#include "support/compilerrecorders.h"
#include "support/toolrun.h"

namespace {

namespace fs = std::filesystem;
using vrntest::FileTreeImage;
using vrntest::RunWithOutput;
using vrntest::Sandbox;

const std::string kTool = (fs::path(VRN_STAGE_DIR).parent_path() / "tools" / "vrn-tools").string();

// Two books of one chapter of 50 verses each, 8 to 13 words a verse drawn from 400 (more
// distinct words than the merger's smallest module).
void WriteTree(Sandbox& box) {
  box.Write("ctl/TST.def",
            "ModuleTitle \"Test Module\"\r\nModuleShortTitle TST\r\nModuleCode NonStdBible\r\nLanguageCode English\r\n"
            "NumberOfBooks 2 NumberOfChapters 2 NumberOfVerses 100\r\nDefineContents\r\nFirst Fst 1 50\r\n50\r\n"
            "Second Snd 1 50\r\n50\r\n");
  box.Write("ctl/NewBkNms.Lst", "First Fst\r\nSecond Snd\r\n");
  box.Write("src/Copyrite.Dat", "Public Domain\r\n");
  unsigned r = 7;
  auto next = [&r](unsigned n) {
    r = r * 1103515245u + 12345u;
    return (r >> 8) % n;
  };
  for (const char* book : {"Fst", "Snd"}) {
    std::string text;
    for (int v = 1; v <= 50; ++v) {
      text += "1:" + std::to_string(v);
      const unsigned words = 8 + next(6);
      for (unsigned i = 0; i < words; ++i) {
        const unsigned w = next(2) ? next(400) : next(20);
        std::string word = {static_cast<char>('a' + w % 20), static_cast<char>('a' + w / 20), 'x'};
        if (i == 0) word[0] = static_cast<char>(word[0] - 'a' + 'A');
        text += " " + word;
      }
      text += ".\r\n";
    }
    box.Write(std::string("src/") + book, text);
  }
}

TEST(BuildPassesTool, VrnToolsBuildsAModuleThatTheEngineOpens) {
  Sandbox box;
  WriteTree(box);
  const std::string root = box.root(), src = root + "src/", ctl = root + "ctl/", dst = box.Dir("dst");
  box.Dir("work");
  const auto srcBefore = FileTreeImage(src), ctlBefore = FileTreeImage(ctl);
  const std::vector<std::string> args = {kTool, "BuildModule", "--source", src, "--destination", dst, "--working",
                                         root + "work/", "--control", ctl, "--user-data", box.Dir("user"),
                                         "--power-user", "TST"};
  const int code = RunWithOutput(args, root + "out.txt");
  const std::string out = Sandbox::Read(root + "out.txt");
  ASSERT_EQ(code, 0) << out;
  EXPECT_NE(out.find("Text Module Created"), std::string::npos) << out;
  EXPECT_EQ(FileTreeImage(src), srcBefore);
  EXPECT_EQ(FileTreeImage(ctl), ctlBefore);
  EXPECT_TRUE(fs::is_empty(root + "work"));

  vrntest::RecordingHooks hooks;
  gCurrentMds = MDSCreate(-1);
  ASSERT_EQ(DoInit(5, 0, dst), kDoInitOk);
  EXPECT_EQ(TInt{gCurrentMds->DBControl->VersionStd.NumberOfVerses}, 100);
  EXPECT_GT(gCurrentMds->WordCount, 253);
  for (TInt v = 1; v <= 100; ++v) {
    TInt length = 0, offset = 0;
    ReadNdx(v, kSlotTextNdx, length, offset);
    EXPECT_GT(length, 0) << v;
  }
  MDSDestroy(-1);
  FreeFontControlList();
}

// The folders as a user types them in the folder they work in: the module is made where they
// name it, and the catalogue holds its whole path, for the program started anywhere.
TEST(BuildPassesTool, RelativeFoldersAreTakenFromTheFolderTheToolStartsIn) {
  for (const std::string dest : {"TST/", "Modules/TST/"}) {
    SCOPED_TRACE(dest);
    Sandbox box;
    WriteTree(box);
    const std::string root = box.root();
    const fs::path before = fs::current_path();
    fs::current_path(root);
    const int code = RunWithOutput({kTool, "BuildModule", "--source", "src/", "--control", "ctl/", "--destination", dest,
                                    "--working", "work/", "--user-data", "user/", "--power-user", "TST"},
                                   root + "out.txt", true);
    fs::current_path(before);
    ASSERT_EQ(code, 0) << Sandbox::Read(root + "out.txt");
    EXPECT_TRUE(fs::is_regular_file(root + dest + "Text.Dat"));
    std::vector<std::string> folders;
    std::istringstream ext(Sandbox::Read(root + "user/Bible.Ext"));
    for (std::string line; std::getline(ext, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line != "TST" && line.size() > 3 && line.compare(line.size() - 3, 3, "TST") == 0) folders.push_back(line);
    }
    EXPECT_EQ(folders, std::vector<std::string>{root + dest.substr(0, dest.size() - 1)});
  }
}

class BuildPassesCatalogue : public vrntest::CompilerFixture {
 protected:
  void TearDown() override {
    ResetBuildPasses();
    ResetDataSets();
    ResetBibleCtl();
    FreeFontControlList();
    CompilerFixture::TearDown();
  }
};

TEST_F(BuildPassesCatalogue, ABuildWithTheRealPassesCataloguesTheModule) {
  InitialDLLTypes();
  WriteTree(box);
  const std::string root = box.root();
  tools.SourceDir = root + "src/";
  tools.ControlDir = root + "ctl/";
  tools.DestinationDir = box.Dir("dst");
  tools.WorkingDir = box.Dir("work");
  tools.ControlParameters = "TST";
  tools.CurrentTool = 1;
  ResetBuildPasses();
  ResetBibleCtl();
  gBibleCtl = new TBibleCtl;
  ASSERT_TRUE(BuildModule()) << ::testing::PrintToString(tools.SystemLog);
  EXPECT_TRUE(gBibleCtl->FindModule("TST"));
  for (const char* name : {"Version.Dat", "Text.Dat", "TextNdx.Dat", "TextOpt.Dat", "Tokens.Dat", "Xref.Dat",
                           "XrefNdx.Dat"})
    EXPECT_TRUE(fs::is_regular_file(tools.DestinationDir + name)) << name;
  EXPECT_TRUE(fs::is_empty(tools.WorkingDir));

  // A rebuild that fails at any pass keeps the module byte for byte: a disk that fills while
  // the text maker writes, a book gone from the sources.
  const auto before = FileTreeImage(tools.DestinationDir);
  const auto noStaging = [&root] {
    for (const auto& e : fs::directory_iterator(root))
      if (e.path().filename().string().rfind(".dst", 0) == 0) return false;
    return true;
  };
  plat::SetWriteFaultHook([](plat::WriteStep step, const std::string& target) {
    return step == plat::WriteStep::Write && target.find("Text") != std::string::npos ? ENOSPC : 0;
  });
  EXPECT_FALSE(BuildModule());
  plat::SetWriteFaultHook(nullptr);
  EXPECT_EQ(FileTreeImage(tools.DestinationDir), before);
  EXPECT_TRUE(noStaging());
  const std::string second = Sandbox::Read(root + "src/Snd");
  fs::remove(root + "src/Snd");
  EXPECT_FALSE(BuildModule());
  EXPECT_EQ(FileTreeImage(tools.DestinationDir), before);
  EXPECT_TRUE(noStaging());
  box.Write("src/Snd", second);
  ASSERT_TRUE(BuildModule()) << ::testing::PrintToString(tools.SystemLog);
  EXPECT_TRUE(noStaging());
}

}  // namespace
