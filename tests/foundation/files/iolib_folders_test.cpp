// labels: unit foundation
// Folder iterator and folder operations of unit iolib: listings and dot files, MakeDir,
// the tree routines and links, renames across file systems, the current folder.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/files/iolib.h"
#include "foundation/messages/startuplog.h"
#include "foundation/vrntypes.h"
#include "platform/drives.h"
#include "support/filesizelimit.h"
#include "support/recorders.h"
#include "support/sandbox.h"

namespace fs = std::filesystem;

namespace {

class IoLibFolders : public ::testing::Test {
 protected:
  vrntest::Sandbox box;
  vrntest::RecordingHooks hooks;
  std::string savedCwd;

  void SetUp() override {
    InitialIOLib();
    savedCwd = fs::current_path().string();
  }
  void TearDown() override {
    VBCloseAll();
    fs::current_path(savedCwd);
    gSetupMessages.assign(27, "");
  }
  std::string Path(const std::string& relative) const { return box.root() + relative; }
  static bool IsLink(const std::string& p) { return fs::is_symlink(fs::symlink_status(p)); }
  // Every entry below a folder, relative, with links marked "@", sorted.
  static std::vector<std::string> Tree(const std::string& root) {
    std::vector<std::string> out;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
      std::string rel = it->path().lexically_relative(root).string();
      if (it->is_symlink()) rel += "@";
      else if (it->is_directory()) rel += "/";
      out.push_back(rel);
    }
    std::sort(out.begin(), out.end());
    return out;
  }
};

// A second file system for moves across drives; empty when /dev/shm is on ours.
class OtherFileSystem {
 public:
  explicit OtherFileSystem(const std::string& ours) {
    struct stat a, b;
    if (::stat("/dev/shm", &b) != 0 || ::stat(ours.c_str(), &a) != 0 || a.st_dev == b.st_dev) return;
    std::string tmpl = "/dev/shm/vrntest-iolib-XXXXXX";
    if (::mkdtemp(tmpl.data())) root_ = tmpl + "/";
  }
  ~OtherFileSystem() {
    std::error_code ec;
    if (!root_.empty()) fs::remove_all(root_, ec);
  }
  const std::string& root() const { return root_; }

 private:
  std::string root_;
};

// ---- Listings ------------------------------------------------------------------------------

TEST_F(IoLibFolders, ReadDirHandsOutSortedNamesWithoutDotFiles) {
  box.Write("d/b.txt", "");
  box.Write("d/A.txt", "");
  box.Write("d/c.TXT", "");
  box.Write("d/.hidden.txt", "");
  box.Write("d/other.dat", "");
  box.Dir("d/Sub.txt");
  std::vector<std::string> names;
  std::string name;
  for (bool more = ReadDir(Path("d/*.txt"), 0, true, name); more; more = ReadDir("", 0, false, name))
    names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"A.txt", "b.txt", "c.TXT", "Sub.txt"}));
  EXPECT_TRUE(name.empty());
  EXPECT_FALSE(gReadDirList.has_value());

  TFileNames all{"kept"};
  GetFileNames(Path("D/*.*"), all);
  EXPECT_EQ(all, (TFileNames{"kept", "A.txt", "b.txt", "c.TXT", "other.dat", "Sub.txt"}));
  EXPECT_FALSE(ReadDir(Path("d/"), 0, true, name));
  EXPECT_FALSE(ReadDir(Path("missing/*.*"), 0, true, name));
}

TEST_F(IoLibFolders, FilesDeleteRemovesMatchingFilesAndKeepsAnOuterIteration) {
  box.Write("d/1.tmp", "");
  box.Write("d/2.TMP", "");
  box.Write("d/.3.tmp", "");
  box.Write("d/keep.txt", "");
  box.Dir("d/dir.tmp");
  box.Write("e/x", "");
  box.Write("e/y", "");
  std::string name;
  ASSERT_TRUE(ReadDir(Path("e/*.*"), 0, true, name));
  EXPECT_EQ(name, "x");
  EXPECT_TRUE(FilesDelete(Path("d/*.tmp")));
  EXPECT_TRUE(FilesDelete(Path("d/*.none")));
  ASSERT_TRUE(ReadDir("", 0, false, name));
  EXPECT_EQ(name, "y");
  EXPECT_EQ(Tree(Path("d")), (std::vector<std::string>{".3.tmp", "dir.tmp/", "keep.txt"}));
}

