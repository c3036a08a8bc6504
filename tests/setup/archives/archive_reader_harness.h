// The archive reader's fuzz harness, shared by the libFuzzer target and the unit test that
// replays its seeds: arbitrary bytes as one to three volumes restored into a temporary root.
// Input: byte 0 picks the volume count (byte % 3 + 1); each volume but the last is preceded
// by its 16-bit little-endian length; the rest is the last volume.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/vrntypes.h"
#include "setup/archives/archive.h"
#include "setup/archives/restore.h"

namespace arcfuzz {

class QuietEvents final : public arc::TArchiveEvents {
 public:
  std::int64_t FreeKb(const std::string&) override { return 1 << 30; }
};

// False when the restore wrote outside its root, left staging behind, or claimed success
// with nothing in place.
inline bool RestoreArbitrary(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  char pattern[] = "/tmp/vrn-arcfuzz-XXXXXX";
  if (!::mkdtemp(pattern)) return true;
  const std::string top = std::string(pattern) + "/";
  const std::string in = top + "in/", root = top + "root/";
  ::mkdir(in.c_str(), 0755);
  ::mkdir(root.c_str(), 0755);
  std::size_t at = 0;
  const int volumes = size > 0 ? data[at++] % 3 + 1 : 1;
  for (int k = 1; k <= volumes; ++k) {
    std::size_t n = size - at;
    if (k < volumes) {
      n = at + 2 <= size ? static_cast<std::size_t>(data[at] | (data[at + 1] << 8)) : 0;
      at = std::min(size, at + 2);
      n = std::min(n, size - at);
    }
    const std::string path = arc::VolumePath(in, "Fz", k, k == volumes);
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
      if (n > 0) std::fwrite(data + at, 1, n, f);
      std::fclose(f);
    }
    at += n;
  }
  const std::string savedHd = gProgramPath, savedUd = gUserDataPath;
  gProgramPath = gUserDataPath = root;
  QuietEvents events;
  restore::TRestoreJob job;
  job.archive = arc::VolumePath(in, "Fz", 1, volumes == 1);
  job.restoreFolder = root;
  job.registerModule = false;
  job.maxEntryLength = 1 << 20;
  const restore::TRestoreResult r = restore::ArcLoad(job, events);
  gProgramPath = savedHd;
  gUserDataPath = savedUd;
  bool sound = true;
  for (const auto& e : fs::directory_iterator(top)) {
    const std::string name = e.path().filename().string();
    if (name != "in" && name != "root") sound = false;
  }
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); ++it) {
    if (it->path().filename().string().rfind(".vrnstage", 0) == 0) sound = false;
    if (!r.ok) sound = false;  // a failed restore leaves the root as it was: empty
  }
  for (const std::string& w : r.written)
    if (w.compare(0, root.size(), root) != 0 || !fs::exists(w)) sound = false;
  fs::remove_all(top, ec);
  return sound;
}

}  // namespace arcfuzz
