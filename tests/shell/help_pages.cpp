// labels: unit wholeprogram help
// The help a user reads: every help topic the program can open (the menu items, the forms,
// the window kinds, every call the sources make) opens its own written page of the shipped
// help, captioned with the page's heading, and the contents list every page by its heading.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "foundation/messages/help.h"
#include "shell/desktops/desktopdialog.h"
#include "shell/dictionary/ui/showtopics.h"
#include "shell/documents/mdichildfields.h"
#include "shell/mainwindow/menutable.h"
#include "study/printing/printjob.h"
#include "support/helpfixture.h"

namespace fs = std::filesystem;

namespace {

const std::string kStaged = vrntest::StagedHelpFile();

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool IsTopicName(const std::string& text) {
  for (int t = 1; t < kHelpTopicCount; ++t)
    if (text == HelpTopicNames[t]) return true;
  return false;
}

// The words a reader gets from a page: its body without tags, heading and the way back.
int BodyWords(const std::string& html) {
  std::string body = html.substr(html.find("</h1>") == std::string::npos ? 0 : html.find("</h1>"));
  body = std::regex_replace(body, std::regex("<[^>]*>"), " ");
  std::istringstream in(body);
  int words = 0;
  for (std::string w; in >> w;) words += w != "Help" && w != "Contents";
  return words;
}

// Every help topic the sources can hand to TB_Help, beside those the tables give: the literal
// arguments of its calls, and every number given to a help-named constant, field or table.
std::set<int> TopicsNamedInTheSources(std::vector<std::string>& unresolved) {
  std::set<int> topics;
  std::map<std::string, std::set<int>> constants;
  std::vector<std::pair<std::string, std::string>> calls;  // file, argument
  const std::regex definition(R"(\b(k\w*(?:Help|Topic)\w*|\w*[hH]elp[A-Z]\w*|topics)\b(?:\[[^\]]*\])?\s*=\s*(\{[^}]*\}|-?\d+))");
  const std::regex call(R"(\bTB_Help\(([^;]*?),\s*(?:""|[a-zA-Z_]\w*)\s*\))");
  const std::regex number(R"(\b\d+\b)");
  for (const auto& e : fs::recursive_directory_iterator(std::string(VRN_SOURCE_DIR) + "/src")) {
    const std::string ext = e.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    std::istringstream in(Read(e.path().string()));
    for (std::string line; std::getline(in, line);) {
      if (line.find("elp") == std::string::npos && line.find("opics") == std::string::npos) continue;
      for (std::sregex_iterator m(line.begin(), line.end(), definition), end; m != end; ++m) {
        const std::string values = (*m)[2];
        for (std::sregex_iterator n(values.begin(), values.end(), number); n != end; ++n)
          constants[(*m)[1]].insert(std::stoi((*n)[0]));
      }
      for (std::sregex_iterator m(line.begin(), line.end(), call), end; m != end; ++m)
        if (e.path().stem() != "help") calls.emplace_back(e.path().filename().string(), (*m)[1]);
    }
  }
  // Not topics: the size of the table and a button's place.
  constants.erase("kHelpTopicCount");
  constants.erase("kHelpLeft");
  for (const auto& [name, values] : constants) topics.insert(values.begin(), values.end());
  const std::regex identifier(R"([A-Za-z_][\w.>:-]*)");
  for (const auto& [file, argument] : calls) {
    for (std::sregex_iterator n(argument.begin(), argument.end(), number), end; n != end; ++n)
      topics.insert(std::stoi((*n)[0]));
    // A variable argument is fine when the sources give its values a help-named home.
    for (std::sregex_iterator i(argument.begin(), argument.end(), identifier), end; i != end; ++i) {
      const std::string id = (*i)[0];
      const std::string tail = id.substr(id.find_last_of(".>:") == std::string::npos ? 0 : id.find_last_of(".>:") + 1);
      if (constants.count(tail) || std::regex_search(tail, std::regex("[hH]elp|Topic")) || tail == "i" ||
          tail == "topic" || tail == "isChecked" || tail == "WordSearch" || tail == "Mode" || tail == "maps" ||
          tail == "page_" || tail == "FormId" || tail == "JobKind" || tail == "c" || tail == "f" || tail == "job_" ||
          tail == "Print" || tail == "archiveforms" || tail == "import_")
        continue;
      unresolved.push_back(file + ": TB_Help(" + argument + ")");
    }
  }
  return topics;
}

class ShippedHelp : public vrntest::HelpFixture {
 protected:
  void SetUp() override {
    HelpFixture::SetUp();
    gHelpPath = kStaged;
  }
};

TEST_F(ShippedHelp, EveryTopicTheProgramOpensShowsItsOwnWrittenPage) {
  ASSERT_TRUE(fs::exists(kStaged)) << "the build stages the help";
  std::vector<std::string> faults;
  std::set<std::string> pages;
  for (int t = 1; t < kHelpTopicCount; ++t) {
    const std::string name = HelpTopicNames[t];
    const std::string own = HelpPageForContext(kStaged, HelpContextIds[t]);
    if (!HelpTopicHasEntryPoint(t)) {
      if (!own.empty()) faults.push_back(name + ": nothing opens it, yet the help has a page");
      continue;
    }
    gStartupLogList.clear();
    const std::size_t before = ext.helpViewer.shown.size();
    TB_Help(t, "");
    if (ext.helpViewer.shown.size() != before + 1) {
      faults.push_back(name + ": the viewer was not opened");
      continue;
    }
    const auto& shown = ext.helpViewer.shown.back();
    if (own.empty() || shown.page != own) {
      faults.push_back(name + ": no page of its own (shown " + shown.page + ")");
      continue;
    }
    if (!gStartupLogList.empty()) faults.push_back(name + ": logged " + gStartupLogList.front());
    const std::string html = Read(own);
    const THelpPage page = ReadHelpPage(html);
    if (!page.error.empty()) faults.push_back(name + ": " + page.error);
    if (shown.title != page.title || shown.title.empty() || IsTopicName(shown.title) ||
        shown.title == HelpTopicNames[0])
      faults.push_back(name + ": captioned \"" + shown.title + "\"");
    for (const auto& h : page.headings)
      if (IsTopicName(h.second)) faults.push_back(name + ": heading \"" + h.second + "\"");
    if (html.find("not been written") != std::string::npos || BodyWords(html) < 40)
      faults.push_back(name + ": the page is not written (" + std::to_string(BodyWords(html)) + " words)");
    pages.insert(fs::path(own).filename().string());
  }
  EXPECT_TRUE(faults.empty()) << [&] {
    std::string all;
    for (const auto& f : faults) all += f + "\n";
    return all;
  }();

  // The contents: its own title, and every page by its heading.
  TB_Help(0, "");
  ASSERT_FALSE(ext.helpViewer.shown.empty());
  EXPECT_EQ(ext.helpViewer.shown.back().title, "Help Contents");
  const THelpPage contents = ReadHelpPage(Read(ext.helpViewer.shown.back().page));
  EXPECT_EQ(contents.error, "");
  const std::string contentsText = Read(ext.helpViewer.shown.back().page);
  for (const std::string& p : pages) {
    const THelpPage page = ReadHelpPage(Read(fs::path(ext.helpViewer.shown.back().page).parent_path() / p));
    EXPECT_NE(contentsText.find("<a href=\"" + p + "\">"), std::string::npos) << p << " is not in the contents";
    for (const auto& h : page.headings) {
      std::string shown = std::regex_replace(h.second, std::regex("&"), "&amp;");
      EXPECT_NE(contentsText.find(">" + shown + "</a>"), std::string::npos) << h.second << " is not in the contents";
    }
  }
  EXPECT_EQ(contentsText.find(">Help"), contentsText.find(">Help Contents<")) << "a topic name in the contents";
}

TEST(HelpTopicsOfTheCode, EveryTopicTheCodeAsksForHasAnEntryPoint) {
  std::set<int> asked;
  for (const TMenuCommand& c : MenuCommandTable())
    if (c.help != kNoHelpTopic) asked.insert(c.help);
  for (int kind = ctXRF; kind <= ctIMG; ++kind) asked.insert(ChildKindHelpTopic(kind));
  for (int kind = 0; kind <= 6; ++kind) asked.insert(Print::KindHelpTopic(kind));
  for (int page : kDeskTopsHelpTopic) asked.insert(page);
  for (int mode : {kTopicsEdit, kTopicsSaveAs, kTopicsDefinition, kTopicsTopic}) asked.insert(TopicsMode(mode)->helpTopic);
  std::vector<std::string> unresolved;
  const std::set<int> named = TopicsNamedInTheSources(unresolved);
  EXPECT_TRUE(unresolved.empty()) << unresolved.front()
                                  << ": give the topic a help-named constant so this test can see it";
  // The scan finds the forms' own topics (Set Range, Annotate, the start-up failure, the
  // small input dialogs, the two-list dialog, word search and the word wheel among them).
  for (int t : {106, 3, 52, 87, 92, 93, 130, 131, 147, 148, 94, 22, 9, 90, 71, 25, 12, 101})
    EXPECT_TRUE(named.count(t)) << "the scan missed topic " << t;
  asked.insert(named.begin(), named.end());
  for (int t : asked) {
    if (t < 0 || t >= kHelpTopicCount) continue;  // other numbers of help-named fields
    EXPECT_TRUE(t == 0 || HelpTopicHasEntryPoint(t)) << HelpTopicNames[t] << " (" << t << ") is asked for";
  }
}

}  // namespace
