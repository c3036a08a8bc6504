// labels: unit cdtools
// CD verification: the check files built for a small master (values worked out by hand),
// then its read-only copy verified; files of 8,193 and 8,194 bytes; a list one line longer
// than its values; a name with a blank; listed paths that climb out of the drive; the seeds of
// the check files' fuzz target replayed through its body, and check files it builds verified.
#include <gtest/gtest.h>

#include "cdtools_support.h"
#include "fuzz/filechk_fuzz.h"
#include "foundation/files/winsys_files.h"
#include "setup/cd/testcd.h"

namespace {

using cdtest::MakeFile;
namespace fs = std::filesystem;

class CdVerifyTest : public cdtest::CdToolsTest {
 protected:
  TMaintenanceEvents quiet;
  std::string real;  // the CD's own folder; gCDPath names it through its mount point
  void SetUp() override {
    CdToolsTest::SetUp();
    real = sandbox.Dir("cd");
    Mount(real);
  }
  void TearDown() override {
    gPowerUser = false;
    CdToolsTest::TearDown();
  }
  void Mount(const std::string& folder) {
    gCDPath = cdtest::FakeDrives(sandbox, {folder})[0] + "vrn/";
  }
  testcd::TVerifyCDForm Shown() {
    testcd::TVerifyCDForm form;
    testcd::FormShow(form);
    return form;
  }
  static std::string Values(std::initializer_list<TWord> values) {
    std::string bytes;
    for (TWord v : values) {
      bytes += static_cast<char>(v & 0xFF);
      bytes += static_cast<char>(v >> 8);
    }
    return bytes;
  }
};

TEST_F(CdVerifyTest, BuildOnAWritableMasterVerifyItsReadOnlyCopy) {
  MakeFile(real + "vrn/a.txt", "In the beginning");
  MakeFile(real + "vrn/bible/b.dat", "Genesis");
  MakeFile(real + "vrn/old.bak", "left out");
  MakeFile(real + "9notes.txt", "left out: a name in the root that begins with a digit");
  MakeFile(real + "other/d.dat", "another folder of the drive is never listed");
  gPowerUser = true;
  testcd::TVerifyCDForm form = Shown();
  EXPECT_FALSE(form.okEnabled) << "no check files yet";
  EXPECT_TRUE(form.lockCDVisible);
  testcd::CmdLockCDClick(form, quiet);
  EXPECT_TRUE(form.errors.empty()) << form.errors.front();
  EXPECT_EQ(vrntest::Sandbox::Read(real + "vrn/filechk.lst"),
            "\\vrn\\a.txt\r\n\\vrn\\bible\\b.dat\r\n\\vrn\\filechk.lst\r\n");
  // CRC-16 (0xA001, from 0xFFFF) over the name, then the bytes, folded into a DOS time:
  // 0x67FE folds to 0x63EE (its seconds), 0xD934 to 0x5934 (its hours).
  EXPECT_EQ(vrntest::Sandbox::Read(real + "vrn/filechk.crc"), Values({0x63EE, 0x5934, 0x3ED1}));
  EXPECT_EQ(form.status, form.successText + " 1 MB");
  EXPECT_TRUE(form.okEnabled);

  // The master copied to a read-only CD, read through a mount point of its own.
  const std::string copy = sandbox.Dir("copy");
  fs::copy(real, copy, fs::copy_options::recursive);
  cdtest::ReadOnlyTree cd(copy);
  if (!cd.reason().empty()) GTEST_SKIP() << cd.reason();
  Mount(copy);
  const auto before = cdtest::Listing(copy);
  gPowerUser = false;
  testcd::TVerifyCDForm verify = Shown();
  EXPECT_TRUE(verify.okEnabled);
  EXPECT_FALSE(verify.lockCDVisible);
  EXPECT_EQ(verify.expected, 3);
  testcd::CmdOKClick(verify, quiet);
  EXPECT_TRUE(verify.errors.empty()) << verify.errors.front();
  EXPECT_EQ(verify.status, verify.successText);
  EXPECT_FALSE(verify.okEnabled);
  EXPECT_EQ(cdtest::Listing(copy), before);

  // A changed byte on the CD is a mismatch naming the file.
  // (The copy is read-only: change the master and verify that instead.)
  Mount(real);
  MakeFile(real + "vrn/bible/b.dat", "Genesiz");
  testcd::TVerifyCDForm changed = Shown();
  testcd::CmdOKClick(changed, quiet);
  ASSERT_EQ(changed.errors.size(), 1u);
  EXPECT_EQ(changed.errors[0], changed.mismatchText + " 2/3 " + CdDriveRoot(gCDPath) + "vrn/bible/b.dat");
  EXPECT_EQ(changed.status, changed.failureText);
}

TEST_F(CdVerifyTest, BlocksOf8193Bytes) {
  std::string bytes;
  for (int i = 0; i < 8194; ++i) bytes += static_cast<char>((i * 7) & 0xFF);
  MakeFile(real + "vrn/a/big.bin", bytes.substr(0, 8193));
  MakeFile(real + "vrn/b/big.bin", bytes);
  // Values worked out by hand over the name "big.bin" and the bytes (i * 7) mod 256.
  const struct {
    const char* listed;
    int blocks;
    TWord value;
  } cases[] = {{"\\vrn\\a\\big.bin", 1, 0x84C9}, {"\\vrn\\b\\big.bin", 2, 0x9405}};
  testcd::TVerifyCDForm form = Shown();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.listed);
    EXPECT_EQ(testcd::ComputeCRCForFile(form, c.listed, 1), c.value);
    EXPECT_EQ(form.lastBlocks, c.blocks);
  }
  EXPECT_TRUE(form.errors.empty());
  EXPECT_EQ(form.sizeTotal, 5 + 5);  // ceil(8193 / 2048) and ceil(8194 / 2048)
}

