#include "shell/mainwindow/quickstudy.h"

#include <algorithm>

#include "engine/catalogue/biblectl.h"
#include "engine/links/dictionary.h"
#include "engine/text/callayer.h"
#include "foundation/messages/errors.h"
#include "foundation/messages/help.h"
#include "foundation/messages/msgs.h"
#include "foundation/messages/startuplog.h"
#include "foundation/text/tools.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "platform/hooks_ext.h"
#include "shell/mainwindow/arrange.h"
#include "shell/documents/childwin.h"
#include "shell/mainwindow/keyrtns.h"
#include "shell/startup/leastforms.h"
#include "shell/mainwindow/mainstate.h"
#include "shell/mainwindow/menumodel.h"

namespace {

constexpr int kMsgInvalidVerseReference = 94;

TDictionary gDictionary;
TLibraryView gLibrary;

std::function<void(int)> DefaultSearchDialog() {
  return [](int mode) {
    StartupLog("QSCmdSearchClick: no search dialog in this build (mode " + std::to_string(mode) + ")");
  };
}
std::function<void(int)> gSearchDialog = DefaultSearchDialog();

TQuickStudyView* Panel() { return MdiForm ? MdiForm->QuickStudy() : nullptr; }

bool DictionaryChosen() { return MdiForm && MdiForm->f.QSDictionaryNotePtr != -1; }

// A dictionary the panel could list: a selected topic module of module code 8.
bool DictionaryInstalled() {
  if (!gBibleCtl) return false;
  bool found = false;
  for (TNotePtr p = 0; !found && gBibleCtl->FindModuleType(2, p); ++p)
    found = gBibleCtl->GetModuleSelected() && gBibleCtl->GetModuleCode() == 8;
  gBibleCtl->EndAccess();
  return found;
}

// The routines may put a see-also target into the entry box: the box then takes it.
void ShowDictionaryState(TQuickStudyView& view) {
  view.ShowDictionaryView(gDictionary);
  if (gDictionary.EntryText != view.EntryText()) view.SetEntryText(gDictionary.EntryText);
}

// Sets QSResizing for its scope.
class TResizingGuard {
 public:
  explicit TResizingGuard(bool& flag) : flag_(flag) { flag_ = true; }
  ~TResizingGuard() { flag_ = false; }
  TResizingGuard(const TResizingGuard&) = delete;
  TResizingGuard& operator=(const TResizingGuard&) = delete;

 private:
  bool& flag_;
};

}  // namespace

// ---- geometry ----------------------------------------------------------------------------------

TQSLayout QSFormLayout(int clientWidth, int panelClientHeight, int qsMargin, int qsButtonWidth,
                       const TQSDesign& d) {
  TQSLayout l;
  const int m = d.m;
  const int need = 2 * qsButtonWidth + 3 * m;
  // The panel is a sixth of the client, but never too narrow for its two buttons. (Testing
  // the client width itself against the need would leave widths from 148 to 839 with buttons
  // that do not fit, down to controls of negative width.)
  int w = clientWidth / 6;
  if (w - qsMargin < need) w = need + qsMargin;
  l.DictionaryWidth = w;
  l.Inner = w - qsMargin - 2 * m;
  l.PanelWidth = w - qsMargin;
  const int inner = l.Inner;

  l.EntryLab = {m, d.EntryLabTop, inner, d.LabelHeight};
  l.Entry = {m, d.EntryTop, inner, d.EntryHeight};
  const int button = (inner - m) / 2;  // toward zero, as div
  l.CmdSearch = {m, d.ButtonsTop, button, d.ButtonHeight};
  l.CmdHelp = {2 * m + button, d.ButtonsTop, button, d.ButtonHeight};
  l.ItemsLab = {m, d.ItemsLabTop, inner, d.LabelHeight};

  // From the bottom up: libraries, their label, dictionaries, their label; the items list and
  // the library tree share what is left.
  const int h = m / 2;
  const int ch = panelClientHeight;
  l.Libraries = {m, ch - d.LibrariesHeight - m, inner, d.LibrariesHeight};
  l.LibrariesLab = {m, l.Libraries.top - d.LabelHeight, inner, d.LabelHeight};
  l.Dictionaries = {m, l.LibrariesLab.top - d.DictionariesHeight - h, inner, d.DictionariesHeight};
  l.DictionariesLab = {m, l.Dictionaries.top - d.LabelHeight, inner, d.LabelHeight};
  const int t = (l.DictionariesLab.top - d.ItemsTop - d.LabelHeight - 2 * h) / 2;
  l.Items = {m, d.ItemsTop, inner - d.ScrollBarWidth, t};
  l.ScrollBar = {m + inner - d.ScrollBarWidth, d.ItemsTop, d.ScrollBarWidth, t};
  l.LibraryItemsLab = {m, d.ItemsTop + t + h, inner, d.LabelHeight};
  l.LibraryItems = {m, l.LibraryItemsLab.top + d.LabelHeight, inner, t};
  // The dictionaries move up into the library's place, the library below them.
  l.DictionariesLab.top = l.LibraryItemsLab.top;
  l.Dictionaries.top = l.LibraryItems.top;
  l.LibraryItemsLab.top = l.Dictionaries.top + l.Dictionaries.height + h;
  l.LibraryItems.top = l.LibraryItemsLab.top + d.LabelHeight;
  return l;
}

