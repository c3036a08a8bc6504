// Runs a dialog modally. The default runs the dialog's own loop; tests install a scripted
// runner that shows the dialog, presses a key or a button and returns, so no test waits.
#pragma once

class QDialog;

namespace plat {

class ModalRunner {
 public:
  virtual ~ModalRunner() = default;
  // Answers the dialog's result code.
  virtual int Run(QDialog& dialog) = 0;
};

// The installed runner; never null.
ModalRunner*& modalRunner();
void ResetModalRunner();

}  // namespace plat
