// labels: integration builder
// tsv2vrn on the whole KJV, plain and with Strong's numbers, read back independently of the
// converter; and the inputs it refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "compiler/bible/checkverses.h"
#include "compiler/bible/makeversion.h"
#include "compiler/driver/systemtools.h"
#include "engine/versions/fontcontrol.h"
#include "engine/versions/versification.h"
#include "foundation/dlltypes.h"
#include "platform/files.h"
#include "platform/process.h"
#include "support/enginefakes.h"
#include "support/recorders.h"
#include "support/sandbox.h"

namespace {

namespace fs = std::filesystem;

const std::string kTool = (fs::path(VRN_STAGE_DIR).parent_path() / "tools" / "tsv2vrn").string();
const std::string kPilcrow = "\xC2\xB6 ";

int RunProgram(const std::string& program, const std::vector<std::string>& args) {
  int error = 0;
  const pid_t pid = plat::Spawn({program, args, ""}, error);
  return pid < 0 ? -1 : plat::Wait(pid);
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find(separator, from)) != std::string::npos; from = at + 1)
    parts.push_back(text.substr(from, at - from));
  parts.push_back(text.substr(from));
  return parts;
}

std::size_t LeadingDigits(const std::string& token) {
  const std::size_t n = token.find_first_not_of("0123456789");
  return n == std::string::npos ? token.size() : n;
}

struct Verse {
  int book = 0;
  std::string key, text;  // text in UTF-8
};

// The TSV as it stands.
std::vector<Verse> ReadTsv(const std::string& path) {
  std::vector<Verse> verses;
  std::istringstream in(vrntest::Sandbox::Read(path));
  for (std::string line; std::getline(in, line);) {
    const std::vector<std::string> f = Split(line, '\t');
    if (f.size() == 5) verses.push_back({std::stoi(f[0]), f[2] + ":" + f[3], f[4]});
  }
  return verses;
}

// The converted tree, book files in book order, each line "c:v text" ended by CR LF, text
// turned back into UTF-8.
std::vector<Verse> ReadTree(const std::string& source) {
  std::vector<Verse> verses;
  for (int b = 0; b < kBibleBookCount; ++b) {
    const std::string path = source + std::string(gBibleBooks[b].BookAbr);
    if (!fs::exists(path)) continue;
    const std::string bytes = vrntest::Sandbox::Read(path);
    EXPECT_TRUE(bytes.size() >= 2 && bytes.compare(bytes.size() - 2, 2, "\r\n") == 0) << path;
    std::vector<std::string> lines = Split(bytes, '\n');
    lines.pop_back();
    for (std::string& line : lines) {
      EXPECT_FALSE(line.empty() || line.back() != '\r') << path << ": a line not ended by CR LF";
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const std::size_t blank = line.find(' ');
      const std::string text = blank == std::string::npos ? "" : line.substr(blank + 1);
      const std::optional<std::string> utf8 = plat::CodePageToUtf8(text, 1252);
      EXPECT_TRUE(utf8.has_value()) << line;
      verses.push_back({b + 1, line.substr(0, blank), utf8.value_or("")});
    }
  }
  return verses;
}

std::string WithoutPilcrow(const std::string& text) {
  return text.rfind(kPilcrow, 0) == 0 ? text.substr(kPilcrow.size()) : text;
}

// Strong's numbers dropped: a number standing alone goes, one glued to what follows leaves
// the rest on the word before it.
std::string WithoutNumbers(const std::string& text, std::vector<std::string>& numbers) {
  std::vector<std::string> out;
  for (const std::string& token : Split(text, ' ')) {
    const std::size_t digits = LeadingDigits(token);
    if (digits == 0 || out.empty()) {
      out.push_back(token);
      continue;
    }
    numbers.push_back(token.substr(0, digits));
    out.back() += token.substr(digits);
  }
  std::string joined;
  for (std::size_t i = 0; i < out.size(); ++i) joined += (i ? " " : "") + out[i];
  return joined;
}

class Tsv2VrnTest : public ::testing::Test {
 protected:
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  vrntest::EngineLinksScope links;
  TSystemTools tools;

