#include "editor/autoformat/replacestrings.h"

void ReplaceStrings(std::string&, TNoteType, TNotePtr) {}
