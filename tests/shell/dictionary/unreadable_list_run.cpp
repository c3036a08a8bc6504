// labels: integration hardening shell dictionaries
// A compiled dictionary and a compiled library whose Text.Dat was overwritten with other bytes
// of its size, in the real program: the file opens but its list gives no line. View Dictionary
// and View Library each say once that the entry's text cannot be read, as a notes module's
// entry is said, rather than showing an empty list with OK disabled; so does a dictionary whose
// list note opens without a line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/programrun.h"
#include "support/sandbox.h"
#include "support/sweepmodules.h"

namespace {

namespace fs = std::filesystem;
using vrntest::Sandbox;

void Overwrite(const std::string& path, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(static_cast<std::size_t>(fs::file_size(path)), '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(UnreadableListRun, ADictionaryOrLibraryWhoseTextGivesNoLineIsSaidOnce) {
  ASSERT_EQ(vrntest::SweepModules::Ensure(), "");
  Sandbox box;
  const std::string modules = vrntest::SweepModules::Folder();
  const std::string program = vrntest::CopyProgramWithKjv(box.root(), modules + "KJV/");
  for (const char* m : {"Easton", "Guide"}) fs::copy(modules + m, program + m, fs::copy_options::recursive);
  std::vector<pid_t> started;
  // The first start (its first-run forms answered) shows the sound list.
  ASSERT_EQ(vrntest::RunMenuCommand(program, box.root(), "menu:39", "VRN_TEST_MODAL: ViewDictionary | Easton", 1,
                                    started),
            "");
  EXPECT_FALSE(vrntest::LinesStarting(Sandbox::Read(box.root() + "stderr1.txt"), "VRN_TEST_LIST: ViewDictionary/DictionaryItems | Abraham")
                   .empty());
  // The dictionary's list is then read from its Text.Dat, as the library's is.
  fs::remove(program + "Easton/x00000");
  Overwrite(program + "Easton/Text.Dat", 74);
  Overwrite(program + "Guide/Text.Dat", 75);

  const struct {
    const char* command;
    const char* form;
    std::string box;
  } cases[] = {
      {"menu:39", "VRN_TEST_MODAL: ViewDictionary | Easton - Easton Module",
       "VRN_TEST_BOX: Entry Not Available [ErrorUnableToAccessTopics] | This entry cannot be shown: Easton entry 0: "
       "its text in the module cannot be read"},
      {"menu:37", "VRN_TEST_MODAL: ViewDictionary | View Library",
       "VRN_TEST_BOX: Entry Not Available [ErrorUnableToAccessTopics] | This entry cannot be shown: Guide entry 0: "
       "its text in the module cannot be read"},
  };
  int run = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    ++run;
    EXPECT_EQ(vrntest::RunMenuCommand(program, box.root(), c.command, c.form, run, started), "");
    const std::string err = Sandbox::Read(box.root() + "stderr" + std::to_string(run) + ".txt");
    EXPECT_EQ(vrntest::LinesStarting(err, "VRN_TEST_BOX: "), std::vector<std::string>{c.box}) << err;
    // Nothing of the unreadable list is shown as its rows.
    EXPECT_TRUE(vrntest::LinesStarting(err, "VRN_TEST_LIST: ViewDictionary/DictionaryItems").empty()) << err;
    EXPECT_TRUE(vrntest::LinesStarting(err, "VRN_TEST_LIST: ViewDictionary/LibraryItems | Guide").empty()) << err;
  }
  // The dictionary's list note kept in the module's folder, holding its header and no line:
  // it opens but gives no line.
  std::ofstream(program + "Easton/x00000", std::ios::binary) << "00000\r\n";
  ++run;
  EXPECT_EQ(vrntest::RunMenuCommand(program, box.root(), "menu:39", cases[0].form, run, started), "");
  const std::string err = Sandbox::Read(box.root() + "stderr" + std::to_string(run) + ".txt");
  EXPECT_EQ(vrntest::LinesStarting(err, "VRN_TEST_BOX: "), std::vector<std::string>{cases[0].box}) << err;
  EXPECT_TRUE(vrntest::LinesStarting(err, "VRN_TEST_LIST: ViewDictionary/DictionaryItems").empty()) << err;
  vrntest::KillLeftovers(started);
}

}  // namespace
