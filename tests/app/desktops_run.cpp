// labels: integration wholeprogram desktops
// The desktop files of tests/data/desktops loaded by the real program offscreen with its own
// child-window manager (sweepdesktops.h).
#include "support/sweepdesktops.h"

TEST(SweepDesktops, LoadedByTheRealManager) { vrntest::RunDesktopLoads("desktops", {}); }
