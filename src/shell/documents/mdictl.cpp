#include "shell/documents/mdictl.h"

#include "editor/editor.h"
#include "editor/window/editorwindow.h"
#include "editor/window/operations.h"

#include <algorithm>
#include <climits>

#include "engine/catalogue/biblectl.h"
#include "engine/enginelinks.h"
#include "engine/links/dictionary.h"
#include "engine/links/library.h"
#include "engine/notes/notecalls.h"
#include "engine/notes/notes.h"
#include "foundation/common.h"
#include "foundation/messages/errors.h"
#include "foundation/messages/startuplog.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "foundation/config/windowtabs.h"
#include "shell/mainwindow/mainstate.h"
#include "shell/mainwindow/menumodel.h"
#include "shell/mainwindow/seams.h"
#include "shell/mainwindow/winsize.h"

namespace {

class TNoMdiWindows final : public TMdiWindows {
 public:
  TMdiChildFields& Fields(TMdiChild*) override {
    static TMdiChildFields none;
    none = TMdiChildFields{};
    return none;
  }
};

TNoMdiWindows gNoMdiWindows;
TMdiWindows* gMdiWindows = &gNoMdiWindows;
TChildDisplays gDisplays;
int gChildCounter = 0;

TMdiChildFields& F(TMdiChild* child) { return MdiWindows().Fields(child); }

bool MenuChecked(int item) {
  TMenuModel* m = MdiForm ? MdiForm->Menu() : nullptr;
  return m && m->HasItem(item) && m->Checked(item);
}

// Openers reuse a window only in VRN style or with the open-new-window flag off.
bool ReuseAllowed() { return MdiForm && (MdiForm->f.WindowMode == 5 || !MdiForm->f.NewWindowFlg); }

bool VersionOpens(TNotePtr version, std::uint8_t displayFlags) {
  try {
    return engineLinks().dataSets && engineLinks().dataSets->SetMdsPtr(5, version, displayFlags, 0);
  } catch (const std::exception&) {
    return false;
  }
}

void PushState(TMdiChild* child) {
  if (gDisplays.DispNote_PushItem) gDisplays.DispNote_PushItem(*child);
}

const char* KindName(TFormId kind) {
  switch (kind) {
    case ctXRF: return "cross-reference";
    case ctSCH: return "search-result";
    case ctVSN: return "passage";
    case ctNTS: return "note";
    default: return "image";
  }
}

bool NoDisplay(const char* opener, TFormId kind) {
  if (KindHasDisplay(kind)) return false;
  StartupLog(std::string(opener) + ": no " + KindName(kind) + " window opened (no display is installed for it)");
  return true;
}

TFormInitArgs BaseArgs(TFormId kind, TNoteType noteType, TNotePtr notePtr, TInt entry, TNotePtr version) {
  TFormInitArgs a;
  a.FormId = kind;
  a.NoteType = noteType;
  a.NotePtr = notePtr;
  a.NoteNmbr = entry;
  a.VersionId = version;
  a.ParagraphMode = MenuChecked(miOptionsParagraphMode);
  return a;
}

// A fresh window of the kind: made with an empty rectangle (the image its own), its previous
// active form forgotten, the fields the opener sets before FormInit, then FormInit.
template <class Before>
TMdiChild* Fresh(TFormId kind, Tiling::TRect rect, TFormInitArgs args, Before before) {
  TMdiChild* child = MdiMake(kind, TMdiWinState::Normal, rect, args.NoteType, args.NotePtr);
  if (!child) return nullptr;
  MdiWindows().ForgetPreviousActive(child);
  before(F(child));
  MdiWindows().FormInit(child, args);
  return child;
}

}  // namespace

TMdiWindows& MdiWindows() { return *gMdiWindows; }
void SetMdiWindows(TMdiWindows* windows) { gMdiWindows = windows ? windows : &gNoMdiWindows; }

TChildDisplays& ChildDisplays() { return gDisplays; }
void ResetChildDisplays() { gDisplays = TChildDisplays{}; }

