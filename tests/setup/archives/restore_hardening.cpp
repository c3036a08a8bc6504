// labels: unit setup archives hardening
// Restores that write only where they should, survive a kill at any step, and say when the
// disk is full.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/catalogue/biblectl.h"
#include "foundation/files/swapjournal.h"
#include "foundation/vrntypes.h"
#include "platform/files.h"
#include "setup/archives/archive.h"
#include "setup/archives/restore.h"
#include "setup_support.h"
#include "support/killsteps.h"
#include "support/recorders.h"
#include "support/sandbox.h"
#include "support/toolrun.h"

namespace fs = std::filesystem;

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;
using Image = std::map<std::string, std::string>;

class RestoreHardening : public ::testing::Test {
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
    plat::SetWriteFaultHook({});
    gBibleCtl = savedCtl;
    ResetVrnTypes();
  }

  // An archive named by its file name (the name the writer cannot make is copied into it).
  std::string Archive(const std::string& fileName, int noteType, const Files& files) {
    vrntest::ScriptedArchiveEvents quiet;
    arc::TArchiveWriter w(quiet);
    const std::string folder = box.Dir("in");
    EXPECT_TRUE(w.Init(folder, "Tmp", "Tmp", arc::kFloppyVolume, true));
    for (const auto& [n, bytes] : files) EXPECT_TRUE(w.AddBytes(n, bytes, 0x5A216000u, 0, noteType, false));
    EXPECT_TRUE(w.End());
    const std::string path = folder + fileName;
    fs::rename(w.volumes().front(), path);
    return path;
  }
  restore::TRestoreResult Load(const std::string& archive, const std::string& folder) {
    restore::TRestoreJob job;
    job.archive = archive;
    job.restoreFolder = folder;
    job.registerModule = false;
    return restore::ArcLoad(job, ev);
  }
};

TEST_F(RestoreHardening, AnArchiveNamedOnlyByDotsRestoresNothing) {
  box.Write("ud/User.Ini", "[Install]\r\nkept\r\n");
  box.Write("ud/Bible.Ctl", "catalogue");
  for (const std::string name : {".801", "..801", "...801", " .801"}) {
    SCOPED_TRACE(name);
    ev.errors.clear();
    const std::string a = Archive(name, 5, {{"User.Ini", "[Install]\r\nhostile\r\n"}, {"Bible.Ctl", "x"}});
    const Image before = vrntest::FileTreeImage(box.root() + "ud");
    const restore::TRestoreResult r = restore::RestoreSelected(a, ev);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(vrntest::FileTreeImage(box.root() + "ud"), before);
    ASSERT_FALSE(ev.errors.empty());
    EXPECT_EQ(ev.errors[0], std::make_pair(57, a + " (not a module name)"));
    fs::remove(a);
  }
}

TEST_F(RestoreHardening, TheStagingFolderIsMadeInTheDestinationsOwnParent) {
  const std::string folder = gUserDataPath + "more/modules/";
  std::vector<std::string> areas;
  swapj::SetStepHook([&](const std::string& step, const std::string& path) {
    if (step == "journal") areas.push_back(fs::path(path).parent_path().parent_path().string() + "/");
  });
  const std::string a = Archive("Grk.801", 0, {{"g00001", "00001 alpha"}, {"g03000", "03000 control"}});
  const restore::TRestoreResult r = Load(a, folder);
  swapj::SetStepHook({});
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(areas, (std::vector<std::string>{folder}));
  EXPECT_EQ(vrntest::FileTreeImage(gUserDataPath),
            (Image{{"more", "folder"}, {"more/modules", "folder"}, {"more/modules/Grk00", "folder"},
                   {"more/modules/Grk00/g00001", "00001 alpha"}, {"more/modules/Grk03", "folder"},
                   {"more/modules/Grk03/g03000", "03000 control"}}));
}

