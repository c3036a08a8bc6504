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
  // A fresh process of the bench (kFreshRoot set in its environment by FreshEnvironment) takes
  // the modules, home and kept rows of the process that started it, as a later session does.
  static constexpr const char* kFreshRoot = "VRN_BENCH_KJV_ROOT";
  Kjv() {
    namespace fs = std::filesystem;
    const char* fresh = std::getenv(kFreshRoot);
    owner_ = fresh == nullptr || *fresh == '\0';
    root_ = owner_ ? fs::temp_directory_path() / ("vrn-bench-kjv-" + std::to_string(::getpid())) : fs::path(fresh);
    fs::create_directories(root_ / "home");
    setenv("HOME", (root_ / "home").c_str(), 1);
    // The search keeps its hot-token rows as the program does (VRN_BENCH_UNKEPT_ROWS=1: not, as
    // before they were kept).
    if (const char* off = std::getenv("VRN_BENCH_UNKEPT_ROWS"); off == nullptr || *off != '1')
      hotrows::gFolder = (root_ / "home/.cache/vorlan-bible/search/").string();
    if (owner_) {
      const vrntest::KjvPair built = vrntest::BuildBothKjv(vrntest::KjvPlacesOfThisBuild(), root_.string() + "/");
      if (!built.plain.failure.empty() || !built.strongs.failure.empty()) return;
      plain_ = built.plain.folder;
      strongs_ = built.strongs.folder;
    } else {
      plain_ = std::getenv("VRN_BENCH_KJV_PLAIN") ? std::getenv("VRN_BENCH_KJV_PLAIN") : "";
      strongs_ = std::getenv("VRN_BENCH_KJV_STRONGS") ? std::getenv("VRN_BENCH_KJV_STRONGS") : "";
    }
    gBibleCtl = new TBibleCtl;
    Initial();
    MDSDestroy(-1);
    for (const auto& [name, folder] : {std::pair{std::string("KJV"), plain_}, std::pair{std::string("KJVS"), strongs_}}) {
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
    if (owner_) std::filesystem::remove_all(root_, ec);
  }
  // The environment of a fresh process that uses these modules.
  void FreshEnvironment() const {
    setenv(kFreshRoot, root_.c_str(), 1);
    setenv("VRN_BENCH_KJV_PLAIN", plain_.c_str(), 1);
    setenv("VRN_BENCH_KJV_STRONGS", strongs_.c_str(), 1);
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
  std::string plain_, strongs_;
  bool owner_ = true;
  bool ok_ = false;
};

inline Kjv& Modules() {
  static Kjv kjv;
  return kjv;
}

}  // namespace kjvbench
