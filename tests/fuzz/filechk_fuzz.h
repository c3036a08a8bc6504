// Body of the CD check-file fuzz target, shared with the unit test that replays its seeds.
// Input: "filechk.lst" up to the first NUL byte, "filechk.crc" after it (no NUL: the whole
// input is the list and there are no values). Both are put into the "vrn/" folder of a
// private drive that holds three small files; beside the drive lies a larger file that no
// listed path may reach. The verification then runs over them.
// Answers false where a fuzzer should stop with a crash.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "foundation/vrntypes.h"
#include "platform/drives.h"
#include "setup/cd/testcd.h"

namespace filechkfuzz {

inline void Put(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The drive's own folder (ending in "/"), made once per process, with its mounts file beside.
inline const std::string& Drive() {
  static const std::string drive = [] {
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/filechk-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return std::string();
    const std::string root = pattern + "/drive/";
    ::mkdir(root.c_str(), 0700);
    ::mkdir((root + "vrn").c_str(), 0700);
    ::mkdir((root + "vrn/bible").c_str(), 0700);
    Put(root + "readme.txt", "a file of the drive root");
    Put(root + "vrn/a.txt", "In the beginning");
    Put(root + "vrn/bible/b.dat", std::string(1500, 'b'));
    // 2,048 blocks if it were read, more than any input spans.
    Put(pattern + "/outside.dat", std::string(4 * 1024 * 1024, 'x'));
    // The drive table names the folder as a CD drive ("/mnt/.." + path gets it a letter).
    Put(pattern + "/mounts", "/dev/root / ext4 rw 0 0\n/dev/sr0 /mnt/.." + pattern + "/drive iso9660 ro 0 0\n");
    return root;
  }();
  return drive;
}

// The drive's root as the drive table names it.
inline std::string MountPoint() { return Drive().empty() ? std::string() : "/mnt/.." + Drive(); }

inline bool Verify(const std::uint8_t* data, std::size_t size) {
  const std::string& root = Drive();
  if (root.empty()) return true;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = input.find('\0');
  Put(root + "vrn/filechk.lst", input.substr(0, nul));
  if (nul == std::string::npos)
    ::unlink((root + "vrn/filechk.crc").c_str());
  else
    Put(root + "vrn/filechk.crc", input.substr(nul + 1));
  plat::SetMountsFile(root + "../mounts");
  gCDPath = MountPoint() + "vrn/";

  testcd::TVerifyCDForm form;
  form.successText = "verified";
  form.failureText = "failed";
  form.badNameText = "bad name";
  form.badFolderText = "bad folder";
  form.mismatchText = "mismatch";
  form.cannotOpenText = "cannot open";
  struct stat st;
  const bool values = ::stat((root + "vrn/filechk.crc").c_str(), &st) == 0;
  form.okEnabled = values;
  form.expected = values ? st.st_size / 2 : 0;
  TMaintenanceEvents quiet;
  testcd::CmdOKClick(form, quiet);

  bool sound = form.errorCount == static_cast<int>(form.errors.size());
  sound = sound && form.errorCount <= testcd::kMaxErrors + 4;  // one file gives at most four
  // A clean run read every listed file; a failed one reported why.
  sound = sound && (form.errors.empty() ? form.status == form.successText : form.status == form.failureText);

  // Each listed path on its own: no file beside the drive is ever read. The drive's files are
  // at most as long as the input; the file outside is longer than any input.
  const std::int64_t perFile = std::max<std::int64_t>(1, (static_cast<std::int64_t>(size) + 2047) / 2048);
  const std::string list = input.substr(0, nul);
  std::size_t start = 0;
  for (int n = 1; start <= list.size() && n <= 200; ++n) {
    std::size_t end = list.find('\n', start);
    if (end == std::string::npos) end = list.size();
    testcd::TVerifyCDForm one;
    testcd::ComputeCRCForFile(one, list.substr(start, end - start), n);
    if (one.sizeTotal > perFile) sound = false;
    start = end + 1;
  }
  gCDPath.clear();
  plat::ResetMountsFile();
  return sound;
}

}  // namespace filechkfuzz
