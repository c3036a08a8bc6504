#include "setup/install/setupui.h"

#include "foundation/messages/msgs.h"
#include "setup/install/language.h"

namespace setup {

namespace {
TSetupUi gDefaultUi;
TSetupUi* gUi = &gDefaultUi;
}  // namespace

bool TSetupUi::Box(const std::string& text, const std::string& caption, TBoxKind kind) {
  int type = kMsgError;
  switch (kind) {
    case TBoxKind::Error: type = kMsgError; break;
    case TBoxKind::Warning: type = kMsgWarning; break;
    case TBoxKind::Information: type = kMsgInformation; break;
    case TBoxKind::Question:
    case TBoxKind::RetryCancel: type = kMsgQuestion; break;
  }
  const int answer = MessageDialogRtn(text, caption, "", type);
  return kind == TBoxKind::Question || kind == TBoxKind::RetryCancel ? answer == 6 : true;
}

void TSetupUi::LanguagePage(TLanguageTable& table) {
  if (gLanguagePageRunner) gLanguagePageRunner(table);
}

TSetupUi& setupUi() { return *gUi; }
void SetSetupUi(TSetupUi* ui) { gUi = ui ? ui : &gDefaultUi; }

}  // namespace setup
