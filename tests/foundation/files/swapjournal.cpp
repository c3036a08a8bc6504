// labels: unit foundation hardening
// Multi-file swaps: a kill at every step of a commit ends, after the next start's sweep, in
// the old set or the new one, never a mix, and leaves no staging folder; a failed step
// rolls back; a live swap's folders are never swept.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <filesystem>
#include <map>
#include <string>

#include "foundation/files/swapjournal.h"
#include "platform/files.h"
#include "support/killsteps.h"
#include "support/sandbox.h"
#include "support/toolrun.h"

namespace fs = std::filesystem;

namespace {

using Image = std::map<std::string, std::string>;

class SwapJournal : public ::testing::Test {
 protected:
  vrntest::Sandbox box;
  std::string dest;

  void SetUp() override {
    dest = box.Dir("dest");
    Old();
  }
  void TearDown() override { plat::SetWriteFaultHook({}); }

  // The old set: two files, one that goes, and a module folder.
  void Old() {
    fs::remove_all(dest);
    box.Write("dest/a", "old a");
    box.Write("dest/b", "old b (goes)");
    box.Write("dest/mod/Text.Dat", "old text");
    box.Write("dest/mod/Version.Dat", "old header");
  }
  static Image New() {
    return {{"a", "new a"},
            {"mod", "folder"},
            {"mod/Text.Dat", "new text"},
            {"new", "folder"},
            {"new/deep", "folder"},
            {"new/deep/d", "new d"}};
  }
  Image OldImage() {
    return {{"a", "old a"}, {"b", "old b (goes)"}, {"mod", "folder"}, {"mod/Text.Dat", "old text"},
            {"mod/Version.Dat", "old header"}};
  }

  // One swap of files, a removal, a file in folders still to make and a whole folder.
  bool Swap(std::string* failed = nullptr) {
    swapj::TSwap swap;
    const std::string area = swap.Area(dest);
    if (area.empty()) return false;
    auto stage = [&](const std::string& bytes) {
      const std::string p = swap.NewPath(area);
      FILE* f = std::fopen(p.c_str(), "wb");
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
      return p;
    };
    swap.Replace(stage("new a"), dest + "a");
    swap.Remove(dest + "b", area);
    swap.Replace(stage("new d"), dest + "new/deep/d");
    const std::string folder = swap.NewPath(area);
    fs::create_directory(folder);
    FILE* f = std::fopen((folder + "/Text.Dat").c_str(), "wb");
    std::fputs("new text", f);
    std::fclose(f);
    swap.Replace(folder, dest + "mod");
    std::string path;
    const bool ok = swap.Commit(path);
    if (failed) *failed = path;
    return ok;
  }
};

TEST_F(SwapJournal, ACommitPutsTheNewSetInPlaceAndLeavesNothingBeside) {
  ASSERT_TRUE(Swap());
  EXPECT_EQ(vrntest::FileTreeImage(dest), New());
}

TEST_F(SwapJournal, AKillAtEveryStepEndsOldOrNewAfterTheNextStart) {
  const int steps = vrntest::CountSwapSteps([&] { ASSERT_TRUE(Swap()); });
  ASSERT_GT(steps, 8);
  int old = 0, fresh = 0;
  for (int n = 1; n <= steps; ++n) {
    SCOPED_TRACE(n);
    Old();
    ASSERT_TRUE(vrntest::RunKilledAtStep(n, [&] { Swap(); }));
    swapj::Sweep(dest);  // the next start
    const Image after = vrntest::FileTreeImage(dest);
    if (after == OldImage()) {
      ++old;
    } else {
      EXPECT_EQ(after, New());
      ++fresh;
    }
  }
  // A kill before the journal is in place leaves the old set; every later one the new.
  EXPECT_EQ(old, 1);
  EXPECT_EQ(fresh, steps - 1);
}

TEST_F(SwapJournal, AFailureAtAnyStepRollsBack) {
  for (int k = 1;; ++k) {
    SCOPED_TRACE(k);
    Old();
    int asked = 0;
    plat::SetWriteFaultHook([&](plat::WriteStep, const std::string&) { return ++asked == k ? 5 : 0; });
    std::string failed;
    const bool ok = Swap(&failed);
    plat::SetWriteFaultHook({});
    if (asked < k) {
      ASSERT_TRUE(ok);
      EXPECT_EQ(vrntest::FileTreeImage(dest), New());
      break;
    }
    EXPECT_FALSE(ok);
    EXPECT_FALSE(failed.empty());
    EXPECT_EQ(vrntest::FileTreeImage(dest), OldImage());
  }
}

TEST_F(SwapJournal, AFolderWhereAFileGoesFailsBeforeAnythingChanges) {
  fs::remove(dest + "a");
  fs::create_directories(dest + "a");
  const Image before = vrntest::FileTreeImage(dest);
  std::string failed;
  EXPECT_FALSE(Swap(&failed));
  EXPECT_EQ(failed, dest + "a");
  EXPECT_EQ(vrntest::FileTreeImage(dest), before);
}

TEST_F(SwapJournal, TheSweepLeavesLiveSwapsAndNewForeignFoldersAlone) {
  swapj::TSwap live;
  const std::string area = live.Area(dest);
  ASSERT_FALSE(area.empty());
  // A staging folder of an older run without lock, and one made during this run.
  const std::string stale = box.Dir("dest/.vrnstage-oldrun");
  const std::string recent = box.Dir("dest/.vrnstage-recent");
  const std::string other = box.Dir("dest/.config");
  const struct utimbuf longAgo {1000000000, 1000000000};
  ASSERT_EQ(::utime(stale.c_str(), &longAgo), 0);
  EXPECT_EQ(swapj::Sweep(dest), 1);
  EXPECT_TRUE(fs::exists(area));
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(recent));
  EXPECT_TRUE(fs::exists(other));
  live.Discard();
  EXPECT_FALSE(fs::exists(area));
}

TEST_F(SwapJournal, ASecondAreaIsRecoveredThroughTheFirst) {
  const std::string other = box.Dir("other");
  box.Write("other/x", "old x");
  // One swap whose first area holds nothing but the journal of both.
  const auto swapX = [&] {
    swapj::TSwap swap;
    swap.Area(dest);
    const std::string b = swap.Area(other);
    const std::string p = swap.NewPath(b);
    box.Write(p.substr(box.root().size()), "new x");
    swap.Replace(p, other + "x");
    std::string failed;
    return swap.Commit(failed);
  };
  const int steps = vrntest::CountSwapSteps([&] { ASSERT_TRUE(swapX()); });
  for (int n = 1; n <= steps; ++n) {
    SCOPED_TRACE(n);
    box.Write("other/x", "old x");
    ASSERT_TRUE(vrntest::RunKilledAtStep(n, [&] { swapX(); }));
    // The second area's folder is swept first: it hands over to the first area's journal.
    swapj::Sweep(other);
    swapj::Sweep(dest);
    const std::string x = vrntest::Sandbox::Read(other + "x");
    EXPECT_TRUE(x == "old x" || x == "new x") << x;
    if (n > 1) EXPECT_EQ(x, "new x");
    EXPECT_EQ(vrntest::FileTreeImage(other), (Image{{"x", x}}));
    EXPECT_EQ(vrntest::FileTreeImage(dest), OldImage());  // its area gone with the swap
  }
}

}  // namespace
