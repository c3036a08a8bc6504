// bench_gui_latency: the jobs a user times, in the real program. Stages a sandbox as the
// integration tests do (HOME and XDG of its own, a copy of the staged program folder with the
// KJV our tools compile), starts Vrn in a desktop session (Xvfb with openbox) and offscreen,
// and reads the program's VRN_TEST_TIMING lines: no sleeps time anything. Prints the table of
// medians. Usage: bench_gui_latency [--runs N] [--platform xcb|offscreen|both] [--keep]
// [--repeat K] (the passage and search cycles K times in each run, for a profile's samples)
// [--profile <folder>] (the start and cycle runs recorded by perf record -g there; their figures
// then include perf's own cost), or --wrap "<command>" (those runs under that command, each "%run"
// in it replaced by the run's name; the program must be its descendant).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/vrntypes.h"
#include "support/kjvmodules.h"
#include "support/programrun.h"
#include "support/sandbox.h"
#include "support/xsession.h"

namespace {

namespace fs = std::filesystem;

long long MonotonicMicros() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

// A failure ends the bench through main, so the sandbox goes and no program is left running.
struct TFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};
[[noreturn]] void Fail(const std::string& what) { throw TFailure(what); }

// One start of the program with its stderr on a pipe, read line by line as it comes.
class Program {
 public:
  Program(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& log)
      : log_(log, std::ios::binary) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) Fail("pipe");
    argv0_ = argv.front();
    argv_last_ = argv.back();
    std::vector<std::string> a = argv, e = env;
    std::vector<char*> args, envp;
    for (auto& s : a) args.push_back(s.data());
    args.push_back(nullptr);
    for (auto& s : e) envp.push_back(s.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr, 0);
    start_ = MonotonicMicros();
    if (posix_spawnp(&pid_, args[0], &actions, &attr, args.data(), envp.data()) != 0) Fail("cannot start " + argv[0]);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    fd_ = fds[0];
  }
  ~Program() {
    if (!reaped_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (fd_ >= 0) ::close(fd_);
  }

  pid_t pid() const { return pid_; }
  long long start() const { return start_; }

  // The next line; false at the end of the output. A program silent for 120 s has hung.
  bool Next(std::string& line) {
    for (;;) {
      if (const std::size_t nl = buffer_.find('\n'); nl != std::string::npos) {
        line = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        log_ << line << std::endl;
        return true;
      }
      if (fd_ < 0) return false;
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 120000) <= 0) Fail("the program said nothing for 120 s (pid " + std::to_string(pid_) + ")");
      char chunk[4096];
      const ssize_t n = ::read(fd_, chunk, sizeof chunk);
      if (n <= 0) {
        ::close(fd_);
        fd_ = -1;
        if (!buffer_.empty()) buffer_ += '\n';
        continue;
      }
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
  }

  // Reads until a line beginning with prefix; every line read is kept in lines().
  bool ReadUntil(const std::string& prefix) {
    for (std::string line; Next(line);) {
      lines_.push_back(line);
      if (line.rfind(prefix, 0) == 0) return true;
    }
    return false;
  }
  const std::vector<std::string>& lines() const { return lines_; }

  // Peak resident size in KiB (VmHWM).
  long PeakKiB() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(in, line);)
      if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
  }

  // SIGTERM ends the program in order (below perf when it runs under it); the exit code.
  int Stop() {
    const pid_t program = argv0_ != argv_last_ ? vrntest::Descendant(pid_, fs::canonical(argv_last_).string()) : pid_;
    ::kill(program > 0 ? program : pid_, SIGTERM);
    for (std::string line; Next(line);) lines_.push_back(line);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    reaped_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

 private:
  pid_t pid_ = -1;
  std::string argv0_, argv_last_;
  int fd_ = -1;
  bool reaped_ = false;
  long long start_ = 0;
  std::string buffer_;
  std::vector<std::string> lines_;
  std::ofstream log_;
};

