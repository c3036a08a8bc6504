// Starting and waiting for other programs. A program is always started with its arguments
// as separate argv elements and no shell, so nothing in an argument can change the command.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace plat {

struct SpawnRequest {
  std::string program;            // a path, or a bare name looked up on PATH
  std::vector<std::string> args;  // argv[1..]; argv[0] is the program
  std::string workingFolder;      // the child's current folder; "" keeps ours
  bool ownProcessGroup = false;   // the child leads a process group of its own
  bool nullInput = false;         // the child reads its standard input from /dev/null
};

// Starts the program. Answers its process id, or -1 with `error` set to the errno value
// (ENOENT for a missing program, ENOENT/ENOTDIR for a missing working folder, EACCES...).
pid_t Spawn(const SpawnRequest& request, int& error);
// Starts the program and lets a background reaper collect it: nobody waits for it.
pid_t SpawnDetached(const SpawnRequest& request, int& error);

// Waits without a time limit. Answers the exit code (128 + signal for a killed child), or
// -1 with errno set when pid is not a child that can be waited for.
int Wait(pid_t pid);
// Waits at most timeoutMs (negative: no limit). 1 the child ended (exitCode set), 0 still
// running, -1 error (errno set). A child already collected by an earlier wait answers 1
// again with the same code.
int WaitFor(pid_t pid, long timeoutMs, int& exitCode);

// Kills the process group the child leads (SIGKILL) and collects the child. False when pid is
// no child of ours.
bool KillGroup(pid_t pid);

// The program and its arguments as one line for a log, each element quoted where a shell
// would need it, so that the elements can be told apart.
std::string ArgvForDisplay(const std::string& program, const std::vector<std::string>& args);

}  // namespace plat
