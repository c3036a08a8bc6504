// VRN_TEST_TIMING=1: the moments a user waits for, on stderr as
//   "VRN_TEST_TIMING: <event> <microseconds since the process started> <CLOCK_MONOTONIC
//   microseconds> <microseconds the main thread ran>"
// (the start is the kernel's, in clock ticks; the monotonic reading lets a driver measure
// from its own clock; the main thread's processor time, from the scheduler, is the steadier
// figure on a loaded machine). Events:
//   mapped            the main window's first paint
//   ready             the ready point, once what it left to paint was painted
//   painted:<kind>    a document window's text box painted with a text it had not painted yet
//                     (a new filling: its document changed since its last paint)
//   repainted:<kind>  the first paint of a text box after a "key" event
//   key:<target>      a key the step runner delivers: a modal form's Enter or Esc, a key: step
//   step:<n>          a VRN_TEST_COMMAND step begins
// Inert unless the variable is set.
#pragma once

#include <string>

class QWidget;

namespace vrntiming {

bool Enabled();
// Installs the paint watch once; nothing when timing is off.
void Install();
void Event(const std::string& event);
// The ready point: what is waiting to be painted is painted first.
void Ready();
// Before a timed key: the form is on the screen and painted, as a user sees it before typing
// the key (the window system's first exposure of a form just shown comes later than its
// show; a hook that types at once would time that first paint as the key's). At most 2 s.
void SettleShown(QWidget& form);

}  // namespace vrntiming
