#include "shell/mainwindow/toolbar.h"

#include <algorithm>

#include "engine/catalogue/biblectl.h"
#include "engine/catalogue/vocabulary.h"
#include "engine/data/mds.h"
#include "engine/links/htcommon.h"
#include "engine/links/modresources.h"
#include "engine/text/passagelist.h"
#include "foundation/messages/msgs.h"
#include "foundation/system/shellrtns.h"
#include "foundation/messages/startuplog.h"
#include "foundation/ui/formrules.h"
#include "shell/documents/childwin.h"
#include "shell/mainwindow/mainstate.h"
#include "shell/mainwindow/menumodel.h"

namespace {

constexpr int kRightButton = 2;
constexpr std::uint16_t kKeyF1 = 112;

bool ConfigureDialogMissing(int index) {
  StartupLog("ButtonConfigure: no Configure Button dialog is installed; button " + std::to_string(index + 1) +
             " left as it was");
  return false;
}

std::vector<TButtons>* ButtonArray() { return MdiForm ? &MdiForm->f.Buttons : nullptr; }
TToolBarView* View() { return MdiForm ? MdiForm->ToolBar() : nullptr; }

bool InRange(int index) {
  const std::vector<TButtons>* b = ButtonArray();
  return b && index >= 0 && index < static_cast<int>(b->size());
}

void ShowConfigureMessage(int keyNumber) {
  std::string shown;
  ErrMsgRtn(kMsgConfigureButton, "F" + std::to_string(keyNumber), shown);
}

// The key the invisible item of a user short cut carries. A button that runs a menu command
// leaves its key to that command's item (SetButtons gives it the same key), so one key never
// names two items and one press runs the command once.
std::uint16_t ShortCutItemKeyOf(const TButtons& b) {
  return b.Action >= 1 && b.Action <= 106 ? 0 : b.ShortCut;
}

}  // namespace

std::function<bool(int)>& ButtonConfigureDialog() {
  static std::function<bool(int)> dialog = ConfigureDialogMissing;
  return dialog;
}

void ResetToolBarHooks() { ButtonConfigureDialog() = ConfigureDialogMissing; }

std::uint16_t FunctionKeyShortCut(int index) {
  if (index == 0) return static_cast<std::uint16_t>(kKeyF1 | kShortCutCtrl);
  if (index >= 1 && index <= 11) return static_cast<std::uint16_t>(kKeyF1 + index);
  return 0;
}

// ---- layout ----

TToolBarLayout ToolBarLayout(const TToolBarLayoutIn& in) {
  TToolBarLayout out;
  const int count = std::max(in.ButtonCount, 0);
  out.Buttons.resize(static_cast<std::size_t>(count));
  const bool icons = in.IconToolBar == 1;
  const int s = in.IconSize + 8;
  out.Rows = icons ? 1 : 2;
  out.ButtonHeight = icons ? s : 25;
  const int perRow = icons ? count : std::max(in.ButtonsPerRow, 1);
  for (int i = 0; i < count; ++i) {
    TButtonPlace& p = out.Buttons[static_cast<std::size_t>(i)];
    if (i >= kFunctionKeyButtons) p.Visible = icons ? 1 : 0;
    const int row = perRow > 0 ? i / perRow : 0;
    const int k = perRow > 0 ? i % perRow : 0;
    if (row >= out.Rows) continue;
    p.LaidOut = true;
    if (icons) {
      p.Left = s * k;
      p.Width = s;
      p.FontSize = 8;
    } else {
      p.Left = k * in.BarWidth / perRow;
      p.Width = (k + 1) * in.BarWidth / perRow - p.Left;
      p.FontSize = in.StandardFontSize;
    }
    p.Height = out.ButtonHeight;
    p.Top = out.ButtonHeight * row + 1;
  }
  out.BarHeight = out.ButtonHeight * out.Rows + 2;
  return out;
}

void ToolBarLayoutApply() {
  TToolBarView* view = View();
  std::vector<TButtons>* buttons = ButtonArray();
  if (!view || !buttons) return;
  TToolBarLayoutIn in;
  in.IconToolBar = MdiForm->f.IconToolBar;
  in.IconSize = MdiForm->f.IconSize;
  in.ButtonsPerRow = MdiForm->f.ButtonsPerRow;
  in.BarWidth = view->BarWidth();
  in.ButtonCount = static_cast<int>(buttons->size());
  in.StandardFontSize = gOpt.StandardFontSize;
  const TToolBarLayout layout = ToolBarLayout(in);
  for (std::size_t i = 0; i < buttons->size(); ++i) {
    const TControlHandle control = (*buttons)[i].Control;
    if (!control) continue;
    const TButtonPlace& p = layout.Buttons[i];
    if (p.Visible >= 0) view->SetButtonVisible(control, p.Visible == 1);
    if (!p.LaidOut) continue;
    view->SetButtonBounds(control, p.Left, p.Top, p.Width, p.Height);
    if (p.FontSize > 0) view->SetButtonFontSize(control, p.FontSize);
  }
  view->SetBarHeight(layout.BarHeight);
}

