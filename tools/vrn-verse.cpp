// Developer tool (not shipped): verse lines and references of one compiled Bible version.
//   vrn-verse verse FOLDER REFERENCE [STYLE]   VerseTxt's line (style 5 when none is given)
//   vrn-verse ref FOLDER REFERENCE|VERSE       the verse number of a reference, or the
//                                              references of a verse number in styles 1, 2, 3, 10
// The module is the only Bible version of a catalogue made for the run; text is shown as
// UTF-8 from the module's code page.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "engine/catalogue/biblectl.h"
#include "engine/catalogue/biblectl_queries.h"
#include "engine/text/callayer.h"
#include "engine/enginestate.h"
#include "engine/data/mds.h"
#include "foundation/common.h"
#include "foundation/errors.h"
#include "foundation/vrntypes.h"
#include "platform/files.h"

namespace {

int Usage() {
  std::cerr << "usage: vrn-verse verse FOLDER REFERENCE [STYLE] | ref FOLDER REFERENCE|VERSE\n";
  return 2;
}

std::string Shown(const std::string& text) {
  const std::optional<std::string> utf8 = plat::CodePageToUtf8(text);
  return utf8 ? *utf8 : text;
}

// A catalogue of the one module, selected; false (with the reason) when it does not open.
bool OpenModule(std::string folder) {
  if (folder.empty()) return false;
  if (folder.back() != '/') folder += '/';
  std::string name = folder.substr(0, folder.size() - 1);
  name = name.substr(name.find_last_of('/') + 1);
  if (name.empty()) name = "Module";
  gBibleCtl = new TBibleCtl;
  Initial();  // the engine's work areas, before the module takes entry 0
  MDSDestroy(-1);
  gBibleCtl->AddModuleWithModuleCode(name, 0);
  gBibleCtl->SetModuleCode(0);
  gBibleCtl->SetModuleDBCode(1);
  gBibleCtl->SetModulePath(folder);
  gBibleCtl->SetModuleTitle(name);
  gBibleCtl->EndAccess();
  InstallCatalogueQueries();
  InstallDataSetSelector();
  gMainVersion = 0;
  if (!SetMdsPtr(5, 0, 0, -1)) {
    std::cerr << "vrn-verse: " << folder << " does not open as a module\n";
    return false;
  }
  return true;
}

// Closes the module and frees the engine and the catalogue on every way out.
struct EngineRun {
  ~EngineRun() {
    VrnEnd();
    ResetBibleCtl();
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || argc > 5) return Usage();
  const std::string command = argv[1];
  if (command != "verse" && command != "ref") return Usage();
  if (command == "ref" && argc != 4) return Usage();
  EngineRun run;
  try {
    if (!OpenModule(argv[2])) return 1;
    const std::string reference = argv[3];
    TInt number = 0;
    if (command == "verse") {
      TInt style = 5;
      if (argc == 5 && !ReadInt32(argv[4], style)) return Usage();
      const TInt verse = RefToVrs(5, 0, reference);
      if (verse == 0) {
        std::cerr << "vrn-verse: no verse \"" << reference << "\" in the module\n";
        return 1;
      }
      std::string text;
      const int result = VerseTxt(5, 0, verse, 1, text, style, false, TAltVersion{}, true);
      std::cout << verse << "\t" << result << "\t" << Shown(text) << "\n";
      return result == 0 ? 0 : 1;
    }
    if (ReadInt32(reference, number)) {
      for (int style : {1, 2, 3, 10}) {
        std::string text;
        VrsToRef(5, 0, number, text, style);
        if (text.empty()) {
          std::cerr << "vrn-verse: no verse " << number << " in the module\n";
          return 1;
        }
        std::cout << style << "\t" << Shown(text) << "\n";
      }
      return 0;
    }
    const TInt verse = RefToVrs(5, 0, reference);
    std::string text;
    if (verse != 0) VrsToRef(5, 0, verse, text, 3);
    std::cout << verse << "\t" << Shown(text) << "\n";
    return verse != 0 ? 0 : 1;
  } catch (const VrnError& e) {
    std::cerr << "vrn-verse: " << e.what() << "\n";
    return 1;
  }
}
