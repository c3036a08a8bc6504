// A plain Qt message box run through plat::modalRunner(): the boxes of the setup's pages and of
// VrnDel, which has no form of its own. Texts are program text (Windows-1252) shown as plain
// text; a long list goes under "Show Details".
#pragma once

#include <string>

enum class TQtBoxButtons { Ok, YesNo, OkCancel, RetryCancel };

// `type` as MessageDialogRtn's (kMsgWarning, kMsgError, kMsgInformation, kMsgQuestion). True
// for OK, Yes or Retry. `defaultPositive` false makes No or Cancel the default button.
bool ShowQtBox(const std::string& text, const std::string& caption, int type, TQtBoxButtons buttons,
               bool defaultPositive = true, const std::string& details = "");

// Installs ShowQtBox as the program's message dialog (plat::hooks().messageDialog).
void InstallQtMessageBox();
