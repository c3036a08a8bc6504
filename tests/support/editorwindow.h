// What the offscreen tests of the editor inside the real main window share: closing the
// editor (its sub-window with it), the document windows and the main window, and undoing the
// shell hooks those tests install.
#pragma once

#include <QWidget>

#include <memory>

#include "editor/editor.h"
#include "editor/window/operations.h"
#include "editor/window/ui/vrneditor.h"
#include "platform/qt/modalrunner.h"
#include "shell/documents/mdictl.h"
#include "shell/documents/ui/dispnote_ui.h"
#include "shell/documents/ui/popmenus.h"
#include "shell/links/ui/editorhooks_ui.h"
#include "shell/mainwindow/ui/mdiform.h"
#include "support/formtests.h"

namespace vrntest {

inline void CloseEditorAndMainWindow(std::unique_ptr<TMdiForm>& form) {
  if (auto* v = dynamic_cast<TVrnEditor*>(VrnEditorForm())) {
    v->CloseQuietly = true;
    // The editor lives in a sub-window of the document area: the frame goes with it.
    QWidget* frame = v->parentWidget();
    delete (frame ? frame : static_cast<QWidget*>(v));
  }
  if (form) {
    MdiCloseAll();
    Pump();
    form.reset();
  }
  MdiForm = nullptr;
  RemoveEditorShell();
  SetEditorOperations(nullptr);
  RemoveDispNote();
  RemovePopMenus();
  plat::ResetModalRunner();
  ResetMdiCtl();
}

}  // namespace vrntest
