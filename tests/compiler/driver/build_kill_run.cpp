// labels: slow integration compiler hardening
// A module build (vrn-tools BuildModule over the sources of a small Bible) killed (SIGKILL,
// by the test hook VRN_TEST_KILL_STEP) at its file writes and the steps of its journaled swap
// (spread over the run, with every start and end of a commit): the destination holds the old module or the new one, whole, and the next build in the
// same folders removes the sort folder the killed run left in the working folder and any
// staging beside the module. A notes recompile (vrn-tools CompileNotes of a verse-notes module
// over its compiled module) killed at every one of its steps leaves the old module or the new
// one whole, its note map and copyright with it, and the next run finishes it and cleans up.
// Move Noteset (vrn-tools MoveNoteSet) killed at every step leaves the note folders where the
// catalogue the next run reads says they are, old or new, and no staging behind.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/catalogue/biblectl.h"
#include "foundation/files/swapjournal.h"
#include "foundation/vrntypes.h"
#include "support/killsteps.h"
#include "support/librarysandbox.h"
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
  std::sort(out.begin(), out.end());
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

// A verse-notes module's sources: a copyright and verses 1, 3 and `last`, with words enough
// for the module build (a few hundred different ones).
std::string VerseNotes(const std::string& copyright, int last) {
  std::string text = "00000\r\n " + copyright + "\r\n00001\r\n one\r\n";
  for (int line = 0; line < 60; ++line) {
    text += " ";
    for (int w = 0; w < 8; ++w) {
      const int n = line * 8 + w;
      text += std::string{static_cast<char>('a' + n % 26), static_cast<char>('a' + n / 26 % 26), 'e', 'r', 's'} + " ";
    }
    text += "\r\n";
  }
  return text + "00003\r\n three\r\n" + std::to_string(100000 + last).substr(1) + "\r\n the last\r\n";
}

