#include "shell/startup/viewers.h"

#include "engine/links/mediahooks.h"
#include "foundation/config/configur.h"
#include "foundation/files/iolib.h"
#include "foundation/messages/msgs.h"
#include "foundation/messages/startuplog.h"
#include "foundation/text/tools.h"
#include "foundation/vrntypes.h"
#include "shell/mainwindow/mainstate.h"

namespace {
void LogOpeningScreen() { StartupLog("Setup: opening screen not shown (no forms installed)"); }
}  // namespace

bool ShowSplashMenu() {
  LoadUserConfiguration();
  return !gConfigDoNotShowSplashMenu;
}

std::function<void()>& OpeningScreenHook() {
  static std::function<void()> hook = LogOpeningScreen;
  return hook;
}

void ShowOpeningScreen() {
  if (OpeningScreenHook()) OpeningScreenHook()();
}

void ShowTextWindow(const std::string& caption, const TStringList& lines) {
  TTextViewerRequest viewer;
  viewer.Caption = caption;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) viewer.Text += "\r\n";
    viewer.Text += lines[i];
  }
  viewer.FontName = gOpt.FontName;
  viewer.FontSize = gOpt.FontSize;
  viewer.FontCharSet = gOpt.FontCharSet;
  viewer.FontStyle = gOpt.FontStyle;
  viewer.AutoClose = false;
  MediaHooks().ShowText(viewer);
}

void OpeningScreenAccept() {
  gConfigDoNotShowSplashMenu = true;
  SaveUserConfiguration();
  if (MdiForm) MdiForm->f.StartupAborted = false;
}

void OpeningScreenReject() {
  if (MdiForm) MdiForm->f.StartupAborted = true;
}

TAboutTexts AboutTexts() {
  TAboutTexts t;
  std::string first;
  GetMessage(kAboutMessages, first);
  t.Caption = Tools::Token(first, 1);
  t.ProductName = gSetupMessages.size() > 15 && !gSetupMessages[15].empty() ? gSetupMessages[15] : gProductName;
  t.Version = "Version: " + gProgramVersion + ", " + kAboutBuildDate;
  return t;
}

void ResetViewers() { OpeningScreenHook() = LogOpeningScreen; }