// ---- buttons and short-cut items ----

void FormButtonAdd(int index) {
  if (MdiForm) FormButtonAdd(*MdiForm, index);
}

void FormButtonAdd(TMainWindowHost& host, int index) {
  if (index < 0) return;
  std::vector<TButtons>& buttons = host.f.Buttons;
  if (static_cast<int>(buttons.size()) < index + 1) buttons.resize(static_cast<std::size_t>(index) + 1);
  TButtons& b = buttons[static_cast<std::size_t>(index)];
  TToolBarView* view = host.ToolBar();
  if (!b.Control) {
    if (view) b.Control = view->CreateButton(index);
    b.Action = miUndefined;
  } else if (view) {
    view->SetButtonIndex(b.Control, index);
  }
  if (index < kFunctionKeyButtons) {
    b.ShortCut = FunctionKeyShortCut(index);
    b.Hypertext.clear();
  }
}

void FormButtonDelete(int index) {
  std::vector<TButtons>* buttons = ButtonArray();
  if (!buttons || index < kFunctionKeyButtons || index >= static_cast<int>(buttons->size())) return;
  TToolBarView* view = View();
  FormButtonShortCutDelete(index);
  std::vector<TButtons>& b = *buttons;
  // Each later button takes the left of the one before it, read before anything moves.
  std::vector<int> lefts;
  for (std::size_t k = static_cast<std::size_t>(index); k < b.size(); ++k)
    lefts.push_back(view && b[k].Control ? view->ButtonLeft(b[k].Control) : 0);
  if (view && b[static_cast<std::size_t>(index)].Control) view->FreeButton(b[static_cast<std::size_t>(index)].Control);
  for (std::size_t j = static_cast<std::size_t>(index) + 1; j < b.size(); ++j) {
    if (view && b[j].Control) {
      view->SetButtonLeft(b[j].Control, lefts[j - 1 - static_cast<std::size_t>(index)]);
      view->SetButtonIndex(b[j].Control, static_cast<int>(j) - 1);
    }
    b[j - 1] = b[j];
  }
  b.pop_back();
}

void FormButtonShortCutAdd(int index) {
  TToolBarView* view = View();
  if (!view || index < kFunctionKeyButtons || !InRange(index)) return;
  const std::uint16_t key = ShortCutItemKeyOf((*ButtonArray())[static_cast<std::size_t>(index)]);
  for (int pos = 0; pos < view->ShortCutItemCount(); ++pos) {
    if (view->ShortCutItemTag(pos) == index) {
      view->SetShortCutItemKey(pos, key);
      return;
    }
  }
  view->AddShortCutItem(index, key);
}

void FormButtonShortCutDelete(int index) {
  TToolBarView* view = View();
  if (!view || index < kFunctionKeyButtons) return;
  for (int pos = view->ShortCutItemCount() - 1; pos >= 0; --pos) {
    const int tag = view->ShortCutItemTag(pos);
    if (tag > index)
      view->SetShortCutItemTag(pos, tag - 1);
    else if (tag == index)
      view->DeleteShortCutItem(pos);
  }
}

void FormButtonShortCutsClick(int tag) { FXClick(tag); }

std::string MenuCaptionText(const std::string& caption) {
  // The menu's part before "$" (the button's caption follows it), its access keys removed.
  const std::string menuPart = caption.substr(0, caption.find('$'));
  std::string out;
  for (std::size_t i = 0; i < menuPart.size(); ++i) {
    if (menuPart[i] == '&' && i + 1 < menuPart.size() && menuPart[i + 1] != '&') continue;
    if (menuPart[i] == '&') ++i;
    out += menuPart[i];
  }
  while (!out.empty() && (out.back() == '.' || out.back() == ' ')) out.pop_back();
  return out;
}

// ---- clicks, mouse and keys ----

void FXClick(int index) {
  if (!InRange(index)) return;
  TMenuModel* menu = MdiForm->Menu();
  // The editor disables the main menus while it holds the program.
  if (menu && menu->HasItem(mimnuFile) && !menu->Enabled(mimnuFile)) return;
  const TButtons& b = MdiForm->f.Buttons[static_cast<std::size_t>(index)];
  const int kind = b.Action;
  if (kind == miUndefined) {
    ButtonConfigure(index);
  } else if (kind == miHypertext) {
    ButtonExec(index);
  } else if (kind >= 1 && kind <= 106) {
    if (menu && menu->HasItem(kind) && menu->Enabled(kind))
      menu->Click(kind, b.Control);
    else if (menu && kind == miViewMaps && menu->HasItem(kind))
      // The maps item is off because no map module is installed: the button says so.
      ErrModuleNotInstalled(MenuCaptionText(menu->Caption(kind)));
  }
}

void FXMouseDown(int index, int mouseButton, bool doubleClick) { ButtonConfig(mouseButton, doubleClick, index); }

void ButtonConfig(int mouseButton, bool doubleClick, int index) {
  if (mouseButton == kRightButton && !doubleClick) ButtonConfigure(index);
}

