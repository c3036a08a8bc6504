#include "shell/documents/ui/dispnote_ui.h"

#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QWidget>

#include <algorithm>

#include "engine/catalogue/biblectl.h"
#include "engine/data/mds.h"
#include "engine/links/dictionary.h"
#include "engine/links/htcommon.h"
#include "engine/links/hypertext.h"
#include "engine/links/modresources.h"
#include "engine/notes/notecalls.h"
#include "engine/notes/noterich.h"
#include "engine/notes/notes.h"
#include "engine/text/callayer.h"
#include "foundation/config/debugmode.h"
#include "foundation/messages/msgs.h"
#include "foundation/system/shellrtns.h"
#include "foundation/text/tools.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/system/winsys_gui.h"
#include "foundation/vrntypes.h"
#include "platform/qt/richbox.h"
#include "shell/documents/childwin.h"
#include "shell/documents/dispnote.h"
#include "shell/mainwindow/mainstate.h"
#include "shell/documents/mdictl.h"
#include "shell/documents/notehistory.h"
#include "shell/startup/strtstat.h"
#include "foundation/ui/mbcntrl_box.h"
#include "shell/documents/ui/mdichild.h"
#include "shell/mainwindow/ui/mdiform.h"
#include "shell/documents/ui/mdisync.h"
#include "shell/documents/ui/mwpbox_ui.h"

namespace {

constexpr int kMessageInvalidVerseReference = 94, kMessageEntryNotShown = 142;

TMdiForm* Main() { return dynamic_cast<TMdiForm*>(MdiForm); }

// The hourglass while a key works.
class TWaitCursor {
 public:
  TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// The main window's synchronised scrolling off, and back as it was on every way out.
class TSyncScrollingOff {
 public:
  TSyncScrollingOff() : main_(Main()) {
    if (main_) was_ = main_->SyncScrollingDisable();
  }
  ~TSyncScrollingOff() {
    if (main_) main_->SetSyncScrolling(was_);
  }
  TSyncScrollingOff(const TSyncScrollingOff&) = delete;
  TSyncScrollingOff& operator=(const TSyncScrollingOff&) = delete;

 private:
  QPointer<TMdiForm> main_;
  bool was_ = false;
};

// The window's own Sync Scrolling item, put back as it was.
class TChildSyncKept {
 public:
  explicit TChildSyncKept(TMdiChild& child) : child_(&child), was_(child.GetSyncScrolling()) {}
  ~TChildSyncKept() {
    if (child_ && !child_->f.Closing) child_->SetSyncScrolling(was_);
  }
  TChildSyncKept(const TChildSyncKept&) = delete;
  TChildSyncKept& operator=(const TChildSyncKept&) = delete;

