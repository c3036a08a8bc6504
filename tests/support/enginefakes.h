// Fakes for the engine links (engine/enginelinks.h): a catalogue of a few modules and a
// data-set layer whose selection does what opening a module does for the character tables
// (header tables, then Replace.Lst).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/enginelinks.h"
#include "engine/enginestate.h"

namespace vrntest {

struct FakeModule {
  TNoteType noteType = 5;
  TNotePtr notePtr = 0;
  std::string abr, title, association;
  std::string folder;  // notes control path, with a trailing '/'; empty for none
  std::string fontName;
  TFontCharSet fontCharSet = 1;
  std::uint8_t codePage = 0;
  std::uint8_t dbCode = 0;
  std::uint8_t fontTranslate = 2;
  // Header facts of a compiled module (dbCode 1).
  std::uint8_t headerCodePage = 0;
  std::uint8_t windowsCharSet = 1;
  std::uint8_t reverseDisplay = 0;
};

class FakeCatalogue : public TCatalogueQueries {
 public:
  std::vector<FakeModule> modules;
  int current = -1;
  const FakeModule* Find(TNoteType noteType, TNotePtr notePtr) const;

  bool FindModuleType(TNoteType noteType, TNotePtr notePtr) override;
  bool FindActiveModule(const std::string& abbreviation) override;
  void EndAccess() override { current = -1; }
  std::string GetModuleAbr() override { return At().abr; }
  std::string GetModuleTitle() override { return At().title; }
  std::string GetModuleAssociatedBibleVersion() override { return At().association; }
  std::string GetModuleNoteControlPath() override { return At().folder; }
  std::string GetModuleFontName() override { return At().fontName; }
  TFontCharSet GetModuleFontCharSet() override { return At().fontCharSet; }
  std::uint8_t GetModuleCodePage() override { return At().codePage; }
  std::uint8_t GetModuleDBCode() override { return At().dbCode; }
  std::uint8_t GetModuleFontTranslate() override { return At().fontTranslate; }
  TNotePtr GetModuleNotePtr() override { return At().notePtr; }

 private:
  const FakeModule& At() const;
};

class FakeDataSets : public TDataSetSelector {
 public:
  explicit FakeDataSets(FakeCatalogue& catalogue) : catalogue_(catalogue) {}
  struct Call {
    TNoteType noteType;
    TNotePtr notePtr;
    int options, caller;
  };
  std::vector<Call> calls;
  bool refuse = false;   // every selection fails quietly
  bool raise = false;    // every selection raises
  bool SetMdsPtr(TNoteType noteType, TNotePtr notePtr, int options, int caller) override;
  // The data set a selection made current (made on first use).
  TMds& Set(TNoteType noteType, TNotePtr notePtr);

 private:
  FakeCatalogue& catalogue_;
  std::map<std::pair<int, int>, std::unique_ptr<TMds>> sets_;
};

// Installs the fakes over the default engine hooks, and on leaving puts back the default
// links and hooks, frees the character tables and clears the current data set.
class EngineLinksScope {
 public:
  FakeCatalogue catalogue;
  FakeDataSets dataSets{catalogue};
  EngineLinksScope();
  ~EngineLinksScope();
  EngineLinksScope(const EngineLinksScope&) = delete;
  EngineLinksScope& operator=(const EngineLinksScope&) = delete;
};

}  // namespace vrntest
