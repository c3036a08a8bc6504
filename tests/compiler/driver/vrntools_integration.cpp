// labels: integration compiler
// The command-line System Tools: a module check over a fixture tree and a batch file, run as
// the program they are, with what they print and what they leave behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "support/sandbox.h"
#include "support/toolrun.h"

namespace {

namespace fs = std::filesystem;
using vrntest::FileTreeImage;
using vrntest::Sandbox;

const std::string kTool = (fs::path(VRN_STAGE_DIR).parent_path() / "tools" / "vrn-tools").string();
const std::string kData = std::string(VRN_TEST_DATA_DIR) + "/compiler/";

// Runs the tool (no shell); its exit code, and its standard output as lines.
int RunTool(const std::vector<std::string>& argv, const std::string& outFile, std::vector<std::string>& lines) {
  const int code = vrntest::RunWithOutput(argv, outFile);
  std::istringstream in(Sandbox::Read(outFile));
  lines.clear();
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return code;
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(VrnTools, CheckModuleReportsTheSourceFaultsAndLeavesTheModuleHeaderAsItWas) {
  Sandbox box;
  const std::string root = box.root();
  fs::copy(kData + "checkmodule", root + "tree", fs::copy_options::recursive);
  const std::string src = root + "tree/src/", ctl = root + "tree/ctl/", dst = box.Dir("dst");
  std::string header(1424, '\0');
  for (std::size_t i = 0; i < header.size(); ++i) header[i] = static_cast<char>(i * 7);
  box.Write("dst/Version.Dat", header);
  const auto srcBefore = FileTreeImage(src), ctlBefore = FileTreeImage(ctl);

  std::vector<std::string> out;
  const int code = RunTool({kTool, "CheckModule", "--source", src, "--destination", dst, "--working", box.Dir("work"),
                            "--control", ctl, "--user-data", box.Dir("user"), "CHK"},
                           root + "out.txt", out);

  EXPECT_EQ(code, 1);  // the check failed
  ASSERT_FALSE(out.empty());
  EXPECT_TRUE(Has(out, "~Unmatched Punctuation/Brackets [...] Before Chapter: Fst 1:2")) << ::testing::PrintToString(out);
  EXPECT_TRUE(Has(out, "~Missing Before Verse Fst 1:4"));
  EXPECT_EQ(out.back(), "Process Completed");
  EXPECT_EQ(Sandbox::Read(dst + "Version.Dat"), header);
  EXPECT_FALSE(fs::exists(dst + "Version.$$$"));
  EXPECT_EQ(FileTreeImage(src), srcBefore);
  EXPECT_EQ(FileTreeImage(ctl), ctlBefore);
  EXPECT_TRUE(fs::is_empty(root + "work"));  // the run's work folder is gone
  EXPECT_NE(Sandbox::Read(root + "user/Tools.Err").find("Missing Before Verse Fst 1:4"), std::string::npos);
}

TEST(VrnTools, ABatchRunsEachExpandedLineInNameOrderAndAnnotatesTheRest) {
  Sandbox box;
  const std::string root = box.root();
  fs::copy(kData + "batch", root + "ctl", fs::copy_options::recursive);
  box.Dir("dst/KJV");  // KJV2 has no destination folder
  std::vector<std::string> out;
  const int code = RunTool({kTool, "batch", "--source", box.Dir("src"), "--destination", root + "dst/$", "--working",
                            box.Dir("work"), "--control", root + "ctl"},
                           root + "out.txt", out);
  EXPECT_EQ(code, 0);
  ASSERT_GE(out.size(), 3u);
  const std::vector<std::string> tail(out.end() - 3, out.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"BuildModule KJV",
                                            "BuildModule KJV2 ***Destination Directory Invalid " + root + "dst/KJV2/",
                                            "NoSuchTool KJV ***Batch Command Invalid: NoSuchTool"}))
      << ::testing::PrintToString(out);
}

// Words too long for a token are serious errors: a dozen of them exceed the budget, and only
// --continue-on-errors answers the question Yes.
TEST(VrnTools, TheErrorBudgetQuestionIsAnsweredNoUnlessContinuingIsAsked) {
  Sandbox box;
  const std::string root = box.root();
  fs::copy(kData + "errorbudget", root + "tree", fs::copy_options::recursive);
  // The count is the tokeniser's (minor kinds count twice); the question's words are the build's.
  const auto asked = [](const std::vector<std::string>& out, const std::string& answer) {
    return std::any_of(out.begin(), out.end(), [&answer](const std::string& l) {
      const std::string end = " serious formatting errors which should be corrected first. Do you wish to continue? " + answer;
      return l.rfind("? Compile: Module has ", 0) == 0 && l.size() > end.size() &&
             l.compare(l.size() - end.size(), end.size(), end) == 0;
    });
  };
  for (const bool continuing : {false, true}) {
    SCOPED_TRACE(continuing);
    std::vector<std::string> argv = {kTool, "CheckModule", "--source", root + "tree/src", "--destination",
                                     box.Dir("dst"), "--working", box.Dir("work"), "--control", root + "tree/ctl"};
    if (continuing) argv.push_back("--continue-on-errors");
    argv.push_back("CHK");
    std::vector<std::string> out;
    EXPECT_EQ(RunTool(argv, root + "out.txt", out), continuing ? 0 : 1);
    EXPECT_TRUE(asked(out, continuing ? "Yes" : "No")) << ::testing::PrintToString(out);
    EXPECT_EQ(out.back(), "Process Completed");
    EXPECT_TRUE(fs::is_empty(root + "work"));
    EXPECT_TRUE(fs::is_empty(root + "dst"));  // a check writes no module files
  }
}

TEST(VrnTools, AnUnknownToolIsAUsageError) {
  Sandbox box;
  std::vector<std::string> out;
  EXPECT_EQ(RunTool({kTool, "NoSuchTool"}, box.root() + "out.txt", out), 2);
  EXPECT_EQ(RunTool({kTool, "CheckModule", "--source"}, box.root() + "out.txt", out), 2);
}

}  // namespace