// "VRN_TEST_TIMING: <event> <since start> <monotonic>"
struct TEvent {
  std::string name;
  long long monotonic = 0;
  long long cpu = 0;  // the main thread's processor time
};
bool ParseTiming(const std::string& line, TEvent& e) {
  const std::string tag = "VRN_TEST_TIMING: ";
  if (line.rfind(tag, 0) != 0) return false;
  std::istringstream in(line.substr(tag.size()));
  long long since = 0;
  return static_cast<bool>(in >> e.name >> since >> e.monotonic >> e.cpu);
}

// A step's timing events: those after "step:<n>" up to its "VRN_TEST_STEP: end" line.
std::vector<std::vector<TEvent>> StepEvents(const std::vector<std::string>& lines) {
  std::vector<std::vector<TEvent>> steps;
  bool open = false;
  for (const std::string& line : lines) {
    TEvent e;
    if (ParseTiming(line, e)) {
      if (e.name.rfind("step:", 0) == 0) {
        steps.emplace_back();
        open = true;
      }
      if (open) steps.back().push_back(e);
    } else if (line.rfind("VRN_TEST_STEP: end", 0) == 0) {
      open = false;
    }
  }
  return steps;
}

// Milliseconds from the first event starting `from` to the nth later one starting `to`, on
// the wall clock or (cpu) of the main thread's processor time; -1 when either is missing.
double Between(const std::vector<TEvent>& events, const std::string& from, const std::string& to, int nth = 1,
               bool cpu = false) {
  const TEvent* a = nullptr;
  for (const TEvent& e : events) {
    if (!a) {
      if (e.name.rfind(from, 0) == 0) a = &e;
    } else if (e.name.rfind(to, 0) == 0 && --nth == 0) {
      return ((cpu ? e.cpu - a->cpu : e.monotonic - a->monotonic)) / 1000.0;
    }
  }
  return -1;
}

// The same to the last event starting `to` (a window painted again once its text was complete).
double BetweenLast(const std::vector<TEvent>& events, const std::string& from, const std::string& to, bool cpu = false) {
  double last = -1;
  for (int nth = 1;; ++nth) {
    const double ms = Between(events, from, to, nth, cpu);
    if (ms < 0) return last;
    last = ms;
  }
}

double Median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct TFigures {
  std::vector<double> warmReady, warmMapped, firstReady, passage, search, searchWhole, scroll, desktop, peakMB;
  // The same on the main thread's processor time (the start's from the process's creation).
  std::vector<double> firstSearch, firstSearchMade;
  std::vector<double> warmReadyCpu, firstReadyCpu, passageCpu, searchCpu, searchWholeCpu, desktopCpu, firstSearchCpu;
  std::vector<std::string> notes;
};

