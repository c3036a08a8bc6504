// The command sweep's one table of commands not built yet: each writes "<handler>: not
// available in this build" to the start-up log and opens nothing. The sweep fails on a
// command that says so and is not listed, and on a listed command that no longer says so:
// the change that builds one deletes its line.
#pragma once

#include <set>
#include <string>

namespace vrntest {

inline const std::set<std::string>& NotYetBuilt() {
  static const std::set<std::string> handlers = {
      // Menu commands.
  };
  return handlers;
}

}  // namespace vrntest
