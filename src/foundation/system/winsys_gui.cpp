#include "foundation/system/winsys_gui.h"

#include <algorithm>
#include <cerrno>
#include <map>

#include "foundation/files/winsys_files.h"
#include "platform/clipboard.h"
#include "platform/files.h"
#include "platform/msgtarget.h"

namespace {

plat::WindowServiceSet& Services() { return plat::windowServices(); }

// Palette handles are numbered apart from the window services' handles, which are addresses
// and small counters.
constexpr HPALETTE kStockPalette = 0x7A000000;
constexpr HPALETTE kFirstPalette = kStockPalette + 1;

struct PaletteTable {
  std::map<HPALETTE, std::vector<TPaletteEntry>> palettes;
  std::map<HDC, HPALETTE> selected;  // context -> palette selected into it
  HPALETTE next = kFirstPalette;
};

PaletteTable& Palettes() {
  static PaletteTable table;
  return table;
}

bool IsPalette(HPALETTE palette) {
  return palette == kStockPalette || Palettes().palettes.count(palette) > 0;
}

const std::vector<TPaletteEntry>& EntriesOf(HPALETTE palette) {
  return palette == kStockPalette ? DefaultPaletteEntries() : Palettes().palettes.at(palette);
}

TPaletteEntry SystemEntry(unsigned index) {
  const std::vector<TPaletteEntry>& statics = DefaultPaletteEntries();
  if (index < 10) return statics[index];
  if (index >= 246 && index < 256) return statics[index - 236];
  return {};
}

}  // namespace

bool SysBringWindowToTop(HWND window) {
  ClearError();
  Services().windows->BringToTop(window);
  return true;
}

bool SysCreateCaret(HWND window, HBITMAP bitmap, int width, int height) {
  ClearError();
  const bool ok = Services().caret->Create(window, bitmap, width, height);
  if (!ok) ProcessWindowsErrorMessage("CreateCaret");
  return ok;
}

bool SysShowCaret(HWND window) {
  ClearError();
  return Services().caret->Show(window);
}

void SysDestroyCaret() {
  ClearError();
  // Until it fails; the bound keeps a caret that never reports its end from holding us here.
  for (int i = 0; i < 64 && Services().caret->Destroy(); ++i) {
  }
}

// ---- Palettes ------------------------------------------------------------------------------

HPALETTE SysDefaultPalette() { return kStockPalette; }

