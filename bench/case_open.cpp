// Opening a file by a name whose letter case may differ from the file's, in a folder of
// 5,000 files: the exact name, a name that differs only in case, and (with the folder
// listing cache off) the cost of reading the folder for every look-up.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "foundation/files/winsys_files.h"
#include "platform/files.h"

namespace {

constexpr int kFiles = 5000;

struct Folder {
  std::string dir;
  Folder() {
    char tmpl[] = "/tmp/vrnbench-XXXXXX";
    dir = std::string(mkdtemp(tmpl)) + "/";
    for (int i = 0; i < kFiles; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "Note%05d.Txt", i);
      if (std::FILE* f = std::fopen((dir + name).c_str(), "w")) std::fclose(f);
    }
    // Module folders are old: date the folder back so that its listing counts as settled.
    const timespec old[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    utimensat(AT_FDCWD, dir.c_str(), old, 0);
  }
  ~Folder() { std::filesystem::remove_all(dir); }
};

Folder& TheFolder() {
  static Folder f;
  return f;
}

void OpenAndClose(benchmark::State& state, const std::string& name) {
  for (auto _ : state) {
    const int h = F_Open(name, 0);
    if (h < 0) state.SkipWithError("open failed");
    F_Close(h);
  }
}

void BM_ExactCase(benchmark::State& state) {
  plat::SetFolderCacheEnabled(true);
  OpenAndClose(state, TheFolder().dir + "Note02500.Txt");
}
BENCHMARK(BM_ExactCase);

void BM_CaseMiss(benchmark::State& state) {
  plat::SetFolderCacheEnabled(true);
  OpenAndClose(state, TheFolder().dir + "NOTE02500.TXT");
}
BENCHMARK(BM_CaseMiss);

void BM_CaseMissNoCache(benchmark::State& state) {
  plat::SetFolderCacheEnabled(false);
  OpenAndClose(state, TheFolder().dir + "NOTE02500.TXT");
  plat::SetFolderCacheEnabled(true);
}
BENCHMARK(BM_CaseMissNoCache);

void BM_MissingName(benchmark::State& state) {
  plat::SetFolderCacheEnabled(true);
  const std::string name = TheFolder().dir + "NoSuch.Txt";
  for (auto _ : state) benchmark::DoNotOptimize(File_Exists(name));
}
BENCHMARK(BM_MissingName);

}  // namespace
