#include "compiler/buildmodule.h"

#include <sys/stat.h>
#include <unistd.h>

#include "compiler/syslog.h"
#include "compiler/systemtools.h"
#include "compiler/toolhooks.h"
#include "foundation/iolib.h"

namespace {

class MissingPasses : public BuildPasses {
 public:
  bool Tokenize() override { return Missing("Tokenize"); }
  bool FileSort(const std::string&, int) override { return Missing("FileSort"); }
  bool Merge() override { return Missing("Merge"); }
  bool HotTokens() override { return Missing("HotTokens"); }
  bool OptXrefIndex() override { return Missing("OptXrefIndex"); }
  bool MakeText() override { return Missing("MakeText"); }
  bool OptTextIndex() override { return Missing("OptTextIndex"); }

 private:
  static bool Missing(const char* name) {
    SysLog(std::string(name) + " - not built", kSysError);
    return false;
  }
};

std::unique_ptr<BuildPasses>& Passes() {
  static std::unique_ptr<BuildPasses> passes;
  return passes;
}

}  // namespace

bool SysBreak() {
  compiler::toolHooks().messagePump->Pump();
  return gSystemTools && gSystemTools->Cancelled;
}

std::string GetSortFileName(int n) {
  return (gSystemTools ? gSystemTools->WorkingDir : std::string()) + "SortWork." + std::to_string(n);
}

void CloseSortFiles() {
  if (!gSystemTools) return;
  for (int n = 1; n <= 11; ++n)
    if (gSystemTools->SortFiles[n]) VBClose(gSystemTools->SortFiles[n]);
}

bool OpenSortFiles(int mode) {
  if (!gSystemTools) return false;
  CloseSortFiles();
  bool ok = true;
  for (int n = 1; n <= 11; ++n) {
    std::string name = GetSortFileName(n);
    if (gSystemTools->WorkingDir.empty() || !VBOpen(name, mode, gSystemTools->SortFiles[n])) {
      gSystemTools->SortFiles[n] = nullptr;
      SysLog("Unable to Open " + name, kSysError);
      ok = false;
    }
  }
  return ok;
}

void DeleteSortFiles() {
  if (!gSystemTools || gSystemTools->WorkingDir.empty()) return;
  CloseSortFiles();
  for (int n = 1; n <= 11; ++n) ::unlink(GetSortFileName(n).c_str());
}

BuildPasses& buildPasses() {
  if (!Passes()) Passes() = std::make_unique<MissingPasses>();
  return *Passes();
}
void SetBuildPasses(std::unique_ptr<BuildPasses> passes) { Passes() = std::move(passes); }
void ResetBuildPasses() { Passes().reset(); }

#include "foundation/msgs.h"
#include "foundation/vrntypes.h"
#include "foundation/winsys_files.h"
#include "platform/files.h"

namespace {

// Copies one named file when the folder holds it (any letter case); the copy lands under a
// temporary name and is renamed, so a link planted in the destination is replaced, not written through.
bool CopyIfPresent(const std::string& from, const std::string& destination, const std::string& name) {
  std::string source = plat::ResolvePath(from + name);
  struct stat st {};
  if (::stat(source.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (!FileCopy(source, destination + name)) {
    SysLog("Unable to Copy " + source, kSysError);
    return false;
  }
  return true;
}

}  // namespace

void FileSetup(const std::string& from, const std::string& destination, const std::string& moduleName) {
  for (const std::string& name : {std::string("Fonts.Map"), std::string("Fonts.Win"), moduleName + ".Doc",
                                  std::string("Copyrite.Dat")})
    CopyIfPresent(from, destination, name);
}

void CopyFonts(const std::string& fontsFolder, const std::string& destination) {
  gFontsAdded = 0;
  CopyIfPresent(fontsFolder, destination, "Fonts.Map");
  bool load = CopyIfPresent(fontsFolder, destination, "Fonts.Win");
  for (const plat::DirEntry& e : plat::ListFolder(plat::ResolvePath(fontsFolder), "*.ttf"))
    if (!e.isDir && CopyIfPresent(fontsFolder, destination, e.name)) load = true;
  if (!load) return;
  compiler::toolHooks().fonts->FontLoad(destination);
  if (gFontsAdded) {
    std::string shown;
    ErrMsgRtn(324, "", shown);
  }
}