int QuickStudyHeightOf(const TWinSizeFacts& facts, bool childMinimized) {
  return GetWindowSize(facts).height - (childMinimized ? facts.StatusHeight : 0);
}

TQSTrack TrackParentFormPlace(const TQSTrackIn& in) {
  const TWinRect area = GetWindowSize(in.Facts);
  TQSTrack r;
  r.Bounds.left = area.left;
  r.Bounds.top = area.top + 2 + (in.ShowToolBar ? in.Facts.ToolBarHeight : 0);
  r.Bounds.height = area.height;
  if (in.DictionaryWidth <= 0) {
    r.Visible = false;
    r.Bounds.width = in.Current.width;
  } else {
    r.Bounds.width = in.Current.width == in.DictionaryWidth - 5 ? in.Current.width : in.DictionaryWidth + 5;
    r.Visible = !(in.StartupComplete && in.EditorOpen);
  }
  r.SetBounds = r.Bounds != in.Current;
  return r;
}

bool IsSingleWord(const std::string& text) { return !text.empty() && text.find(' ') == std::string::npos; }

int QuickStudySearchMode(const std::string& entry) { return IsSingleWord(VBTrim(entry)) ? 1 : 0; }

// ---- the panel -----------------------------------------------------------------------------------

TDictionary& QSDictionary() { return gDictionary; }
TLibraryView& QSLibrary() { return gLibrary; }
std::function<void(int mode)>& QuickStudySearchDialog() { return gSearchDialog; }

void ResetQuickStudy() {
  gDictionary = TDictionary{};
  gLibrary = TLibraryView{};
  gSearchDialog = DefaultSearchDialog();
}

void QSFormCreateInit() {
  gDictionary.DisplayList = TVerseStringList{};
  gDictionary.ItemList = nullptr;
  TQuickStudyView* view = Panel();
  if (view == nullptr) return;
  TQSCaptions c;
  GetMessage(kQuickStudyMessages, c.Panel);
  for (std::string* line : {&c.DictionaryEntryLab, &c.DictionaryItemsLab, &c.DictionariesLab, &c.LibraryItemsLab,
                            &c.LibrariesLab, &c.CmdSearch})
    GetMessage(0, *line);
  if (plat::hooksExt().mainFields) c.CmdHelp = plat::hooksExt().mainFields->Caption(plat::kCaptionHelp);
  view->SetCaptions(c);
}

