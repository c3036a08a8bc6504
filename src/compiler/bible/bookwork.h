// The per-book work of the build's passes (verse check, tokeniser, text maker) and the work
// file sorts, run a book (or file) per task on worker threads.
//
// Each task writes into a TBookRun of its own: its log and status lines, edit errors,
// counters and the source positions it leaves. The calling thread takes the tasks in order
// and replays each one into the System Tools state exactly where the serial build would have
// done that work, so every file and every log line comes out byte for byte as with one
// thread; a task after one that stops the pass is dropped unseen. Only the calling thread
// logs, pumps messages or reaches a hook. With one thread the tasks run on the calling
// thread in turn, straight into the System Tools state.
#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace compiler {

// Worker threads of a build: the setting, else the machine's hardware threads, 1 to 8.
int BuildThreads();
// 0 puts the machine's count back (tests; the VRN_BUILD_THREADS variable sets the default).
void SetBuildThreads(int threads);
// Books read ahead of the one the calling thread takes: enough to keep the workers busy
// while a long book is taken, few enough to bound the memory their output holds.
std::size_t BooksInFlight();

// What one task does to the System Tools state.
class TBookRun {
 public:
  // On the calling thread: lines go out at once, the positions start from gSystemTools and
  // go back to it (with the counters) when the run ends, however it ends.
  TBookRun();
  // On a worker: everything is kept for Replay; stop is the pool's flag.
  explicit TBookRun(const std::atomic<bool>* stop);
  ~TBookRun();
  TBookRun(const TBookRun&) = delete;
  TBookRun& operator=(const TBookRun&) = delete;

  bool Direct() const { return direct_; }
  // What SysLog, SysStatus and AddEditError do on a worker.
  void Log(const std::string& message, int severity);
  void Status(const std::string& text);
  void EditError(std::int32_t number, std::int32_t line, const std::string& message);
  // Sets Cancelled (FileSort's sequence error).
  void Cancel();
  // Lets pending messages run (the calling thread only).
  void Pump();
  // The run was cancelled (calling thread) or the pool stops (worker).
  bool Stopped() const;

  // Positions, as the serial build leaves them in gSystemTools.
  void StartFile(const std::string& sourceFileName);  // the name, line 0
  void SetVerseLine(std::int32_t line);
  void SetCurrentVerse(std::int32_t verse);
  std::string SourceFileName;
  std::int32_t LineNumber = 0, VerseLine = 0, CurrentVerse = 0;
  // The reference of the tokeniser's current verse or note ("" when none).
  std::string Reference;
  // Added to the System Tools counters.
  std::int32_t Errors = 0, TotalRecords = 0, WordRecords = 0, HotRecords = 0;

  // The calling thread: the kept lines to the log, status line and edit errors in their
  // order, then the counters, positions and a cancel into gSystemTools.
  void Replay();

 private:
  void WriteBack();
  struct Line {
    int kind;  // 0 log, 1 status, 2 edit error
    int severity;
    std::int32_t number, line;
    std::string text;
  };
  std::vector<Line> lines_;
  bool direct_;
  bool cancel_ = false;
  bool fileSet_ = false, verseLineSet_ = false, verseSet_ = false;
  const std::atomic<bool>* stop_ = nullptr;
};

// The run of the thread's current task; null outside tasks.
TBookRun* CurrentBookRun();
// A worker's run, where SysLog, SysStatus and AddEditError put their lines; null elsewhere.
TBookRun* CapturingBookRun();

class TBookRunScope {
 public:
  explicit TBookRunScope(TBookRun& run);
  ~TBookRunScope();
  TBookRunScope(const TBookRunScope&) = delete;
  TBookRunScope& operator=(const TBookRunScope&) = delete;

 private:
  TBookRun* previous_;
};

// Worker threads that run work(task, run) for tasks 0 to count - 1 ahead of the calling
// thread, at most window tasks beyond the last one taken. Workers read the compiled
// module's character tables through a pin of their own and keep the caller's deferred
// syncing.
class TBookQueue {
 public:
  TBookQueue(std::size_t count, int threads, std::size_t window, std::function<bool(std::size_t, TBookRun&)> work);
  ~TBookQueue();  // stops and joins
  TBookQueue(const TBookQueue&) = delete;
  TBookQueue& operator=(const TBookQueue&) = delete;

  // Waits for task n (taken in order), replays its run and answers its result; rethrows
  // what the task threw, after its lines.
  bool Take(std::size_t n);
  // Workers end after their current task; later tasks never start.
  void Stop();

 private:
  struct Slot {
    std::unique_ptr<TBookRun> run;
    bool done = false, ok = false;
    std::exception_ptr error;
  };
  void Worker(bool deferSync);

  std::function<bool(std::size_t, TBookRun&)> work_;
  std::vector<Slot> slots_;
  std::size_t window_, next_ = 0, taken_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::thread> threads_;
};

// Runs the tasks of a pass in order as the serial build does: before(n) on the calling
// thread (false ends the pass before task n: a cancel), the task, after(n, output, ok) on
// the calling thread (false ends the pass after it). With parallel and more than one thread
// work(n, run, output) runs ahead on workers, output being the task's own.
template <class Output>
void RunBooks(std::size_t count, bool parallel, std::size_t window,
              const std::function<bool(std::size_t, TBookRun&, Output&)>& work,
              const std::function<bool(std::size_t)>& before,
              const std::function<bool(std::size_t, Output&, bool)>& after) {
  const std::size_t threads =
      parallel ? std::min({static_cast<std::size_t>(BuildThreads()), count, std::max<std::size_t>(window, 1)}) : 1;
  if (threads <= 1) {
    for (std::size_t n = 0; n < count; ++n) {
      if (!before(n)) return;
      Output output{};
      bool ok;
      {
        TBookRun run;
        TBookRunScope scope(run);
        ok = work(n, run, output);
      }
      if (!after(n, output, ok)) return;
    }
    return;
  }
  std::vector<Output> outputs(count);
  TBookQueue queue(count, static_cast<int>(threads), window,
                   [&](std::size_t n, TBookRun& run) { return work(n, run, outputs[n]); });
  for (std::size_t n = 0; n < count; ++n) {
    if (!before(n)) return;
    const bool ok = queue.Take(n);
    const bool go = after(n, outputs[n], ok);
    outputs[n] = Output{};
    if (!go) return;
  }
}

}  // namespace compiler
