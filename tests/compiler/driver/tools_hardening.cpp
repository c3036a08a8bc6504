// labels: integration compiler hardening
// The command-line tools as a user in a UTF-8 terminal meets them: the README's compile steps
// in an empty folder (every folder they write into made for them), queries and references typed
// with accented letters found in a module of the Windows code page, a character the code page
// lacks named in the error, and a compiled verse-notes module read back note by note.
//
// The fixture is a Bible of two books of its own versification whose verses hold accented
// words, built once with relative paths from a folder holding only its sources; a verse-notes
// module compiled against it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/sandbox.h"
#include "support/fillerwords.h"
#include "support/toolrun.h"

namespace {

namespace fs = std::filesystem;
using vrntest::Sandbox;

const std::string kTools = (fs::path(VRN_STAGE_DIR).parent_path() / "tools").string();

// Verses in Windows-1252 (0xED i acute, 0xF3 o acute, 0xF1 n tilde).
const std::vector<std::string> kVerses = {
    "1:1 Los d\xed" "as de la canci\xf3n del coraz\xf3n.",
    "1:2 Una oraci\xf3n en la ma\xf1" "ana.",
    "1:3 And the earth was without form.",
    "1:1 The grace of our Lord be with you all.",
    "1:2 Grace and peace be multiplied.",
};

const char kDefinition[] =
    "ModuleTitle \"Two Books\"\r\nModuleShortTitle TWO\r\nModuleCode NonStdBible\r\nLanguageCode English\r\n"
    "CodePage English\r\nWindowsCharSet\r\nNumberOfBooks 2 NumberOfChapters 2 NumberOfVerses 5\r\nDefineContents\r\n"
    "First Fst 1 3\r\n3\r\nSecond Snd 1 2\r\n2\r\n";


// Runs a tool in the folder (relative paths as a user types them); its exit code, what it
// printed (standard error after standard output) in out.
int RunIn(const std::string& folder, const std::vector<std::string>& argv, std::string& out) {
  char here[4096];
  if (!::getcwd(here, sizeof here) || ::chdir(folder.c_str()) != 0) return -1;
  const std::string file = folder + ".out-" + std::to_string(::getpid());
  const int code = vrntest::RunWithOutput(argv, file, true);
  out = Sandbox::Read(file);
  fs::remove(file);
  if (::chdir(here) != 0) return -1;
  return code;
}

struct Built {
  Sandbox box;
  std::string root, bible, notes, failure;
  Built() {
    root = box.root();
    const std::vector<std::string> filler = vrntest::FillerWords();
    std::string first, second;
    for (std::size_t v = 0; v < kVerses.size(); ++v) {
      std::string line = kVerses[v];
      for (std::size_t i = v * 120; i < (v + 1) * 120; ++i) line += " " + filler[i];
      (v < 3 ? first : second) += line + "\r\n";
    }
    box.Write("src/Fst", first);
    box.Write("src/Snd", second);
    box.Write("src/Copyrite.Dat", "Public domain.\r\n");
    box.Write("ctl/TWO.def", kDefinition);
    // Nothing else exists: the build makes work/, user/ and Modules/TWO/.
    std::string out;
    if (RunIn(root, {kTools + "/vrn-tools", "BuildModule", "--source", "src/", "--control", "ctl/", "--destination",
                     "Modules/TWO/", "--working", "work/", "--power-user", "--user-data", "user/", "TWO"},
              out) != 0) {
      failure = "BuildModule: " + out;
      return;
    }
    bible = root + "Modules/TWO/";
    // Verse notes keyed by the Bible's verses (New Testament first in the source): Matthew 1:1
    // and 1:2 with the accented words, later notes only words.
    std::string source = "00001\r\n Los d\xed" "as de la canci\xf3n.\r\n00002\r\n Una oraci\xf3n\r\n y m\xe1s.\r\n";
    int note = 3;
    for (std::size_t i = 0; i < filler.size(); i += 20, note += 7) {
      source += std::string(note < 10 ? "0000" : note < 100 ? "000" : "00") + std::to_string(note) + "\r\n";
      for (std::size_t k = i; k < i + 20; ++k) source += " " + filler[k];
      source += "\r\n";
    }
    box.Write("nsrc/VN00/v00000", source);
    box.Write("nctl/VN.def",
              "ModuleTitle \"Verse Notes\"\r\nModuleShortTitle VN\r\nModuleCode Notes\r\nLanguageCode English\r\n"
              "CodePage English\r\nWindowsCharSet\r\n"
              "AssociatedBibleVersion TWO\r\nNumberOfBooks 66 NumberOfChapters 1189 NumberOfVerses 31102\r\n");
    if (RunIn(root, {kTools + "/vrn-tools", "CompileNotes", "--source", "nsrc/", "--control", "nctl/", "--destination",
                     "Modules/VN/", "--working", "nwork/", "--power-user", "--user-data", "user/", "VN"},
              out) != 0) {
      failure = "CompileNotes: " + out;
      return;
    }
    notes = root + "Modules/VN/";
  }
};


class ToolsHardening : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { built_ = std::make_unique<Built>(); }
  static void TearDownTestSuite() { built_.reset(); }
  void SetUp() override { ASSERT_TRUE(built_->failure.empty()) << built_->failure; }
  static int Tool(const std::vector<std::string>& argv, std::string& out) { return RunIn(built_->root, argv, out); }
  static inline std::unique_ptr<Built> built_;
};

