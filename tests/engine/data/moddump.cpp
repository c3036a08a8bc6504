// labels: unit dataset enginegaps
// vrn-moddump on the fixture module: the opening, the geometry, its verses' entries and words.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "../../../tools/moddump.h"
#include "support/modulebytes.h"
#include "support/recorders.h"
#include "support/sandbox.h"

namespace {

using vrntest::modbytes::FixtureModule;

struct ModDump : ::testing::Test {
  vrntest::Sandbox sandbox;
  vrntest::RecordingHooks hooks;
  std::string folder = sandbox.Dir("fixture");
  std::string out, err;
  void SetUp() override { ASSERT_TRUE(vrntest::modbytes::WriteFolder(folder, FixtureModule().Files())); }
  int Run(std::vector<std::string> args) {
    std::ostringstream o, e;
    const int rc = moddump::Run(args, o, e);
    out = o.str();
    err = e.str();
    return rc;
  }
  bool Has(const std::string& text) const { return out.find(text) != std::string::npos; }
};

TEST_F(ModDump, EveryVerseAndWord) {
  ASSERT_EQ(Run({folder}), 0) << err;
  EXPECT_TRUE(Has("DoInit: 0\n"));
  EXPECT_TRUE(Has("short title \"Fix\""));
  EXPECT_TRUE(Has("XrefNdx.Dat: 258 bytes, records of 35+51 bytes, 37 words, front-coded, token work 64 bytes\n"));
  EXPECT_TRUE(Has("TextOpt.Dat: last entry 130; join token 5\n"));
  EXPECT_TRUE(Has("verse 1: offset 0 length 17: 1=<capital> 10=\"in\" 11=\"the\" 257=\"Beginning\" 258=\"God\" 263=\"Said\" "
                  "7=\" +,\" 259=\"Grace\" 264=\"Was\" 262=\"Light\" 8=\" +.\"\n"));
  EXPECT_TRUE(Has("verse 2: offset 17 length 7: 259=\"Grace\" 264=\"Was\" 9=\"and\" 24330=<S430>\n"));
  EXPECT_TRUE(Has("verse 40: "));
  EXPECT_TRUE(Has("word 1 (token 258): \"God\" length 3 text at 9, list "));
  EXPECT_TRUE(Has("word 36 (token 293): \"X46\" length -3"));
  EXPECT_FALSE(Has("verse 41"));
}

TEST_F(ModDump, OneEntryAtATime) {
  ASSERT_EQ(Run({folder, "verse", "33"}), 0);
  EXPECT_TRUE(Has("verse 33: "));
  EXPECT_FALSE(Has("verse 1:"));
  ASSERT_EQ(Run({folder, "word", "grace"}), 0);
  EXPECT_TRUE(Has("word 2 (token 259): \"Grace\" length -5"));
  EXPECT_TRUE(Has(": 2 40\n"));
  ASSERT_EQ(Run({folder, "word", "3"}), 0);
  EXPECT_TRUE(Has("\"Gracious\""));
  ASSERT_EQ(Run({folder, "strongs", "430"}), 0);
  EXPECT_TRUE(Has("strongs 430: list ")) << out;
  EXPECT_TRUE(Has(": 1 2\n"));
  ASSERT_EQ(Run({folder, "word", "absent"}), 0);
  EXPECT_TRUE(Has("not in the word list"));
  EXPECT_EQ(Run({folder, "verse", "41"}), 2);
  EXPECT_EQ(Run({}), 2);
  EXPECT_EQ(Run({sandbox.Dir("empty")}), 1);
  EXPECT_TRUE(Has("DoInit: 304"));
  EXPECT_NE(err.find("empty/Text.Dat: missing"), std::string::npos) << err;
}

// A damaged module is no dump: what came before the damage is printed, the damage is one line
// naming the file, and the result is 1.
TEST_F(ModDump, DamageIsReportedNotDumped) {
  struct Case {
    const char* what;
    void (*damage)(vrntest::modbytes::ModuleFiles&);
    std::vector<std::string> args;
    const char* named;
  };
  const Case cases[] = {
      {"a verse list cut inside a number",
       [](vrntest::modbytes::ModuleFiles& f) {
         std::string& x = f["Xref.Dat"];
         x[x.find(std::string("\x82\x00\x26", 3)) + 2] = static_cast<char>(0xA6);  // grace: 2, then a cut number
       },
       {"word", "grace"}, "/Xref.Dat"},
      {"a token past the word list",
       [](vrntest::modbytes::ModuleFiles& f) { f["Text.Dat"][18] = static_cast<char>(0x7F); },  // verse 2's first word
       {"verse", "2"}, "/Text.Dat: token "},
      {"a verse ending inside a token",
       // Verse 2 ends in the two bytes of a Strong's token; its first becomes a hot token, so the
       // last byte starts a token of its own.
       [](vrntest::modbytes::ModuleFiles& f) { f["Text.Dat"][22] = static_cast<char>(0x05); },
       {"verse", "2"}, "/Text.Dat: verse 2 ends inside a token"},
      {"Tokens.Dat cut", [](vrntest::modbytes::ModuleFiles& f) { f["Tokens.Dat"].resize(4); }, {"word", "3"},
       "/Tokens.Dat"},
  };
  for (const Case& c : cases) {
    vrntest::modbytes::ModuleFiles files = FixtureModule().Files();
    c.damage(files);
    const std::string damaged = sandbox.Dir(std::string("damaged-") + std::to_string(&c - cases));
    ASSERT_TRUE(vrntest::modbytes::WriteFolder(damaged, files));
    std::vector<std::string> args = {damaged};
    args.insert(args.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(Run(args), 1) << c.what << ": " << out;
    EXPECT_NE(err.find(c.named), std::string::npos) << c.what << ": " << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.what << ": " << err;
  }
  // The whole dump of a damaged module stops short of a 0 as well.
  vrntest::modbytes::ModuleFiles files = FixtureModule().Files();
  files["Text.Dat"][18] = static_cast<char>(0x7F);
  const std::string damaged = sandbox.Dir("whole");
  ASSERT_TRUE(vrntest::modbytes::WriteFolder(damaged, files));
  EXPECT_EQ(Run({damaged}), 1) << out;
  EXPECT_TRUE(Has("verse 40: "));  // the dump went on to the end
}

}  // namespace
