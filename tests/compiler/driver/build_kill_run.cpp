// labels: slow integration compiler hardening
// A module build (vrn-tools BuildModule over the sources of a small Bible) killed (SIGKILL,
// by the test hook VRN_TEST_KILL_STEP) at its file writes and the steps of its journaled swap
// (spread over the run, with every start and end of a commit): the destination holds the old module or the new one, whole, and the next build in the
// same folders removes the sort folder the killed run left in the working folder and any
// staging beside the module.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/killsteps.h"
#include "support/kjvmodules.h"
#include "support/sandbox.h"
#include "support/smallapocrypha.h"
#include "support/toolrun.h"

namespace {

namespace fs = std::filesystem;
using Image = std::map<std::string, std::string>;

// The entries of a folder whose name begins with the prefix.
std::vector<std::string> Named(const std::string& folder, const std::string& prefix) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path().filename().string());
  return out;
}

TEST(BuildKill, AKillAtAnyStepLeavesTheOldModuleOrTheNewAndTheNextBuildCleansUp) {
  vrntest::Sandbox box;
  const std::string module = vrntest::BuildSmallApocrypha(box.root());
  ASSERT_FALSE(module.empty()) << vrntest::Sandbox::Read(box.root() + "apc/build.txt");
  const std::string base = box.root() + "apc/", tools = vrntest::KjvPlacesOfThisBuild().tools;
  const std::string out = box.root() + "out.txt";
  // The same build again, into the same folders (what BuildSmallApocrypha ran).
  auto build = [&](const std::string& kill) {
    if (kill.empty())
      ::unsetenv("VRN_TEST_KILL_STEP");
    else
      ::setenv("VRN_TEST_KILL_STEP", kill.c_str(), 1);
    const int code = vrntest::RunWithOutput({tools + "/vrn-tools", "BuildModule", "--source", base + "src/",
                                             "--destination", module, "--working", base + "work/", "--control",
                                             base + "ctl/", "--user-data", base + "user/", "--power-user", "APC"},
                                            out, true);
    ::unsetenv("VRN_TEST_KILL_STEP");
    return code;
  };
  auto opens = [&] {
    return vrntest::RunWithOutput({tools + "/vrn-moddump", module, "verse", "100"}, box.root() + "dump.txt", true) == 0;
  };
  const Image old = vrntest::FileTreeImage(module);
  ASSERT_EQ(build("0"), 0) << vrntest::Sandbox::Read(out);
  const std::vector<std::string> steps = vrntest::WriteSteps(vrntest::Sandbox::Read(out));
  ASSERT_GT(steps.size(), 5u);
  int oldWhole = 0, newWhole = 0, mixed = 0, leftovers = 0;
  const std::vector<std::size_t> points = vrntest::KillPoints(steps, 16);
  for (const std::size_t k : points) {
    SCOPED_TRACE(steps[k - 1]);
    const Image before = vrntest::FileTreeImage(module);
    ASSERT_EQ(build(std::to_string(k)), -1) << "killed" << vrntest::Sandbox::Read(out);
    const Image after = vrntest::FileTreeImage(module);
    const bool whole = after == before || (opens() && after.at("Version.Dat") != before.at("Version.Dat"));
    EXPECT_TRUE(whole);
    (after == before ? oldWhole : whole ? newWhole : mixed) += 1;
    // The next build takes up what the killed one left.
    ASSERT_EQ(build(""), 0) << vrntest::Sandbox::Read(out);
    const bool clean = Named(base + "work/", "VrnTools.").empty() && Named(base, ".APC.").empty() &&
                       Named(base, ".vrnstage").empty() && opens();
    EXPECT_TRUE(clean) << vrntest::Sandbox::Read(out);
    leftovers += !clean;
  }
  EXPECT_EQ(vrntest::FileTreeImage(module).size(), old.size());
  std::printf("module build: %zu kill points of %zu steps: %d left the old module whole, %d the new one whole, %d mixed; %d "
              "leftovers after the next build\n",
              points.size(), steps.size(), oldWhole, newWhole, mixed, leftovers);
}

}  // namespace