TEST_F(RestoreHardening, AKillAtEveryStepOfTheCommitLeavesTheOldModuleOrTheNew) {
  // Files of no module header: the swap is what is tested, not the module check before it.
  auto old = [&] {
    fs::remove_all(gProgramPath);
    box.Write("hd/KJV/Text.Dat", "old text");
    box.Write("hd/KJV/Copyrite.Dat", "old notice");
    box.Write("hd/KJV/Notes.txt", "the user's own file");
  };
  const Image fresh = {{"KJV", "folder"},
                       {"KJV/Copyrite.Dat", "new notice"},
                       {"KJV/Notes.txt", "the user's own file"},
                       {"KJV/Text.Dat", std::string(9000, 't')},
                       {"KJV/Xref.Dat", "new xrefs"}};
  const std::string a =
      Archive("KJV.801", 5, {{"Text.Dat", std::string(9000, 't')}, {"Copyrite.Dat", "new notice"}, {"Xref.Dat", "new xrefs"}});
  old();
  const Image before = vrntest::FileTreeImage(gProgramPath);
  const int steps = vrntest::CountSwapSteps([&] { ASSERT_TRUE(Load(a, gProgramPath).ok); });
  ASSERT_EQ(vrntest::FileTreeImage(gProgramPath), fresh);
  ASSERT_GT(steps, 5);
  for (int n = 1; n <= steps; ++n) {
    SCOPED_TRACE(n);
    old();
    ASSERT_TRUE(vrntest::RunKilledAtStep(n, [&] { Load(a, gProgramPath); }));
    swapj::Sweep(gProgramPath);  // as the next start does
    const Image after = vrntest::FileTreeImage(gProgramPath);
    EXPECT_EQ(after, n == 1 ? before : fresh);
  }
}

TEST_F(RestoreHardening, AFullDiskIsMessage129WithTheFile) {
  box.Write("hd/KJV/Text.Dat", "old text");
  const std::string a = Archive("KJV.801", 5, {{"Text.Dat", "new text"}});
  plat::SetWriteFaultHook([](plat::WriteStep step, const std::string&) { return step == plat::WriteStep::Write ? ENOSPC : 0; });
  EXPECT_FALSE(Load(a, gProgramPath).ok);
  plat::SetWriteFaultHook({});
  ASSERT_EQ(ev.errors.size(), 1u);
  EXPECT_EQ(ev.errors[0], std::make_pair(129, gProgramPath + "KJV/Text.Dat"));
  EXPECT_EQ(vrntest::FileTreeImage(gProgramPath), (Image{{"KJV", "folder"}, {"KJV/Text.Dat", "old text"}}));

  // A backup that runs out of space says so with the volume it was writing.
  vrntest::ScriptedArchiveEvents backup;
  arc::TArchiveWriter w(backup);
  ASSERT_TRUE(w.Init(box.Dir("out"), "KJV", "KJV", arc::kFloppyVolume, false));
  plat::SetWriteFaultHook([](plat::WriteStep step, const std::string&) { return step == plat::WriteStep::Write ? ENOSPC : 0; });
  EXPECT_FALSE(w.AddBytes("Text.Dat", "bytes", 0x5A216000u, 0, 5, false));
  plat::SetWriteFaultHook({});
  ASSERT_EQ(backup.errors.size(), 1u);
  EXPECT_EQ(backup.errors[0], std::make_pair(129, box.root() + "out/KJV.101"));
}

// Before any message file is loaded (the setup restoring its own language archive), a damaged
// archive is said in English from the program, named with the archive, in a box of the
// program's caption: never an internal error captioned with the insert.
TEST_F(RestoreHardening, ADamagedArchiveBeforeTheMessagesAreLoadedIsSaidInEnglish) {
  vrntest::ScriptedArchiveEvents quiet;
  arc::TArchiveWriter w(quiet);
  ASSERT_TRUE(w.Init(box.Dir("cd"), "LangENG", "LangENG", arc::kFloppyVolume, false));
  ASSERT_TRUE(w.AddBytes("Messages.ENG", "the messages", 0x5A216000u, 0, 5, false));
  ASSERT_TRUE(w.End());
  std::string bytes = vrntest::Sandbox::Read(w.volumes().front());
  bytes[bytes.size() - 1] ^= 0x55;  // the file's check sum
  box.Write("cd/LangENG.801", bytes);
  arc::TProgramArchiveEvents events;
  events.caption = "Setup3";
  arc::TArchiveReader reader(events);
  arc::TEntry e;
  ASSERT_TRUE(reader.Open(w.volumes().front()));
  ASSERT_TRUE(reader.Next(e));
  EXPECT_FALSE(reader.ReadData([](const std::uint8_t*, std::size_t) { return true; }));
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_EQ(hooks.messages.shown[0].caption, "Setup3");
  EXPECT_EQ(hooks.messages.shown[0].text, "The check sum of Messages.ENG in " + w.volumes().front() +
                                              " does not match its data. Nothing was restored.");
}

}  // namespace