TEST_F(ToolsHardening, TheReadmeCompileStepsMakeTheFoldersTheyWriteInto) {
  // The build of the fixture ran from a folder without work/, user/ or Modules/.
  EXPECT_TRUE(fs::exists(built_->bible + "Version.Dat"));
  EXPECT_TRUE(fs::exists(built_->notes + "Index.Dat"));
  // tsv2vrn into folders that do not exist yet.
  built_->box.Write("my/my.tsv", "1\tGenesis\t1\t1\tIn the beginning.\n1\tGenesis\t1\t2\tAnd the earth.\n");
  std::string out;
  ASSERT_EQ(RunIn(built_->root + "my/", {kTools + "/tsv2vrn", "--title", "My Bible", "my.tsv", "src/", "ctl/", "MYB"}, out), 0)
      << out;
  EXPECT_EQ(Sandbox::Read(built_->root + "my/src/Ge"), "1:1 In the beginning.\r\n1:2 And the earth.\r\n");
  EXPECT_TRUE(fs::exists(built_->root + "my/ctl/MYB.def"));
}

TEST_F(ToolsHardening, QueriesAndReferencesAreReadInTheTerminalsEncoding) {
  struct Case {
    std::string query;
    std::string count;
  };
  // UTF-8 as a terminal gives them; the module holds them in Windows-1252.
  for (const Case& c : {Case{"días", "count: 1"}, Case{"corazón", "count: 1"}, Case{"*ción", "count: 2"},
                        Case{"mañana", "count: 1"}}) {
    SCOPED_TRACE(c.query);
    std::string out;
    EXPECT_EQ(Tool({kTools + "/vrn-search", built_->bible, c.query}, out), 0) << out;
    EXPECT_NE(out.find("\n" + c.count + "\n"), std::string::npos) << out;
  }
  std::string out;
  EXPECT_EQ(Tool({kTools + "/vrn-search", built_->bible, "Ωmega"}, out), 1);
  EXPECT_EQ(out, "vrn-search: the character Ω (U+03A9) of \"Ωmega\" is not in the module's code page 1252\n");
  EXPECT_EQ(Tool({kTools + "/vrn-search", built_->bible, "d\xed" "as"}, out), 1) << "raw Windows-1252 bytes are no UTF-8";

  // The verse comes back in UTF-8; a reference with a character the module lacks is refused.
  ASSERT_EQ(Tool({kTools + "/vrn-verse", "verse", built_->bible, "Fst 1:1"}, out), 0) << out;
  EXPECT_EQ(out.substr(0, out.find(" baka")), "1\t0\tLos días de la canción del corazón.");
  EXPECT_EQ(Tool({kTools + "/vrn-verse", "verse", built_->bible, "Fstα 1:1"}, out), 1);
  EXPECT_EQ(out, "vrn-verse: the character α (U+03B1) of \"Fstα 1:1\" is not in the module's code page 1252\n");

  // The module dump looks a typed word up without case and prints the record in UTF-8.
  auto wordLine = [](const std::string& dump) {
    const std::size_t at = dump.find("\nword ");
    return at == std::string::npos ? dump : dump.substr(at + 1, dump.find('\n', at + 1) - at - 1);
  };
  ASSERT_EQ(Tool({kTools + "/vrn-moddump", built_->bible, "word", "CORAZÓN"}, out), 0) << out;
  // The record as stored, capital and all, and its one verse (Fst 1:1).
  const std::string line = wordLine(out);
  EXPECT_EQ(line.substr(0, line.find(" length")), "word 144 (token 401): \"Corazón\"") << line;
  EXPECT_EQ(line.substr(line.rfind(':')), ": 1") << line;
  ASSERT_EQ(Tool({kTools + "/vrn-moddump", built_->bible, "word", "mañanas"}, out), 0) << out;
  EXPECT_EQ(wordLine(out), "word \"mañanas\": not in the word list");
  EXPECT_EQ(Tool({kTools + "/vrn-moddump", built_->bible, "word", "Ωmega"}, out), 2);
  EXPECT_EQ(out.substr(out.find("vrn-moddump:")),
            "vrn-moddump: the character Ω (U+03A9) of \"Ωmega\" is not in the module's code page 1252\n");
}

TEST_F(ToolsHardening, VerseNotesReadBackAsANoteWindowShowsThem) {
  std::string out;
  ASSERT_EQ(Tool({kTools + "/vrn-verse", "note", built_->notes, "Matthew 1:2"}, out), 0) << out;
  EXPECT_EQ(out, "Una oración\ny más.\n");
  EXPECT_EQ(Tool({kTools + "/vrn-verse", "note", built_->notes, "Genesis 1:1"}, out), 1);
  EXPECT_EQ(out, "vrn-verse: no note at Genesis 1:1 in the module\n");
  ASSERT_EQ(Tool({kTools + "/vrn-verse", "note", built_->notes, "all"}, out), 0) << out.substr(0, 2000);
  EXPECT_EQ(out.substr(0, out.find("Matthew 1:3")),
            "Matthew 1:1\tLos días de la canción.\nMatthew 1:2\tUna oración y más.\n");
  EXPECT_EQ(out.find('\x1f'), std::string::npos);
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 32);
  // The verse command over a notes module says which one shows it.
  EXPECT_EQ(Tool({kTools + "/vrn-verse", "verse", built_->notes, "1"}, out), 1);
  EXPECT_EQ(out, "vrn-verse: " + built_->notes + " is a notes module: vrn-verse note shows its notes\n");
}

}  // namespace
