// What the setup and maintenance forms make alike: a placed button that never becomes the
// default by focus, and a combo box refilled without signals.
#pragma once

#include <QComboBox>
#include <QPushButton>
#include <QSignalBlocker>

#include <string>
#include <vector>

#include "foundation/ui/formdefaults.h"
#include "foundation/ui/uitext.h"

inline QPushButton* FormButton(QWidget* parent, const char* name, const char* text, const QRect& where) {
  QPushButton* b = PlacedButton(parent, name, text, where);
  b->setAutoDefault(false);
  return b;
}

inline void SetComboItems(QComboBox* box, const std::vector<std::string>& items, const std::string& current) {
  const QSignalBlocker block(box);
  box->clear();
  for (const std::string& s : items) box->addItem(FromCodePage(s));
  box->setEditText(FromCodePage(current));
}
