// labels: unit foundation enginegaps
// What a failure leaves behind in unit iolib: FileRename over an existing target (on one file
// system and across two, with the copy failing half way) and a word cut short by the end of
// the file.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/files/iolib.h"
#include "platform/files.h"
#include "support/recorders.h"
#include "support/sandbox.h"

namespace fs = std::filesystem;

namespace {

// A second file system for moves across drives; empty when /dev/shm is on ours.
class OtherFileSystem {
 public:
  explicit OtherFileSystem(const std::string& ours) {
    struct stat a, b;
    if (::stat("/dev/shm", &b) != 0 || ::stat(ours.c_str(), &a) != 0 || a.st_dev == b.st_dev) return;
    std::string tmpl = "/dev/shm/vrntest-rename-XXXXXX";
    if (::mkdtemp(tmpl.data())) root_ = tmpl + "/";
  }
  ~OtherFileSystem() {
    std::error_code ec;
    if (!root_.empty()) fs::remove_all(root_, ec);
  }
  const std::string& root() const { return root_; }
  std::string Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(root_ + name, std::ios::binary) << bytes;
    return root_ + name;
  }

 private:
  std::string root_;
};

// Every name in a folder, dot files (temporary files) included, sorted.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

class IoLibFailPaths : public ::testing::Test {
 protected:
  vrntest::Sandbox box;
  vrntest::RecordingHooks hooks;
  void SetUp() override { InitialIOLib(); }
  void TearDown() override {
    plat::SetWriteFaultHook(nullptr);
    VBCloseAll();
  }
};

TEST_F(IoLibFailPaths, RenameReplacesAnExistingTargetInOneStep) {
  const std::string source = box.Write("d/new.dat", "new content");
  box.Write("d/Kept.dat", "old target");
  EXPECT_TRUE(FileRename(source, box.root() + "d/kept.dat"));
  EXPECT_EQ(Names(box.root() + "d"), (std::vector<std::string>{"kept.dat"}));  // the caller's case
  EXPECT_EQ(vrntest::Sandbox::Read(box.root() + "d/kept.dat"), "new content");

  // A rename that cannot be done leaves both files.
  const std::string other = box.Write("e/a.dat", "a");
  box.Write("e/folder/inside", "i");
  EXPECT_FALSE(FileRename(other, box.root() + "e/folder"));
  EXPECT_EQ(vrntest::Sandbox::Read(other), "a");
  EXPECT_EQ(vrntest::Sandbox::Read(box.root() + "e/folder/inside"), "i");
  EXPECT_FALSE(FileRename(box.root() + "e/missing.dat", box.root() + "e/b.dat"));
}

TEST_F(IoLibFailPaths, RenameAcrossFileSystemsKeepsBothFilesWhenTheCopyFailsHalfWay) {
  OtherFileSystem other(box.root());
  if (other.root().empty()) GTEST_SKIP() << "no second file system";
  const std::string big(3 * 65536 + 17, 'n');
  const std::string source = box.Write("src/Text.Dat", big);
  const std::string target = other.Write("Text.Dat", "the old target");

  // The second write of the copy fails: the target is still the old one, the source is still
  // there, and no temporary file is left beside the target.
  int writes = 0;
  plat::SetWriteFaultHook([&](plat::WriteStep step, const std::string& to) {
    if (step != plat::WriteStep::Write || to.rfind(other.root(), 0) != 0) return 0;
    return ++writes == 2 ? ENOSPC : 0;
  });
  EXPECT_FALSE(FileRename(source, target));
  EXPECT_EQ(writes, 2);
  EXPECT_EQ(vrntest::Sandbox::Read(target), "the old target");
  EXPECT_EQ(vrntest::Sandbox::Read(source), big);
  EXPECT_EQ(Names(other.root()), (std::vector<std::string>{"Text.Dat"}));

  // A failed rename at the end of the copy: the same.
  plat::SetWriteFaultHook([](plat::WriteStep step, const std::string&) {
    return step == plat::WriteStep::Rename ? EIO : 0;
  });
  EXPECT_FALSE(FileRename(source, target));
  EXPECT_EQ(vrntest::Sandbox::Read(target), "the old target");
  EXPECT_EQ(vrntest::Sandbox::Read(source), big);

  // Without a fault the target is replaced and the source goes.
  plat::SetWriteFaultHook(nullptr);
  EXPECT_TRUE(FileRename(source, target));
  EXPECT_EQ(vrntest::Sandbox::Read(target), big);
  EXPECT_FALSE(fs::exists(source));
  EXPECT_EQ(Names(other.root()), (std::vector<std::string>{"Text.Dat"}));
}

TEST_F(IoLibFailPaths, AWordCutShortByTheEndIsAnErrorAndTheCleanEndIsNot) {
  struct Case {
    std::string bytes;
    std::vector<TWord> words;        // read until the end
    std::vector<std::int32_t> status;  // IOStatus after each read
  } cases[] = {
      {std::string("\x34\x12\x78\x56", 4), {0x1234, 0x5678, 0}, {0, 0, 0}},
      {std::string("\x34\x12\x78", 3), {0x1234, 0, 0}, {0, kIOPartialValue, 0}},
      {std::string("\x01", 1), {0, 0}, {kIOPartialValue, 0}},
      {"", {0}, {0}},
  };
  for (const Case& c : cases) {
    const std::string name = box.Write("w.bin", c.bytes);
    TFileRec* block = nullptr;
    ASSERT_TRUE(VBOpen(name, 1, block));
    for (std::size_t i = 0; i < c.words.size(); ++i) {
      EXPECT_EQ(GetWord(block), c.words[i]) << c.bytes.size() << " bytes, word " << i;
      EXPECT_EQ(block->IOStatus, c.status[i]) << c.bytes.size() << " bytes, word " << i;
    }
    VBClose(block);
  }
}

}  // namespace
