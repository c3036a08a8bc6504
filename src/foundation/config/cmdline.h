// The program's command line as the units read it: parameter 0 is the program file, 1 and on
// the arguments. main() hands argv over once; tests set their own.
#pragma once

#include <string>
#include <vector>

void SetCommandLine(int argc, const char* const* argv);
void SetCommandLine(const std::vector<std::string>& arguments);  // [0] = program file
// Parameter n; empty beyond the last or below 0.
std::string ParamStr(int n);
// The number of arguments after the program file.
int ParamCount();
void ResetCommandLine();
