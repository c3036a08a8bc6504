// The desktop fuzz target's second mode (VRN_DESKTOP_FUZZ=real), shared with the test that
// replays its seeds: the same bytes through EnvDeskTopLoad into the program's own main
// window and child-window manager offscreen, so every window a block asks for is made (and
// refused) as the program makes it. A QApplication must exist. Nothing may escape the load,
// and nothing outside the user data folder and the trash may change.
#pragma once

#include <stdlib.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>

#include <memory>
#include <string>

#include "desktop_fuzz.h"
#include "shell/documents/htstrings.h"
#include "shell/documents/mdictl.h"
#include "shell/mainwindow/ui/mdiform.h"

namespace desktopfuzz {

// A private tree for the whole run ("" when it cannot be made); HOME and XDG point into it so
// the trash and every file the load writes stay inside it.
inline const std::string& PrivateRoot() {
  static const std::string root = [] {
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/desktop-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return std::string();
    const std::string r = pattern + "/";
    setenv("HOME", (r + "home").c_str(), 1);
    setenv("XDG_DATA_HOME", (r + "home/.local/share").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (r + "home/.config").c_str(), 1);
    return r;
  }();
  return root;
}

// The application the real manager's windows need, offscreen, made once for the run and never
// ended (the windows' statics outlive main).
inline void EnsureApplication() {
  if (QCoreApplication::instance()) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "desktop_load";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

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
