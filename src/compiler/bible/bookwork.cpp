#include "compiler/bible/bookwork.h"

#include <algorithm>
#include <cstdlib>

#include "compiler/bible/refs.h"
#include "compiler/driver/syslog.h"
#include "compiler/driver/systemtools.h"
#include "compiler/driver/toolhooks.h"
#include "engine/versions/fontcontrol.h"
#include "engine/versions/versification.h"
#include "platform/files.h"

namespace compiler {

namespace {

int gThreadSetting = 0;
thread_local TBookRun* tCurrentRun = nullptr;

int MachineThreads() {
  if (const char* v = std::getenv("VRN_BUILD_THREADS"); v != nullptr && *v != '\0') {
    char* end = nullptr;
    const long n = std::strtol(v, &end, 10);
    if (end != nullptr && *end == '\0' && n >= 1) return static_cast<int>(std::min<long>(n, 8));
  }
  const unsigned hardware = std::thread::hardware_concurrency();
  return static_cast<int>(std::clamp<unsigned>(hardware, 1, 8));
}

}  // namespace

int BuildThreads() { return gThreadSetting > 0 ? std::min(gThreadSetting, 8) : MachineThreads(); }
void SetBuildThreads(int threads) { gThreadSetting = std::max(threads, 0); }
std::size_t BooksInFlight() { return 2 * static_cast<std::size_t>(BuildThreads()); }

// ---- One task's run -------------------------------------------------------------------------

TBookRun::TBookRun() : direct_(true) {
  if (const TSystemTools* st = gSystemTools) {
    SourceFileName = st->SourceFileName;
    LineNumber = st->LineNumber;
    VerseLine = st->VerseLine;
    CurrentVerse = st->CurrentVerse;
  }
}

TBookRun::TBookRun(const std::atomic<bool>* stop) : direct_(false), stop_(stop) {}

TBookRun::~TBookRun() {
  if (direct_) WriteBack();
}

void TBookRun::Log(const std::string& message, int severity) {
  if (direct_) {
    SysLog(message, severity);
    return;
  }
  lines_.push_back({0, severity, 0, 0, message});
}

void TBookRun::Status(const std::string& text) {
  if (direct_) {
    SysStatus(text);
    return;
  }
  lines_.push_back({1, 0, 0, 0, text});
}

void TBookRun::EditError(std::int32_t number, std::int32_t line, const std::string& message) {
  if (direct_) {
    AddEditError(number, line, message);
    return;
  }
  lines_.push_back({2, 0, number, line, message});
}

void TBookRun::Cancel() {
  if (direct_) {
    if (gSystemTools != nullptr) gSystemTools->Cancelled = true;
    return;
  }
  cancel_ = true;
}

void TBookRun::Pump() {
  if (direct_) toolHooks().messagePump->Pump();
}

bool TBookRun::Stopped() const {
  if (direct_) return gSystemTools != nullptr && gSystemTools->Cancelled;
  return stop_ != nullptr && stop_->load(std::memory_order_relaxed);
}

void TBookRun::StartFile(const std::string& sourceFileName) {
  SourceFileName = sourceFileName;
  LineNumber = 0;
  fileSet_ = true;
}
void TBookRun::SetVerseLine(std::int32_t line) {
  VerseLine = line;
  verseLineSet_ = true;
}
void TBookRun::SetCurrentVerse(std::int32_t verse) {
  CurrentVerse = verse;
  verseSet_ = true;
}

void TBookRun::WriteBack() {
  TSystemTools* st = gSystemTools;
  if (st == nullptr) return;
  st->ErrorCount += Errors;
  st->TotalRecordCount += TotalRecords;
  st->WordRecordCount += WordRecords;
  st->HotRecordCount += HotRecords;
  Errors = TotalRecords = WordRecords = HotRecords = 0;
  // A direct run started from the state's own positions: all of them are current.
  if (direct_ || fileSet_) {
    st->SourceFileName = SourceFileName;
    st->LineNumber = LineNumber;
  }
  if (direct_ || verseLineSet_) st->VerseLine = VerseLine;
  if (direct_ || verseSet_) st->CurrentVerse = CurrentVerse;
  if (cancel_) st->Cancelled = true;
}

void TBookRun::Replay() {
  std::vector<Line> lines;
  lines.swap(lines_);
  for (const Line& l : lines) {
    switch (l.kind) {
      case 0: SysLog(l.text, l.severity); break;
      case 1: SysStatus(l.text); break;
      default: AddEditError(l.number, l.line, l.text); break;
    }
  }
  WriteBack();
}

TBookRun* CurrentBookRun() { return tCurrentRun; }
TBookRun* CapturingBookRun() { return tCurrentRun != nullptr && !tCurrentRun->Direct() ? tCurrentRun : nullptr; }

TBookRunScope::TBookRunScope(TBookRun& run) : previous_(tCurrentRun) { tCurrentRun = &run; }
TBookRunScope::~TBookRunScope() { tCurrentRun = previous_; }

// ---- Workers --------------------------------------------------------------------------------

TBookQueue::TBookQueue(std::size_t count, int threads, std::size_t window,
                       std::function<bool(std::size_t, TBookRun&)> work)
    : work_(std::move(work)), slots_(count), window_(std::max<std::size_t>(window, 1)) {
  // Made here, before any worker reads them: the character tables of the module being
  // compiled, the built-in versifications and the reference interface.
  TFontControl* tables = GetTranslateTable(12, -1, 1);
  BuiltInVersification(0);
  references();
  const bool deferSync = plat::DeferredSync::Active();
  threads_.reserve(static_cast<std::size_t>(threads));
  try {
    for (int t = 0; t < threads; ++t)
      threads_.emplace_back([this, tables, deferSync] {
        const TTranslateTablePin pin(tables);
        Worker(deferSync);
      });
  } catch (...) {
    Stop();
    throw;
  }
}

TBookQueue::~TBookQueue() { Stop(); }

void TBookQueue::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_.store(true);
  }
  changed_.notify_all();
  for (std::thread& t : threads_)
    if (t.joinable()) t.join();
  threads_.clear();
}

void TBookQueue::Worker(bool deferSync) {
  std::unique_ptr<plat::DeferredSync> deferred;
  if (deferSync) deferred = std::make_unique<plat::DeferredSync>();
  for (;;) {
    std::size_t n;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [this] { return stop_.load() || next_ >= slots_.size() || next_ < taken_ + window_; });
      if (stop_.load() || next_ >= slots_.size()) return;
      n = next_++;
    }
    auto run = std::make_unique<TBookRun>(&stop_);
    bool ok = false;
    std::exception_ptr error;
    try {
      TBookRunScope scope(*run);
      ok = work_(n, *run);
    } catch (...) {
      error = std::current_exception();
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      Slot& slot = slots_[n];
      slot.run = std::move(run);
      slot.ok = ok;
      slot.error = error;
      slot.done = true;
    }
    changed_.notify_all();
  }
}

bool TBookQueue::Take(std::size_t n) {
  std::unique_ptr<TBookRun> run;
  bool ok;
  std::exception_ptr error;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this, n] { return slots_[n].done; });
    Slot& slot = slots_[n];
    run = std::move(slot.run);
    ok = slot.ok;
    error = slot.error;
    slot = Slot();
    taken_ = n + 1;
  }
  changed_.notify_all();
  run->Replay();
  if (error) {
    Stop();
    std::rethrow_exception(error);
  }
  return ok;
}

}  // namespace compiler
