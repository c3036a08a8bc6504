// Qt's paint-time memory sized to what a reading program draws: the style's pixmap cache (10 MB
// by default, of which a session filled 2 MB with frames of combo boxes at each width and state)
// and the worker threads Qt hands large fills to (one per processor by default, each with a stack
// and an allocator arena of its own).
#pragma once

namespace plat {

inline constexpr int kPixmapCacheKb = 256;
inline constexpr int kPaintThreads = 2;

// Called once the application object exists, before the first window is drawn.
void InstallPaintLimits();

}  // namespace plat
