// The command sweep's driver: the real Vrn in a sandbox (HOME, XDG, a copy of the staged
// program folder with the modules of sweepmodules.h), offscreen or on an X server with a
// window manager, running a list of steps through VRN_TEST_COMMAND (see
// src/shell/startup/ui/testhooks.h). A step that ends the program is followed by a fresh
// start with the steps after it. What each step printed, logged and showed is handed back
// for the tests' checks, with the program's own faults (a crash, an exit other than 0 on
// SIGTERM, a sanitizer report).
#pragma once

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/programrun.h"
#include "support/sandbox.h"
#include "support/sweepmodules.h"

namespace vrntest {

struct TSweepStep {
  int number = 0;        // within its start
  int start = 0;         // which program start ran it (1 on)
  std::string text;      // as given
  bool ended = false;    // its end line was printed: the program came back from it
  bool closed = false;   // the program ended during it
  int exitCode = 0;      // the program's exit code when it ended during the step
  std::string opened;    // forms and windows it opened, by objectName
  bool stateChanged = false;
  std::string windows, note;
  std::vector<std::string> handlers;  // the command handlers it ran
  std::vector<std::string> modals;    // "objectName | caption"
  std::vector<std::string> boxes;     // "caption | text"
  std::vector<std::string> formTexts; // "objectName | text" of a form's unexpanded text
  std::vector<std::string> lists;     // "form/list | row" of each list a modal form showed
  std::vector<std::string> popups;    // "menu | item / item ..." of a menu a right click opened
  std::vector<std::string> unanswered;  // "objectName | key" of a form its key left open
  std::vector<std::string> clipped;     // "form | control | text" of a text not shown whole
  std::vector<std::string> formFaults;  // "form | fault": flags changed once shown, the focus on a disabled control
  std::vector<std::string> undrawn;     // "form | why" of a form another window covers on the screen
  std::string err;  // its standard error lines
  std::string log;  // its lines of Startup.Log
};

// The texts no step and no start may write: internal errors, the message file's checks, the
// sanitizers and Qt on an object that is not there.
inline const std::vector<std::string>& SweepForbiddenTexts() {
  static const std::vector<std::string> texts = {
      "Internal Error",   "Too many lines in Message", "Not enough lines", "AddressSanitizer", "LeakSanitizer",
      "runtime error:",   "UndefinedBehaviorSanitizer", "No such signal",  "No such slot",     "No such method",
      "QObject::connect", "QObject::findChild",          "Cannot find"};
  return texts;
}

// The problems of one message box's text: empty, empty brackets, an insert left in, or
// internal names where a user expects words.
inline std::vector<std::string> BoxFaults(const std::string& box) {
  std::vector<std::string> faults;
  const std::size_t bar = box.find(" | ");
  const std::string text = bar == std::string::npos ? box : box.substr(bar + 3);
  if (text.find_first_not_of(" ") == std::string::npos) faults.push_back("an empty box");
  // Without its inserts ("<<...>>", added to a message's text) a box must still say something:
  // a box of nothing but an insert is a message section with no text.
  std::string words = text;
  for (std::size_t at = words.find("<<"); at != std::string::npos; at = words.find("<<", at)) {
    const std::size_t end = words.find(">>", at);
    words.erase(at, end == std::string::npos ? std::string::npos : end + 2 - at);
  }
  if (words.find_first_not_of(" ") == std::string::npos && text.find_first_not_of(" ") != std::string::npos)
    faults.push_back("a box of nothing but its insert (its message has no text)");
  for (const char* bad : {"[]", "%1", "<<>>", "<< />>", "<<[] />>"})
    if (text.find(bad) != std::string::npos) faults.push_back(std::string("\"") + bad + "\" in the box");
  for (std::size_t at = text.find("<<"); at != std::string::npos; at = text.find("<<", at + 2)) {
    const std::size_t end = text.find(">>", at);
    const std::string insert = text.substr(at + 2, end == std::string::npos ? std::string::npos : end - at - 2);
    for (const char* internal : {"Unknown", "NoteType", "NotePtr", "NoteNmbr", "Internal", "nt???", "ntTPC",
                                 "ntVSN", "ntNTS", "ntGRK", "ntHEB", "ntIMG"})
      if (insert.find(internal) != std::string::npos) faults.push_back("internal text <<" + insert + ">> in the box");
  }
  return faults;
}

// A box of the message file: its caption ends in " [<section name>]".
inline bool IsMessageFileBox(const std::string& box) {
  const std::size_t bar = box.find(" | ");
  const std::string caption = bar == std::string::npos ? box : box.substr(0, bar);
  const std::size_t open = caption.rfind(" [");
  return open != std::string::npos && caption.size() > open + 3 && caption.back() == ']';
}

inline std::vector<std::string> ForbiddenIn(const std::string& text) {
  std::vector<std::string> found;
  for (const std::string& t : SweepForbiddenTexts())
    if (text.find(t) != std::string::npos) {
      const std::size_t at = text.find(t);
      const std::size_t from = text.rfind('\n', at);
      const std::size_t to = text.find('\n', at);
      found.push_back(text.substr(from == std::string::npos ? 0 : from + 1,
                                  to == std::string::npos ? std::string::npos : to - (from == std::string::npos ? 0 : from + 1)));
    }
  return found;
}

struct TSweepOptions {
  bool xcb = false;           // on Xvfb with openbox instead of offscreen
  std::string display;        // on this X display (a session the test keeps, xsession.h)
  std::string shots;          // screenshot folder; "" none
  int settleMs = 20;          // how long a modal is shown before it is answered
  int screenWidth = 1024, screenHeight = 768;
};

class TSweepRun {
 public:
  explicit TSweepRun(const std::string& name) : name_(name) {}
  ~TSweepRun() { KillLeftovers(started_); }

