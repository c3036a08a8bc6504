// labels: unit foundation hardening
// What a save that a kill cut short leaves beside its file (the AtomicWriter's temporary file)
// is removed by the next run's sweep of the folder; a save still at work and everything else
// in the folder stay.
#include "platform/files.h"
#include "platform/leftovers.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/sandbox.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// The clock the file system stamps files with: a file made after this moment is never older.
std::timespec Now() {
  std::timespec t{};
  ::clock_gettime(CLOCK_REALTIME_COARSE, &t);
  return t;
}

TEST(AtomicTempNames, OnlyTheWritersOwnPattern) {
  const struct {
    const char* name;
    bool temp;
  } cases[] = {
      {".Daily.Usr.~a1B2c3", true},   {".v00000.~XXXXXX", true},   {".Bible.Ctl.~000000", true},
      {"Daily.Usr.~a1B2c3", false},   {".Daily.Usr.~a1B2c", false}, {".Daily.Usr~a1B2c3", false},
      {".Daily.Usr.~a1B2c3x", false}, {".Daily.Usr.~a1-2c3", false}, {"..~abcdef", false},
      {".vrnstage-abcdef", false},     {".", false},                 {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(plat::IsAtomicTempName(c.name), c.temp) << c.name;
  // The writer cuts the target's name to 64 bytes; longer stems are not its.
  EXPECT_TRUE(plat::IsAtomicTempName("." + std::string(64, 'n') + ".~abcdef"));
  EXPECT_FALSE(plat::IsAtomicTempName("." + std::string(65, 'n') + ".~abcdef"));
}

TEST(AtomicTempNames, AKilledSaveLeavesNothingAfterTheSweepAndASaveAtWorkIsKept) {
  vrntest::Sandbox box;
  const std::string folder = box.Dir("Desktops");
  box.Write("Desktops/Mine.Usr", "old desktop");
  box.Write("Desktops/.hidden-note", "the user's own");
  // A save killed after it wrote its bytes, before it renamed them into place.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    plat::AtomicWriter out;
    if (out.Open(folder + "Mine.Usr") && out.Write("new desktop, never committed")) ::raise(SIGKILL);
    ::_exit(1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  const std::vector<std::string> left = Names(folder);
  ASSERT_EQ(left.size(), 3u);
  EXPECT_EQ(std::count_if(left.begin(), left.end(), [](const std::string& n) { return plat::IsAtomicTempName(n); }), 1);
  // Look-alikes that are no plain file: a folder and a link of the temporary file's form.
  fs::create_directory(folder + ".Other.Usr.~abcdef");
  fs::create_symlink(folder + "Mine.Usr", folder + ".Link.Usr.~abcdef");
  // Past the coarse clock's tick, so the killed save's file is older than this moment.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const std::timespec afterTheKill = Now();

  // A save of this run, at work while the sweep runs, is newer than what it sweeps for.
  plat::AtomicWriter atWork;
  ASSERT_TRUE(atWork.Open(folder + "Other.Usr"));
  ASSERT_TRUE(atWork.Write("saved while the sweep ran"));
  EXPECT_EQ(plat::RemoveLeftoverTempFiles(folder, afterTheKill), 1);
  std::vector<std::string> kept = {".Link.Usr.~abcdef", ".Other.Usr.~abcdef",
                                   fs::path(atWork.tempPath()).filename().string(), ".hidden-note", "Mine.Usr"};
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(Names(folder), kept);
  EXPECT_EQ(vrntest::Sandbox::Read(folder + "Mine.Usr"), "old desktop");
  ASSERT_TRUE(atWork.Commit());
  EXPECT_EQ(vrntest::Sandbox::Read(folder + "Other.Usr"), "saved while the sweep ran");
  EXPECT_EQ(plat::RemoveLeftoverTempFiles(box.root() + "missing/", Now()), 0);
}

}  // namespace