TEST_F(CdVerifyTest, ANameWithABlankIsReportedAndStillCompared) {
  MakeFile(real + "vrn/my file.txt", "x");
  MakeFile(real + "vrn/filechk.lst", "\\vrn\\my file.txt\r\n");
  MakeFile(real + "vrn/filechk.crc", Values({0xB838}));
  testcd::TVerifyCDForm form = Shown();
  testcd::CmdOKClick(form, quiet);
  ASSERT_EQ(form.errors.size(), 1u);
  EXPECT_EQ(form.errors[0], form.badNameText + " 1/1 " + CdDriveRoot(gCDPath) + "vrn/my file.txt");
  MakeFile(real + "vrn/filechk.crc", Values({0x1234}));
  testcd::TVerifyCDForm wrong = Shown();
  testcd::CmdOKClick(wrong, quiet);
  EXPECT_EQ(wrong.errors.size(), 2u) << "the bad name and the mismatch";
}

TEST_F(CdVerifyTest, OneListLineTooManyReadsNoFile) {
  MakeFile(real + "vrn/a.txt", "a");
  MakeFile(real + "vrn/filechk.lst", "\\vrn\\a.txt\r\n\\vrn\\missing.txt\r\n");
  MakeFile(real + "vrn/filechk.crc", Values({0x1111}));
  testcd::TVerifyCDForm form = Shown();
  EXPECT_EQ(form.expected, 1);
  testcd::CmdOKClick(form, quiet);
  ASSERT_EQ(form.errors.size(), 1u);
  EXPECT_EQ(form.errors[0], form.mismatchText + " " + gCDPath + "filechk.lst");
  EXPECT_EQ(form.lastBlocks, 0);
  EXPECT_EQ(form.status, form.failureText);
}

TEST_F(CdVerifyTest, PathsThatClimbOutAreNotRead) {
  const std::string outside = MakeFile(sandbox.root() + "secret.txt", "secret");
  MakeFile(real + "vrn/filechk.lst", "\\vrn\\..\\..\\secret.txt\r\n\\..\\secret.txt\r\n");
  MakeFile(real + "vrn/filechk.crc", Values({0, 0}));
  testcd::TVerifyCDForm form = Shown();
  testcd::CmdOKClick(form, quiet);
  // Each gives its bad-folder line and the mismatch of a value made from the name alone.
  ASSERT_EQ(form.errors.size(), 4u);
  EXPECT_EQ(form.errors[0].rfind(form.badFolderText + " 1/2 ", 0), 0u) << form.errors[0];
  EXPECT_EQ(form.errors[2].rfind(form.badFolderText + " 2/2 ", 0), 0u) << form.errors[2];
  EXPECT_EQ(form.lastBlocks, 0);
  EXPECT_EQ(vrntest::Sandbox::Read(outside), "secret");
}

TEST_F(CdVerifyTest, WithoutTheCrcFileOkStaysDisabled) {
  MakeFile(real + "vrn/filechk.lst", "\\vrn\\a.txt\r\n");
  EXPECT_FALSE(Shown().okEnabled);
  gCDPath.clear();
  EXPECT_FALSE(Shown().okEnabled);
}

TEST_F(CdVerifyTest, TheFuzzSeedsAndBuiltCheckFilesVerifySoundly) {
  int seeds = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(VRN_TEST_DATA_DIR) / "filechk-corpus")) {
    const std::string bytes = vrntest::Sandbox::Read(entry.path().string());
    EXPECT_TRUE(filechkfuzz::Verify(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())) << entry.path();
    ++seeds;
  }
  EXPECT_GE(seeds, 6);
  // Check files built over the harness's drive verify without an error.
  plat::SetMountsFile(filechkfuzz::Drive() + "../mounts");
  gCDPath = filechkfuzz::MountPoint() + "vrn/";
  gPowerUser = true;
  testcd::TVerifyCDForm form = Shown();
  testcd::CmdLockCDClick(form, quiet);
  ASSERT_TRUE(form.errors.empty()) << form.errors.front();
  const std::string built = vrntest::Sandbox::Read(gCDPath + "filechk.lst") + '\0' + vrntest::Sandbox::Read(gCDPath + "filechk.crc");
  EXPECT_TRUE(filechkfuzz::Verify(reinterpret_cast<const std::uint8_t*>(built.data()), built.size()));
  EXPECT_EQ(vrntest::Sandbox::Read(filechkfuzz::Drive() + "vrn/filechk.lst"), "\\readme.txt\r\n\\vrn\\a.txt\r\n\\vrn\\bible\\b.dat\r\n\\vrn\\filechk.lst\r\n");
}

}  // namespace
