// Up-calls of the System Tools to the window that shows them and to the services they borrow.
// Each has a default that never blocks: it does nothing, answers No (7) or what the system says.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace compiler {

// The dialog's log box.
class LogBox {
 public:
  virtual ~LogBox() = default;
  // The box now holds these lines (the last one shown).
  virtual void Show(const std::vector<std::string>& lines) = 0;
};

// The dialog's status line.
class StatusLine {
 public:
  virtual ~StatusLine() = default;
  virtual void Set(const std::string& text) = 0;
  // A logged message the status line shows (SysLog's "~" messages) with its severity: a
  // fault where it is a warning or an error, else progress as any other text.
  virtual void Logged(const std::string& text, int severity) {
    (void)severity;
    Set(text);
  }
};

// A Yes/No question; answers 6 Yes or 7 No.
class Questions {
 public:
  virtual ~Questions() = default;
  virtual int Ask(const std::string& text, const std::string& title) = 0;
};

// The five path and parameter values the main window remembers between uses.
struct ToolPaths {
  std::string source, destination, working, controlParms, control;
};
class RememberedPaths {
 public:
  virtual ~RememberedPaths() = default;
  virtual ToolPaths Get() = 0;
  virtual void Set(const ToolPaths& paths) = 0;
};

// The main window's input-history slots.
class History {
 public:
  virtual ~History() = default;
  virtual std::vector<std::string> Load(int slot) = 0;
  virtual void Push(int slot, const std::string& text) = 0;
};

// Lets pending window messages run.
class MessagePump {
 public:
  virtual ~MessagePump() = default;
  virtual void Pump() = 0;
};

// Free kilobytes of the drive holding a path.
class FreeSpace {
 public:
  virtual ~FreeSpace() = default;
  virtual std::int64_t FreeKilobytes(const std::string& path) = 0;
};

// Time of day for log lines.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::time_t Now() = 0;
};

// Installs the fonts of a module folder.
class Fonts {
 public:
  virtual ~Fonts() = default;
  virtual void FontLoad(const std::string& folder) = 0;
};

// The module data sets a run closes, selects and makes (engine side).
class ToolEngine {
 public:
  virtual ~ToolEngine() = default;
  virtual void CloseAllModules() = 0;
  virtual void UnloadDictionaries() = 0;
  virtual void SelectMainVersion() = 0;
  // The compile data set: note type 12, note pointer -1, no file open.
  virtual void MakeCompileDataSet() = 0;
  virtual void FreeCompileDataSet() = 0;
  virtual void VersionClear() = 0;
  virtual bool FindActiveModule(const std::string& name) = 0;
  // The note source files of a module in a source folder (full paths).
  virtual std::vector<std::string> NoteFileNames(const std::string& sourceDir, const std::string& module) = 0;
};

struct ToolHooks {
  std::unique_ptr<LogBox> logBox;
  std::unique_ptr<StatusLine> statusLine;
  std::unique_ptr<Questions> questions;
  std::unique_ptr<RememberedPaths> rememberedPaths;
  std::unique_ptr<History> history;
  std::unique_ptr<MessagePump> messagePump;
  std::unique_ptr<FreeSpace> freeSpace;
  std::unique_ptr<Clock> clock;
  std::unique_ptr<Fonts> fonts;
  std::unique_ptr<ToolEngine> engine;
};

// The installed up-calls; every member is set (defaults where nothing was installed).
ToolHooks& toolHooks();
// Puts the defaults back (tests).
void ResetToolHooks();

}  // namespace compiler
