// System Tools without the dialog: runs one tool, or a batch file, and prints the log.
//   vrn-tools <batch name> [options] [control parameters...]
//   vrn-tools batch [file] [options]
// Options: --source DIR, --destination DIR, --working DIR, --control DIR (the dialog's five
// boxes, the parameters being the fifth), --user-data DIR (the user data folder: its module
// catalogue is loaded, and saved with every module built; Tools.Log, Tools.Err and AutoEdit.Lst
// go there; default the program's own user data folder), --power-user (the user level that
// builds modules), --yes or --continue-on-errors (answer Yes when a build has more than 10
// serious errors, for scripted builds), --shared-data DIR (the shared data folder Move Noteset
// moves a note set into; default the one the program's configuration names).
// Log-box lines are printed as they come, and warnings and errors of the status line after a
// "~"; the status line's progress is one line written over in place on a terminal and is not
// printed elsewhere. A run
// that did not complete ends with one line on standard error: the step, what failed (with the
// file and line where the source has them) and the log file.
// The exit code is 0 when the run succeeded, 1 when it failed, 2 for a usage error.
//   vrn-tools ReIndexNote ABBREVIATION RADIX [--user-data DIR]
//   vrn-tools RenameNoteModule OLD NEW [--user-data DIR]
// re-index a user verse-notes module for another radix, or rename a text module, in the
// catalogue of the user data folder.
// VRN_TEST_KILL_STEP (the tests' kill points, foundation/killsteps.h) counts from the start.
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "compiler/driver/batch.h"
#include "compiler/bible/buildmodule.h"
#include "compiler/driver/enginebinding.h"
#include "compiler/bible/passes.h"
#include "compiler/driver/syslog.h"
#include "compiler/driver/systemtools.h"
#include "compiler/driver/toolhooks.h"
#include "compiler/notes/usermodules.h"
#include "engine/catalogue/modulepaths.h"
#include "engine/catalogue/biblectl.h"
#include "foundation/config/configur.h"
#include "foundation/dlltypes.h"
#include "foundation/files/killsteps.h"
#include "foundation/config/installplace.h"
#include "foundation/messages/msgs.h"
#include "foundation/messages/startuplog.h"
#include "foundation/files/swapjournal.h"
#include "foundation/vrntypes.h"
#include "shell/links/importertool.h"

namespace {

// Standard output. A status-line text is progress: on a terminal one line written over in
// place, elsewhere not printed (a Bible's build shows thousands); every other line is printed
// whole, the progress line wiped first.
class Console {
 public:
  Console() : terminal_(::isatty(STDOUT_FILENO) == 1) {}
  void Line(std::string line) {
    EndProgress();
    // A message of several lines (the memory status) ends each as this output does.
    for (std::size_t at = line.find("\r\n"); at != std::string::npos; at = line.find("\r\n", at)) line.erase(at, 1);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
  void Progress(const std::string& text) {
    if (!terminal_) return;
    std::size_t room = 79;
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 1) room = size.ws_col - 1u;
    std::size_t cut = std::min(text.size(), room);
    while (cut > 0 && cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole characters
    std::fputc('\r', stdout);
    std::fwrite(text.data(), 1, cut, stdout);
    std::fputs("\x1b[K", stdout);
    std::fflush(stdout);
    showing_ = true;
  }
  void EndProgress() {
    if (!showing_) return;
    std::fputs("\r\x1b[K", stdout);
    std::fflush(stdout);
    showing_ = false;
  }

 private:
  bool terminal_;
  bool showing_ = false;
};

Console& console() {
  static Console c;
  return c;
}

void PrintLine(const std::string& line) { console().Line(line); }

// Prints what the log box gained since it was last shown; a box that was replaced (the
// annotated list of a batch) is printed whole.
class PrintingLogBox : public compiler::LogBox {
 public:
  void Show(const std::vector<std::string>& lines) override {
    std::size_t from = 0;
    if (StartsWith(lines, 0)) from = shown_.size();
    else if (!shown_.empty() && StartsWith(lines, 1)) from = shown_.size() - 1;  // the oldest line left the box
    for (std::size_t i = from; i < lines.size(); ++i) PrintLine(lines[i]);
    shown_ = lines;
  }

 private:
  // lines begins with what was shown less its first `dropped` lines.
  bool StartsWith(const std::vector<std::string>& lines, std::size_t dropped) const {
    if (lines.size() < shown_.size() - dropped) return false;
    return std::equal(shown_.begin() + static_cast<std::ptrdiff_t>(dropped), shown_.end(), lines.begin());
  }
  std::vector<std::string> shown_;
};

// The status line shows the time of day, a blank and the text: the text is progress, unless
// it is a warning or an error, printed as a line after a "~".
class PrintingStatusLine : public compiler::StatusLine {
 public:
  void Set(const std::string& text) override { console().Progress(Text(text)); }
  void Logged(const std::string& text, int severity) override {
    if (severity >= kSysWarning)
      PrintLine("~" + Text(text));
    else
      Set(text);
  }

