// labels: integration versetext
// The developer command vrn-verse over a hand-built module folder: a verse line by reference,
// references by verse number and back, and the refusals.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/references_support.h"
#include "platform/process.h"
#include "support/sandbox.h"

namespace {

namespace fs = std::filesystem;

const std::string kTool = (fs::path(VRN_STAGE_DIR).parent_path() / "tools" / "vrn-verse").string();

class VerseTool : public ::testing::Test {
 protected:
  vrntest::Sandbox sandbox;
  std::string folder;

  void SetUp() override {
    folder = sandbox.Dir("KJV");
    ASSERT_TRUE(reftest::WriteFolder(folder, reftest::StandardBible("KJV").Files()));
  }
  // Runs the tool with its output in a file; answers the exit code.
  int Run(const std::vector<std::string>& args, std::string& out) {
    const std::string file = sandbox.root() + "out.txt";
    std::vector<std::string> shell = {"-c", "exec \"$0\" \"$@\" > " + file + " 2>&1", kTool};
    shell.insert(shell.end(), args.begin(), args.end());
    int error = 0;
    const pid_t pid = plat::Spawn({"/bin/sh", shell, ""}, error);
    const int code = pid < 0 ? -1 : plat::Wait(pid);
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    out = text.str();
    return code;
  }
};

TEST_F(VerseTool, VerseLineAndReferences) {
  if (!fs::exists(kTool)) GTEST_SKIP() << "vrn-verse is missing from the build";
  std::string out;
  EXPECT_EQ(Run({"verse", folder, "Gen 1:1"}, out), 0) << out;
  EXPECT_EQ(out.substr(0, 4), "1\t0\t") << out;
  EXPECT_EQ(Run({"verse", folder, "mat 1 1", "1"}, out), 0) << out;
  EXPECT_NE(out.find("23146\t0\t||\\!Mt 1:1 \\!"), std::string::npos) << out;
  EXPECT_EQ(Run({"ref", folder, "1 john 4:8"}, out), 0) << out;
  EXPECT_NE(out.find("\t1 John 4:8"), std::string::npos) << out;
  EXPECT_EQ(Run({"ref", folder, "31102"}, out), 0) << out;
  EXPECT_EQ(out, "1\tRe 22:21\n2\tRe 22:21\n3\tRevelation 22:21\n10\t22:21\n");
  EXPECT_EQ(Run({"ref", folder, "xyz 1 1"}, out), 1) << out;
  EXPECT_EQ(Run({"ref", folder, "31103"}, out), 1) << out;
  EXPECT_EQ(Run({"verse", folder, "gen 51 1"}, out), 1) << out;
  EXPECT_EQ(Run({"verse", sandbox.root() + "none/", "gen 1 1"}, out), 1) << out;
  EXPECT_EQ(Run({"verse"}, out), 2) << out;
}

// A reference the module lacks and a damaged module are each one line on standard error,
// and nothing on standard output.
TEST_F(VerseTool, RefusalsAreOneLineEach) {
  if (!fs::exists(kTool)) GTEST_SKIP() << "vrn-verse is missing from the build";
  std::string out;
  EXPECT_EQ(Run({"ref", folder, "Rev 22:22"}, out), 1) << out;
  EXPECT_EQ(out, "vrn-verse: no verse \"Rev 22:22\" in the module\n");
  fs::resize_file(folder + "Text.Dat", 0);
  EXPECT_EQ(Run({"verse", folder, "Gen 1:1"}, out), 1) << out;
  EXPECT_EQ(out, "vrn-verse: Damaged Module File - " + folder + "Text.Dat. Recompile Module.\n");
}

}  // namespace
