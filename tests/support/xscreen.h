// The X server's own view of a session's screen for the first-start tests: pixels read from
// the root window (what the screen shows there, whatever window drew them) and keys pressed
// through XTest into the focused window, as a keyboard sends them. Links X11 and Xtst.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <string>
#include <vector>

namespace vrntest {

class TXScreen {
 public:
  explicit TXScreen(const std::string& display) : display_(XOpenDisplay(display.c_str())) {}
  ~TXScreen() {
    if (display_) XCloseDisplay(display_);
  }
  TXScreen(const TXScreen&) = delete;
  TXScreen& operator=(const TXScreen&) = delete;
  bool open() const { return display_ != nullptr; }

  // The share (0..1) of the rectangle's pixels on the screen that are exactly rgb (0xRRGGBB).
  double Share(int x, int y, int width, int height, unsigned long rgb) const {
    if (!display_ || width <= 0 || height <= 0) return 0;
    XImage* image = XGetImage(display_, DefaultRootWindow(display_), x, y, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image) return 0;
    long same = 0;
    for (int row = 0; row < height; ++row)
      for (int col = 0; col < width; ++col)
        if ((XGetPixel(image, col, row) & 0xFFFFFF) == rgb) ++same;
    XDestroyImage(image);
    return static_cast<double>(same) / (static_cast<double>(width) * height);
  }

  // Presses the keys (X key symbols) down in order and lets them go in reverse, as a chord.
  void Chord(const std::vector<KeySym>& keys) const {
    if (!display_) return;
    for (KeySym k : keys) XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, k), True, 0);
    for (auto k = keys.rbegin(); k != keys.rend(); ++k)
      XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, *k), False, 0);
    XSync(display_, False);
  }

 private:
  Display* display_;
};

}  // namespace vrntest
