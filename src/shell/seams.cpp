#include "shell/seams.h"

#include "foundation/startuplog.h"

void MenuInit() {}
bool MenuTitleLoad() { return true; }
void CustomInit() {}
void StandardShortCuts() {}
void FormButtonAdd(int) {}
void MdiCloseAll() {}
void InitialPopRtns() {}
void GetWinColours() {}
void TileVrnStyleInitial() {}
void FormResize() {}
void SetNewWindowFlg(bool) {}
void QSFormCreateInit() {}
void CreateQuickStudyForm() {}
void QSFormDestroy() {}
void EnvDeskTopSetUp(bool) {}
std::string EnvDeskTopDefaults() { return "Default"; }
void RestoreDefaultDesktop(bool) {}
std::string GetDeskTopPath(const std::string&) { return ""; }
bool EnvDeskTopSave(const std::string&) { return false; }

bool IsServerOpen() { return false; }
void OpenServerTransportLayer() {}
void CloseServerTransportLayer() {}
bool ShowSplashMenu() { return false; }
void ShowTextWindow(const std::string&, const TStringList&) {}