bool CreateQuickStudyForm() {
  TQuickStudyView* view = Panel();
  if (view == nullptr) return false;
  TMdiFormFields& f = MdiForm->f;
  if (f.QSCreated) return true;
  if (f.DictionaryWidth <= 0) return false;
  f.QSCreated = true;
  QSFormCreate();
  QSFormShow();
  QSFormResize();
  view->SetPanelVisible(true);
  return true;
}

void QSFormCreate() {
  TQuickStudyView* view = Panel();
  if (view == nullptr) return;
  TMdiFormFields& f = MdiForm->f;
  const TQSDesign design = view->Design();
  f.QSMargin = 2 * (design.BorderWidth + design.BevelWidth) + 4;
  f.QSButtonWidth = design.ButtonWidth;
  view->SetSearchEnabled(false);
  f.QSDictionaryNotePtr = gBibleCtl ? gBibleCtl->DefaultDictionary : -1;
  QuickStudyUpdateDictionaries();
  QuickStudyUpdateLibraries();
  TrackParentForm();
}

void QSFormShow() {
  TQuickStudyView* view = Panel();
  if (view == nullptr) return;
  view->LoadEntryHistory(kQuickStudyHistory);
  if (!DictionaryChosen()) return;
  TMdiFormFields& f = MdiForm->f;
  TEngineFont font;
  SetFontForControl(f.QSDictionaryNoteType, f.QSDictionaryNotePtr, font);
  view->SetItemsFont(font);
  gDictionary.WindowSize = DictionaryViewRoutines().SetDictionaryWindowSize(view->ItemsRowsPerPage(), gDictionary);
  if (gDictionary.ModulesBox.ItemIndex >= 0) QSDictionariesClick();
}

void QSFormResize() {
  TQuickStudyView* view = Panel();
  if (view == nullptr) return;
  TMdiFormFields& f = MdiForm->f;
  if (f.QSResizing || !f.QSCreated || f.DictionaryWidth <= 0 || !f.DeskTopLoaded) return;
  TResizingGuard resizing(f.QSResizing);

  const int height = QuickStudyHeight();
  TQSRect bounds = view->PanelBounds();
  if (bounds.height != height) {
    bounds.height = height;
    view->SetPanelBounds(bounds);
  }
  const TQSLayout layout =
      QSFormLayout(MdiForm->ClientWidth(), view->PanelClientHeight(), f.QSMargin, f.QSButtonWidth, view->Design());
  f.DictionaryWidth = layout.DictionaryWidth;  // positive here
  view->ApplyLayout(layout);
  gDictionary.WindowSize = DictionaryViewRoutines().SetDictionaryWindowSize(view->ItemsRowsPerPage(), gDictionary);
  if (DictionaryChosen()) {
    gDictionary.EntryText = view->EntryText();
    DictionaryViewRoutines().DictionaryEntryChangeRtn(f.QSDictionaryNoteType, f.QSDictionaryNotePtr,
                                                      gDictionary.EntryText, gDictionary);
    ShowDictionaryState(*view);
  }
}

void QSFormDestroy() {
  gDictionary.DisplayList = TVerseStringList{};
  gDictionary.ItemList = nullptr;
}

std::string QuickStudyText() {
  if (!CreateQuickStudyForm()) return {};
  return VBTrim(Panel()->EntryText());
}

void QuickStudyUpdateDictionaries() {
  if (!CreateQuickStudyForm()) return;
  TQuickStudyView& view = *Panel();
  TMdiFormFields& f = MdiForm->f;
  f.QSDictionaryNoteType = 12;
  DictionaryViewRoutines().ShowDictionary(f.QSDictionaryNoteType, f.QSDictionaryNotePtr, gDictionary);
  view.SortModules(gDictionary.ModulesBox, 0);
  view.ShowDictionaryView(gDictionary);
}

void QuickStudyUpdateLibraries() {
  if (!CreateQuickStudyForm()) return;
  TQuickStudyView& view = *Panel();
  TMdiFormFields& f = MdiForm->f;
  f.QSLibraryNoteType = 12;
  ShowLibrary(f.QSLibraryNoteType, f.QSLibraryNotePtr, f.QSLibraryNoteIndex, gLibrary);
  view.SortModules(gLibrary.ModulesBox, 1);
  view.ShowLibraryView(gLibrary);
}

