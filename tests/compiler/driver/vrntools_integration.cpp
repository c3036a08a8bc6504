// labels: integration compiler
// The command-line System Tools: a module check over a fixture tree and a batch file, run as
// the program they are, with what they print and what they leave behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "support/sandbox.h"
#include "support/smallapocrypha.h"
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

// The tools discover no modules, so a catalogue they keep without a Bible version must keep
// every module it lists from run to run, wherever the module was built: in the program
// folder, in the user data folder, or elsewhere, and with the user data folder being the
// program's own folder too. A copy of the tool with a program beside it ("../vrn/Vrn") makes
// the sandbox's vrn/ its program folder.
TEST(VrnTools, EveryBuildKeepsTheModulesTheCatalogueListsWhereverTheyWereBuilt) {
  Sandbox box;
  const std::string root = box.root();
  const std::string apc = vrntest::BuildSmallApocrypha(root + "made/");
  ASSERT_FALSE(apc.empty()) << Sandbox::Read(root + "made/apc/build.txt");
  const std::string base = root + "made/apc/";
  const std::string def = Sandbox::Read(base + "ctl/APC.def");
  for (const char* name : {"APD", "APE"}) {
    std::string text = def;
    text.replace(text.find("ModuleShortTitle APC"), 20, std::string("ModuleShortTitle ") + name);
    box.Write("made/apc/ctl/" + std::string(name) + ".def", text);
  }
  fs::create_directories(root + "tools");
  fs::copy_file(kTool, root + "tools/vrn-tools");
  box.Write("vrn/Vrn", "");
  const std::string program = root + "vrn/";

  struct Case {
    std::string user;  // the --user-data folder
    std::vector<std::string> paths;  // APC, APD, APE as the catalogue stores them
  };
  const std::vector<Case> cases = {
      {program, {program + "APC", program + "APD", root + "elsewhere/APE"}},
      {root + "user/", {"&hd\\APC", "&ud\\APD", root + "elsewhere/APE"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.user);
    for (const char* f : {"Bible.Ctl", "Bible.Ext", "Zuvur.Evu"}) fs::remove(c.user + f);
    const std::vector<std::pair<std::string, std::string>> builds = {
        {"APC", program + "APC/"}, {"APD", c.user + "APD/"}, {"APE", root + "elsewhere/APE/"}};
    for (const auto& [name, destination] : builds) {
      fs::remove_all(destination);
      fs::remove_all(base + "work");
      fs::create_directories(base + "work");
      std::vector<std::string> out;
      ASSERT_EQ(RunTool({root + "tools/vrn-tools", "BuildModule", "--source", base + "src/", "--destination",
                         destination, "--working", base + "work/", "--control", base + "ctl/", "--user-data", c.user,
                         "--power-user", name},
                        root + "out.txt", out),
                0)
          << name << ": " << Sandbox::Read(root + "out.txt");
    }
    std::vector<std::string> listed;
    std::istringstream in(Sandbox::Read(c.user + "Zuvur.Evu"));
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.rfind("&& NonStdBible ", 0) == 0) listed.push_back(line);
    }
    std::vector<std::string> expected;
    for (int i = 0; i < 3; ++i) {
      const std::string name = builds[static_cast<std::size_t>(i)].first;
      expected.push_back("&& NonStdBible " + name + " English English Binary 0 \"" + c.paths[static_cast<std::size_t>(i)] +
                         "\" \"Small Apocrypha\" \"*\" XlateOff N Ansi \"*\" 0 0 \"*\" 0 0 0 \"DATE\" \"" + name + "\" 0 \"*\" \"*\"");
    }
    // The build date is today's.
    for (std::string& line : listed) {
      const std::size_t at = line.find(" 0 0 0 \"");
      if (at != std::string::npos) line.replace(at + 8, 10, "DATE");
    }
    EXPECT_EQ(listed, expected);
  }
}

