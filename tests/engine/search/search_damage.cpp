// labels: integration search enginegaps perf
// A damaged module during a search: the result stays 7 and the damage text, which names the
// file, reaches the message hook and the start-up log once; vrn-search exits 1 with that line
// for a damaged module and 0 for an answer. A damage the open finds (a word list or verse index
// that does not hold together) is refused there, with the same one text, before any search.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/data/mds.h"
#include "engine/enginestate.h"
#include "engine/search/search.h"
#include "engine/search/search_internal.h"
#include "engine/text/versetext.h"
#include "engine/versions/fontcontrol.h"
#include "foundation/messages/msgs.h"
#include "foundation/messages/startuplog.h"
#include "support/modulebytes.h"
#include "support/msgfixture.h"
#include "support/recorders.h"
#include "support/sandbox.h"
#include "support/toolrun.h"

using namespace vrntest::modbytes;

namespace {

namespace fs = std::filesystem;

const std::string kTool = (fs::path(VRN_STAGE_DIR).parent_path() / "tools" / "vrn-search").string();

// One damage of the fixture module (verse 1 "In the beginning God said, grace was light.",
// verse 2 "grace was and" with a Strong's number, "grace" in verses 2 and 40) and a query that
// meets it. An index entry that reaches past the end of its data file is reported on the index.
struct Damage {
  const char* what;
  std::function<void(ModuleFiles&)> damage;
  const char* query;
  std::uint8_t phrase;
  const char* named;  // in the damage text
  const char* atOpen = nullptr;  // the file named when the open finds the damage itself (302)
};

std::string& File(ModuleFiles& files, const char* name) { return files[name]; }

const Damage kDamages[] = {
    {"Tokens.Dat cut", [](ModuleFiles& f) { File(f, "Tokens.Dat").resize(4); }, "grace", 0, "/Tokens.Dat", "/Tokens.Dat"},
    {"Xref.Dat cut", [](ModuleFiles& f) { File(f, "Xref.Dat").resize(2); }, "grace", 0, "/XrefNdx.Dat", "/Xref.Dat"},
    {"a verse number of Xref.Dat cut by the end of its list",
     [](ModuleFiles& f) {
       std::string& x = File(f, "Xref.Dat");
       const std::size_t grace = x.find(std::string("\x82\x00\x26", 3));  // 2, then 38 further on
       ASSERT_NE(grace, std::string::npos);
       x[grace + 2] = static_cast<char>(0xA6);  // now an absolute number whose second byte is missing
     },
     "grace", 0, "/Xref.Dat"},
    {"Text.Dat cut inside verse 2", [](ModuleFiles& f) { File(f, "Text.Dat").resize(20); }, "grace was", 1,
     "/TextNdx.Dat", "/Text.Dat"},
    {"TextNdx.Dat pointing past Text.Dat",
     [](ModuleFiles& f) {
       std::string& n = File(f, "TextNdx.Dat");
       n[35] = n[36] = static_cast<char>(0xFF);  // the base offset of block 1 (verses 1 to 32)
     },
     "grace was", 1, "/TextNdx.Dat", "/TextNdx.Dat"},
    {"a token of Text.Dat past the word list",
     [](ModuleFiles& f) {
       std::string& t = File(f, "Text.Dat");
       t[18] = static_cast<char>(0x7F);  // the high byte of verse 2's first word (verse 1 has 17 bytes)
     },
     "grace was", 1, "Getext1 - Word Number too large at 2"},
};

class SearchDamage : public ::testing::Test {
 protected:
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  int folders = 0;