void QuickStudyDesktopLoaded() {
  TQuickStudyView* view = Panel();
  if (view == nullptr || !MdiForm->f.QSCreated || MdiForm->f.DictionaryWidth <= 0) return;
  TMdiFormFields& f = MdiForm->f;
  f.QSDictionaryNotePtr = gBibleCtl ? gBibleCtl->DefaultDictionary : -1;
  QuickStudyUpdateDictionaries();
  QuickStudyUpdateLibraries();
  QSFormShow();
  QSFormResize();
}

int QuickStudyHeight() {
  const TQuickStudyView* view = Panel();
  return QuickStudyHeightOf(CurrentWinSizeFacts(), view != nullptr && view->ChildMinimized());
}

void TrackParentForm() {
  if (MdiForm == nullptr || !MdiForm->f.DeskTopLoaded || !CreateQuickStudyForm()) return;
  TQuickStudyView& view = *Panel();
  const TMdiFormFields& f = MdiForm->f;
  TQSTrackIn in;
  in.Facts = CurrentWinSizeFacts();
  in.ShowToolBar = f.ShowToolBar;
  in.DictionaryWidth = f.DictionaryWidth;
  in.Current = view.PanelBounds();
  in.StartupComplete = f.StartupComplete;
  in.EditorOpen = IsEditorActive();
  const TQSTrack place = TrackParentFormPlace(in);
  view.SetPanelVisible(place.Visible);
  if (place.SetBounds) view.SetPanelBounds(place.Bounds);
  if (view.PanelVisible()) view.FocusEntry();
}

void WindowQuickStudyMenuClick() {
  if (MdiForm == nullptr) return;
  TMdiFormFields& f = MdiForm->f;
  TMenuModel* menu = MdiForm->Menu();
  const bool ticked = menu ? !menu->Checked(miWindowQuickStudyMenu) : f.DictionaryWidth <= 0;
  if (menu) menu->SetChecked(miWindowQuickStudyMenu, ticked);
  if (ticked && f.DictionaryWidth <= 0) {
    f.DictionaryWidth = std::max(-f.DictionaryWidth, MdiForm->ClientWidth() / 6);
    if (!CreateQuickStudyForm()) return;
    // At once the width its layout gives it (also while a desktop loads, before the panel is
    // laid out): the windows are placed and their rectangles saved for the panel as it is.
    f.DictionaryWidth =
        QSFormLayout(MdiForm->ClientWidth(), 0, f.QSMargin, f.QSButtonWidth, Panel()->Design()).DictionaryWidth;
    // Shown also while a desktop loads: a panel made earlier and hidden is not made again.
    Panel()->SetPanelVisible(true);
    if (f.DeskTopLoaded) {
      // The window may have changed size while the panel was hidden: place it at its width now.
      TrackParentForm();
      QSFormResize();
    }
    if (f.WindowMode == 7)
      TileCustomCascade(true);
    else
      TileWindow();
  } else if (!ticked && f.DictionaryWidth > 0) {
    TileWindow();
    if (f.WindowMode == 7) {
      TileCustomCascade(false);
      f.DictionaryWidth = -f.DictionaryWidth;
    } else {
      f.DictionaryWidth = -f.DictionaryWidth;
      TileWindow();
    }
    if (TQuickStudyView* view = Panel()) view->SetPanelVisible(false);
  }
}

// ---- keys and wheel ------------------------------------------------------------------------------

