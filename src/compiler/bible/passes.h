// The real passes of a module build (tokeniser, work-file sort, merger, hot tokens, index
// packer, text maker): what BuildModule runs unless a test put others in their place.
#pragma once

#include <memory>

#include "compiler/bible/buildmodule.h"

// The compiler's own passes. Each works on the header of the compile data set, which
// BuildModule has made current before it calls a pass.
std::unique_ptr<BuildPasses> MakeCompilerPasses();
