// The Configure User System dialog: the installation options of User.Ini. Its rules are
// the plain functions of foundation/configur.h; this form only shows their state.
#pragma once

#include <QDialog>

#include "foundation/config/configur.h"

class QCheckBox;
class QFrame;
class QPushButton;

class TConfigureUserSystem : public QDialog {
  Q_OBJECT

 public:
  explicit TConfigureUserSystem(QWidget* parent = nullptr);

  QCheckBox* OptInstallVrnCD2HD;
  QCheckBox* OptInstallAudioCD2HD;
  QCheckBox* OptScreenReaderMode;
  QCheckBox* OptInstallSupplementryCDMaterial;
  QPushButton* CmdOK;
  QPushButton* CmdCancel;
  QPushButton* CmdHelp;

  void FormShow();
  void CmdOKClick();
  void CmdCancelClick();
  void CmdHelpClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Enter presses OK and F1 Help wherever the focus is; there is no Cancel key.
  bool FormKeyDown(QKeyEvent* event);
  void ToState();
  void FromState();

  QFrame* Panel1;
  TConfigureUserSystemState state_;
  bool shown_ = false;
};
