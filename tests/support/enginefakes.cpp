#include "support/enginefakes.h"

#include <stdexcept>

#include "engine/enginehooks.h"
#include "engine/versions/fontcontrol.h"
#include "foundation/messages/errors.h"
#include "foundation/text/tools.h"

namespace vrntest {

const FakeModule* FakeCatalogue::Find(TNoteType noteType, TNotePtr notePtr) const {
  for (const FakeModule& m : modules)
    if (m.noteType == noteType && m.notePtr == notePtr) return &m;
  return nullptr;
}

bool FakeCatalogue::FindModuleType(TNoteType noteType, TNotePtr notePtr) {
  current = -1;
  for (std::size_t i = 0; i < modules.size(); ++i)
    if (modules[i].noteType == noteType && modules[i].notePtr == notePtr) current = static_cast<int>(i);
  return current >= 0;
}

bool FakeCatalogue::FindActiveModule(const std::string& abbreviation) {
  current = -1;
  for (std::size_t i = 0; i < modules.size(); ++i)
    if (Tools::FoldUpper(modules[i].abr) == Tools::FoldUpper(abbreviation)) current = static_cast<int>(i);
  return current >= 0;
}

const FakeModule& FakeCatalogue::At() const {
  if (current < 0) throw std::logic_error("catalogue property read without a current entry");
  return modules[static_cast<std::size_t>(current)];
}

TMds& FakeDataSets::Set(TNoteType noteType, TNotePtr notePtr) {
  auto& slot = sets_[{noteType, notePtr}];
  if (!slot) {
    slot = std::make_unique<TMds>();
    slot->NoteType = noteType;
    slot->NotePtr = notePtr;
  }
  return *slot;
}

bool FakeDataSets::SetMdsPtr(TNoteType noteType, TNotePtr notePtr, int options, int caller) {
  calls.push_back({noteType, notePtr, options, caller});
  if (raise) Signal("SetMdsPtr Error (1) " + std::to_string(caller));
  const FakeModule* module = catalogue_.Find(noteType, notePtr);
  if (refuse || module == nullptr || module->dbCode != 1) return false;
  TMds& set = Set(noteType, notePtr);
  const bool opening = gCurrentMds != &set;
  gCurrentMds = &set;
  if (opening) {
    TVersionStd& header = set.DBControl->VersionStd;
    header.CodePage = module->headerCodePage;
    header.WindowsCharSet = module->windowsCharSet;
    header.ReverseDisplay = module->reverseDisplay;
    set.DBControl->VersionExt.AssociatedBibleVersion = module->association;
    LoadTrTables(noteType, notePtr, header.CodePage, module->folder, header.WindowsCharSet);
    LoadReplaceList(module->folder);
  }
  return true;
}

EngineLinksScope::EngineLinksScope() {
  ResetEngineLinks();
  eng::ResetEngineHooks();
  engineLinks().catalogue = &catalogue;
  engineLinks().dataSets = &dataSets;
}

EngineLinksScope::~EngineLinksScope() {
  gCurrentMds = nullptr;
  FreeFontControlList();
  ResetEngineLinks();
  eng::ResetEngineHooks();
}

}  // namespace vrntest