bool QSFormKeyDown(std::uint16_t key) {
  TQuickStudyView* view = Panel();
  if (view == nullptr || !MdiForm->f.QSCreated) return false;
  if (key == kQSKeyEnter) {
    // A hidden panel keeps its text; Enter elsewhere must not open it.
    if (!view->PanelVisible() || view->EntryText().empty()) return false;
    QSDictionaryEntryKeyDown(kQSKeyEnter);
    return true;
  }
  if (key == kQSKeyCtrlF6) {
    int cursor = 0;
    TMdiChild* child = nullptr;
    if (ChildWindows().GetChild(cursor, child) && child != nullptr) ChildWindows().FocusChild(child, "QSFormKeyDown");
    return true;
  }
  return false;
}

bool QSFormMouseWheel(int delta) {
  TQuickStudyView* view = Panel();
  if (view == nullptr || !MdiForm->f.QSCreated) return false;
  const TMdiFormFields& f = MdiForm->f;
  const bool handled = DictionaryViewRoutines().DictionaryMouseWheel(f.QSDictionaryNoteType, f.QSDictionaryNotePtr,
                                                                      gDictionary, delta);
  if (handled) ShowDictionaryState(*view);
  return handled;
}

// ---- handlers ------------------------------------------------------------------------------------

void QSCmdSearchClick() {
  TQuickStudyView* view = Panel();
  if (view == nullptr) return;
  const std::string entry = view->EntryText();
  if (gSearchDialog) gSearchDialog(QuickStudySearchMode(entry));
  KeyPush(entry, kQuickStudyHistory);
}

void QSCmdHelpClick() { TB_Help(kQuickStudyHelpTopic, ""); }

void QSDictionariesClick() {
  TQuickStudyView* view = Panel();
  if (view == nullptr) return;
  TMdiFormFields& f = MdiForm->f;
  std::string abbreviation;
  TNoteType noteType = 12;
  TNotePtr notePtr = -1;
  TInt noteIndex = -1;
  if (!SelectedBoxModule(gDictionary.ModulesBox, abbreviation, noteType, notePtr, noteIndex)) return;
  f.QSDictionaryAbr = abbreviation;
  f.QSDictionaryNoteType = noteType;
  f.QSDictionaryNotePtr = notePtr;
  f.QSDictionaryNoteIndex = noteIndex;
  gBibleCtl->DefaultDictionary = notePtr;
  gDictionary.DictionaryKey = BuildKey(abbreviation, noteIndex);
  gDictionary.EntryText = view->EntryText();
  DictionaryViewRoutines().ShowDictionaryForModule(noteType, notePtr, abbreviation, gDictionary,
                                                   f.QSDictionaryNoteIndex);
  ShowDictionaryState(*view);
}

void QSDictionaryEntryChange() {
  TQuickStudyView* view = Panel();
  if (view == nullptr) return;
  const TMdiFormFields& f = MdiForm->f;
  const std::string text = view->EntryText();
  gDictionary.EntryText = text;
  if (text.empty()) {
    view->SetSearchEnabled(false);
    return;
  }
  const int found =
      DictionaryViewRoutines().DictionaryEntryChangeRtn(f.QSDictionaryNoteType, f.QSDictionaryNotePtr, text, gDictionary);
  view->SetSearchEnabled(found != -1);
  view->ShowDictionaryView(gDictionary);
}

bool QSDictionaryEntryKeyDown(std::uint16_t key) {
  TQuickStudyView* view = Panel();
  if (view == nullptr || key != kQSKeyEnter) return false;
  const std::string entry = view->EntryText();
  const std::string text = VBTrim(entry);
  KeyPush(entry, kQuickStudyHistory);
  if (text.rfind('#', 0) != 0 && IsSingleWord(text)) {
    // A word is looked up in the panel's dictionary; without any the user is told.
    if (!DictionaryChosen() && !DictionaryInstalled())
      ErrModuleNotInstalled(mkDictionary);
    else
      QSDictionaryItemsDblClick();
    return true;
  }
  TInt verse = 0;
  try {
    verse = RefToVrs(5, gMainVersion, text);
  } catch (const VrnError&) {
    verse = 0;
  }
  if (verse <= 0) {
    // Said as Show Passage says it: the panel opens nothing for a reference it cannot read.
    std::string shown;
    ErrMsgRtn(kMsgInvalidVerseReference, text, shown);
    return true;
  }
  ChildWindows().TB_Text(verse, gMainVersion, gAltVersions, gDisplayOptions);
  view->SetEntryText("");
  view->SetSearchEnabled(false);
  return true;
}

