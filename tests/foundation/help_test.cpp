// labels: unit messages
// The help service: the topic table, the help file choice, opening topics through the
// viewer, the confinement of page names and Vrn.H.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "foundation/help.h"
#include "foundation/startuplog.h"
#include "foundation/vrntypes.h"
#include "support/recorders.h"
#include "support/recorders_ext.h"
#include "support/sandbox.h"

namespace {

const std::string kFixture = std::string(VRN_TEST_DATA_DIR) + "/help/HelpTst.CHM";
bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

const std::string kStaged = std::string(VRN_STAGE_DIR) + "/HelpEng.CHM";

class Help : public ::testing::Test {
 protected:
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  vrntest::RecordingHooksExt ext;
  void SetUp() override {
    ResetHelp();
    SetStartupLogPath(sandbox.Dir("log"), false);
  }
  void TearDown() override {
    ResetHelp();
    gStartupLogPath.clear();
    gStartupLogList.clear();
    ResetVrnTypes();
  }
  bool Logged(const std::string& line) const {
    for (const auto& l : gStartupLogList)
      if (l == line) return true;
    return false;
  }
  std::string Page(std::size_t i) const { return ext.helpViewer.shown.at(i).page; }
};

TEST(HelpTable, TopicsAndContexts) {
  EXPECT_STREQ(HelpTopicNames[0], "Help Contents");
  EXPECT_EQ(HelpContextIds[0], 0);
  EXPECT_STREQ(HelpTopicNames[22], "HelpConfigureUserSystem");
  EXPECT_EQ(HelpContextIds[22], 100);
  EXPECT_STREQ(HelpTopicNames[53], "HelpReserved053");
  EXPECT_EQ(HelpContextIds[53], 54);
  EXPECT_STREQ(HelpTopicNames[128], "HelpReserved128");
  EXPECT_EQ(HelpContextIds[128], 125);
  EXPECT_STREQ(HelpTopicNames[148], "HelpWordWheel");
  EXPECT_EQ(HelpContextIds[148], 145);
  // The published numbers: PDA sync and Reset Program share context 80; no other two share.
  EXPECT_EQ(HelpContextIds[77], 80);
  EXPECT_EQ(HelpContextIds[89], 80);
  std::set<int> contexts(HelpContextIds.begin(), HelpContextIds.end());
  EXPECT_EQ(contexts.size(), static_cast<std::size_t>(kHelpTopicCount - 1));
}

TEST_F(Help, HelpFileChoice) {
  gProgramPath = sandbox.Dir("prog");
  gOpt.Language = "GER";
  SetUpSystemHelpPath();
  EXPECT_EQ(gHelpPath, gProgramPath + "HelpEng.CHM");
  sandbox.Write("prog/HelpGER.CHM", "0 Contents.html\r\n");
  SetUpSystemHelpPath();
  EXPECT_EQ(gHelpPath, gProgramPath + "HelpGER.CHM");
}

TEST_F(Help, TopicsOpenTheirPages) {
  TB_Help(22, kFixture);
  TB_Help(0, kFixture);
  ASSERT_EQ(ext.helpViewer.shown.size(), 2u);
  EXPECT_TRUE(EndsWith(Page(0), "/HelpTst/Configure.html")) << Page(0);
  EXPECT_EQ(ext.helpViewer.shown[0].title, "HelpConfigureUserSystem");
  EXPECT_TRUE(EndsWith(Page(1), "/HelpTst/Contents.html")) << Page(1);
  EXPECT_EQ(ext.helpViewer.shown[1].title, "Help Contents");
  EXPECT_EQ(ext.mainFields.prefixRuns, 2);
  EXPECT_TRUE(gStartupLogList.empty());
  // An empty help file argument means the help file in use.
  gHelpPath = kFixture;
  TB_Help(22, "");
  EXPECT_EQ(Page(2), Page(0));
}

TEST_F(Help, PagesOutsideTheFolderOrMissingGiveTheContents) {
  TB_Help(53, kFixture);  // the map names ../outside.html
  TB_Help(77, kFixture);  // the map names a page that does not exist
  TB_Help(1, kFixture);   // the map has no entry
  ASSERT_EQ(ext.helpViewer.shown.size(), 3u);
  for (const auto& s : ext.helpViewer.shown) {
    EXPECT_NE(s.page.find("/HelpTst/Contents.html"), std::string::npos) << s.page;
    EXPECT_EQ(s.page.find("outside"), std::string::npos);
  }
  EXPECT_TRUE(Logged("Help: Missing or Defective Help HelpReserved053"));
  EXPECT_TRUE(Logged("Help: Missing or Defective Help HelpPDASync"));
  EXPECT_TRUE(Logged("Help: Missing or Defective Help HelpAboutHelp"));
  EXPECT_EQ(HelpPageForContext(kFixture, 54), "");
}

TEST_F(Help, WithoutAHelpFile) {
  TB_Help(22, "");  // before SetUpSystemHelpPath
  TB_Help(22, sandbox.root() + "HelpXYZ.CHM");
  EXPECT_TRUE(ext.helpViewer.shown.empty());
  EXPECT_TRUE(hooks.messages.shown.empty());
  EXPECT_EQ(gStartupLogList,
            (std::vector<std::string>{"Help: Missing or Defective Help HelpConfigureUserSystem",
                                      "Help: Missing or Defective Help HelpConfigureUserSystem"}));
  hooks.mainWindow.debug = true;
  TB_Help(1, "");
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_EQ(hooks.messages.shown[0].text, "HelpAboutHelp");
  EXPECT_EQ(hooks.messages.shown[0].caption, "Help ID");
}

TEST_F(Help, VrnHFile) {
  gUserDataPath = sandbox.Dir("user");
  UpdateVrnHpj();
  const std::string text = vrntest::Sandbox::Read(gUserDataPath + "Vrn.H");
  std::size_t lines = 0;
  for (std::size_t p = text.find("\r\n"); p != std::string::npos; p = text.find("\r\n", p + 2)) ++lines;
  EXPECT_EQ(lines, 148u);
  EXPECT_EQ(text.substr(0, text.find("\r\n")), "#define IDH_HelpAboutHelp  1");
  EXPECT_NE(text.find("#define IDH_HelpConfigureUserSystem  100\r\n"), std::string::npos);
  EXPECT_EQ(text.find("Help Contents"), std::string::npos);
}

TEST_F(Help, ShippedHelpHasAPageForEveryContext) {
  for (int t = 0; t < kHelpTopicCount; ++t)
    EXPECT_FALSE(HelpPageForContext(kStaged, HelpContextIds[t]).empty()) << HelpTopicNames[t];
  // The authored page replaces the generated one; the shared page names both topics.
  EXPECT_NE(vrntest::Sandbox::Read(HelpPageForContext(kStaged, 100)).find("Configure User System sets"),
            std::string::npos);
  const std::string shared = vrntest::Sandbox::Read(HelpPageForContext(kStaged, 80));
  EXPECT_NE(shared.find("HelpPDASync"), std::string::npos);
  EXPECT_NE(shared.find("HelpResetProgram"), std::string::npos);
  EXPECT_EQ(vrntest::Sandbox::Read(std::string(VRN_STAGE_DIR) + "/Vrn.H"),
            [] {
              std::string t;
              for (const auto& l : VrnHpjLines()) t += l + "\r\n";
              return t;
            }());
}

}  // namespace
