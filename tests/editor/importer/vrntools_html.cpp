// labels: integration importer
// "vrn-tools ConvertHtml2Vrn" run as the program it is: the module text beside the source,
// html.log in the user data folder, the exit code; and the SQLite manual's pages (kept in
// tests/data), real UTF-8 documents with Latin letters and box-drawing characters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>

#include "foundation/text/textlines.h"
#include "platform/files.h"
#include "support/sandbox.h"
#include "support/toolrun.h"

namespace {

namespace fs = std::filesystem;
using vrntest::Sandbox;

const std::string kTool = (fs::path(VRN_STAGE_DIR).parent_path() / "tools" / "vrn-tools").string();

int Convert(const Sandbox& box, const std::string& source) {
  return vrntest::RunWithOutput({kTool, "ConvertHtml2Vrn", "--source", source, "--user-data", box.root() + "user"},
                                box.root() + "out.txt", true);
}

TStringList CrLfLines(const std::string& text) {
  TStringList lines;
  SplitLines(text, lines);
  return lines;
}

TEST(VrnToolsHtml, AConversionWithProblemsWritesTheTextAndTheLogAndFails) {
  Sandbox box;
  box.Dir("user");
  const std::string source = box.Write("docs/Psalm.htm", "<html>\n<body>\n<p>Selah \xCE\xA9</p>\n<dd>x</dd>\n</body>\n</html>\n");
  EXPECT_EQ(Convert(box, source), 1) << Sandbox::Read(box.root() + "out.txt");
  ASSERT_TRUE(fs::exists(box.root() + "docs/Psalm.Txt"));
  EXPECT_EQ(CrLfLines(Sandbox::Read(box.root() + "user/html.log")),
            (TStringList{"Character not in code page 1252: U+03A9 in " + source + " line 3",
                                      "Undefined Command - dd"}));
}

TEST(VrnToolsHtml, ACleanConversionSucceedsAndRemovesTheOldLog) {
  Sandbox box;
  box.Write("user/html.log", "Undefined Command - dd\r\n");
  const std::string source = box.Write("docs/clean.html", "<html>\n<body>\n<p>In the beginning.</p>\n</body>\n</html>\n");
  EXPECT_EQ(Convert(box, source), 0) << Sandbox::Read(box.root() + "out.txt");
  EXPECT_TRUE(fs::exists(box.root() + "docs/clean.Txt"));
  EXPECT_FALSE(fs::exists(box.root() + "user/html.log"));
}

// The tool copied out of its program folder: without the installed program's message file it
// says once that it has none and its boxes name their messages; with the installed program
// (per user, in the sandbox's XDG data folder) it reads that program's messages.
TEST(VrnToolsHtml, AToolOutsideTheProgramFolderFindsItsMessagesOrSaysItHasNone) {
  for (const bool installed : {false, true}) {
    SCOPED_TRACE(installed ? "installed program" : "no program");
    Sandbox box;
    box.Dir("user");
    const std::string tool = box.root() + "bin/vrn-tools";
    fs::create_directories(box.root() + "bin");
    fs::copy_file(kTool, tool);
    fs::permissions(tool, fs::perms::owner_all);
    const std::string programFolder = box.root() + "data/vorlan-bible/";
    if (installed) {
      fs::create_directories(programFolder);
      fs::copy_file(std::string(VRN_STAGE_DIR) + "/Messages.ENG", programFolder + "Messages.ENG");
    }
    const std::string source = box.Write("docs/clean.html", "<html>\n<body>\n<p>In the beginning.</p>\n</body>\n</html>\n");
    const int code = vrntest::RunWithOutput(
        {"env", "HOME=" + box.root() + "home", "XDG_DATA_HOME=" + box.root() + "data", "VRN_TEST_SANDBOX=" + box.root(),
         "VRN_TEST_SCOPE=user", tool, "ConvertHtml2Vrn", "--source", source, "--user-data", box.root() + "user"},
        box.root() + "out.txt", true);
    const std::string out = Sandbox::Read(box.root() + "out.txt");
    EXPECT_EQ(code, 0) << out;
    EXPECT_EQ(out.find("Internal Error"), std::string::npos) << out;
    const std::string none = "vrn-tools: no message file Messages.ENG in " + box.root() + "bin/ or " + programFolder +
                             "; messages are shown by their names\n";
    if (installed) {
      EXPECT_EQ(out.find("no message file"), std::string::npos) << out;
      EXPECT_NE(out.find("] No Apocrypha Module [WarningAutoFormatApocrypha]: No Apocrypha module"), std::string::npos)
          << out;
    } else {
      EXPECT_EQ(out.rfind(none, 0), 0u) << out;
      EXPECT_EQ(out.find("no message file", none.size()), std::string::npos) << out;
      EXPECT_NE(out.find("WarningAutoFormatApocrypha"), std::string::npos) << out;
    }
  }
}

// The manual's page (kept in tests/data) in the sandbox.
std::string ManualPage(const Sandbox& box, const std::string& name) {
  const std::string from = std::string(VRN_TEST_DATA_DIR) + "/importer/pages/" + name;
  if (!fs::exists(from)) return "";
  fs::create_directories(box.root() + "doc");
  fs::copy_file(from, box.root() + "doc/" + name);
  return box.root() + "doc/" + name;
}

// A Latin letter written as two Windows-1252 bytes ("Ã" and a continuation byte).
bool HasDoubleEncoding(const std::string& text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == '\xC3' && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(text[i + 1]) <= 0xBF)
      return true;
  return false;
}

