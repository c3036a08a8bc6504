// labels: unit cdtools
// Directory backup: the plan over small trees (one side only, newer each way, equal date and
// size with other bytes, empty files and folders, letter case, editor backups, names a command
// line cannot carry, sizes above 4 GiB), the executor with a failing line per verb, a
// hand-edited command file refused, and a second Start after Execute that plans nothing.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "setup/cd/cdtools_support.h"
#include "foundation/files/winsys_files.h"
#include "setup/maintenance/dirbkup.h"
#include "setup/maintenance/vrnbkup.h"

namespace {

using cdtest::MakeFile;
namespace fs = std::filesystem;

class DirectoryBackupTest : public cdtest::CdToolsTest {
 protected:
  std::string S, T;
  vrnbkup::TBackupEvents quiet;
  void SetUp() override {
    CdToolsTest::SetUp();
    S = sandbox.Dir("trees/source");
    T = sandbox.Dir("trees/target");
  }
  // "S/" and "T/" in an expected line stand for the two roots.
  std::string Expand(std::string line) const {
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"S/", S}, {"T/", T}}) {
      for (std::size_t at = line.find("\"" + from); at != std::string::npos; at = line.find("\"" + from, at + 1))
        line.replace(at + 1, from.size(), to);
    }
    return line;
  }
  TStringList Plan(bool quick, vrnbkup::TBackupPlan* out = nullptr) {
    vrnbkup::TBackupPlan plan;
    EXPECT_TRUE(vrnbkup::VrnBackup(S, T, dirbkup::CommandFile(), quick, quiet, plan));
    TStringList saved;
    EXPECT_TRUE(LoadFromFile(saved, dirbkup::CommandFile(), false));
    EXPECT_EQ(saved, plan.commands) << "the command file holds the plan";
    if (out) *out = plan;
    return plan.commands;
  }
};

struct PlanCase {
  const char* name;
  std::function<void(const std::string& s, const std::string& t)> make;
  bool quick;
  std::vector<std::string> commands;
  int leftOut;
};

TEST_F(DirectoryBackupTest, ThePlanOverSmallTrees) {
  const std::time_t old = 1100000000, newer = 1200000000;
  const std::vector<PlanCase> cases = {
      {"only in T", [&](auto s, auto t) { MakeFile(t + "a.txt", "alpha"); }, false, {"Copy \"T/a.txt\" \"S/a.txt\""}, 0},
      {"only in S, new folder",
       [&](auto s, auto t) { MakeFile(s + "sub/deep/b.txt", "beta"); },
       false,
       {" Md \"T/sub/deep\"", "Copy \"S/sub/deep/b.txt\" \"T/sub/deep/b.txt\""},
       0},
      {"newer in S",
       [&](auto s, auto t) {
         MakeFile(s + "x.txt", "new", newer);
         MakeFile(t + "x.txt", "old", old);
       },
       false,
       {"Copy \"S/x.txt\" \"T/x.txt\""},
       0},
      {"newer in T",
       [&](auto s, auto t) {
         MakeFile(s + "x.txt", "old", old);
         MakeFile(t + "x.txt", "new", newer);
       },
       false,
       {"Copy \"T/x.txt\" \"S/x.txt\""},
       0},
      {"equal date, larger in T",
       [&](auto s, auto t) {
         MakeFile(s + "x.txt", "ab");
         MakeFile(t + "x.txt", "abc");
       },
       true,
       {"Copy \"T/x.txt\" \"S/x.txt\""},
       0},
      {"equal date and size, other bytes, full check",
       [&](auto s, auto t) {
         MakeFile(s + "d.txt", "one");
         MakeFile(t + "d.txt", "two");
       },
       false,
       {"   Copy \"T/d.txt\" \"S/d.txt\" {Damaged}"},
       0},
      {"equal date and size, other bytes, quick check",
       [&](auto s, auto t) {
         MakeFile(s + "d.txt", "one");
         MakeFile(t + "d.txt", "two");
       },
       true,
       {},
       0},
      {"empty file new in S", [&](auto s, auto t) { MakeFile(s + "zero.dat", ""); }, false,
       {" XCopy \"S/zero.dat\" \"T/zero.dat\""}, 0},
      {"empty folders in both trees",
       [&](auto s, auto t) {
         fs::create_directories(s + "hollow");
         fs::create_directories(t + "void/inner");
       },
       false,
       {"Rd \"S/hollow\"", "Rd \"T/void/inner\""},
       0},
      {"a backup copy goes, a tilde anywhere in its name",
       [&](auto s, auto t) {
         MakeFile(s + "notes.txt~", "backup");
         MakeFile(s + "a~b.txt", "backup");
         MakeFile(s + "d~1.txt", "backup");
         MakeFile(s + "plain.txt", "kept");
       },
       false,
       {" Delete \"S/a~b.txt\"", " Delete \"S/d~1.txt\"", " Delete \"S/notes.txt~\"", "Copy \"S/plain.txt\" \"T/plain.txt\""},
       0},
      {"skipped names",
       [&](auto s, auto t) {
         MakeFile(s + "old.bak", "x");
         MakeFile(s + "w.~tmp", "x");
         MakeFile(s + ".hidden", "x");
         MakeFile(s + "Recycled/r.txt", "x");
       },
       false,
       {},
       0},
      {"names a command line cannot carry",
       [&](auto s, auto t) {
         MakeFile(s + "say \"hi\".txt", "x");
         MakeFile(s + "two\nlines.txt", "x");
         MakeFile(s + "star*.txt", "x");
         fs::create_symlink("/etc", s + "link");
       },
       false,
       {},
       4},
  };
  for (const PlanCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(S);
    fs::remove_all(T);
    fs::create_directories(S);
    fs::create_directories(T);
    c.make(S, T);
    std::vector<std::string> expected;
    for (const std::string& line : c.commands) expected.push_back(Expand(line));
    vrnbkup::TBackupPlan plan;
    EXPECT_EQ(Plan(c.quick, &plan), expected);
    EXPECT_EQ(static_cast<int>(plan.leftOut.size()), c.leftOut);
  }
}

