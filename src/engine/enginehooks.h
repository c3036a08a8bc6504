// Up-calls of the catalogue: what it asks of the main window's run-time state and of the
// module data sets, which sit beside it. Same rules as platform/hooks.h: every interface has a
// default that never blocks and gives the negative answer; the shell and the data-set unit
// install the real ones, tests their own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/basetypes.h"

using TNoteType = std::uint8_t;

namespace eng {

class UiState {
 public:
  virtual ~UiState() = default;
  // The projector options are applied (the main window's projector mode).
  virtual bool ProjectorMode() const = 0;
  // The texts of missing associated versions already reported in this run.
  virtual bool IsAssociationReported(const std::string& text) = 0;
  virtual void AddReportedAssociation(const std::string& text) = 0;
};

// Facts of a compiled module that need its data set selected.
class CompiledModules {
 public:
  virtual ~CompiledModules() = default;
  // Selects the module's data set (the caller's one is current again afterwards) and gives
  // its version header's language code; false when the data set cannot be selected.
  virtual bool HeaderLanguage(TNoteType noteType, TNotePtr notePtr, std::uint8_t& languageCode) = 0;
};

struct EngineHooks {
  UiState* uiState;
  CompiledModules* compiledModules;
};

EngineHooks& engineHooks();
// Puts every hook back to its default and empties the default's reported list (tests).
void ResetEngineHooks();

// The engine's up-calls still at their default, by table and slot ("engineHooks.uiState"): the
// tables of this header, of enginelinks.h, the note text and rich-text hooks, the hypertext
// display hooks, the media hooks and the library's link follower. A test seam that only
// tests set (the note buffer's clock) is not listed.
std::vector<std::string> EngineUpcallsAtDefault();

}  // namespace eng
