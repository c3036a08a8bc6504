// The compiler's engine interface over the real engine: the module catalogue of a user data
// folder (gBibleCtl) and the engine's data sets. The command-line tools install it so a
// compiled module is catalogued where the next start of the program finds it.
#pragma once

#include <memory>
#include <string>

#include "compiler/driver/toolhooks.h"

namespace compiler {

// ToolEngine over gBibleCtl and the data-set layer. A run's compile data set is made here and
// freed here; the previous selection is not kept (a run selects the main version again).
class CatalogueEngine : public ToolEngine {
 public:
  void CloseAllModules() override;
  void UnloadDictionaries() override;
  void SelectMainVersion() override;
  void MakeCompileDataSet() override;
  void FreeCompileDataSet() override;
  void VersionClear() override;
  bool FindActiveModule(const std::string& name) override;
  // Every file of the numbered note folders of the module under the source folder.
  std::vector<std::string> NoteFileNames(const std::string& sourceDir, const std::string& module) override;

 private:
  bool own_ = false;  // the current data set is the compile set made here
};

// Creates gBibleCtl, loads the catalogue of the user data folder (ending in '/') and installs
// the catalogue queries, the data-set selector and a CatalogueEngine in the tool hooks.
void OpenCatalogue(const std::string& userDataFolder);
// Saves the catalogue into the folder when it changed; false (with the reason) when it failed.
bool SaveCatalogue(const std::string& userDataFolder, std::string& failure);
// Closes every data set and frees the catalogue.
void CloseCatalogue();

}  // namespace compiler
