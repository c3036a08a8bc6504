#include "foundation/ui/setbuttons.h"

#include <sys/stat.h>

#include "foundation/config/configur.h"
#include "foundation/system/jaws.h"
#include "foundation/messages/msgs.h"
#include "foundation/messages/startuplog.h"
#include "foundation/text/tools.h"
#include "foundation/ui/formrules.h"

namespace {

ButtonHost gNoHost;
ButtonHost* gHost = &gNoHost;

bool FileExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string FirstLine(int section) {
  std::string line;
  GetMessage(section, line);
  return line;
}

bool MissingCaptionLogged = false;

std::string CommandCaption(int action) {
  const int index = gHost->CaptionIndex(action);
  if (index < 0) {
    // A command without a caption shows none; said once per run.
    if (!MissingCaptionLogged) StartupLog("SetButtons: no caption for command " + std::to_string(action));
    MissingCaptionLogged = true;
    return {};
  }
  return gHost->CaptionText(index);
}

}  // namespace

ButtonHost*& buttonHost() { return gHost; }
void ResetButtonHost() {
  gHost = &gNoHost;
  MissingCaptionLogged = false;
}

std::string GetIconPath(const std::string& iconName, const std::string& extension) {
  return IconPath(gProgramPath + "icons/", iconName, extension, gHost->IconSize(), FileExists);
}

void LoadButtonIcon(std::size_t i) {
  std::vector<TButtons>* buttons = gHost->Buttons();
  if (!buttons || i >= buttons->size()) return;
  TButtons& b = (*buttons)[i];
  if (b.IconName.empty() || b.Action == miUndefined || gHost->ToolBarMode() != 1) return;
  const int size = gHost->IconSize();
  if (b.IconSize != size) {
    b.IconSize = size;
    b.IconFile.clear();
  }
  std::string path = GetIconPath(b.IconName, "Ico");
  HANDLE picture = 0;
  int bitmap = size;
  if (FileExists(path)) {
    picture = SysLoadImage(path, IMAGE_ICON, size, size, LR_LOADFROMFILE);
    const std::size_t dot = path.size() >= 4 ? path.size() - 4 : 0;
    if (dot > 0 && path[dot - 1] == '_') bitmap = 16;
  } else {
    path = GetIconPath(b.IconName, "Bmp");
    if (FileExists(path)) picture = SysLoadImage(path, IMAGE_BITMAP, size, size, LR_LOADFROMFILE);
  }
  if (!picture) {
    gHost->ClearGlyph(i);
    b.IconFile.clear();
    return;
  }
  if (path == b.IconFile) return;
  b.IconFile = path;
  int w = 0, h = 0;
  SysImageSize(picture, w, h);
  // The small "_" design is drawn at 16 x 16 whatever the icon size.
  gHost->DrawGlyph(i, picture, std::min(w, bitmap), std::min(h, bitmap), size + 8);
}

void SetButtons() {
  std::vector<TButtons>* buttons = gHost->Buttons();
  if (!buttons) return;
  const std::string hint = FirstLine(273);
  gHost->SetToolBarHint(hint);
  for (std::size_t i = 0; i < buttons->size(); ++i) {
    gHost->SetButtonHint(i, hint);
    gHost->SetButtonCaption(i, "f" + std::to_string(i + 1));
  }
  gHost->SetSiteLabel(Tools::FoldUpper(gOpt.Language) == "ENG" ? EnglishSiteHost : OtherLanguageSiteHost);
  const std::string note = gConfigScreenReader && !JawsScreenReaderExists() ? FirstLine(32) : std::string();
  gHost->SetCaption(gProductName + " " + gProgramVersion + " " + note);
  const bool icons = gHost->ToolBarMode() == 1;
  for (std::size_t i = 0; i < buttons->size(); ++i) {
    const TButtons& b = (*buttons)[i];
    if (b.Action == miUndefined) continue;
    const std::string shortCut = ShortCutToText(b.ShortCut);
    if (b.Action >= 1 && b.Action <= 106) {
      const std::string caption = CommandCaption(b.Action);
      if (icons) {
        gHost->SetButtonCaption(i, "");
        gHost->SetButtonHint(i, shortCut + " " + caption);
      } else {
        gHost->SetButtonCaption(i, shortCut + " - " + caption);
        gHost->SetButtonHint(i, shortCut);
      }
      gHost->SetMenuShortCut(b.Action, b.ShortCut);
    } else if (b.Action == 107) {
      gHost->SetButtonCaption(i, "");
      gHost->SetButtonHint(i, shortCut + " <" + b.Hint + ">");
    }
    // A text bar shows no picture: one left from an icon bar goes at once.
    if (icons)
      LoadButtonIcon(i);
    else
      gHost->ClearGlyph(i);
  }
  const std::pair<int, std::uint16_t> defaults[] = {{miFileExit, static_cast<std::uint16_t>(115 | kShortCutAlt)},
                                                    {miEditCut, static_cast<std::uint16_t>('X' | kShortCutCtrl)},
                                                    {miEditCopy, static_cast<std::uint16_t>('C' | kShortCutCtrl)},
                                                    {miEditPaste, static_cast<std::uint16_t>('V' | kShortCutCtrl)}};
  for (const auto& [item, key] : defaults)
    if (gHost->MenuShortCut(item) == 0) gHost->SetMenuShortCut(item, key);
}