bool KindHasDisplay(TFormId kind) {
  switch (kind) {
    case ctXRF:
    case ctSCH:
    case ctVSN: return static_cast<bool>(gDisplays.SrchXref_FormInit);
    case ctNTS: return static_cast<bool>(gDisplays.DispNote_FormInit);
    case ctIMG: return static_cast<bool>(gDisplays.DispImg_FormInit);
  }
  return false;
}

// ---- window-free rules ------------------------------------------------------------------

std::string PopMenuCaption(const std::string& caption, std::string& shortCut) {
  shortCut.clear();
  const std::size_t at = caption.find(" =&");
  if (at == std::string::npos || at + 3 >= caption.size()) return caption;
  shortCut = caption.substr(at + 3, 1);
  return caption.substr(0, at);
}

std::string ChildCaption(const std::string& captionText, bool syncScrolling, TNoteType noteType) {
  if (!syncScrolling && (noteType == 0 || noteType == 1 || noteType == 4 || noteType == 5)) return captionText + "~";
  return captionText;
}

TPositionTarget PositionTarget(const std::string& positionText) {
  TPositionTarget t;
  if (TrimBlanks(positionText).empty()) return t;
  t.Act = true;
  std::string text;
  for (std::size_t i = 0; i < positionText.size(); ++i) {
    if (positionText[i] == '\\') {
      ++i;  // the backslash goes with the character after it
      continue;
    }
    text += positionText[i];
  }
  static const std::string kSelStart = "SelStart=";
  if (text.compare(0, kSelStart.size(), kSelStart) == 0) {
    t.SelStart = true;
    std::int32_t n = 0;
    t.Caret = ReadInt32(text.substr(kSelStart.size()), n) ? n : 0;
    t.Text = " ";
  } else {
    t.Text = text;
  }
  return t;
}

std::uint8_t DisplayFlagMask(std::uint8_t a) {
  return static_cast<std::uint8_t>((a & 1) | ((a >> 3 & 1) << 1) | ((a >> 4 & 1) << 2));
}

std::uint8_t ChildDisplayFlags(std::uint8_t flags, TNoteType noteType, std::uint8_t primaryAttributes,
                               const std::vector<std::uint8_t>& alternateAttributes) {
  if (noteType != 5) return static_cast<std::uint8_t>(flags & ~7u);
  std::uint8_t mask = DisplayFlagMask(primaryAttributes);
  for (std::uint8_t a : alternateAttributes) mask |= DisplayFlagMask(a);
  return static_cast<std::uint8_t>((flags & ~7u) | (flags & mask & 7u));
}

TInt AltNumber(const TMdiChildFields& f, TInt paragraph) {
  if (f.AltVersions.empty()) return paragraph;
  return (paragraph - 1) / NumberOfVersions(f) + 1;
}

TNotePtr CurrentVersion(const TMdiChildFields& f, TInt paragraph) {
  if (f.AltVersions.empty()) return f.VersionId;
  const TInt r = (paragraph - 1) % NumberOfVersions(f);
  if (r <= 0) return f.VersionId;
  return f.AltVersions[static_cast<std::size_t>(r - 1)];
}

TInt GetVerseList(const TMdiChildFields& f, TInt index) {
  if (f.FormId == ctVSN) return index < 1 ? f.TotalVerses : index;
  if (index < 0 || index >= static_cast<TInt>(f.VerseList.size())) return 0;
  if (index > 0 && !f.VerseList.empty() && index > f.VerseList[0]) return 0;
  return f.VerseList[static_cast<std::size_t>(index)];
}

TInt CurrentVerse(const TMdiChildFields& f, TInt paragraph) {
  switch (f.FormId) {
    case ctXRF:
    case ctSCH: return GetVerseList(f, f.SrchIndexLow + AltNumber(f, paragraph) - 1);
    case ctVSN: return f.SrchIndexLow + AltNumber(f, paragraph) - 1;
    case ctNTS: return f.NoteNmbr;
    default: return 0;
  }
}