TEST_F(DirectoryBackupTest, LetterCaseRenamesTheTargetUnlessTheTargetHoldsBothSpellings) {
  MakeFile(S + "Readme.txt", "same");
  MakeFile(T + "README.TXT", "same");
  EXPECT_EQ(Plan(false), TStringList{});
  EXPECT_TRUE(fs::exists(T + "Readme.txt"));
  EXPECT_FALSE(fs::exists(T + "README.TXT"));

  MakeFile(T + "README.TXT", "other spelling, other file");
  vrnbkup::TBackupPlan plan;
  EXPECT_EQ(Plan(false, &plan), TStringList{});
  EXPECT_TRUE(fs::exists(T + "README.TXT"));
  EXPECT_TRUE(fs::exists(T + "Readme.txt"));
  EXPECT_EQ(cdtest::Listing(S).size(), 1u) << "nothing copied over the source's file";
  ASSERT_EQ(plan.leftOut.size(), 1u);
  EXPECT_NE(plan.leftOut[0].find(S + "Readme.txt"), std::string::npos) << plan.leftOut[0];
}

TEST_F(DirectoryBackupTest, SizesAreComparedAsNumbers) {
  vrnbkup::TTreeListing s, t;
  s.files = {{"big.iso", S + "big.iso", 1200000000, 4294967297LL}};
  t.files = {{"big.iso", T + "big.iso", 1200000000, 999999999LL}};
  const vrnbkup::TBackupPlan plan = vrnbkup::PlanBackup(S, T, s, t, true, quiet);
  EXPECT_EQ(plan.commands, TStringList{Expand("Copy \"S/big.iso\" \"T/big.iso\"")});
}

TEST_F(DirectoryBackupTest, EachVerbFailsAloneAndTheRunGoesOn) {
  const std::string lost = MakeFile(S + "lost.txt~", "x");
  const std::string copied = MakeFile(S + "good.txt", "good");
  MakeFile(S + "bad.txt", "bad");
  const TStringList lines = {Expand(" Delete \"S/lost.txt~\""), Expand(" Md \"T/newfolder\""),
                             Expand("Copy \"S/bad.txt\" \"T/bad.txt\""), "Frob \"" + S + "good.txt\"",
                             Expand("Copy \"S/good.txt\" \"T/good.txt\"")};
  plat::SetWriteFaultHook([&](plat::WriteStep step, const std::string& target) {
    if (step == plat::WriteStep::Rename && target == lost) return EACCES;
    if (step == plat::WriteStep::MakeDir && target == T + "newfolder") return EACCES;
    if (step == plat::WriteStep::Write && target.find("bad.txt") != std::string::npos) return ENOSPC;
    return 0;
  });
  const dirbkup::TExecuteResult r = dirbkup::ExecuteCommands(lines, {S, T}, quiet);
  plat::SetWriteFaultHook({});
  EXPECT_EQ(Shown(), (std::vector<std::string>{"ErrorDeleteFile", "ErrorCreateDirectory", "ErrorCopyingFile",
                                               "ErrorInvalidCommand"}));
  EXPECT_EQ(r.lines, 5);
  EXPECT_EQ(r.failed, 3);
  EXPECT_EQ(r.refused, 1);
  EXPECT_TRUE(fs::exists(lost));
  EXPECT_FALSE(fs::exists(T + "newfolder"));
  EXPECT_FALSE(fs::exists(T + "bad.txt"));
  EXPECT_EQ(vrntest::Sandbox::Read(T + "good.txt"), "good");
  EXPECT_NE(hooks.messages.shown[3].text.find("Frob"), std::string::npos);
}

