// labels: unit messages help wholeprogram
// The help service: the topic table, the help file choice, opening topics through the
// viewer, the confinement of page names and Vrn.H.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "foundation/messages/help.h"
#include "foundation/messages/startuplog.h"
#include "foundation/vrntypes.h"
#include "support/helpfixture.h"
#include "support/recorders.h"
#include "support/recorders_ext.h"
#include "support/sandbox.h"

namespace {

const std::string kFixture = std::string(VRN_TEST_DATA_DIR) + "/help/HelpTst.CHM";
bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

const std::string kStaged = vrntest::StagedHelpFile();

class Help : public vrntest::HelpFixture {
 protected:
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
  EXPECT_EQ(ext.helpViewer.shown[0].title, "Configure User System") << "the page's own title";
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

TEST_F(Help, ShippedHelpHasAPageForEveryTopicThatIsOpened) {
  for (int t = 0; t < kHelpTopicCount; ++t)
    EXPECT_EQ(HelpPageForContext(kStaged, HelpContextIds[t]).empty(), t != 0 && !HelpTopicHasEntryPoint(t))
        << HelpTopicNames[t];
  // The two topics of the shared context are two sections of its page.
  const THelpPage shared = ReadHelpPage(vrntest::Sandbox::Read(HelpPageForContext(kStaged, 80)));
  ASSERT_EQ(shared.headings.size(), 2u);
  EXPECT_EQ(shared.headings[0].second, "PDA HotSync Interface");
  EXPECT_EQ(shared.headings[1].second, "Reset Program");
  EXPECT_EQ(shared.title, "PDA HotSync Interface and Reset Program");
  EXPECT_EQ(vrntest::Sandbox::Read(std::string(VRN_STAGE_DIR) + "/Vrn.H"),
            [] {
              std::string t;
              for (const auto& l : VrnHpjLines()) t += l + "\r\n";
              return t;
            }());
}

TEST(HelpPage, ReadsTheSubsetTheViewerShows) {
  const THelpPage page = ReadHelpPage(
      "<!DOCTYPE html>\n<html><head><meta charset=\"windows-1252\"><title>Maps &amp; Charts</title></head>\n"
      "<body>\n<h1>Maps &amp;\n Charts</h1>\n<p>See <a href=\"Context015.html#pan\">pictures</a> and "
      "<b>F4</b> &#62; &lt;here&gt;.</p>\n<ul><li><p>one</p><ul><li>two</li></ul></li></ul>\n"
      "<h1 id=\"more\">More</h1><dl><dt>a</dt><dd>b<br></dd></dl>\n</body></html>\n");
  EXPECT_EQ(page.error, "");
  EXPECT_EQ(page.title, "Maps & Charts");
  ASSERT_EQ(page.headings.size(), 2u);
  EXPECT_EQ(page.headings[0], (std::pair<std::string, std::string>{"", "Maps & Charts"}));
  EXPECT_EQ(page.headings[1], (std::pair<std::string, std::string>{"more", "More"}));
  EXPECT_EQ(page.links, (std::vector<std::string>{"Context015.html#pan"}));
}

TEST(HelpPage, NamesTheFirstFaultOfAPageOutsideTheSubset) {
  const auto body = [](const std::string& inner) {
    return "<html><head><title>T</title></head><body>\n" + inner + "\n</body></html>";
  };
  const struct {
    std::string html, fault;
  } cases[] = {
      {body("<p>open"), "line 3: </body> closes what is not open"},
      {body("<p><b>crossed</p></b>"), "line 2: </p> closes what is not open"},
      {body("<img src=\"x.png\">"), "line 2: tag <img> is not one the viewer shows"},
      {body("<script>x</script>"), "line 2: tag <script> is not one the viewer shows"},
      {body("<p><a href=\"https://example.test/\">web</a></p>"), "line 2: link \"https://example.test/\" leads out of the help"},
      {body("<p><a href=\"../secret.html\">up</a></p>"), "line 2: link \"../secret.html\" leads out of the help"},
      {body("<p onclick=\"x\">a</p>"), "line 2: <p> may not carry onclick"},
      {body("<p>a &nbsp; b</p>"), "line 2: \"&nbsp\" is not an entity the page may use"},
      {body("<p>caf\xe9</p>"), "line 2: a character that is not plain ASCII"},
      {body("<p>a > b</p>"), "line 2: a lone \">\"; write &gt;"},
      {body("loose text"), "line 2: text directly in <body>"},
      {body("<li>item</li>"), "line 2: <li> may not stand in <body>"},
      {body("<p><p>nested</p></p>"), "line 2: <p> may not stand in <p>"},
      {"<p>no page</p>", "line 1: <p> may not stand outside <html>"},
      {"<html><head><title>T</title></head><body><p>x</p></body>", "line 1: <html> is not closed"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadHelpPage(c.html).error, c.fault) << c.html;
}

}  // namespace
