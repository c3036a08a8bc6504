// labels: integration importer
// "vrn-tools ConvertHtml2Vrn" run as the program it is: the module text beside the source,
// html.log in the user data folder, the exit code; and the SQLite manual's pages (package
// sqlite3-doc), real UTF-8 documents with Latin letters and box-drawing characters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>

#include "foundation/textlines.h"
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

// The manual's page in the sandbox, or "" when the package is not installed.
std::string ManualPage(const Sandbox& box, const std::string& name) {
  const std::string from = "/usr/share/doc/sqlite3/" + name;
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
  if (spellfix.empty() || cli.empty()) GTEST_SKIP() << "package sqlite3-doc is not installed (scripts/install-deps.sh)";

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