TEST_F(IoLibFolders, DirectoryEmptyAndDirectoryDeleteLookPastDotFiles) {
  box.Write("only-dots/.config", "");
  box.Write("full/file", "");
  box.Dir("empty");
  EXPECT_TRUE(DirectoryEmpty(Path("only-dots")));
  EXPECT_TRUE(DirectoryEmpty(Path("empty")));
  EXPECT_FALSE(DirectoryEmpty(Path("full")));
  EXPECT_TRUE(DirectoryDelete(Path("empty/")));
  EXPECT_FALSE(fs::exists(Path("empty")));
  EXPECT_TRUE(DirectoryDelete(Path("never/")));
  EXPECT_FALSE(DirectoryDelete(Path("full/")));
  EXPECT_FALSE(Directory_Exists(""));
  EXPECT_TRUE(Directory_Exists(Path("FULL/")));
  EXPECT_FALSE(Directory_Exists(Path("full/file")));
  std::string folder = "  " + Path("full") + " ";
  DirectoryName(folder);
  EXPECT_EQ(folder, Path("full/"));
}

// ---- MakeDir -------------------------------------------------------------------------------

TEST_F(IoLibFolders, MakeDirMovesAFileOfTheFoldersNameToTheTrash) {
  gStartupLogPath = box.Dir("log");
  gStartupLogList.clear();
  box.Write("mods/Notes", "a user's file");
  ASSERT_TRUE(MakeDir(Path("mods/Notes/")));
  EXPECT_TRUE(fs::is_directory(Path("mods/Notes")));
  const std::string trashed = Path("home/.local/share/Trash/files/Notes");
  ASSERT_TRUE(fs::exists(trashed));
  EXPECT_EQ(vrntest::Sandbox::Read(trashed), "a user's file");
  ASSERT_FALSE(gStartupLogList.empty());
  EXPECT_NE(gStartupLogList.back().find("trash"), std::string::npos);
  EXPECT_TRUE(hooks.messages.shown.empty());
  gStartupLogPath.clear();
  gStartupLogList.clear();
}

TEST_F(IoLibFolders, MakeDirCreatesParentsAndGivesAnExistingFolderTheAskedCase) {
  EXPECT_TRUE(MakeDir(Path("a/b/c/")));
  EXPECT_TRUE(fs::is_directory(Path("a/b/c")));
  EXPECT_FALSE(fs::exists(Path("a/b/c/$$$.$$$")));
  box.Dir("Mixed");
  EXPECT_TRUE(MakeDir(Path("MIXED/")));
  EXPECT_TRUE(fs::is_directory(Path("MIXED")));
  EXPECT_FALSE(fs::exists(Path("Mixed")));
  EXPECT_TRUE(MakeDir4File(Path("x/y/file.txt")));
  EXPECT_TRUE(fs::is_directory(Path("x/y")));
  EXPECT_TRUE(hooks.messages.shown.empty());
}

TEST_F(IoLibFolders, MakeDirWarnsWhenTheFolderCannotBeMade) {
  gSetupMessages[12] = "Folder unusable";
  gProductName = "Vorlan Bible";
  box.Write("plain.txt", "x");
  const std::string folder = Path("plain.txt/sub/");
  EXPECT_FALSE(MakeDir(folder));
  ASSERT_EQ(hooks.messages.shown.size(), 1u);
  EXPECT_EQ(hooks.messages.shown[0].text, "Folder unusable <*" + folder + "*>");
  EXPECT_EQ(hooks.messages.shown[0].caption, "Vorlan Bible");
  EXPECT_EQ(hooks.messages.shown[0].type, 1);
  EXPECT_EQ(vrntest::Sandbox::Read(Path("plain.txt")), "x");
}

// ---- DirectoryDeleteTree ---------------------------------------------------------------------

