// labels: unit messages
// The screen reader's control file: its lines, the search of the settings folders and the
// writing of Vrn.jcf where it is missing. A copy of this test program stands in for the
// screen reader's process (started with VRNTEST_SCREEN_READER set, it only waits).
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "foundation/system/jaws.h"
#include "foundation/system/winsys_system.h"
#include "platform/process.h"
#include "support/recorders.h"
#include "support/recorders_ext.h"
#include "support/sandbox.h"
#include "support/testmain.h"

namespace {

namespace fs = std::filesystem;

TEST(JawsControlFile, Lines) {
  TStringList lines = {"old"};
  BuildJawsControlFile(lines);
  ASSERT_EQ(lines.size(), 41u);
  EXPECT_EQ(lines[0], "[WindowClasses]");
  EXPECT_EQ(lines[1], "TBitBtn=Button");
  EXPECT_EQ(lines[4], "TCheckListBox=ExtendedSelectListBox");
  EXPECT_EQ(lines[29], "TRichEdit=Edit");
  EXPECT_EQ(lines[40], "TUpDown=SpinBox");
}

TEST(JawsControlFile, ProgramOfAProcess) {
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  EXPECT_EQ(GetExePS(::getpid()), self);
  EXPECT_EQ(GetExeTH(::getpid()), self);
  EXPECT_EQ(GetExePS(0), "");
  EXPECT_EQ(GetExeTH(-5), "");
  vrntest::RecordingHooks hooks;
  EXPECT_EQ(GetProcessNameFromWnd(42), "");  // no such window
}

class ScreenReader : public ::testing::Test {
 protected:
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  vrntest::RecordingHooksExt ext;
  pid_t child = -1;
  std::string programFolder;

  void TearDown() override {
    if (child > 0) {
      ::kill(child, SIGKILL);
      plat::Wait(child);
    }
  }
  // A running process whose program lies in sandbox/JAWS/, and its window captioned JAWS.
  void StartScreenReader() {
    programFolder = sandbox.Dir("JAWS");
    const std::string program = programFolder + "jfw";
    fs::copy_file("/proc/self/exe", program);
    fs::permissions(program, fs::perms::owner_all);
    ::setenv("VRNTEST_SCREEN_READER", "1", 1);
    int error = 0;
    child = plat::Spawn({program, {}, ""}, error);
    ::unsetenv("VRNTEST_SCREEN_READER");
    ASSERT_GT(child, 0) << error;
    hooks.windows.windows = {{"JFWUI2", "JAWS", 77}};
    ext.windowProcesses.pids[77] = child;
  }
};

TEST_F(ScreenReader, NothingWithoutItsWindow) {
  sandbox.Dir("JAWS/Settings/enu");
  hooks.windows.windows = {{"JFWUI2", "jaws", 1}, {"Other", "JAWS Help", 2}};
  EXPECT_FALSE(JawsScreenReaderExists());
  EXPECT_TRUE(JawsSettingsDirectories().empty());
  EXPECT_FALSE(SetupJawsClasses("Vrn"));
  ext.screenReader.running = true;  // a screen reader on the accessibility bus
  EXPECT_TRUE(JawsScreenReaderExists());
  EXPECT_TRUE(JawsSettingsDirectories().empty());
}

TEST_F(ScreenReader, WritesOncePerSettingsFolder) {
  StartScreenReader();
  EXPECT_TRUE(JawsScreenReaderExists());
  EXPECT_EQ(GetProcessNameFromWnd(77), programFolder + "jfw");
  for (const char* f : {"Settings/enu", "Settings/deu", "Settings/mrgtemp", "Settings/.cache"}) sandbox.Dir(std::string("JAWS/") + f);
  EXPECT_EQ(JawsSettingsDirectories(),
            (TStringList{programFolder + "Settings/deu/", programFolder + "Settings/enu/"}));
  EXPECT_TRUE(SetupJawsClasses("Vrn"));
  const std::string text = vrntest::Sandbox::Read(programFolder + "Settings/enu/Vrn.jcf");
  EXPECT_EQ(text.substr(0, 33), "[WindowClasses]\r\nTBitBtn=Button\r\n");
  EXPECT_TRUE(fs::exists(programFolder + "Settings/deu/Vrn.jcf"));
  EXPECT_FALSE(fs::exists(programFolder + "Settings/mrgtemp/Vrn.jcf"));
  // Never overwritten: a second call writes nothing.
  sandbox.Write("JAWS/Settings/deu/Vrn.jcf", "user's own\r\n");
  EXPECT_FALSE(SetupJawsClasses("Vrn"));
  EXPECT_EQ(vrntest::Sandbox::Read(programFolder + "Settings/deu/Vrn.jcf"), "user's own\r\n");
  EXPECT_TRUE(hooks.messages.shown.empty());
}

TEST_F(ScreenReader, UserSettingsFoldersAndFailures) {
  StartScreenReader();
  const std::string base = WindowsUserApplicationDataFilesDirectory() + "Freedom Scientific/Jaws/";
  fs::create_directories(base + "2020/Settings/enu");
  fs::create_directories(base + "2020/Settings/esp/Vrn.jcf");  // in the way: cannot be written
  fs::create_directories(base + "2019/Other");
  fs::create_directories(base + ".old/Settings/enu");
  EXPECT_EQ(JawsSettingsDirectories(),
            (TStringList{base + "2020/Settings/enu/", base + "2020/Settings/esp/"}));
  EXPECT_TRUE(SetupJawsClasses("Vrn"));
  EXPECT_TRUE(fs::is_regular_file(base + "2020/Settings/enu/Vrn.jcf"));
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_EQ(hooks.messages.shown[0].text, "Unable to update Jaws Control file: " + base + "2020/Settings/esp/Vrn.jcf");
}

}  // namespace

// The stand-in screen reader's process only waits, killed by the test long before.
VRN_TEST_MAIN({.child = [](int, char**) {
  if (!std::getenv("VRNTEST_SCREEN_READER")) return -1;
  for (int i = 0; i < 600; ++i) ::sleep(1);
  return 0;
}});
