#include "platform/testsandbox.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace plat {

namespace {

std::string Normal(const std::string& path) {
  std::error_code ec;
  std::string p = std::filesystem::absolute(path, ec).lexically_normal().string();
  if (ec) return "";
  // The existing part is taken as the file system has it, links followed.
  std::filesystem::path existing = p, rest;
  while (!existing.empty() && !std::filesystem::exists(existing, ec)) {
    rest = existing.filename() / rest;
    existing = existing.parent_path();
  }
  const std::filesystem::path real = std::filesystem::weakly_canonical(existing, ec);
  if (!ec) p = (rest.empty() ? real : real / rest).lexically_normal().string();
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

}  // namespace

std::string TestSandbox() {
  const char* v = std::getenv("VRN_TEST_SANDBOX");
  if (!v || !*v) return "";
  std::string folder = Normal(v);
  if (folder != "/") folder += '/';
  return folder;
}

bool InsideTestSandbox(const std::string& path) {
  const std::string sandbox = TestSandbox();
  if (sandbox.empty()) return true;
  const std::string p = Normal(path);
  return !p.empty() && (p + "/").compare(0, sandbox.size(), sandbox) == 0;
}

void GuardChange(const std::string& path) {
  if (InsideTestSandbox(path)) return;
  std::fprintf(stderr, "VRN_TEST_SANDBOX: change outside the sandbox refused: %s\n", path.c_str());
  std::fflush(stderr);
  ::_exit(3);
}

}  // namespace plat
