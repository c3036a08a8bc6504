// What the character tables, the engine string routines and the associated-version look-up
// ask of units that sit beside them: the module catalogue (gBibleCtl) and the data-set layer
// (SetMdsPtr). Each is a small interface with a default that finds nothing and selects
// nothing; the catalogue and data-set units install adapters over themselves, tests fakes.
// The main window's run-time state is eng::UiState (engine/enginehooks.h).
#pragma once

#include <cstdint>
#include <string>

#include "foundation/basetypes.h"

using TNoteType = std::uint8_t;

// The catalogue queries used here, with the catalogue's own names and cursor rules: a
// Find... selects an entry, the getters read the selected one, EndAccess ends the selection.
class TCatalogueQueries {
 public:
  virtual ~TCatalogueQueries() = default;
  virtual bool FindModuleType(TNoteType noteType, TNotePtr notePtr) = 0;
  // The hypertext unit's look-up by abbreviation: the user-compiled twin first, then the name.
  virtual bool FindActiveModule(const std::string& abbreviation) = 0;
  virtual void EndAccess() = 0;
  virtual std::string GetModuleAbr() = 0;
  virtual std::string GetModuleTitle() = 0;
  virtual std::string GetModuleAssociatedBibleVersion() = 0;
  virtual std::string GetModuleNoteControlPath() = 0;
  virtual std::string GetModuleFontName() = 0;
  virtual TFontCharSet GetModuleFontCharSet() = 0;
  virtual std::uint8_t GetModuleCodePage() = 0;
  virtual std::uint8_t GetModuleDBCode() = 0;
  virtual std::uint8_t GetModuleFontTranslate() = 0;
  virtual TNotePtr GetModuleNotePtr() = 0;
};

// The data-set layer's selection: makes the module's data set current (opening it, which
// builds its character tables); a negative caller keeps a failure quiet.
class TDataSetSelector {
 public:
  virtual ~TDataSetSelector() = default;
  virtual bool SetMdsPtr(TNoteType noteType, TNotePtr notePtr, int options, int caller) = 0;
};

struct TEngineLinks {
  TCatalogueQueries* catalogue;
  TDataSetSelector* dataSets;
};

// The installed links; never null.
TEngineLinks& engineLinks();
// Puts every link back to its default (tests).
void ResetEngineLinks();
