#include "shell/mainwindow/colours.h"

#include <algorithm>

#include "foundation/messages/msgs.h"

TWinPalette gWinPalette;

void ResetWinColours() { gWinPalette = TWinPalette(); }

namespace {
void ColourBox(const char* text, const char* caption) { MessageBox(text, kMsgError, kMsgStylePlain, caption); }
}  // namespace

void GetWinColours() {
  gWinPalette = TWinPalette();
  const HDC dc = SysGetDC(0);
  if (dc == 0) return;
  if ((SysGetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) != 0) {
    const int size = std::clamp(SysGetDeviceCaps(dc, SIZEPALETTE), 0, static_cast<int>(kMaxPaletteEntries));
    gWinPalette.Entries.resize(static_cast<std::size_t>(size));
    const unsigned got =
        size > 0 ? SysGetSystemPaletteEntries(dc, 0, static_cast<unsigned>(size), gWinPalette.Entries.data()) : 0;
    if (got < static_cast<unsigned>(size)) ColourBox("GetSystemPaletteEntries Failed", "GetWinColours");
    // Only the entries actually copied are kept, so a short read never realises zeroed ones.
    gWinPalette.Entries.resize(got);
    gWinPalette.Count = got;
  }
  SysReleaseDC(0, dc);
}

bool SetWinColours() {
  if (gWinPalette.Count == 0 || gWinPalette.Entries.size() < gWinPalette.Count) return false;
  TLogPalette logical;
  logical.palPalEntry.assign(gWinPalette.Entries.begin(), gWinPalette.Entries.begin() + gWinPalette.Count);
  const HPALETTE palette = SysCreatePalette(logical);
  if (palette == 0) return false;
  const HDC dc = SysGetDC(0);
  bool ok = dc != 0;
  if (ok && SysSetPaletteEntries(palette, 0, gWinPalette.Count, logical.palPalEntry.data()) < gWinPalette.Count) {
    ColourBox("SetSystemPaletteEntries Failed", "SetWinColours");
    ok = false;
  }
  if (ok) {
    const HPALETTE previous = SysSelectPalette(dc, palette, false);
    const unsigned realised = SysRealizePalette(dc);
    if (realised == 0 || realised == GDI_ERROR) {
      ColourBox("RealisePalette Failed", "SetWinColours");
      ok = false;
    }
    if (previous != 0) SysSelectPalette(dc, previous, false);
  }
  if (dc != 0) SysReleaseDC(0, dc);
  SysDeleteObject(palette);
  return ok;
}