TMdiPending MdiMakePending(const TMdiMakeFacts& facts, TFormId kind, TMdiWinState state, Tiling::TRect rect,
                           TNoteType noteType, TNotePtr notePtr) {
  if (facts.tileSingleWindow && state != TMdiWinState::Minimized) {
    state = TMdiWinState::Normal;
    rect = facts.childArea;
  }
  TMdiPending p;
  p.Kind = kind;
  p.State = state;
  p.NoteType = noteType;
  p.NotePtr = notePtr;
  // The first document window takes the area unless it comes with a place of its own: a
  // window a desktop restores keeps the file's rectangle, so a save writes it back unchanged.
  if (!facts.anyChild && kind != ctIMG && facts.readyFlag && facts.windowMode != 1 && facts.windowMode != 5 &&
      rect.height < 1) {
    rect = facts.childArea;
    if (facts.windowMode == 7 && facts.customRect) rect = facts.custom;
  }
  // AdjustDimensions against the child area.
  const Tiling::TRect& a = facts.childArea;
  rect = Tiling::FitInArea(rect, a);
  p.Left = rect.left;
  p.Top = rect.top + a.top;
  p.Width = rect.width;
  p.Height = rect.height;
  return p;
}

Tiling::TRect ImageRectangle(const Tiling::TRect& ws) { return {(ws.width - 200) / 2, (ws.height - 200) / 2, 200, 200}; }

// ---- the manager ----------------------------------------------------------------------

int GetChildCount() { return MdiForm ? MdiWindows().SubWindowCount() : 0; }

TMdiChild* GetChildren(int index) {
  TMdiChild* child = nullptr;
  return MdiWindows().SubWindow(index, child) == TSubWindow::Child ? child : nullptr;
}

bool GetChild(int& cursor, TMdiChild*& child) {
  TMdiWindows& w = MdiWindows();
  child = nullptr;
  int best = INT_MAX;
  for (int i = GetChildCount() - 1; i >= 0; --i) {
    TMdiChild* c = nullptr;
    const TSubWindow kind = w.SubWindow(i, c);
    if (kind == TSubWindow::EditorOrMedia || (c == nullptr && kind == TSubWindow::Child)) continue;
    if (kind == TSubWindow::Foreign) Signal("MdiCtl:GetChild - Invalid MDI Child Pointer");
    const TMdiChildFields& f = w.Fields(c);
    if (f.Closing) continue;
    if (f.IdentityTag != "MdiChild") Signal("MdiCtl:GetChild - Invalid MDI Child Pointer");
    if (f.SeqNo > cursor && f.SeqNo < best) {
      best = f.SeqNo;
      child = c;
    }
  }
  if (!child) return false;
  cursor = best;
  return true;
}

TMdiChild* MdiCheck(TMdiChild* form) {
  if (!form) return nullptr;
  int cursor = 0;
  TMdiChild* c = nullptr;
  while (GetChild(cursor, c))
    if (c == form) return form;
  return nullptr;
}

TMdiChild* GetActiveChild() { return MdiForm ? MdiCheck(MdiWindows().ActiveSubWindow()) : nullptr; }

TMdiChild* ActiveMdiChildForm() {
  TMdiChild* c = GetActiveChild();
  return c && MdiWindows().BoxShown(c) ? c : nullptr;
}

bool FindChild(TFormId kindA, TFormId kindB, std::uint16_t noteTypes, TMdiChild*& child) {
  TMdiWindows& w = MdiWindows();
  int cursor = 0;
  TMdiChild* c = nullptr;
  while (GetChild(cursor, c)) {
    const TMdiChildFields& f = w.Fields(c);
    if (w.WindowState(c) == TMdiWinState::Minimized) continue;
    if (f.FormId != kindA && f.FormId != kindB) continue;
    if (f.NoteType > 15 || !(noteTypes & (1u << f.NoteType))) continue;
    child = c;
    return true;
  }
  child = nullptr;
  return false;
}

