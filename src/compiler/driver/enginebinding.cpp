#include "compiler/driver/enginebinding.h"

#include <filesystem>

#include "engine/catalogue/biblectl.h"
#include "engine/catalogue/biblectl_queries.h"
#include "engine/data/mds.h"
#include "engine/links/dictionary.h"
#include "foundation/files/notefolders.h"
#include "foundation/vrntypes.h"

namespace compiler {

void CatalogueEngine::CloseAllModules() {
  ShutDownAllDatabases();  // the compile set, when current, goes too
  own_ = false;
}

void CatalogueEngine::UnloadDictionaries() { ::UnloadDictionaries(); }

void CatalogueEngine::SelectMainVersion() {
  if (gBibleCtl == nullptr || own_) return;  // the compile set stays current during a run
  SetMdsPtr(5, gMainVersion, 0, -1);          // quiet: a first build has no main version yet
}

void CatalogueEngine::MakeCompileDataSet() {
  FreeCompileDataSet();
  // The current set (the main version's) stays with its catalogue entry.
  TMds* set = MDSCreate(-1);
  set->NoteType = 12;
  set->NotePtr = -1;
  gCurrentMds = set;
  own_ = true;
}

void CatalogueEngine::FreeCompileDataSet() {
  if (!own_) return;
  own_ = false;
  if (gCurrentMds != nullptr && gCurrentMds->NoteType == 12 && gCurrentMds->NotePtr == -1) MDSDestroy(-1);
}

void CatalogueEngine::VersionClear() {
  if (gCurrentMds != nullptr && gCurrentMds->NoteType == 12 && gCurrentMds->NotePtr == -1)
    gCurrentMds->DBControl->VersionClear();
}

bool CatalogueEngine::FindActiveModule(const std::string& name) {
  if (gBibleCtl == nullptr) return false;
  const bool found = gBibleCtl->FindActiveModule(name);
  gBibleCtl->EndAccess();
  return found;
}

std::vector<std::string> CatalogueEngine::NoteFileNames(const std::string& sourceDir, const std::string& module) {
  std::vector<std::string> names;
  bool first = true;
  std::string file;
  int folder = 0;
  while (GetNextFileName(first, "*", file, folder, sourceDir + module)) names.push_back(file);
  return names;
}

void OpenCatalogue(const std::string& userDataFolder) {
  CloseCatalogue();
  gUserDataPath = userDataFolder;
  gBibleCtl = new TBibleCtl;
  // The tools discover no modules: a catalogue without a Bible version keeps the ones it lists.
  gBibleCtl->FileLoad(userDataFolder, false);
  InstallCatalogueQueries();
  InstallDataSetSelector();
  toolHooks().engine = std::make_unique<CatalogueEngine>();
}

bool SaveCatalogue(const std::string& userDataFolder, std::string& failure) {
  if (gBibleCtl == nullptr) return true;
  if (gBibleCtl->FileSave(userDataFolder) && !gBibleCtl->Dirty) return true;
  failure = "Cannot save the module catalogue in " + userDataFolder;
  return false;
}

void CloseCatalogue() {
  if (gBibleCtl == nullptr) return;
  ShutDownAllDatabases();
  FreeBibleCtl();
}

}  // namespace compiler
