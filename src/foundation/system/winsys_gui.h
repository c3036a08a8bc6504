// Unit WinSys, the logged wrappers of window, caret, palette, device-context, image, keyboard,
// clipboard-format and message calls. They reach the user interface through
// platform/windowservices.h and platform/msgtarget.h; a failure is reported through
// ProcessWindowsErrorMessage (winsys_files.h) with the call's name, and the wrapper answers the
// call's result unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/windowservices.h"

// A window's handle is its widget's address; device contexts, palettes and images are handles
// of the window services. 0 is none.
using HWND = std::intptr_t;
using HDC = std::intptr_t;
using HGDIOBJ = std::intptr_t;
using HPALETTE = std::intptr_t;
using HBITMAP = std::intptr_t;
using HANDLE = std::intptr_t;

struct TPoint {
  std::int32_t x = 0, y = 0;
};

struct TPaletteEntry {
  std::uint8_t peRed = 0, peGreen = 0, peBlue = 0, peFlags = 0;
  bool operator==(const TPaletteEntry&) const = default;
};

inline constexpr std::uint16_t kLogPaletteVersion = 0x300;
inline constexpr std::size_t kMaxPaletteEntries = 256;
struct TLogPalette {
  std::uint16_t palVersion = kLogPaletteVersion;
  std::vector<TPaletteEntry> palPalEntry;  // 1 to 256 entries
};

using TTextMetric = plat::TextMetric;

// Device-capability indexes and values.
inline constexpr int TECHNOLOGY = 2, HORZSIZE = 4, VERTSIZE = 6, HORZRES = 8, VERTRES = 10, BITSPIXEL = 12,
                     PLANES = 14, NUMCOLORS = 24, RASTERCAPS = 38, LOGPIXELSX = 88, LOGPIXELSY = 90,
                     SIZEPALETTE = 104, NUMRESERVED = 106, COLORRES = 108, VREFRESH = 116, DESKTOPVERTRES = 117,
                     DESKTOPHORZRES = 118;
inline constexpr int RC_PALETTE = 0x100;
inline constexpr unsigned GDI_ERROR = 0xFFFFFFFFu;

inline constexpr unsigned IMAGE_BITMAP = 0, IMAGE_ICON = 1;
inline constexpr unsigned LR_LOADFROMFILE = 0x10, LR_DEFAULTSIZE = 0x40;
inline constexpr int kDefaultIconSize = 32;  // the system's icon size, for LR_DEFAULTSIZE

inline constexpr std::uint32_t KEYEVENTF_KEYUP = 0x0002;

// Virtual-key codes the program sends.
namespace vk {
inline constexpr int VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_SHIFT = 16, VK_CONTROL = 17, VK_MENU = 18,
                     VK_ESCAPE = 27, VK_SPACE = 32, VK_PRIOR = 33, VK_NEXT = 34, VK_END = 35, VK_HOME = 36,
                     VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40, VK_INSERT = 45, VK_DELETE = 46,
                     VK_APPS = 93, VK_F1 = 112, VK_F10 = 121, VK_F12 = 123;
}  // namespace vk

// Raises the window's top-level window. Always answers success, as the call is not tested.
bool SysBringWindowToTop(HWND window);

// The caret. Create reports "CreateCaret" on failure; Show is not tested; Destroy destroys until
// there is no caret left.
bool SysCreateCaret(HWND window, HBITMAP bitmap, int width, int height);
bool SysShowCaret(HWND window);
void SysDestroyCaret();