void ButtonConfigure(int index) {
  if (!MdiForm) return;
  if (MdiForm->f.PowerUser) {
    ButtonConfigureDialog()(index);
    return;
  }
  ShowConfigureMessage(index + 1);
}

void ToolBarAreaMouseDown(int mouseButton) {
  if (mouseButton != kRightButton) return;
  std::vector<TButtons>* buttons = ButtonArray();
  if (!buttons) return;
  const int count = static_cast<int>(buttons->size());
  if (!MdiForm->f.PowerUser) {
    ShowConfigureMessage(count + 1);
    return;
  }
  TToolBarView* view = View();
  if (!view || count == 0 || !(*buttons)[0].Control) return;
  if (view->BarWidth() < count * view->ButtonWidth((*buttons)[0].Control)) return;
  FormButtonAdd(count);
  ButtonConfigure(count);
  // The dialog may have changed the array; the new entry is still the last.
  buttons = ButtonArray();
  if (!buttons || static_cast<int>(buttons->size()) <= count) return;
  TButtons& added = (*buttons)[static_cast<std::size_t>(count)];
  if (added.Action != miUndefined) {
    if (added.Control) view->SetButtonVisible(added.Control, true);
    ToolBarLayoutApply();
  } else {
    FormButtonDelete(count);
  }
}

void ButtonExec(int index) {
  if (!InRange(index)) return;
  const std::string command = MdiForm->f.Buttons[static_cast<std::size_t>(index)].Hypertext;
  const TLinkOrigin origin = MdiForm->f.Buttons[static_cast<std::size_t>(index)].Origin;
  SetMdsPtr(ntVSN, gMainVersion, 0, kButtonExecCaller);
  Tht link;
  if (!HTPARSE(command, link, ntUnassigned, -1, -1)) return;
  TChildWindows& windows = ChildWindows();
  const TInt entry = std::max<TInt>(link.NoteNmbr, 0);
  switch (link.NoteType) {
    case ntIMG:
      windows.TB_Image(link.NoteLang, link.NotePtr, entry, link.SourceNoteType,
                       link.SourceNoteType == ntUnassigned ? -1 : link.NotePtr, false);
      break;
    case ntVSN: {
      // A passage link carries its verses as a list; one verse opens a passage window.
      const bool single = link.VerseList.size() >= 2 && link.VerseList[0] == 1;
      if (link.LinkKind == 2 && !single) {
        gVerseList = {0};
        HTCOPY(gVerseList, link);
        windows.TB_Xref(gVerseList, gMainVersion, link.NoteNmbr, gDisplayOptions, gAltVersions, false, false);
      } else {
        windows.TB_Text(single ? link.VerseList[1] : link.NoteNmbr, gMainVersion, TAltVersion{}, gDisplayOptions);
      }
      break;
    }
    case ntMMP:
    case ntSSP: {
      // The default notes module's file first, else the one of the link's module.
      const TNotePtr notes = gBibleCtl ? gBibleCtl->GetModuleDefault(ntNTS) : -1;
      if (link.NoteType == ntMMP)
        ShowMultiMedia(ntNTS, notes, link.SourceNoteType, link.Target, link.NoteNmbr, link.NotePtr);
      else
        SoundPlayer(ntNTS, notes, link.SourceNoteType, link.Target, link.NoteNmbr, link.NotePtr);
      break;
    }
    case ntWWW:
      LinkToWindowsExplorer(link.Target, origin);
      break;
    case ntDoc:
      LinkToDocument(link.Target, origin);
      break;
    case ntGRK:
    case ntHEB:
    case ntTPC:
    case ntNTS:
      windows.TB_Note(link.NoteLang, link.NoteType, link.NotePtr, entry, link.Target, false);
      break;
    default:
      break;
  }
}

bool ToolBarKeyDown(std::uint16_t key) {
  std::vector<TButtons>* buttons = ButtonArray();
  if (!buttons || buttons->empty()) return false;
  if (key == FunctionKeyShortCut(0)) {
    FXClick(0);
    return true;
  }
  // A function key reaches its command through the menu item's short cut; the maps item,
  // off for want of a map module, leaves the key here, and its button says why.
  TMenuModel* menu = MdiForm ? MdiForm->Menu() : nullptr;
  for (std::size_t i = 1; i < kFunctionKeyButtons && i < buttons->size(); ++i)
    if (key == FunctionKeyShortCut(static_cast<int>(i)) && (*buttons)[i].Action == miViewMaps && menu &&
        menu->HasItem(miViewMaps) && !menu->Enabled(miViewMaps)) {
      FXClick(static_cast<int>(i));
      return true;
    }
  for (std::size_t i = kFunctionKeyButtons; i < buttons->size(); ++i) {
    const TButtons& b = (*buttons)[i];
    if (b.ShortCut == 0 || b.ShortCut != key) continue;
    if (b.Action != miHypertext) return false;
    FXClick(static_cast<int>(i));
    return true;
  }
  return false;
}
