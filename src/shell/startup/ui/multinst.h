// One copy of the program per user data folder. The first instance holds an exclusive lock on
// a file of the user's runtime folder for its life and listens on a local socket beside it;
// a second instance finds the file locked, sends the one fixed signal and ends without a
// window. Both names come from a hash of the instance name ("Vorlan Bible" + the user data
// folder), so two users (two user data folders) run side by side.
#pragma once

#include <functional>
#include <memory>
#include <string>

class TInstanceListener;

// Unreachable: another process holds the lock and does not answer.
enum class InstanceRole { First, Second, Unguarded, Unreachable };

class SingleInstance {
 public:
  SingleInstance();
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // First: the lock is held (the lock file names this process) and the signal handler
  // listens (onSignal runs on the GUI thread for each signal from a process of the same
  // user). Second: the running instance was sent the signal. Unguarded: the runtime folder or
  // the lock could not be had, or the listener could not be set up (the lock is then given
  // up, so that a later start can guard); error bits set. Unreachable: the lock is held by a
  // running process that does not answer. A lock whose holder is gone is taken over.
  InstanceRole Start(const std::string& instanceName, std::function<void()> onSignal);
  // Why the last Start did not guard, for the log; empty when it did.
  const std::string& Problem() const { return problem_; }
  void Stop();
  int ErrorBits() const { return errors_; }
  const std::string& LockPath() const { return lockPath_; }
  const std::string& SocketPath() const { return socketPath_; }

 private:
  InstanceRole Guard(const std::function<void()>& onSignal, bool takeOver);
  int lockFd_ = -1;
  int errors_ = 0;
  std::string problem_;
  std::string lockPath_, socketPath_;
  std::unique_ptr<TInstanceListener> server_;
};

// The runtime folder of the guard: $XDG_RUNTIME_DIR/vorlan-bible/, made 0700 and checked to be
// the user's own; empty when it cannot be had.
std::string InstanceFolder();
// A stable hexadecimal hash of the instance name, used for the file names.
std::string InstanceKey(const std::string& instanceName);
// "Vorlan Bible" immediately followed by the user data folder.
std::string InstanceName();
// The signal a second instance sends, and the running instance's answer to each one it takes.
extern const char kInstanceSignal[];
extern const char kInstanceAcknowledgement[];

// The program's guard: InitialMultInst after InitialVRN, FinalizeMultInst after the loop.
// The first instance restores, raises and activates the window found by activate, then runs
// signal (the main window's SignalMultiInstance). A start that cannot reach the running
// instance says so in a box and the start-up log; one that cannot guard logs why.
InstanceRole InitialMultInst(std::function<void()> onSignal);
void FinalizeMultInst();
