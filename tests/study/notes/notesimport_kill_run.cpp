// labels: slow integration notesio hardening
// The program as a user runs it: File > Import > Module finds the notes module's export file
// in the user data folder and imports it by itself; the run is killed (SIGKILL, by the test
// hook VRN_TEST_KILL_STEP) at every step it takes from its window on: the file writes and the
// steps of the import's journaled swap, then the window's desktop save at the end. After
// each kill the next start, which opens the import again, leaves every note of the file in
// the module exactly once (the import was finished or undone at the start and, when undone,
// run again), the export file in the trash as an uninterrupted import leaves it, and nothing
// hidden that a killed run left.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/compiledkjv.h"
#include "support/killsteps.h"
#include "support/programrun.h"
#include "support/sandbox.h"
#include "support/toolrun.h"

namespace {

namespace fs = std::filesystem;
using Process = vrntest::ProgramProcess;
using Image = std::map<std::string, std::string>;

const std::string& CompiledKjv() { return vrntest::CompiledKjvNamed("notesio"); }

// Notes in five note files of three note folders; the last one goes back to the first file.
const char kExport[] =
    "$$$ Ge 1:1 <2020/01/02 03:04>\r\nIn the beginning.\r\n"
    "$$$ Ge 1:2 <2020/01/02 03:05>\r\nWithout form.\r\n"
    "$$$ Ps 23:1 <2020/02/03 04:05>\r\nThe Lord is my shepherd.\r\n"
    "$$$ Joh 3:16 <2021/05/06 07:08>\r\nFor God so loved.\r\n"
    "$$$ Ro 8:28 <2021/06/07 08:09>\r\nAll things.\r\n"
    "$$$ Re 22:21 <2022/12/31 23:59>\r\nThe last verse.\r\n"
    "$$$ Ge 1:3 <2020/01/02 03:06>\r\nLet there be light.\r\n";

class NotesImportKill : public ::testing::Test {
 protected:
  vrntest::Sandbox box;
  std::string program, ready, home, user;
  std::vector<pid_t> started;
  int runs = 0;

  void SetUp() override {
    ASSERT_FALSE(CompiledKjv().empty());
    program = vrntest::CopyProgramWithKjv(box.root(), CompiledKjv());
    ready = box.root() + "ready";
    home = box.root() + "home/";
    user = home + "Documents/vrn/";
  }
  void TearDown() override { vrntest::KillLeftovers(started); }

