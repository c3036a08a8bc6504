#include "shell/ui/clipboard.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include "foundation/ui/formdefaults.h"

void ClipPutText(const std::string& text) {
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(PlainText(text));
}
