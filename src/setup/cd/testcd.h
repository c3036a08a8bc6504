// CD verification: the program CD's check files and the Verify CD-ROM dialog's rules without
// Qt. "filechk.lst" (in gCDPath) names each checked file by its lower-case path below the CD's
// drive root, written with "\"; "filechk.crc" beside it holds one 16-bit value per line: the
// CRC-16 of the file's listed name and then of its contents, folded into a DOS time.
//
// A listed path that climbs with ".." or leaves the drive root is reported and not read.
// Building the files (at the power-user level) lists the drive root's own files and the tree
// of gCDPath only, and both files are replaced together once every value is known.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/basetypes.h"
#include "setup/maintenance/maintenancehooks.h"

namespace testcd {

inline constexpr int kSection = 252;
inline constexpr int kHelpTopic = 133;
inline constexpr int kBlockBytes = 8193;
inline constexpr int kMaxErrors = 100;
// More files than any CD holds; the CRC file is two bytes a file.
inline constexpr std::int64_t kMaxFiles = 1000000;

struct TVerifyCDForm {
  std::string caption, errorListLabel;
  std::string successText, failureText, badNameText, badFolderText, mismatchText, cannotOpenText;
  std::vector<std::string> errors;
  std::string status;
  TStringList paths;
  std::int64_t expected = 0;
  int errorCount = 0;
  bool stop = false;
  std::int64_t sizeTotal = 0;  // in 2 KB units
  bool okEnabled = false, lockCDVisible = false;
  bool closed = false;
  int lastBlocks = 0;  // blocks the last file was read in
};

// The folder of the check files, and the root of its drive (both ending in "/").
std::string CheckFolder();
std::string DriveRoot();

void FormShow(TVerifyCDForm& form);
// The value of one listed file (number counts from 1 for the status line).
TWord ComputeCRCForFile(TVerifyCDForm& form, const std::string& listedPath, std::int64_t number);
// Verifies every listed file against its stored value.
void CmdOKClick(TVerifyCDForm& form, TMaintenanceEvents& events);
// Builds both check files for the CD in gCDPath.
void CmdLockCDClick(TVerifyCDForm& form, TMaintenanceEvents& events);
void CmdExitClick(TVerifyCDForm& form);

// The listed form of a native path below the drive root ("\vrn\bible\kjv\text.dat"); false
// when the code page cannot hold it.
bool ListedPath(const std::string& driveRoot, const std::string& native, std::string& listed);

}  // namespace testcd