TEST_F(DirectoryBackupTest, AHandEditedCommandFileTouchesNothingOutside) {
  const std::string outside = sandbox.Dir("elsewhere");
  const std::string victim = MakeFile(outside + "victim.txt", "keep me");
  MakeFile(S + "a.txt", "a");
  fs::create_symlink(outside, S + "escape");
  const auto before = cdtest::Listing(outside);
  const TStringList lines = {
      " Delete \"" + victim + "\"",                                   // outside both trees
      Expand(" Delete \"S/../elsewhere/victim.txt\""),                // climbs out
      Expand(" Delete \"S/*.txt\""),                                  // a wildcard
      Expand("Copy \"S/a.txt\" \"S/escape/victim.txt\""),             // through a link out
      Expand("Copy \"S/a.txt\" \"T/a.txt\" && rm -rf /"),             // more than the paths
      Expand("Rd \"S\""),                                             // a root itself
      Expand("format \"S/a.txt\""),                                   // an unknown verb
      Expand(" Md \"T/x\" \"T/y\""),                                  // one path too many
  };
  const dirbkup::TExecuteResult r = dirbkup::ExecuteCommands(lines, {S, T}, quiet);
  EXPECT_EQ(r.refused, 8);
  EXPECT_EQ(r.failed, 0);
  EXPECT_EQ(Shown(), std::vector<std::string>(8, "ErrorInvalidCommand"));
  EXPECT_EQ(cdtest::Listing(outside), before);
  EXPECT_TRUE(fs::exists(S + "a.txt"));
  EXPECT_FALSE(fs::exists(T + "a.txt"));
  EXPECT_TRUE(fs::is_directory(S));
}

TEST_F(DirectoryBackupTest, ExecuteMakesTheTreesEqualAndASecondStartPlansNothing) {
  MakeFile(S + "only-s/one.txt", "one");
  MakeFile(T + "two.txt", "two");
  MakeFile(S + "d.txt", "old bytes");
  MakeFile(T + "d.txt", "new bytes");
  MakeFile(T + "scratch.txt~", "backup");
  MakeFile(S + "empty.dat", "");
  MakeFile(S + "n.txt", "newer", 1300000000);
  MakeFile(T + "n.txt", "older", 1200000000);
  dirbkup::TDirectoryBackupForm form;
  dirbkup::FormShow(form);
  EXPECT_EQ(form.caption, "Backup Directory Tree");
  EXPECT_EQ(form.source, ud) << "an empty history gives the user data folder";
  EXPECT_FALSE(form.execEnabled);
  form.source = S;
  form.target = T;
  form.quick = false;
  dirbkup::CmdStartClick(form, quiet);
  EXPECT_TRUE(form.execEnabled);
  EXPECT_TRUE(form.editEnabled);
  EXPECT_EQ(host.histories[dirbkup::kSourceHistory].front(), S);
  EXPECT_EQ(host.histories[dirbkup::kTargetHistory].front(), T);
  dirbkup::CmdExecClick(form, quiet);
  EXPECT_TRUE(form.closed);
  EXPECT_TRUE(Shown().empty());
  EXPECT_FALSE(fs::exists(dirbkup::CommandFile()));
  EXPECT_EQ(vrntest::Sandbox::Read(T + "only-s/one.txt"), "one");
  EXPECT_EQ(vrntest::Sandbox::Read(S + "two.txt"), "two");
  EXPECT_EQ(vrntest::Sandbox::Read(S + "d.txt"), "new bytes") << "the damaged copy's newer bytes";
  EXPECT_FALSE(fs::exists(T + "scratch.txt~"));
  EXPECT_TRUE(fs::exists(T + "empty.dat"));
  EXPECT_EQ(vrntest::Sandbox::Read(T + "n.txt"), "newer");
  // The replaced and the deleted files are in the trash under their own names and places.
  const std::string trash = cdtest::TrashFiles();
  EXPECT_EQ(vrntest::Sandbox::Read(trash + "scratch.txt~"), "backup");
  EXPECT_EQ(vrntest::Sandbox::Read(trash + "d.txt"), "old bytes") << "a damaged copy's";
  EXPECT_EQ(vrntest::Sandbox::Read(trash + "n.txt"), "older") << "a plain copy's";
  std::istringstream info(vrntest::Sandbox::Read(trash + "../info/n.txt.trashinfo"));
  std::string line;
  while (std::getline(info, line) && line.rfind("Path=", 0) != 0) {
  }
  EXPECT_EQ(line, "Path=" + T + "n.txt") << "restored to where it was";

  dirbkup::TDirectoryBackupForm again;
  dirbkup::FormShow(again);
  EXPECT_EQ(again.source, S) << "the history's latest";
  again.quick = false;
  dirbkup::CmdStartClick(again, quiet);
  EXPECT_EQ(again.lastPlan.commands, TStringList{});
}

TEST_F(DirectoryBackupTest, StartDoesNothingWithoutTheSourceAndTheUnitStartDropsAnOldFile) {
  MakeFile(dirbkup::CommandFile(), "Copy \"/a\" \"/b\"\r\n");
  dirbkup::TDirectoryBackupForm form;
  dirbkup::FormShow(form);
  EXPECT_TRUE(form.execEnabled);
  form.source = S + "missing";
  form.target = T;
  dirbkup::CmdStartClick(form, quiet);
  EXPECT_EQ(vrntest::Sandbox::Read(dirbkup::CommandFile()), "Copy \"/a\" \"/b\"\r\n");
  EXPECT_TRUE(form.cancelEnabled);
  InitialDirectoryBackup();
  EXPECT_FALSE(fs::exists(dirbkup::CommandFile()));
}

}  // namespace
