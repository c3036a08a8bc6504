#include "shell/mainwindow/ui/keycombo.h"

#include <QtCore/QSignalBlocker>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include "foundation/ui/uitext.h"
#include "shell/mainwindow/keyrtns.h"

void KeyLoadComboBox(QComboBox* combo, int type) {
  if (combo == nullptr) return;
  QString kept = combo->currentText().trimmed();
  KeyInit();
  {
    const QSignalBlocker quiet(combo);
    combo->clear();
    for (std::string entry = KeyPop(type); !entry.empty(); entry = KeyPop(type))
      combo->addItem(FromCodePage(entry));
    if (kept.isEmpty() && combo->count() > 0) kept = combo->itemText(0);
    KeyInit();
    combo->setCurrentIndex(-1);
    combo->setEditText(kept);
    if (QLineEdit* edit = combo->lineEdit()) edit->selectAll();
  }
  emit combo->editTextChanged(kept);
}
