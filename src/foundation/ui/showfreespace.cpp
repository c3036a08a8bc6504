#include "foundation/ui/showfreespace.h"

#include <QLabel>

#include "foundation/system/shellrtns.h"
#include "foundation/ui/uitext.h"

std::int64_t ShowFreeSpace(QLabel* label, const std::string& caption, const std::string& path) {
  const std::int64_t megabytes = FreeHardDriveSpace(path) / 1024;
  if (label) {
    label->setText(FromCodePage(caption + " " + std::to_string(megabytes) + " MB"));
    label->repaint();
  }
  return megabytes;
}
