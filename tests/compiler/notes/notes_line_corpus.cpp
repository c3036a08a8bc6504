// labels: unit compiler notesbuild
// Replays the note-line fuzz target's seeds through its own body, and a few inputs shaped to
// reach its corners: a 16 KB paragraph, a header far beyond the last, runs of format codes
// and bytes above 127 everywhere.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fuzz/notes_line_fuzz.h"
#include "support/sandbox.h"

namespace {

bool Feed(const std::string& bytes) {
  return notesfuzz::NotesLine(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

TEST(NotesLineCorpus, EverySeedRunsThrough) {
  const std::filesystem::path seeds = std::filesystem::path(VRN_TEST_DATA_DIR) / "notes_line-corpus";
  int count = 0;
  for (const auto& e : std::filesystem::directory_iterator(seeds)) {
    SCOPED_TRACE(e.path().filename().string());
    EXPECT_TRUE(Feed(vrntest::Sandbox::Read(e.path().string())));
    ++count;
  }
  EXPECT_GE(count, 4);
}

TEST(NotesLineCorpus, ShapedInputsRunThrough) {
  std::string paragraph = std::string("\x01\x7f") + "00001\n";
  for (int i = 0; i < 300; ++i) paragraph += " word, word; (see Ge 1:" + std::to_string(i % 31 + 1) + ") \\\\b\\\\ x\n";
  std::string gap = std::string("\x00\x00", 2) + "00001\n one\n99998\n far\n";
  std::string codes = std::string("\x02\xff") + "00000\n" + std::string(5000, '\\') + "\n {{{{}}}} ||| ~~~\n";
  std::string high = "\x03\x55";
  for (int b = 128; b < 256; ++b) high += static_cast<char>(b);
  high += "\n00001\n";
  for (int b = 1; b < 256; ++b) high += b == '\n' ? ' ' : static_cast<char>(b);
  for (const std::string* input : {&paragraph, &gap, &codes, &high}) EXPECT_TRUE(Feed(*input));
}

}  // namespace