  Tsv2VrnTest() {
    InitialDLLTypes();
    FreeFontControlList();
    gSystemTools = &tools;
  }
  ~Tsv2VrnTest() override {
    gSystemTools = nullptr;
    FreeFontControlList();
  }

  // The compressed test data unpacked into the sandbox by gzip.
  std::string Unpacked(const std::string& name) {
    const std::string packed = sandbox.root() + name + ".gz";
    fs::copy_file(std::string(VRN_TEST_DATA_DIR) + "/kjv/" + name + ".gz", packed);
    EXPECT_EQ(RunProgram("gzip", {"-d", "-f", packed}), 0);
    return sandbox.root() + name;
  }

  // The definition made into a header, then the verse checker over the tree.
  void BuildsAndChecks(const std::string& source, const std::string& control, const std::string& module,
                       bool strongs) {
    bool ok = false;
    const TDefLines def = ReadTextLines(control + module + ".def", ok);
    ASSERT_TRUE(ok);
    TDBControl header;
    std::uint8_t options = 0;
    std::int32_t reference = 0;
    ASSERT_TRUE(MakeVersion(def, header, options, false, false, reference, control));
    EXPECT_EQ(header.VersionExt.ModuleShortTitle, module);
    EXPECT_EQ(+header.VersionStd.NumberOfVerses, 31102);
    EXPECT_EQ(header.VersionStd.WindowsCharSet, 1);
    EXPECT_EQ(header.VersionStd.StrongsNumbers, strongs ? 1 : 0);
    if (strongs) {
      EXPECT_EQ(+header.VersionStd.StrongsBase, 23900);
    }
    tools.SourceDir = source;
    tools.ControlDir = control;
    tools.WorkingDir = sandbox.Dir("work");
    EXPECT_TRUE(CheckVerses(header)) << tools.RunStatus;
    EXPECT_TRUE(fs::exists(source + "Copyrite.Dat"));
  }
};

TEST_F(Tsv2VrnTest, PlainTextEveryKeyOnceInOrder) {
  const std::string tsv = Unpacked("kjv.tsv");
  const std::string source = sandbox.Dir("plain/source"), control = sandbox.Dir("plain/control");
  ASSERT_EQ(RunProgram(kTool, {"--title", "King James Version", tsv, source, control, "KJV"}), 0);
  const std::vector<Verse> expected = ReadTsv(tsv), converted = ReadTree(source);
  ASSERT_EQ(expected.size(), 31102u);
  ASSERT_EQ(converted.size(), expected.size());
  std::size_t dropped = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const Verse &e = expected[i], &c = converted[i];
    ASSERT_EQ(c.book, e.book) << i;
    ASSERT_EQ(c.key, e.key) << i;
    EXPECT_EQ(c.text, WithoutPilcrow(e.text)) << e.book << " " << e.key;
    if (c.text != e.text) ++dropped;
  }
  EXPECT_EQ(dropped, 2970u);
  BuildsAndChecks(source, control, "KJV", false);
}

TEST_F(Tsv2VrnTest, StrongsTextKeepsItsNumbersAndThePlainWords) {
  const std::string plain = Unpacked("kjv.tsv"), tsv = Unpacked("kjv-strongs.tsv");
  const std::string source = sandbox.Dir("strongs/source"), control = sandbox.Dir("strongs/control");
  ASSERT_EQ(RunProgram(kTool, {"--strongs", tsv, source, control, "KJVS"}), 0);
  const std::vector<Verse> words = ReadTsv(plain), expected = ReadTsv(tsv), converted = ReadTree(source);
  ASSERT_EQ(converted.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const Verse &e = expected[i], &c = converted[i];
    ASSERT_EQ(c.book, e.book) << i;
    ASSERT_EQ(c.key, e.key) << i;
    std::vector<std::string> tsvNumbers, ownNumbers;
    const std::string tsvWords = WithoutNumbers(WithoutPilcrow(e.text), tsvNumbers);
    EXPECT_EQ(WithoutNumbers(c.text, ownNumbers), tsvWords) << e.book << " " << e.key;
    EXPECT_EQ(tsvWords, WithoutPilcrow(words[i].text)) << e.book << " " << e.key;
    EXPECT_EQ(ownNumbers, tsvNumbers) << e.book << " " << e.key;
    // No number is left glued to letters.
    for (const std::string& token : Split(c.text, ' ')) {
      const std::size_t digits = LeadingDigits(token);
      if (digits > 0 && digits < token.size()) {
        EXPECT_EQ(token.substr(digits).find_first_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"),
                  std::string::npos)
            << token;
      }
    }
  }
  // The one glued number of the text.
  const std::string thessalonians = vrntest::Sandbox::Read(source + "1Th");
  EXPECT_NE(thessalonians.find(" to 4314 God-ward 2316 4314 is "), std::string::npos);
  BuildsAndChecks(source, control, "KJVS", true);
}

