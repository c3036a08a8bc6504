// Pieces of the module build driver: the cancel test, the eleven sort work files and the
// interface through which the build calls its passes.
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
};

// The installed passes; until the passes are installed each one logs that it is not built and fails.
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
