// labels: integration setup
// The install set the build makes, installed as a user installs it: in a sandbox (HOME, XDG,
// VRN_TEST_SANDBOX), offscreen, under dbus-run-session, with every box and page answered by
// Enter. The setup launcher starts the setup, the setup starts the installed program, which
// becomes ready with the KJV of the set and ends by File > Exit; VrnDel then removes what the
// setup made and keeps the user's own files. Per user and for the whole system (a prefix of the
// sandbox), with an update over the installation (the user's changed default desktop and own
// files stay, a file an old program's pattern names goes to the trash), a set without the
// program (the module load), a damaged common archive (the program and user data folders stay
// as they were, byte for byte), the whole system's shared folder, and cmake --install giving
// the setup's program files.
// Each test runs the whole program several times: a minute or two under the sanitizers.
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "foundation/config/installplace.h"
#include "foundation/system/winsys_system.h"
#include "platform/fontregistry.h"
#include "platform/inistore.h"
#include "support/programrun.h"
#include "support/sandbox.h"

namespace {

namespace fs = std::filesystem;
using vrntest::Sandbox;

constexpr const char* kFileExit = "19";

std::string Folded(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

class InstallRunTest : public ::testing::Test {
 protected:
  Sandbox box;
  std::string set, ready;
  int runs = 0;

  static void SetUpTestSuite() {
    // The programs the launcher and the setup start detached become ours to wait for.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
  }

  void SetUp() override {
    if (std::system("command -v dbus-run-session > /dev/null 2>&1") != 0) GTEST_SKIP() << "dbus-run-session is not installed";
    const std::string built = vrntest::ProgramBuildFolder() + "install-set/";
    ASSERT_TRUE(fs::exists(built + "VrnSetup")) << "the build makes " << built;
    set = box.root() + "set/";
    fs::copy(built, set, fs::copy_options::recursive);
    ready = box.root() + "ready";
    box.Dir("home/Desktop");
  }
  void TearDown() override { KillChildren(); }

  std::vector<std::string> Env(const std::vector<std::string>& extra) const {
    std::vector<std::string> env = {"VRN_TEST_SANDBOX=" + box.root(), "VRN_TEST_MODAL=enter",
                                    "VRN_TEST_READY_FILE=" + ready, std::string("VRN_TEST_COMMAND=") + kFileExit};
    env.insert(env.end(), extra.begin(), extra.end());
    return vrntest::ProgramEnvironment(env);
  }
  std::string Err(int run) const { return box.root() + "stderr" + std::to_string(run) + ".txt"; }

  // Runs the program and every program it starts to their ends; the first one's exit code.
  int Run(const std::vector<std::string>& argv, const std::vector<std::string>& extra = {}, int seconds = 300) {
    fs::remove(ready);
    vrntest::ProgramProcess p = vrntest::SpawnProgram(argv, Env(extra), Err(++runs));
    if (p.pid <= 0) {
      ADD_FAILURE() << "cannot start " << argv.front();
      return -1;
    }
    int code = -1;
    for (int i = 0; i < seconds * 10; ++i) {
      int status = 0;
      const pid_t done = ::waitpid(-1, &status, WNOHANG);
      if (done == p.pid) code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      if (done < 0 && errno == ECHILD) return code;
      if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ADD_FAILURE() << argv.front() << " or a program it started did not end: " << Sandbox::Read(Err(runs));
    KillChildren();
    return -1;
  }
  // Our children only: what the programs started became ours (the subreaper above).
  static void KillChildren() {
    const std::string self = std::to_string(::getpid());
    std::ifstream children("/proc/" + self + "/task/" + self + "/children");
    for (pid_t child; children >> child;) ::kill(child, SIGKILL);
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {
    }
  }

  // Every file of the sandbox but the install sets, the trash, the runtime and cache folders
  // and the test's own files, relative to it.
  std::set<std::string> Files() const {
    std::set<std::string> out;
    for (auto it = fs::recursive_directory_iterator(box.root()); it != fs::recursive_directory_iterator(); ++it) {
      const std::string p = it->path().string().substr(box.root().size());
      if (it.depth() == 0 && (p.rfind("set", 0) == 0 || p == "run" || p.rfind("stderr", 0) == 0 || p == "ready")) {
        if (it->is_directory()) it.disable_recursion_pending();
        continue;
      }
      if (p == "home/.cache" || p.find("/Trash") != std::string::npos) {
        it.disable_recursion_pending();
        continue;
      }
      if (it->is_regular_file()) out.insert(p);
    }
    return out;
  }
  static std::vector<std::string> Contents(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(folder))
      out.push_back(e.path().string() + "=" + (e.is_regular_file() ? Sandbox::Read(e.path().string()) : "/"));
    std::sort(out.begin(), out.end());
    return out;
  }
  std::string Rel(const std::string& path) const { return path.substr(box.root().size()); }
  // Contents without the setup's and the program's log.
  static std::vector<std::string> WithoutLog(std::vector<std::string> files) {
    files.erase(std::remove_if(files.begin(), files.end(),
                               [](const std::string& f) { return f.find("/Startup.Log=") != std::string::npos; }),
                files.end());
    return files;
  }
  std::string UD() const { return box.root() + "home/Documents/vorlan-bible/"; }
  std::string Log() const { return Sandbox::Read(UD() + "Startup.Log"); }

  // Installs from the set: the new files are the manifest's, the user's registry store and the
  // program's in the user data and shared folders; the installed program became ready with
  // the KJV of the set; the set is as it was.
  void Install(const std::string& hd, const std::string& shared, const std::set<std::string>& before,
               const std::vector<std::string>& extra) {
    const std::vector<std::string> setBefore = Contents(set);
    ASSERT_EQ(Run({"dbus-run-session", "--", set + "VrnSetup"}, extra), 0) << Sandbox::Read(Err(runs));
    const std::string err = Sandbox::Read(Err(runs));
    ASSERT_TRUE(fs::exists(ready)) << err << Log();
    EXPECT_NE(err.find("VRN_TEST_MODAL: SetUpFileCopy | Vorlan Bible Setup\n"), std::string::npos) << err;
    EXPECT_EQ(err.find("VRN_TEST_SANDBOX"), std::string::npos) << err;
    setup::TManifest m;
    ASSERT_TRUE(m.Load(hd));
    std::set<std::string> allowed;
    for (const std::string& e : m.entries)
      if (e.back() != '/') allowed.insert(Rel(setup::ManifestEntryPath(hd, e)));
    for (const char* own : {setup::kMarkerName, setup::kManifestName}) allowed.insert(Rel(hd + own));
    allowed.insert(Rel(plat::RegistryFile(plat::StoreRoot::User)));
    for (const std::string& f : Files()) {
      if (before.count(f) || allowed.count(f)) continue;
      EXPECT_TRUE(f.rfind(Rel(UD()), 0) == 0 || f.rfind(Rel(shared), 0) == 0) << "made and not listed: " << f;
    }
    EXPECT_TRUE(m.Has("KJV/Text.Dat"));  // the first start's module from the set
    EXPECT_NE(Sandbox::Read(UD() + "Zuvur.Evu").find("KJV"), std::string::npos);
    EXPECT_EQ(Contents(set), setBefore);
  }

  // VrnDel of the program folder, no arguments, Enter everywhere: what stays is what was there
  // before, the user data and shared folders, the registry store without the key, and the
  // user's own file in the program folder.
  void Uninstall(const std::string& hd, const std::string& shared, const std::set<std::string>& before) {
    box.Write(Rel(hd) + "my own file", "mine");
    // The dry run prints the plan and changes nothing.
    const std::set<std::string> installed = Files();
    ASSERT_EQ(Run({hd + "VrnDel", "--dry-run"}), 0) << Sandbox::Read(Err(runs));
    const std::string plan = Sandbox::Read(Err(runs) + ".out");
    EXPECT_NE(plan.find(hd + "Vrn\tremove\n"), std::string::npos) << plan;
    EXPECT_NE(plan.find(hd + "my own file\tkeep\n"), std::string::npos) << plan;
    EXPECT_NE(plan.find(UD() + "\task\n"), std::string::npos) << plan;
    EXPECT_EQ(Files(), installed);
    ASSERT_EQ(Run({hd + "VrnDel"}), 0) << Sandbox::Read(Err(runs));
    EXPECT_NE(Sandbox::Read(Err(runs)).find("VRN_TEST_MODAL: MessageBox | Uninstall\n"), std::string::npos)
        << Sandbox::Read(Err(runs));
    std::set<std::string> expected = before;
    for (const std::string& f : Files())
      if (f.rfind(Rel(UD()), 0) == 0 || f.rfind(Rel(shared), 0) == 0) expected.insert(f);
    expected.insert(Rel(plat::RegistryFile(plat::StoreRoot::User)));
    expected.insert(Rel(hd) + "my own file");
    EXPECT_EQ(Files(), expected);
    EXPECT_FALSE(plat::RegKeyExists(plat::StoreRoot::User, RegistryVRNPath));
  }
};

TEST_F(InstallRunTest, PerUserInstallUpdatesAndUninstall) {
  const std::set<std::string> before = Files();
  const std::string hd = XdgDataHome() + "vorlan-bible/", shared = box.root() + "home/Documents/Vorlan Bible/";
  const std::vector<std::string> user = {"VRN_TEST_SCOPE=user"};
  Install(hd, shared, before, user);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(fs::exists(box.root() + "home/Desktop/vorlan-bible.desktop"));
  EXPECT_TRUE(fs::exists(XdgDataHome() + "dbus-1/services/org.vorlan.VorlanBible.service"));

  // An update over it: the default desktop as the user changed it (its passage window moved to
  // Matthew 1:1) and the user's own file in the program folder stay; a file of the user's that
  // an old program's pattern names ("man*.*") goes to the trash.
  const std::string desktop = UD() + "Desktops/Vorlan Bible DeskTop.Usr";
  std::string changed = Sandbox::Read(desktop);
  const std::size_t verse = changed.find("NoteNmbr=1\r\n");
  ASSERT_NE(verse, std::string::npos) << changed;
  changed.replace(verse, 12, "NoteNmbr=23146\r\n");
  box.Write(Rel(desktop), changed);
  box.Write(Rel(hd) + "Manna study.txt", "my study");
  box.Write(Rel(hd) + "my notes.txt", "my notes");
  ASSERT_EQ(Run({"dbus-run-session", "--", set + "VrnSetup"}, user), 0) << Sandbox::Read(Err(runs));
  EXPECT_TRUE(fs::exists(ready)) << Sandbox::Read(Err(runs)) << Log();
  EXPECT_NE(Sandbox::Read(desktop).find("NoteNmbr=23146\r\n"), std::string::npos) << Sandbox::Read(desktop);
  EXPECT_EQ(Sandbox::Read(hd + "my notes.txt"), "my notes");
  EXPECT_FALSE(fs::exists(hd + "Manna study.txt"));
  EXPECT_EQ(Sandbox::Read(XdgDataHome() + "Trash/files/Manna study.txt"), "my study");
  fs::remove(hd + "my notes.txt");

  // A set without the program, for a current installation: its modules wait for the installed
  // program, which loads them, and the set keeps them.
  const std::string modules = box.root() + "set-modules/";
  fs::copy(set, modules, fs::copy_options::recursive);
  fs::remove(modules + "Vrn");
  ASSERT_EQ(Run({modules + "VrnSetup"}, user), 0) << Sandbox::Read(Err(runs));
  EXPECT_TRUE(fs::exists(ready));
  EXPECT_NE(Log().find("AutoLoading: " + modules + "KJV"), std::string::npos) << Log();
  EXPECT_TRUE(fs::exists(modules + "KJV.801"));

  // A damaged common archive: the update fails and the program folder stays as it was.
  const std::string damaged = box.root() + "set-damaged/";
  fs::copy(set, damaged, fs::copy_options::recursive);
  std::string bytes = Sandbox::Read(damaged + "Common.801");
  bytes.back() ^= 0x5A;
  std::ofstream(damaged + "Common.801", std::ios::binary | std::ios::trunc) << bytes;
  const std::vector<std::string> hdBefore = Contents(hd), udBefore = WithoutLog(Contents(UD()));
  ASSERT_EQ(Run({damaged + "VrnSetup"}, user), 0) << Sandbox::Read(Err(runs));
  EXPECT_NE(Sandbox::Read(Err(runs)).find(" | Setup3"), std::string::npos) << Sandbox::Read(Err(runs));
  EXPECT_FALSE(fs::exists(ready));  // the installed program was not started
  EXPECT_EQ(Contents(hd), hdBefore);
  EXPECT_EQ(WithoutLog(Contents(UD())), udBefore);  // settings, desktops, catalogue

  Uninstall(hd, shared, before);
}

TEST_F(InstallRunTest, WholeSystemInstallAndCmakeInstall) {
  const std::set<std::string> before = Files();
  const std::string prefix = box.Dir("prefix");
  const std::string hd = prefix + "lib/vorlan-bible/", shared = prefix + "share/vorlan-bible/";
  Install(hd, shared, before, {"VRN_TEST_SYSTEM_PREFIX=" + prefix});
  if (HasFatalFailure()) return;
  EXPECT_TRUE(fs::exists(prefix + "share/applications/vorlan-bible.desktop"));
  EXPECT_TRUE(fs::exists(prefix + "share/icons/hicolor/256x256/apps/vorlan-bible.png"));
  EXPECT_TRUE(fs::exists(prefix + "share/dbus-1/services/org.vorlan.VorlanBible.service"));
  EXPECT_FALSE(fs::exists(box.root() + "home/Desktop/vorlan-bible.desktop"));  // no all-users desktop
  // The shared folder the setup chose stays the installation's after the program ran.
  EXPECT_NE(Sandbox::Read(hd + "User.Ini").find("SharedDirectory=" + shared + "\r\n"), std::string::npos)
      << Sandbox::Read(hd + "User.Ini");
  // The program files the setup installed, without what runs made. The sample module and the
  // system spelling dictionaries come as archives the first start installs; cmake --install
  // puts the dictionaries in place at once.
  std::set<std::string> program;
  for (const auto& e : fs::recursive_directory_iterator(hd)) {
    const std::string r = e.path().string().substr(hd.size());
    if (e.is_regular_file() && r.rfind("KJV/", 0) != 0 && r.rfind("SpellSys/", 0) != 0 && r != "Registry.ini" &&
        r != "User.Ini" && r[0] != '.')
      program.insert(Folded(r));
  }
  Uninstall(hd, shared, before);

  // cmake --install into another prefix gives the same program files, and its VrnDel removes
  // them.
  const std::string other = box.Dir("other");
  ASSERT_EQ(Run({"cmake", "--install", vrntest::ProgramBuildFolder(), "--prefix", other}), 0) << Sandbox::Read(Err(runs));
  const std::string installed = other + "lib/vorlan-bible/";
  std::set<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(installed)) {
    const std::string r = e.path().string().substr(installed.size());
    if (e.is_regular_file() && r[0] != '.' && r.rfind("SpellSys/", 0) != 0) files.insert(Folded(r));
  }
  EXPECT_EQ(files, program);
  EXPECT_TRUE(fs::exists(installed + "SpellSys/English.Dct"));
  EXPECT_TRUE(fs::exists(installed + "SpellSys/English.Ctl"));
  EXPECT_TRUE(setup::IsMarkedOurs(installed));
  ASSERT_EQ(Run({installed + "VrnDel"}), 0) << Sandbox::Read(Err(runs));
  EXPECT_FALSE(fs::exists(installed));
  EXPECT_FALSE(fs::exists(other + "share/applications/vorlan-bible.desktop"));
  EXPECT_FALSE(fs::exists(other + "share/dbus-1/services/org.vorlan.VorlanBible.service"));
}

}  // namespace
