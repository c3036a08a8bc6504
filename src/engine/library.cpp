#include "engine/library.h"

#include "foundation/tools.h"

bool IsLibrary(const std::string& line) { return Tools::PosText("$Library", line) > 0; }
