// Recorders of the System Tools up-calls with scripted answers, and a fixture that gives each
// test a sandboxed user data folder and a fresh TSystemTools in gSystemTools.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "compiler/driver/systemtools.h"
#include "compiler/driver/toolhooks.h"
#include "support/recorders.h"
#include "support/sandbox.h"

namespace vrntest {

struct CompilerRecord {
  std::vector<std::vector<std::string>> boxShows;  // every Show of the log box
  std::vector<std::string> status;                 // every status-line text
  std::vector<std::string> questions;              // "title|text" of every question
  std::vector<int> answers;                        // scripted answers, then 7
  std::vector<std::pair<int, std::string>> historyPushes;
  std::map<int, std::vector<std::string>> historyLoads;
  compiler::ToolPaths remembered;
  int pumps = 0;
  std::map<std::string, std::int64_t> freeKB;  // by path prefix; default below
  std::int64_t defaultFreeKB = 1024LL * 1024 * 1024;
  std::time_t now = 1165237230;  // a fixed clock
  std::vector<std::string> fontLoads;
  std::vector<std::string> engineCalls;  // "CloseAllModules", "MakeCompileDataSet", ...
  std::vector<std::string> activeModules;
  std::vector<std::string> noteFiles;
};

// Installs recorders for the lifetime of the object (and the platform recorders too).
class CompilerRecorders {
 public:
  CompilerRecorders();
  ~CompilerRecorders();
  CompilerRecord rec;
  RecordingHooks platform;
};

class CompilerFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  Sandbox box;
  CompilerRecorders hooks;
  std::string userData;  // the sandbox's user data folder
  TSystemTools tools;
  static std::string Read(const std::string& path) { return Sandbox::Read(path); }
};

}  // namespace vrntest
