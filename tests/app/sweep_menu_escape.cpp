// labels: integration wholeprogram
// The command sweep over the main menu with every form and box answered by Escape.
#include "support/sweepmenu.h"

TEST(SweepMenu, EveryCommandAnsweredByEscape) { vrntest::RunMenuSweep("menu-escape", " escape"); }
