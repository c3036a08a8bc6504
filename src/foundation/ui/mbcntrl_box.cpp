#include "foundation/ui/mbcntrl_box.h"

#include <QColor>

#include "foundation/vrntypes.h"
#include "platform/msgtarget.h"
#include "platform/qt/richbox.h"
#include "foundation/messages/mbcntrl.h"

namespace {

QColor FromColourRef(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

}  // namespace

void MemoGetPar(const plat::RichBox& box, int offset, int& column, std::string& lineText) {
  int row = 0;
  MapSelStart2ColumnRow(box.lines(), offset, column, row);
  column += 1;
  lineText = box.line(row);
}

void MemoInit(plat::RichBox& box, const std::string& fontName, int size, int style, int charset) {
  while (box.lineCount() > 0 && box.line(0).find_first_not_of(' ') == std::string::npos) box.deleteLine(0);
  box.addLine("*");
  box.setBoxFont(fontName, size, (style & 1) != 0, (style & 2) != 0, charset);
  box.setColours(FromColourRef(gOpt.BackgroundColour[4]), FromColourRef(gOpt.TextColour[4]));
  box.deleteLine(box.lineCount() - 1);
  box.setPlainMode(true);
  box.setMaxLength(0x100000);
  box.update();
}

void MemoPositionBox(plat::RichBox& box, int offset) {
  box.setSelStart(box.textLength());
  box.scrollCaret();
  box.setSelStart(offset);
  box.scrollCaret();
}

std::intptr_t MemoPositionCaret(std::intptr_t handle) {
  return plat::SendToTarget(handle, plat::richmsg::EM_SCROLLCARET, 0, 0);
}

int MemoTotalLines(plat::RichBox& box) {
  // From the layout: appending and deleting lines would fire the owner's change events.
  return box.pageLines() + 1;
}
