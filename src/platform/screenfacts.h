// The screen facts the lower layers describe in log lines and messages: the primary screen's
// work area and full size, and the main window's frame. The shell installs the Qt side; until then (and
// in tests that install nothing) the default answers fixed values, never asking a display.
#pragma once

namespace plat {

struct WindowFrame {
  int top = 0, left = 0, width = 0, height = 0;
};

class ScreenFacts {
 public:
  virtual ~ScreenFacts() = default;
  virtual int WorkAreaWidth() const = 0;
  virtual int WorkAreaHeight() const = 0;
  virtual WindowFrame MainWindowFrame() const = 0;
  // The primary screen's full size in device pixels (the desktop window's), and its width as
  // the user-interface library counts it (smaller on a scaled display).
  virtual int ScreenWidth() const { return WorkAreaWidth(); }
  virtual int ScreenHeight() const { return WorkAreaHeight(); }
  virtual int LogicalScreenWidth() const { return ScreenWidth(); }
};

// The installed implementation; never null. The default has a 1280 x 1024 screen, a 1280 x 984 work
// area and a main window of 9/10 of it at the top left corner.
ScreenFacts*& screenFacts();
void ResetScreenFacts();

}  // namespace plat
