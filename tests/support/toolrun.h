// Running a built program as it is run from a shell (argument vector, no shell), and images of
// folder trees for before-and-after comparisons.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/sandbox.h"

extern char** environ;

namespace vrntest {

// Runs argv[0] (searched in PATH when it has no '/') with its standard output (and with
// withErrors its standard error too) into outFile; its exit code, or -1 when it could not be
// started or did not exit.
inline int RunWithOutput(const std::vector<std::string>& argv, const std::string& outFile, bool withErrors = false) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (withErrors) posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Every file of a tree with its content, and its folders, by relative path.
inline std::map<std::string, std::string> FileTreeImage(const std::string& root) {
  std::map<std::string, std::string> image;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root))
    image[std::filesystem::relative(e.path(), root).string()] =
        e.is_regular_file() ? Sandbox::Read(e.path().string()) : "folder";
  return image;
}

}  // namespace vrntest
