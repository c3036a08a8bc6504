// labels: integration cdtools
// Backup Directory Tree in the real program, its folders typed and its buttons clicked as a
// user does: Execute leaves every file the plan replaces in the trash under its own name and
// place (a plain copy of a newer file as well as a damaged one), and Edit, once the editor
// closes, brings the dialog back with the plan still there.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/vrntypes.h"
#include "support/programcd.h"
#include "support/programrun.h"
#include "support/sandbox.h"

namespace {

namespace fs = std::filesystem;

std::string MakeFile(const std::string& path, const std::string& bytes, std::time_t mtime) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  const timespec times[2] = {{mtime, 0}, {mtime, 0}};
  ::utimensat(AT_FDCWD, path.c_str(), times, 0);
  return path;
}

// The "Path=" line of a trashed entry's information file.
std::string TrashedFrom(const std::string& name) {
  std::istringstream info(
      vrntest::Sandbox::Read(std::string(std::getenv("XDG_DATA_HOME")) + "/Trash/info/" + name + ".trashinfo"));
  for (std::string line; std::getline(info, line);)
    if (line.rfind("Path=", 0) == 0) return line;
  return "(no information for " + name + ")";
}

class DirectoryBackupRun : public ::testing::Test {
 protected:
  vrntest::Sandbox box;
  std::string program, S, T;
  std::vector<pid_t> started;

  void SetUp() override {
    ASSERT_FALSE(vrntest::CdToolsKjv().empty());
    program = vrntest::CopyProgramWithKjv(box.root(), vrntest::CdToolsKjv());
    S = box.Dir("S");
    T = box.Dir("T");
  }
  void TearDown() override { vrntest::KillLeftovers(started); }

  // The dialog opened, both folders typed in, then the buttons clicked.
  std::string Open(const std::string& clicks) const {
    return std::to_string(miToolsDirectoryBackup) + " do=type:SourceDirectory:" + S + "|type:TargetDirectory:" + T +
           clicks;
  }
};

TEST_F(DirectoryBackupRun, ExecuteKeepsEveryReplacedFileInTheTrash) {
  MakeFile(S + "b.txt", "the newer text", 1300000000);
  MakeFile(T + "b.txt", "the older text", 1200000000);
  MakeFile(S + "c.txt", "source bytes", 1200000000);  // equal date and size, other bytes
  MakeFile(T + "c.txt", "target bytes", 1200000000);
  MakeFile(T + "only.txt", "only in the target", 1200000000);
  const vrntest::StepsRun run = vrntest::RunSteps(program, box.root(), Open("|click:CmdStart|click:CmdExec"), 1, started);
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(vrntest::LinesStarting(run.err, "VRN_TEST_ACTION: "),
            (std::vector<std::string>{"VRN_TEST_ACTION: DirectoryBackup | type:SourceDirectory:" + S,
                                      "VRN_TEST_ACTION: DirectoryBackup | type:TargetDirectory:" + T,
                                      "VRN_TEST_ACTION: DirectoryBackup | click:CmdStart",
                                      "VRN_TEST_ACTION: DirectoryBackup | click:CmdExec"}));
  EXPECT_EQ(vrntest::StepLinesStarting(run.err, "VRN_TEST_BOX: "), std::vector<std::string>{}) << "no line failed";
  // Both trees equal: the newer copy won each way, the target's copy of the damaged one.
  for (const std::string& root : {S, T}) {
    EXPECT_EQ(vrntest::Sandbox::Read(root + "b.txt"), "the newer text") << root;
    EXPECT_EQ(vrntest::Sandbox::Read(root + "c.txt"), "target bytes") << root;
    EXPECT_EQ(vrntest::Sandbox::Read(root + "only.txt"), "only in the target") << root;
  }
  // What was replaced is in the trash, by its own name, to go back where it was.
  const std::string trash = std::string(std::getenv("XDG_DATA_HOME")) + "/Trash/files/";
  EXPECT_EQ(vrntest::Sandbox::Read(trash + "b.txt"), "the older text");
  EXPECT_EQ(TrashedFrom("b.txt"), "Path=" + T + "b.txt");
  EXPECT_EQ(vrntest::Sandbox::Read(trash + "c.txt"), "source bytes");
  EXPECT_EQ(TrashedFrom("c.txt"), "Path=" + S + "c.txt");
  std::vector<std::string> trashed;
  for (const auto& e : fs::directory_iterator(trash)) trashed.push_back(e.path().filename().string());
  std::sort(trashed.begin(), trashed.end());
  EXPECT_EQ(trashed, (std::vector<std::string>{"b.txt", "c.txt"}));
}

TEST_F(DirectoryBackupRun, ClosingTheEditorAfterEditBringsTheDialogBack) {
  MakeFile(S + "b.txt", "the newer text", 1300000000);
  MakeFile(T + "b.txt", "the older text", 1200000000);
  // Edit closes the dialog and opens the plan; the editor's Quit group (F10) and Exit (X) close it.
  const std::string steps = Open("|click:CmdStart|click:CmdEdit") + ";key:F10;key:X";
  const vrntest::StepsRun run = vrntest::RunSteps(program, box.root(), steps, 1, started);
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(vrntest::LinesStarting(run.err, "VRN_TEST_MODAL: DirectoryBackup"),
            std::vector<std::string>(2, "VRN_TEST_MODAL: DirectoryBackup | Backup Directory Tree"))
      << "the dialog, and the dialog again once the editor closed\n"
      << run.err;
  const std::vector<std::string> ends = vrntest::LinesStarting(run.err, "VRN_TEST_STEP: end 3 key:X");
  ASSERT_EQ(ends.size(), 1u) << run.err;
  EXPECT_NE(ends[0].find("| opened=DirectoryBackup"), std::string::npos) << ends[0];
  // The plan was left for the dialog that came back.
  EXPECT_EQ(vrntest::Sandbox::Read(T + "b.txt"), "the older text");
}

}  // namespace
