#include "shell/mainwindow/buttonconfig.h"

#include "foundation/messages/msgs.h"
#include "foundation/ui/formrules.h"
#include "foundation/ui/setbuttons.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "shell/desktops/desktop.h"
#include "shell/mainwindow/mainstate.h"
#include "shell/mainwindow/menus.h"
#include "shell/mainwindow/seams.h"
#include "shell/mainwindow/toolbar.h"

namespace {

TButtons* Button(int index) {
  if (!MdiForm || index < 0 || index >= static_cast<int>(MdiForm->f.Buttons.size())) return nullptr;
  return &MdiForm->f.Buttons[static_cast<std::size_t>(index)];
}

std::string FirstLine(int section) {
  std::string line;
  GetMessage(section, line);
  return line;
}

}  // namespace

int DefaultButtonKind(int index) {
  return index >= 0 && index < static_cast<int>(kDefaultButtonKinds.size()) ? kDefaultButtonKinds[static_cast<std::size_t>(index)]
                                                                             : miUndefined;
}

std::string ButtonKeyName(int index) { return "F" + std::to_string(index + 1); }

std::string ButtonCommandName(int kind) {
  ButtonHost* host = buttonHost();
  if (!host) return {};
  const int at = host->CaptionIndex(kind);
  return at < 0 ? std::string() : host->CaptionText(at);
}

std::vector<std::pair<int, std::string>> ButtonMenuCommands() {
  std::vector<std::pair<int, std::string>> out;
  for (int v = 1; v <= 106; ++v) {
    const std::string name = ButtonCommandName(v);
    if (!name.empty()) out.emplace_back(v, name);
  }
  return out;
}

void DeleteFunctionKeyShortCut(int index) {
  ButtonHost* host = buttonHost();
  const TButtons* b = Button(index);
  if (!host || !b || b->ShortCut == 0) return;
  for (int v = 1; v <= 106; ++v)
    if (host->MenuShortCut(v) == b->ShortCut) host->SetMenuShortCut(v, 0);
}

void DeleteButton(int index) {
  if (index >= kFunctionKeyButtons) {
    DeleteFunctionKeyShortCut(index);
    FormButtonDelete(index);
    FormResize();
  } else {
    UpdateButton(index, miUndefined, {});
  }
}

void UpdateButton(int i, int k, const TButtonEdit& edit) {
  if (!MdiForm || i < 0) return;
  DeleteFunctionKeyShortCut(i);
  FormButtonAdd(i);
  TButtons* b = Button(i);
  ButtonHost* host = buttonHost();
  if (!b) return;
  const std::string keyName = ButtonKeyName(i);
  const std::string shortText = i == 0 ? "Ctrl+F1" : i < kFunctionKeyButtons ? keyName : k != 0 ? edit.ShortCutText : "";
  const auto index = static_cast<std::size_t>(i);

  if (k == miUndefined) {
    if (host) {
      host->SetButtonCaption(index, "f" + std::to_string(i + 1));
      host->SetButtonHint(index, FirstLine(kMsgClearedButtonHint));
    }
    b->Hint.clear();
    b->IconName = keyName;
    b->Action = miUndefined;
    b->IconFile.clear();
    DeleteFunctionKeyShortCut(i);
    b->ShortCut = 0;
    if (host) host->ClearGlyph(index);
  } else {
    if (k != miHypertext) {
      for (std::size_t j = 0; j < MdiForm->f.Buttons.size(); ++j) {
        if (j != index && MdiForm->f.Buttons[j].Action == k) {
          // One command, one button: the edited one goes.
          DeleteButton(i);
          return;
        }
      }
    }
    b->IconName = edit.IconName.empty() ? keyName : edit.IconName;
    const std::string name = k == miHypertext ? VBTrim(edit.HintText) : ButtonCommandName(k);
    std::string storedHint;
    if (MdiForm->f.IconToolBar == 1) {
      if (host) {
        host->SetButtonHint(index, shortText + " <" + name + ">");
        host->SetButtonCaption(index, "");
      }
      storedHint = name;
    } else {
      if (host) {
        // As the tool bar captions every other button: short cut, " - ", command.
        host->SetButtonCaption(index, k == miHypertext ? keyName + " " + name : shortText + " - " + name);
        host->SetButtonHint(index, shortText);
      }
      storedHint = k == miHypertext ? name : std::string();
    }
    b->ShortCut = TextToShortCut(shortText);
    b->Hypertext = edit.HyperText;
    b->Action = static_cast<std::uint8_t>(k);
    b->Hint = storedHint;
    b->Origin = TLinkOrigin::UserButton;
    DeleteFunctionKeyShortCut(i);
    if (edit.HyperText.empty() && k >= 1 && k <= 106 && host) host->SetMenuShortCut(k, b->ShortCut);
    FormButtonShortCutAdd(i);
    LoadButtonIcon(index);
  }
  StandardShortCuts();
}
