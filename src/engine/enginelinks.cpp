#include "engine/enginelinks.h"

namespace {

class NoCatalogue final : public TCatalogueQueries {
 public:
  bool FindModuleType(TNoteType, TNotePtr) override { return false; }
  bool FindActiveModule(const std::string&) override { return false; }
  void EndAccess() override {}
  std::string GetModuleAbr() override { return {}; }
  std::string GetModuleTitle() override { return {}; }
  std::string GetModuleAssociatedBibleVersion() override { return {}; }
  std::string GetModuleNoteControlPath() override { return {}; }
  std::string GetModuleFontName() override { return {}; }
  TFontCharSet GetModuleFontCharSet() override { return 1; }
  std::uint8_t GetModuleCodePage() override { return 0; }
  std::uint8_t GetModuleDBCode() override { return 0; }
  std::uint8_t GetModuleFontTranslate() override { return 2; }
  TNotePtr GetModuleNotePtr() override { return -1; }
};

class NoDataSets final : public TDataSetSelector {
 public:
  bool SetMdsPtr(TNoteType, TNotePtr, int, int) override { return false; }
};

NoCatalogue gNoCatalogue;
NoDataSets gNoDataSets;

}  // namespace

TEngineLinks& engineLinks() {
  static TEngineLinks links{&gNoCatalogue, &gNoDataSets};
  return links;
}

void ResetEngineLinks() {
  engineLinks() = TEngineLinks{&gNoCatalogue, &gNoDataSets};
}
