#include "compiler/bible/passes.h"

#include <string>

#include "compiler/bible/hottokens.h"
#include "compiler/bible/maketext.h"
#include "compiler/bible/merge.h"
#include "compiler/bible/optindex.h"
#include "compiler/driver/syslog.h"
#include "compiler/driver/systemtools.h"
#include "compiler/bible/tokenize.h"
#include "engine/data/mds.h"

namespace {

class CompilerPasses : public BuildPasses {
 public:
  bool Tokenize() override {
    TDBControl* header = Header();
    return header != nullptr && ::Tokenize(*header);
  }
  bool FileSort(const std::string& fileName, int recordSize) override { return ::FileSort(fileName, recordSize); }
  bool SortsSideBySide() const override { return true; }
  bool Merge() override {
    TDBControl* header = Header();
    return header != nullptr && ::Merge(*header);
  }
  bool HotTokens() override {
    return gSystemTools != nullptr && ::HotTokens(gSystemTools->WorkingDir + "Hotokens.Txt");
  }
  bool OptXrefIndex() override {
    TDBControl* header = Header();
    return header != nullptr && ::OptXrefIndex(*header);
  }
  bool MakeText() override { return ::MakeText(); }
  bool OptTextIndex() override { return ::OptTextIndex(); }

 private:
  // The header being compiled: that of the current (compile) data set.
  static TDBControl* Header() {
    if (gCurrentMds == nullptr || gCurrentMds->DBControl == nullptr) {
      SysLog("No module header to compile", kSysError);
      return nullptr;
    }
    return gCurrentMds->DBControl.get();
  }
};

}  // namespace

std::unique_ptr<BuildPasses> MakeCompilerPasses() { return std::make_unique<CompilerPasses>(); }

