// What the CD tools' tests share: a sandbox with the recorders, the shipped messages and the
// maintenance recorder; files made with chosen times; the listing of a tree (names, sizes,
// times) to compare before and after; a read-only tree (write bits removed, or as root a
// read-only bind mount in a mount namespace of the test's own); and the mounts-file fake that
// makes a folder a drive of the drive table.
#pragma once

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/catalogue/modulepaths.h"
#include "engine/notes/notes.h"
#include "foundation/messages/msgs.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "support/catalogue_support.h"
#include "support/maintenancerecorder.h"
#include "support/msgfixture.h"

namespace cdtest {

namespace fs = std::filesystem;

// Writes a file (parents made) and gives it the modification time; answers its path.
inline std::string MakeFile(const std::string& path, const std::string& bytes, std::time_t mtime = 1200000000) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  const timespec times[2] = {{mtime, 0}, {mtime, 0}};
  ::utimensat(AT_FDCWD, path.c_str(), times, 0);
  return path;
}

// The trash's files folder of the sandbox.
inline std::string TrashFiles() { return std::string(std::getenv("XDG_DATA_HOME")) + "/Trash/files/"; }

// A file of that apparent size without its blocks (for space estimates).
inline void MakeSparse(const std::string& path, std::int64_t size) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc);
  fs::resize_file(path, static_cast<std::uintmax_t>(size));
}

// Every entry of a tree: relative path -> kind, size and modification time.
inline std::map<std::string, std::string> Listing(const std::string& root) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    struct stat st;
    if (::lstat(it->path().c_str(), &st) != 0) continue;
    const std::string kind = S_ISDIR(st.st_mode) ? "d" : S_ISLNK(st.st_mode) ? "l" : "f";
    out[fs::relative(it->path(), root).string()] =
        kind + " " + std::to_string(S_ISDIR(st.st_mode) ? 0 : st.st_size) + " " + std::to_string(st.st_mtime);
  }
  return out;
}

// Makes a tree read-only for the test's lifetime. As an ordinary user the write bits go; as
// root (whom write bits do not stop) the tree is bind-mounted read-only over itself in a
// mount namespace of this process, so nothing outlives the test program. reason() is empty
// when the tree is read-only.
class ReadOnlyTree {
 public:
  explicit ReadOnlyTree(std::string root) : root_(std::move(root)) {
    while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
    if (::geteuid() != 0) {
      SetWrite(false);
      return;
    }
    static const std::string ns = PrivateNamespace();
    if (!ns.empty()) {
      reason_ = ns;
      return;
    }
    if (::mount(root_.c_str(), root_.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        ::mount(nullptr, root_.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
      reason_ = std::string("read-only bind mount refused: ") + std::strerror(errno);
      ::umount2(root_.c_str(), MNT_DETACH);
      return;
    }
    mounted_ = true;
  }
  ~ReadOnlyTree() {
    if (mounted_)
      ::umount2(root_.c_str(), MNT_DETACH);
    else if (::geteuid() != 0)
      SetWrite(true);
  }
  ReadOnlyTree(const ReadOnlyTree&) = delete;
  ReadOnlyTree& operator=(const ReadOnlyTree&) = delete;
  const std::string& reason() const { return reason_; }

 private:
  static std::string PrivateNamespace() {
    if (::unshare(CLONE_NEWNS) != 0) return std::string("no mount namespace: ") + std::strerror(errno);
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      return std::string("mounts not private: ") + std::strerror(errno);
    return "";
  }
  void SetWrite(bool on) {
    std::error_code ec;
    std::vector<fs::path> all{root_};
    for (auto it = fs::recursive_directory_iterator(root_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      if (!it->is_symlink()) all.push_back(it->path());
    for (const fs::path& p : all)
      fs::permissions(p, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                      on ? fs::perm_options::add : fs::perm_options::remove, ec);
    if (on) fs::permissions(root_, fs::perms::owner_write, fs::perm_options::add, ec);
  }
  std::string root_, reason_;
  bool mounted_ = false;
};

// The drive table over a mounts file of the sandbox: "/" and each folder as a CD-ROM mount
// ("/mnt/.." + folder, so that it gets a letter). Answers each folder's mount point as the
// table names it, with a trailing "/".
inline std::vector<std::string> FakeDrives(const vrntest::Sandbox& box, const std::vector<std::string>& folders) {
  std::string mounts = "/dev/root / ext4 rw 0 0\n";
  std::vector<std::string> points;
  int n = 0;
  for (std::string f : folders) {
    while (f.size() > 1 && f.back() == '/') f.pop_back();
    mounts += "/dev/sr" + std::to_string(n++) + " /mnt/.." + f + " iso9660 ro 0 0\n";
    points.push_back("/mnt/.." + f + "/");
  }
  plat::SetMountsFile(box.Write("mounts", mounts));
  return points;
}

// The catalogue test with the shipped messages and the maintenance recorder.
class CdToolsTest : public cattest::CatalogueTest {
 protected:
  vrntest::RecordingMaintenanceHost host;
  std::string hd, ud;

  void SetUp() override {
    CatalogueTest::SetUp();
    gOpt.Language = "ENG";
    hd = gProgramPath = sandbox.Dir("hd");
    ud = gUserDataPath = sandbox.Dir("ud");
    ASSERT_EQ(LoadMessages(vrntest::StagedMessageFile()), 0);
    InitialDLLNotes();  // note folders are found beside their module
    hooks.messages.shown.clear();
  }
  void TearDown() override {
    ResetMaintenanceForms();
    plat::SetWriteFaultHook({});
    CatalogueTest::TearDown();
  }
  // The message boxes shown, by section name ("ErrorCopyingFile"), in order.
  std::vector<std::string> Shown() const {
    std::vector<std::string> names;
    for (const vrntest::ShownMessage& m : hooks.messages.shown) {
      const std::size_t open = m.caption.rfind('['), close = m.caption.rfind(']');
      names.push_back(open == std::string::npos || close < open ? m.caption
                                                                  : m.caption.substr(open + 1, close - open - 1));
    }
    return names;
  }
};

}  // namespace cdtest
