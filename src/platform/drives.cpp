#include "platform/drives.h"

#include <algorithm>
#include <fstream>
#include <mutex>
#include <sstream>

namespace plat {
namespace {

const char* const kDefaultMounts = "/proc/self/mounts";

std::mutex gMountsMutex;
std::string gMountsFile = kDefaultMounts;

std::string MountsFile() {
  std::lock_guard<std::mutex> lock(gMountsMutex);
  return gMountsFile;
}

// The mounts file writes blanks, tabs, newlines and backslashes as \ooo octal escapes.
std::string Unescape(const std::string& field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size()) {
      const char a = field[i + 1], b = field[i + 2], c = field[i + 3];
      if (a >= '0' && a <= '3' && b >= '0' && b <= '7' && c >= '0' && c <= '7') {
        out += static_cast<char>((a - '0') * 64 + (b - '0') * 8 + (c - '0'));
        i += 3;
        continue;
      }
    }
    out += field[i];
  }
  return out;
}

const std::vector<std::string> kDefaultRoots = {"/media", "/run/media", "/mnt"};
std::vector<std::string> gRoots = kDefaultRoots;

bool UnderLetterRoot(const std::string& mountPoint) {
  std::vector<std::string> roots;
  {
    std::lock_guard<std::mutex> lock(gMountsMutex);
    roots = gRoots;
  }
  for (const std::string& r : roots) {
    if (mountPoint == r || mountPoint.compare(0, r.size() + 1, r + "/") == 0) return true;
  }
  return false;
}

int TypeOfFs(const std::string& fs) {
  if (fs == "iso9660" || fs == "udf") return kDriveCdRom;
  if (fs == "nfs" || fs == "nfs4" || fs == "cifs" || fs == "smb3" || fs == "smbfs" || fs == "sshfs" ||
      fs == "fuse.sshfs")
    return kDriveRemote;
  return kDriveFixed;
}

std::string WithSlash(std::string p) {
  if (p.empty() || p.back() != '/') p += '/';
  return p;
}

}  // namespace

void SetMountsFile(const std::string& path) {
  std::lock_guard<std::mutex> lock(gMountsMutex);
  gMountsFile = path;
}

void ResetMountsFile() { SetMountsFile(kDefaultMounts); }

void SetDriveRoots(const std::vector<std::string>& roots) {
  std::lock_guard<std::mutex> lock(gMountsMutex);
  gRoots = roots;
}

void ResetDriveRoots() { SetDriveRoots(kDefaultRoots); }

std::vector<Drive> DriveTable() {
  std::vector<Drive> table;
  std::string rootFs;
  struct Mount {
    std::string point, fs;
  };
  std::vector<Mount> lettered;
  std::ifstream in(MountsFile());
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string device, point, fs;
    if (!(fields >> device >> point >> fs)) continue;
    point = Unescape(point);
    if (point == "/") {
      rootFs = fs;  // the last mount on "/" is the one in force
      continue;
    }
    if (!UnderLetterRoot(point)) continue;
    // A later mount on the same point hides the earlier one.
    auto same = std::find_if(lettered.begin(), lettered.end(), [&](const Mount& m) { return m.point == point; });
    if (same != lettered.end())
      same->fs = fs;
    else
      lettered.push_back({point, fs});
  }
  std::sort(lettered.begin(), lettered.end(), [](const Mount& a, const Mount& b) { return a.point < b.point; });
  table.push_back({'c', "/", rootFs, kDriveFixed});
  char letter = 'd';
  for (const Mount& m : lettered) {
    if (letter > 'z') break;
    table.push_back({letter++, WithSlash(m.point), m.fs, TypeOfFs(m.fs)});
  }
  return table;
}

int DriveType(char letter) {
  if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
  for (const Drive& d : DriveTable())
    if (d.letter == letter) return d.type;
  return kDriveNoRootDir;
}

bool IsUsableDriveType(int type) { return type >= kDriveRemovable && type <= kDriveRamDisk; }

bool HasDrivePrefix(std::string_view path) {
  if (path.size() < 2 || path[1] != ':') return false;
  const char l = path[0];
  if (!((l >= 'a' && l <= 'z') || (l >= 'A' && l <= 'Z'))) return false;
  return path.size() == 2 || path[2] == '\\' || path[2] == '/';
}

std::string MapDrivePath(std::string_view path) {
  if (!HasDrivePrefix(path)) return std::string(path);
  char letter = path[0];
  if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
  for (const Drive& d : DriveTable()) {
    if (d.letter != letter) continue;
    std::string rest(path.substr(2));
    std::replace(rest.begin(), rest.end(), '\\', '/');
    std::size_t skip = 0;
    while (skip < rest.size() && rest[skip] == '/') ++skip;
    return d.mountPoint + rest.substr(skip);
  }
  return {};
}

char DriveOfPath(std::string_view path) {
  if (path.empty() || path[0] != '/') return 0;
  char best = 'c';
  std::size_t bestLen = 1;
  const std::string p = WithSlash(std::string(path));
  for (const Drive& d : DriveTable()) {
    if (d.mountPoint.size() > bestLen && p.compare(0, d.mountPoint.size(), d.mountPoint) == 0) {
      best = d.letter;
      bestLen = d.mountPoint.size();
    }
  }
  return best;
}

}  // namespace plat