 private:
  QPointer<TMdiChild> child_;
  bool was_;
};

bool Gone(const QPointer<TMdiChild>& child) { return !child || child->f.Closing; }

// The folder of the module's own files, where its relative link targets lie.
std::string ModuleFolder(TNoteType noteType, TNotePtr notePtr) {
  std::string folder;
  if (!gBibleCtl) return folder;
  if (gBibleCtl->FindModuleType(noteType, notePtr)) folder = gBibleCtl->GetModuleNoteControlPath();
  gBibleCtl->EndAccess();
  return folder;
}

std::uint8_t ModuleCode(TNoteType noteType, TNotePtr notePtr) {
  std::uint8_t code = 0;
  if (!gBibleCtl) return code;
  if (gBibleCtl->FindModuleType(noteType, notePtr)) code = gBibleCtl->GetModuleCode();
  gBibleCtl->EndAccess();
  return code;
}

std::string ModuleTitle(TNoteType noteType, TNotePtr notePtr) {
  return gBibleCtl ? gBibleCtl->Title(noteType, notePtr) : std::string();
}

TInt FirstLineOffset(TMdiChild& child) {
  const std::intptr_t box = child.MWPBox->handle();
  return MWPBox_MGetLine2Offset(box, MWPBox_GetFirstVisibleLine(box));
}

void MenuAndTabs(TMdiChild& child) {
  child.PopMenuSetup();
  if (MdiForm && MdiForm->f.WindowTabModules.size() > 1) child.TabControlPanel->setVisible(true);
  child.ShowTabs();
}

// The paragraph at a distance from the caret's one, as the double click reads it.
bool CaretParagraph(TMdiChild& child, TInt relative, std::string& text, TInt& position) {
  plat::RichBox& box = *child.MWPBox;
  const TMwpCntrl& c = child.f.MwpCntrl;
  if (box.plainMode()) {
    int column = 0;
    if (relative == 0) {
      MemoGetPar(box, c.CaretPos, column, text);
      position = column;
      return true;
    }
    std::string first;
    MemoGetPar(box, c.CaretPos, column, first);
    const TInt line = MWPBox_MGetOffset2Line(box.handle(), c.CaretPos) + relative;
    if (line >= box.lineCount()) return false;
    text = box.line(static_cast<int>(line));
    position = column;
    return true;
  }
  const TInt n = MWPBox_MGetParNo(c) + relative;
  if (n < 1 || n >= c.HighParagraph) return false;
  MWPBox_MGetPar(c, relative, text, position);
  return true;
}

// Text that is written as a link: it begins with a link's command word ("see", "exec", "*",
// ...) or names a media item ("@@").
bool LooksLikeALink(const std::string& text) {
  const std::string first = Tools::Token(text, 1);
  return NoteCmd(first.substr(0, first.find('_'))) >= 0 || text.find("@@") != std::string::npos;
}

// A link's module left open (-1) is the default module of its kind.
TNotePtr OpenModule(TNoteType type, TNotePtr ptr) {
  if (ptr >= 0 || type >= 12 || gBibleCtl == nullptr) return ptr;
  return gBibleCtl->GetModuleDefault(type);
}

// The link's action (step 5 of the double click); the window may close on the way.
void FollowLink(QPointer<TMdiChild> window, Tht& link) {
  TMdiChild& child = *window;
  TMdiChildFields& f = child.f;
  switch (link.NoteType) {
    case 0:
    case 1:
    case 2:
    case 4: {
      TNotePtr ptr = link.NotePtr;
      if (ptr == -1) ptr = link.NoteType == f.NoteType ? f.NotePtr : (gBibleCtl ? gBibleCtl->GetModuleDefault(link.NoteType) : -1);
      const bool here = link.NoteType == f.NoteType && ptr == f.NotePtr && MdiForm &&
                        (!MdiForm->f.NewWindowFlg || MdiForm->f.WindowMode == 5);
      if (!here) {
        ChildWindows().TB_Note(link.NoteLang, link.NoteType, ptr, link.NoteNmbr, link.Target, false);
        return;
      }
      DispNote_PushItem(child);
      f.NoteLang = link.NoteLang;
      f.NoteType = link.NoteType;
      f.NotePtr = ptr;
      f.NoteNmbr = link.NoteNmbr;
      f.NoteLine = 0;
      f.PositionText = link.Target;
      f.MwpCntrl.CaretPos = 0;
      f.MwpCntrl.SelLength = 0;
      DispNote_FormLoad(child, f.NoteLang, f.NoteType, false, f.NoteNmbr, f.NotePtr);
      if (!Gone(window)) child.PositionToText(f.PositionText, 0, child.MWPBox->textLength());
      return;
    }
    case 3: {
      TNoteType holdingType = link.SourceNoteType;
      TNotePtr holdingPtr = OpenModule(holdingType, link.NotePtr);
      if (holdingType == 12) {
        holdingType = f.NoteType;
        holdingPtr = f.NotePtr;
      }
      // A picture link that names no module shows the default picture module's.
      const TNotePtr ptr = OpenModule(3, link.NotePtr);
      ChildWindows().TB_Image(link.NoteLang, std::max<TNotePtr>(0, ptr), link.NoteNmbr, holdingType, holdingPtr,
                              false);
      return;
    }
    case 5:
      if (link.LinkKind == 1)
        ChildWindows().TB_Text(link.NoteNmbr, gMainVersion, gAltVersions, gDisplayOptions);
      else if (link.LinkKind == 2)
        ChildWindows().TB_Xref(gVerseList, gMainVersion, f.NoteType == 4 ? f.NoteNmbr : 0, gDisplayOptions,
                               f.AltVersions, false, false);
      return;
    case 6:
      ShowMultiMedia(f.NoteType, f.NotePtr, link.SourceNoteType, f.CaptionText, link.NoteNmbr,
                     OpenModule(link.SourceNoteType, link.NotePtr));
      return;
    case 7:
      SoundPlayer(f.NoteType, f.NotePtr, link.SourceNoteType, f.CaptionText, link.NoteNmbr,
                  OpenModule(link.SourceNoteType, link.NotePtr));
      return;
    case 8:
      LinkToWindowsExplorer(link.Target, TLinkOrigin::ModuleText, ModuleFolder(f.NoteType, f.NotePtr));
      return;
    case 9:
      LinkToDocument(link.Target, TLinkOrigin::ModuleText, ModuleFolder(f.NoteType, f.NotePtr));
      return;
    default: return;
  }
}

}  // namespace

// ---- history ---------------------------------------------------------------------------------

void DispNote_PushItem(TMdiChild& child) { TNoteHistory(child.f).PushItem(FirstLineOffset(child)); }

bool DispNote_PopItem(TMdiChild& child, std::string& noteLanguage, TNoteType& noteType, TInt& caretOffset,
                      TInt& noteNumber, TNotePtr& notePointer) {
  TPoppedState popped;
  if (!TNoteHistory(child.f).PopItem(popped)) return false;
  noteLanguage = popped.NoteLang;
  noteType = popped.NoteType;
  caretOffset = popped.CaretOffset;
  noteNumber = popped.NoteNmbr;
  notePointer = popped.NotePtr;
  if (popped.ListScroll) {
    QScrollBar& bar = *child.VScrollBar;
    bar.setMinimum(1);
    bar.setMaximum(popped.ScrollMax);
    bar.setValue(popped.ScrollPos);
  }
  return true;
}

void DispNote_DeleteItem(TMdiChild& child, int index) { TNoteHistory(child.f).DeleteItem(index); }

int DispNote_FindItem(TMdiChild& child) { return TNoteHistory(child.f).FindItem(); }

// ---- loading ---------------------------------------------------------------------------------

void DispNote_Dictionary(TMdiChild& child, bool library) {
  NoteCls();
  if (MdiForm) {
    TMdiFormFields::TPendingDictionary& p = MdiForm->f.PendingDictionaryBlock;
    p.NoteType = child.f.NoteType;
    p.NotePtr = child.f.NotePtr;
    p.Entry = child.f.NoteNmbr;
    p.Library = library ? 1 : 0;
  }
  // A window still being filled closes instead of showing the entry; the view opens after
  // the current message either way.
  if (!child.f.MwpCntrl.Ready) child.f.HandOverToDictionary = true;
  DoClick(nullptr);
}

void DispNote_FormLoad(TMdiChild& child, const std::string& noteLanguage, TNoteType noteType, bool noSync,
                       TInt noteNumber, TNotePtr notePointer) {
  TMdiChildFields& f = child.f;
  TMwpCntrl& c = f.MwpCntrl;
  plat::RichBox& box = *child.MWPBox;
  f.NoteLang = noteLanguage;
  f.NoteType = noteType;
  f.NotePtr = notePointer;
  f.NoteNmbr = noteNumber;
  if (noteType == 2 && f.NoteNmbr > 0) {
    const TInt next = NoteNext(noteType, notePointer, f.NoteNmbr - 1, true, 1);
    if (next != -1) f.NoteNmbr = next;
  }
  f.NoteCount = 0;
  TVerseStringList lines;
  NoteRead(noteType, notePointer, f.NoteNmbr, lines);
  if (!lines.Empty() && IsIndex(lines[0])) {
    DispNote_Dictionary(child, !IsDictionary(lines[0]));
    return;
  }
  DeleteBreakLines(lines);
  if (!lines.Empty()) f.NoteCount = 1;
  {
    const TPersonalNotesFonts fonts(noteType, notePointer);
    HTXTBOX(noteType, notePointer, kDisplayEntries, 0, false, gOpt.FontSize, gOpt.FixedFontSize);
    f.DisplayKind = noteType == 4 ? 2 : 3;
    MWPBox_FormInit(box, c, 1, f.DisplayKind, noteType, f.AltVersions, f.VersionId);
    std::string title;
    FmtTitle(f.VersionId, noteType, notePointer, title, f.NoteNmbr);
    f.NoteTitle = title + " (" + ModuleTitle(noteType, notePointer) + ")";
    if (!lines.Empty()) {
      SetMdsPtr(noteType, notePointer, 0, 0);
      f.NoteCount = lines.Count();
      for (int i = 0; i < lines.Count(); ++i) {
        std::string shown;
        MapNoteToAnsiFont(noteType, notePointer, lines[i], shown, f.NoteTranslate);
        lines[i] = shown;
      }
      NoteConvertToRTF(lines, f.ChildWordWrap ? 1 : 2, noteType, notePointer);
      // Every paragraph is shown, also beyond the paragraph numbers a long entry may need.
      const int total = lines.Count();
      for (int i = 0; i < total; ++i) {
        std::string text = lines[i];
        MWPBox_ParaInsert(c, box.plainMode(), c.HighParagraph, text);
        if ((i + 1) % 100 == 0) ProgressFormStatus(std::to_string(i + 1) + "/" + std::to_string(total));
      }
    }
    MWPBox_FormEnd(box, c, false, noteType, notePointer, f.DisplayKind);
  }
  DispNote_ShowTitle(child, 1);
  if (!noSync && (noteType == 0 || noteType == 1 || noteType == 4)) MdiSync(child, f.NoteNmbr);
}

void DispNote_ShowTitle(TMdiChild& child, TInt n) {
  child.FormCaptionSet(NoteTitle(child.f.NoteTitle, n, child.f.NoteCount, child.f.NoteNmbr, DebugMode()));
}

void DispNote_FormInit(TMdiChild& child, bool noSync) {
  TMdiChildFields& f = child.f;
  child.MWPBox->setScrollBars(true, false);
  const TChildSyncKept sync(child);
  if (!noSync) {
    const TInt entry = SmartNoteMTst(f.NoteType, f.NotePtr, f.NoteNmbr);
    if (entry != -1) {
      f.NoteNmbr = entry;
      child.SetSyncScrolling(false);
    }
  }
  f.NoteTranslate = TranslateNotes(f.NoteType, f.NotePtr);
  DispNote_FormLoad(child, f.NoteLang, f.NoteType, noSync, f.NoteNmbr, f.NotePtr);
  if (f.NoteLine > 1 && !f.Closing && !f.HandOverToDictionary) MWPBox_MSetParNo(*child.MWPBox, f.MwpCntrl, f.NoteLine);
}

void DispNote_FormRefresh(TMdiChild& child) {
  TMdiChildFields& f = child.f;
  const TInt saved = f.MwpCntrl.CaretPos;
  DispNote_FormLoad(child, f.NoteLang, f.NoteType, false, f.NoteNmbr, f.NotePtr);
  f.MwpCntrl.CaretPos = saved;
  if (saved != 0) MWPBox_MSetPosn(&child, *child.MWPBox, saved);
}

void DispNote_FormSync(TMdiChild& child, TInt verse) {
  TMdiChildFields& f = child.f;
  TInt value = verse;
  if (f.NoteType == 4) {
    const TInt entry = SmartNoteMTst(f.NoteType, f.NotePtr, value);
    if (entry != -1) value = entry;
    if (value <= 0) value = 1;
  }
  if ((f.NoteType == 0 || f.NoteType == 1 || f.NoteType == 4) && value != f.NoteNmbr) {
    f.NoteNmbr = value;
    f.NoteLine = 1;
    DispNote_FormLoad(child, f.NoteLang, f.NoteType, false, f.NoteNmbr, f.NotePtr);
  }
}

// ---- keys and clicks -------------------------------------------------------------------------

void DispNote_FormKeyDown(TMdiChild& child, int& key, bool shift, bool alt, bool ctrl) {
  if (shift || alt || ctrl) return;
  if (key != vk::VK_ESCAPE && key != vk::VK_LEFT && key != vk::VK_RIGHT) return;
  const TWaitCursor wait;
  TMdiChildFields& f = child.f;
  const TInt limit = NoteSearchLimit(f.NoteType);
  if (key == vk::VK_RIGHT) {
    key = 0;
    const TInt next = NoteNext(f.NoteType, f.NotePtr, f.NoteNmbr, true, limit);
    if (next != -1) {
      if (f.NoteType != 4) DispNote_PushItem(child);
      f.NoteNmbr = next;
      f.MwpCntrl.CaretPos = 0;
      DispNote_FormLoad(child, f.NoteLang, f.NoteType, false, f.NoteNmbr, f.NotePtr);
    }
    MenuAndTabs(child);
    return;
  }
  std::string language = f.NoteLang;
  TNoteType type = f.NoteType;
  TNotePtr ptr = f.NotePtr;
  TInt number = f.NoteNmbr, caret = 0;
  const bool popped =
      key == vk::VK_ESCAPE && DispNote_PopItem(child, language, type, caret, number, ptr);
  if (!popped) {
    language = f.NoteLang;
    type = f.NoteType;
    ptr = f.NotePtr;
    caret = 0;
    const TInt previous = NoteNext(type, ptr, f.NoteNmbr, false, limit);
    number = previous != -1 ? previous : f.NoteNmbr;
  }
  key = 0;
  f.NoteLang = language;
  f.NoteType = type;
  f.NotePtr = ptr;
  f.NoteNmbr = number;
  f.MwpCntrl.CaretPos = caret;
  DispNote_FormLoad(child, language, type, false, number, ptr);
  if (caret > 0) MWPBox_MSetPosn(&child, *child.MWPBox, caret);
  MenuAndTabs(child);
}

void DispNote_TxtBoxClick(TMdiChild& child) {
  child.f.NoteLine = MWPBox_MGetParNo(child.f.MwpCntrl);
  child.f.NoteChar = MWPBox_MGetColNo(child.f.MwpCntrl);
}

bool DispNote_TxtBoxDblClick(TMdiChild& child) {
  const TSyncScrollingOff sync;
  QPointer<TMdiChild> window(&child);
  QThread::msleep(100);
  Doevents();
  if (Gone(window)) return false;
  TMdiChildFields& f = child.f;
  plat::RichBox& box = *child.MWPBox;
  f.MwpCntrl.CaretPos = box.selStart();
  const bool crossReferences = ModuleCode(f.NoteType, f.NotePtr) == 7;
  TNoteLinkScan scan = ScanNoteLinks(
      [&](TInt relative, std::string& text, TInt& position) { return CaretParagraph(child, relative, text, position); },
      f.NoteType, f.NotePtr, f.NoteNmbr, crossReferences, f.NoteTranslate);
  bool result = true;
  switch (scan.End) {
    case TNoteLinkScan::FootNote: {
      const TInt at = FindTextLocation(scan.Marker, box.text(), f.MwpCntrl.CaretPos);
      if (at >= 0) {
        box.setSelection(static_cast<int>(at), static_cast<int>(scan.Marker.size()));
        f.MwpCntrl.CaretPos = at;
        f.MwpCntrl.SelLength = static_cast<TInt>(scan.Marker.size());
      }
      return true;
    }
    case TNoteLinkScan::Nothing: result = false; break;
    case TNoteLinkScan::Parsed:
      if (gVerseList.size() > 1 && gVerseList[0] > 0) {
        scan.Link.NoteType = 5;
        scan.Link.LinkKind = 2;
      }
      FollowLink(window, scan.Link);
      break;
    case TNoteLinkScan::NoLink:
      if (scan.Unresolved) {
        std::string shown;
        ErrMsgRtn(kMessageEntryNotShown, "the link \"" + scan.Text + "\" is marked as leading to no entry", shown);
      } else if (scan.Text.find('#') != std::string::npos) {
        std::string error, shown;
        Parserr(error);
        ErrMsgRtn(kMessageInvalidVerseReference, error, shown);
      } else if (LooksLikeALink(scan.Text)) {
        // A link that leads nowhere says so; plain words go on to the word look-up.
        std::string shown;
        ErrMsgRtn(kMessageEntryNotShown, "the link \"" + scan.Text + "\" names no entry that is installed", shown);
      } else {
        result = false;
      }
      break;
  }
  if (!result && !Gone(window)) MWPBoxSetFocus(&child, box, "DispNote_TxtBoxDblClick");
  return result;
}

// ---- installation ----------------------------------------------------------------------------

void InstallDispNote() {
  TChildDisplays& d = ChildDisplays();
  d.DispNote_FormInit = [](TMdiChild& c, int noteArgument) { DispNote_FormInit(c, noteArgument != 0); };
  d.DispNote_FormRefresh = [](TMdiChild& c) { DispNote_FormRefresh(c); };
  d.DispNote_PushItem = [](TMdiChild& c) { DispNote_PushItem(c); };
  // The stack is freed from the top down.
  d.DispNote_DeleteItem = [](TMdiChild& c) { DispNote_DeleteItem(c, static_cast<int>(c.f.NoteStack.size()) - 1); };
  // The popped module and entry go straight into the window for the caller's refresh.
  d.DispNote_PopItem = [](TMdiChild& c) {
    std::string language;
    TNoteType type = 12;
    TInt caret = 0, number = 0;
    TNotePtr ptr = 0;
    if (!DispNote_PopItem(c, language, type, caret, number, ptr)) return false;
    c.f.NoteLang = language;
    c.f.NoteType = type;
    c.f.NotePtr = ptr;
    c.f.NoteNmbr = number;
    c.f.MwpCntrl.CaretPos = caret;
    return true;
  };
  d.DispNote_FormKeyDown = [](TMdiChild& c, int& key, bool shift, bool alt, bool ctrl) {
    DispNote_FormKeyDown(c, key, shift, alt, ctrl);
  };
  d.DispNote_FormSync = [](TMdiChild& c, TInt entry) { DispNote_FormSync(c, entry); };
  d.DispNote_TxtBoxClick = [](TMdiChild& c) { DispNote_TxtBoxClick(c); };
  d.DispNote_TxtBoxDblClick = [](TMdiChild& c) { return DispNote_TxtBoxDblClick(c); };
  d.DispNote_FormLoad = [](TMdiChild& c) {
    DispNote_FormLoad(c, c.f.NoteLang, c.f.NoteType, false, c.f.NoteNmbr, c.f.NotePtr);
  };
}

void RemoveDispNote() {
  TChildDisplays& d = ChildDisplays();
  d.DispNote_FormInit = nullptr;
  d.DispNote_FormRefresh = nullptr;
  d.DispNote_PushItem = nullptr;
  d.DispNote_DeleteItem = nullptr;
  d.DispNote_PopItem = nullptr;
  d.DispNote_FormKeyDown = nullptr;
  d.DispNote_FormSync = nullptr;
  d.DispNote_TxtBoxClick = nullptr;
  d.DispNote_TxtBoxDblClick = nullptr;
  d.DispNote_FormLoad = nullptr;
}
