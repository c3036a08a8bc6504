// The clock the calendar dialogs read: the program's clock (foundation/clock.h) under the
// calendars' names.
#pragma once

#include "foundation/system/clock.h"

namespace Calendars {

using TLocalTime = ::TLocalTime;
using TClock = ::TClock;

inline TClock& clock() { return ProgramClock(); }
inline void SetClock(TClock* c) { SetProgramClock(c); }

}  // namespace Calendars
