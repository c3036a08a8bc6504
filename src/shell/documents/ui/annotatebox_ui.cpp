#include "shell/documents/ui/annotatebox_ui.h"

#include "foundation/vrntypes.h"
#include "platform/qt/richbox.h"
#include "shell/mainwindow/mainstate.h"
#include "shell/documents/mwpcntrl.h"
#include "shell/documents/ui/mwpbox_ui.h"
#include "study/annotation/ui/annotate_ui.h"

namespace {

constexpr int kBibleDisplay = 0;  // display kind and colour slot of a passage
constexpr int kBibleTrailer = 0;  // one empty line after a Bible version's text

void LoadAnnotateBox(plat::RichBox& box, const std::string& paragraph, std::uint32_t) {
  TMwpCntrl cntrl;
  cntrl.Owner = box.window();
  MWPBox_FormInit(box, cntrl, kBibleTrailer, kBibleDisplay, 5, {}, gMainVersion);
  std::string text = paragraph;
  MWPBox_ParaInsert(cntrl, box.plainMode(), 1, text);
  // The dialog keeps its own scroll bar and wrapping: no version-dependent bar here.
  MWPBox_FormEnd(box, cntrl, true, 5, gMainVersion, kBibleDisplay);
}

}  // namespace

void InstallAnnotateBox() {
  AnnotateHooks().LoadBox = LoadAnnotateBox;
  AnnotateHooks().ReferenceStyle = [] {
    return MdiForm && MdiForm->f.StandardMenuCaptions > 0 ? MdiForm->f.StandardMenuCaptions : 1;
  };
}
