// The desktop fuzz target's second mode (VRN_DESKTOP_FUZZ=real), shared with the test that
// replays its seeds: the same bytes through EnvDeskTopLoad into the program's own main
// window and child-window manager offscreen, so every window a block asks for is made (and
// refused) as the program makes it. A QApplication must exist. Nothing may escape the load,
// and nothing outside the user data folder and the trash may change.
#pragma once

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>

#include <memory>

#include "desktop_fuzz.h"
#include "shell/documents/htstrings.h"
#include "shell/documents/mdictl.h"
#include "shell/mainwindow/ui/mdiform.h"

namespace desktopfuzz {

inline void PumpEvents() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

inline bool LoadDesktopReal(const std::uint8_t* data, std::size_t size, const std::string& root) {
  const auto before = Prepare(root);
  ResetMdiCtl();
  ResetHTStrings();
  InstallHTStrings();
  FixedHost desk;
  SetDesktopHost(&desk);
  auto form = std::make_unique<TMdiForm>(nullptr, false);
  MdiForm = form.get();
  form->f.ReadyFlag = true;
  form->resize(1000, 700);
  form->show();
  PumpEvents();

  const bool ok = LoadAndSave(WriteInput(data, size, root));
  PumpEvents();
  MdiCloseAll();
  PumpEvents();
  form.reset();
  MdiForm = nullptr;
  SetDesktopHost(nullptr);
  ResetMdiCtl();
  ResetHTStrings();
  return Finish(before, root, ok);
}

}  // namespace desktopfuzz
