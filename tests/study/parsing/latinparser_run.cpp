// labels: integration floating
// The Latin parser link with a stand-in parser program (tests/support/programs/testparser):
// installed where the program finds it, it runs once per word with exactly three arguments
// (itself, the input and the output file, whatever blanks and quotes their folders hold), its
// analysis comes back tidied with the closing "*" dropped, UNKNOWN or empty output is no
// analysis, a hang is killed at the (shortened) limit and switches the parser off, no exchange
// file stays behind, and a parser that is missing, not executable, writable by others or only in
// the shared folder never runs.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <thread>

#include "engine/catalogue/biblectl.h"
#include "foundation/messages/startuplog.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "shell/startup/upkeep.h"
#include "study/parsing/latinparser.h"
#include "support/references_support.h"

namespace {

namespace fs = std::filesystem;

const std::string kParser = std::string(VRN_TEST_PROGRAMS_DIR) + "/testparser";

class LatinParser : public reftest::RefTest {
 protected:
  std::string program, user, shared, run;

  void SetUp() override {
    RefTest::SetUp();
    ASSERT_TRUE(fs::exists(kParser)) << "build the test programs first";
    // Folders whose names hold blanks and quotes, as users' folders may.
    program = sandbox.Dir("pgm with 'single' and \"double\" quotes");
    user = sandbox.Dir("user data");
    shared = sandbox.Dir("shared");
    run = sandbox.Dir("run");
    for (const std::string& f : {sandbox.root(), program, user, shared}) fs::permissions(f, fs::perms(0755));
    fs::permissions(run, fs::perms(0700));
    gProgramPath = program;
    gUserDataPath = user;
    gSharedPath = shared;
    gStartupLogPath = sandbox.Dir("log");
    gStartupLogList.clear();
  }
  void TearDown() override {
    ResetLatinParser();
    gStartupLogPath.clear();
    gStartupLogList.clear();
    gProgramPath.clear();
    gUserDataPath.clear();
    gSharedPath.clear();
    RefTest::TearDown();
  }
  // The parser copied as folder + "Latin/Words.Exe", catalogued and taken up.
  std::string Install(const std::string& folder, fs::perms mode = fs::perms(0755)) {
    fs::create_directories(folder + "Latin");
    fs::permissions(folder + "Latin", fs::perms(0755));
    const std::string target = folder + "Latin/Words.Exe";
    fs::copy_file(kParser, target, fs::copy_options::overwrite_existing);
    fs::permissions(target, mode);
    InstallLatinParser();
    return target;
  }
  TStringList Runs(const std::string& folder) const {
    std::ifstream in(folder + "Latin/runs.log");
    TStringList lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
  // What the private temporary folder holds besides the program's own.
  std::vector<std::string> ExchangeLeft() const {
    std::vector<std::string> left;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(run, ec)) left.push_back(e.path().filename().string());
    return left;
  }
};

TEST_F(LatinParser, AnAnalysisComesBackTidiedOncePerWord) {
  const std::string parser = Install(program);
  ASSERT_TRUE(IsLatinParser());
  EXPECT_TRUE(GetLatinDefinition("Amo"));
  EXPECT_EQ(LatinState().Result, (TStringList{"am.o              V      1 1 Pres Active  Ind 1 S",
                                              "amo, amare, amavi, amatus  V (1st)   [XXXAO]",
                                              "love, like; fall in love with;"}));
  EXPECT_EQ(LatinState().LastWord, "amo");
  // Asked again: the result stands, the parser is not run again.
  EXPECT_TRUE(GetLatinDefinition("amo"));
  const TStringList runs = Runs(program);
  ASSERT_EQ(runs.size(), 1u);
  const std::string folder = run + "vorlan-bible/";
  EXPECT_EQ(runs[0].rfind("run 2 <" + folder + "latin-", 0), 0u) << runs[0];
  EXPECT_EQ(runs[0].substr(runs[0].size() - 14), "/LatinOut.Txt>");
  EXPECT_EQ(ExchangeLeft(), std::vector<std::string>{"vorlan-bible"});
  // The program's own working folder stayed where it was.
  EXPECT_NE(CurDir(), program + "Latin/");
  (void)parser;
}

TEST_F(LatinParser, ThreeArgumentsWhateverThePathsHold) {
  const std::string parser = Install(program);
  ASSERT_TRUE(GetLatinDefinition("args"));
  const TStringList& args = LatinState().Result;
  ASSERT_EQ(args.size(), 3u);
  EXPECT_EQ(args[0], fs::canonical(parser).string());
  EXPECT_EQ(args[1].substr(args[1].size() - 12), "/LatinIn.Txt");
  EXPECT_EQ(args[2].substr(args[2].size() - 13), "/LatinOut.Txt");
  EXPECT_EQ(fs::path(args[1]).parent_path(), fs::path(args[2]).parent_path());
  EXPECT_FALSE(fs::exists(args[1]));
  EXPECT_FALSE(fs::exists(fs::path(args[1]).parent_path()));
}

TEST_F(LatinParser, UnknownOrEmptyOutputIsNoAnalysis) {
  Install(program);
  EXPECT_FALSE(GetLatinDefinition("nescio"));
  EXPECT_TRUE(LatinState().Result.empty());
  EXPECT_FALSE(GetLatinDefinition("nescio"));  // still none, and no second run
  EXPECT_FALSE(GetLatinDefinition("vacuum"));
  EXPECT_TRUE(LatinState().Result.empty());
  EXPECT_EQ(Runs(program).size(), 2u);
  EXPECT_TRUE(IsLatinParser());
  EXPECT_FALSE(GetLatinDefinition(""));
}

TEST_F(LatinParser, AHangIsKilledAndSwitchesTheParserOff) {
  const std::string parser = fs::canonical(Install(program)).string();
  LatinParserTimeLimit() = 1500;
  gStartupLogList.clear();
  const std::string here = CurDir();
  EXPECT_FALSE(GetLatinDefinition("pendeo"));
  EXPECT_TRUE(LatinState().Result.empty());  // not the word shown as its own analysis
  EXPECT_FALSE(IsLatinParser());
  ASSERT_EQ(gStartupLogList.size(), 2u);
  EXPECT_EQ(gStartupLogList[0].rfind("WinExecuteWait killed after 1500 ms: ", 0), 0u) << gStartupLogList[0];
  EXPECT_EQ(gStartupLogList[1], "Latin Parser disabled. Current directory " + here);
  // The parser and the child it started are gone with their group.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  for (const auto& e : fs::directory_iterator("/proc")) {
    std::error_code ec;
    const fs::path exe = fs::read_symlink(e.path() / "exe", ec);
    EXPECT_NE(exe.string(), parser) << e.path();
  }
  // Off until the program ends: the next word runs nothing.
  EXPECT_FALSE(GetLatinDefinition("amo"));
  EXPECT_EQ(Runs(program).size(), 1u);
}