TEST_F(IoLibFolders, DirectoryDeleteTreeRemovesLinksButNeverWhatTheyPointAt) {
  box.Write("outside/precious.txt", "keep");
  box.Write("tree/file.txt", "");
  box.Write("tree/.dotfile", "");
  box.Write("tree/sub/deep/x.bin", "");
  fs::create_directory_symlink(Path("outside"), Path("tree/sub/to-folder"));
  fs::create_symlink(Path("outside/precious.txt"), Path("tree/to-file"));
  fs::permissions(Path("tree/sub/deep"), fs::perms::owner_read | fs::perms::owner_exec);
  fs::permissions(Path("outside/precious.txt"), fs::perms::owner_read);

  EXPECT_TRUE(DirectoryDeleteTree(Path("tree/")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(Path("tree"))));
  EXPECT_EQ(vrntest::Sandbox::Read(Path("outside/precious.txt")), "keep");
  EXPECT_EQ(fs::status(Path("outside/precious.txt")).permissions(), fs::perms::owner_read);

  // A tree that is itself a link: the link goes, its target stays.
  fs::create_directory_symlink(Path("outside"), Path("linked-tree"));
  EXPECT_TRUE(DirectoryDeleteTree(Path("linked-tree/")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(Path("linked-tree"))));
  EXPECT_TRUE(fs::exists(Path("outside/precious.txt")));
  EXPECT_TRUE(DirectoryDeleteTree(Path("never-was/")));
}

// ---- DirectoryCopyTree and DirectoryTree ------------------------------------------------------

TEST_F(IoLibFolders, DirectoryCopyTreeCopiesVisibleEntriesAndLinksAsLinks) {
  box.Write("src/a.txt", "A");
  box.Write("src/.secret", "S");
  box.Write("src/sub/b.txt", "B");
  box.Write("outside/o.txt", "O");
  fs::create_symlink(Path("outside/o.txt"), Path("src/link.txt"));
  box.Write("dst/a.txt", "old");
  fs::permissions(Path("dst/a.txt"), fs::perms::owner_read);
  EXPECT_TRUE(DirectoryCopyTree(Path("src"), Path("dst"), 42, "*.*"));
  EXPECT_EQ(Tree(Path("dst")), (std::vector<std::string>{"a.txt", "link.txt@", "sub/", "sub/b.txt"}));
  EXPECT_EQ(vrntest::Sandbox::Read(Path("dst/a.txt")), "A");
  EXPECT_EQ(fs::read_symlink(Path("dst/link.txt")), fs::path(Path("outside/o.txt")));
  EXPECT_EQ(hooks.status.texts,
            (std::vector<std::string>{Path("src/a.txt"), Path("src/link.txt"), Path("src/sub/b.txt")}));
}

TEST_F(IoLibFolders, DirectoryCopyTreeNeverWritesThroughALinkOrIntoItself) {
  box.Write("src/sub/b.txt", "B");
  box.Write("src/top.txt", "T");
  box.Dir("elsewhere");
  box.Dir("dst");
  fs::create_directory_symlink(Path("elsewhere"), Path("dst/sub"));
  box.Write("elsewhere2/top.txt", "theirs");
  fs::create_symlink(Path("elsewhere2/top.txt"), Path("dst/top.txt"));
  EXPECT_FALSE(DirectoryCopyTree(Path("src/"), Path("dst/"), 0, "*.*"));
  EXPECT_TRUE(fs::is_empty(Path("elsewhere")));
  EXPECT_EQ(vrntest::Sandbox::Read(Path("elsewhere2/top.txt")), "theirs");
  EXPECT_FALSE(DirectoryCopyTree(Path("src/"), Path("src/sub/copy/"), 0, "*.*"));
  EXPECT_FALSE(fs::exists(Path("src/sub/copy")));
}

