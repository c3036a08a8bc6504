// Where an installation lives on Linux and how it knows its own files.
//
// Per user (anyone but root): the program folder is $XDG_DATA_HOME/vorlan-bible/, the menu
// entries, icons and the automation service file go under $XDG_DATA_HOME, and a copy of the
// program's menu entry goes onto the user's desktop. For the whole system (root; prefix P,
// /usr/local/ by default): the program folder is P/lib/vorlan-bible/ and the rest goes under
// P/share/ (/usr/local/share/ for a program folder elsewhere); there is no desktop copy.
//
// Each folder the setup makes its own (program, user data, shared) holds the marker
// ".vorlan-bible-folder": one line "VorlanBible <role> <install id>". The program folder also
// holds the manifest ".vorlan-bible-manifest": the line "VorlanBible-Manifest 1 <id> <scope>",
// the line "Source <install source>", then one line per entry the setup (and the first
// start's loading of the install source's module archives) made: relative to the program
// folder, or absolute for the kinds outside it (menu entries, icons, the desktop copy, the
// service file, font links); a folder ends in '/'. Both files are replaced atomically.
#pragma once

#include <string>
#include <vector>

namespace setup {

enum class TScope { User, System };

inline constexpr const char* kMarkerName = ".vorlan-bible-folder";
inline constexpr const char* kManifestName = ".vorlan-bible-manifest";
inline constexpr const char* kMarkerWord = "VorlanBible";
inline constexpr const char* kManifestWord = "VorlanBible-Manifest";
inline constexpr const char* kRoleProgram = "program";
inline constexpr const char* kRoleUserData = "userdata";
inline constexpr const char* kRoleShared = "shared";
inline constexpr const char* kServiceName = "org.vorlan.VorlanBible";
inline constexpr const char* kDefaultSystemPrefix = "/usr/local/";
// The launcher expands a packed program into a fresh folder of this name in the private
// temporary folder.
inline constexpr const char* kLauncherFolderPrefix = "vrn-setup-";
// The file names of the menu group: the program, the manual and the advanced manual.
inline constexpr const char* kProgramEntry = "vorlan-bible.desktop";
inline constexpr const char* kManualEntry = "vorlan-bible-manual.desktop";
inline constexpr const char* kAdvancedManualEntry = "vorlan-bible-manual-advanced.desktop";
inline constexpr const char* kIconName = "vorlan-bible";
inline constexpr int kIconSizes[] = {48, 256};

struct TInstallPlace {
  TScope scope = TScope::User;
  std::string prefix;          // system: P with a trailing '/'; user: ""
  std::string programFolder;   // the default program folder
  std::string share;           // the root of the entries below, with a trailing '/'
  std::string applications;    // share + "applications/"
  std::string icons;           // share + "icons/hicolor/"
  std::string serviceFile;     // share + "dbus-1/services/" + kServiceName + ".service"
  std::string desktopCopy;     // user: the desktop folder + kProgramEntry; system: ""
};

// The folder without its trailing '/' (kept for "/"), and with one.
std::string NoSlash(std::string folder);
std::string Slashed(std::string folder);
// An entry, or a folder, at the path; a symbolic link there is not followed.
bool EntryExists(const std::string& path);
bool IsFolderEntry(const std::string& path);

// The folders the setup never writes into and the uninstaller never removes: anything but an
// absolute, normalised path; "/", HOME and its ancestors, the XDG base and user folders
// themselves; the system folders (/bin /boot /dev /etc /lib* /proc /run /sbin /sys /var, /usr
// but what lies below /usr/local/); the temporary folder, /opt, /srv, /media, /mnt and
// /usr/local themselves.
bool IsRefusedFolder(const std::string& path);

const char* ScopeName(TScope scope);  // "user", "system"
bool ScopeFromName(const std::string& name, TScope& scope);

// The place this run installs into: the whole system when run as root, else the user's. A test
// inside its sandbox (VRN_TEST_SANDBOX) may name a prefix of its own for the whole system
// (VRN_TEST_SYSTEM_PREFIX) or ask for the user's even as root (VRN_TEST_SCOPE=user).
TInstallPlace ThisRunsPlace();
// The place of an installation in the program folder hd of that scope.
TInstallPlace PlaceOf(TScope scope, const std::string& hd);
// The place of the installation whose program folder is hd, by its manifest (a folder
// without one is a per-user place).
TInstallPlace PlaceOfProgramFolder(const std::string& hd);
// The icon file of a size under place.icons.
std::string IconFile(const TInstallPlace& place, int size);

// A new install id: 16 hexadecimal digits from the system's random source.
std::string NewInstallId();

// The marker of a folder; false when it is missing or not ours.
bool ReadMarker(const std::string& folder, std::string& role, std::string& id);
bool WriteMarker(const std::string& folder, const std::string& role, const std::string& id);
// Marked ours, with that id when one is given.
bool IsMarkedOurs(const std::string& folder, const std::string& id = "");

struct TManifest {
  std::string id;
  TScope scope = TScope::User;
  std::string source;                // the install source, with a trailing '/'
  std::vector<std::string> entries;  // in the order made, without duplicates

  // False for a missing file or one that is not a manifest of this version.
  bool Load(const std::string& hd);
  bool Save(const std::string& hd) const;
  void Add(const std::string& entry);
  bool Has(const std::string& entry) const;
};

// How a path is listed: relative to hd when it lies inside it, else absolute.
std::string ManifestEntry(const std::string& hd, const std::string& path);
// The full path of an entry (relative ones under hd); "" for a relative entry that leaves hd.
std::string ManifestEntryPath(const std::string& hd, const std::string& entry);
// Adds the entries to the manifest of hd when it exists and its install source is `source`
// (compared as file names); answers whether they were added.
bool AppendToManifest(const std::string& hd, const std::string& source, const std::vector<std::string>& paths);

// The absolute kinds a manifest may list for this place: its menu entries, its icons, its
// desktop copy, its service file, and links in the user's font link folder.
bool IsAcceptedOutsideEntry(const TInstallPlace& place, const std::string& path);
// The folder an accepted outside entry lies below, with a trailing '/': the place's share
// folder for the menu entries, icons and service file, the desktop folder for its copy, the
// user's data folder for a font link; "" for any other path.
std::string OutsideEntryRoot(const TInstallPlace& place, const std::string& path);
// Every folder on the path below the root (the root itself not, nor the entry) is a folder
// and no symbolic link; false for a path that does not lie below the root.
bool RealFoldersBelow(const std::string& root, const std::string& path);

}  // namespace setup
