// Where modules live: the program folder, the user data folder, the shared folder and the
// program CD; the command line that names the install source or a desktop; the CD's edition
// from its marker files; and the tests of which place a file lies in.
//
// The folder globals themselves are the shared ones of foundation/vrntypes.h (gProgramPath,
// gUserDataPath, gSharedPath, gCDPath, gSetupPath, gProgramDriveFlag). Stored module paths
// begin with one of the placeholders "&cd\", "&hd\", "&ud\", "&sd\" (matched exactly), are
// absolute, or are "*" for none; the rest of a stored path may use either delimiter.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/basetypes.h"

using TNoteType = std::uint8_t;

inline constexpr const char* kCdPlaceholder = "&cd\\";
inline constexpr const char* kHdPlaceholder = "&hd\\";
inline constexpr const char* kUdPlaceholder = "&ud\\";
inline constexpr const char* kSdPlaceholder = "&sd\\";

// The editions of the program CD by the marker found (row = edition): 0-3 full editions, 4
// basic, 5 for 16-bit Windows, 6 the older Windows program, 7 DOS, 8 no program CD.
inline constexpr int kCdEditionCount = 9;
inline constexpr TInt kNoProgramCd = 8;
inline constexpr TInt kBasicCd = 4;
extern const std::array<std::string_view, kCdEditionCount> gCdEditionNames;
// The marker probed for each edition, below the CD folder (row 6 at the root of the drive).
extern const std::array<std::string_view, kCdEditionCount> gCdMarkerFiles;

// The environment variable that switches to the developer layout: it names the folder that
// stands for the program folder.
inline constexpr const char* kDeveloperFolderVariable = "VRN_DEVELOPER_DIR";

// gSetupPath := parameter 1 ("?" standing for a blank) when it names a folder, else its first
// token, + "/", made the current folder.
void GetSPPath();
// The folder of the running program file.
std::string StartupPath();
// Parameter 2, else parameter 1 with "?" as blanks, trimmed.
std::string StartupDeskTop();
// The developer layout: only when kDeveloperFolderVariable names an absolute folder.
bool IsDebugMode();
std::string DeveloperFolder();  // with "/", empty outside the developer layout

std::string GetUDPath(const std::string& programFolder);
std::string GetSDPath();

// The edition found at gCDPath (8 unless the configuration's ScanForVrnCD is on).
TInt GetCDRomType();
// The modification date of the first existing marker, "yyyy/mm/dd"; "1980/01/01" for none.
std::string GetCdRomDate();
// The mount point that holds the folder ("" when none does).
std::string CdDriveRoot(const std::string& folder);
// The folders the CD scan tries, in order: "<mount point>vrn/" for each drive of the mount
// table that is not a pseudo file system.
std::vector<std::string> CdScanFolders();
// Test seam: when set, answers the CD scan's folders instead of the mount table.
extern std::function<std::vector<std::string>()> gCdScanFoldersOverride;

bool IsOnCDRom(const std::string& name);
bool IsOnHardDrive(const std::string& name);
bool IsOnUserHardDrive(const std::string& name);
bool IsOnSharedHardDrive(const std::string& name);

// A stored path with its placeholder resolved and the rest in native form; "" when a ".."
// component follows a placeholder. "*" stays "*".
std::string ResolveStoredPath(const std::string& stored);
// False when a ".." component follows a placeholder.
bool IsValidStoredPath(const std::string& stored);
// The file name without folder and extension; either delimiter.
std::string StoredPathPrefix(const std::string& path);

// The list file to use for a module (the auto-format and reflow lists): its localized variant in the note control path, then
// in the user data folder, then the plain name there and finally in the user data folder.
std::string GetFileNameForList(TNoteType noteType, TNotePtr notePtr, const std::string& listFileName);
