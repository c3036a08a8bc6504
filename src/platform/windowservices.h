// What the Windows layer's window, caret, device-context, image and keyboard wrappers need of
// the user interface. A window handle is the address of the window's widget (0 none); a device
// context, a palette and an image are handles handed out here. Every answer that fails sets
// errno, which the wrappers report.
//
// Same rules as hooks.h: each interface has a default that never blocks and needs no display.
// The defaults know no windows (a handle other than 0 is refused with EBADF), give one screen
// device context whose size is plat::hooks().screen's at 96 dots per inch, no fonts, no cursor
// and no images (ENODEV). platform_qt installs the Qt side (plat::InstallQtWindowServices).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// One synthetic key event: a virtual-key code, down or up.
struct KeyStroke {
  int virtualKey = 0;
  bool keyUp = false;
};

// Windows and the messages sent or posted to them. A message to a handle that a
// plat::MessageTarget holds goes to that target; the rest go to the widget.
class WindowServices {
 public:
  virtual ~WindowServices() = default;
  // Whether the handle names a live window or control.
  virtual bool IsWindow(std::intptr_t window) = 0;
  // Raises and activates the top-level window that holds the window; false when there is none.
  virtual bool BringToTop(std::intptr_t window) = 0;
  // Delivers a message now and answers its result; 0 with EBADF when there is no such window.
  virtual std::intptr_t Send(std::intptr_t window, unsigned message, std::intptr_t wParam,
                             std::intptr_t lParam) = 0;
  // Queues a message for delivery once the event loop turns; false (EBADF) when there is no
  // such window.
  virtual bool Post(std::intptr_t window, unsigned message, std::intptr_t wParam, std::intptr_t lParam) = 0;
  // A synthetic key event (a virtual-key code) for the focus widget of the active window,
  // delivered once the event loop turns; the Shift, Control and Alt keys are held between
  // their down and up events. False when no widget has the focus.
  virtual bool KeyEvent(int virtualKey, bool keyUp) = 0;
  // The key events into one window in a single checked delivery: sent only once that window
  // is confirmed to hold the input focus, all of them or none. False with errno EBADF for no
  // such window, EAGAIN when the focus could not be confirmed, ENOTSUP where the window cannot
  // be typed into from here.
  virtual bool KeysInto(std::intptr_t window, const std::vector<KeyStroke>& keys) = 0;
  // The mouse cursor on the screen; false when there is no display.
  virtual bool CursorPos(int& x, int& y) = 0;
  // The width of a vertical scroll bar in pixels.
  virtual int ScrollBarWidth() = 0;
};

// The caret: one for the whole program, owned by the window that created it.
class CaretServices {
 public:
  virtual ~CaretServices() = default;
  // Gives the window a caret of width x height pixels (0 takes the system's width or the
  // font's height); an older caret is destroyed first. `bitmap` 0 is a solid caret, 1 grey.
  virtual bool Create(std::intptr_t window, std::intptr_t bitmap, int width, int height) = 0;
  // Shows the caret of the window (0: whichever window owns it); false when it has none.
  virtual bool Show(std::intptr_t window) = 0;
  // Destroys the caret; false when there is none.
  virtual bool Destroy() = 0;
};

// Text metrics of a device context's font, in pixels (the fields of the system's record).
struct TextMetric {
  std::int32_t tmHeight = 0, tmAscent = 0, tmDescent = 0, tmInternalLeading = 0, tmExternalLeading = 0;
  std::int32_t tmAveCharWidth = 0, tmMaxCharWidth = 0, tmWeight = 0, tmOverhang = 0;
  std::int32_t tmDigitizedAspectX = 0, tmDigitizedAspectY = 0;
  std::uint8_t tmFirstChar = 0, tmLastChar = 0, tmDefaultChar = 0, tmBreakChar = 0;
  std::uint8_t tmItalic = 0, tmUnderlined = 0, tmStruckOut = 0;
  std::uint8_t tmPitchAndFamily = 0;  // low bits: 1 variable pitch, 2 vector, 4 TrueType; high nibble the family
  std::uint8_t tmCharSet = 0;
};

// Device contexts: a window's (or with window 0 the screen's) drawing surface with a font.
class DeviceContexts {
 public:
  virtual ~DeviceContexts() = default;
  // 0 (EBADF) when there is no such window.
  virtual std::intptr_t GetDC(std::intptr_t window) = 0;
  // False (EINVAL) when the context is not one of the window's.
  virtual bool ReleaseDC(std::intptr_t window, std::intptr_t dc) = 0;
  virtual bool IsDC(std::intptr_t dc) = 0;
  // A device capability by the system's index; 0 for an unknown index, 0 with EBADF for an
  // unknown context.
  virtual int DeviceCaps(std::intptr_t dc, int index) = 0;
  // Puts a font into the context (point size; style bit 0 bold, 1 italic, 2 underline,
  // 3 strike-out; a Windows character set). False for an unknown context.
  virtual bool SelectFont(std::intptr_t dc, const std::string& name, int size, int style, int charSet) = 0;
  virtual bool TextMetrics(std::intptr_t dc, TextMetric& metric) = 0;
};

// Icons and bitmaps loaded from files.
class ImageServices {
 public:
  virtual ~ImageServices() = default;
  // Loads an icon (icon true: the image nearest width x height) or a bitmap, scaled to
  // width x height when both are given. 0 with errno set when the file is missing (ENOENT)
  // or is no such picture (EINVAL).
  virtual std::intptr_t Load(const std::string& path, bool icon, int width, int height) = 0;
  virtual bool Size(std::intptr_t image, int& width, int& height) = 0;
  // False when the handle is no image of this service.
  virtual bool Delete(std::intptr_t image) = 0;
};

struct WindowServiceSet {
  WindowServices* windows;
  CaretServices* caret;
  DeviceContexts* deviceContexts;
  ImageServices* images;
};

// The installed implementations; never null.
WindowServiceSet& windowServices();
// Puts the defaults back (tests call this between cases).
void ResetWindowServices();

// Registered clipboard formats: one number from 0xC000 on per name, the same number for the
// same name without regard to ASCII case. 0 (EINVAL) for an empty name, 0 (ENOSPC) once the
// 16384 numbers are used up.
unsigned RegisterClipboardFormat(const std::string& name);
// The name registered under a number, "" when none.
std::string ClipboardFormatName(unsigned format);

}  // namespace plat
