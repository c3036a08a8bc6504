#include "shell/startup/ui/startupstatus.h"

#include <QApplication>
#include <QPointer>

#include "foundation/ui/formdefaults.h"
#include "platform/hooks_shell.h"
#include "shell/startup/strtstat.h"

TStartupStatus::TStartupStatus(QWidget* parent) : QDialog(parent) {
  setObjectName("StartupStatus");
  setWindowTitle("Startup Progress");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(640, 80);
  QFont f("Times New Roman");
  f.setPixelSize(13);
  setFont(f);
  Panel1 = new TPanel(this);
  Panel1->setObjectName("Panel1");
  Panel1->setGeometry(0, 0, 640, 80);
  Panel1->SetBevelWidth(3);
  SystemStatus = new TStaticText(Panel1);
  SystemStatus->setObjectName("SystemStatus");
  SystemStatus->setGeometry(15, 16, 600, 20);
  SystemStatus->setAlignment(Qt::AlignCenter);
}

namespace {

class QtProgressWindow final : public plat::ProgressWindow {
 public:
  bool Exists() const override { return !form.isNull(); }
  void Create() override {
    if (!form) form = new TStartupStatus(nullptr);
  }
  void Destroy() override { delete form.data(); }
  void SetCaption(const std::string& text) override {
    if (form) form->setWindowTitle(PlainText(text));
  }
  void ShowInFront() override {
    if (!form) return;
    SetFormDefaults(*form);
    form->setFixedSize(640, 80);
    form->Panel1->setGeometry(0, 0, 640, 80);
    CentreForm(*form);
    form->show();
    form->raise();
  }
  void SetStatus(const std::string& text) override {
    if (!form) return;
    form->SystemStatus->setText(PlainText(text));
    // Drawn at once: long work may hold the program's own event processing back.
    form->repaint();
    form->raise();
    Doevents();
  }
  void SetVisible(bool visible) override {
    if (form) form->setVisible(visible);
  }
  void SetBusyCursor(bool busy) override {
    if (busy && !QApplication::overrideCursor()) QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!busy)
      while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  }
  QPointer<TStartupStatus> form;
};
QtProgressWindow gWindow;

}  // namespace

void InstallStartupStatusWindow() {
  plat::hooksShell().progressWindow = &gWindow;
  InstallProgressHook();
}

TStartupStatus* StartupStatusForm() { return gWindow.form.data(); }
