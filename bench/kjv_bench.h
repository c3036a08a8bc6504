// The two KJV modules of the whole-Bible benches: converted from the test data with tsv2vrn and
// compiled with vrn-tools (both from this build tree) into a temporary folder on first use, and
// catalogued as the Bible versions "KJV" (note pointer 0, the main version) and "KJVS" (1, with
// Strong's numbers).
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/catalogue/biblectl.h"
#include "engine/catalogue/biblectl_queries.h"
#include "engine/data/mds.h"
#include "engine/enginestate.h"
#include "engine/search/hotrowsfile.h"
#include "engine/text/callayer.h"
#include "engine/versions/fontcontrol.h"
#include "foundation/vrntypes.h"
#include "support/kjvmodules.h"

namespace kjvbench {

inline constexpr TInt kVerses = 31102;

class Kjv {
 public:
  Kjv() {
    namespace fs = std::filesystem;
    root_ = fs::temp_directory_path() / ("vrn-bench-kjv-" + std::to_string(::getpid()));
    fs::create_directories(root_ / "home");
    setenv("HOME", (root_ / "home").c_str(), 1);
    // The search keeps its hot-token rows as the program does (VRN_BENCH_UNKEPT_ROWS=1: not, as
    // before they were kept).
    if (const char* off = std::getenv("VRN_BENCH_UNKEPT_ROWS"); off == nullptr || *off != '1')
      hotrows::gFolder = (root_ / "home/.cache/vorlan-bible/search/").string();
    const vrntest::KjvPair built = vrntest::BuildBothKjv(vrntest::KjvPlacesOfThisBuild(), root_.string() + "/");
    if (!built.plain.failure.empty() || !built.strongs.failure.empty()) return;
    gBibleCtl = new TBibleCtl;
    Initial();
    MDSDestroy(-1);
    for (const auto& [name, folder] :
         {std::pair{std::string("KJV"), built.plain.folder}, std::pair{std::string("KJVS"), built.strongs.folder}}) {
      gBibleCtl->AddModuleWithModuleCode(name, 0);
      gBibleCtl->SetModuleCode(0);
      gBibleCtl->SetModuleDBCode(1);
      gBibleCtl->SetModulePath(folder);
      gBibleCtl->SetModuleTitle(name);
      gBibleCtl->EndAccess();
    }
    InstallCatalogueQueries();
    InstallDataSetSelector();
    gMainVersion = 0;
    ok_ = SetMdsPtr(5, 0, 0, -1) && SetMdsPtr(5, 1, 1, -1);
  }
  ~Kjv() {
    VrnEnd();
    ResetBibleCtl();
    FreeFontControlList();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  bool ok() const { return ok_; }
  // Closes the data set of the note pointer, so that the next call opens it again (cold).
  static void Close(TNotePtr notePtr) {
    if (gBibleCtl->FindModuleType(5, notePtr)) {
      const TInt handle = gBibleCtl->GetModuleHandle();
      gBibleCtl->EndAccess();
      VrnCls(handle);
    }
  }

 private:
  std::filesystem::path root_;
  bool ok_ = false;
};

inline Kjv& Modules() {
  static Kjv kjv;
  return kjv;
}

}  // namespace kjvbench
