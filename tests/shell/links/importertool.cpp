// labels: unit importer
// Tool 12 as the System Tools run it once the shell has bound it: the Source Path box's file,
// the first control parameter as the associated version, the log box, Tools.Err and html.log.
#include "shell/links/importertool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/compilerrecorders.h"

namespace {

namespace fs = std::filesystem;

class ImporterTool : public vrntest::CompilerFixture {
 protected:
  void SetUp() override {
    CompilerFixture::SetUp();
    InstallHtmlImportTool();
  }
  void TearDown() override {
    ResetToolRoutines();
    SetImporterStatus(nullptr);
    CompilerFixture::TearDown();
  }
  bool BoxHas(const std::string& line) const {
    return std::find(tools.SystemLog.begin(), tools.SystemLog.end(), line) != tools.SystemLog.end();
  }
};

TEST_F(ImporterTool, TheSystemToolsRunTheConversionOfTheSourcePathsFile) {
  const std::string source = box.Write("docs/Hymn.htm", "<html>\n<p>\xCE\xA9</p>\n</html>\n");
  hooks.rec.remembered = {source, "", "", "NOSUCH extra", ""};
  Prepare(tools, 12, 0, false);
  Show(tools);
  EXPECT_EQ(tools.Caption, "System Tools - Convert Html/Xml to Vrn <" + source + ">");
  EXPECT_FALSE(::Run());  // problems
  EXPECT_TRUE(BoxHas("Convert Html/Xml to Vrn - Starting")) << ::testing::PrintToString(tools.SystemLog);
  EXPECT_TRUE(BoxHas("Associated Bible Version does not exist <NOSUCH>"));
  EXPECT_TRUE(BoxHas("Character not in code page 1252: U+03A9 in " + source + " line 2"));
  EXPECT_TRUE(BoxHas("Convert Html/Xml to Vrn Finished"));
  EXPECT_TRUE(fs::exists(box.root() + "docs/Hymn.Txt"));
  EXPECT_NE(Read(userData + "html.log").find("Associated Bible Version does not exist <NOSUCH>\r\n"), std::string::npos);
  EXPECT_NE(Read(userData + "Tools.Err").find("Character not in code page 1252: U+03A9"), std::string::npos);
}

}  // namespace
