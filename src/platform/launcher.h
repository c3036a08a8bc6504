// Starting a document's program or a program named by a link: always an argument vector
// (argv[0] the program, "xdg-open" for a document), never a shell or a command line, so
// nothing in a name can change what runs.
#pragma once

#include <string>
#include <vector>

namespace plat {

class Launcher {
 public:
  virtual ~Launcher() = default;
  // argv[0] is a path or a bare name looked up on PATH. True when the program started.
  virtual bool Run(const std::vector<std::string>& argv) = 0;
};

// Starts the program detached through posix_spawn; the shell installs it.
class SpawnLauncher final : public Launcher {
 public:
  bool Run(const std::vector<std::string>& argv) override;
};

// The installed launcher; never null. The default starts nothing: it logs to stderr and
// answers false.
Launcher*& launcher();
void ResetLauncher();

}  // namespace plat
