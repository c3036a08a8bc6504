// labels: unit windows
// The main window's own maximise in the desktop's bounds (the frame's position, the
// client's size): the whole frame inside the work area, and the toggle coming back to it.
#include <gtest/gtest.h>

#include "shell/mainwindow/mainwindow.h"

namespace {

TEST(MaximiseFrame, TheWorkAreaHoldsTheWholeFrame) {
  struct Case {
    const char* what;
    TFormBounds work;
    int frameWidth, frameHeight;
    TFormBounds want;
  } cases[] = {
      {"no window manager: the frame is the client", {0, 0, 1024, 768}, 0, 0, {0, 0, 1024, 768}},
      {"a title bar of 23 and borders of 1", {0, 0, 1024, 768}, 2, 25, {0, 0, 1022, 743}},
      {"a work area beside a panel", {48, 0, 976, 740}, 10, 30, {48, 0, 966, 710}},
      {"a frame larger than the area keeps a client", {0, 0, 20, 20}, 40, 40, {0, 0, 1, 1}},
      {"a frame smaller than its client counts as none", {0, 0, 800, 600}, -4, -4, {0, 0, 800, 600}},
  };
  for (const Case& c : cases) EXPECT_EQ(WorkAreaAsWindowBounds(c.work, c.frameWidth, c.frameHeight), c.want) << c.what;
}

// A window maximised in those bounds is recognised as maximised: the next toggle restores it.
TEST(MaximiseFrame, TheToggleComesBackFromTheFramedWorkArea) {
  TMdiFormFields f;
  const TFormBounds normal{51, 38, 918, 684};
  const TFormBounds work = WorkAreaAsWindowBounds({0, 0, 1024, 768}, 2, 25);
  auto to = WindowMaximizeStep(f, normal, work);
  ASSERT_TRUE(to);
  EXPECT_EQ(*to, work);
  to = WindowMaximizeStep(f, work, work);
  ASSERT_TRUE(to);
  EXPECT_EQ(*to, normal);
  EXPECT_FALSE(f.DeskTopMaximized);
}

}  // namespace