TEST(VrnToolsHtml, TheSqliteManualConvertsWithoutMojibake) {
  Sandbox box;
  box.Dir("user");
  const std::string spellfix = ManualPage(box, "spellfix1.html"), cli = ManualPage(box, "cli.html");
  ASSERT_FALSE(spellfix.empty() || cli.empty());

  EXPECT_EQ(Convert(box, spellfix), 1);  // undefined tags
  const std::string text = Sandbox::Read(box.root() + "doc/spellfix1.Txt");
  EXPECT_FALSE(HasDoubleEncoding(text));
  EXPECT_NE(text.find('\xDF'), std::string::npos);  // "ß"
  const TStringList problems = CrLfLines(Sandbox::Read(box.root() + "user/html.log"));
  EXPECT_EQ(std::count(problems.begin(), problems.end(), "Undefined Command - dd"), 1);

  EXPECT_EQ(Convert(box, cli), 1);
  EXPECT_FALSE(HasDoubleEncoding(Sandbox::Read(box.root() + "doc/cli.Txt")));
  // Each box-drawing character, on each line the page has it, is one problem line.
  std::set<std::string> expected;
  std::istringstream page(Sandbox::Read(cli));
  int lineNumber = 0;
  for (std::string line; std::getline(page, line);) {
    ++lineNumber;
    char32_t cp;
    for (std::size_t i = 0; i < line.size();)
      if (!plat::NextUtf8(line, i, cp)) ++i;
      else if (cp >= 0x2500 && cp <= 0x257F) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(cp));
        expected.insert("Character not in code page 1252: U+" + std::string(hex) + " in " + cli + " line " +
                        std::to_string(lineNumber));
      }
  }
  ASSERT_FALSE(expected.empty());
  std::set<std::string> reported;
  for (const std::string& p : CrLfLines(Sandbox::Read(box.root() + "user/html.log")))
    if (p.rfind("Character not in code page", 0) == 0) reported.insert(p);
  EXPECT_EQ(reported, expected);
  // Reported once, above, and not again as an undefined entity.
  const std::string entity = "Undefined MetaCode - &#";
  for (const std::string& p : CrLfLines(Sandbox::Read(box.root() + "user/html.log")))
    if (p.rfind(entity, 0) == 0) {
      const long n = std::strtol(p.c_str() + entity.size(), nullptr, 10);
      EXPECT_FALSE(n >= 0x2500 && n <= 0x257F) << p;
    }
}

}  // namespace
