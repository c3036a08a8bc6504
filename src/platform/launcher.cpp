#include "platform/launcher.h"

#include <cstdio>

#include "platform/process.h"

namespace plat {
namespace {

class DefaultLauncher final : public Launcher {
 public:
  bool Run(const std::vector<std::string>& argv) override {
    std::fprintf(stderr, "[launch] %s\n",
                 argv.empty() ? "" : ArgvForDisplay(argv[0], {argv.begin() + 1, argv.end()}).c_str());
    return false;
  }
};

DefaultLauncher gDefaultLauncher;

}  // namespace

bool SpawnLauncher::Run(const std::vector<std::string>& argv) {
  if (argv.empty() || argv[0].empty()) return false;
  SpawnRequest request;
  request.program = argv[0];
  request.args.assign(argv.begin() + 1, argv.end());
  int error = 0;
  return SpawnDetached(request, error) > 0;
}

Launcher*& launcher() {
  static Launcher* slot = &gDefaultLauncher;
  return slot;
}

void ResetLauncher() { launcher() = &gDefaultLauncher; }

}  // namespace plat