TMdiChild* MdiMake(TFormId kind, TMdiWinState state, Tiling::TRect rect, TNoteType noteType, TNotePtr notePtr) {
  if (!MdiForm) return nullptr;
  TMdiMakeFacts facts;
  facts.childArea = GetWindowChildSize();
  facts.tileSingleWindow = MenuChecked(miWindowTileSingleWindow);
  facts.anyChild = GetChildCount() > 0;
  facts.windowMode = MdiForm->f.WindowMode;
  facts.readyFlag = MdiForm->f.ReadyFlag;
  if (facts.windowMode == 7 && !facts.anyChild) {
    std::uint8_t code = 0;
    if (gBibleCtl && gBibleCtl->FindModuleType(noteType, notePtr)) code = gBibleCtl->GetModuleCode();
    if (gBibleCtl) gBibleCtl->EndAccess();
    facts.customRect = Tiling::CustomCascadeGet(
        MdiForm->f.CustomCascade,
        Tiling::CustomCascadeType(static_cast<Tiling::TFormId>(kind), noteType, code), facts.custom);
  }
  return MdiWindows().Create(MdiMakePending(facts, kind, state, rect, noteType, notePtr));
}

void MdiPrefixRoutine() {
  SetAudioInterruptFlg();
  MdiWindows().SetLastOpened(nullptr);
}

bool SetAudioInterruptFlg() {
  int cursor = 0;
  TMdiChild* c = nullptr;
  while (GetChild(cursor, c)) F(c).AudioInterrupt = true;
  return true;
}

namespace {
int gReadingOwnSteps = 0;
}  // namespace

TReadingOwnStep::TReadingOwnStep() { ++gReadingOwnSteps; }
TReadingOwnStep::~TReadingOwnStep() { --gReadingOwnSteps; }

void StopReadingForForm() {
  if (gReadingOwnSteps == 0) SetAudioInterruptFlg();
}

void SetCreatedFromDictionary(TMdiChild* child, bool flag) {
  if (!child) return;
  F(child).CreatedFromDictionary = flag;
  if (flag) MdiWindows().CloseDictionaryView();
}

void MdiCloseAll() {
  TMdiWindows& w = MdiWindows();
  if (w.DictionaryViewOpen()) w.CloseDictionaryView();
  for (int i = GetChildCount() - 1; i >= 0; --i) {
    TMdiChild* c = nullptr;
    if (w.SubWindow(i, c) != TSubWindow::Child || !c) continue;
    TMdiChildFields& f = w.Fields(c);
    if (f.Closing) continue;
    f.ClosedByCloseAll = true;
    w.Close(c);
  }
  // The platform frees closed windows from the message loop; a window that refuses to close
  // (audio playing) must not keep this loop going.
  int left = GetChildCount();
  while (left > 0) {
    w.ProcessMessages();
    const int now = GetChildCount();
    if (now >= left) break;
    left = now;
  }
  if (left > 0) {
    int cursor = 0;
    TMdiChild* c = nullptr;
    while (GetChild(cursor, c)) StartupLog("MdiCloseAll: window stayed open: " + w.Fields(c).CaptionText);
  }
  // The empty set is no longer the named desktop: the next save must not overwrite it.
  if (MdiForm) MdiForm->f.DeskTopName = EnvDeskTopDefaults();
}

bool MdiUpdateChildren() {
  TMdiWindows& w = MdiWindows();
  // The window-tab modules are the one list the engine, the desktop and the dialogs share.
  const bool tabs = gWindowTabModules.size() > 1;
  int cursor = 0;
  TMdiChild* c = nullptr;
  while (GetChild(cursor, c)) {
    TMdiChildFields& f = w.Fields(c);
    if (f.NoteType == 5 && gBibleCtl) {
      bool selected = false;
      if (gBibleCtl->FindModuleType(5, f.NotePtr)) selected = gBibleCtl->GetModuleSelected();
      gBibleCtl->EndAccess();
      if (!selected && f.NotePtr != gMainVersion) {
        f.VersionId = f.NotePtr = gMainVersion;
        w.FormRefresh(c, f.NoteNmbr);
      }
    }
    w.MenuAndTabs(c, tabs);
  }
  return true;
}

