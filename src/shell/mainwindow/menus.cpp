#include "shell/mainwindow/menus.h"

#include <array>
#include <map>

#include "foundation/config/configur.h"
#include "foundation/messages/errors.h"
#include "foundation/config/inifile.h"
#include "foundation/messages/msgs.h"
#include "foundation/system/shellrtns.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "shell/mainwindow/mainstate.h"

namespace {

constexpr const char* kMenusCaption = "Menus";

bool IsReservedValue(int v) { return v == miReserved76 || v == miReserved102; }

// Items that share their help topic with an earlier one by design.
bool SharesTopicWith(const std::string& item, const std::string& earlier) {
  static const std::array<std::pair<const char*, const char*>, 4> pairs = {{
      {"EditModule", "EditCurrentNote"},
      {"SearchForWord", "SearchForPhrase"},
      {"LibraryIndicies", "ViewLibrary"},
      {"ViewPassage", "FileOpen"},
  }};
  for (const auto& [a, b] : pairs)
    if (item == a && earlier == b) return true;
  return false;
}

void MenusBox(const std::string& text) { MessageBox(text, kMsgError, kMsgStylePlain, kMenusCaption); }

}  // namespace

void MenuInit() { MenuInit(MenuCommandTable()); }

void MenuInit(const TMenuTable& table) {
  if (!MdiForm) return;
  for (TButtons& b : MdiForm->f.Buttons) b.IconName.clear();
  MdiForm->f.HelpContext = kMainWindowHelpTopic;
  TMenuModel* menu = MdiForm->Menu();
  if (!menu) return;
  menu->UnbindItems();
  for (const TMenuCommand& c : table)
    if (menu->BindItem(c.value, c.item)) menu->SetHelpTopic(c.value, c.help);
  std::map<int, std::string> topics;  // help topic -> the first item that has it
  for (int v = kMenuItemsSubSetFirst; v <= kMenuItemsSubSetLast; ++v) {
    if (IsReservedValue(v)) continue;
    if (!menu->HasItem(v)) Signal("Vorlan:MenuInit - Undefined MenuItem " + std::to_string(v));
    menu->SetShortCut(v, "");
    const std::string name = menu->ItemName(v);
    if (!menu->HasSubItems(v) && !menu->HasHandler(v)) MenusBox("Missing OnClick Handler for " + name);
    if (name.rfind("mnu", 0) == 0) continue;
    const int topic = menu->HelpTopic(v);
    if (topic <= 0) {
      if (name != "HelpTableOfContents") MenusBox("Undefined MenuItem Help " + name);
      continue;
    }
    const auto [it, added] = topics.emplace(topic, name);
    if (!added && !SharesTopicWith(name, it->second))
      MenusBox("Duplicate MenuItem Help " + name + " With " + it->second);
  }
}

bool MenuTitleLoad() {
  if (!MdiForm) return false;
  TMdiFormFields& f = MdiForm->f;
  TMenuModel* menu = MdiForm->Menu();
  f.ButtonFunctionNames.clear();
  f.ButtonFunctionItems.clear();
  f.ButtonFunctionIndex.fill(-1);
  std::string line;
  GetMessage(kMenuCaptionSection, line);  // the section's title
  for (int v = kMenuItemsSubSetFirst; v <= kMenuItemsSubSetLast; ++v) {
    GetMessage(0, line);
    if (line.empty()) {
      ShutDownProgram();
      return false;
    }
    if (IsReservedValue(v)) continue;
    const std::size_t dollar = line.find('$');
    const std::string caption = VBTrim(line.substr(0, dollar));
    if (menu) menu->SetCaption(v, caption);
    if (dollar == std::string::npos) continue;
    f.ButtonFunctionIndex[static_cast<std::size_t>(v)] = static_cast<int>(f.ButtonFunctionNames.size());
    f.ButtonFunctionNames.push_back(VBTrim(line.substr(dollar + 1)));
    f.ButtonFunctionItems.push_back(v);
  }
  return true;
}

void CustomInit() {
  if (!MdiForm || !MdiForm->Menu()) return;
  TMenuModel& menu = *MdiForm->Menu();
  for (const char* item : {kCustomerFileMenu, "MailOrders", "MailInventory", "MailIndex", "MailPrinter",
                           "MailConfigure", "ProcessBooks"}) {
    menu.SetVisibleByName(item, false);
    menu.SetEnabledByName(item, false);
  }
}

void StandardShortCuts() {
  if (!MdiForm || !MdiForm->Menu()) return;
  TMenuModel& menu = *MdiForm->Menu();
  menu.SetShortCut(miFileExit, "Alt+F4");
  menu.SetShortCut(miEditCut, "Ctrl+X");
  menu.SetShortCut(miEditCopy, "Ctrl+C");
  menu.SetShortCut(miEditPaste, "Ctrl+V");
}

void SetPowerUserOptions() {
  if (!MdiForm || !MdiForm->Menu()) return;
  TMenuModel& menu = *MdiForm->Menu();
  const bool on = MdiForm->f.PowerUser;
  for (const int v : {miImportModule, miImportVerseList, miExportModule, miExportVerseList, miEditModule,
                      miEditTextFile, miEditVerseList, miEditModuleCheck, miEditCompileModule, miViewDefinition,
                      miToolsUserMaterialTools, miToolsCreateUserMaterial, miToolsDeleteFilesFromDisk,
                      miToolsReconfigureSystem, miToolsCalendar, miToolsAstroCalendar, miToolsDirectoryBackup,
                      miWindowTileSingleWindow, miWindowTileCustomCascade, miWindowArrangeIcons})
    menu.SetVisible(v, on);
  menu.SetVisibleByName("ToolsDiagnosticsHelpTest", Userlevel(1));
}

std::string DefaultErrorReportPage() { return std::string("https://") + EnglishSiteHost + "/submit.html"; }

std::string ErrorReportPage() {
  return TIniFile(UserConfigurationFileName()).ReadString("Configure", "ErrorReportPage", DefaultErrorReportPage());
}
