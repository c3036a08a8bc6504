// Drive letters over the mount table. "c" is the root folder; the mounts below /media,
// /run/media and /mnt get the letters from "d" on in the order of their mount points.
// There is never an "a" or a "b". A path "x:\rest" stands for x's mount point + rest.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Drive types with the numbers the rest of the program tests.
inline constexpr int kDriveUnknown = 0;
inline constexpr int kDriveNoRootDir = 1;
inline constexpr int kDriveRemovable = 2;
inline constexpr int kDriveFixed = 3;
inline constexpr int kDriveRemote = 4;
inline constexpr int kDriveCdRom = 5;
inline constexpr int kDriveRamDisk = 6;

struct Drive {
  char letter = 0;         // lower case
  std::string mountPoint;  // with trailing '/'
  std::string fsType;
  int type = kDriveFixed;
};

// The mounts file read for the table ("/proc/self/mounts" unless a test set another).
void SetMountsFile(const std::string& path);
void ResetMountsFile();

// The folders whose mounts get letters: "/media", "/run/media" and "/mnt" unless a test set
// others (a sandbox standing in for removable drives).
void SetDriveRoots(const std::vector<std::string>& roots);
void ResetDriveRoots();

std::vector<Drive> DriveTable();
// The type of a drive letter (either case): 2..6 for a drive in the table, 1 otherwise.
int DriveType(char letter);
// True for types 2..6 (removable, fixed, remote, CD-ROM, RAM disk).
bool IsUsableDriveType(int type);

// True when the path begins with a letter and ':' followed by '\', '/' or nothing.
bool HasDrivePrefix(std::string_view path);
// "x:\rest" (or "x:/rest") -> mount point + rest with '\' turned into '/'; a path without a
// drive comes back unchanged; "" for a drive that is not in the table.
std::string MapDrivePath(std::string_view path);
// The letter of the drive that holds a native absolute path (longest mount point), 'c' for
// anything else absolute, 0 for a relative path.
char DriveOfPath(std::string_view path);

}  // namespace plat