TEST_F(LatinParser, AnUnsafeParserNeverRuns) {
  struct Case {
    const char* name;
    std::function<std::string()> install;
    const char* why;
  };
  const std::vector<Case> cases = {
      {"missing", [&] { const std::string p = Install(program); fs::remove(p); InitialFloater(); return p; }, "missing"},
      {"not executable", [&] { return Install(program, fs::perms(0644)); }, "not an executable file"},
      {"group-writable", [&] { return Install(program, fs::perms(0775)); }, "writable by others or not owned by the user"},
      {"in a group-writable folder",
       [&] {
         const std::string p = Install(program);
         fs::permissions(program + "Latin", fs::perms(0775));
         InitialFloater();
         return p;
       },
       nullptr},
      {"in the shared folder", [&] { return Install(shared); }, "outside the program and user data folders"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gStartupLogList.clear();
    const std::string parser = c.install();
    EXPECT_FALSE(IsLatinParser());
    ASSERT_FALSE(gStartupLogList.empty());
    const std::string why = c.why ? c.why : "its folder " + fs::canonical(program + "Latin").string() +
                                                " is writable by others or not owned by the user";
    EXPECT_EQ(gStartupLogList.back(), "Latin Parser not used: " + parser + " is " + why);
    EXPECT_FALSE(GetLatinDefinition("amo"));
    EXPECT_TRUE(Runs(program).empty());
    EXPECT_TRUE(Runs(shared).empty());
    fs::remove_all(program + "Latin");
    fs::remove_all(shared + "Latin");
    ResetLatinParser();
  }
}

}  // namespace
