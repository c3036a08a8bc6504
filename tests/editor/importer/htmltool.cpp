// labels: unit importer
// The System Tools' "Convert Html/Xml to Vrn" around the importer: the output's name, the runs
// that must write nothing, the associated version and the problem log.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

#include "editor/importer/htmltool.h"
#include "support/sandbox.h"

namespace {

namespace fs = std::filesystem;
using Logged = std::vector<std::pair<std::string, int>>;

struct ToolRun {
  vrntest::Sandbox box;
  Logged log;
  std::string user = box.Dir("user");

  bool Run(const std::string& source, const std::string& module = "") {
    log.clear();
    THtmlToolRun run;
    run.SourcePath = source;
    run.ModuleName = module;
    run.UserDataFolder = user;
    run.Log = [this](const std::string& m, int s) { log.emplace_back(m, s); };
    return ConvertHtml2Vrn(run);
  }
};

const std::pair<std::string, int> kStarting{"Convert Html/Xml to Vrn - Starting", 0};

TEST(HtmlTool, RunsThatMustWriteNothingEndWithTheirLine) {
  ToolRun t;
  const std::string root = t.box.root();
  t.box.Write("user/html.log", "earlier problems\r\n");
  t.box.Write("big.Txt", "earlier output\r\n");
  const int fd = ::open((root + "big.htm").c_str(), O_CREAT | O_WRONLY, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, 100ll << 20), 0);
  ::close(fd);
  t.box.Write("odd.htm", "<html>\n<meta charset=\"x-unheard-of\">\n");
  t.box.Write("odd.Txt", "earlier output\r\n");
  t.box.Write("Notes.TXT", "<p>source text</p>\n");

  struct Row {
    std::string source, line;
  };
  const Row rows[] = {
      {root + "Notes.TXT", "Convert Html/Xml to Vrn - Output would overwrite the source: " + root + "Notes.TXT"},
      {root + "missing.htm", "Unabled to open file " + root + "missing.htm"},
      {root + "big.htm", "Convert Html/Xml to Vrn - Source too large: " + root + "big.htm"},
      {root + "odd.htm", "Convert Html/Xml to Vrn - Unknown character encoding: x-unheard-of in " + root +
                             "odd.htm line 2"},
  };
  for (const Row& row : rows) {
    EXPECT_FALSE(t.Run(row.source)) << row.source;
    EXPECT_EQ(t.log, (Logged{kStarting, {row.line, 3}})) << row.source;
  }
  EXPECT_EQ(vrntest::Sandbox::Read(root + "Notes.TXT"), "<p>source text</p>\n");
  EXPECT_EQ(vrntest::Sandbox::Read(root + "big.Txt"), "earlier output\r\n");
  EXPECT_EQ(vrntest::Sandbox::Read(root + "odd.Txt"), "earlier output\r\n");
  EXPECT_FALSE(fs::exists(root + "missing.Txt"));
  EXPECT_EQ(vrntest::Sandbox::Read(t.user + "html.log"), "earlier problems\r\n");
}

TEST(HtmlTool, TheOutputStandsBesideTheSourceAndTheProblemsGoToTheLog) {
  ToolRun t;
  const std::string root = t.box.root();
  t.box.Write("in/page.html", "<html>\n<body>\n<p>Caf\xC3\xA9 \xCE\xA9</p>\n</body>\n</html>\n");
  // The Source Path box's value ends with a delimiter; an unknown associated version is a problem.
  const bool clean = t.Run(root + "in/page.html/", "NOPE");
  EXPECT_FALSE(clean);
  ASSERT_TRUE(fs::exists(root + "in/page.Txt"));
  const std::string output = vrntest::Sandbox::Read(root + "in/page.Txt");
  EXPECT_NE(output.find("\xE9 &#937;"), std::string::npos) << output;  // the page's code page is the version's
  EXPECT_EQ(output.find('\n'), output.find("\r\n") + 1);                   // CR LF lines

  const std::string log = vrntest::Sandbox::Read(t.user + "html.log");
  EXPECT_NE(log.find("Associated Bible Version does not exist <NOPE>\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Character not in code page 1252: U+03A9 in " + root + "in/page.html line 3\r\n"),
            std::string::npos)
      << log;
  // Reported once by the load, with its line, and not again as an undefined entity.
  EXPECT_EQ(log.find("Undefined MetaCode - &#937;"), std::string::npos) << log;

  // Every problem is logged as an error, in order and once, between the first and last lines.
  ASSERT_GE(t.log.size(), 3u);
  EXPECT_EQ(t.log.front(), kStarting);
  EXPECT_EQ(t.log.back(), (std::pair<std::string, int>{"Convert Html/Xml to Vrn Finished", 0}));
  std::vector<std::string> logged;
  for (std::size_t i = 1; i + 1 < t.log.size(); ++i) {
    EXPECT_EQ(t.log[i].second, 3) << t.log[i].first;
    logged.push_back(t.log[i].first);
  }
  EXPECT_TRUE(std::is_sorted(logged.begin(), logged.end()));
  EXPECT_EQ(std::adjacent_find(logged.begin(), logged.end()), logged.end());
  std::string joined;
  for (const std::string& l : logged) joined += l + "\r\n";
  EXPECT_EQ(log, joined);
}

}  // namespace
