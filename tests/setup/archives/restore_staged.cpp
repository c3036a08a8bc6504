// labels: unit archives partdetails
// Staged restore: where each kind of module's files go, and that a failure, a stop or a hostile
// archive leaves the restore folder as it was and nothing outside it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/catalogue/biblectl.h"
#include "foundation/vrntypes.h"
#include "setup/archives/archive.h"
#include "setup/archives/restore.h"
#include "setup_support.h"
#include "support/recorders.h"
#include "support/sandbox.h"

namespace fs = std::filesystem;

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

std::vector<std::string> Tree(const std::string& root) {
  std::vector<std::string> out;
  if (!fs::exists(root)) return out;
  for (const auto& e : fs::recursive_directory_iterator(root))
    out.push_back(fs::relative(e.path(), root).string() + (e.is_directory() && !e.is_symlink() ? "/" : ""));
  std::sort(out.begin(), out.end());
  return out;
}

class RestoreStaged : public ::testing::Test {
 protected:
  vrntest::Sandbox box;
  vrntest::RecordingHooks hooks;
  vrntest::ScriptedArchiveEvents ev;
  TBibleCtl* savedCtl = nullptr;

  void SetUp() override {
    ResetVrnTypes();
    gProgramPath = box.Dir("hd");
    gUserDataPath = box.Dir("ud");
    savedCtl = gBibleCtl;
    gBibleCtl = nullptr;
  }
  void TearDown() override {
    gBibleCtl = savedCtl;
    restore::SetRestoreServices(nullptr);
    ResetVrnTypes();
  }

  std::string Archive(const std::string& name, const std::string& title, int noteType, const Files& files,
                      bool compress = true, std::int64_t nominal = arc::kFloppyVolume, int radix = 0) {
    vrntest::ScriptedArchiveEvents quiet;
    arc::TArchiveWriter w(quiet);
    const std::string folder = box.Dir("in");
    EXPECT_TRUE(w.Init(folder, name, title, nominal, compress));
    for (const auto& [n, bytes] : files) EXPECT_TRUE(w.AddBytes(n, bytes, 0x5A216000u, radix, noteType, false));
    EXPECT_TRUE(w.End());
    return w.volumes().empty() ? "" : w.volumes().front();
  }

  restore::TRestoreResult Load(const std::string& archive, const std::string& folder) {
    restore::TRestoreJob job;
    job.archive = archive;
    job.restoreFolder = folder;
    job.registerModule = false;
    return restore::ArcLoad(job, ev);
  }
};

TEST_F(RestoreStaged, ArcPathOverSpans200_1000_3000) {
  struct Case {
    TInt span;
    std::string name;
    TNoteType type;
    std::string expected;
  } cases[] = {
      {3000, "g05999", 0, "/r/Grk03/g05999"}, {3000, "g03000", 0, "/r/Grk03/g03000"},
      {3000, "v31102", 4, "/r/Grk30/v31102"}, {1000, "t02500", 2, "/r/Grk02/t02500"},
      {1000, "t00999", 2, "/r/Grk00/t00999"}, {200, "i00450", 3, "/r/Grk04/i00450"},
      {200, "i99997", 3, "/r/Grk998/i99997"}, {3000, "m07000", 4, "/r/Grk00/m07000"},
      {3000, "Fonts.Map", 2, "/r/Grk00/Fonts.Map"}, {0, "t05000", 2, "/r/Grk03/t05000"},
  };
  for (const Case& c : cases) EXPECT_EQ(restore::ArcPath("/r/", "Grk", c.span, c.name, c.type), c.expected) << c.name;
  // A span of 0 for a "4tp" module is 1000.
  EXPECT_EQ(restore::ArcPath("/r/", "4tpEng", 0, "t05000", 2), "/r/4tpEng05/t05000");
}

