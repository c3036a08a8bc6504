#include "foundation/files/lzcopy.h"

#include "foundation/messages/msgs.h"
#include "foundation/messages/startuplog.h"
#include "platform/szdd.h"
#include "platform/testsandbox.h"

bool CopyFile(const std::string& source, const std::string& target, int mode) {
  plat::GuardChange(target);
  std::string text;
  switch (plat::ExpandingCopy(source, target, mode)) {
    case plat::CopyStatus::Ok: return true;
    case plat::CopyStatus::SourceFailed: text = "Error opening source file \"" + source + "\""; break;
    case plat::CopyStatus::TargetFailed: text = "Error opening destination file \"" + target + "\""; break;
    case plat::CopyStatus::CopyFailed: text = "Error copying file \"" + source + "\" to \"" + target + "\""; break;
  }
  StartupLog(text);
  MessageDialogRtn(text, "CopyFile", "", kMsgError);
  return false;
}
