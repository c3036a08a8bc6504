// labels: gui foundation
#include "platform/qt/winsys_qt.h"
#include "support/testmain.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

namespace {

class Counting : public QWidget {
 public:
  using QWidget::QWidget;
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent*) override { ++paints; }
};

TEST(BeginEndUpdateEx, RedrawingStopsAndResumesWithEveryChild) {
  Counting window;
  window.resize(200, 100);
  auto* child = new Counting(&window);
  child->setGeometry(10, 10, 50, 50);
  window.show();
  QApplication::processEvents();

  BeginUpdateEx(&window);
  EXPECT_FALSE(window.updatesEnabled());
  EXPECT_FALSE(child->updatesEnabled());
  window.paints = child->paints = 0;
  child->update();
  window.update();
  QApplication::processEvents();
  EXPECT_EQ(window.paints, 0);
  EXPECT_EQ(child->paints, 0);

  EndUpdateEx(&window);
  QApplication::processEvents();
  EXPECT_TRUE(window.updatesEnabled());
  EXPECT_TRUE(child->updatesEnabled());
  EXPECT_GT(window.paints, 0);
  EXPECT_GT(child->paints, 0);

  BeginUpdateEx(nullptr);  // no window: nothing happens
  EndUpdateEx(nullptr);
}

}  // namespace

VRN_TEST_MAIN({.app = vrntest::TestApp::Gui});
