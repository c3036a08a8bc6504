// labels: integration editor importer
// vrn-tools over the user data folder the program itself made on its first start (its
// catalogue names the KJV by "&hd\KJV", the program folder): ConvertHtml2Vrn on a UTF-8 page
// of the shapes real HTML pages have (a comment over lines with tags in it, a table, an inline
// element inside a link, literal braces, a bold link), the converted file compared whole; and
// CreateAudioControlFile, whose references need the Bible of that catalogue.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/codecs/audiocontrol.h"
#include "support/programrun.h"
#include "support/sandbox.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A program folder with the KJV and vrn-tools beside the program, started once and ended: the
// user data folder its first start made, in `user`.
void ProgramAndUserFolder(const vrntest::Sandbox& box, std::string& program, std::string& user,
                          std::vector<pid_t>& started) {
  std::string failure;
  const std::string kjv = vrntest::CompileKjvOnce("importer", failure);
  ASSERT_TRUE(failure.empty()) << failure;
  program = vrntest::CopyProgramWithKjv(box.root(), kjv);
  // The tools stand beside the program, as the program's own folder holds them.
  fs::copy_file(vrntest::ProgramBuildFolder() + "tools/vrn-tools", program + "vrn-tools");
  const std::string ready = box.root() + "ready";
  vrntest::ProgramProcess vrn = vrntest::SpawnProgram(
      {program + "Vrn"}, vrntest::ProgramEnvironment({"VRN_TEST_READY_FILE=" + ready, "VRN_TEST_MODAL=enter"}),
      box.root() + "vrn.txt");
  started.push_back(vrn.pid);
  ASSERT_TRUE(vrntest::WaitForFile(vrn, ready, 180)) << Read(vrn.err);
  vrntest::SignalChild(vrn, SIGTERM);
  ASSERT_EQ(vrntest::WaitExit(vrn, 60), 0) << Read(vrn.err);
  for (const auto& e : fs::recursive_directory_iterator(box.root() + "home"))
    if (e.path().filename() == "Zuvur.Evu") user = e.path().parent_path().string() + "/";
  ASSERT_FALSE(user.empty());
  ASSERT_NE(Read(user + "Zuvur.Evu").find("&hd\\KJV"), std::string::npos);
}

// vrn-tools of the program folder run with the arguments: its exit code, and what it printed.
int RunTools(const vrntest::Sandbox& box, const std::string& program, std::vector<std::string> args,
             std::vector<pid_t>& started, std::string& printed) {
  args.insert(args.begin(), program + "vrn-tools");
  vrntest::ProgramProcess tools = vrntest::SpawnProgram(args, vrntest::ProgramEnvironment({}), box.root() + "tools.txt");
  started.push_back(tools.pid);
  const int code = vrntest::WaitExit(tools, 120);
  printed = Read(tools.err + ".out") + Read(tools.err);
  return code;
}

TEST(ImporterRun, VrnToolsConvertsAPageOverTheUserFolderTheProgramMade) {
  vrntest::Sandbox box;
  std::string program, user;
  std::vector<pid_t> started;
  ASSERT_NO_FATAL_FAILURE(ProgramAndUserFolder(box, program, user, started));

  const std::string page = box.root() + "page.html";
  std::ofstream(page, std::ios::binary)
      << "<html>\n<head><title>Sample</title></head>\n<body>\n"
         "<p>Running the <code>time</code> command shows how long it ran \xE2\x80\x94 in seconds.</p>\n"
         "<!-- An old paragraph,\n<p>kept out of the page</p>\nand its end. -->\n"
         "<p><a href=\"#run\">1.6 Running the <code>time</code> Command</a></p>\n"
         "<table>\n<tr><td>Name</td><td>Value</td></tr>\n<tr><td>one</td><td>two</td></tr>\n</table>\n"
         "<p>Allow {URI}NCName in a name.</p>\n"
         "<p><a href=\"x.html\"><b>Bold link</b></a> and text.</p>\n"
         "</body>\n</html>\n";
  std::string printed;
  const int code = RunTools(box, program, {"ConvertHtml2Vrn", "--source", page, "--user-data", user}, started, printed);
  EXPECT_EQ(printed.find("SetMdsPtr"), std::string::npos) << printed;
  // <code> is no tag of the importer's: the one problem, and so exit code 1.
  EXPECT_EQ(code, 1) << printed;
  EXPECT_NE(printed.find("Undefined Command - code"), std::string::npos) << printed;
  EXPECT_EQ(Read(box.root() + "page.Txt"),
            "Running the time command shows how long it ran--in seconds.\r\n"
            "\r\n"
            "{1.6 Running the time Command}\r\n"
            "\r\n"
            "Name Value\r\n"
            "\r\n"
            "one two\r\n"
            "\r\n"
            "Allow (URI)NCName in a name.\r\n"
            "\r\n"
            "{\\\\Bold link\\\\} and text.\r\n");
  vrntest::KillLeftovers(started);
}

TEST(ImporterRun, VrnToolsBuildsAnAudioControlFileOverTheUserFolderTheProgramMade) {
  vrntest::Sandbox box;
  std::string program, user;
  std::vector<pid_t> started;
  ASSERT_NO_FATAL_FAILURE(ProgramAndUserFolder(box, program, user, started));
  const std::string timing = box.root() + "timing.txt";
  std::ofstream(timing, std::ios::binary) << "Ge 1:1 0:01.000\r\nGe 1:2 0:05.500\r\nGe 2:1 0:02\r\n";
  const std::string target = box.root() + "Av.Ctl";
  std::string printed;
  EXPECT_EQ(RunTools(box, program,
                     {"CreateAudioControlFile", "--source", timing, "--destination", target, "--user-data", user},
                     started, printed),
            0)
      << printed;
  // Genesis 1:1 starts at 1 s and lasts 4.5 s; Genesis 2:1 starts its chapter's recording.
  std::vector<std::int16_t> expected(kAudioControlValues, 0);
  expected[0] = 1000;
  expected[1] = 4500;
  expected[31] = 2000;
  EXPECT_EQ(Read(target), EncodeAudioControl(expected)) << printed;
  vrntest::KillLeftovers(started);
}

}  // namespace