TEST(BuildKill, ANotesRecompileKilledAtAnyStepLeavesTheOldModuleOrTheNewWhole) {
  vrntest::Sandbox box;
  const std::string base = box.root(), tools = vrntest::KjvPlacesOfThisBuild().tools;
  const std::string module = base + "dst/TST/", out = base + "out.txt";
  for (const char* d : {"src/TST00", "ctl", "work", "user", "dst"}) fs::create_directories(base + d);
  auto write = [](const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  };
  write(base + "ctl/TST.def",
        "ModuleTitle \"TST Module\"\r\nModuleShortTitle TST\r\nModuleCode Notes\r\nLanguageCode English\r\n"
        "NumberOfBooks 1 NumberOfChapters 1 NumberOfVerses 31102 FirstNTVerse 1\r\n");
  auto compile = [&](const std::string& kill) {
    if (kill.empty())
      ::unsetenv("VRN_TEST_KILL_STEP");
    else
      ::setenv("VRN_TEST_KILL_STEP", kill.c_str(), 1);
    const int code = vrntest::RunWithOutput({tools + "/vrn-tools", "CompileNotes", "--source", base + "src/",
                                             "--destination", module, "--working", base + "work/", "--control",
                                             base + "ctl/", "--user-data", base + "user/", "--power-user", "TST"},
                                            out, true);
    ::unsetenv("VRN_TEST_KILL_STEP");
    return code;
  };
  // The new module: a first compile of the new sources, kept aside.
  write(base + "src/TST00/v00000", VerseNotes("(c) new", 9));
  ASSERT_EQ(compile(""), 0) << vrntest::Sandbox::Read(out);
  const Image fresh = vrntest::FileTreeImage(module);
  ASSERT_EQ(fresh.count("Index.Dat"), 1u) << vrntest::Sandbox::Read(out);
  // The old module, compiled over it from the old sources; it and the catalogue are put back
  // before each kill.
  write(base + "src/TST00/v00000", VerseNotes("(c) old", 17));
  ASSERT_EQ(compile(""), 0) << vrntest::Sandbox::Read(out);
  const Image old = vrntest::FileTreeImage(module);
  ASSERT_NE(old.at("Index.Dat"), fresh.at("Index.Dat"));
  fs::create_directories(base + "saved");
  fs::copy(base + "dst", base + "saved/dst", fs::copy_options::recursive);
  fs::copy(base + "user", base + "saved/user", fs::copy_options::recursive);
  auto putBack = [&] {
    for (const char* d : {"dst", "user"}) {
      fs::remove_all(base + d);
      fs::copy(base + "saved/" + d, base + d, fs::copy_options::recursive);
    }
  };
  write(base + "src/TST00/v00000", VerseNotes("(c) new", 9));
  ASSERT_EQ(compile("0"), 0) << vrntest::Sandbox::Read(out);
  const std::vector<std::string> steps = vrntest::WriteSteps(vrntest::Sandbox::Read(out));
  ASSERT_GT(steps.size(), 5u);
  // A module is the same build when its files are, the header's build time aside.
  auto same = [](Image a, Image b) {
    for (Image* i : {&a, &b}) i->erase("Version.Dat");
    return a == b;
  };
  ASSERT_TRUE(same(vrntest::FileTreeImage(module), fresh));
  int oldWhole = 0, newWhole = 0, mixed = 0, leftovers = 0;
  for (std::size_t k = 1; k <= steps.size(); ++k) {
    SCOPED_TRACE(steps[k - 1]);
    putBack();
    ASSERT_EQ(compile(std::to_string(k)), -1) << "killed" << vrntest::Sandbox::Read(out);
    // What the next start finds, once its sweep of the module's folder has finished or undone
    // a swap the kill cut (the destination is missing between its two renames).
    swapj::Sweep(base + "dst/", {".TST.new."});
    const Image after = fs::exists(module) ? vrntest::FileTreeImage(module) : Image{};
    const bool isOld = after == old, isNew = !isOld && same(after, fresh);
    EXPECT_TRUE(isOld || isNew);
    (isOld ? oldWhole : isNew ? newWhole : mixed) += 1;
    // The next run takes up what the killed one left and makes the new module.
    ASSERT_EQ(compile(""), 0) << vrntest::Sandbox::Read(out);
    const bool clean = Named(base + "work/", "VrnTools.").empty() && Named(base + "dst/", ".TST.").empty() &&
                       Named(base + "dst/", ".vrnstage").empty() && Named(module, ".").empty() &&
                       same(vrntest::FileTreeImage(module), fresh);
    EXPECT_TRUE(clean) << vrntest::Sandbox::Read(out);
    leftovers += !clean;
  }
  std::printf("notes recompile: %zu kill points: %d left the old module whole, %d the new one whole, %d mixed; %d "
              "leftovers after the next run\n",
              steps.size(), oldWhole, newWhole, mixed, leftovers);
}

class MoveNoteSetKill : public vrntest::LibrarySandbox {
 protected:
  void TearDown() override {
    gSharedPath.clear();
    LibrarySandbox::TearDown();
  }
};