  struct Run {
    int code = -1;
    std::string err;
  };
  // File > Import > Module once the window is ready; ended by SIGTERM once the export file is
  // gone (the import is over) unless the run ended before.
  Run ImportOnce(const std::vector<std::string>& extra = {}) {
    fs::remove(ready);
    std::vector<std::string> env = {"VRN_TEST_READY_FILE=" + ready, "VRN_TEST_MODAL=enter", "VRN_TEST_COMMAND=11"};
    env.insert(env.end(), extra.begin(), extra.end());
    Process p = vrntest::SpawnProgram({program + "Vrn"}, vrntest::ProgramEnvironment(env),
                                      box.root() + "stderr" + std::to_string(++runs) + ".txt");
    started.push_back(p.pid);
    Run r;
    if (vrntest::WaitForFile(p, ready, 180)) {
      for (int i = 0; i < 600; ++i) {
        if (vrntest::Reap(p, false)) break;
        const bool opened = vrntest::Sandbox::Read(p.err).find("VRN_TEST_MODAL: ImportNotes") != std::string::npos;
        if (opened && !fs::exists(user + "Notes.Exp")) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
      vrntest::SignalChild(p, SIGTERM);
    }
    r.code = vrntest::WaitExit(p, 60);
    r.err = vrntest::Sandbox::Read(p.err);
    return r;
  }
  // The notes module's files: its note folders and its map.
  Image Notes() const {
    Image image;
    for (const auto& e : fs::directory_iterator(user)) {
      const std::string name = e.path().filename().string();
      if (name.rfind("Notes", 0) != 0 || name == "Notes.Exp") continue;
      if (e.is_directory())
        for (const auto& [k, v] : vrntest::FileTreeImage(e.path().string())) image[name + "/" + k] = v;
      else
        image[name] = vrntest::Sandbox::Read(e.path().string());
    }
    return image;
  }
  // The export files in the trash, by their name there.
  Image Trashed() const {
    Image image;
    const std::string files = home + ".local/share/Trash/files/";
    if (fs::is_directory(files))
      for (const auto& e : fs::directory_iterator(files)) image[e.path().filename().string()] = vrntest::Sandbox::Read(e.path().string());
    return image;
  }
  // Every hidden entry below the user data folder, by its path there.
  std::set<std::string> Hidden() const {
    std::set<std::string> hidden;
    for (const auto& e : fs::recursive_directory_iterator(user))
      if (e.path().filename().string()[0] == '.') hidden.insert(fs::relative(e.path(), user).string());
    return hidden;
  }
  void Restore(const std::string& saved) {
    fs::remove_all(home);
    fs::copy(saved, home, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    std::ofstream(user + "Notes.Exp", std::ios::binary) << kExport;
  }
};

TEST_F(NotesImportKill, AKillAtAnyStepLeavesEveryNoteOnceAfterTheNextStart) {
  // The first start makes the user data folder with the notes module; that is the state
  // every run below starts from.
  ImportOnce();
  ASSERT_TRUE(fs::exists(user + "Notes.Map"));
  const std::string saved = box.root() + "saved-home/";
  fs::copy(home, saved, fs::copy_options::recursive | fs::copy_options::copy_symlinks);

  // The import as it runs without a kill: its steps, and what it leaves.
  Restore(saved);
  const Image before = Notes();
  const std::set<std::string> hiddenBefore = Hidden();
  const Run counted = ImportOnce({"VRN_TEST_KILL_STEP=0"});
  ASSERT_EQ(counted.code, 0) << counted.err;
  const Image imported = Notes();
  ASSERT_NE(imported, before);
  EXPECT_EQ(vrntest::Sandbox::Read(user + "Notes00/v00000"),
            "00001-Ge1.1 <2020/01/02 03:04>\r\n In the beginning.\r\n00002-Ge1.2 <2020/01/02 03:05>\r\n Without form.\r\n"
            "00003-Ge1.3 <2020/01/02 03:06>\r\n Let there be light.\r\n");
  EXPECT_EQ(Hidden(), hiddenBefore);
  EXPECT_EQ(Trashed(), (Image{{"Notes.Exp", kExport}}));
  const std::vector<std::string> steps = vrntest::WriteSteps(counted.err);
  ASSERT_GT(steps.size(), 20u) << counted.err;

  // A kill at each step; the next start takes it up.
  // What the kill left: nothing touched (the next start imports), the import midway (the next
  // start finishes it), or the import over (a kill later, in the desktop save at the end).
  int untouched = 0, midway = 0, over = 0, wrong = 0, leftovers = 0, lost = 0;
  std::vector<std::size_t> points;
  for (std::size_t k = 1; k <= steps.size(); ++k) points.push_back(k);
  for (const std::size_t k : points) {
    SCOPED_TRACE(steps[k - 1]);
    Restore(saved);
    const Run killed = ImportOnce({"VRN_TEST_KILL_STEP=" + std::to_string(k)});
    ASSERT_EQ(killed.code, 128 + SIGKILL) << killed.err;
    const bool expLeft = fs::exists(user + "Notes.Exp");
    const Image left = Notes();
    const int kind = expLeft && left == before ? 0 : !expLeft && left == imported ? 2 : 1;
    const Run next = ImportOnce();
    ASSERT_EQ(next.code, 0) << next.err;
    const bool right = Notes() == imported && !fs::exists(user + "Notes.Exp");
    const bool clean = Hidden() == hiddenBefore;
    const bool kept = Trashed() == Image{{"Notes.Exp", kExport}};
    EXPECT_TRUE(right);
    EXPECT_TRUE(clean);
    EXPECT_TRUE(kept) << ::testing::PrintToString(Trashed());
    wrong += !right;
    leftovers += !clean;
    lost += !kept;
    (kind == 0 ? untouched : kind == 1 ? midway : over) += 1;
  }
  std::printf("notes import: %zu kill points of %zu steps: %d left the module untouched (imported at the next start), %d midway "
              "(finished by the next start), %d after the import; %d mixed, %d with leftovers, %d lost the export file\n",
              points.size(), steps.size(), untouched, midway, over, wrong, leftovers, lost);
}

}  // namespace
