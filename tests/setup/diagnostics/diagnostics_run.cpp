// labels: integration diagnostics
// The diagnostics and the viewers' menu items in the real program, with a program CD in its
// drive (a folder mounted read-only under /media): Test Video Adapter is offered only with a
// picture module on the disk, and a missing test picture is named in words; System
// Resources shows the normal font scale and every folder whole; the Help Test's check of
// obsolete names keeps its developer folder through a start and finds what the code names by
// number; the tutorial is not offered without its file; and no box names a menu item the
// user's menu lacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "foundation/messages/help.h"
#include "foundation/config/inifile.h"
#include "foundation/messages/msgs.h"
#include "foundation/vrntypes.h"
#include "support/programcd.h"
#include "support/programrun.h"
#include "support/sandbox.h"
#include "support/sweepmodules.h"

namespace {

namespace fs = std::filesystem;

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

class DiagnosticsRun : public ::testing::Test {
 protected:
  vrntest::Sandbox box;
  std::string program;
  std::unique_ptr<vrntest::MountedDisc> programCd;
  std::vector<pid_t> started;
  int runs = 0;

  void SetUp() override {
    ASSERT_FALSE(vrntest::CdToolsKjv().empty());
    program = vrntest::CopyProgramWithKjv(box.root(), vrntest::CdToolsKjv());
    vrntest::MakeProgramCdFolder(box.Dir("cd"));
    vrntest::ScanForProgramCd(box.root());
    programCd = std::make_unique<vrntest::MountedDisc>(box.root() + "cd", "vrncd");
    if (!programCd->reason().empty()) GTEST_SKIP() << programCd->reason();
  }
  void TearDown() override { vrntest::KillLeftovers(started); }

  vrntest::StepsRun Run(const std::string& steps) { return vrntest::RunSteps(program, box.root(), steps, ++runs, started); }
  // The end line of step n.
  static std::string End(const vrntest::StepsRun& run, int n) {
    const std::vector<std::string> ends = vrntest::LinesStarting(run.err, "VRN_TEST_STEP: end " + std::to_string(n) + " ");
    return ends.empty() ? "(no step " + std::to_string(n) + ")" : ends[0];
  }
  // The user data folder the first start made.
  std::string UserData() const { return box.root() + "home/Documents/vrn/"; }
};

TEST_F(DiagnosticsRun, TestVideoAdapterNeedsAPictureModuleAndNamesAMissingPictureInWords) {
  // Only a Bible: the catalogue's basic picture module has no folder, so there is no test.
  const vrntest::StepsRun none = Run("menu:" + std::to_string(miToolsDiagnosticsTestVGA) + " escape");
  ASSERT_EQ(none.code, 0) << none.err;
  EXPECT_TRUE(EndsWith(End(none, 1), "| item disabled; handler run")) << End(none, 1);

  // A picture module without the test picture: the test is offered, and OK says what is missing.
  vrntest::WriteDiscFile(program + "Image00/i00001.bmp", vrntest::BitmapBytes(16, 16));
  const vrntest::StepsRun some = Run("menu:" + std::to_string(miToolsDiagnosticsTestVGA));
  ASSERT_EQ(some.code, 0) << some.err;
  EXPECT_FALSE(EndsWith(End(some, 1), "item disabled; handler run")) << End(some, 1);
  EXPECT_EQ(vrntest::LinesStarting(some.err, "VRN_TEST_BOX: "),
            std::vector<std::string>{"VRN_TEST_BOX: Error | Picture 193 of \"Image\" is not installed: there is no file " +
                                     program + "Image00/i00193."})
      << some.err;
}

TEST_F(DiagnosticsRun, SystemResourcesShowsTheNormalScaleAndEveryFolder) {
  const vrntest::StepsRun run = Run("menu:" + std::to_string(miToolsDiagnosticsWindowsResources) +
                                    " do=read:ScreenSizeInfo|read:ExecPath/Value|read:DataPath/Value|read:CdPathDirectory/Value");
  ASSERT_EQ(run.code, 0) << run.err;
  const std::vector<std::string> read = vrntest::LinesStarting(run.err, "VRN_TEST_READ: Resources/");
  ASSERT_EQ(read.size(), 4u) << run.err;
  EXPECT_TRUE(EndsWith(read[0], ", FS=100%)")) << read[0];
  const std::pair<std::string, std::string> folders[] = {
      {"ExecPath", program}, {"DataPath", UserData() + " <Startup.Log>"}, {"CdPathDirectory", programCd->point() + "vrn/"}};
  // A panel takes as many lines as its folder needs.
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string& line = read[i + 1];
    const std::string head =
        "VRN_TEST_READ: Resources/" + folders[i].first + "/Value | fits=1 |  " + folders[i].second + "  (";
    EXPECT_EQ(line.substr(0, head.size()), head) << "the whole folder, its free space after it";
    EXPECT_TRUE(EndsWith(read[i + 1], " MB Free)")) << read[i + 1];
  }
}