TEST_F(MoveNoteSetKill, AKillAtAnyStepLeavesTheNoteSetWhereTheCatalogueSaysItIs) {
  AddTextModule({"MyBT", 5, "My Book", "Me", {100}, 0, 0, {{0, {"Title"}}, {1, {"one"}}, {60, {"sixty"}}, {3100, {"far"}}}});
  ASSERT_TRUE(ctl().FindModule("MyBT"));
  const std::string path = ctl().GetModulePath();
  ctl().EndAccess();
  ASSERT_TRUE(ctl().FileSave(userData));
  const std::string from = path.substr(0, path.find_last_of('/') + 1), shared = sandbox.Dir("shared");
  gSharedPath = shared;  // the catalogue names the shared folder by its place holder
  const std::string base = sandbox.root(), tools = vrntest::KjvPlacesOfThisBuild().tools, out = base + "out.txt";
  // The note folders of the module where they are (by name) and the catalogue's path for it.
  auto noteSet = [](const std::string& folder) {
    Image image;
    for (const auto& e : fs::directory_iterator(folder))
      if (e.path().filename().string().rfind("MyBT", 0) == 0)
        for (const auto& [k, v] : vrntest::FileTreeImage(e.path().string())) image[e.path().filename().string() + "/" + k] = v;
    return image;
  };
  auto cataloguedPath = [&] {
    TBibleCtl catalogue;
    catalogue.FileLoad(userData);
    std::string p;
    if (catalogue.FindModule("MyBT")) p = catalogue.GetModulePath();
    catalogue.EndAccess();
    return p;
  };
  auto move = [&](const std::string& kill, const std::string& module) {
    if (kill.empty())
      ::unsetenv("VRN_TEST_KILL_STEP");
    else
      ::setenv("VRN_TEST_KILL_STEP", kill.c_str(), 1);
    const int code = vrntest::RunWithOutput({tools + "/vrn-tools", "MoveNoteSet", "--source", module, "--user-data", userData,
                                             "--shared-data", shared, "--power-user"},
                                            out, true);
    ::unsetenv("VRN_TEST_KILL_STEP");
    return code;
  };
  auto hidden = [](const std::string& folder) { return Named(folder, "."); };
  const auto hiddenBefore = hidden(userData);
  const Image notes = noteSet(from);
  ASSERT_GE(notes.size(), 4u);
  ASSERT_EQ(cataloguedPath(), path);
  fs::copy(userData, base + "saved", fs::copy_options::recursive);
  auto putBack = [&] {
    fs::remove_all(userData);
    fs::remove_all(shared);
    fs::copy(base + "saved", userData, fs::copy_options::recursive);
    fs::create_directories(shared);
  };
  ASSERT_EQ(move("0", "MyBT"), 0) << vrntest::Sandbox::Read(out);
  ASSERT_EQ(cataloguedPath(), shared + "MyBT");
  ASSERT_EQ(noteSet(shared), notes);
  ASSERT_TRUE(noteSet(from).empty());
  const std::vector<std::string> steps = vrntest::WriteSteps(vrntest::Sandbox::Read(out));
  ASSERT_GT(steps.size(), 3u) << vrntest::Sandbox::Read(out);
  int oldWhole = 0, newWhole = 0, mixed = 0, leftovers = 0;
  for (std::size_t k = 1; k <= steps.size(); ++k) {
    SCOPED_TRACE(steps[k - 1]);
    putBack();
    ASSERT_EQ(move(std::to_string(k), "MyBT"), -1) << "killed" << vrntest::Sandbox::Read(out);
    // The next run of the tools (here for a module it does not know) finishes or undoes the
    // move before it reads the catalogue.
    EXPECT_EQ(move("", "Nothing"), 1) << vrntest::Sandbox::Read(out);
    const std::string now = cataloguedPath();
    const bool isOld = now == path && noteSet(from) == notes && noteSet(shared).empty();
    const bool isNew = now == shared + "MyBT" && noteSet(shared) == notes && noteSet(from).empty();
    EXPECT_TRUE(isOld || isNew) << now;
    (isOld ? oldWhole : isNew ? newWhole : mixed) += 1;
    // The move asked again: made now, or refused as made; either way nothing is left behind.
    EXPECT_EQ(move("", "MyBT"), isOld ? 0 : 1) << vrntest::Sandbox::Read(out);
    const bool clean = hidden(userData) == hiddenBefore && hidden(shared).empty() && hidden(from).empty() &&
                       cataloguedPath() == shared + "MyBT" && noteSet(shared) == notes;
    EXPECT_TRUE(clean) << ::testing::PrintToString(hidden(userData)) << ::testing::PrintToString(hidden(from));
    leftovers += !clean;
  }
  std::printf("move noteset: %zu kill points: %d left the note set and catalogue as they were, %d moved whole, %d mixed; "
              "%d leftovers after the next run\n",
              steps.size(), oldWhole, newWhole, mixed, leftovers);
}

}  // namespace
