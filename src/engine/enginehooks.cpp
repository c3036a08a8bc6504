#include "engine/enginehooks.h"

#include <algorithm>

namespace eng {
namespace {

// Without a main window: no projector mode, and the reported texts are still kept for the run.
class DefaultUiState final : public UiState {
 public:
  TStringList reported;
  bool ProjectorMode() const override { return false; }
  bool IsAssociationReported(const std::string& text) override {
    return std::find(reported.begin(), reported.end(), text) != reported.end();
  }
  void AddReportedAssociation(const std::string& text) override { reported.push_back(text); }
};

// No data set can be selected until the data-set unit installs itself.
class DefaultCompiledModules final : public CompiledModules {
 public:
  bool HeaderLanguage(TNoteType, TNotePtr, std::uint8_t&) override { return false; }
};

DefaultUiState gDefUiState;
DefaultCompiledModules gDefCompiled;

}  // namespace

EngineHooks& engineHooks() {
  static EngineHooks h{&gDefUiState, &gDefCompiled};
  return h;
}

void ResetEngineHooks() {
  gDefUiState.reported.clear();
  engineHooks() = EngineHooks{&gDefUiState, &gDefCompiled};
}

}  // namespace eng