TEST_F(RestoreStaged, VersionGoesIntoItsFolderWithoutTheWindowsLibrary) {
  box.Write("hd/KJV/KJV.Map", "old map");
  box.Write("hd/KJV/Text.Dat", "old text");
  // No module header among them: the folder is not read as a module before it is restored.
  const std::string a = Archive("KJV", "KJV - King James", 5,
                                {{"Text.Dat", std::string(9000, 't')}, {"RichEd32.Dll", "MZ"}, {"Copyrite.Dat", "v"}});
  const restore::TRestoreResult r = Load(a, gProgramPath);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.noteType, 5);
  EXPECT_EQ(Tree(gProgramPath), (std::vector<std::string>{"KJV/", "KJV/Copyrite.Dat", "KJV/Text.Dat"}));
  EXPECT_EQ(vrntest::Sandbox::Read(gProgramPath + "KJV/Text.Dat"), std::string(9000, 't'));
  EXPECT_EQ(r.written, (std::vector<std::string>{gProgramPath + "KJV/Text.Dat", gProgramPath + "KJV/Copyrite.Dat"}));
  struct stat st {};
  ASSERT_EQ(::stat((gProgramPath + "KJV/Copyrite.Dat").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0111, 0u);
  EXPECT_EQ(std::count_if(ev.log.begin(), ev.log.end(),
                          [](const std::string& l) { return l.find("RichEd32.Dll skipped") != std::string::npos; }),
            1);
}

TEST_F(RestoreStaged, LexiconFilesGoToTheirNumberedFoldersInTheUserFolder) {
  const std::string a = Archive("Grk", "Grk - Greek", 0,
                                {{"g00001", "00001 alpha"}, {"g05999", "05999 last"}, {"g03000", "Title=Greek\r\n"},
                                 {"Fonts.Map", "map"}},
                                true, arc::kFloppyVolume, 50);
  const restore::TRestoreResult r = Load(a, gProgramPath);  // the program folder becomes the user's
  ASSERT_TRUE(r.ok);
  EXPECT_TRUE(Tree(gProgramPath).empty());
  // A g03000 in key=value form ends up in folder 00.
  EXPECT_EQ(Tree(gUserDataPath), (std::vector<std::string>{"Grk00/", "Grk00/Fonts.Map", "Grk00/g00001",
                                                            "Grk00/g03000", "Grk03/", "Grk03/g05999"}));
  const std::string b = Archive("Grk", "Grk - Greek", 0, {{"g03000", "03000 a numbered control file"}});
  ASSERT_TRUE(Load(b, gUserDataPath).ok);
  EXPECT_EQ(vrntest::Sandbox::Read(gUserDataPath + "Grk03/g03000"), "03000 a numbered control file");
}

TEST_F(RestoreStaged, ACrcFailureReplacesNothing) {
  box.Write("hd/KJV/Text.Dat", "old text");
  const std::string a = Archive("KJV", "KJV", 5, {{"Text.Dat", "new text"}, {"Version.Dat", "header"}}, false);
  std::string bytes = vrntest::Sandbox::Read(a);
  bytes[bytes.size() - 1] ^= 0x55;  // the last file's CRC
  box.Write("in/KJV.801", bytes);
  const std::vector<std::string> before = Tree(box.root() + "hd");
  const restore::TRestoreResult r = Load(a, gProgramPath);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.written.empty());
  EXPECT_EQ(Tree(box.root() + "hd"), before);
  EXPECT_EQ(vrntest::Sandbox::Read(gProgramPath + "KJV/Text.Dat"), "old text");
  ASSERT_EQ(ev.errors.size(), 1u);
  EXPECT_EQ(ev.errors[0], std::make_pair(73, "Version.Dat in " + a));
}

TEST_F(RestoreStaged, MissingSecondVolumeAnsweredNoRestoresNothing) {
  std::string big;
  for (int i = 0; i < 900; ++i) big += static_cast<char>(i * 7);
  const std::string a = Archive("Three", "Three", 5, {{"a.dat", big}}, false, 400);
  ASSERT_EQ(a, box.root() + "in/Three.101");
  ASSERT_EQ(::unlink((box.root() + "in/Three.102").c_str()), 0);
  const restore::TRestoreResult r = Load(a, gProgramPath);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(ev.asks, (std::vector<int>{303}));
  EXPECT_TRUE(Tree(gProgramPath).empty());
}

TEST_F(RestoreStaged, AStopAfterTheFirstFileRestoresNothing) {
  const std::string a = Archive("KJV", "KJV", 5, {{"a", "1"}, {"b", "2"}, {"c", "3"}});
  int pumps = 0;
  ev.onPump = [&] { return ++pumps > 1; };
  EXPECT_FALSE(Load(a, gProgramPath).ok);
  EXPECT_TRUE(Tree(gProgramPath).empty());
}

