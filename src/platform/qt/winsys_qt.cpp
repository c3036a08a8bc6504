#include "platform/qt/winsys_qt.h"

#include <QWidget>

void BeginUpdateEx(QWidget* window) {
  if (window) window->setUpdatesEnabled(false);
}

void EndUpdateEx(QWidget* window) {
  if (!window) return;
  window->setUpdatesEnabled(true);
  // The window with its frame and every child is drawn anew, not only what was exposed: at
  // the event loop's next turn, with whatever else changed by then, as the window system
  // does. Drawn at once, a window whose update ends inside a longer job (a child resized
  // while a new window opens) would be drawn whole twice.
  window->update();
  for (QWidget* child : window->findChildren<QWidget*>()) child->update();
}
