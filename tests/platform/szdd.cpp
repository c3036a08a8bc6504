// labels: unit setup
// The SZDD expander and the copy over it: golden bytes with a match that overlaps what it writes
// and one into the window's starting blanks, the header's length as the bound of the output, a
// short stream that leaves no target, a plain file copied as it is, and the seed corpus of the
// fuzz target replayed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/szdd.h"
#include "support/sandbox.h"
#include "support/szddwriter.h"

namespace {

namespace fs = std::filesystem;
using vrntest::Sandbox;

std::string Expand(const std::string& stream, plat::SzddStatus& status, std::uint32_t bound = plat::kSzddMaxLength) {
  std::string out;
  status = plat::SzddExpandBuffer(reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size(), out, bound);
  return out;
}

// Literals A B C, a nine-byte match from the A (it reads what it writes), three blanks from
// the window's start, a literal Z.
const std::string kGoldenData = std::string("\x27" "ABC" "\xF0\xF6" "\x00\x00" "Z", 9);

TEST(Szdd, GoldenBytesExpand) {
  plat::SzddStatus status;
  EXPECT_EQ(Expand(vrntest::SzddHeader(16) + kGoldenData, status), "ABCABCABCABC   Z");
  EXPECT_EQ(status, plat::SzddStatus::Ok);
}

TEST(Szdd, TheHeadersLengthBoundsTheOutput) {
  struct Case {
    std::uint32_t length;
    std::string out;
    plat::SzddStatus status;
  };
  for (const Case& c : {Case{5, "ABCAB", plat::SzddStatus::Ok},  // ends inside the match
                        Case{0, "", plat::SzddStatus::Ok},
                        Case{17, "", plat::SzddStatus::ShortStream}}) {  // nothing handed out
    SCOPED_TRACE(c.length);
    plat::SzddStatus status;
    EXPECT_EQ(Expand(vrntest::SzddHeader(c.length) + kGoldenData, status), c.out);
    EXPECT_EQ(status, c.status);
    // Bytes after the header's length are never output.
    if (c.status == plat::SzddStatus::Ok) {
      EXPECT_EQ(Expand(vrntest::SzddHeader(c.length) + kGoldenData + "trailing", status), c.out);
    }
  }
  plat::SzddStatus status;
  Expand(vrntest::SzddHeader(1000) + kGoldenData, status, 999);
  EXPECT_EQ(status, plat::SzddStatus::BadHeader);
  std::string badMode = vrntest::SzddHeader(16) + kGoldenData;
  badMode[8] = 'B';
  Expand(badMode, status);
  EXPECT_EQ(status, plat::SzddStatus::BadHeader);
  Expand("plain text", status);
  EXPECT_EQ(status, plat::SzddStatus::NotSzdd);
}

TEST(Szdd, OurPackerRoundTrips) {
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "In the beginning God created the heaven and the earth. " + std::to_string(i % 7);
  for (bool matches : {false, true}) {
    const std::string packed = vrntest::SzddPack(text, matches);
    if (matches) {
      EXPECT_LT(packed.size(), text.size() / 3);
    }
    plat::SzddStatus status;
    EXPECT_EQ(Expand(packed, status), text);
    EXPECT_EQ(status, plat::SzddStatus::Ok);
  }
}

TEST(Szdd, CopyExpandsCopiesAndNeverLeavesAHalfTarget) {
  Sandbox box;
  const std::string packed = box.Write("Vrn.Ex_", vrntest::SzddPack("#!/bin/sh\necho program\n", true));
  EXPECT_EQ(plat::ExpandingCopy(packed, box.root() + "Vrn", 0700), plat::CopyStatus::Ok);
  EXPECT_EQ(Sandbox::Read(box.root() + "Vrn"), "#!/bin/sh\necho program\n");
  struct stat st {};
  ASSERT_EQ(::stat((box.root() + "Vrn").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  const std::string plain = box.Write("ManEng.PD_", "%PDF-1.4 not packed");
  EXPECT_EQ(plat::ExpandingCopy(plain, box.root() + "ManEng.PDF"), plat::CopyStatus::Ok);
  EXPECT_EQ(Sandbox::Read(box.root() + "ManEng.PDF"), "%PDF-1.4 not packed");

  // A stream that ends early: no new target, and an old one stays byte for byte.
  const std::string shortStream = box.Write("Short.Ex_", vrntest::SzddHeader(40) + kGoldenData);
  EXPECT_EQ(plat::ExpandingCopy(shortStream, box.root() + "New"), plat::CopyStatus::CopyFailed);
  EXPECT_FALSE(fs::exists(box.root() + "New"));
  box.Write("Old", "old bytes");
  EXPECT_EQ(plat::ExpandingCopy(shortStream, box.root() + "Old"), plat::CopyStatus::CopyFailed);
  EXPECT_EQ(Sandbox::Read(box.root() + "Old"), "old bytes");
  EXPECT_EQ(plat::ExpandingCopy(box.root() + "missing", box.root() + "x"), plat::CopyStatus::SourceFailed);
  EXPECT_EQ(plat::ExpandingCopy(packed, box.root() + "no/such/folder/x"), plat::CopyStatus::TargetFailed);
  int files = 0;
  for (const auto& e : fs::directory_iterator(box.root())) files += e.is_regular_file();
  EXPECT_EQ(files, 6);  // no temporary file left: the four sources, Vrn and ManEng.PDF
}

TEST(Szdd, SeedCorpusExpandsWithinItsBound) {
  const std::string corpus = std::string(VRN_TEST_DATA_DIR) + "/szdd-corpus";
  int seeds = 0;
  for (const auto& e : fs::directory_iterator(corpus)) {
    SCOPED_TRACE(e.path().string());
    ++seeds;
    const std::string bytes = Sandbox::Read(e.path().string());
    plat::SzddStatus status;
    const std::string out = Expand(bytes, status, 1 << 20);
    if (status == plat::SzddStatus::Ok && bytes.size() >= plat::kSzddHeaderSize) {
      const auto* h = reinterpret_cast<const unsigned char*>(bytes.data()) + 10;
      EXPECT_EQ(out.size(), std::size_t(h[0] | h[1] << 8 | h[2] << 16 | std::uint32_t(h[3]) << 24));
    }
  }
  EXPECT_GE(seeds, 4);
}

}  // namespace
