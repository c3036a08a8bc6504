// The real main window offscreen over the whole-KJV modules, with the program's staged texts,
// and one passage window opened at a reference: the start shared by the benches that time
// what a reading window does.
#pragma once

#include <QtCore/QCoreApplication>
#include <QtWidgets/QApplication>

#include <memory>
#include <string>

#include "engine/text/callayer.h"
#include "foundation/messages/msgs.h"
#include "foundation/vrntypes.h"
#include "kjv_bench.h"
#include "shell/documents/childwin.h"
#include "shell/documents/htstrings.h"
#include "shell/documents/mdictl.h"
#include "shell/documents/ui/mdichild.h"
#include "shell/mainwindow/ui/mdiform.h"

namespace kjvbench {

inline void Pump(int rounds = 5) {
  for (int i = 0; i < rounds; ++i) QCoreApplication::processEvents();
}

// The document fonts (DejaVu at 12 and 10 points) and the first version as main version
// without alternates or display options.
inline void DisplayDefaults() {
  gOpt.FontName = "DejaVu Serif";
  gOpt.FontSize = 12;
  gOpt.FixedFontName = "DejaVu Sans Mono";
  gOpt.FixedFontSize = 10;
  gMainVersion = 0;
  gAltVersions.clear();
  gDisplayOptions = 0;
}

class PassageWindow {
 public:
  // child() is null when the modules, the texts or the window failed.
  explicit PassageWindow(const char* reference) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app_ = std::make_unique<QApplication>(argc_, argv_);
    if (!Modules().ok()) return;
    if (LoadMessages(std::string(VRN_STAGE_DIR) + "/Messages.ENG") != 0) return;
    ResetHTStrings();
    InstallHTStrings();
    DisplayDefaults();
    form_ = std::make_unique<TMdiForm>(nullptr, false);
    MdiForm = form_.get();
    form_->f.WindowMode = 7;  // as the start-up leaves it
    form_->resize(1000, 700);
    form_->show();
    Pump(20);
    verse_ = RefToVrs(5, 0, reference);
    if (verse_ <= 0) return;
    ChildWindows().TB_Text(verse_, 0, {}, 0);
    Pump(20);
    child_ = LastOpenedChild();
  }
  ~PassageWindow() {
    if (form_) {
      MdiCloseAll();
      Pump();
      form_.reset();
    }
    MdiForm = nullptr;
  }
  PassageWindow(const PassageWindow&) = delete;
  PassageWindow& operator=(const PassageWindow&) = delete;

  TMdiChild* child() const { return child_; }
  TInt verse() const { return verse_; }

 private:
  int argc_ = 1;
  char arg0_[6] = "bench";
  char* argv_[2] = {arg0_, nullptr};
  std::unique_ptr<QApplication> app_;
  std::unique_ptr<TMdiForm> form_;
  TMdiChild* child_ = nullptr;
  TInt verse_ = 0;
};

}  // namespace kjvbench