  // The sandbox: the staged program folder with the modules. "" when ready, else why not.
  std::string Prepare() {
    namespace fs = std::filesystem;
    if (const std::string failure = SweepModules::Ensure(); !failure.empty()) return failure;
    program_ = box_.root() + "vrn/";
    fs::copy(VRN_STAGE_DIR, program_, fs::copy_options::recursive);
    for (const char* m : kSweepModuleNames) fs::copy(SweepModules::Folder() + m, program_ + m, fs::copy_options::recursive);
    return "";
  }

  const std::string& program() const { return program_; }
  // The user data folder a first start makes (XDG_DOCUMENTS_DIR/vrn/) and its desktops.
  std::string UserDataFolder() const { return box_.root() + "home/Documents/vrn/"; }
  std::string DesktopFolder() const { return UserDataFolder() + "Desktops/"; }
  // A desktop file of tests/data/desktops put where the program finds it, before or after
  // the first start.
  void PlaceDesktop(const std::string& file) {
    namespace fs = std::filesystem;
    fs::create_directories(DesktopFolder());
    fs::copy_file(std::string(VRN_TEST_DATA_DIR) + "/desktops/" + file, DesktopFolder() + file,
                  fs::copy_options::overwrite_existing);
  }
  // Removes modules from the program folder (a sandbox without them).
  void RemoveModule(const std::string& name) { std::filesystem::remove_all(program_ + name); }
  std::string root() const { return box_.root(); }
  // Problems that belong to no step: a start that did not get ready, its own forbidden
  // texts, an exit other than 0 on SIGTERM.
  const std::vector<std::string>& problems() const { return problems_; }
  // The user data folder (where Startup.Log is).
  std::string UserData() const {
    namespace fs = std::filesystem;
    if (!fs::exists(box_.root() + "home")) return "";
    for (const auto& e : fs::recursive_directory_iterator(box_.root() + "home"))
      if (e.path().filename() == "Startup.Log") return e.path().parent_path().string() + "/";
    return "";
  }

