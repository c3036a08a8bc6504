#include "shell/mainwindow/winsize.h"

TWinSizeHost*& winSizeHost() {
  static TWinSizeHost* host = nullptr;
  return host;
}

TWinSizeFacts CurrentWinSizeFacts() {
  const TWinSizeHost* host = winSizeHost();
  return host ? host->WinSizeFacts() : TWinSizeFacts{};
}

Tiling::TTileMain TileMainOf(const TWinSizeFacts& f) {
  Tiling::TTileMain m;
  m.clientWidth = f.ClientWidth;
  m.clientHeight = f.ClientHeight;
  m.windowLeft = f.WindowLeft;
  m.windowHeight = f.WindowHeight;
  m.panelWidth = f.PanelWidth;
  m.toolBarShown = f.ToolBarShown;
  m.statusShown = f.StatusShown;
  m.toolBarHeight = f.ToolBarHeight;
  m.statusHeight = f.StatusHeight;
  return m;
}

TWinRect GetWindowSize(const TWinSizeFacts& f) { return Tiling::GetWindowSize(TileMainOf(f)); }
TWinRect GetWindowChildSize(const TWinSizeFacts& f) { return Tiling::GetWindowChildSize(TileMainOf(f)); }
std::int32_t ScaleFormWidth(const TWinSizeFacts& f, std::int32_t w) {
  return Tiling::ScaleFormWidth(TileMainOf(f), w);
}
std::int32_t ScaleFormLeft(const TWinSizeFacts& f, std::int32_t x) { return Tiling::ScaleFormLeft(TileMainOf(f), x); }
std::int32_t UnScaleFormWidth(const TWinSizeFacts& f, std::int32_t w) {
  return Tiling::UnScaleFormWidth(TileMainOf(f), w);
}
std::int32_t UnScaleFormLeft(const TWinSizeFacts& f, std::int32_t x) {
  return Tiling::UnScaleFormLeft(TileMainOf(f), x);
}
void AdjustDimensions(const TWinSizeFacts& f, TWinRect& r) { Tiling::AdjustDimensions(TileMainOf(f), r); }

TWinRect GetWindowSize() { return GetWindowSize(CurrentWinSizeFacts()); }
TWinRect GetWindowChildSize() { return GetWindowChildSize(CurrentWinSizeFacts()); }
std::int32_t ScaleFormWidth(std::int32_t w) { return ScaleFormWidth(CurrentWinSizeFacts(), w); }
std::int32_t ScaleFormLeft(std::int32_t x) { return ScaleFormLeft(CurrentWinSizeFacts(), x); }
std::int32_t UnScaleFormWidth(std::int32_t w) { return UnScaleFormWidth(CurrentWinSizeFacts(), w); }
std::int32_t UnScaleFormLeft(std::int32_t x) { return UnScaleFormLeft(CurrentWinSizeFacts(), x); }
void AdjustDimensions(TWinRect& r) { AdjustDimensions(CurrentWinSizeFacts(), r); }
