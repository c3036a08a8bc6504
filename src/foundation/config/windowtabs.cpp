#include "foundation/config/windowtabs.h"

TStringList gWindowTabModules;

void ResetWindowTabModules() { gWindowTabModules.clear(); }