TEST_F(IoLibFolders, DirectoryTreeListsVisibleFilesSortedWithoutFollowingLinks) {
  box.Write("t/b.dat", "");
  box.Write("t/A.dat", "");
  box.Write("t/.h.dat", "");
  box.Write("t/Sub/c.dat", "");
  box.Write("t/Sub/d.txt", "");
  box.Write("t/Sub/.hidden/e.dat", "");
  box.Write("outside/f.dat", "");
  fs::create_directory_symlink(Path("outside"), Path("t/link"));
  TStringList list;
  DirectoryTree(Path("t"), "*.*", 7, list);
  EXPECT_EQ(list, (TStringList{Path("t/A.dat"), Path("t/b.dat"), Path("t/Sub/c.dat"), Path("t/Sub/d.txt")}));
  EXPECT_EQ(hooks.status.texts, (std::vector<std::string>{Path("t/Sub/")}));
  list.clear();
  DirectoryTree(Path("t/"), "*.dat", 0, list);
  EXPECT_EQ(list, (TStringList{Path("t/A.dat"), Path("t/b.dat")}));  // "Sub" does not match
}

// ---- DirectoryRename -------------------------------------------------------------------------

TEST_F(IoLibFolders, DirectoryRenameOnOneFileSystemIsAPlainRename) {
  box.Write("old/f.txt", "F");
  box.Write("old/.dot", "D");
  EXPECT_TRUE(DirectoryRename(Path("old/"), Path("new/")));
  EXPECT_EQ(Tree(Path("new")), (std::vector<std::string>{".dot", "f.txt"}));
  EXPECT_FALSE(fs::exists(Path("old")));
  box.Write("busy/x", "X");
  EXPECT_FALSE(DirectoryRename(Path("new/"), Path("busy/")));
  EXPECT_TRUE(fs::exists(Path("new/f.txt")));
  EXPECT_EQ(Tree(Path("busy")), (std::vector<std::string>{"x"}));
}

TEST_F(IoLibFolders, DirectoryRenameAcrossFileSystemsMovesEverythingAndRefusesANonEmptyTarget) {
  OtherFileSystem other(box.root());
  if (other.root().empty()) GTEST_SKIP() << "no second file system";
  box.Write("mod/Text.Dat", std::string(5000, 't'));
  box.Write("mod/.settings", "s");
  box.Write("mod/sub/Index.Dat", "i");
  fs::create_symlink("Text.Dat", Path("mod/alias"));

  fs::create_directories(other.root() + "full");
  { std::ofstream(other.root() + "full/theirs.txt") << "theirs"; }
  EXPECT_FALSE(DirectoryRename(Path("mod/"), other.root() + "full/"));
  EXPECT_EQ(Tree(other.root() + "full"), (std::vector<std::string>{"theirs.txt"}));
  EXPECT_EQ(Tree(Path("mod")), (std::vector<std::string>{".settings", "Text.Dat", "alias@", "sub/", "sub/Index.Dat"}));

  EXPECT_TRUE(DirectoryRename(Path("mod/"), other.root() + "moved/"));
  EXPECT_FALSE(fs::exists(Path("mod")));
  EXPECT_EQ(Tree(other.root() + "moved"),
            (std::vector<std::string>{".settings", "Text.Dat", "alias@", "sub/", "sub/Index.Dat"}));
  EXPECT_EQ(vrntest::Sandbox::Read(other.root() + "moved/Text.Dat"), std::string(5000, 't'));
}

TEST_F(IoLibFolders, AFailedMoveAcrossFileSystemsRemovesOnlyWhatItMade) {
  OtherFileSystem other(box.root());
  if (other.root().empty()) GTEST_SKIP() << "no second file system";
  box.Write("mod/a.txt", "a");
  box.Write("mod/b/big.dat", std::string(200 * 1024, 'b'));
  fs::create_directories(other.root() + "target");  // there before, empty: it stays
  bool moved;
  {
    vrntest::FileSizeLimit limit(64 * 1024);
    moved = DirectoryRename(Path("mod/"), other.root() + "target/");
  }
  EXPECT_FALSE(moved);
  EXPECT_TRUE(fs::is_directory(other.root() + "target"));
  EXPECT_TRUE(fs::is_empty(other.root() + "target"));
  EXPECT_EQ(Tree(Path("mod")), (std::vector<std::string>{"a.txt", "b/", "b/big.dat"}));
  EXPECT_EQ(fs::file_size(Path("mod/b/big.dat")), 200u * 1024u);
}

// ---- FileRename and file facts -----------------------------------------------------------------