  // Runs the steps in order, a fresh start after each step that ended the program.
  std::vector<TSweepStep> Run(std::vector<std::string> steps, const TSweepOptions& o,
                              const std::vector<std::string>& extraEnv = {}) {
    std::filesystem::remove_all(SweepModules::Root() + name_);
    if (!o.shots.empty()) {
      std::filesystem::remove_all(o.shots);
      std::filesystem::create_directories(o.shots);
    }
    std::vector<TSweepStep> out;
    int start = 0;
    while (!steps.empty() && start < 40) {
      ++start;
      std::vector<TSweepStep> got = RunOnce(steps, o, extraEnv, start);
      if (got.empty()) break;  // a start that ran nothing: reported in problems
      // The given steps it took; the items a "popup:<kind>:*" step became are not among them.
      std::size_t taken = 0;
      for (const TSweepStep& s : got)
        if (taken < steps.size() && s.text == steps[taken]) ++taken;
      std::vector<std::string> rest(steps.begin() + static_cast<std::ptrdiff_t>(taken), steps.end());
      const TSweepStep& last = got.back();
      if (last.closed && (taken == 0 || last.text != steps[taken - 1]) && last.text.rfind("popup:", 0) == 0) {
        // It ended in the middle of a window's items: the items after it come next.
        const std::size_t item = last.text.find(':', 6);
        std::string after = last.text.substr(item + 1), answer;
        if (const std::size_t blank = after.find(' '); blank != std::string::npos) {
          answer = after.substr(blank);
          after.erase(blank);
        }
        rest.insert(rest.begin(), last.text.substr(0, item + 1) + "*>" + after + answer);
      }
      for (TSweepStep& s : got) out.push_back(std::move(s));
      steps = rest;
    }
    return out;
  }

  // One start up to its ready point, ended by SIGTERM; its exit code (-1 when it did not
  // end). Its standard error in err.
  // atReady runs once the program is ready, before it is stopped.
  int StartAndStop(const TSweepOptions& o, std::string& err, const std::vector<std::string>& extraEnv = {},
                   const std::function<void()>& atReady = nullptr) {
    ProgramProcess p = Spawn(o, "", extraEnv, ++starts_);
    const bool ready = WaitForFile(p, ready_, 240);
    if (ready && atReady) atReady();
    if (ready) Signal(p, SIGTERM);
    const int code = WaitExit(p, 90);
    err = Sandbox::Read(p.err);
    return ready ? code : -2;
  }