 private:
  static std::string Text(const std::string& line) {
    const std::size_t blank = line.find(' ');
    return blank == std::string::npos ? line : line.substr(blank + 1);
  }
};

// Only the error-budget question of a build may be answered Yes, and only when asked to.
class CommandLineQuestions : public compiler::Questions {
 public:
  explicit CommandLineQuestions(bool continueOnErrors) : continue_(continueOnErrors) {}
  int Ask(const std::string& text, const std::string& title) override {
    const bool yes = continue_ && title == "Compile";
    PrintLine("? " + title + ": " + text + (yes ? " Yes" : " No"));
    return yes ? 6 : 7;
  }

 private:
  bool continue_;
};

// The abbreviations of the catalogue's active modules.
std::vector<std::string> ActiveModules() {
  std::vector<std::string> names;
  if (gBibleCtl == nullptr) return names;
  for (std::size_t i = 0; i < gBibleCtl->Entries.size() && i < gBibleCtl->Strings.size(); ++i)
    if (gBibleCtl->Entries[i].ModuleHeader == 1) names.push_back(gBibleCtl->Strings[i].ModuleAbr);
  return names;
}

int Usage() {
  std::fprintf(stderr,
               "usage: vrn-tools <batch name> [--source DIR] [--destination DIR] [--working DIR] [--control DIR]\n"
               "                 [--user-data DIR] [--shared-data DIR] [--power-user] [--yes] [parameters...]\n"
               "       vrn-tools batch [file] [options]\n"
               "       vrn-tools ReIndexNote ABBREVIATION RADIX [--user-data DIR]\n"
               "       vrn-tools RenameNoteModule OLD NEW [--user-data DIR]\n");
  return 2;
}

std::string Folder(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

// A folder given relative to the folder the tool was started in ("src/", "Modules/MYB/"), made
// whole: the catalogue keeps the module's folder for a program started anywhere, and the
// staging folder is made beside the destination even when it has no parent ("MYB/"). A value
// without a '/' is left as it is: some tools take a module's name there ("--source KJV").
std::string FromStartFolder(const std::string& path) {
  if (path.empty() || path[0] == '/' || path.find('/') == std::string::npos) return path;
  std::error_code ec;
  const std::filesystem::path here = std::filesystem::current_path(ec);
  if (ec) return path;
  std::string whole = (here / path).lexically_normal().string();
  if (path.back() == '/' && (whole.empty() || whole.back() != '/')) whole += '/';
  return whole;
}

// The folder of the program whose user data folder is the default: Vrn beside the tools (the
// build tree keeps it in ../vrn/), else this tool's own folder.
std::string ProgramFolder() {
  const std::string own = Folder(StartupPath());
  std::error_code ec;
  if (std::filesystem::exists(own + "../vrn/Vrn", ec))
    return Folder(std::filesystem::weakly_canonical(own + "../vrn", ec).string());
  return own;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  InstallKillStepsFromEnvironment();
  const std::string name = argv[1];
  compiler::ToolPaths paths;
  std::string userData, sharedData;
  bool powerUser = false, continueOnErrors = false;
  std::vector<std::string> parameters;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto value = [&](std::string& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    bool ok = true;
    if (arg == "--source") ok = value(paths.source);
    else if (arg == "--destination") ok = value(paths.destination);
    else if (arg == "--working") ok = value(paths.working);
    else if (arg == "--control") ok = value(paths.control);
    else if (arg == "--user-data") ok = value(userData);
    else if (arg == "--shared-data") ok = value(sharedData);
    else if (arg == "--power-user") powerUser = true;
    else if (arg == "--continue-on-errors" || arg == "--yes") continueOnErrors = true;
    else if (arg.rfind("--", 0) == 0) ok = false;
    else parameters.push_back(arg);
    if (!ok) return Usage();
  }
  for (std::string* p : {&paths.source, &paths.destination, &paths.working, &paths.control, &userData, &sharedData})
    *p = FromStartFolder(*p);
  const bool reIndex = name == "ReIndexNote", rename = name == "RenameNoteModule";
  int tool = -1;
  if (reIndex || rename) {
    if (parameters.size() != 2) return Usage();
  } else if (name == "batch") {
    tool = 0;
    parameters.insert(parameters.begin(), "batch");
  } else {
    for (int t = 0; t < static_cast<int>(kToolTable.size()); ++t)
      if (*kToolTable[t].BatchName && name == kToolTable[t].BatchName) tool = t;
  }
  TInt radix = 0;
  if (reIndex) {
    char* end = nullptr;
    const long r = std::strtol(parameters[1].c_str(), &end, 10);
    if (end == parameters[1].c_str() || *end || r < 1 || r > 250) {
      std::fprintf(stderr, "vrn-tools: ReIndexNote: the radix %s is not a number from 1 to 250\n",
                   parameters[1].c_str());
      return 2;
    }
    radix = static_cast<TInt>(r);
  }
  if (tool < 0 && !reIndex && !rename) {
    std::fprintf(stderr, "vrn-tools: no tool named %s\n", name.c_str());
    return Usage();
  }
  for (const std::string& p : parameters) paths.controlParms += (paths.controlParms.empty() ? "" : " ") + p;

  InitialVRNTypes();  // the program version number a build writes into the header
  InitialDLLTypes();
  // The program's message file: beside the tool in its program folder, else that of the
  // installed program, so a tool's warning box reads as the program's. Without one the tool
  // says so once; its boxes then name their messages.
  {
    std::vector<std::string> folders = {ProgramFolder()};
    const std::string installed = Folder(setup::ThisRunsPlace().programFolder);
    if (installed != folders.front()) folders.push_back(installed);
    bool loaded = false;
    for (const std::string& folder : folders)
      if (const std::string messages = folder + "Messages.ENG"; !loaded && std::filesystem::exists(messages))
        loaded = LoadMessages(messages) == 0;
    if (!loaded) {
      std::string where;
      for (const std::string& folder : folders) where += (where.empty() ? "" : " or ") + folder;
      std::fprintf(stderr, "vrn-tools: no message file Messages.ENG in %s; messages are shown by their names\n",
                   where.c_str());
    }
  }
  InstallHtmlImportTool();
  gPowerUser = powerUser;
  // The catalogue's stored paths ("&hd\", "&sd\") name the program's folders, as in the program.
  gProgramPath = ProgramFolder();
  gSharedPath = sharedData.empty() ? GetSDPath() : Folder(sharedData);
  if (userData.empty()) userData = GetUDPath(gProgramPath);
  userData = Folder(userData);
  std::error_code made;
  std::filesystem::create_directories(userData, made);
  if (!std::filesystem::is_directory(userData)) {
    std::fprintf(stderr, "vrn-tools: cannot use the user data folder %s\n", userData.c_str());
    return 1;
  }
  // A swap a kill interrupted (a note set moved with its catalogue) is finished or undone
  // before the catalogue is read, as the program's start does.
  for (const std::string& folder : {userData, gSharedPath})
    if (!folder.empty()) swapj::Sweep(folder);
  // A folder without catalogue files starts an empty catalogue (written only when a module is
  // added), rather than one marked for rebuilding.
  compiler::OpenCatalogue(userData);
  if (reIndex || rename) {
    // Their reasons go to the user data folder's start-up log, as the program's do.
    SetStartupLogPath(userData, true);
    // Each routine saves the catalogue itself and undoes every step when one fails.
    const bool done = reIndex ? ReIndexNote(parameters[0], radix, [](const std::string& file) { PrintLine("~" + file); },
                                            userData)
                              : RenameNoteModule(parameters[0], parameters[1], userData);
    compiler::CloseCatalogue();
    if (!done)
      std::fprintf(stderr, "vrn-tools: %s %s %s did not complete, nothing was changed: %s (log: %sStartup.Log)\n",
                   name.c_str(), parameters[0].c_str(), parameters[1].c_str(),
                   gStartupLogList.empty() ? "refused" : gStartupLogList.back().c_str(), userData.c_str());
    return done ? 0 : 1;
  }
  compiler::ToolHooks& hooks = compiler::toolHooks();
  hooks.logBox = std::make_unique<PrintingLogBox>();
  hooks.statusLine = std::make_unique<PrintingStatusLine>();
  hooks.questions = std::make_unique<CommandLineQuestions>(continueOnErrors);
  hooks.rememberedPaths->Set(paths);

  const std::vector<std::string> before = ActiveModules();
  TSystemTools tools;
  Prepare(tools, tool, 0, false);
  Show(tools);
  if (!paths.working.empty()) tools.WorkingPath = paths.working;
  bool ok = false;
  try {
    ok = Run();
  } catch (const std::exception& e) {
    tools.LastError = std::string("Internal Error: ") + e.what();
  }
  console().EndProgress();
  const std::string step = tools.FailedStep.empty() ? name : tools.FailedStep;
  const std::string failure = tools.LastError.empty() ? std::string("no module was made") : tools.LastError;
  if (gSystemTools == &tools) Exit();
  std::string saveFailure;
  if (!compiler::SaveCatalogue(userData, saveFailure)) {
    std::fprintf(stderr, "vrn-tools: %s\n", saveFailure.c_str());
    ok = false;
  }
  // A module the run added is new to the program's next start, which selects it once, as it
  // does a module added from inside the program.
  console().EndProgress();
  std::string unrecorded;
  if (ok)
    for (const std::string& m : ActiveModules())
      if (std::find(before.begin(), before.end(), m) == before.end() && !RecordNewModule(m))
        unrecorded += (unrecorded.empty() ? "" : " ") + m;
  compiler::CloseCatalogue();
  if (!unrecorded.empty()) {
    std::fprintf(stderr, "vrn-tools: %s %s: the new module %s was built but cannot be recorded in %s\n", name.c_str(),
                 paths.controlParms.c_str(), unrecorded.c_str(), UserConfigurationFileName().c_str());
    return 1;
  }
  if (!ok)
    std::fprintf(stderr, "vrn-tools: %s %s did not complete at %s: %s (log: %sTools.Err)\n", name.c_str(),
                 paths.controlParms.c_str(), step.c_str(), failure.c_str(), userData.c_str());
  return ok ? 0 : 1;
}
