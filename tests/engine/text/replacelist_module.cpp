// labels: integration enginegaps
// A module's Replace.Lst over a module compiled by vrn-tools: replacement pairs and the "*"
// line in VerseTxt's text and in vrn-verse's output, and vrn-verse's messages for a verse it
// cannot show.
//
// The fixture is a module of two books of its own versification (First: chapters of 4 and 2
// verses, Second: 3 verses) whose verses start with a known sentence; the generated words after
// it only make the word list large enough to compile.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/references_support.h"
#include "support/fillerwords.h"
#include "support/toolrun.h"

namespace {

namespace fs = std::filesystem;

const std::string kTools = (fs::path(VRN_STAGE_DIR).parent_path() / "tools").string();

const std::vector<std::string> kSentences = {
    "1:1 In the beginning God created the heaven and the earth.",
    "1:2 And the earth was without form, and void.",
    "1:3 And God said, Let there be light: and there was light.",
    "1:4 And God saw the light, that it was good.",
    "2:1 Thus the heavens and the earth were finished.",
    "2:2 And on the seventh day God ended his work.",
    "1:1 The grace of our Lord be with you all.",
    "1:2 Grace and peace be multiplied.",
    "1:3 Amen.",
};
constexpr std::size_t kFirstBookVerses = 6;

const char kDefinition[] =
    "ModuleTitle \"Two Books\"\r\nModuleShortTitle TWO\r\nModuleCode NonStdBible\r\nLanguageCode English\r\n"
    "CodePage English\r\nNumberOfBooks 2 NumberOfChapters 3 NumberOfVerses 9\r\nDefineContents\r\n"
    "First Fst 2 6\r\n4 2\r\nSecond Snd 1 3\r\n3\r\n";


// The module compiled once for the test program; failure holds what went wrong.
struct Compiled {
  vrntest::Sandbox box;
  std::string folder, failure;
  Compiled() {
    const std::vector<std::string> filler = vrntest::FillerWords();
    const std::size_t per = (filler.size() + kSentences.size() - 1) / kSentences.size();
    std::string first, second;
    for (std::size_t v = 0; v < kSentences.size(); ++v) {
      std::string line = kSentences[v];
      for (std::size_t i = v * per; i < std::min(filler.size(), (v + 1) * per); ++i) line += " " + filler[i];
      (v < kFirstBookVerses ? first : second) += line + "\r\n";
    }
    box.Write("src/Fst", first);
    box.Write("src/Snd", second);
    box.Write("src/Copyrite.Dat", "Public domain.\r\n");
    box.Write("ctl/TWO.def", kDefinition);
    folder = box.Dir("TWO");
    const std::string log = box.root() + "build.txt";
    if (vrntest::RunWithOutput({kTools + "/vrn-tools", "BuildModule", "--source", box.Dir("src"), "--destination",
                                folder, "--working", box.Dir("work"), "--control", box.Dir("ctl"), "--user-data",
                                box.Dir("user"), "--power-user", "TWO"},
                               log, true) != 0)
      failure = vrntest::Sandbox::Read(log);
  }
};

// The sentence of a verse as the engine shows it: the text after its key, before the filler.
std::string Sentence(std::size_t verse) {
  const std::string& line = kSentences[verse - 1];
  return line.substr(line.find(' ') + 1);
}

class ReplaceListModule : public reftest::RefTest {
 protected:
  static void SetUpTestSuite() {
    if (!compiled_) compiled_ = std::make_unique<Compiled>();
  }
  static void TearDownTestSuite() { compiled_.reset(); }
  void SetUp() override {
    RefTest::SetUp();
    ASSERT_TRUE(compiled_->failure.empty()) << compiled_->failure;
  }

