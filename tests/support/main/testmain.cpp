// The main() of a folder's test program: it runs the tests of one source file
// (--vrn-test-file=<its path below tests/>, as CTest starts it), or those a --gtest_filter picks (as a test that
// starts its own program again does), with the Qt application and set-up those files declare
// (support/testmain.h). Two files that register one test name, a test defined outside a test
// source file, or a file without tests stop the run: each would run the wrong tests silently.
#include <QApplication>
#include <QCoreApplication>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "support/testmain.h"

namespace {

std::map<std::string, vrntest::TestFileMain>& Registry() {
  static std::map<std::string, vrntest::TestFileMain> registry;
  return registry;
}

// gtest's pattern rules: '*' any run, '?' one character.
bool Glob(const char* p, const char* s) {
  for (; *p; ++p, ++s) {
    if (*p == '*') {
      for (const char* t = s;; ++t) {
        if (Glob(p + 1, t)) return true;
        if (!*t) return false;
      }
    }
    if (!*s || (*p != '?' && *p != *s)) return false;
  }
  return !*s;
}

bool AnyOf(const std::string& patterns, const std::string& name) {
  std::size_t start = 0;
  while (start <= patterns.size()) {
    const std::size_t end = std::min(patterns.find(':', start), patterns.size());
    if (Glob(patterns.substr(start, end - start).c_str(), name.c_str())) return true;
    start = end + 1;
  }
  return false;
}

// gtest's filter: POSITIVE[-NEGATIVE], an empty positive part matching every name.
bool MatchesFilter(const std::string& filter, const std::string& name) {
  const std::size_t dash = filter.find('-');
  std::string positive = filter.substr(0, dash);
  const std::string negative = dash == std::string::npos ? "" : filter.substr(dash + 1);
  if (positive.empty()) positive = "*";
  return AnyOf(positive, name) && !(dash != std::string::npos && AnyOf(negative, name));
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

int Fail(const std::string& what) {
  std::fprintf(stderr, "test program: %s\n", what.c_str());
  return 1;
}

}  // namespace

bool vrntest::RegisterTestFileMain(const char* file, const TestFileMain& main) {
  Registry()[file] = main;
  return true;
}

int main(int argc, char** argv) {
  for (const auto& [file, m] : Registry())
    if (m.child)
      if (const int code = m.child(argc, argv); code >= 0) return code;

  std::string only;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    static const char kFile[] = "--vrn-test-file=";
    if (std::strncmp(argv[i], kFile, sizeof kFile - 1) == 0)
      only = argv[i] + sizeof kFile - 1;
    else
      argv[kept++] = argv[i];
  }
  argc = kept;
  argv[argc] = nullptr;
  ::testing::InitGoogleTest(&argc, argv);
  const std::string userFilter = GTEST_FLAG_GET(filter);

  // Every test with its file; a name registered twice would run twice under one filter.
  std::map<std::string, std::string> fileOf;
  std::map<std::string, std::vector<std::string>> testsOf;
  ::testing::UnitTest* unit = ::testing::UnitTest::GetInstance();
  for (int i = 0; i < unit->total_test_suite_count(); ++i) {
    const ::testing::TestSuite* suite = unit->GetTestSuite(i);
    for (int j = 0; j < suite->total_test_count(); ++j) {
      const ::testing::TestInfo* t = suite->GetTestInfo(j);
      const std::string name = std::string(suite->name()) + "." + t->name();
      const std::string file = t->file();
      if (!EndsWith(file, ".cpp")) return Fail(name + " is defined in " + file + ", not in a test source file");
      if (const auto [it, fresh] = fileOf.emplace(name, file); !fresh && it->second != file)
        return Fail(name + " is registered by both " + it->second + " and " + file);
      testsOf[file].push_back(name);
    }
  }

  // A file's tests carry the path the compiler was given (absolute, or relative where a
  // compiler cache rewrote it), so the named file is matched as the end of that path.
  std::set<std::string> files;
  if (!only.empty()) {
    for (const auto& [file, names] : testsOf)
      if (file == only || EndsWith(file, "/" + only)) files.insert(file);
    if (files.size() != 1) return Fail(std::to_string(files.size()) + " registered test files match " + only);
  } else {
    for (const auto& [name, file] : fileOf)
      if (MatchesFilter(userFilter, name)) files.insert(file);
  }
  std::string filter;
  for (const std::string& file : files)
    for (const std::string& name : testsOf[file])
      if (MatchesFilter(userFilter, name)) filter += (filter.empty() ? "" : ":") + name;
  GTEST_FLAG_SET(filter, filter.empty() ? "-*" : filter);

  vrntest::TestApp app = vrntest::TestApp::None;
  for (const std::string& file : files)
    if (const auto it = Registry().find(file); it != Registry().end()) {
      if (it->second.beforeApp) it->second.beforeApp();
      if (it->second.app > app) app = it->second.app;
    }
  static int appArgc;
  appArgc = argc;
  std::unique_ptr<QCoreApplication> application;
  if (app == vrntest::TestApp::Gui)
    application = std::make_unique<QApplication>(appArgc, argv);
  else if (app == vrntest::TestApp::Core)
    application = std::make_unique<QCoreApplication>(appArgc, argv);
  for (const std::string& file : files)
    if (const auto it = Registry().find(file); it != Registry().end() && it->second.afterApp) it->second.afterApp();
  const int code = RUN_ALL_TESTS();
  application.reset();
  return code;
}