TEST_F(Tsv2VrnTest, WritesOnlyWholeConversionsOfValidInput) {
  struct Case {
    std::string name, tsv, module;
    int exit;
  } cases[] = {
      {"unmappable", "1\tGen\t1\t1\tIn \xE2\x86\x92 the beginning\n", "KJV", 1},
      {"bad UTF-8", "1\tGen\t1\t1\tIn \xC3 the\n", "KJV", 1},
      {"four fields", "1\tGen\t1\tIn the beginning\n", "KJV", 1},
      {"not a number", "1\tGen\tone\t1\tIn\n", "KJV", 1},
      {"book 67", "67\tX\t1\t1\tIn\n", "KJV", 1},
      {"books out of order", "2\tExod\t1\t1\ta\n1\tGen\t1\t1\tb\n", "KJV", 1},
      {"control character", "1\tGen\t1\t1\tIn\x01the\n", "KJV", 1},
      {"module names a path", "1\tGen\t1\t1\tIn\n", "../KJV", 1},
      {"module with a blank", "1\tGen\t1\t1\tIn\n", "K JV", 1},
      {"empty", "", "KJV", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string tsv = sandbox.Write("bad/in.tsv", c.tsv);
    const std::string source = sandbox.Dir("bad/source"), control = sandbox.Dir("bad/control");
    EXPECT_EQ(RunProgram(kTool, {tsv, source, control, c.module}), c.exit);
    EXPECT_TRUE(fs::is_empty(source));
    EXPECT_TRUE(fs::is_empty(control));
  }
  EXPECT_EQ(RunProgram(kTool, {"only", "three", "args"}), 2);
  EXPECT_EQ(RunProgram(kTool, {"--unknown", "a", "b", "c", "d"}), 2);

  // Only the books present are written; a pilcrow inside a verse stays; CRLF input is read.
  const std::string tsv = sandbox.Write("good/in.tsv", "1\tGen\t1\t1\t\xC2\xB6 In\r\n1\tGen\t1\t2\tAnd \xC2\xB6 so\r\n"
                                                      "40\tMatt\t1\t1\tThe \xE2\x80\x99\xE2\x80\x94\r\n");
  const std::string source = sandbox.Dir("good/source"), control = sandbox.Dir("good/control");
  ASSERT_EQ(RunProgram(kTool, {"--strongs", "--title", "Small", tsv, source, control, "Sm"}), 0);
  EXPECT_EQ(vrntest::Sandbox::Read(source + "Ge"), "1:1 In\r\n1:2 And \xB6 so\r\n");
  EXPECT_EQ(vrntest::Sandbox::Read(source + "Mt"), "1:1 The \x92\x97\r\n");
  EXPECT_EQ(vrntest::Sandbox::Read(control + "Sm.def"),
            "ModuleTitle \"Small\"\r\nModuleShortTitle Sm\r\nModuleCode Bible\r\nLanguageCode English\r\n"
            "CodePage English\r\nWindowsCharSet\r\nModuleOwner PD\r\nStrongsBase 0\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(source), fs::directory_iterator()), 3);  // Ge, Mt, Copyrite.Dat
}

}  // namespace