TEST_F(IoLibFolders, FileRenameChangesNamesAndLetterCase) {
  box.Write("d/one.txt", "1");
  box.Write("d/TWO.txt", "old two");
  EXPECT_TRUE(FileRename(Path("d/one.txt"), Path("d/two.txt")));
  EXPECT_EQ(Tree(Path("d")), (std::vector<std::string>{"two.txt"}));  // no second spelling left
  EXPECT_EQ(vrntest::Sandbox::Read(Path("d/two.txt")), "1");

  EXPECT_TRUE(FileRename(Path("d/two.txt"), Path("D/Two.TXT")));
  EXPECT_EQ(Tree(Path("D")), (std::vector<std::string>{"Two.TXT"}));
  EXPECT_FALSE(fs::exists(Path("d")));

  EXPECT_TRUE(FileRename(Path("D/Two.TXT"), Path("D/./Two.TXT")));
  EXPECT_EQ(vrntest::Sandbox::Read(Path("D/Two.TXT")), "1");
}

TEST_F(IoLibFolders, ACaseOnlyRenameKeepsBothFilesWhenBothSpellingsExist) {
  box.Write("c/a.txt", "lower");
  box.Write("c/A.TXT", "upper");
  EXPECT_FALSE(FileRename(Path("c/a.txt"), Path("c/A.TXT")));
  EXPECT_EQ(vrntest::Sandbox::Read(Path("c/a.txt")), "lower");
  EXPECT_EQ(vrntest::Sandbox::Read(Path("c/A.TXT")), "upper");
}

TEST_F(IoLibFolders, FileFactsAnswerZeroForMissingFiles) {
  const std::string name = box.Write("f.txt", "x");
  std::tm when{};
  when.tm_year = 2004 - 1900;
  when.tm_mon = 1;
  when.tm_mday = 29;
  when.tm_hour = 12;
  when.tm_isdst = -1;
  std::time_t t = std::mktime(&when);
  timespec times[2] = {{t, 0}, {t, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), times, 0), 0);
  EXPECT_EQ(FileCreationDate(name), "20040229");
  EXPECT_EQ(FileCreationDate(Path("missing")), "00000000");
  EXPECT_EQ(FileAttributes(Path("missing")), 0);
  fs::permissions(name, fs::perms::owner_read);
  EXPECT_NE(FileAttributes(name) & 0x01, 0);
}

// ---- Current folder, pickers, drives --------------------------------------------------------

TEST_F(IoLibFolders, SetPathAndTheFolderPickers) {
  box.Dir("here");
  EXPECT_TRUE(SetPath(Path("here/")));
  EXPECT_EQ(fs::current_path(), fs::path(Path("here")));
  EXPECT_FALSE(SetPath(Path("missing/")));

  std::string folder = Path("here/");
  hooks.folderPicker.picks = {""};
  BrowseDirectories(folder);
  EXPECT_TRUE(folder.empty());

  box.Dir("picked");
  folder = Path("here/");
  hooks.folderPicker.picks = {Path("picked")};
  BrowseDirectories(folder);
  EXPECT_EQ(folder, Path("picked/"));
  EXPECT_EQ(fs::current_path(), fs::path(Path("picked")));

  box.Dir("install");
  folder = Path("install/not/yet/");
  hooks.folderPicker.picks = {""};
  EXPECT_FALSE(BrowseInstallDirectories(folder));
  EXPECT_EQ(fs::current_path(), fs::path(Path("install")));
  hooks.folderPicker.picks = {Path("picked/")};
  EXPECT_TRUE(BrowseInstallDirectories(folder));
  EXPECT_EQ(folder, Path("picked/"));
}

TEST_F(IoLibFolders, FindDirectoryTestsOnlyUsableDrives) {
  plat::SetMountsFile(box.Write("mounts", "/dev/vda / ext4 rw 0 0\n"));
  box.Write("vrn/Bible.Ctl", "");
  std::string found = "stale";
  FindDirectory(":" + Path("vrn/Bible.Ctl"), "qcxc", false, found);
  EXPECT_EQ(found, "cc");
  FindDirectory(":" + Path("vrn/"), "qcxc", true, found);
  EXPECT_EQ(found, "c");
  FindDirectory(":" + Path("none"), "c", false, found);
  EXPECT_EQ(found, "");
  plat::ResetMountsFile();
}

}  // namespace
