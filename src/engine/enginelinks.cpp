#include "engine/enginelinks.h"

#include <algorithm>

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

// Without a main window the reported texts are still kept for the run.
class MemoryUiState final : public TEngineUiState {
 public:
  TStringList reported;
  bool IsAssociationReported(const std::string& text) override {
    return std::find(reported.begin(), reported.end(), text) != reported.end();
  }
  void AddReportedAssociation(const std::string& text) override { reported.push_back(text); }
};

NoCatalogue gNoCatalogue;
NoDataSets gNoDataSets;
MemoryUiState gMemoryUiState;

}  // namespace

TEngineLinks& engineLinks() {
  static TEngineLinks links{&gNoCatalogue, &gNoDataSets, &gMemoryUiState};
  return links;
}

void ResetEngineLinks() {
  gMemoryUiState.reported.clear();
  engineLinks() = TEngineLinks{&gNoCatalogue, &gNoDataSets, &gMemoryUiState};
}
