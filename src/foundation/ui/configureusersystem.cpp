#include "foundation/ui/configureusersystem.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/ui/formdefaults.h"
#include "foundation/ui/uitext.h"

TConfigureUserSystem::TConfigureUserSystem(QWidget* parent) : QDialog(parent) {
  setObjectName("ConfigureUserSystem");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  Panel1 = new QFrame(this);
  Panel1->setObjectName("Panel1");
  Panel1->setFrameShape(QFrame::Panel);
  Panel1->setFrameShadow(QFrame::Sunken);
  outer->addWidget(Panel1);

  auto* column = new QVBoxLayout(Panel1);
  auto makeBox = [&](const char* name) {
    auto* box = new QCheckBox(Panel1);
    box->setObjectName(name);
    column->addWidget(box);
    return box;
  };
  OptInstallVrnCD2HD = makeBox("OptInstallVrnCD2HD");
  OptInstallAudioCD2HD = makeBox("OptInstallAudioCD2HD");
  OptScreenReaderMode = makeBox("OptScreenReaderMode");
  OptInstallSupplementryCDMaterial = makeBox("OptInstallSupplementryCDMaterial");
  OptInstallVrnCD2HD->setChecked(true);
  column->addStretch(1);

  auto* row = new QHBoxLayout();
  row->addStretch(1);
  auto makeButton = [&](const char* name, const char* text) {
    auto* button = new QPushButton(text, Panel1);
    button->setObjectName(name);
    button->setAutoDefault(false);
    row->addWidget(button);
    return button;
  };
  CmdOK = makeButton("CmdOK", "OK");
  CmdCancel = makeButton("CmdCancel", "Cancel");
  CmdHelp = makeButton("CmdHelp", "Help");
  column->addLayout(row);

  connect(CmdOK, &QPushButton::clicked, this, &TConfigureUserSystem::CmdOKClick);
  connect(CmdCancel, &QPushButton::clicked, this, &TConfigureUserSystem::CmdCancelClick);
  connect(CmdHelp, &QPushButton::clicked, this, &TConfigureUserSystem::CmdHelpClick);

  // Key preview: the form sees every key before the control that has the focus.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

void TConfigureUserSystem::ToState() {
  state_.OptInstallVrnCD2HD.checked = OptInstallVrnCD2HD->isChecked();
  state_.OptInstallAudioCD2HD.checked = OptInstallAudioCD2HD->isChecked();
  state_.OptScreenReaderMode.checked = OptScreenReaderMode->isChecked();
  state_.OptInstallSupplementryCDMaterial.checked = OptInstallSupplementryCDMaterial->isChecked();
}

void TConfigureUserSystem::FromState() {
  setWindowTitle(FromCodePage(state_.caption));
  const std::pair<QCheckBox*, const TConfigureCheckBox*> boxes[] = {
      {OptInstallVrnCD2HD, &state_.OptInstallVrnCD2HD},
      {OptInstallAudioCD2HD, &state_.OptInstallAudioCD2HD},
      {OptScreenReaderMode, &state_.OptScreenReaderMode},
      {OptInstallSupplementryCDMaterial, &state_.OptInstallSupplementryCDMaterial}};
  for (const auto& [box, state] : boxes) {
    box->setText(FromCodePage(state->caption));
    box->setChecked(state->checked);
    box->setEnabled(state->enabled);
  }
}

void TConfigureUserSystem::FormShow() {
  ToState();
  ConfigureUserSystemFormShow(state_);
  FromState();
  SetFormDefaults(*this);
}

void TConfigureUserSystem::CmdOKClick() {
  ToState();
  ConfigureUserSystemCmdOKClick(state_);
  accept();
}

void TConfigureUserSystem::CmdCancelClick() {
  ConfigureUserSystemCmdCancelClick();
  reject();
}

void TConfigureUserSystem::CmdHelpClick() { ConfigureUserSystemCmdHelpClick(); }

void TConfigureUserSystem::showEvent(QShowEvent* event) {
  if (!shown_) {
    shown_ = true;
    FormShow();
  }
  QDialog::showEvent(event);
}

bool TConfigureUserSystem::FormKeyDown(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      CmdOK->click();
      return true;
    case Qt::Key_F1:
      CmdHelp->click();
      return true;
    case Qt::Key_Escape:
      return true;  // no Cancel key
    default:
      return false;
  }
}

void TConfigureUserSystem::keyPressEvent(QKeyEvent* event) {
  if (!FormKeyDown(event)) QDialog::keyPressEvent(event);
}

bool TConfigureUserSystem::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && FormKeyDown(static_cast<QKeyEvent*>(event))) return true;
  return QDialog::eventFilter(watched, event);
}