// A six-window desktop of the KJV: the first three windows of the sweep's every-kind desktop
// (a passage, a search result, cross references), twice, the second three lower and later.
std::string SixWindowDesktop() {
  std::ifstream in(std::string(VRN_TEST_DATA_DIR) + "/desktops/AllKinds.Usr", std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  std::string head, windows;
  std::size_t i = 0;
  for (; i < lines.size() && lines[i].rfind("[MdiChild Form]", 0) != 0; ++i)
    head += (lines[i] == "DeskTop=AllKinds" ? std::string("DeskTop=SixWindows") : lines[i]) + "\r\n";
  int ended = 0;
  for (; i < lines.size() && ended < 3; ++i) {
    windows += lines[i] + "\r\n";
    if (lines[i] == "[MdiChild End]") ++ended;
  }
  if (ended < 3) Fail("tests/data/desktops/AllKinds.Usr: fewer than three windows");
  std::string second;
  std::istringstream again(windows);
  for (std::string line; std::getline(again, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    for (const char* key : {"Top=", "NormalTop="})
      if (line.rfind(key, 0) == 0) line = key + std::to_string(std::atoi(line.c_str() + std::strlen(key)) + 290);
    if (line == "NoteNmbr=26137") line = "NoteNmbr=28056";
    second += line + "\r\n";
  }
  return head + windows + second;
}

class Bench {
 public:
  Bench(int runs, int repeat, std::string profile, std::string wrap)
      : runs_(runs), repeat_(repeat), profile_(std::move(profile)), wrap_(std::move(wrap)) {}

  void Stage() {
    const vrntest::KjvModule m = vrntest::BuildKjv(vrntest::KjvPlacesOfThisBuild(), box_.root() + "kjv/", "kjv.tsv", "KJV", false);
    if (!m.failure.empty()) Fail("KJV: " + m.failure);
    kjv_ = m.folder;
  }

  void Measure(const std::string& platform, TFigures& f) {
    vrntest::TXSession session;
    std::vector<std::string> platformEnv = {"QT_QPA_PLATFORM=offscreen"};
    if (platform == "xcb") {
      if (const std::string failed = session.Start(box_.root()); !failed.empty()) Fail("desktop session: " + failed);
      platformEnv = {"DISPLAY=" + session.display(), "QT_QPA_PLATFORM=xcb"};
    }
    const std::string home = box_.root() + "home";
    // First starts: a fresh user and a fresh program folder each; the two first-start boxes
    // answered by the hooks at once.
    for (int r = 0; r < runs_; ++r) {
      const std::string program = FreshProgram(platform + "-first" + std::to_string(r));
      Program p(Argv(program, platform + "-first" + std::to_string(r)), Env(platformEnv), Log(platform + "-first" + std::to_string(r)));
      if (!p.ReadUntil("VRN_TEST_TIMING: ready")) Fail("first start did not get ready: " + Log(platform + "-first" + std::to_string(r)));
      f.firstReady.push_back(Since(p, "ready"));
      f.firstReadyCpu.push_back(Cpu(p, "ready"));
      if (const int rc = p.Stop(); rc != 0) Fail("first start ended with " + std::to_string(rc));
    }
    // Warm starts: the last first start's user, from its saved desktop.
    const std::string program = FreshProgram(platform + "-warm");
    {
      Program p({program + "Vrn"}, Env(platformEnv), Log(platform + "-warm-setup"));
      if (!p.ReadUntil("VRN_TEST_TIMING: ready")) Fail("the warm start's first start did not get ready");
      p.Stop();
    }
    for (int r = 0; r < runs_; ++r) {
      Program p(Argv(program, platform + "-warm" + std::to_string(r)), Env(platformEnv), Log(platform + "-warm" + std::to_string(r)));
      if (!p.ReadUntil("VRN_TEST_TIMING: ready")) Fail("warm start did not get ready");
      f.warmReady.push_back(Since(p, "ready"));
      f.warmReadyCpu.push_back(Cpu(p, "ready"));
      f.warmMapped.push_back(Since(p, "mapped"));
      p.Stop();
    }
    // Passage and search cycles, targets alternating; the peak after 7 and 7.
    const std::vector<std::string> passages = {"John 3",    "Romans 8", "Psalm 23", "Genesis 1",
                                               "Matthew 5", "Isaiah 53", "Hebrews 11"};
    const std::vector<std::string> searches = {"faith & love", "grace & truth", "hope & charity", "faith & love",
                                               "peace & joy",  "mercy & judgment", "faith & love"};
    for (int r = 0; r < runs_; ++r) {
      std::string steps;
      for (int k = 0; k < repeat_; ++k) {
        for (const std::string& p : passages) steps += std::to_string(miViewPassage) + " type=" + p + "\n";
        for (const std::string& s : searches) steps += std::to_string(miSearchForWord) + " type=" + s + "\n";
      }
      const std::string run = platform + "-cycles" + std::to_string(r);
      Program p(Argv(program, run), Env(platformEnv, StepsFile("cycles", steps)), Log(run));
      if (!p.ReadUntil("VRN_TEST_STEPS: done")) Fail("the cycles did not finish: " + Log(run));
      f.peakMB.push_back(p.PeakKiB() / 1024.0);
      const auto events = StepEvents(p.lines());
      for (std::size_t n = 0; n < events.size(); ++n) {
        const std::size_t i = n % (passages.size() + searches.size());
        if (i < passages.size()) {
          Take(f.passage, Between(events[n], "key:", "painted:ctVSN"), "passage " + passages[i], f);
          Take(f.passageCpu, Between(events[n], "key:", "painted:ctVSN", 1, true), "passage " + passages[i], f);
        } else if (searches[i - passages.size()] == "faith & love") {
          Take(f.search, Between(events[n], "key:", "painted:ctSCH"), "search", f);
          Take(f.searchCpu, Between(events[n], "key:", "painted:ctSCH", 1, true), "search", f);
          Take(f.searchWhole, BetweenLast(events[n], "key:", "painted:ctSCH"), "search", f);
          Take(f.searchWholeCpu, BetweenLast(events[n], "key:", "painted:ctSCH", true), "search", f);
        }
      }
      p.Stop();
    }
    // Scroll keys in the passage window the steps open and keep, and six-window desktop loads.
    fs::create_directories(home + "/Documents/vrn/Desktops");
    std::ofstream(home + "/Documents/vrn/Desktops/SixWindows.Usr", std::ios::binary) << SixWindowDesktop();
    for (int r = 0; r < runs_; ++r) {
      std::string steps = std::to_string(miViewPassage) + " type=Psalm 119 keep\n";
      for (int k = 0; k < 6; ++k) steps += std::string("key:") + (k % 3 == 2 ? "PgUp" : "PgDown") + "\n";
      Program p({program + "Vrn"}, Env(platformEnv, StepsFile("scroll", steps)), Log(platform + "-scroll" + std::to_string(r)));
      if (!p.ReadUntil("VRN_TEST_STEPS: done")) Fail("the scroll steps did not finish");
      const auto events = StepEvents(p.lines());
      for (std::size_t i = 1; i < events.size(); ++i) Take(f.scroll, Between(events[i], "key:", "repainted:"), "scroll", f);
      p.Stop();
    }
    for (int r = 0; r < runs_; ++r) {
      Program p({program + "Vrn"}, Env(platformEnv, StepsFile("desktop", "desktop:SixWindows\n")),
                Log(platform + "-desktop" + std::to_string(r)));
      if (!p.ReadUntil("VRN_TEST_STEPS: done")) Fail("the desktop load did not finish");
      const auto events = StepEvents(p.lines());
      if (!events.empty()) {
        Take(f.desktop, Between(events[0], "step:", "painted:", 6), "desktop (six windows painted)", f);
        Take(f.desktopCpu, Between(events[0], "step:", "painted:", 6, true), "desktop (six windows painted)", f);
      }
      p.Stop();
    }
    // The first search of a process, "in the beginning": the first run in this home makes the
    // rows of its common words ("in", "the") and keeps them; the later ones, as a returning
    // user's, read them back.
    const std::string first = StepsFile("firstsearch", std::to_string(miSearchForWord) + " type=in the beginning\n");
    for (int r = 0; r <= runs_; ++r) {
      Program p({program + "Vrn"}, Env(platformEnv, first), Log(platform + "-firstsearch" + std::to_string(r)));
      if (!p.ReadUntil("VRN_TEST_STEPS: done")) Fail("the first search did not finish");
      const auto events = StepEvents(p.lines());
      if (!events.empty()) {
        Take(r == 0 ? f.firstSearchMade : f.firstSearch, BetweenLast(events[0], "key:", "painted:ctSCH"), "first search", f);
        if (r > 0) Take(f.firstSearchCpu, BetweenLast(events[0], "key:", "painted:ctSCH", true), "first search", f);
      }
      p.Stop();
    }
  }

  std::string root() const { return box_.root(); }

 private:
  std::string FreshProgram(const std::string& name) {
    const std::string home = box_.root() + "home";
    std::error_code ec;
    fs::remove_all(home, ec);
    for (const char* d : {"/.config", "/.local/share", "/.cache", "/Documents"}) fs::create_directories(home + d);
    const std::string folder = box_.root() + name + "/";
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
    return vrntest::CopyProgramWithKjv(folder, kjv_);
  }

  // The program, under perf for the start and cycle runs when profiling.
  std::vector<std::string> Argv(const std::string& program, const std::string& run) const {
    if (!wrap_.empty()) {
      std::vector<std::string> argv;
      std::istringstream words(wrap_);
      for (std::string w; words >> w;) {
        for (std::size_t at = w.find("%run"); at != std::string::npos; at = w.find("%run", at + run.size()))
          w.replace(at, 4, run);
        argv.push_back(w);
      }
      argv.push_back(program + "Vrn");
      return argv;
    }
    if (profile_.empty()) return {program + "Vrn"};
    return {"perf", "record", "-q", "-F", "2000", "--call-graph", "dwarf,32768", "-o", profile_ + "/" + run + ".data", "--", program + "Vrn"};
  }

  std::vector<std::string> Env(const std::vector<std::string>& platform, const std::string& steps = "") const {
    std::vector<std::string> env = platform;
    for (const char* e : {"VRN_TEST_TIMING=1", "VRN_TEST_MODAL=enter", "VRN_TEST_SETTLE=0"}) env.push_back(e);
    env.push_back("VRN_TEST_READY_FILE=" + box_.root() + "ready");
    if (!steps.empty()) env.push_back("VRN_TEST_COMMAND=@" + steps);
    return vrntest::ProgramEnvironment(env);
  }

  std::string StepsFile(const std::string& name, const std::string& steps) const {
    const std::string file = box_.root() + name + ".steps";
    std::ofstream(file, std::ios::binary) << steps;
    return file;
  }

  std::string Log(const std::string& name) const { return box_.root() + name + ".stderr.txt"; }

  // Milliseconds from the start (our spawn) to the first event named so.
  static double Since(const Program& p, const std::string& event) {
    for (const std::string& line : p.lines()) {
      TEvent e;
      if (ParseTiming(line, e) && e.name == event) return (e.monotonic - p.start()) / 1000.0;
    }
    return -1;
  }

  static double Cpu(const Program& p, const std::string& event) {
    for (const std::string& line : p.lines()) {
      TEvent e;
      if (ParseTiming(line, e) && e.name == event) return e.cpu / 1000.0;
    }
    return -1;
  }

  static void Take(std::vector<double>& into, double ms, const std::string& what, TFigures& f) {
    if (ms >= 0)
      into.push_back(ms);
    else
      f.notes.push_back(what + ": no paint after the key");
  }

  int runs_;
  int repeat_;
  std::string profile_;  // the start runs recorded by perf into this folder when set
  std::string wrap_;     // or run under this command ("%run" is the run's name)
  vrntest::Sandbox box_;
  std::string kjv_;
};

std::string Ms(double v) {
  if (v < 0) return "-";
  char b[32];
  std::snprintf(b, sizeof b, v < 10 ? "%.2f ms" : "%.1f ms", v);
  return b;
}

// The sandbox goes with the bench; a copy of each start's output and steps stays.
void KeepLogs(const std::string& root) {
  const std::string logs = "/tmp/bench_gui_latency-logs";
  std::error_code ec;
  fs::remove_all(logs, ec);
  fs::create_directories(logs);
  for (const auto& e : fs::directory_iterator(root))
    if (e.path().extension() == ".txt" || e.path().extension() == ".steps") fs::copy_file(e.path(), logs / e.path().filename(), ec);
  std::printf("logs in %s\n", logs.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 7;
  int repeat = 1;
  std::string platforms = "both";
  bool keep = false;
  std::string profile, wrap;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--runs" && i + 1 < argc) {
      runs = std::atoi(argv[++i]);
      if (runs < 1 || runs > 100) Fail("--runs takes 1 to 100");
    } else if (a == "--platform" && i + 1 < argc) {
      platforms = argv[++i];
      if (platforms != "xcb" && platforms != "offscreen" && platforms != "both") Fail("--platform takes xcb, offscreen or both");
    } else if (a == "--profile" && i + 1 < argc) {
      profile = fs::absolute(argv[++i]).string();
      fs::create_directories(profile);
    } else if (a == "--wrap" && i + 1 < argc) {
      wrap = argv[++i];
    } else if (a == "--repeat" && i + 1 < argc) {
      repeat = std::atoi(argv[++i]);
      if (repeat < 1 || repeat > 100) Fail("--repeat takes 1 to 100");
    } else if (a == "--keep") {
      keep = true;
    } else {
      Fail("usage: bench_gui_latency [--runs N] [--platform xcb|offscreen|both] [--repeat K] [--keep] [--profile <folder>] [--wrap <command>]");
    }
  }
  Bench bench(runs, repeat, profile, wrap);
  std::vector<std::string> names;
  if (platforms != "offscreen") names.push_back("xcb");
  if (platforms != "xcb") names.push_back("offscreen");
  std::map<std::string, TFigures> figures;
  try {
    bench.Stage();
  for (const std::string& p : names) bench.Measure(p, figures[p]);
  } catch (const TFailure& failure) {
    std::fprintf(stderr, "bench_gui_latency: %s\n", failure.what());
    if (keep) KeepLogs(bench.root());
    return 1;
  }

  std::printf("medians of %d runs\n\n| job |", runs);
  for (const std::string& p : names) std::printf(" %s |", p == "xcb" ? "Xvfb + openbox" : "offscreen");
  std::printf(" goal |\n|---|");
  for (std::size_t i = 0; i <= names.size(); ++i) std::printf("---|");
  std::printf("\n");
  const auto row = [&](const char* job, std::vector<double> TFigures::*field, const char* goal, const char* unit = "ms") {
    std::printf("| %s |", job);
    for (const std::string& p : names) {
      const double m = Median(figures[p].*field);
      if (std::string(unit) == "MB") {
        char b[32];
        std::snprintf(b, sizeof b, "%.1f MB", m);
        std::printf(" %s |", m < 0 ? "-" : b);
      } else {
        std::printf(" %s |", Ms(m).c_str());
      }
    }
    std::printf(" %s |\n", goal);
  };
  row("warm start to the ready main window (the last desktop shown)", &TFigures::warmReady, "<= 150 ms");
  row("warm start to the main window mapped", &TFigures::warmMapped, "");
  row("first start to ready (the two first-start boxes answered)", &TFigures::firstReady, "<= 400 ms");
  row("open a passage from the Show Passage dialog (Return to text painted)", &TFigures::passage, "<= 10 ms");
  row("search \"faith & love\" from the Search dialog (Return to the result window painted)", &TFigures::search, "<= 5 ms");
  row("the same search, Return to its whole list painted", &TFigures::searchWhole, "");
  row("the first search of a process, \"in the beginning\" (Return to its whole list painted)", &TFigures::firstSearch, "<= 15 ms");
  row("the same, the first search ever in the home (its common words' rows made)", &TFigures::firstSearchMade, "");
  row("a scroll key in the passage window (key to repainted)", &TFigures::scroll, "");
  row("a desktop load of six windows (step to the sixth box painted)", &TFigures::desktop, "");
  row("peak memory after 7 passage and 7 search cycles", &TFigures::peakMB, "<= 50 MB", "MB");
  std::printf("\nThe same on the main thread's processor time (steadier on a loaded machine):\n\n| job |");
  for (const std::string& p : names) std::printf(" %s |", p == "xcb" ? "Xvfb + openbox" : "offscreen");
  std::printf("\n|---|");
  for (std::size_t i = 0; i < names.size(); ++i) std::printf("---|");
  std::printf("\n");
  const auto cpuRow = [&](const char* job, std::vector<double> TFigures::*field) {
    std::printf("| %s |", job);
    for (const std::string& p : names) std::printf(" %s |", Ms(Median(figures[p].*field)).c_str());
    std::printf("\n");
  };
  cpuRow("warm start to ready", &TFigures::warmReadyCpu);
  cpuRow("first start to ready", &TFigures::firstReadyCpu);
  cpuRow("Show Passage: Return to text painted", &TFigures::passageCpu);
  cpuRow("search \"faith & love\": Return to painted", &TFigures::searchCpu);
  cpuRow("search: Return to the whole list painted", &TFigures::searchWholeCpu);
  cpuRow("six-window desktop load", &TFigures::desktopCpu);
  cpuRow("the first search of a process: Return to the whole list painted", &TFigures::firstSearchCpu);
  for (const std::string& p : names)
    for (const std::string& n : figures[p].notes) std::printf("%s: %s\n", p.c_str(), n.c_str());
  if (keep) KeepLogs(bench.root());
  return 0;
}
