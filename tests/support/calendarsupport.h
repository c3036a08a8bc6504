// What the calendar tests share: a message file with the calendars' shipped sections (any of
// them replaced), and a clock fixed at a chosen local time and zone bias.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "foundation/messages/msgs.h"
#include "study/calendars/calclock.h"
#include "support/formtests.h"
#include "support/msgfixture.h"

namespace vrntest {

// The sections the calendar calculator and the astronomical calendar read.
inline constexpr int kCalendarSections[] = {2, 3, 4, 5, 6, 7, 8, 10, 21, 75, 149, 157, 270};

// Writes and loads a message file of the standard bodies, the shipped calendar sections and
// the bodies given (which win).
inline void LoadCalendarMessages(const std::string& folder, TMessageBodies overrides = {}) {
  TMessageBodies bodies = StandardMessageBodies();
  for (int id : kCalendarSections) bodies[id] = ShippedSection(MessageSectionName(id));
  for (auto& [id, lines] : overrides) bodies[id] = lines;
  ASSERT_EQ(LoadMessages(WriteMessageFile(folder + "Messages.CAL", MessageFileLines(bodies))), 0);
}

class FixedClock : public Calendars::TClock {
 public:
  Calendars::TLocalTime now{2000, 3, 1, 9, 30, 0};
  int bias = 0;
  Calendars::TLocalTime Now() override { return now; }
  int GetTimeBias() override { return bias; }
};

// Installs a fixed clock for its lifetime.
struct FixedClockScope {
  FixedClock clock;
  FixedClockScope() { Calendars::SetClock(&clock); }
  ~FixedClockScope() { Calendars::SetClock(nullptr); }
};

}  // namespace vrntest
