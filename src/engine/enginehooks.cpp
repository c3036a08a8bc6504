#include "engine/enginehooks.h"

namespace eng {
namespace {

class DefaultUiState final : public UiState {
 public:
  bool ProjectorMode() const override { return false; }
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

void ResetEngineHooks() { engineHooks() = EngineHooks{&gDefUiState, &gDefCompiled}; }

}  // namespace eng
