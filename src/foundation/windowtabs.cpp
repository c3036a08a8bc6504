#include "foundation/windowtabs.h"

TStringList gWindowTabModules;

void ResetWindowTabModules() { gWindowTabModules.clear(); }
