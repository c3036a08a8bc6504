#include "platform/qt/winsys_qt.h"

#include <QWidget>

void BeginUpdateEx(QWidget* window) {
  if (window) window->setUpdatesEnabled(false);
}

void EndUpdateEx(QWidget* window) {
  if (!window) return;
  window->setUpdatesEnabled(true);
  // The window with its frame and every child is drawn anew, not only what was exposed.
  window->update();
  for (QWidget* child : window->findChildren<QWidget*>()) child->update();
  if (window->isWindow()) window->repaint();
}
