// The test files of one folder of tests/ are linked into one program (tests/support/main/),
// and CTest runs it once per file with --vrn-test-file=<that file>, so each file still runs in
// a process of its own. A file whose tests need more than a bare process says so once:
//
//   VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
//   VRN_TEST_MAIN({.app = vrntest::TestApp::Gui, .afterApp = [] { plat::InstallQtClipboard(); }});
//
// app: the Qt application object made before the tests run; beforeApp: what runs before it
// (the environment the application must not see); afterApp: what runs once it exists; child:
// a run of this program that a test started as a helper process (return its exit code, or -1
// when the arguments are not such a run), tried for every file before anything else.
#pragma once

namespace vrntest {

enum class TestApp { None, Core, Gui };

struct TestFileMain {
  TestApp app = TestApp::None;
  void (*beforeApp)() = nullptr;
  void (*afterApp)() = nullptr;
  int (*child)(int argc, char** argv) = nullptr;
};

bool RegisterTestFileMain(const char* file, const TestFileMain& main);

}  // namespace vrntest

#define VRN_TEST_MAIN(...)                                         \
  namespace {                                                      \
  [[maybe_unused]] const bool vrnTestFileMainRegistered =          \
      ::vrntest::RegisterTestFileMain(__FILE__, ::vrntest::TestFileMain __VA_ARGS__); \
  }
