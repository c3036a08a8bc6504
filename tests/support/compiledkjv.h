// The KJV compiled once under <build>/tests/<name>-kjv/ for the whole-program tests, shared by
// the tests of a process; a failure is reported to the running test and gives "".
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/programrun.h"

namespace vrntest {

inline const std::string& CompiledKjvNamed(const std::string& name) {
  static std::map<std::string, std::string> folders;
  std::string& folder = folders[name];
  if (folder.empty()) {
    std::string failure;
    folder = CompileKjvOnce(name, failure);
    if (!failure.empty()) ADD_FAILURE() << failure;
  }
  return folder;
}

}  // namespace vrntest