TEST_F(RestoreStaged, AFailedCommitPutsTheReplacedFilesBack) {
  box.Write("hd/KJV/a", "old a");
  box.Write("hd/KJV/t03000", "old control");
  box.Dir("hd/KJV/z");  // a folder where the last file goes
  const std::string a = Archive("KJV", "KJV", 5, {{"a", "new a"}, {"t03000", "new control"}, {"z", "new z"}});
  const std::vector<std::string> before = Tree(gProgramPath);
  EXPECT_FALSE(Load(a, gProgramPath).ok);
  EXPECT_EQ(Tree(gProgramPath), before);
  EXPECT_EQ(vrntest::Sandbox::Read(gProgramPath + "KJV/a"), "old a");
  EXPECT_EQ(vrntest::Sandbox::Read(gProgramPath + "KJV/t03000"), "old control");
  ASSERT_FALSE(hooks.messages.shown.empty());
  EXPECT_NE(hooks.messages.shown.back().text.find("Unable to restore file " + gProgramPath + "KJV/z"),
            std::string::npos);
}

TEST_F(RestoreStaged, AChangedControlFileIsReplacedWhole) {
  box.Write("ud/Tpc00/t03000", "Title=old control");
  const std::string a = Archive("Tpc", "Tpc", 2, {{"t03000", "Title=new control"}, {"t00001", "00001"}});
  ASSERT_TRUE(Load(a, gUserDataPath).ok);
  EXPECT_EQ(vrntest::Sandbox::Read(gUserDataPath + "Tpc00/t03000"), "Title=new control");
  EXPECT_EQ(Tree(gUserDataPath), (std::vector<std::string>{"Tpc00/", "Tpc00/t00001", "Tpc00/t03000"}));
}

struct FontRecorder : restore::TRestoreServices {
  std::vector<std::string> calls;
  std::vector<bool> othersInPlace;
  std::string other;
  bool FontLoad(const std::string& path) override {
    calls.push_back(path);
    othersInPlace.push_back(::access(other.c_str(), F_OK) == 0);
    return true;
  }
};

TEST_F(RestoreStaged, FontsOfAVersionAreInstalledAfterEveryFileIsInPlace) {
  FontRecorder fonts;
  fonts.other = gProgramPath + "Vsn/Zzz.Dat";
  restore::SetRestoreServices(&fonts);
  const std::string a = Archive("Vsn", "Vsn", 5, {{"Fonts.Win", "fonts"}, {"Zzz.Dat", "last"}});
  ASSERT_TRUE(Load(a, gProgramPath).ok);
  EXPECT_EQ(fonts.calls, (std::vector<std::string>{gProgramPath + "Vsn/Fonts.Win"}));
  EXPECT_EQ(fonts.othersInPlace, (std::vector<bool>{true}));
  // A failed restore installs no fonts.
  fonts.calls.clear();
  std::string bytes = vrntest::Sandbox::Read(a);
  bytes.back() ^= 1;
  box.Write("in/Vsn.801", bytes);
  EXPECT_FALSE(Load(a, gProgramPath).ok);
  EXPECT_TRUE(fonts.calls.empty());
}

TEST_F(RestoreStaged, ADollarArchiveGoesIntoItsAccountingFolder) {
  const std::string a = Archive("Acct", "$Acct accounting", 5, {{"Acct.Map", "m"}, {"ledger.txt", "l"}});
  box.Write("ud/Acct.acc/Acct.Map", "stale");
  const restore::TRestoreResult r = restore::RestoreSelected(a, ev);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(Tree(gUserDataPath), (std::vector<std::string>{"Acct.acc/", "Acct.acc/ledger.txt"}));
  EXPECT_TRUE(restore::RestoreSelected("", ev).ok == false);
  EXPECT_EQ(ev.errors.back().first, 37);
}

