// labels: unit archives partdetails
// The tool's arc-list and arc-pack commands: the listing of the golden fixture, a pack read
// back, and one failing line with exit 1 for a damaged archive.
#include "setup/archives/arctool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "setup/archives/archive.h"
#include "support/sandbox.h"

namespace {

struct ToolRun {
  int rc = 0;
  std::string out, err;
};

std::string Drain(std::FILE* f) {
  std::rewind(f);
  std::string s;
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, f)) s.append(buf, n);
  std::fclose(f);
  return s;
}

ToolRun Tool(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  ToolRun r;
  r.rc = ArcToolMain(static_cast<int>(argv.size()), argv.data(), out, err);
  r.out = Drain(out);
  r.err = Drain(err);
  return r;
}

const std::string kData = std::string(VRN_TEST_DATA_DIR) + "/archives/";

TEST(ArcTool, ListsTheGoldenFixture) {
  const ToolRun r = Tool({"arc-list", kData + "golden/Grk.801"});
  EXPECT_EQ(r.rc, 0);
  EXPECT_EQ(r.out,
            "title: Grk - Greek Lexicon\nformat: new\n"
            "g00001\t0\t50\t3\tstored\tcrc ok\n"
            "Fonts.Map\t0\t50\t5\tstored\tcrc ok\n"
            "entries: 2\n");
  EXPECT_EQ(r.err, "");
}

TEST(ArcTool, ADamagedArchiveFailsWithOneLine) {
  // The line says what failed: the name, the length, the CRC or the header.
  struct Case {
    const char* file;
    const char* part;
  };
  for (const Case& c : {Case{"BadCrc", "crc"}, Case{"Slash", "name"}, Case{"DotDot", "name"}, Case{"CutName", "name"},
                        Case{"NegativeLength", "length"}, Case{"LengthPastEnd", "length"},
                        Case{"ChunkTooLong", "length"}, Case{"CutHeader", "header"}, Case{"Type6", "header"}}) {
    const std::string path = kData + "hostile/" + c.file + ".801";
    const ToolRun r = Tool({"arc-list", path});
    EXPECT_EQ(r.rc, 1) << c.file;
    const std::string head = "vrntool: arc-list " + path + ": " + c.part + " FAILED: ";
    EXPECT_EQ(r.err.substr(0, head.size()), head) << c.file << ": " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.file;
  }
  const ToolRun crc = Tool({"arc-list", kData + "hostile/BadCrc.801"});
  EXPECT_EQ(crc.err, "vrntool: arc-list " + kData + "hostile/BadCrc.801: crc FAILED: a\n");
  EXPECT_EQ(crc.out.substr(crc.out.rfind('\t') + 1), "crc FAILED\n");
  const ToolRun missing = Tool({"arc-list", kData + "nothing.801"});
  EXPECT_EQ(missing.rc, 1);
  EXPECT_NE(missing.err.find("nothing.801"), std::string::npos);
  EXPECT_EQ(Tool({"arc-pack", "only"}).rc, 2);
  EXPECT_EQ(Tool({"arc-pack", "a", "b", "3", "c"}).rc, 2);
}

TEST(ArcTool, PacksAVersionFolderAndALexiconsNumberedFolders) {
  vrntest::Sandbox box;
  std::string text(5000, '\0');
  unsigned seed = 7;
  for (char& c : text) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);  // does not compress
  box.Write("KJV/Text.Dat", text);
  box.Write("KJV/Version.Dat", "v");
  const std::string out = box.Dir("out");
  ToolRun pack = Tool({"arc-pack", box.root() + "KJV", "KJV", "5", out, "--title", "KJV - King James", "--volume", "3000"});
  ASSERT_EQ(pack.rc, 0) << pack.err;
  EXPECT_EQ(pack.out, out + "KJV.101\n" + out + "KJV.802\n");
  EXPECT_EQ(arc::GetModuleTitle(out + "KJV.101"), "KJV - King James");
  const ToolRun list = Tool({"arc-list", out + "KJV.101"});
  EXPECT_EQ(list.rc, 0);
  EXPECT_NE(list.out.find("Text.Dat\t5\t0\t5000\tcompressed\tcrc ok\n"), std::string::npos);

  box.Write("src/Grk00/g00001", "00001 alpha");
  box.Write("src/Grk03/g03001", "03001 beta");
  pack = Tool({"arc-pack", box.root() + "src", "Grk", "0", out, "--stored"});
  ASSERT_EQ(pack.rc, 0) << pack.err;
  const ToolRun lex = Tool({"arc-list", out + "Grk.801"});
  EXPECT_EQ(lex.out,
            "title: Grk\nformat: new\ng00001\t0\t50\t11\tstored\tcrc ok\ng03001\t0\t50\t10\tstored\tcrc ok\n"
            "entries: 2\n");
  // An empty folder makes no archive, and says so.
  box.Dir("empty");
  pack = Tool({"arc-pack", box.root() + "empty", "E", "5", out});
  EXPECT_EQ(pack.rc, 1);
  EXPECT_NE(pack.err.find("no file to store"), std::string::npos);
}

}  // namespace
