// labels: unit dataset
// vrn-moddump on the fixture module: the opening, the geometry, its verses' entries and words.
#include <gtest/gtest.h>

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
}

}  // namespace