void MdiRefresh(std::uint8_t kinds) {
  TMdiWindows& w = MdiWindows();
  w.DesktopBeginUpdate();
  int cursor = 0;
  TMdiChild* c = nullptr;
  while (GetChild(cursor, c)) {
    const TMdiChildFields& f = w.Fields(c);
    if (f.FormId < 8 && (kinds & (1u << f.FormId))) w.FormRefresh(c, f.NoteNmbr);
  }
  w.EditorToFront();
  w.DesktopEndUpdate();
}

TMdiChild* LastOpenedChild() { return MdiWindows().LastOpened(); }

void TB_Text(TInt verse, TNotePtr version, const TAltVersion& alternates, std::uint8_t displayFlags) {
  MdiPrefixRoutine();
  if (!MdiForm) return;
  TMdiWindows& w = MdiWindows();
  TMdiChild* child = nullptr;
  // A window is turned to a version only once the version opens: one that cannot be opened
  // leaves the window as it was, and the fresh window below reports it.
  if (ReuseAllowed() && FindChild(ctVSN, ctVSN, 1u << 5, child) && VersionOpens(version, displayFlags)) {
    PushState(child);
    TMdiChildFields& f = F(child);
    f.FormId = ctVSN;
    f.NoteType = 5;
    f.NotePtr = f.VersionId = version;
    f.AltVersions = alternates;
    f.DisplayFlags = displayFlags;
    w.FormRefresh(child, verse);
    w.MenuAndTabs(child, false);
  } else {
    TFormInitArgs a = BaseArgs(ctVSN, 5, version, verse, version);
    a.AltVersions = alternates;
    child = Fresh(ctVSN, {}, a, [&](TMdiChildFields& f) { f.DisplayFlags = displayFlags; });
    if (!child) return;
  }
  w.SetLastOpened(child);
}

void TB_Xref(const TVerseListArray& verses, TNotePtr version, TInt verse, std::uint8_t displayFlags,
             const TAltVersion& alternates, bool tskXrefs, bool createdFromDictionary) {
  MdiPrefixRoutine();
  if (!MdiForm || NoDisplay("TB_Xref", ctXRF)) return;
  TMdiWindows& w = MdiWindows();
  TMdiChild* child = nullptr;
  const TFormId kindB = MdiForm->f.WindowMode == 5 ? ctSCH : ctXRF;
  if (ReuseAllowed() && FindChild(ctXRF, kindB, 1u << 5, child)) {
    PushState(child);
    TMdiChildFields& f = F(child);
    f.FormId = ctXRF;
    f.NoteType = 5;
    f.NotePtr = version;
    f.XrefVerseNo = verse;
    f.DisplayFlags = displayFlags;
    f.VersionId = version;
    f.AltVersions = alternates;
    f.TSKXrefs = tskXrefs;
    SetCreatedFromDictionary(child, createdFromDictionary);
    F(child).VerseList = verses;
    if (gDisplays.DispXref_FormInit)
      gDisplays.DispXref_FormInit(*child);
    else
      w.FormRefresh(child, verse);
    w.MenuAndTabs(child, false);
  } else {
    TFormInitArgs a = BaseArgs(ctXRF, 5, version, verse, version);
    a.VerseList = verses;
    a.AltVersions = alternates;
    child = Fresh(ctXRF, {}, a, [&](TMdiChildFields& f) {
      f.XrefVerseNo = verse;
      f.DisplayFlags = displayFlags;
      f.TSKXrefs = tskXrefs;
      f.CreatedFromDictionary = createdFromDictionary;
    });
    if (!child) return;
    if (createdFromDictionary) w.CloseDictionaryView();
  }
  w.SetLastOpened(child);
}

TMdiChild* FindBibleResultWindow() {
  TMdiChild* child = nullptr;
  return FindChild(ctSCH, ctXRF, 1u << 5, child) ? child : nullptr;
}

