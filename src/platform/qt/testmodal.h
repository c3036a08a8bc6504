// The modal runner and the screenshots of the programs' own integration tests
// (VRN_TEST_MODAL=enter, VRN_TEST_SHOTS), shared by Vrn and VrnDel.
#pragma once

#include <string>

#include "platform/qt/modalrunner.h"

class QWidget;

namespace plat {

// Gives every modal form or box Enter, closes it when it is still open and logs it to stderr
// as "VRN_TEST_MODAL: <objectName> | <caption>"; a form that closes by itself (the property
// "vrnSelfClosing") runs its own loop and is only logged. While EscapeNext() is above 0 the
// next forms get Esc instead.
class EnterModalRunner final : public ModalRunner {
 public:
  int Run(QDialog& dialog) override;
  int& EscapeNext() { return escapes_; }

 private:
  int escapes_ = 0;
};

// Installs the runner when VRN_TEST_MODAL is "enter"; the runner, or null.
EnterModalRunner* InstallEnterModalRunner();

// Saves the widget as <VRN_TEST_SHOTS>/<nn>-<name>.png; nothing when the variable is not set.
void SaveTestShot(QWidget& widget, const std::string& name);

// A test hook's variable ("" when it is not set), and the event loop run for that long and
// then until it is idle.
std::string TestVariable(const char* name);
void SettleEvents(int ms);

}  // namespace plat