// What a small build prints, whole: the log's line per stage, no progress line (standard
// output is no terminal here). Before, each status-line text was a line of its own, thousands
// for a Bible. The time, the memory figures and the work folders' random names are the run's
// own and are masked.
TEST(VrnTools, ABuildPrintsALinePerStageAndNoProgress) {
  Sandbox box;
  const std::string root = box.root();
  ASSERT_FALSE(vrntest::BuildSmallApocrypha(root).empty()) << Sandbox::Read(root + "apc/build.txt");
  std::string printed;
  std::istringstream in(Sandbox::Read(root + "apc/build.txt"));
  for (std::string line; std::getline(in, line);) {
    for (std::size_t at = line.find(root); at != std::string::npos; at = line.find(root)) line.replace(at, root.size(), "ROOT/");
    if (const std::size_t at = line.find("VrnTools."); at != std::string::npos) line.replace(at + 9, 6, "XXXXXX");
    if (const std::size_t at = line.find("/.APC.new."); at != std::string::npos) line.replace(at + 10, 6, "XXXXXX");
    if (line.rfind("**** APC ", 0) == 0) line = "**** APC DATE";
    if (line.find("Memory") != std::string::npos || line.rfind("Total Page File", 0) == 0) {
      std::string masked;  // each number one N, whatever its width
      for (const char c : line)
        if (c < '0' || c > '9')
          masked += c;
        else if (masked.empty() || masked.back() != 'N')
          masked += 'N';
      line = masked;
    }
    printed += line + "\n";
  }
  const std::string memory =
      "Memory Load: N% \nTotal Physical Memory: N MB Available Physical Memory: N MB\n"
      "Total Page File: N MB Available Page File: N MB\n"
      "Total Virtual Memory: N MB Available Virtual Memory: N MB\n";
  std::string sorts;
  for (const char* size : {"8", "9", "10", "11", "12", "13", "14", "15", "16", "17", "38"})
    sorts += std::string("Sort Starting - Record Size ") + size + "\nSort Ending - Record Count - " +
             (std::string(size) == "10" ? "1135" : "0") + "\n";
  EXPECT_EQ(printed,
            "*** Tools Program Date: June 21, 2006\n" + memory +
                " \n===================================================== \n**** APC DATE\n"
                "MakeVersion Starting\nModule Title  - \"Small Apocrypha\"\nModule Abbr.  - \"APC\"\n"
                "Code Page     - English\nLanguage Code - English\nModule Code   - NonStdBible\nAuthor - \n"
                "Copyright Holder - \nCreation Date & Place - \nModule Creator - \nVersion Code    8\n"
                "Encoding Offset 5\nNumber of Verses 100\nNT Verse No.    1\nNumber of Books 2\n"
                "Number of Chapters 2\nModule in Windows Character Set\nBooks Loaded From Esdras  Maccabees\n"
                "MakeVersion Completed\nCheckVerses Started\nCheckVerses Completed\nTokenizing Starting\n"
                "Word  Record Count - 1135\nTotal Record Count - 1135\nTokenizing Finished\n" +
                sorts +
                "Merge Starting\nMerge Ended - In - 1135, Out - 294, Strongs - 0\n"
                "Sort Starting - Record Size 16\nSort Ending - Record Count - 294\nHotTokens Starting\n"
                "Hot Tokens Hit Ratio at  127: 82%\nHot Tokens Hit Ratio at  255: 96%\n"
                "Hot Tokens Hit Ratio at  511: 100%\nHot Tokens Hit Ratio at 1023: 100%\n"
                "Hot Tokens Hit Ratio at 2047: 100%\nHotTokens Ended\n"
                "Opt 12 - Count - 295, Spread - 31 File ROOT/apc/work/VrnTools.XXXXXX/ixa.dat\n"
                "Opt 08 - Count - 295, Spread - 3 File ROOT/apc/work/VrnTools.XXXXXX/ixc.dat\n"
                "Optimizing Tokens\nOptimizing Tokens - Finished\nCreating Text Module\n"
                "Text Module Created - Records Count - 1135\nText Module Created - Hot Records Count - 931\n"
                "Opt 08 - Count - 101, Spread - 18 File ROOT/apc/.APC.new.XXXXXX/APC/textndx.big\n"
                "Process Completed\n" +
                memory);
}

TEST(VrnTools, AnUnknownToolIsAUsageError) {
  Sandbox box;
  std::vector<std::string> out;
  EXPECT_EQ(RunTool({kTool, "NoSuchTool"}, box.root() + "out.txt", out), 2);
  EXPECT_EQ(RunTool({kTool, "CheckModule", "--source"}, box.root() + "out.txt", out), 2);
}

}  // namespace
