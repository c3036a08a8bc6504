// The module build driver: BuildModule and what it is made of, the cancel test, the eleven
// sort work files and the interface through which the build calls its passes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

// Lets pending window messages run; true when the run was cancelled.
bool SysBreak();

// The working folder followed by "SortWork." and n (1 to 11).
std::string GetSortFileName(int n);
// Closes, then opens sort files 1 to 11 in a file-block mode; a file that cannot be opened logs
// "Unable to Open " + its name (severity 3) and makes the result false, the others still open.
bool OpenSortFiles(int mode);
void CloseSortFiles();
void DeleteSortFiles();

// The passes of a build, in the order the build calls them.
class BuildPasses {
 public:
  virtual ~BuildPasses() = default;
  virtual bool Tokenize() = 0;
  virtual bool FileSort(const std::string& fileName, int recordSize) = 0;
  virtual bool Merge() = 0;
  virtual bool HotTokens() = 0;
  virtual bool OptXrefIndex() = 0;
  virtual bool MakeText() = 0;
  virtual bool OptTextIndex() = 0;
  // Whether FileSort may run for several files at once, each on a thread of its own.
  virtual bool SortsSideBySide() const { return false; }
};

// The passes in use: the compiler's own (passes.h) unless a test put others in their place.
BuildPasses& buildPasses();
void SetBuildPasses(std::unique_ptr<BuildPasses> passes);
void ResetBuildPasses();

// Copies Fonts.Map, Fonts.Win, the module's ".Doc" file and Copyrite.Dat from a folder into the
// destination, each when present.
void FileSetup(const std::string& from, const std::string& destination, const std::string& moduleName);
// Copies Fonts.Map, Fonts.Win and every "*.ttf" of the fonts folder into the destination; when
// Fonts.Win or a font came, loads the destination's fonts and, when that added fonts to the
// system, shows message 324.
void CopyFonts(const std::string& fontsFolder, const std::string& destination);

// Builds (or, with CheckOnly, checks) the module of gSystemTools' run into its destination.
// True when the module was built and catalogued, or the check passed. A run writes only into
// the destination and its work folder: the source and control trees are never changed.
bool BuildModule();
// The module's note control folder under the source path (with a trailing '/'); when it is
// missing, that of the user-compiled twin of the name.
std::string ModuleControlPath(const std::string& source, const std::string& moduleName);
// Character classes of the module being compiled: for a Bible version "#" is other, "&" and
// 0xFF small letters; for a text module "#" is a capital, "&" and 0xFF other.
void NotesTranslateTable(bool isBibleVersion);
// At the power-user level serious errors do not stop a build: both error counts become 0.
void ErrorToleranceMode();
