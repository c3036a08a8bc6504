// What stands in for the system's font registry beside its INI values: the installed font
// files are linked into the user's font folder, fontconfig is told to rescan it, and the
// running program's own font database learns the files.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace plat {

// $XDG_DATA_HOME/fonts/vorlan-bible/ (or ~/.local/share/...), with a trailing '/'; "" when
// neither variable gives an absolute folder.
std::string FontLinkFolder();

// Links the font file into FontLinkFolder() under its own file name. An existing link of
// that name is replaced in one rename; any other entry of that name (a file, a folder) is
// left alone and the answer is false. False (errno set) when the link cannot be made.
bool LinkFontFile(const std::string& fontFile);
// The entry is the link LinkFontFile made for the file: in FontLinkFolder(), whose folders
// below the data folder are no links, named after the file and pointing to it.
bool IsOurFontLink(const std::string& link, const std::string& fontFile);
// Removes the link named after the file, when it is our link. True when no such entry is left
// that we may remove (missing, or removed); false for any other entry or a failed removal.
bool UnlinkFontFile(const std::string& fontFile);

// Deletes a font value of the machine root and the link of the file it named.
bool DeleteFontValue(const std::string& key, const std::string& fontName);

// The running program's font database (Qt side in platform_qt). The default, for a run
// without a GUI, has nothing to add the fonts to and accepts every file.
class FontDatabase {
 public:
  virtual ~FontDatabase() = default;
  // True when the file's fonts are now usable in this program.
  virtual bool AddFontFile(const std::string& path) = 0;
};
FontDatabase& fontDatabase();
void SetFontDatabase(std::unique_ptr<FontDatabase> database);  // nullptr: back to the default

// Adds each file once per run (later calls with a known file are skipped). Answers the files
// the database refused.
std::vector<std::string> AddFontFilesToDatabase(const std::vector<std::string>& paths);
void ResetFontDatabaseFiles();  // forgets which files were added (tests)

// The font-change broadcast: runs the font cache tool on FontLinkFolder() and waits for it.
// Answers "" when it ran and succeeded, otherwise one line saying what failed (the tool is
// missing, could not start, or exited non-zero). The tool is "fc-cache" unless a test
// names another.
std::string RunFontCacheUpdate();
void SetFontCacheTool(const std::string& program);  // "" goes back to "fc-cache"

}  // namespace plat
