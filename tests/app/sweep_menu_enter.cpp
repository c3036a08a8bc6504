// labels: integration wholeprogram
// The command sweep over the main menu with every form and box answered by Enter: the real
// Vrn offscreen over the staged program folder and the modules our tools make.
#include "support/sweepmenu.h"

TEST(SweepMenu, EveryCommandAnsweredByEnter) { vrntest::RunMenuSweep("menu-enter", " enter"); }
