#include "platform/qt/modalrunner.h"

#include <QDialog>

namespace plat {
namespace {

class ExecRunner final : public ModalRunner {
 public:
  int Run(QDialog& dialog) override { return dialog.exec(); }
};
ExecRunner gExec;
ModalRunner* gRunner = &gExec;

}  // namespace

ModalRunner*& modalRunner() { return gRunner; }
void ResetModalRunner() { gRunner = &gExec; }

}  // namespace plat