const std::vector<TPaletteEntry>& DefaultPaletteEntries() {
  static const std::vector<TPaletteEntry> entries = {
      {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},   {0, 0, 128, 0},
      {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0}, {192, 220, 192, 0}, {166, 202, 240, 0},
      {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},
      {255, 255, 0, 0},   {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
  };
  return entries;
}

HPALETTE SysCreatePalette(const TLogPalette& palette) {
  ClearError();
  if (palette.palVersion != kLogPaletteVersion || palette.palPalEntry.empty() ||
      palette.palPalEntry.size() > kMaxPaletteEntries) {
    errno = EINVAL;
    ProcessWindowsErrorMessage("CreatePalette");
    return 0;
  }
  PaletteTable& t = Palettes();
  const HPALETTE handle = t.next++;
  t.palettes.emplace(handle, palette.palPalEntry);
  return handle;
}

HPALETTE SysSelectPalette(HDC dc, HPALETTE palette, bool forceBackground) {
  ClearError();
  if (!Services().deviceContexts->IsDC(dc) || !IsPalette(palette)) {
    errno = EBADF;
    ProcessWindowsErrorMessage("SelectPalette");
    return 0;
  }
  PaletteTable& t = Palettes();
  auto it = t.selected.find(dc);
  const HPALETTE previous = it == t.selected.end() ? kStockPalette : it->second;
  if (palette == kStockPalette)
    t.selected.erase(dc);
  else
    t.selected[dc] = palette;
  return previous;
}

unsigned SysRealizePalette(HDC dc) {
  ClearError();
  if (!Services().deviceContexts->IsDC(dc)) {
    errno = EBADF;
    ProcessWindowsErrorMessage("RealizePalette");
    return GDI_ERROR;
  }
  const PaletteTable& t = Palettes();
  auto it = t.selected.find(dc);
  // The stock palette is realised already; a selected one maps every entry.
  return it == t.selected.end() ? 0 : static_cast<unsigned>(EntriesOf(it->second).size());
}

unsigned SysGetSystemPaletteEntries(HDC dc, unsigned start, unsigned count, TPaletteEntry* entries) {
  ClearError();
  if (!Services().deviceContexts->IsDC(dc) || (entries == nullptr && count > 0)) {
    errno = entries == nullptr ? EINVAL : EBADF;
    ProcessWindowsErrorMessage("GetSystemPaletteEntries");
    return 0;
  }
  unsigned n = 0;
  for (; n < count && start + n < 256; ++n) entries[n] = SystemEntry(start + n);
  if (n == 0) {
    if (count > 0) errno = EINVAL;
    ProcessWindowsErrorMessage("GetSystemPaletteEntries");
  }
  return n;
}

unsigned SysSetPaletteEntries(HPALETTE palette, unsigned start, unsigned count, const TPaletteEntry* entries) {
  ClearError();
  PaletteTable& t = Palettes();
  auto it = t.palettes.find(palette);
  if (it == t.palettes.end() || (entries == nullptr && count > 0) || start >= it->second.size()) {
    errno = it == t.palettes.end() ? EBADF : EINVAL;
    ProcessWindowsErrorMessage("SetPaletteEntries");
    return 0;
  }
  const unsigned n = std::min<unsigned>(count, static_cast<unsigned>(it->second.size()) - start);
  std::copy(entries, entries + n, it->second.begin() + start);
  if (n == 0) ProcessWindowsErrorMessage("SetPaletteEntries");
  return n;
}

bool SysDeleteObject(HGDIOBJ object) {
  ClearError();
  if (object == kStockPalette) return true;
  PaletteTable& t = Palettes();
  if (auto it = t.palettes.find(object); it != t.palettes.end()) {
    for (const auto& [dc, palette] : t.selected)
      if (palette == object && Services().deviceContexts->IsDC(dc)) {
        errno = EBUSY;
        ProcessWindowsErrorMessage("DeleteObject");
        return false;
      }
    t.palettes.erase(it);
    return true;
  }
  if (object != 0 && Services().images->Delete(object)) return true;
  errno = EBADF;
  ProcessWindowsErrorMessage("DeleteObject");
  return false;
}

// ---- Device contexts -----------------------------------------------------------------------

HDC SysGetDC(HWND window) {
  ClearError();
  const HDC dc = Services().deviceContexts->GetDC(window);
  if (dc == 0) ProcessWindowsErrorMessage("GetDC");
  return dc;
}

bool SysReleaseDC(HWND window, HDC dc) {
  ClearError();
  const bool ok = Services().deviceContexts->ReleaseDC(window, dc);
  if (ok)
    Palettes().selected.erase(dc);
  else
    ProcessWindowsErrorMessage("ReleaseDC");
  return ok;
}

int SysGetDeviceCaps(HDC dc, int index) {
  ClearError();
  const int value = Services().deviceContexts->DeviceCaps(dc, index);
  ProcessWindowsErrorMessage("GetDeviceCaps");
  return value;
}

bool SysSelectFont(HDC dc, const std::string& name, int size, int style, int charSet) {
  return Services().deviceContexts->SelectFont(dc, name, size, style, charSet);
}

bool SysGetTextMetrics(HDC dc, TTextMetric& metric) {
  ClearError();
  metric = TTextMetric{};
  const bool ok = Services().deviceContexts->TextMetrics(dc, metric);
  if (!ok) {
    metric = TTextMetric{};
    ProcessWindowsErrorMessage("GetTextMetrics");
  }
  return ok;
}

int SysGetScrollBarWidth() {
  ClearError();
  const int width = Services().windows->ScrollBarWidth();
  if (width == 0) ProcessWindowsErrorMessage("GetScrollBarWidth");
  return width;
}

bool SysGetCursorPos(TPoint& point) {
  ClearError();
  int x = 0, y = 0;
  const bool ok = Services().windows->CursorPos(x, y);
  if (ok) {
    point.x = x;
    point.y = y;
  } else {
    ProcessWindowsErrorMessage("GetCursorPos");
  }
  return ok;
}

// ---- Images, keys, clipboard formats ----------------------------------------------------------

HANDLE SysLoadImage(const std::string& fileName, unsigned type, int width, int height, unsigned flags) {
  HANDLE image = 0;
  if (type != IMAGE_BITMAP && type != IMAGE_ICON) {
    errno = EINVAL;
  } else {
    if (type == IMAGE_ICON && (flags & LR_DEFAULTSIZE)) {
      if (width == 0) width = kDefaultIconSize;
      if (height == 0) height = kDefaultIconSize;
    }
    const std::string path = plat::ResolvePath(fileName);
    if (path.empty() || !File_Exists(path))
      errno = ENOENT;
    else
      image = Services().images->Load(path, type == IMAGE_ICON, std::max(width, 0), std::max(height, 0));
  }
  if (image == 0) ProcessWindowsErrorMessage("LoadImage");
  return image;
}

bool SysImageSize(HANDLE image, int& width, int& height) { return Services().images->Size(image, width, height); }

void SysKeybd_Event(std::uint8_t virtualKey, std::uint8_t, std::uint32_t flags, std::uintptr_t) {
  Services().windows->KeyEvent(virtualKey, (flags & KEYEVENTF_KEYUP) != 0);
}

bool SysKeysInto(HWND window, const std::vector<plat::KeyStroke>& keys) {
  ClearError();
  return Services().windows->KeysInto(window, keys);
}

unsigned SysRegisterClipboardFormat(const std::string& name) {
  ClearError();
  const unsigned format = plat::RegisterClipboardFormat(name);
  if (format == 0) ProcessWindowsErrorMessage("RegisterClipboardFormat");
  return format;
}

bool SysSetClipboardData(unsigned format, void* block, const std::string& plainText) {
  ClearError();
  const std::size_t size = SysGlobalSize(block);
  const char* bytes = static_cast<const char*>(size ? SysGlobalLock(block) : nullptr);
  if (bytes == nullptr || plat::ClipboardFormatName(format).empty()) {
    if (bytes != nullptr) SysGlobalUnlock(block);
    errno = EINVAL;
    ProcessWindowsErrorMessage("SetClipboardData");
    return false;
  }
  std::size_t length = 0;
  while (length < size && bytes[length] != 0) ++length;
  const std::string data(bytes, length);
  SysGlobalUnlock(block);
  const bool ok = plat::clipboard().SetData(format, data, plat::CodePageToUtf8(plainText).value_or(""));
  if (!ok) {
    errno = EINVAL;
    ProcessWindowsErrorMessage("SetClipboardData");
    return false;
  }
  SysGlobalFree(block);
  return true;
}

// ---- Messages ------------------------------------------------------------------------------

std::intptr_t SysSendMessage(HWND window, unsigned message, std::intptr_t wParam, std::intptr_t lParam) {
  ClearError();
  std::intptr_t result = 0;
  if (plat::FindMessageTarget(window) != nullptr) {
    // A control reports a failure by setting errno, as a window procedure sets the last error.
    result = plat::SendToTarget(window, message, wParam, lParam);
  } else {
    result = Services().windows->Send(window, message, wParam, lParam);
  }
  return SysSendMessageCheck(message, result);
}

bool SysPostMessage(HWND window, unsigned message, std::intptr_t wParam, std::intptr_t lParam) {
  ClearError();
  const bool ok = Services().windows->Post(window, message, wParam, lParam);
  if (!ok) ProcessWindowsErrorMessage("PostMessage");
  return ok;
}

void SysSendKeyCode(HWND window, int key) {
  SysSendMessage(window, winmsg::WM_KEYDOWN, key, 0);
  SysSendMessage(window, winmsg::WM_KEYUP, key, 0);
}

void SysSendKeyCodeLater(HWND window, int key) {
  SysPostMessage(window, winmsg::WM_KEYDOWN, key, 0);
  SysPostMessage(window, winmsg::WM_KEYUP, key, 0);
}

void ResetWinSysGui() { Palettes() = PaletteTable{}; }
