// The guard of the install programs' tests: with VRN_TEST_SANDBOX naming a folder, every change
// the setup, the setup launcher or the uninstaller is about to make outside that folder stops
// the program at once with one line naming the path (exit code 3), so a test can never reach
// the real HOME, /usr/local or anything else of the machine. Without the variable it does
// nothing.
#pragma once

#include <string>

namespace plat {

// The sandbox folder with a trailing '/', or "" when the variable is not set.
std::string TestSandbox();
// True when no sandbox is set or the absolute, normalised path lies inside it.
bool InsideTestSandbox(const std::string& path);
// Stops the program when the path lies outside the sandbox.
void GuardChange(const std::string& path);

}  // namespace plat