void QSDictionaryItemsClick() {
  TQuickStudyView* view = Panel();
  if (view == nullptr) return;
  const TDictionaryItemsBox& box = gDictionary.ItemsBox;
  if (box.ItemIndex < 0 || box.ItemIndex >= static_cast<int>(box.Items.size())) return;
  view->SetEntryText(box.Items[static_cast<std::size_t>(box.ItemIndex)]);
}

void QSDictionaryItemsDblClick() {
  TQuickStudyView* view = Panel();
  if (view == nullptr) return;
  TMdiFormFields& f = MdiForm->f;
  gDictionary.EntryText = view->EntryText();
  DictionaryViewRoutines().DictionaryExec(f.QSDictionaryNoteType, f.QSDictionaryNotePtr, f.QSDictionaryNoteIndex,
                                          gDictionary);
  ShowDictionaryState(*view);
}

bool QSDictionaryItemsKeyDown(int key) {
  TQuickStudyView* view = Panel();
  if (view == nullptr) return false;
  const TMdiFormFields& f = MdiForm->f;
  const bool consumed = DictionaryViewRoutines().DictionaryItemsKeyDownRtn(f.QSDictionaryNoteType,
                                                                            f.QSDictionaryNotePtr, key, gDictionary);
  if (consumed) ShowDictionaryState(*view);
  return consumed;
}

void QSDictionaryScrollBarChange() {
  TQuickStudyView* view = Panel();
  if (view == nullptr) return;
  const TMdiFormFields& f = MdiForm->f;
  DictionaryViewRoutines().DictionaryScrollBarChangeRtn(f.QSDictionaryNoteType, f.QSDictionaryNotePtr, gDictionary);
  ShowDictionaryState(*view);
}

void QSDictionaryScrollBarScroll(int position, int scrollCode) {
  TQuickStudyView* view = Panel();
  if (view == nullptr) return;
  const TMdiFormFields& f = MdiForm->f;
  DictionaryViewRoutines().DictionaryScrollBarScrollRtn(f.QSDictionaryNoteType, f.QSDictionaryNotePtr, gDictionary,
                                                        position, scrollCode);
  ShowDictionaryState(*view);
}

void QSLibrariesClick() {
  TQuickStudyView* view = Panel();
  if (view == nullptr) return;
  TMdiFormFields& f = MdiForm->f;
  std::string abbreviation;
  TNoteType noteType = 12;
  TNotePtr notePtr = -1;
  TInt noteIndex = -1;
  if (!SelectedBoxModule(gLibrary.ModulesBox, abbreviation, noteType, notePtr, noteIndex)) return;
  // Another library's note index would name a note of this library that may not exist.
  const bool otherLibrary = f.QSLibraryNotePtr != notePtr || f.QSLibraryNoteType != noteType;
  f.QSLibraryAbr = abbreviation;
  f.QSLibraryNoteType = noteType;
  f.QSLibraryNotePtr = notePtr;
  gBibleCtl->DefaultLibrary = notePtr;
  if (f.QSLibraryNoteIndex == -1 || otherLibrary) f.QSLibraryNoteIndex = noteIndex;
  ShowLibraryForModule(noteType, notePtr, f.QSLibraryNoteIndex, gLibrary);
  view->ShowLibraryView(gLibrary);
}

void QSLibraryItemsDblClick() {
  TQuickStudyView* view = Panel();
  if (view == nullptr) return;
  TMdiFormFields& f = MdiForm->f;
  LibraryExec(f.QSLibraryNoteType, f.QSLibraryNotePtr, f.QSLibraryNoteIndex, gLibrary);
  view->ShowLibraryView(gLibrary);
}