  void SetUp() override {
    ASSERT_EQ(LoadMessages(vrntest::WriteMessageFile(sandbox.root() + "Messages.TST",
                                                     vrntest::MessageFileLines(vrntest::StandardMessageBodies()))),
              0);
    SetStartupLogPath(sandbox.Dir("log"), false);
    gTextArea.VerseData.assign(kVerseSlots, 0);
    gTextArea.VerseMarkers.assign(kVerseSlots, 0);
    gSearch.RangeStart = 1;
    gSearch.RangeEnd = 0;
  }
  void TearDown() override {
    ResetDataSets();
    FreeFontControlList();
    ResetVerseText();
    ResetSearch();
    SetStartupLogPath("", false);
    gSearchArea.clear();
    gSearch = TSearch{};
    gTextArea = TTextArea{};
    gRef = TRef{};
    FinalMsgs();
    ResetMsgs();
  }
  // Writes the fixture module with a damage and answers its folder.
  std::string Write(const std::function<void(ModuleFiles&)>& damage) {
    ModuleFiles files = FixtureModule().Files();
    if (damage) damage(files);
    const std::string folder = sandbox.Dir("m" + std::to_string(++folders));
    EXPECT_TRUE(WriteFolder(folder, files));
    return folder;
  }
  void Open(const std::string& folder) {
    ResetDataSets();
    gCurrentMds = MDSCreate(-1);
    ASSERT_EQ(DoInit(5, 0, folder), 0);
    gCurrentMds->SegmentMask = 1;
  }
  static int Logged(const std::string& text) {
    return static_cast<int>(std::count(gStartupLogList.begin(), gStartupLogList.end(), text));
  }
};

TEST_F(SearchDamage, TheDamageIsShownAndLoggedWithResultSeven) {
  for (const Damage& d : kDamages) {
    SCOPED_TRACE(d.what);
    hooks.messages.shown.clear();
    if (d.atOpen != nullptr) {
      ResetDataSets();
      gCurrentMds = MDSCreate(-1);
      EXPECT_EQ(DoInit(5, 0, Write(d.damage)), 302);
      ASSERT_EQ(hooks.messages.shown.size(), 1u);
      const std::string& text = hooks.messages.shown[0].text;
      EXPECT_NE(text.find(std::string(d.atOpen) + ". Recompile Module."), std::string::npos) << text;
      EXPECT_EQ(Logged(text), 1) << text;
      continue;
    }
    Open(Write(d.damage));
    TVerseListArray list;
    EXPECT_EQ(DoSearch(d.query, list, d.phrase), kSearchException);
    ASSERT_EQ(hooks.messages.shown.size(), 1u);
    const std::string& text = hooks.messages.shown[0].text;
    EXPECT_NE(text.find(d.named), std::string::npos) << text;
    EXPECT_EQ(SearchFailureText(), text);
    EXPECT_EQ(Logged(text), 1) << text;
  }
  // The intact module answers, and the failure text of the search before is gone.
  hooks.messages.shown.clear();
  Open(Write(nullptr));
  TVerseListArray list;
  ASSERT_EQ(DoSearch("grace was", list, 1), kSearchDone);
  EXPECT_EQ(list[0], 1);  // verse 2
  EXPECT_EQ(SearchFailureText(), "");
  EXPECT_TRUE(hooks.messages.shown.empty());
}

// A word search whose list is checked through the data set's token verses meets a verse that
// does not decode while making them: it answers as the check of each verse does.
TEST_F(SearchDamage, TokenVersesMeetTheDamageAsTheCheck) {
  const TInt saved = gSearchTokenVersesFrom;
  for (const Damage& d : kDamages) {
    if (std::string(d.what).find("Text") == std::string::npos && std::string(d.what).find("token") == std::string::npos)
      continue;
    if (d.atOpen != nullptr) continue;  // refused at the open, whichever way the search would go
    SCOPED_TRACE(d.what);
    const std::string folder = Write(d.damage);
    struct Answer {
      int result;
      TVerseListArray list;
      std::vector<std::string> shown;
    } answers[2];
    for (int way = 0; way < 2; ++way) {
      gSearchTokenVersesFrom = way == 0 ? INT_MAX : 0;
      hooks.messages.shown.clear();
      Open(folder);
      answers[way].result = DoSearch("grace was", answers[way].list, 0);
      for (const auto& m : hooks.messages.shown) answers[way].shown.push_back(m.text);
    }
    EXPECT_EQ(answers[1].result, answers[0].result);
    EXPECT_EQ(answers[1].list, answers[0].list);
    EXPECT_EQ(answers[1].shown, answers[0].shown);
  }
  gSearchTokenVersesFrom = saved;
}

// The tool's standard error and output together; its exit code.
int RunTool(const std::vector<std::string>& args, const std::string& outFile, std::string& out) {
  std::vector<std::string> argv = {kTool};
  argv.insert(argv.end(), args.begin(), args.end());
  const int code = vrntest::RunWithOutput(argv, outFile, true);
  out = vrntest::Sandbox::Read(outFile);
  return code;
}

TEST_F(SearchDamage, VrnSearchExitsOneNamingTheDamage) {
  if (!fs::exists(kTool)) GTEST_SKIP() << "vrn-search is missing from the build";
  const std::string outFile = sandbox.root() + "out.txt";
  std::string out;
  for (const Damage& d : kDamages) {
    SCOPED_TRACE(d.what);
    const std::string folder = Write(d.damage);
    std::vector<std::string> args = {folder, d.query};
    if (d.phrase) args.push_back("phrase");
    EXPECT_EQ(RunTool(args, outFile, out), 1) << out;
    if (d.atOpen == nullptr) EXPECT_NE(out.find("result: 7\n"), std::string::npos) << out;
    EXPECT_NE(out.find(d.atOpen != nullptr ? d.atOpen : d.named), std::string::npos) << out;
    EXPECT_NE(out.find("vrn-search: "), std::string::npos) << out;
    EXPECT_NE(out.find(folder), std::string::npos) << out;  // the module is named, whatever the text
  }
  // Answers exit 0: hits, and a word the module lacks.
  const std::string intact = Write(nullptr);
  EXPECT_EQ(RunTool({intact, "grace was", "phrase"}, outFile, out), 0) << out;
  EXPECT_NE(out.find("result: 0\ncount: 1\n2 "), std::string::npos) << out;
  EXPECT_EQ(RunTool({intact, "zeal"}, outFile, out), 0) << out;
  EXPECT_NE(out.find("result: 1\n"), std::string::npos) << out;
  // A folder that does not open names the file it lacks.
  fs::remove(intact + "Xref.Dat");
  EXPECT_EQ(RunTool({intact, "grace"}, outFile, out), 1) << out;
  EXPECT_NE(out.find("vrn-search: " + intact + "Xref.Dat: missing"), std::string::npos) << out;
}

}  // namespace