void ReuseSearchWindow(TMdiChild* child, TNoteType noteType, TNotePtr notePtr, std::uint8_t displayFlags,
                       bool useAlternates) {
  TMdiWindows& w = MdiWindows();
  PushState(child);
  TMdiChildFields& f = F(child);
  f.FormId = ctSCH;
  f.DisplayFlags = displayFlags;
  f.NoteType = noteType;
  f.NotePtr = notePtr;
  f.VersionId = gMainVersion;
  f.AltVersions = noteType == 5 && useAlternates ? gAltVersions : TAltVersion{};
  f.VerseList = gVerseList;
  f.SearchPtr = 1;
  if (gDisplays.DispSrch_FormInit)
    gDisplays.DispSrch_FormInit(*child);
  else
    w.FormRefresh(child, -1);
  w.MenuAndTabs(child, false);
  w.SetLastOpened(child);
}

void TB_Srch(TNoteType noteType, TNotePtr notePtr, std::uint8_t displayFlags, bool useAlternates) {
  MdiPrefixRoutine();
  if (!MdiForm || NoDisplay("TB_Srch", ctSCH)) return;
  TMdiWindows& w = MdiWindows();
  const TAltVersion alternates = noteType == 5 && useAlternates ? gAltVersions : TAltVersion{};
  const TFormId kindB = MdiForm->f.WindowMode == 5 ? ctSCH : ctXRF;
  const std::uint16_t types = (1u << 0) | (1u << 1) | (1u << 2) | (1u << 4) | (1u << 5);
  TMdiChild* child = nullptr;
  if (ReuseAllowed() && FindChild(ctSCH, kindB, types, child)) {
    ReuseSearchWindow(child, noteType, notePtr, displayFlags, useAlternates);
    return;
  }
  // A plain Bible (module code 0) shows the searched version itself.
  TNotePtr version = gMainVersion;
  if (noteType == 5 && gBibleCtl) {
    std::uint8_t code = 1;
    if (gBibleCtl->FindModuleType(noteType, notePtr)) code = gBibleCtl->GetModuleCode();
    gBibleCtl->EndAccess();
    if (code == 0) version = notePtr;
  }
  TFormInitArgs a = BaseArgs(ctSCH, noteType, notePtr, -1, version);
  a.VerseList = gVerseList;
  a.AltVersions = alternates;
  if (TMdiChild* child = Fresh(ctSCH, {}, a, [&](TMdiChildFields& f) { f.DisplayFlags = displayFlags; }))
    w.SetLastOpened(child);
}