 private:
  std::vector<TSweepStep> RunOnce(const std::vector<std::string>& steps, const TSweepOptions& o,
                                  const std::vector<std::string>& extraEnv, int start) {
    namespace fs = std::filesystem;
    std::string file = box_.root() + "steps" + std::to_string(start) + ".txt";
    {
      std::ofstream list(file, std::ios::binary | std::ios::trunc);
      for (const std::string& s : steps) list << s << "\n";
    }
    ProgramProcess p = Spawn(o, "@" + file, extraEnv, ++starts_);
    const std::string tag = "[" + name_ + " start " + std::to_string(start) + "] ";
    if (!WaitForFile(p, ready_, 240)) {
      problems_.push_back(tag + "not ready: " + Tail(Sandbox::Read(p.err)));
      WaitExit(p, 5);
      return {};
    }
    // Until the steps are done or the program ended.
    bool done = false;
    for (int i = 0; i < 12000 && !done; ++i) {
      if (Reap(p, false)) break;
      done = Sandbox::Read(p.err).find("VRN_TEST_STEPS: done") != std::string::npos;
      if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    int code = 0;
    if (done) {
      Signal(p, SIGTERM);
      code = WaitExit(p, 90);
      if (code != 0) problems_.push_back(tag + "exit " + std::to_string(code) + " on SIGTERM: " + Tail(Sandbox::Read(p.err)));
    } else {
      code = WaitExit(p, 5);
    }
    const std::string err = Sandbox::Read(p.err);
    const std::string user = UserData();
    const std::string log = user.empty() ? std::string() : Sandbox::Read(user + "Startup.Log");
    std::vector<TSweepStep> got = Parse(err, start);
    // The log's lines outside the steps: the start and the shutdown.
    for (const std::string& f : ForbiddenIn(OutsideSteps(log))) problems_.push_back(tag + "Startup.Log: " + f);
    // The start itself (before the first step) and the shutdown (after the last).
    const std::size_t first = err.find("VRN_TEST_STEP: begin ");
    for (const std::string& f : ForbiddenIn(err.substr(0, first)))
      problems_.push_back(tag + "during the start: " + f);
    if (done) {
      const std::size_t last = err.find("VRN_TEST_STEPS: done");
      for (const std::string& f : ForbiddenIn(err.substr(last)))
        problems_.push_back(tag + "during the shutdown: " + f);
    } else if (!got.empty()) {
      TSweepStep& ender = got.back();
      ender.closed = true;
      ender.exitCode = code;
    } else {
      problems_.push_back(tag + "ended before its first step, exit " + std::to_string(code) + ": " + Tail(err));
    }
    // What this start wrote is kept under <build>/tests/wholeprogram/<name>/; the next start
    // begins a log of its own, so that each step's lines are its own.
    const std::string kept = SweepModules::Root() + name_ + "/start" + std::to_string(start);
    fs::create_directories(SweepModules::Root() + name_);
    fs::copy_file(p.err, kept + "-stderr.txt", fs::copy_options::overwrite_existing);
    if (!user.empty() && fs::exists(user + "Startup.Log")) {
      fs::copy_file(user + "Startup.Log", kept + "-Startup.Log", fs::copy_options::overwrite_existing);
      fs::remove(user + "Startup.Log");
    }
    return got;
  }

  // The lines of a start-up log that lie before its first step and after its last.
  static std::string OutsideSteps(const std::string& log) {
    const std::size_t first = log.find("VRN_TEST_STEP: begin ");
    if (first == std::string::npos) return log;
    const std::size_t last = log.rfind("VRN_TEST_STEP: begin ");
    const std::size_t after = log.find('\n', last);
    return log.substr(0, first) + (after == std::string::npos ? "" : log.substr(after));
  }

  static std::string Tail(const std::string& text) { return text.size() > 3000 ? text.substr(text.size() - 3000) : text; }

  static std::vector<TSweepStep> Parse(const std::string& err, int start) {
    std::vector<TSweepStep> steps;
    std::istringstream in(err);
    TSweepStep* current = nullptr;
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("VRN_TEST_STEP: begin ", 0) == 0) {
        std::istringstream words(line.substr(21));
        TSweepStep s;
        words >> s.number;
        std::getline(words, s.text);
        if (!s.text.empty() && s.text[0] == ' ') s.text.erase(0, 1);
        s.start = start;
        steps.push_back(s);
        current = &steps.back();
        continue;
      }
      if (line.rfind("VRN_TEST_STEPS: done", 0) == 0) {
        current = nullptr;
        continue;
      }
      if (!current) continue;
      if (line.rfind("VRN_TEST_STEP: end ", 0) == 0) {
        current->ended = true;
        const auto field = [&](const std::string& key) {
          const std::size_t at = line.find("| " + key + "=");
          if (at == std::string::npos) return std::string();
          const std::size_t from = at + key.size() + 3;
          const std::size_t to = line.find(" | ", from);
          return line.substr(from, to == std::string::npos ? std::string::npos : to - from);
        };
        current->opened = field("opened");
        current->stateChanged = field("state") == "changed";
        current->windows = field("windows");
        const std::size_t lastBar = line.rfind(" | ");
        if (lastBar != std::string::npos && line.compare(lastBar + 3, 8, "windows=") != 0)
          current->note = line.substr(lastBar + 3);
        continue;
      }
      if (line.rfind("VRN_TEST_LOG: ", 0) == 0) {
        current->log += line.substr(14) + "\n";
        continue;
      }
      if (line.rfind("VRN_TEST_HANDLER: ", 0) == 0) current->handlers.push_back(line.substr(18));
      else if (line.rfind("VRN_TEST_MODAL: ", 0) == 0) current->modals.push_back(line.substr(16));
      else if (line.rfind("VRN_TEST_BOX: ", 0) == 0) current->boxes.push_back(line.substr(14));
      else if (line.rfind("VRN_TEST_FORMTEXT: ", 0) == 0) current->formTexts.push_back(line.substr(19));
      else if (line.rfind("VRN_TEST_LIST: ", 0) == 0) current->lists.push_back(line.substr(15));
      else if (line.rfind("VRN_TEST_POPUP: ", 0) == 0) current->popups.push_back(line.substr(16));
      else if (line.rfind("VRN_TEST_UNANSWERED: ", 0) == 0) current->unanswered.push_back(line.substr(21));
      else if (line.rfind("VRN_TEST_CLIPPED: ", 0) == 0) current->clipped.push_back(line.substr(18));
      else if (line.rfind("VRN_TEST_FORMFAULT: ", 0) == 0) current->formFaults.push_back(line.substr(20));
      else if (line.rfind("VRN_TEST_UNDRAWN: ", 0) == 0) current->undrawn.push_back(line.substr(18));
      if (line.find("This plugin does not support") == std::string::npos) current->err += line + "\n";
    }
    return steps;
  }

