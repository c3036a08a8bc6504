// labels: integration tiling fonts wholeprogram windows
// The program started in a sandbox with a "Fonts.Win" in its program folder: the first start
// installs the archive's font (a line in "Fonts.Reg", the file in the program's Fonts
// folder, a link in the user's font folder), logs it and deletes the archive; the next start
// finds nothing to change. A damaged archive is reported once and set aside in the trash, and
// start-up goes on; the next start finds nothing to report.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/compiledkjv.h"
#include "support/fontswinpacker.h"
#include "support/programrun.h"
#include "support/sandbox.h"

namespace {

namespace fs = std::filesystem;
using Process = vrntest::ProgramProcess;

const std::string& CompiledKjv() { return vrntest::CompiledKjvNamed("fontsinstall"); }

std::string DejaVuBytes() {
  std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class FontsInstallRun : public ::testing::Test {
 protected:
  vrntest::Sandbox box;
  std::string program, ready, lastErr;
  std::vector<pid_t> started;
  int runs = 0;

  void SetUp() override {
    program = box.root() + "vrn/";
    fs::copy(VRN_STAGE_DIR, program, fs::copy_options::recursive);
    fs::copy(CompiledKjv(), program + "KJV", fs::copy_options::recursive);
    ready = box.root() + "ready";
  }
  void TearDown() override { vrntest::KillLeftovers(started); }

  // One start until ready, then SIGTERM; answers the exit code.
  int RunOnce() {
    fs::remove(ready);
    lastErr = box.root() + "stderr" + std::to_string(runs + 1) + ".txt";
    const std::string shots = vrntest::ProgramBuildFolder() + "screenshots/startup/fonts" + std::to_string(++runs);
    Process r = vrntest::SpawnProgram(
        {program + "Vrn"},
        vrntest::ProgramEnvironment({"VRN_TEST_READY_FILE=" + ready, "VRN_TEST_MODAL=enter", "VRN_TEST_SHOTS=" + shots}),
        box.root() + "stderr" + std::to_string(runs) + ".txt");
    if (r.pid <= 0) return -1;
    started.push_back(r.pid);
    EXPECT_TRUE(vrntest::WaitForFile(r, ready, 180)) << vrntest::Sandbox::Read(r.err) << Log();
    vrntest::SignalChild(r, SIGTERM);
    return vrntest::WaitExit(r, 60);
  }
  std::string UserData() const {
    for (const auto& e : fs::recursive_directory_iterator(box.root() + "home"))
      if (e.path().filename() == "Startup.Log") return e.path().parent_path().string() + "/";
    return "";
  }
  std::string Log() const {
    const std::string u = UserData();
    return u.empty() ? std::string() : vrntest::Sandbox::Read(u + "Startup.Log");
  }
  std::string UserFonts() const {
    const char* data = std::getenv("XDG_DATA_HOME");
    return std::string(data ? data : "") + "/fonts/vorlan-bible/";
  }
};

TEST_F(FontsInstallRun, TheArchiveIsInstalledAtStartAndTheNextStartChangesNothing) {
  const std::string font = DejaVuBytes();
  ASSERT_GT(font.size(), 10000u) << "fonts-dejavu-core is installed";
  box.Write("vrn/Fonts.Win", vrntest::PackFontsWin({{"VRNTest.ttf", "Vorlan Test Mono", font}}));
  ASSERT_EQ(RunOnce(), 0);
  const std::string fonts = program + "Fonts/";
  EXPECT_FALSE(fs::exists(program + "Fonts.Win")) << "installed, so deleted";
  ASSERT_TRUE(fs::exists(fonts + "VRNTest.ttf"));
  EXPECT_EQ(fs::file_size(fonts + "VRNTest.ttf"), font.size());
  EXPECT_EQ(vrntest::Sandbox::Read(fonts + "Fonts.Reg"),
            "\"Vorlan Test Mono\" \"" + fonts + "VRNTest.ttf\"\r\n");
  const std::string link = UserFonts() + "VRNTest.ttf";
  ASSERT_TRUE(fs::is_symlink(link)) << link;
  EXPECT_EQ(fs::read_symlink(link).string(), fonts + "VRNTest.ttf");
  const std::string first = Log();
  EXPECT_NE(first.find("  Font: VRNTest.ttf - Installing"), std::string::npos) << first;
  EXPECT_NE(first.find("  Font: VRNTest.ttf - Copied to " + fonts), std::string::npos) << first;
  EXPECT_FALSE(fs::exists(UserData() + "VRNTest.ttf")) << "the unpacked copy is gone";

  // The next start: the list and the folder agree, nothing is installed or deleted.
  fs::remove(UserData() + "Startup.Log");
  ASSERT_EQ(RunOnce(), 0);
  ASSERT_FALSE(UserData().empty()) << "the second start wrote its log";
  const std::string second = Log();
  EXPECT_EQ(second.find("  Font: "), std::string::npos) << second;
  EXPECT_TRUE(fs::exists(fonts + "VRNTest.ttf"));
  EXPECT_TRUE(fs::is_symlink(link));
}

TEST_F(FontsInstallRun, ADamagedArchiveIsReportedOnceAndSetAside) {
  vrntest::FontsWinEntry cut{"VRNTest.ttf", "Vorlan Test Mono", std::string(100, 'x')};
  cut.blocks = -3;
  const std::string archive = vrntest::PackFontsWin({cut});
  box.Write("vrn/Fonts.Win", archive);
  ASSERT_EQ(RunOnce(), 0);
  const std::string damaged = "Fonts:FontLoad1 - Damaged Font Archive: " + program + "Fonts.Win";
  const auto reported = [&](const std::string& err) {
    return vrntest::Sandbox::Read(err).find("VRN_TEST_BOX: Error | " + damaged) != std::string::npos;
  };
  EXPECT_TRUE(reported(lastErr)) << vrntest::Sandbox::Read(lastErr);
  EXPECT_NE(Log().find("  Font: Damaged archive moved to the trash: " + program + "Fonts.Win"), std::string::npos)
      << Log();
  EXPECT_FALSE(fs::exists(program + "Fonts.Win")) << "set aside, so the next start has nothing to report";
  const std::string trashed = box.root() + "home/.local/share/Trash/files/Fonts.Win";
  ASSERT_TRUE(fs::exists(trashed));
  EXPECT_EQ(vrntest::Sandbox::Read(trashed), archive);
  EXPECT_FALSE(fs::exists(program + "Fonts/VRNTest.ttf"));
  // The next start shows no box about it.
  ASSERT_EQ(RunOnce(), 0);
  EXPECT_FALSE(reported(lastErr)) << vrntest::Sandbox::Read(lastErr);
}

}  // namespace
