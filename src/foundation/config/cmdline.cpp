#include "foundation/config/cmdline.h"

namespace {
std::vector<std::string> gArguments;
}

void SetCommandLine(int argc, const char* const* argv) {
  gArguments.clear();
  for (int i = 0; i < argc; ++i) gArguments.emplace_back(argv[i] ? argv[i] : "");
}

void SetCommandLine(const std::vector<std::string>& arguments) { gArguments = arguments; }

std::string ParamStr(int n) {
  return n >= 0 && n < static_cast<int>(gArguments.size()) ? gArguments[n] : std::string();
}

int ParamCount() { return gArguments.empty() ? 0 : static_cast<int>(gArguments.size()) - 1; }

void ResetCommandLine() { gArguments.clear(); }
