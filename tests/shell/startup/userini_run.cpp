// labels: integration startup shell hardening
// The two User.Ini files of the real program in a sandbox: the program folder's copy naming
// an administrator's user data folder through ".." and doubled delimiters, a folder that is
// not the user's, is reported and not used (the user's own folder is, and nothing is made
// where the value pointed); a user copy damaged with a megabyte of random bytes and a ten
// megabyte line without a line end reaches the program folder's copy as the keys the
// program writes there, and nothing else; a damaged User.Ini or catalogue of the user folder is
// set aside and said once at the next start.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/compiledkjv.h"
#include "support/programrun.h"
#include "support/sandbox.h"

namespace {

namespace fs = std::filesystem;
using Process = vrntest::ProgramProcess;

const std::string& CompiledKjv() { return vrntest::CompiledKjvNamed("startup"); }

class UserIniRun : public ::testing::Test {
 protected:
  vrntest::Sandbox box;
  std::string program, ready, own;
  std::vector<pid_t> started;

  void SetUp() override {
    ASSERT_FALSE(CompiledKjv().empty());
    program = vrntest::CopyProgramWithKjv(box.root(), CompiledKjv());
    ready = box.root() + "ready";
    own = box.root() + "home/Documents/vrn/";
  }
  void TearDown() override { vrntest::KillLeftovers(started); }

