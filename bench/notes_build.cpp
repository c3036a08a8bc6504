// Compile Notes (tool 4) of the whole KJV as a Bible text stored as notes (code 20): 31,102
// verse notes, New Testament first, each verse's text its note, against the KJV built by our
// tools as the associated version. Every iteration runs the System Tools' Prepare, Show, Run
// and Exit in this process: the notes builder (reading, checks, normalisation, reordering,
// map) and then the module build into the same destination.
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "compiler/driver/batch.h"
#include "compiler/driver/enginebinding.h"
#include "compiler/bible/passes.h"
#include "compiler/driver/systemtools.h"
#include "compiler/driver/toolhooks.h"
#include "engine/text/engstrings.h"
#include "foundation/dlltypes.h"
#include "foundation/vrntypes.h"
#include "support/kjvmodules.h"

extern bool gPowerUser;

namespace {

namespace fs = std::filesystem;

constexpr int kVerses = 31102, kFirstNT = 23146;

struct Fixture {
  std::string base;
  vrntest::KjvModule kjv;
  std::string root;
  bool ready = false;

  Fixture() {
    base = (fs::temp_directory_path() / "vrnbench-XXXXXX").string();
    if (!::mkdtemp(base.data())) return;
    base += "/";
    kjv = vrntest::BuildKjv(vrntest::KjvPlacesOfThisBuild(), base, "kjv.tsv", "KJV", false);
    if (!kjv.failure.empty() || kjv.verses.size() != static_cast<std::size_t>(kVerses)) return;
    root = base + "BT/";
    for (const char* d : {"src/BT00", "ctl", "dst", "work", "user"}) fs::create_directories(root + d);
    fs::copy(kjv.user, root + "user", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::string text;
    for (int source = 1; source <= kVerses; ++source) {
      const int verse = source <= kVerses - kFirstNT + 1 ? source + kFirstNT - 1 : source - (kVerses - kFirstNT + 1);
      std::string line = kjv.verses[static_cast<std::size_t>(verse - 1)];
      for (char& c : line)
        if (c == '\x92') c = '\'';
      text += FmtDec(source) + "\r\n " + line + "\r\n";
    }
    std::FILE* f = std::fopen((root + "src/BT00/v00000").c_str(), "wb");
    if (f == nullptr) return;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    const std::string def =
        "ModuleTitle \"KJV as notes\"\r\nModuleShortTitle BT\r\nModuleCode BibleText\r\nLanguageCode English\r\n"
        "AssociatedBibleVersion KJV\r\nNumberOfBooks 66 NumberOfChapters 1189 NumberOfVerses 31102\r\n";
    f = std::fopen((root + "ctl/BT.def").c_str(), "wb");
    if (f == nullptr) return;
    std::fwrite(def.data(), 1, def.size(), f);
    std::fclose(f);
    InitialVRNTypes();
    InitialDLLTypes();
    gPowerUser = true;
    ready = true;
  }

  ~Fixture() {
    std::error_code ec;
    if (!base.empty()) fs::remove_all(base, ec);
  }

  bool Build() {
    compiler::OpenCatalogue(root + "user/");
    compiler::toolHooks().rememberedPaths->Set({root + "src/", root + "dst/", root + "work/", "BT", root + "ctl/"});
    TSystemTools tools;
    Prepare(tools, 4, 0, false);
    Show(tools);
    tools.WorkingPath = root + "work/";
    const bool ok = Run();
    if (gSystemTools == &tools) Exit();
    std::string failure;
    const bool saved = compiler::SaveCatalogue(root + "user/", failure);
    compiler::CloseCatalogue();
    return ok && saved;
  }
};

void BM_CompileNotesWholeKjvAsBibleText(benchmark::State& state) {
  static Fixture fixture;
  if (!fixture.ready) {
    state.SkipWithError("the KJV or the note source could not be made");
    return;
  }
  for (auto _ : state)
    if (!fixture.Build()) {
      state.SkipWithError("Compile Notes failed");
      return;
    }
  std::error_code ec;
  state.counters["Text.Dat"] = static_cast<double>(fs::file_size(fixture.root + "dst/Text.Dat", ec));
}
BENCHMARK(BM_CompileNotesWholeKjvAsBibleText)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
