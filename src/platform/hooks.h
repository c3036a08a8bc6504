// Up-calls from the layers below the shell to the user interface.
//
// Foundation, engine and the builders never touch a widget. When they must ask the user,
// show progress or talk to a window they call one of these interfaces. Each has a default
// that never blocks (it logs to stderr and gives the negative answer); the shell installs
// the Qt implementations at start, tests install recorders from tests/support.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace plat {

// Answers of a message dialog, as the rest of the program tests them.
inline constexpr int kAnswerYes = 6;  // Yes or OK
inline constexpr int kAnswerNo = 7;   // No or Cancel

// The program's message box. `type`: 0 error, 1 warning, 2 information, 3 question
// (Yes/No). Text is plain text in the program's code page; never interpreted as markup.
class MessageDialog {
 public:
  virtual ~MessageDialog() = default;
  virtual int Show(const std::string& text, const std::string& caption, const std::string& helpTopic,
                   int type) = 0;
};

// Nested progress reports; the innermost is shown, some types are silent.
class Progress {
 public:
  virtual ~Progress() = default;
  virtual void Begin(int type, const std::string& name) = 0;
  virtual void Status(const std::string& text) = 0;
  virtual void End(int type) = 0;
};

// What the lower layers need of the main window. Later subsystems add fields here.
class MainWindow {
 public:
  virtual ~MainWindow() = default;
  virtual bool Exists() const = 0;
  virtual bool DebugFlag() const = 0;
  virtual void ResetCursor() = 0;
  // Posts a window message to the main window; answers false when there is none.
  virtual bool PostMessage(unsigned message, std::intptr_t wParam, std::intptr_t lParam) = 0;
};

// Folder picker: answers false on cancel; `folder` is the start folder in, the pick out.
class FolderPicker {
 public:
  virtual ~FolderPicker() = default;
  virtual bool Pick(std::string& folder, const std::string& caption) = 0;
};

// The "PRN" device of the file layer: lines of text sent to the default printer in
// the fixed printer font.
class LinePrinter {
 public:
  virtual ~LinePrinter() = default;
  virtual bool Begin(const std::string& fontName, int fontSize, int charSet) = 0;
  virtual bool Line(const std::string& text) = 0;
  virtual bool End() = 0;
};

// Top-level windows of the desktop session.
struct WindowInfo {
  std::string className;
  std::string caption;
  std::intptr_t handle = 0;
};
class WindowList {
 public:
  virtual ~WindowList() = default;
  // Ours first, then, where the display lets us see them, other programs' windows.
  virtual std::vector<WindowInfo> Windows() = 0;
  // Whether Windows can list other programs' windows on this display.
  virtual bool OtherPrograms() const { return false; }
  // Redraw control of a window (nesting is the caller's business).
  virtual void SetRedraw(std::intptr_t window, bool on) = 0;
};

// The primary screen.
class Screen {
 public:
  virtual ~Screen() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
};

// A status text control (a label or status panel handed in as an opaque handle).
class StatusSink {
 public:
  virtual ~StatusSink() = default;
  virtual void SetText(std::intptr_t control, const std::string& text) = 0;
};

// Module text services the foundation reaches before the engine is linked in beneath it.
class ModuleTextServices {
 public:
  virtual ~ModuleTextServices() = default;
  // Right-to-left reversal of a module's text (unchanged for left-to-right modules).
  virtual std::string Reverse(const std::string& text, int noteType, int notePtr) = 0;
  // Lower-casing with the module's own table.
  virtual std::string Lower(const std::string& text, int noteType, int notePtr) = 0;
  // The comparable form of an entry line of the system dictionary.
  virtual std::string SystemDictionaryForm(const std::string& line) = 0;
  // True when the module is the generated system dictionary.
  virtual bool IsSystemDictionary(int noteType, int notePtr) = 0;
};

// The installed implementations; never null (defaults are installed at start).
struct Hooks {
  MessageDialog* messageDialog;
  Progress* progress;
  MainWindow* mainWindow;
  FolderPicker* folderPicker;
  LinePrinter* linePrinter;
  WindowList* windowList;
  Screen* screen;
  StatusSink* statusSink;
  ModuleTextServices* moduleText;
};

Hooks& hooks();
// Puts every hook back to its default (tests call this between cases).
void ResetHooks();
// The slots of Hooks still at their default, by name ("hooks.folderPicker"), in field order.
std::vector<std::string> HooksAtDefault();

// RAII installation of one hook for a scope (tests, nested dialogs).
template <typename T>
class ScopedHook {
 public:
  ScopedHook(T*& slot, T* value) : slot_(slot), saved_(slot) { slot_ = value; }
  ~ScopedHook() { slot_ = saved_; }
  ScopedHook(const ScopedHook&) = delete;
  ScopedHook& operator=(const ScopedHook&) = delete;

 private:
  T*& slot_;
  T* saved_;
};

}  // namespace plat