  // One start to the ready point and its end by SIGTERM; its stderr.
  std::string Run() {
    fs::remove(ready);
    Process p = vrntest::SpawnProgram(
        {program + "Vrn"}, vrntest::ProgramEnvironment({"VRN_TEST_READY_FILE=" + ready, "VRN_TEST_MODAL=enter"}),
        box.root() + "stderr" + std::to_string(started.size() + 1) + ".txt");
    EXPECT_GT(p.pid, 0);
    if (p.pid <= 0) return "";
    started.push_back(p.pid);
    EXPECT_TRUE(vrntest::WaitForFile(p, ready, 180)) << vrntest::Sandbox::Read(p.err);
    vrntest::SignalChild(p, SIGTERM);
    EXPECT_EQ(vrntest::WaitExit(p, 60), 0) << vrntest::Sandbox::Read(p.err);
    return vrntest::Sandbox::Read(p.err);
  }
};

TEST_F(UserIniRun, AnAdministratorFolderThatIsNotTheUsersIsNotUsed) {
  // Only root can give a folder to another user; the unit test covers the other refusals.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a folder of another user";
  const std::string others = box.Dir("others");
  ASSERT_EQ(::chown(others.c_str(), 65534, 65534), 0);
  const std::string stored = box.root() + "nonexistent/../others//";
  std::ofstream(program + "User.Ini", std::ios::binary) << "[RunNumber]\r\nAdministratorDirectory=" << stored << "\r\n";
  Run();
  EXPECT_TRUE(fs::is_empty(others));
  EXPECT_FALSE(fs::exists(box.root() + "nonexistent"));
  const std::string log = vrntest::Sandbox::Read(own + "Startup.Log");
  EXPECT_NE(log.find("\r\nUserData: AdministratorDirectory " + stored + " of " + program +
                     "User.Ini not used: the folder is not the user's own\r\n"),
            std::string::npos)
      << log;
}

TEST_F(UserIniRun, ADamagedUserCopyPassesOnlyTheKnownKeys) {
  Run();
  const std::string user = own + "User.Ini";
  const std::string good = vrntest::Sandbox::Read(user);
  ASSERT_NE(good.find("[RunNumber]"), std::string::npos) << good;
  std::mt19937 random(62);
  std::string damaged(1 << 20, '\0');
  for (char& c : damaged) c = static_cast<char>(random());
  damaged += "\r\n" + good + std::string(10 << 20, 'x');
  std::ofstream(user, std::ios::binary | std::ios::trunc) << damaged;
  // The program folder's copy is made anew by the next administrator run.
  fs::remove(program + "User.Ini");
  Run();
  const std::string copy = vrntest::Sandbox::Read(program + "User.Ini");
  ASSERT_FALSE(copy.empty());
  EXPECT_LT(copy.size(), 8192u);
  // Every line is a section or a key the program writes, and stands so in the user copy.
  const std::set<std::string> sections = {"[Install]", "[Configure]", "[RunNumber]", "[Registry]", "[VrnRefWk.Lst]",
                                          "[CDOption]"};
  const std::string userNow = vrntest::Sandbox::Read(user);
  std::istringstream lines(copy);
  for (std::string line; std::getline(lines, line);) {
    ASSERT_FALSE(line.empty());
    ASSERT_EQ(line.back(), '\r') << line;
    line.pop_back();
    if (line.front() == '[') {
      EXPECT_TRUE(sections.count(line)) << line;
      continue;
    }
    EXPECT_NE(line.find('='), std::string::npos) << line;
    EXPECT_NE(userNow.find("\r\n" + line + "\r\n"), std::string::npos) << line;
    for (unsigned char c : line) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << line;
  }
  EXPECT_NE(copy.find("\r\nAdministratorDirectory=" + own + "\r\n"), std::string::npos) << copy;
}

// A user folder the program made, then one of its files damaged: the next start sets the file
// aside (the trash, byte for byte), says so once in one box before the forms of the first start
// the damage brings back, and the start after it says nothing.
TEST_F(UserIniRun, ADamagedSettingsFileOrCatalogueIsSaidOnceAtTheNextStart) {
  Run();
  const std::string trash = box.root() + "home/.local/share/Trash/files/";
  const std::string caption = "A Damaged File Was Set Aside";
  const std::string settings =
      " was damaged and could not be read. It was moved to the trash, where it can be restored from. The settings "
      "that could still be read from it were kept; the others are back at their first values, so questions of the "
      "first start may be asked again.";
  const std::string catalogue =
      " was damaged and could not be read. It was moved to the trash, where it can be restored from. The list is "
      "made again from the modules in the program, user data, shared and additional module folders, so the "
      "questions of the first start are asked again. Your settings and desktops stay as they were.";
  const auto randomBytes = [](std::string&) {
    std::mt19937 random(73);
    std::string bytes(4096, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
  };
  const struct {
    const char* name;
    const char* file;
    std::function<std::string(std::string&)> damage;  // the damaged bytes, from the sound ones
    std::string box;
  } cases[] = {
      {"User.Ini of random bytes", "User.Ini", randomBytes, "The settings file " + own + "User.Ini" + settings},
      {"User.Ini cut inside a key", "User.Ini",
       [](std::string& b) { return b.substr(0, b.find("DoNotShowSplashMenu") + 9); },
       "The settings file " + own + "User.Ini" + settings},
      {"Bible.Ctl with bytes after its records", "Bible.Ctl", [](std::string& b) { return b + "\x01\x02\x03"; },
       "The list of installed modules " + own + "Bible.Ctl" + catalogue},
      {"Bible.Ext cut inside an entry", "Bible.Ext",
       [](std::string& b) {
         std::size_t at = 0;
         for (int line = 0; line < 13; ++line) at = b.find('\n', at) + 1;
         return b.substr(0, at);
       },
       "The list of installed modules " + own + "Bible.Ext" + catalogue},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(box.root() + "home/.local/share/Trash");
    std::string sound = vrntest::Sandbox::Read(own + c.file);
    ASSERT_FALSE(sound.empty());
    const std::string damaged = c.damage(sound);
    std::ofstream(own + c.file, std::ios::binary | std::ios::trunc) << damaged;

    const std::string err = Run();
    const std::vector<std::string> boxes = vrntest::LinesStarting(err, "VRN_TEST_BOX: " + caption + " | ");
    ASSERT_EQ(boxes.size(), 1u) << err;
    EXPECT_EQ(boxes[0], "VRN_TEST_BOX: " + caption + " | " + c.box);
    // Before any form the damage brings back.
    const std::vector<std::string> forms = vrntest::LinesStarting(err, "VRN_TEST_MODAL: ");
    ASSERT_FALSE(forms.empty());
    EXPECT_EQ(forms[0], "VRN_TEST_MODAL: MessageDialog | " + caption);
    EXPECT_EQ(vrntest::Sandbox::Read(trash + c.file), damaged);
    EXPECT_FALSE(vrntest::Sandbox::Read(own + c.file).empty());

    const std::string next = Run();
    EXPECT_TRUE(vrntest::LinesStarting(next, "VRN_TEST_BOX: " + caption).empty()) << next;
  }
}

}  // namespace
