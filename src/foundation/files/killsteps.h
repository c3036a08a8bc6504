// The kill points of the integration tests (VRN_TEST_KILL_STEP): once installed, every step of
// a journaled swap (swapj) and of a file write (the write-fault hook's steps) is counted and
// written to stderr as "VRN_TEST_WRITESTEP: <count> <step> <path>", and the n-th ends the
// process with SIGKILL, as a kill -9 at that moment would (n 0 only counts). Nothing of it
// runs unless a program installs it.
#pragma once

#include <string>

void InstallKillSteps(int n);
// The variable's value, when it is set: installs the kill points; false when it is not set.
bool InstallKillStepsFromEnvironment();