TEST_F(DiagnosticsRun, TheObsoleteNameCheckKeepsItsFolderAndReadsNumbers) {
  // The developer folder: a project file and one source that names message 74 by a literal,
  // 175 by a constant it uses, 252 by its name and help topic 31 by a literal; 176 is a
  // constant nothing uses.
  const std::string dev = box.Dir("dev");
  vrntest::WriteDiscFile(dev + "CMakeLists.txt", "project(Vrn)\n");
  vrntest::WriteDiscFile(dev + "src/tool.cpp",
        "constexpr int kSection = 175;\n"
        "constexpr int kUnused = 176;\n"
        "const char* const kFormName = \"FormTestCD\";\n"
        "void Run(std::string& s) {\n"
        "  GetMessage(kSection, s);\n"
        "  ErrMsgRtn(74, \"\", s);  // literal\n"
        "  TB_Help(31, \"\");\n"
        "}\n");
  const vrntest::StepsRun first = Run("state");
  ASSERT_EQ(first.code, 0) << first.err;
  ASSERT_TRUE(fs::exists(UserData() + "User.Ini"));
  TIniFile(UserData() + "User.Ini").WriteString("Configure", "DeveloperSourceFolder", dev);
  // The check is a power user's.
  vrntest::WriteDiscFile(box.root() + "home/.config/vorlan-bible/system/Kel27.dll", "");
  const vrntest::StepsRun run = Run("named:ToolsDiagnosticsHelpTest escape do=click:CmdObsolete|read:DefectiveHelps");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(TIniFile(UserData() + "User.Ini").ReadString("Configure", "DeveloperSourceFolder", ""), dev)
      << "a start keeps the key";
  std::vector<std::string> expected;
  for (int topic = 1; topic <= 148; ++topic)
    if (topic != 31) expected.push_back(std::string("VRN_TEST_READ: TestVorlanHelps/DefectiveHelps | fits=1 | ") +
                                        HelpTopicNames[static_cast<std::size_t>(topic)]);
  for (int id = 1; id <= 332; ++id)
    if (id != 9 && id != 74 && id != 175 && id != 252 && !MessageSectionName(id).empty())
      expected.push_back("VRN_TEST_READ: TestVorlanHelps/DefectiveHelps | fits=1 | " + MessageSectionName(id));
  std::vector<std::string> read = vrntest::LinesStarting(run.err, "VRN_TEST_READ: TestVorlanHelps/DefectiveHelps");
  // A name wider than the list is still the name.
  for (std::string& line : read) {
    const std::size_t fits = line.find("| fits=0 |");
    if (fits != std::string::npos) line.replace(fits, 10, "| fits=1 |");
  }
  EXPECT_EQ(read, expected) << run.err;
}

TEST_F(DiagnosticsRun, TheTutorialIsNotOfferedWithoutItsFile) {
  const vrntest::StepsRun run = Run("menu:" + std::to_string(miHelpGettingStartedTutorial) + " escape");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(End(run, 1).find("| item hidden"), std::string::npos) << End(run, 1);
}

TEST_F(DiagnosticsRun, NoBoxNamesAMenuItemTheUsersMenuLacks) {
  // An ordinary user's first start (no cross-reference module), then View Dictionary without
  // a dictionary and View Library without a library.
  const vrntest::StepsRun run = Run("menupaths;menu:" + std::to_string(miViewDictionary) + " escape;menu:" +
                                    std::to_string(miViewLibrary) + " escape");
  ASSERT_EQ(run.code, 0) << run.err;
  std::set<std::string> paths;
  for (const std::string& line : vrntest::LinesStarting(run.err, "VRN_TEST_MENUPATH: ")) paths.insert(line.substr(19));
  ASSERT_FALSE(paths.empty()) << run.err;
  const std::vector<std::string> boxes = vrntest::LinesStarting(run.err, "VRN_TEST_BOX: ");
  ASSERT_GE(boxes.size(), 2u) << "the boxes of a missing cross-reference module and dictionary\n" << run.err;
  std::set<std::string> tops;
  for (const std::string& p : paths) tops.insert(p.substr(0, p.find(" > ")));
  for (const std::string& box : boxes) {
    const std::string text = box.substr(box.find(" | ") + 3);
    for (const std::string& top : tops)
      for (std::size_t at = text.find(top + " > "); at != std::string::npos; at = text.find(top + " > ", at + 1)) {
        // The longest path of the user's menu the text names there, and nothing deeper after it.
        std::string named;
        for (const std::string& p : paths)
          if (text.compare(at, p.size(), p) == 0 && p.size() > named.size() && p.find(" > ") != std::string::npos)
            named = p;
        const bool deeper = !named.empty() && text.compare(at + named.size(), 3, " > ") == 0;
        EXPECT_TRUE(!named.empty() && !deeper) << "a menu item this user's menu lacks: " << text.substr(at) << "\n" << box;
      }
  }
}

}  // namespace