  // A copy of the compiled module with the given Replace.Lst (none when empty).
  std::string Variant(const std::string& name, const std::string& replaceList) {
    const std::string folder = sandbox.root() + name + "/";
    fs::copy(compiled_->folder, folder, fs::copy_options::recursive);
    if (!replaceList.empty()) sandbox.Write(name + "/Replace.Lst", replaceList);
    return folder;
  }
  // The sentence part of a verse in style 5: the text up to the first filler word.
  static std::string Shown(const std::string& line, std::size_t verse) {
    const std::string sentence = Sentence(verse);
    const std::size_t words = static_cast<std::size_t>(std::count(sentence.begin(), sentence.end(), ' ')) + 1;
    std::size_t at = 0;
    for (std::size_t i = 0; i < words && at != std::string::npos; ++i) at = line.find(' ', at + 1);
    return line.substr(0, at);
  }
  static int RunVerse(const std::vector<std::string>& args, std::string& out) {
    std::vector<std::string> argv = {kTools + "/vrn-verse"};
    argv.insert(argv.end(), args.begin(), args.end());
    const std::string file = compiled_->box.root() + "verse.txt";
    const int code = vrntest::RunWithOutput(argv, file, true);
    out = vrntest::Sandbox::Read(file);
    return code;
  }
  static inline std::unique_ptr<Compiled> compiled_;
};

TEST_F(ReplaceListModule, PairsAndTheStarLineInVerseText) {
  struct Case {
    const char* name;
    const char* list;  // the file as written (its lines in any order)
    std::size_t verse;
    const char* shown;
  };
  const Case cases[] = {
      {"none", "", 1, "In the beginning God created the heaven and the earth."},
      {"pairs", "heaven sky\r\nearth ground\r\n", 1, "In the beginning God created the sky and the ground."},
      // Only whole words are replaced.
      {"pairs", "heaven sky\r\nearth ground\r\n", 5, "Thus the heavens and the ground were finished."},
      // A line without a replacement keeps the word.
      {"bare", "earth\r\nheaven sky\r\n", 1, "In the beginning God created the sky and the earth."},
      // "*" sorts first: every word ends in "*", replaced or not, and punctuation stays as it is.
      {"star", "heaven sky\r\n*\r\n", 1, "In* the* beginning* God* created* the* sky* and* the* earth*."},
      {"star", "heaven sky\r\n*\r\n", 8, "Grace* and* peace* be* multiplied*."},
  };
  TNotePtr notePtr = 0;
  std::map<std::string, TNotePtr> added;
  for (const Case& c : cases) {
    if (!added.count(c.name)) {
      added[c.name] = notePtr++;
      ASSERT_EQ(Add(c.name, 0, Variant(c.name, c.list), 1), added[c.name]);
    }
    std::string line;
    ASSERT_EQ(VerseTxt(5, added[c.name], static_cast<TInt>(c.verse), 0, line, 5, false, TAltVersion{}, true), 0)
        << c.name;
    EXPECT_EQ(Shown(line, c.verse), c.shown) << c.name << " verse " << c.verse << ": " << line;
  }
}

TEST_F(ReplaceListModule, VrnVerseShowsTheReplacements) {
  const std::string pairs = Variant("pairs", "heaven sky\r\nearth ground\r\n");
  const std::string star = Variant("star", "*\r\n");
  std::string out;
  ASSERT_EQ(RunVerse({"verse", pairs, "Fst 1:1"}, out), 0) << out;
  EXPECT_EQ(out.rfind("1\t0\tIn the beginning God created the sky and the ground. ", 0), 0u) << out;
  ASSERT_EQ(RunVerse({"verse", star, "Snd 1:3"}, out), 0) << out;
  EXPECT_EQ(out.rfind("9\t0\tAmen*. ", 0), 0u) << out;
  ASSERT_EQ(RunVerse({"verse", star, "all"}, out), 0) << out;
  EXPECT_NE(out.find("First 1:1\tIn* the* beginning* God* created* the* heaven* and* the* earth*. baka* "), std::string::npos)
      << out;
  EXPECT_NE(out.find("\nSecond 1:3\tAmen*. "), std::string::npos) << out;
}

// Every way a verse cannot be shown is one line on standard error and exit 1, naming the
// damaged file where there is one.
TEST_F(ReplaceListModule, VrnVerseNamesWhatItCannotShow) {
  const std::string whole = Variant("whole", "");
  const std::string cut = Variant("cut", "");
  fs::resize_file(cut + "Text.Dat", fs::file_size(cut + "Text.Dat") - 10);  // the last verse is cut
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"verse", whole, ""}, "vrn-verse: an empty reference names no verse\n"},
      {{"verse", whole, "  "}, "vrn-verse: an empty reference names no verse\n"},
      {{"verse", whole, "10"}, "vrn-verse: verse number 10 is out of range: the module has verses 1 to 9\n"},
      {{"verse", whole, "0"}, "vrn-verse: verse number 0 is out of range: the module has verses 1 to 9\n"},
      {{"verse", whole, "Fst 3:1"}, "vrn-verse: no verse \"Fst 3:1\" in the module\n"},
      {{"ref", whole, ""}, "vrn-verse: an empty reference names no verse\n"},
      {{"verse", cut, "Snd 1:3"}, "/Text.Dat. Recompile Module.\n"},
      {{"verse", cut, "all"}, "/Text.Dat. Recompile Module.\n"},
      {{"verse", compiled_->box.root() + "nothing", "Fst 1:1"}, "nothing/: no such folder\n"},
      {{"verse", compiled_->box.Dir("empty"), "Fst 1:1"}, "empty/Text.Dat: missing"},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(RunVerse(c.args, out), 1) << c.args[2] << ": " << out;
    EXPECT_NE(out.find(c.message), std::string::npos) << c.args[2] << ": " << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), c.args[2] == "all" ? std::count(out.begin(), out.end(), '\t') + 1 : 1)
        << c.args[2] << ": " << out;
  }
  // The open finds the cut (the verse index reaches past Text.Dat): no verse of it is shown,
  // not even one before the cut.
  std::string out;
  EXPECT_EQ(RunVerse({"verse", cut, "8"}, out), 1) << out;
  EXPECT_NE(out.find("/Text.Dat. Recompile Module.\n"), std::string::npos) << out;
  RunVerse({"verse", cut, "all"}, out);
  EXPECT_EQ(out.find("\t"), std::string::npos) << out;
}

}  // namespace
