#include "shell/mainwindow/ui/tilemodal.h"

#include <string>

#include "editor/window/editorwindow.h"
#include "foundation/messages/errors.h"
#include "foundation/ui/mbcntrl_box.h"
#include "platform/qt/richbox.h"
#include "shell/documents/mdictl.h"
#include "shell/documents/ui/mdichild.h"
#include "shell/documents/ui/mwpbox_ui.h"

void TileModal(TEditorWindow* editor) {
  TMdiWindows& windows = MdiWindows();
  TMdiChild* child = windows.LastOpened();
  if (!editor || !child || !child->MWPBox) return;
  plat::RichBox* view = editor->ViewWindowBox();
  TMdiChildFields& f = windows.Fields(child);
  // A picture has no text to take over: it stays open for the user.
  if (!view || f.FormId == ctIMG) return;
  const int caret = child->MWPBox->selStart(), length = child->MWPBox->selLength();
  MWPBox_ControlInit(*view);
  editor->FormResizeViewWindow();
  // The stream is the window's own paragraph list, which the shell built from the module.
  std::string stream;
  for (const TMwpParagraph& p : f.MwpCntrl.Paragraphs) stream += p.Text;
  bool loaded = true;
  if (child->MWPBox->plainMode())
    view->setText(stream);
  else
    loaded = view->loadRtf(stream);
  if (!loaded) {
    SignalContinue("Invalid input data.");
    view->clear();
  }
  editor->ShowViewWindow();
  MemoPositionBox(*view, caret);
  view->setSelLength(length);
  windows.ForgetPreviousActive(child);
  windows.SetLastOpened(nullptr);
  windows.Close(child);
}
