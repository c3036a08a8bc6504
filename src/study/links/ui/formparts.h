// What the study forms share to make their controls: a control with its component name at its
// designed place, and a caption from the message file put on a label, button or group.
#pragma once

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QRect>
#include <QString>
#include <QWidget>

#include <string>

#include "foundation/ui/uitext.h"

namespace StudyForms {

template <class T>
T* Make(QWidget* parent, const char* name, QRect where) {
  auto* w = new T(parent);
  w->setObjectName(QString::fromLatin1(name));
  w->setGeometry(where);
  return w;
}

inline void SetText(QWidget* w, const std::string& text) {
  if (auto* l = qobject_cast<QLabel*>(w))
    l->setText(PlainText(text));
  else if (auto* b = qobject_cast<QAbstractButton*>(w))
    b->setText(PlainText(text));
  else if (auto* g = qobject_cast<QGroupBox*>(w))
    g->setTitle(PlainText(text));
}

}  // namespace StudyForms