bool TB_Note(const std::string& noteLang, TNoteType noteType, TNotePtr notePtr, TInt entry,
             const std::string& positionText, bool createdFromDictionary) {
  MdiPrefixRoutine();
  if (!MdiForm) return false;
  // An entry of the dictionary or library index goes to the dictionary view.
  int library = -1;
  bool catalogued = false;
  if (gBibleCtl) {
    std::uint8_t code = 0;
    TInt noteIndex = -1;
    if (gBibleCtl->FindModuleType(noteType, notePtr)) {
      catalogued = true;
      code = gBibleCtl->GetModuleCode();
      noteIndex = gBibleCtl->GetModuleNoteIndex();
    }
    gBibleCtl->EndAccess();
    if ((code == 8 || code == 19) && entry == noteIndex) library = code == 19 ? 1 : 0;
  }
  if (library < 0 && catalogued) {
    std::string stamp, line;
    if (NoteOpen(noteType, notePtr, entry, stamp)) {
      if (NoteGet(line, true)) {
        if (IsDictionary(line))
          library = 0;
        else if (IsLibrary(line))
          library = 1;
      }
      NoteCls();
    }
  }
  if (library >= 0) {
    TMdiFormFields::TPendingDictionary& p = MdiForm->f.PendingDictionaryBlock;
    p.NoteType = noteType;
    p.NotePtr = notePtr;
    p.Entry = entry;
    p.Library = library;
    MdiWindows().ViewDictionary();
    return false;
  }
  if (NoDisplay("TB_Note", ctNTS)) return false;
  TMdiWindows& w = MdiWindows();
  const std::uint16_t types = noteType == 4 ? (1u << 4) : ((1u << 0) | (1u << 1) | (1u << 2));
  TMdiChild* child = nullptr;
  if (ReuseAllowed() && FindChild(ctNTS, ctNTS, types, child)) {
    TMdiChildFields& f = F(child);
    if (!MdiForm->f.ShowTabs || f.NoteType != noteType || f.NoteNmbr != entry) PushState(child);
    PushState(child);
    f.NoteLang = noteLang;
    f.NoteType = noteType;
    f.NotePtr = notePtr;
    f.NoteNmbr = entry;
    f.MwpCntrl.CaretPos = 0;
    f.MwpCntrl.SelLength = 0;
    f.PositionText = positionText;
    SetCreatedFromDictionary(child, createdFromDictionary);
    w.FormRefresh(child, entry);
  } else {
    TFormInitArgs a = BaseArgs(ctNTS, noteType, notePtr, entry, gMainVersion);
    a.NoteLang = noteLang;
    a.PositionText = positionText;
    child = Fresh(ctNTS, {}, a, [&](TMdiChildFields& f) { f.CreatedFromDictionary = createdFromDictionary; });
    if (!child) return false;
    if (createdFromDictionary) w.CloseDictionaryView();
  }
  w.SetLastOpened(child);
  return true;
}

void TB_Image(const std::string& noteLang, TNotePtr notePtr, TInt imageNumber, TNoteType noteTypeImage,
              TNotePtr notePtrImage, bool createdFromDictionary) {
  MdiPrefixRoutine();
  if (!MdiForm || NoDisplay("TB_Image", ctIMG)) return;
  TFormInitArgs a = BaseArgs(ctIMG, 3, notePtr, imageNumber, gMainVersion);
  a.NoteLang = noteLang;
  a.NoteTypeImage = noteTypeImage;
  a.NotePtrImage = notePtrImage;
  TMdiChild* child = Fresh(ctIMG, ImageRectangle(GetWindowSize()), a,
                           [&](TMdiChildFields& f) { f.CreatedFromDictionary = createdFromDictionary; });
  if (child && createdFromDictionary) MdiWindows().CloseDictionaryView();
}

void TB_Edit(const void* sender, int editKind, TNoteType noteType, TNotePtr notePtr, TInt entry,
             const std::string& fileName, const std::string& word, TInt line, TInt character, int openMode) {
  TB_EditMultiple(sender, editKind, noteType, notePtr, entry, TStringList{fileName}, word, line, character, openMode);
}

void TB_EditMultiple(const void* sender, int editKind, TNoteType noteType, TNotePtr notePtr, TInt entry,
                     const TStringList& fileNames, const std::string& word, TInt line, TInt character, int openMode) {
  MdiPrefixRoutine();
  TEditorWindow* editor = VrnEditorForm();
  if (editor && IsEditorForm(sender)) {
    editor->WorkSpaceSave();
    EditorOperations().Edit_FormInsert(editor->WS, editKind, noteType, notePtr, entry,
                                       fileNames.empty() ? std::string() : fileNames[0]);
    editor->WS.ForceReload = 1;
    editor->WorkSpaceRefresh();
    return;
  }
  if (!editor && ChildDisplays().CreateEditor) editor = ChildDisplays().CreateEditor();
  if (!editor) {
    StartupLog("TB_Edit: no editor window without the main window: kind " + std::to_string(editKind) + ", module " +
               std::to_string(noteType) + "/" + std::to_string(notePtr) + ", entry " + std::to_string(entry));
    return;
  }
  editor->FormInit(sender, editKind, noteType, notePtr, entry, fileNames, word, line, character, openMode);
}

int NextChildSeqNo() { return ++gChildCounter; }

void ResetMdiCtl() {
  gChildCounter = 0;
  ResetChildDisplays();
}
