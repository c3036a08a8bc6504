// labels: unit messages diagnostics
// The shipped message file against the code: every section the program's sources name, by its
// number or by its name (found as Test Help Messages finds them), is in the staged
// Messages.ENG and has text; and the two sections the library is built from hold what the
// builder and the category check read.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/messages/msgs.h"
#include "setup/diagnostics/helptest.h"
#include "support/msgfixture.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The program's C++ sources, as the help test reads them: src/ less the message unit itself.
std::vector<std::string> ProgramSources() {
  std::vector<std::string> texts;
  const fs::path root = fs::path(VRN_SOURCE_DIR) / "src";
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    const fs::path& p = e.path();
    if (p.extension() != ".cpp" && p.extension() != ".h") continue;
    if (p.parent_path() == root / "foundation" / "messages" && p.stem() == "msgs") continue;
    texts.push_back(ReadAll(p));
  }
  return texts;
}

// The lines of a section up to "/*", read as the routines read them.
std::vector<std::string> SectionLines(int id) {
  std::vector<std::string> lines;
  std::string line;
  GetMessage(id, line);
  while (!line.empty() && line != "/*") {
    lines.push_back(line);
    GetMessage(0, line);
  }
  return lines;
}

class ShippedMessages : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(LoadMessages(vrntest::StagedMessageFile()), 0) << "build program_files first"; }
};

TEST_F(ShippedMessages, EverySectionTheCodeNamesHasText) {
  const std::vector<std::string> sources = ProgramSources();
  ASSERT_GT(sources.size(), 500u);
  std::string joined;
  for (const std::string& s : sources) joined += s + "\n";
  const helptest::TCodeNumbers numbers = helptest::NumbersTheCodeUses(sources);
  std::vector<std::string> empty;
  int named = 0;
  for (int id = 1; id < kMessageSectionCount; ++id) {
    if (id == 9) continue;  // the standard captions, read by the loader itself
    const std::string name = MessageSectionName(id);
    if (!numbers.messages.count(id) && (name.empty() || joined.find(name) == std::string::npos)) continue;
    ++named;
    if (gMessageIndex[static_cast<std::size_t>(id)] < 0 || SectionLines(id).empty())
      empty.push_back(std::to_string(id) + " " + name);
  }
  EXPECT_GT(named, 200);
  EXPECT_EQ(empty, std::vector<std::string>{});
}

TEST_F(ShippedMessages, TheLibraryCategoriesAndTheContentsTemplateAgree) {
  // Section 17: a three-digit number, a blank and a name on each line.
  std::vector<int> categories;
  for (const std::string& line : SectionLines(17)) {
    ASSERT_GE(line.size(), 5u) << line;
    ASSERT_EQ(line.find_first_not_of("0123456789"), 3u) << line;
    ASSERT_EQ(line[3], ' ') << line;
    categories.push_back(std::stoi(line.substr(0, 3)));
  }
  // The dictionaries' and the unclassified books' categories, which the catalogue assigns.
  for (int c : {200, 900}) EXPECT_NE(std::find(categories.begin(), categories.end(), c), categories.end()) << c;
  // Section 28: the title, "$Library", the library's heading, the two links carrying &1 and
  // &2, then the contents; every category of section 17 in it once.
  const std::vector<std::string> model = SectionLines(28);
  ASSERT_GT(model.size(), 5u);
  EXPECT_EQ(model[0], "System Library");
  EXPECT_EQ(model[1], "$Library");
  EXPECT_NE(model[3].find("\\\\See SysLib &1\\\\"), std::string::npos) << model[3];
  EXPECT_NE(model[4].find("\\\\See SysLib &2\\\\"), std::string::npos) << model[4];
  std::vector<int> placed;
  for (std::size_t i = 5; i < model.size(); ++i) {
    const std::size_t from = model[i].find_first_not_of(' ');
    const std::string word = model[i].substr(from, model[i].find(' ', from) - from);
    if (word.find_first_not_of("0123456789") == std::string::npos) placed.push_back(std::stoi(word));
  }
  std::sort(categories.begin(), categories.end());
  std::sort(placed.begin(), placed.end());
  EXPECT_EQ(placed, categories);
  // The by-author head is a library's first line and its heading.
  EXPECT_EQ(SectionLines(27), (std::vector<std::string>{"$Library", "Works by Author"}));
}

}  // namespace