  ProgramProcess Spawn(const TSweepOptions& o, const std::string& command, const std::vector<std::string>& extraEnv,
                       int run) {
    namespace fs = std::filesystem;
    ready_ = box_.root() + "ready";
    fs::remove(ready_);
    std::vector<std::string> env = {"VRN_TEST_READY_FILE=" + ready_, "VRN_TEST_MODAL=enter",
                                     "VRN_TEST_SETTLE=" + std::to_string(o.settleMs)};
    if (!command.empty()) env.push_back("VRN_TEST_COMMAND=" + command);
    // Each start's pictures in a folder of their own: their numbers start again.
    if (!o.shots.empty()) env.push_back("VRN_TEST_SHOTS=" + o.shots + "/start" + std::to_string(run));
    std::vector<std::string> argv;
    if (!o.display.empty()) {
      env.push_back("QT_QPA_PLATFORM=xcb");
      env.push_back("DISPLAY=" + o.display);
    } else if (o.xcb) {
      env.push_back("QT_QPA_PLATFORM=xcb");
      // The window manager first, as on a desktop: Vrn starts once openbox owns the screen.
      const std::string script = box_.root() + "withwm.sh";
      std::ofstream(script, std::ios::trunc)
          << "#!/bin/sh\nopenbox --sm-disable >/dev/null 2>&1 &\n"
             "for i in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20; do\n"
             "  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break\n"
             "  sleep 0.2\ndone\nexec \"$@\"\n";
      fs::permissions(script, fs::perms::owner_all);
      argv = {"xvfb-run", "-a", "-s",
              "-screen 0 " + std::to_string(o.screenWidth) + "x" + std::to_string(o.screenHeight) + "x24", script};
    } else {
      const std::string config = box_.root() + "screen.json";
      std::ofstream(config, std::ios::trunc)
          << "{\"screens\": [{\"name\": \"sweep\", \"x\": 0, \"y\": 0, \"width\": " << o.screenWidth
          << ", \"height\": " << o.screenHeight << ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}\n";
      env.push_back("QT_QPA_PLATFORM=offscreen:configfile=" + config);
    }
    for (const std::string& e : extraEnv) env.push_back(e);
    argv.push_back(program_ + "Vrn");
    ProgramProcess p = SpawnProgram(argv, ProgramEnvironment(env), box_.root() + name_ + "-run" + std::to_string(run) + ".txt");
    started_.push_back(p.pid);
    xcb_ = o.xcb && o.display.empty();
    return p;
  }

  // SIGTERM to the program itself: under xvfb-run it is a descendant of the script.
  void Signal(ProgramProcess& p, int sig) {
    if (!xcb_) {
      SignalChild(p, sig);
      return;
    }
    const pid_t vrn = Descendant(p.pid, program_ + "Vrn");
    if (vrn > 0) ::kill(vrn, sig);
  }

  std::string name_;
  Sandbox box_;
  std::string program_, ready_;
  std::vector<std::string> problems_;
  std::vector<pid_t> started_;
  int starts_ = 0;
  bool xcb_ = false;
};

}  // namespace vrntest