TEST_F(RestoreStaged, TextFileAndInstallArchivesAreNotListed) {
  std::vector<std::string> names = {"KJV.801", "notes.txt", "Big.101", "Big.102", "&Pseudo.801", "Common.101",
                                    "LangENG.801", "install.801", "Grk.803"};
  restore::FilePurge(names, ev);
  EXPECT_EQ(names, (std::vector<std::string>{"KJV.801", "Big.101"}));
  Archive("KJV", "KJV - King James", 5, {{"a", "b"}});
  EXPECT_EQ(restore::UpdateTitleBox(box.root() + "in", {"KJV.801"}), (std::vector<std::string>{"KJV - King James"}));
  // Modules that the program CD provides are refused, each with message 124.
  gCDPath = box.Dir("cd");
  box.Write("cd/bible/tpceng/Text.Dat", "t");
  names = {"Topics.801", "GreekEng.101", "KJV.801", "4TopicsX.801"};
  restore::FilePurge(names, ev);
  EXPECT_EQ(names, (std::vector<std::string>{"KJV.801"}));
  ASSERT_EQ(ev.errors.size(), 3u);
  EXPECT_EQ(ev.errors[0], std::make_pair(124, std::string("4TopicsX.801")));
}

// ---- Hostile archives ----------------------------------------------------------------------

std::vector<std::string> HostileFixtures() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(std::string(VRN_TEST_DATA_DIR) + "/archives/hostile"))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(RestoreStaged, EveryHostileFixtureIsRefusedAndLeavesNothing) {
  const std::vector<std::string> names = HostileFixtures();
  ASSERT_GE(names.size(), 30u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ev.errors.clear();
    const std::string root = box.Dir("root");
    const std::string copy = box.Write("in/" + name, vrntest::Sandbox::Read(std::string(VRN_TEST_DATA_DIR) +
                                                                          "/archives/hostile/" + name));
    const std::vector<std::string> before = Tree(box.root());
    const restore::TRestoreResult r =
        name == "Dollar.801" ? restore::RestoreSelected(copy, ev) : Load(copy, root);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.written.empty());
    ASSERT_FALSE(ev.errors.empty());
    EXPECT_EQ(ev.errors[0].first, name == "BadCrc.801" ? 73 : 57) << ev.errors[0].second;
    EXPECT_EQ(Tree(box.root()), before);
    ::unlink(copy.c_str());
  }
}

TEST_F(RestoreStaged, AChunkThatExpandsPastItsFileIsRefused) {
  const std::string a = Archive("Bomb", "Bomb", 5, {{"a", std::string(4096, 'x')}});
  std::string bytes = vrntest::Sandbox::Read(a);
  bytes[50 + 10] = 100;  // length 4096 -> 100: still one chunk, which expands to 4096
  bytes[50 + 11] = 0;
  box.Write("in/Bomb.801", bytes);
  EXPECT_FALSE(Load(a, gProgramPath).ok);
  EXPECT_TRUE(Tree(gProgramPath).empty());
  ASSERT_EQ(ev.errors.size(), 1u);
  EXPECT_EQ(ev.errors[0].first, 57);
}

TEST_F(RestoreStaged, ASymlinkPlantedAtATargetIsNeverWrittenThrough) {
  const std::string outside = box.Dir("outside");
  const std::string a = Archive("KJV", "KJV", 5, {{"Text.Dat", "payload"}});
  ASSERT_EQ(::symlink(outside.c_str(), (gProgramPath + "KJV").c_str()), 0);
  EXPECT_FALSE(Load(a, gProgramPath).ok);
  EXPECT_TRUE(Tree(outside).empty());
  ::unlink((gProgramPath + "KJV").c_str());
  box.Dir("hd/KJV");
  ASSERT_EQ(::symlink((outside + "victim").c_str(), (gProgramPath + "KJV/Text.Dat").c_str()), 0);
  ev.errors.clear();
  EXPECT_FALSE(Load(a, gProgramPath).ok);
  EXPECT_TRUE(Tree(outside).empty());
  // Said as what it is, not as a damaged archive.
  ASSERT_EQ(ev.errors.size(), 1u);
  EXPECT_EQ(ev.errors[0].first, 0);
  EXPECT_EQ(ev.errors[0].second, "Restore: " + gProgramPath + "KJV/Text.Dat is a link that leads out of " +
                                     gProgramPath + "; nothing was restored.");
}

}  // namespace
