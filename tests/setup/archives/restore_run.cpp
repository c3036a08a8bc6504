// labels: integration archives hardening
// The program as a new user starts it, with the KJV our tools compile installed: an archive of
// the KJV whose header does not load, listed in AutoLoad.Lst, passes every check sum but is
// refused at the start, which names the module and why; the installed KJV is kept byte for
// byte, the start goes on to its window, and so does the next one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "setup/archives/archive.h"
#include "setup_support.h"
#include "support/compiledkjv.h"
#include "support/programrun.h"
#include "support/sandbox.h"
#include "support/toolrun.h"

namespace {

namespace fs = std::filesystem;
using Process = vrntest::ProgramProcess;

const std::string& CompiledKjv() { return vrntest::CompiledKjvNamed("restore"); }

// The lines of the text that begin with the prefix, whole.
std::vector<std::string> Lines(const std::string& text, const std::string& prefix) {
  std::vector<std::string> out;
  std::size_t b = 0;
  for (std::size_t e; (e = text.find('\n', b)) != std::string::npos; b = e + 1)
    if (text.compare(b, prefix.size(), prefix) == 0) out.push_back(text.substr(b, e - b));
  return out;
}

class RestoreRun : public ::testing::Test {
 protected:
  vrntest::Sandbox box;
  std::string program, ready;
  std::vector<pid_t> started;
  int runs = 0;

  void SetUp() override {
    ASSERT_FALSE(CompiledKjv().empty());
    program = vrntest::CopyProgramWithKjv(box.root(), CompiledKjv());
    ready = box.root() + "ready";
  }
  void TearDown() override { vrntest::KillLeftovers(started); }

  // One start to its window and SIGTERM; its standard error, with the exit code checked.
  std::string StartAndEnd() {
    fs::remove(ready);
    Process p = vrntest::SpawnProgram({program + "Vrn"},
                                      vrntest::ProgramEnvironment({"VRN_TEST_READY_FILE=" + ready, "VRN_TEST_MODAL=enter"}),
                                      box.root() + "stderr" + std::to_string(++runs) + ".txt");
    started.push_back(p.pid);
    EXPECT_TRUE(vrntest::WaitForFile(p, ready, 180)) << vrntest::Sandbox::Read(p.err);
    vrntest::SignalChild(p, SIGTERM);
    EXPECT_EQ(vrntest::WaitExit(p, 60), 0) << vrntest::Sandbox::Read(p.err);
    return vrntest::Sandbox::Read(p.err);
  }
  std::string UserData() const { return box.root() + "home/Documents/vrn/"; }
};

TEST_F(RestoreRun, AnAutoLoadedKjvWhoseHeaderDoesNotLoadIsRefusedAndTheInstalledOneKept) {
  StartAndEnd();  // the first start makes the user data folder and the catalogue
  ASSERT_TRUE(fs::exists(UserData() + "Zuvur.Evu"));
  // The archive: the installed module's files, its header cut to 40 bytes; every check sum holds.
  vrntest::ScriptedArchiveEvents quiet;
  arc::TArchiveWriter w(quiet);
  ASSERT_TRUE(w.Init(box.Dir("cd"), "KJV", "KJV - King James Version", arc::kInternetVolume, true));
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(program + "KJV")) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  for (const std::string& n : names) {
    std::string bytes = vrntest::Sandbox::Read(program + "KJV/" + n);
    if (n == "Version.Dat") bytes.resize(40);
    ASSERT_TRUE(w.AddBytes(n, bytes, 0x5A216000u, 0, 5, false)) << n;
  }
  ASSERT_TRUE(w.End());
  const std::string archive = w.volumes().front();
  std::ofstream(UserData() + "AutoLoad.Lst", std::ios::binary) << archive << "\r\n";
  const std::map<std::string, std::string> installed = vrntest::FileTreeImage(program + "KJV");

  const std::string err = StartAndEnd();
  EXPECT_EQ(Lines(err, "VRN_TEST_BOX: "),
            (std::vector<std::string>{
                "VRN_TEST_BOX: Damaged Backup Archive [ErrorDamagedBackupArchive] | The backup archive cannot be read "
                "at " + archive +
                    " (the module KJV in it does not read: Damaged Module File - KJV/Version.Dat. Recompile Module.; "
                    "the module installed is kept). Nothing was restored.",
                "VRN_TEST_BOX: Setup3 | Loading FAILED for Install Archive: KJV",
                "VRN_TEST_BOX: Vorlan Bible | Unable to install \"KJV\" Continue with the installation?"}))
      << err;
  EXPECT_EQ(vrntest::FileTreeImage(program + "KJV"), installed);
  const std::string log = vrntest::Sandbox::Read(UserData() + "Startup.Log");
  EXPECT_EQ(log.find("UPDT: LoadVersion failed"), std::string::npos) << log;
  EXPECT_EQ(log.find("Initialisation failed"), std::string::npos) << log;

  // The next start reads the same KJV and reaches its window.
  StartAndEnd();
  EXPECT_EQ(vrntest::FileTreeImage(program + "KJV"), installed);
  EXPECT_EQ(vrntest::Sandbox::Read(UserData() + "Startup.Log").find("Initialisation failed"), std::string::npos);
}

}  // namespace