// Palettes are tables kept here: the display is true colour, so realising one changes no
// pixel. The stock default palette holds the 20 static colours (entries 0 to 7 and 12 to 19
// are the 16 standard colours); the system palette has 256 entries, the first ten static
// colours at its start and the last ten at its end.
HPALETTE SysDefaultPalette();
const std::vector<TPaletteEntry>& DefaultPaletteEntries();
// Refuses ("CreatePalette") a version other than 0x300 and an entry count outside 1 to 256.
HPALETTE SysCreatePalette(const TLogPalette& palette);
// The context's previous palette (the default palette when none was selected); 0 on failure
// ("SelectPalette").
HPALETTE SysSelectPalette(HDC dc, HPALETTE palette, bool forceBackground);
// Entries of the selected palette mapped; GDI_ERROR ("RealizePalette") for an unknown context.
unsigned SysRealizePalette(HDC dc);
// Copies entries of the system palette; the number copied, 0 ("GetSystemPaletteEntries") on
// failure.
unsigned SysGetSystemPaletteEntries(HDC dc, unsigned start, unsigned count, TPaletteEntry* entries);
// Sets entries of a created palette from start on (those past its end are left out); the
// number set, 0 ("SetPaletteEntries") on failure.
unsigned SysSetPaletteEntries(HPALETTE palette, unsigned start, unsigned count, const TPaletteEntry* entries);
// Deletes a palette or an image. A palette still selected into a context is refused, a stock
// object is kept and answers success; failures are reported as "DeleteObject".
bool SysDeleteObject(HGDIOBJ object);

// Device contexts: window 0 is the screen. A released context forgets its palette.
HDC SysGetDC(HWND window);
bool SysReleaseDC(HWND window, HDC dc);
int SysGetDeviceCaps(HDC dc, int index);
// Not a system call of its own: the font a caller sets on a context before reading its metrics.
bool SysSelectFont(HDC dc, const std::string& name, int size, int style, int charSet);
// Fills a zeroed record; false ("GetTextMetrics") on failure.
bool SysGetTextMetrics(HDC dc, TTextMetric& metric);

// The width of a vertical scroll bar (the height of its arrow); 0 is reported.
int SysGetScrollBarWidth();
bool SysGetCursorPos(TPoint& point);

// Loads an icon (IMAGE_ICON) or a bitmap (IMAGE_BITMAP) from a file found without regard to
// letter case, at width x height (0 x 0: as stored, or with LR_DEFAULTSIZE the system's icon
// size for an icon). 0 ("LoadImage") when the file is missing or is not such a picture.
HANDLE SysLoadImage(const std::string& fileName, unsigned type, int width, int height, unsigned flags);
// The size of a loaded image; false for a handle that is none.
bool SysImageSize(HANDLE image, int& width, int& height);

// A synthetic key event for the window that has the focus (flags KEYEVENTF_KEYUP for the up
// event). Not tested, nothing reported.
void SysKeybd_Event(std::uint8_t virtualKey, std::uint8_t scanCode, std::uint32_t flags, std::uintptr_t extraInfo);
// Key events into one window in a single checked delivery: each virtual-key code with its up
// flag, in order, delivered only once the window is confirmed to hold the input focus. False,
// with errno saying why (EAGAIN focus not confirmed, ENOTSUP not reachable, EBADF no window),
// and nothing sent otherwise; the caller reports it.
bool SysKeysInto(HWND window, const std::vector<plat::KeyStroke>& keys);

// The number of a named clipboard format, the same for the same name; 0 ("RegisterClipboardFormat")
// on failure.
unsigned SysRegisterClipboardFormat(const std::string& name);
// Hands a global block (winsys_files.h; bytes up to the first zero) to the clipboard in a
// registered format, replacing what it holds, with the plain text (the program's code page)
// beside it. The clipboard owns the block from then on and frees it. False ("SetClipboardData")
// for a block or a format that is none: the block stays the caller's.
bool SysSetClipboardData(unsigned format, void* block, const std::string& plainText);

// Sends a message to a window: a control registered as a message target under the handle
// answers it, any other window gets it from the window services. The result is judged by
// SysSendMessageSucceeded and a failure reported as "SendMessage(" + name + ")".
std::intptr_t SysSendMessage(HWND window, unsigned message, std::intptr_t wParam, std::intptr_t lParam);
// Posts a message to a window, delivered once the event loop turns; false ("PostMessage") when
// there is no such window.
bool SysPostMessage(HWND window, unsigned message, std::intptr_t wParam, std::intptr_t lParam);
// A key-down and then a key-up message for the key: sent now, or posted for later.
void SysSendKeyCode(HWND window, int key);
void SysSendKeyCodeLater(HWND window, int key);

// Puts the palette table back to its start (tests).
void ResetWinSysGui();
