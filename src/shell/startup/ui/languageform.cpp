#include "shell/startup/ui/languageform.h"

#include <QtCore/QPointer>
#include <QtWidgets/QFrame>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "foundation/ui/formdefaults.h"
#include "platform/qt/modalrunner.h"
#include "platform/qt/richbox.h"
#include "setup/install/language.h"
#include "shell/startup/startup.h"

TLanguage::TLanguage(TLanguageTable& table, QWidget* parent) : QDialog(parent), table_(table) {
  setObjectName("Language");
  setWindowTitle("Langue | Taal | Tongue | Sprache");
  resize(400, 409);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
  setPalette(pal);
  auto* panel = new QFrame(this);
  panel->setObjectName("Panel1");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(panel);
  auto* layout = new QVBoxLayout(panel);
  // The form's own margin on every side, so the form defaults fit it to its 400 x 409.
  layout->setContentsMargins(10, 10, 10, 10);
  Languages = new QListWidget(panel);
  Languages->setObjectName("Languages");
  for (const std::string& name : table.DisplayNames()) Languages->addItem(PlainText(name));
  if (table.Selected() >= 0) Languages->setCurrentRow(table.Selected());
  Install = new plat::RichBox(panel);
  Install->setObjectName("Install");
  Install->setReadOnly(true);
  Install->setText(kLanguageHint);
  Install->setFixedHeight(140);  // the whole hint without a scroll bar
  CmdOK = new QPushButton("OK", panel);
  CmdOK->setObjectName("CmdOK");
  CmdOK->setDefault(true);
  layout->addWidget(Languages, 1);
  layout->addWidget(CmdOK, 0, Qt::AlignHCenter);
  layout->addWidget(Install);
  connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOKClick(); });
  // Enter on the list, like a double click, is the OK button.
  connect(Languages, &QListWidget::itemDoubleClicked, this, [this] { CmdOKClick(); });
  connect(Languages, &QAbstractItemView::activated, this, [this] { CmdOKClick(); });
}

void TLanguage::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  SetFormDefaults(*this);
  CmdOK->setText("OK");
}

void TLanguage::CmdOKClick() {
  if (table_.Done()) return;
  setCursor(Qt::WaitCursor);
  table_.Select(Languages->currentRow() >= 0 ? Languages->currentRow() : 0);
  table_.CmdOKClick();
  unsetCursor();
  accept();
}

void TLanguage::done(int result) {
  // Closing the page while nothing was taken takes the selection.
  if (!table_.Done()) {
    table_.Select(Languages->currentRow() >= 0 ? Languages->currentRow() : 0);
    table_.CmdOKClick();
  }
  QDialog::done(result);
}

void InstallLanguagePage() {
  gLanguagePageRunner = [](TLanguageTable& table) {
    TLanguage page(table, nullptr);
    plat::modalRunner()->Run(page);
  };
}
