// labels: integration audio
// The audio tools as a user runs them: vrn-tools CreateAudioControlFile over the KJV our tools
// compile (its catalogue's default Bible), a failing run keeping the old control file, and the
// program started in a sandbox with an audio Bible in its program folder, logging where it
// found it and opening Test Audio.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/codecs/audiocontrol.h"
#include "support/programrun.h"
#include "support/sandbox.h"
#include "support/wavwriter.h"

namespace {

namespace fs = std::filesystem;

struct Kjv {
  std::string folder, user, failure;
};

// The KJV compiled once for this file, with its user data folder (whose catalogue has it).
const Kjv& CompiledKjv() {
  static Kjv k;
  if (k.folder.empty() && k.failure.empty()) {
    k.folder = vrntest::CompileKjvOnce("audio", k.failure);
    if (!k.folder.empty()) k.user = fs::path(k.folder).parent_path().parent_path().string() + "/user/";
  }
  return k;
}

class AudioTools : public ::testing::Test {
 protected:
  vrntest::Sandbox box;
  std::string tools = vrntest::ProgramBuildFolder() + "tools/";

  int Run(const std::string& timing, const std::string& control, std::string& out) {
    const std::string source = box.Write("timing.txt", timing);
    const std::string log = box.root() + "run.txt";
    const int rc = vrntest::RunWithOutput({tools + "vrn-tools", "CreateAudioControlFile", "--source", source,
                                           "--destination", control, "--user-data", CompiledKjv().user},
                                          log, true);
    out = vrntest::Sandbox::Read(log);
    return rc;
  }
};

TEST_F(AudioTools, VrnToolsWritesTheControlFileAndAFailedRunKeepsTheOld) {
  ASSERT_TRUE(CompiledKjv().failure.empty()) << CompiledKjv().failure;
  const std::string folder = box.Dir("audio");
  const std::string control = folder + "Av.Ctl";
  std::string out;
  const std::string banner = "*** Tools Program Date: June 21, 2006\n";
  ASSERT_EQ(Run("Ge 1:1 0:00.250\r\nGe 1:2 0:04.000\r\nRe 22:21 0:02.5\r\n", control, out), 0) << out;
  EXPECT_EQ(out, banner + "Process Completed\n");
  std::vector<std::int16_t> values(kAudioControlValues, 0);
  values[0] = 250;
  values[1] = 3750;
  values[31101] = 2500;
  EXPECT_EQ(vrntest::Sandbox::Read(control), EncodeAudioControl(values));
  const std::string before = vrntest::Sandbox::Read(control);
  EXPECT_EQ(Run("Ge 1:1 0:00.250\r\nGe 1:2 1:00.000\r\n", control, out), 1);
  const std::string fault = "Verse Time > 32 seconds at reference: Ge 1:2";
  EXPECT_EQ(out, banner + fault + "\nProcess Completed\nvrn-tools: CreateAudioControlFile  did not complete at " +
                     "CreateAudioControlFile: " + fault + " (log: " + CompiledKjv().user + "Tools.Err)\n");
  EXPECT_EQ(vrntest::Sandbox::Read(control), before) << "the old file byte for byte";
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1) << "no temporary left";
}

TEST_F(AudioTools, TheProgramFindsTheAudioBibleInItsFolder) {
  ASSERT_TRUE(CompiledKjv().failure.empty()) << CompiledKjv().failure;
  const std::string program = box.root() + "vrn/";
  fs::copy(VRN_STAGE_DIR, program, fs::copy_options::recursive);
  fs::copy(CompiledKjv().folder, program + "KJV", fs::copy_options::recursive);
  ASSERT_TRUE(fs::exists(program + "STD.Wav") && fs::exists(program + "DSP.Wav")) << "the build stages the test sounds";
  fs::create_directories(program + "Audio/Av");
  std::vector<std::int16_t> values(kAudioControlValues, 0);
  ASSERT_TRUE(vrntest::WriteBytes(program + "Audio/Av.Ctl", EncodeAudioControl(values)));
  ASSERT_TRUE(vrntest::WriteBytes(program + "Audio/Av/Ge1.wav", vrntest::WavOfRuns({{1, 800}}, 8000)));
  ASSERT_TRUE(vrntest::WriteBytes(program + "Audio/Greek.Wds", vrntest::WdsImage({{5, vrntest::WavOfRuns({{3, 80}}, 8000)}})));
  const std::string ready = box.root() + "ready";
  const std::string shots = vrntest::ProgramBuildFolder() + "screenshots/audio/program";
  fs::remove_all(shots);
  fs::create_directories(shots);
  vrntest::ProgramProcess p = vrntest::SpawnProgram(
      {program + "Vrn"},
      vrntest::ProgramEnvironment({"VRN_TEST_READY_FILE=" + ready, "VRN_TEST_MODAL=enter", "VRN_TEST_SHOTS=" + shots,
                                   "VRN_TEST_COMMAND=84"}),
      box.root() + "stderr.txt");
  ASSERT_GT(p.pid, 0);
  EXPECT_TRUE(vrntest::WaitForFile(p, ready, 180)) << vrntest::Sandbox::Read(p.err);
  // The command opens Test Audio once the window is ready; the hooks answer it with Enter.
  for (int i = 0; i < 100 && vrntest::Sandbox::Read(p.err).find("VRN_TEST_MODAL: TstAudio") == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_NE(vrntest::Sandbox::Read(p.err).find("VRN_TEST_MODAL: TstAudio | Test Audio"), std::string::npos)
      << vrntest::Sandbox::Read(p.err);
  vrntest::SignalChild(p, SIGTERM);
  EXPECT_EQ(vrntest::WaitExit(p, 60), 0) << vrntest::Sandbox::Read(p.err);
  std::string log;
  for (const auto& e : fs::recursive_directory_iterator(box.root() + "home"))
    if (e.path().filename() == "Startup.Log") log = vrntest::Sandbox::Read(e.path().string());
  EXPECT_NE(log.find("Audio: Audio Path: " + program + "Audio/\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Audio: Audio Lexicons Enabled\r\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("Media: "), std::string::npos) << log;
}

}  // namespace
