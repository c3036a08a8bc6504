#include "compiler/buildmodule.h"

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
