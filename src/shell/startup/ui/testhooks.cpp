#include "shell/startup/ui/testhooks.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include <cstdio>
#include <cstdlib>

#include "platform/files.h"
#include "platform/qt/testmodal.h"
#include "shell/documents/childwin.h"
#include "shell/desktops/desktop.h"
#include "shell/mainwindow/ui/mdiform.h"

namespace {

std::string Env(const char* name) { return plat::TestVariable(name); }
void Settle(int ms) { plat::SettleEvents(ms); }

}  // namespace

void SaveTestShot(QWidget& widget, const std::string& name) { plat::SaveTestShot(widget, name); }

// One line for the main window's settings, then one per document window: kind, module,
// current verse, verse-list length, rectangle and tab state, as the desktop would save them.
std::string StateReport(TMdiForm& form) {
  const TDesktopRect b = DesktopHost().MainBounds();
  std::string out = "main mode=" + std::to_string(form.f.WindowMode) + " tabs=" + (form.f.ShowTabs ? "1" : "0") +
                    " quickstudy=" + std::to_string(form.f.DictionaryWidth) + " rect=" + std::to_string(b.Left) + "," +
                    std::to_string(b.Top) + "," + std::to_string(b.Width) + "," + std::to_string(b.Height) + "\n";
  TChildWindows& windows = ChildWindows();
  int cursor = 0;
  TMdiChild* child = nullptr;
  while (windows.GetChild(cursor, child)) {
    TDesktopWindow w;
    const bool saved = windows.ChildDesktopState(child, w);
    const int kind = saved ? w.FormId : windows.ChildKind(child);
    out += "window kind=" + FormIdToStr(kind) + " module=" + (saved ? NotePtrToStr(w.NoteType, w.NotePtr) : "?") +
           " verse=" + std::to_string(windows.CurrentVerse(child)) +
           " list=" + std::to_string(saved && !w.VerseList.empty() ? w.VerseList[0] : 0) + " rect=" +
           (saved ? std::to_string(w.Rect.Left) + "," + std::to_string(w.Rect.Top) + "," + std::to_string(w.Rect.Width) +
                        "," + std::to_string(w.Rect.Height)
                  : "?") +
           " tab=" + (form.f.ShowTabs ? "1" : "0") + "\n";
  }
  return out;
}

void InstallTestHooks() {
  plat::EnterModalRunner* runner = plat::InstallEnterModalRunner();
  const std::string ready = Env("VRN_TEST_READY_FILE");
  const std::string state = Env("VRN_TEST_STATE_FILE");
  if (ready.empty() && Env("VRN_TEST_SHOTS").empty() && state.empty()) return;
  const std::string command = Env("VRN_TEST_COMMAND");
  TMdiForm::readyHook() = [ready, state, command, runner](TMdiForm& form) {
    Settle(200);
    ::SaveTestShot(form, "MdiForm");
    if (!state.empty()) {
      plat::AtomicWriter out;
      if (!(out.Open(state) && out.Write(StateReport(form)) && out.Commit()))
        std::fprintf(stderr, "Vrn: cannot write the state file %s\n", state.c_str());
    }
    if (ready.empty()) return;
    plat::AtomicWriter out;
    if (!(out.Open(ready) && out.Write("ready\n") && out.Commit()))
      std::fprintf(stderr, "Vrn: cannot write the ready file %s\n", ready.c_str());
    // A menu command run as if from its item, once the window is ready.
    if (command.empty()) return;
    const int value = std::atoi(command.c_str());
    const bool no = command.find(":no") != std::string::npos;
    QTimer::singleShot(0, &form, [&form, value, no, runner] {
      if (no && runner) runner->EscapeNext() = 1;
      if (!form.RunCommand(value, &form)) std::fprintf(stderr, "Vrn: no handler for command %d\n", value);
      // The window as the command left it, if it is still open.
      Settle(300);
      if (MdiForm == &form) ::SaveTestShot(form, "MdiForm-command");
    });
  };
}
