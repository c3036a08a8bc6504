// Up-calls of the shell's own units to the main window and the start-up progress window.
// Same rules as hooks.h: defaults never block and answer nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// What the status line, the search range and the tool bar read and write on the main window.
class MainWindowShell {
 public:
  virtual ~MainWindowShell() = default;
  virtual void SetDefaultRange(const std::string& text) = 0;
  virtual void SetSearchRangeText(const std::string& text) = 0;
  virtual void SetSearchRange(std::int32_t first, std::int32_t last) = 0;
  virtual void SetStatusLine(const std::string& text) = 0;
  // The check marks of View > Strong's (0), Footnotes (1) and Variants (2).
  virtual void SetDisplayOptionCheck(int which, bool on) = 0;
  virtual std::string DeskTopName() const = 0;
  virtual bool SynchronisedScrolling() const = 0;
  // The search and replacement texts the find commands of the editor and the windows share.
  virtual void SetFindText(const std::string&) {}
  virtual void SetReplaceText(const std::string&) {}
};

// The one start-up progress window (a modeless window of a fixed size with a status line).
class ProgressWindow {
 public:
  virtual ~ProgressWindow() = default;
  virtual bool Exists() const = 0;
  virtual void Create() = 0;
  virtual void Destroy() = 0;
  virtual void SetCaption(const std::string& text) = 0;
  // Shown centred and in front.
  virtual void ShowInFront() = 0;
  // Sets the status line and repaints at once, so it shows while events are held back.
  virtual void SetStatus(const std::string& text) = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual void SetBusyCursor(bool busy) = 0;
};

struct HooksShell {
  MainWindowShell* mainShell;
  ProgressWindow* progressWindow;
};
HooksShell& hooksShell();
void ResetHooksShell();
// The slots of HooksShell still at their default, by name ("hooksShell.progressWindow").
std::vector<std::string> HooksShellAtDefault();

}  // namespace plat
