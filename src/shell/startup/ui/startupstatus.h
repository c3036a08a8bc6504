// The start-up progress window: a modeless 640 x 80 window with one status line.
#pragma once

#include <QDialog>

class TPanel;
class TStaticText;

class TStartupStatus : public QDialog {
  Q_OBJECT
 public:
  explicit TStartupStatus(QWidget* parent = nullptr);
  TPanel* Panel1;
  TStaticText* SystemStatus;
};

// Installs the Qt window behind plat::ProgressWindow and the progress hook.
void InstallStartupStatusWindow();
// The window while one is open (tests and screenshots); null otherwise.
TStartupStatus* StartupStatusForm();
