#include "shell/documents/ui/popmenus.h"

#include "editor/editor.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/catalogue/biblectl.h"
#include "engine/data/mds.h"
#include "engine/links/htcommon.h"
#include "engine/links/modresources.h"
#include "engine/notes/notecalls.h"
#include "engine/notes/notes.h"
#include "engine/notes/noterich.h"
#include "engine/search/callsearch.h"
#include "engine/text/callayer.h"
#include "engine/text/passagelist.h"
#include "foundation/config/debugmode.h"
#include "foundation/messages/errors.h"
#include "foundation/messages/help.h"
#include "foundation/messages/msgs.h"
#include "foundation/messages/startuplog.h"
#include "foundation/text/tools.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/ui/formrules.h"
#include "foundation/ui/uitext.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "foundation/system/winsys_gui.h"
#include "platform/hooks.h"
#include "platform/qt/richbox.h"
#include "shell/desktops/bookmarks.h"
#include "shell/documents/childwin.h"
#include "shell/mainwindow/keyrtns.h"
#include "shell/startup/leastforms.h"
#include "shell/mainwindow/mainstate.h"
#include "shell/documents/mdictl.h"
#include "shell/documents/poprtns.h"
#include "shell/documents/srchxref.h"
#include "shell/documents/ui/annotatebox_ui.h"
#include "shell/desktops/ui/bookmarksform.h"
#include "study/clipboard/clpbrd.h"
#include "shell/documents/ui/dispimg_ui.h"
#include "shell/documents/ui/mdichild.h"
#include "shell/mainwindow/ui/mdiform.h"
#include "shell/mainwindow/ui/metrics_qt.h"
#include "shell/documents/ui/mwpbox_ui.h"
#include "shell/documents/ui/printforms.h"
#include "shell/dialogs/ui/smalldialogs.h"
#include "shell/documents/ui/verselistview_ui.h"
#include "shell/dialogs/ui/viewerforms.h"
#include "study/annotation/ui/annotate_ui.h"

namespace {

constexpr TNoteType kGreek = 0, kHebrew = 1, kTopic = 2, kNotes = 4, kBible = 5;
constexpr int kMsgNoCrossReferences = 56, kMsgNothingFound = 145;
constexpr int kHelpMeditationAid = 69;

QAction* It(TMdiChild& c, TPopItem item) { return c.Items[static_cast<std::size_t>(item)]; }
void Show(QAction* a, bool on) {
  a->setVisible(on);
  a->setEnabled(on);
}
bool Shown(QAction* a) { return a->isVisible() && a->isEnabled(); }

TMdiForm* Main() { return dynamic_cast<TMdiForm*>(MdiForm); }
bool NewWindowFlg() { return MdiForm && MdiForm->f.NewWindowFlg; }

std::string CatalogueAbr(TNoteType noteType, TNotePtr notePtr) {
  if (!gBibleCtl) return "";
  std::string abr;
  if (gBibleCtl->FindModuleType(noteType, notePtr)) abr = gBibleCtl->GetModuleAbr();
  gBibleCtl->EndAccess();
  return abr;
}

std::uint8_t CatalogueCode(TNoteType noteType, TNotePtr notePtr) {
  if (!gBibleCtl) return 0;
  std::uint8_t code = 0;
  if (gBibleCtl->FindModuleType(noteType, notePtr)) code = gBibleCtl->GetModuleCode();
  gBibleCtl->EndAccess();
  return code;
}

std::uint8_t CodePageOf(TNotePtr version) {
  if (!gBibleCtl) return 0;
  std::uint8_t page = 0;
  if (gBibleCtl->FindModuleType(kBible, version)) page = gBibleCtl->GetModuleCodePage();
  gBibleCtl->EndAccess();
  return page;
}

// The note type of a sub-menu's modules for a window.
TNoteType NoteListType(const TMdiChild& c) { return c.f.NoteType <= kHebrew ? c.f.NoteType : kNotes; }

// Keeps a value for the length of a call and puts it back.
template <typename T>
class TKeep {
 public:
  TKeep(T& ref, T value) : ref_(ref), saved_(ref) { ref_ = value; }
  ~TKeep() { ref_ = saved_; }
  TKeep(const TKeep&) = delete;
  TKeep& operator=(const TKeep&) = delete;

 private:
  T& ref_;
  T saved_;
};

// The main window's synchronised scrolling off for a call, then as it was.
class TSyncOff {
 public:
  TSyncOff() : main_(Main()) { was_ = main_ ? main_->SyncScrollingDisable() : false; }
  ~TSyncOff() {
    if (main_ && was_) main_->SetSyncScrolling(true);
  }
  TSyncOff(const TSyncOff&) = delete;
  TSyncOff& operator=(const TSyncOff&) = delete;

 private:
  TMdiForm* main_;
  bool was_ = false;
};

// An item chosen in an open menu runs once the menu's own mouse or key event has returned:
// what it runs (a dialog's modal loop above all) may close the window that owns the menu.
// A short cut or a call with the menu closed runs at once.
void Dispatch(TMdiChild& c, const std::string& name, QAction* a) {
  if (!c.property("popMenuClosing").toBool()) {
    PopMenuClick(c, name.c_str(), a);
    return;
  }
  QPointer<TMdiChild> guard(&c);
  QPointer<QAction> action(a);
  QTimer::singleShot(0, &c, [guard, action, name] {
    if (guard && action) PopMenuClick(*guard, name.c_str(), action);
  });
}

// A menu that hides marks its window until the events of that moment have returned.
void WatchClosing(TMdiChild& c, QMenu* menu) {
  QPointer<TMdiChild> guard(&c);
  QObject::connect(menu, &QMenu::aboutToHide, &c, [guard] {
    if (!guard) return;
    guard->setProperty("popMenuClosing", true);
    QTimer::singleShot(0, guard, [guard] {
      if (guard) guard->setProperty("popMenuClosing", false);
    });
  });
}

// The grow-only item array of a sub-menu filled with entries; every item reset first.
void FillArray(TMdiChild& c, TPopArray which, TPopItem owner, const std::vector<TPopEntry>& entries,
               const char* handler) {
  std::vector<QAction*>& items = c.ItemArrays[static_cast<std::size_t>(which)];
  QMenu* menu = It(c, owner)->menu();
  for (QAction* a : items) {
    a->setChecked(false);
    a->setVisible(false);
    a->setEnabled(false);
    a->setShortcut(QKeySequence());
  }
  if (menu) menu->setDefaultAction(nullptr);
  const std::string name = handler;
  QPointer<TMdiChild> guard(&c);
  while (items.size() < entries.size()) {
    auto* a = new QAction(&c);
    a->setCheckable(true);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    a->setObjectName(QString::fromStdString(name + "Item" + std::to_string(items.size())));
    QObject::connect(a, &QAction::triggered, &c, [guard, a, name] {
      if (guard) Dispatch(*guard, name, a);
    });
    if (menu) menu->addAction(a);
    c.addAction(a);  // the digit keys reach the window while the menu is closed
    items.push_back(a);
  }
  THotKeys keys;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const TPopEntry& e = entries[i];
    QAction* a = items[i];
    std::string caption;
    AddHotKey(keys, e.caption, 0, caption);
    if (a->text() != FromCodePage(caption)) a->setText(FromCodePage(caption));
    a->setData(e.tag);
    a->setShortcut(QKeySequence(QString::fromStdString(e.shortCut)));
    a->setChecked(e.checked);
    a->setVisible(true);
    a->setEnabled(true);
    if (e.isDefault && menu) menu->setDefaultAction(a);
  }
}

bool FirstEnabled(const TMdiChild& c, TPopArray which) {
  const auto& items = c.ItemArrays[static_cast<std::size_t>(which)];
  return !items.empty() && items.front()->isEnabled();
}

std::vector<TPopListed> Listed(const TMdiChild& c, TPopArray which) {
  std::vector<TPopListed> out;
  for (QAction* a : c.ItemArrays[static_cast<std::size_t>(which)]) out.push_back({ToCodePage(a->text()), a->isEnabled()});
  return out;
}

// The separators of the menu: the one after the window's own items, then the audio one.
QAction* NotesBar(TMdiChild& c) {
  for (QAction* a : c.Popup->actions())
    if (a->isSeparator()) return a;
  return nullptr;
}
QAction* AudioBar(TMdiChild& c) { return c.Popup->findChild<QAction*>("PopMenuAudioSeparator"); }

// The menu from the right button. Shift+F10, the menu key and Ctrl+A (the hidden
// Maximize/Restore) are keys of the window: FormKeyDown takes them first, so that a key while
// reading aloud only stops the reading and keys go to an open picture window.
class TPopKeys : public QObject {
 public:
  explicit TPopKeys(TMdiChild& child) : QObject(&child), child_(child) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::ContextMenu) return false;
    auto* e = static_cast<QContextMenuEvent*>(event);
    if (e->reason() != QContextMenuEvent::Mouse) return true;  // the keys open it
    Open();
    return true;
  }

 private:
  void Open() {
    if (child_.f.FormId == ctIMG) {
      child_.PopImg->popup(QCursor::pos());
      return;
    }
    PopupPopup(child_);
    child_.Popup->popup(QCursor::pos());
  }
  TMdiChild& child_;
};

// Connects the items and the window's mouse and keys once.
void Attach(TMdiChild& c) {
  if (c.property("popMenusAttached").toBool()) return;
  c.setProperty("popMenusAttached", true);
  QPointer<TMdiChild> guard(&c);
  for (int i = 0; i < TMdiChild::kItems; ++i) {
    QAction* a = c.Items[static_cast<std::size_t>(i)];
    if (a->menu()) continue;  // sub-menus: their items have the handlers
    const std::string name = TMdiChild::ItemNames()[static_cast<std::size_t>(i)];
    QObject::connect(a, &QAction::triggered, &c, [guard, a, name] {
      if (guard) Dispatch(*guard, name, a);
    });
    c.addAction(a);
  }
  QObject::connect(c.PopMenuSaveRTFText, &QAction::triggered, &c, [guard] {
    if (guard) Dispatch(*guard, "PopMenuSaveRTFText", guard->PopMenuSaveRTFText);
  });
  for (QMenu* menu : {c.Popup, c.PopImg})
    if (menu) WatchClosing(c, menu);
  // A right click lands on the widget under the mouse: the box's viewport (whose own event
  // would give the text box's Copy / Select All) and the scroll bars (Qt's "Scroll here")
  // take the window's menu instead.
  auto* keys = new TPopKeys(c);
  c.setContextMenuPolicy(Qt::DefaultContextMenu);
  std::vector<QWidget*> targets = {&c, c.MWPBox, c.MWPBox->viewport(), c.MWPBox->verticalScrollBar(),
                                   c.MWPBox->horizontalScrollBar(), c.Image};
  if (c.VScrollBar) targets.push_back(c.VScrollBar);
  for (QWidget* w : targets) {
    w->installEventFilter(keys);
    w->setContextMenuPolicy(Qt::DefaultContextMenu);
  }
}

// ---- the handlers ------------------------------------------------------------------------

using THandler = void (*)(TMdiChild&, QAction*);

void PopMenuNoteClick(TMdiChild& c, QAction* sender) {
  std::string abbreviation;
  if (sender) {
    if (!PopNoteName(ToCodePage(sender->text()), abbreviation)) return;
  } else {
    abbreviation = Tools::Token(ToCodePage(c.TabControl->tabText(c.TabControl->currentIndex())), 1);
  }
  if (!gBibleCtl || !gBibleCtl->FindActiveModule(abbreviation)) return;
  const TNoteType noteType = gBibleCtl->GetModuleNoteType();
  const TNotePtr notePtr = gBibleCtl->GetModuleNotePtr();
  abbreviation = gBibleCtl->GetModuleAbr();
  gBibleCtl->EndAccess();
  AddWindowTabModule(abbreviation, noteType >= kTopic);
  if (c.f.PendingNoteNmbr != -1) {
    c.f.NoteNmbr = c.f.PendingNoteNmbr;
    c.f.PendingNoteNmbr = -1;
  }
  if ((NewWindowFlg() && sender) || c.f.FormId != ctNTS) {
    ChildWindows().TB_Note(c.f.NoteLang, noteType, notePtr, c.CurrentVerse(), "", false);
    return;
  }
  const TInt entry = SmartNoteMTst(noteType, notePtr, c.f.NoteNmbr);
  if (entry == -1 || entry == c.f.NoteNmbr) {
    c.f.NoteType = noteType;
    c.f.NotePtr = notePtr;
    c.f.MwpCntrl.SelLength = 0;
    c.FormRefresh(-1);
    return;
  }
  c.f.PendingNoteNmbr = c.f.NoteNmbr;
  TSyncOff off;
  ChildWindows().TB_Note(c.f.NoteLang, noteType, notePtr, entry, "", false);
}

void PopMenuVrsnClick(TMdiChild& c, QAction* sender) {
  TNotePtr version = -1;
  if (sender)
    version = PopNotePtr(ToCodePage(sender->text()));
  else
    version = PopNotePtr(ToCodePage(c.TabControl->tabText(c.TabControl->currentIndex())));
  if (version < 0) return;
  AddWindowTabModule(CatalogueAbr(kBible, version), false);
  TAltVersion alternates = c.f.AltVersions;
  alternates.erase(std::remove(alternates.begin(), alternates.end(), version), alternates.end());
  c.ScreenAlternateVersions(version, alternates);
  if (NewWindowFlg() && sender) {
    if (c.f.FormId <= ctSCH)
      ChildWindows().TB_Xref(c.f.VerseList, version, c.CurrentVerse(), c.f.DisplayFlags, alternates, c.f.TSKXrefs,
                             false);
    else
      ChildWindows().TB_Text(c.CurrentVerse(), version, alternates, c.f.DisplayFlags);
    return;
  }
  c.f.AltVersions = alternates;
  c.f.VersionId = c.f.NotePtr = version;
  c.FormRefresh(-1);
}

void PopMenuAltVrsnClick(TMdiChild& c, QAction* sender) {
  auto& items = c.ItemArrays[paAltVersions];
  QMenu* menu = It(c, pmAltVrsn)->menu();
  for (QAction* a : items) {
    if (a != sender) {
      a->setChecked(false);
      continue;
    }
    const TNotePtr version = PopNotePtr(ToCodePage(a->text()));
    if (version < 0) continue;
    auto at = std::find(c.f.AltVersions.begin(), c.f.AltVersions.end(), version);
    // The action toggled its own check before the handler runs: the list decides.
    if (at != c.f.AltVersions.end()) {
      c.f.AltVersions.erase(at);
      a->setChecked(false);
      if (menu && menu->defaultAction() == a) menu->setDefaultAction(nullptr);
    } else {
      AddWindowTabModule(CatalogueAbr(kBible, version), false);
      a->setChecked(true);
      if (c.f.AltVersions.empty() && menu) menu->setDefaultAction(a);
      c.f.AltVersions.push_back(version);
    }
  }
  if (!sender && menu) menu->setDefaultAction(nullptr);
  c.FormRefresh(-1);
}

void PopMenuShowPrimaryVersionClick(TMdiChild& c, QAction*) {
  c.f.AltVersions.clear();
  PopMenuAltVrsnClick(c, nullptr);
}

void DisplayBit(TMdiChild& c, QAction* sender, TPopItem item, std::uint8_t bit) {
  QAction* a = It(c, item);
  if (!a->isVisible()) return;
  const std::uint8_t before = c.f.DisplayFlags;
  if (sender)
    c.f.DisplayFlags ^= bit;
  else
    c.f.DisplayFlags = static_cast<std::uint8_t>((c.f.DisplayFlags & ~bit) | (gDisplayOptions & bit));
  if (c.f.DisplayFlags == before) {
    a->setChecked((before & bit) != 0);
    return;
  }
  TSyncOff off;
  a->setChecked((c.f.DisplayFlags & bit) != 0);
  MWPBox_MSetFocus(&c, *c.MWPBox);
  c.FormRefresh(-1);
}
void PopMenuStrongsClick(TMdiChild& c, QAction* s) { DisplayBit(c, s, pmStrongs, kDisplayStrongs); }
void PopMenuFootnotesClick(TMdiChild& c, QAction* s) { DisplayBit(c, s, pmFootnotes, kDisplayFootnotes); }
void PopMenuVariantsClick(TMdiChild& c, QAction* s) { DisplayBit(c, s, pmVariants, kDisplayVariants); }

void PopMenuParagraphModeClick(TMdiChild& c, QAction* sender) {
  // A menu click has toggled the check already.
  if (!sender) It(c, pmParagraphMode)->setChecked(!It(c, pmParagraphMode)->isChecked());
  c.FormRefresh(-1);
}

void PopMenuWordWrapClick(TMdiChild& c, QAction*) {
  c.f.ChildWordWrap = !c.f.ChildWordWrap;
  It(c, pmWordWrap)->setChecked(c.f.ChildWordWrap);
  c.FormRefresh(-1);
}

void PopMenuContextClick(TMdiChild& c, QAction*) {
  if (c.f.NoteSearchText.empty()) {
    KeyInit();
    c.f.NoteSearchText = Tools::Token(KeyPop(0), 1);
    KeyInit();
  }
  const TInt verse = c.CurrentVerse();
  if (c.f.FormId == ctXRF || c.f.FormId == ctNTS) {
    ChildWindows().TB_Text(verse, c.f.VersionId, c.f.AltVersions, c.f.DisplayFlags);
    return;
  }
  if (c.f.FormId != ctSCH) return;
  if (c.f.NoteType <= kTopic)
    ChildWindows().TB_Note(c.f.NoteLang, c.f.NoteType, c.f.NotePtr, verse - 1, c.f.NoteSearchText, false);
  else if (c.f.NoteType == kNotes)
    ChildWindows().TB_Note(c.f.NoteLang, c.f.NoteType, c.f.NotePtr, verse, c.f.NoteSearchText, false);
  else if (c.f.NoteType == kBible)
    ChildWindows().TB_Text(verse, c.f.NotePtr, c.f.AltVersions, c.f.DisplayFlags);
}

void PopMenuVerseListClick(TMdiChild& c, QAction*) {
  const TInt first = c.CurrentVerse();
  TInt last = first;
  if (c.MWPBox->selLength() > 0) {
    const int start = c.MWPBox->selStart(), end = start + c.MWPBox->selLength();
    c.MWPBox->setSelStart(std::max(0, end - 2));
    c.f.MwpCntrl.CaretPos = std::max(0, end - 2);
    last = c.CurrentVerse();
    c.MWPBox->setSelection(start, 0);
    c.f.MwpCntrl.CaretPos = start;
  }
  if (gUserVerseList.empty()) gUserVerseList = {0};
  auto add = [](TInt v) {
    gUserVerseList.push_back(v);
    gUserVerseList[0] = static_cast<TInt>(gUserVerseList.size()) - 1;
  };
  if (c.f.FormId <= ctSCH) {
    bool on = false;
    for (TInt i = 1; i < static_cast<TInt>(c.f.VerseList.size()) && i <= c.f.VerseList[0]; ++i) {
      const TInt v = c.f.VerseList[static_cast<std::size_t>(i)];
      if (v == first) on = true;
      if (on) add(v);
      if (on && v == last) break;
    }
  } else {
    for (TInt v = first; v <= last; ++v) add(v);
  }
  gVerseList = gUserVerseList;
}

void PopMenuXrefsClick(TMdiChild& c, QAction* sender) {
  const TInt verse = sender ? c.CurrentVerse() : c.f.NoteNmbr;
  Tht link;
  link.NoteType = kNotes;
  link.NoteNmbr = verse;
  link.NotePtr = gBibleCtl ? gBibleCtl->GetModuleTSK() : -1;
  if (link.NotePtr >= 0 && GetCXref(c.f.VersionId, c.f.DisplayFlags, link) != 0 && !link.VerseList.empty() &&
      link.VerseList[0] > 0) {
    // The window's list becomes the link's verses, not those added to what it held.
    gVerseList = {0};
    HTCOPY(gVerseList, link);
    bool unused = false;
    TKeep<bool> keep(MdiForm ? MdiForm->f.NewWindowFlg : unused, sender ? NewWindowFlg() : false);
    ChildWindows().TB_Xref(gVerseList, c.f.VersionId, verse, c.f.DisplayFlags, c.f.AltVersions, true, false);
    return;
  }
  // A window following another one's scrolling says nothing at a verse without cross references.
  if (!sender) return;
  std::string shown;
  if (link.NotePtr < 0) {
    ErrMsgRtn(kMsgNoCrossReferences, "", shown);
    return;
  }
  // The module is there and has none for the verse (the reference as the captions write it).
  std::string reference;
  VrsToRef(kBible, c.f.VersionId, verse, reference, MdiForm ? MdiForm->f.ShortBookNames : 3);
  ErrMsgRtn(kMsgNothingFound, reference + " (" + CatalogueAbr(kNotes, link.NotePtr) + ")", shown);
}

void PopMenuThemesClick(TMdiChild& c, QAction*) {
  const TNotePtr themes = gBibleCtl ? gBibleCtl->GetModuleThemes() : -1;
  if (themes < 0) return;
  AddWindowTabModule(CatalogueAbr(kNotes, themes), false);
  ChildWindows().TB_Note(c.f.NoteLang, kNotes, themes, c.f.NoteNmbr, "", false);
}

void PopMenuUserClick(TMdiChild& c, QAction*) {
  if (c.f.UserNotePtr != c.f.NotePtr && c.f.UserNotePtr >= 0)
    ChildWindows().TB_Note(c.f.NoteLang, c.f.NoteType, c.f.UserNotePtr, c.CurrentVerse(), "", false);
}

void PopMenuEditClick(TMdiChild& c, QAction*) {
  const int selStart = c.MWPBox->selStart();
  TInt caretPos = selStart;
  c.f.NoteLine = 0;
  c.f.NoteChar = -selStart;
  TNoteType textType = 12;
  TNotePtr textPtr = -1;
  if (!FindTextModuleForBinaryModule(c.f.NoteType, c.f.NotePtr, textType, textPtr)) return;
  std::string word;
  if (c.MWPBox->selLength() == 0) {
    const QString text = c.MWPBox->toPlainText();
    int a = std::min(selStart, static_cast<int>(text.size()));
    int b = a;
    while (a > 0 && text[a - 1] != QLatin1Char('\n') && text[a - 1] != QLatin1Char(' ') &&
           text[a - 1] != QChar(0x2029))
      --a;
    while (b < text.size() && text[b] != QLatin1Char('\r') && text[b] != QLatin1Char(' ') && text[b] != QChar(0x2029) &&
           text[b] != QLatin1Char('\n'))
      ++b;
    caretPos = std::max(0, a - 1);
    c.f.NoteChar = 1 - a;
    if (caretPos > 0) word = ToCodePage(text.mid(a, b - a));
  }
  c.f.MwpCntrl.CaretPos = caretPos;
  ::TB_Edit(&c, 0, textType, textPtr, c.CurrentVerse(), "", word, c.f.NoteLine, c.f.NoteChar, 0);
}

void PopMenuCopyWindowClick(TMdiChild& c, QAction*) {
  c.MWPBox->selectAllText();
  c.MWPBox->copySelection();
  c.MWPBox->setSelStart(c.f.MwpCntrl.CaretPos);
}

void PopMenuBookMarkClick(TMdiChild& c, QAction*) {
  ShowBookMarks(Main(), c.f.NoteLang, c.f.MwpCntrl.CaretPos, c.CurrentVerse(), c.f.NotePtr, c.f.NoteType);
}

void PopMenuGoToBookMarkClick(TMdiChild&, QAction* sender) {
  if (!sender || !MdiForm) return;
  const int tag = sender->data().toInt();
  const TStringList& marks = MdiForm->f.BookMarks;
  if (tag < 0 || tag >= static_cast<int>(marks.size())) return;
  std::string place;
  BookMarkExec(marks[static_cast<std::size_t>(tag)], place);
}

void PopMenuWindowListClick(TMdiChild& c, QAction* sender) {
  if (!sender) return;
  const int tag = sender->data().toInt();
  auto& stack = c.f.NoteStack;
  if (tag < 0 || tag >= static_cast<int>(stack.size()) || !ChildDisplays().DispNote_PushItem) return;
  const TState chosen = stack[static_cast<std::size_t>(tag)];
  ChildDisplays().DispNote_PushItem(c);
  // The entries above the chosen one move down, the copy goes on top; Escape pops it.
  stack.erase(stack.begin() + tag);
  stack.push_back(chosen);
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&c, &escape);
}

void PopMenuRotateCarouselClick(TMdiChild& c, QAction*) { RotateVersionNoteSet(c); }

void PopMenuHelpClick(TMdiChild& c, QAction*) {
  TB_Help(ChildKindHelpTopic(c.f.FormId), "");
}
void PopMenuMeditationAidClick(TMdiChild&, QAction*) { TB_Help(kHelpMeditationAid, ""); }
void PopMenuLibraryClick(TMdiChild&, QAction*) {
  if (TMdiForm* m = Main()) m->LibraryIndiciesClick(nullptr);
}

void PopMenuMaximizeRestoreClick(TMdiChild& c, QAction*) { c.PopMenuMaximizeRestoreClick(); }

// Next and Previous: the key to the kind's list or note keys, then the window's focus.
void NextPreviousKey(TMdiChild& c, int key) {
  QPointer<TMdiChild> guard(&c);
  if (c.f.FormId <= ctVSN)
    SrchXref_FormKeyDown(VerseListView(c), key, {});
  else if (c.f.FormId == ctNTS && ChildDisplays().DispNote_FormKeyDown)
    ChildDisplays().DispNote_FormKeyDown(c, key, false, false, false);
  if (guard && !guard->f.Closing) guard->FormSetFocus("PopMenuNextPrevious");
}
void PopMenuNextClick(TMdiChild& c, QAction*) { NextPreviousKey(c, vk::VK_RIGHT); }
void PopMenuPreviousClick(TMdiChild& c, QAction* sender) { NextPreviousKey(c, sender ? vk::VK_LEFT : vk::VK_ESCAPE); }
// The book and chapter jumps are the window's keys.
void JumpKey(TMdiChild& c, int key, bool alt) {
  TShift shift;
  (alt ? shift.Alt : shift.Ctrl) = true;
  c.FormKeyDown(key, shift);
}
void PopMenuNextBookClick(TMdiChild& c, QAction*) { JumpKey(c, vk::VK_NEXT, true); }
void PopMenuNextChapterClick(TMdiChild& c, QAction*) { JumpKey(c, vk::VK_NEXT, false); }
void PopMenuPreviousBookClick(TMdiChild& c, QAction*) { JumpKey(c, vk::VK_PRIOR, true); }
void PopMenuPreviousChapterClick(TMdiChild& c, QAction*) { JumpKey(c, vk::VK_PRIOR, false); }

void PopMenuSyncScrollClick(TMdiChild& c, QAction* sender) {
  // A menu click has toggled the check already.
  c.SetSyncScrolling(sender ? It(c, pmSyncScroll)->isChecked() : !c.GetSyncScrolling());
  // A window cannot follow while the main window's switch is off: turning one on turns that on.
  if (TMdiForm* m = Main(); m && c.GetSyncScrolling() && !m->GetSyncScrolling())
    m->WindowSynchroniseScrollingClick(nullptr);
}

void PopMenuSaveRTFTextClick(TMdiChild& c, QAction*) {
  TStringList lines;
  for (const TMwpParagraph& p : c.f.MwpCntrl.Paragraphs) lines.push_back(p.Text);
  SaveToFile(lines, gUserDataPath + "Window.Rtf", false);
}

// Plain-text copies: the selection, or the entry under the caret as the box shows it.
void PopMenuCopyAppendClick(TMdiChild& c, QAction*) {
  QString text = c.MWPBox->textCursor().selectedText();
  if (text.isEmpty()) text = c.MWPBox->textCursor().block().text();
  text.replace(QChar(0x2029), QStringLiteral("\r\n"));
  QClipboard* clip = QApplication::clipboard();
  const QString before = clip->text();
  clip->setText(before.isEmpty() ? text : before + QStringLiteral("\r\n\r\n") + text);
}
void PopMenuCopyClick(TMdiChild& c, QAction* s) {
  QApplication::clipboard()->clear();
  PopMenuCopyAppendClick(c, s);
}
void PopMenuCopyAppendRTFClick(TMdiChild& c, QAction*);
void PopMenuCopyRTFClick(TMdiChild& c, QAction* s) {
  ClipClr();
  if (c.MWPBox->selLength() > 0) {
    c.MWPBox->copySelection();
    return;
  }
  PopMenuCopyAppendRTFClick(c, s);
  ClipPasteIntoWordProcessor();
}

// Note Search: the next occurrence after the selection, none past the end of the text.
void PopMenuSearchClick(TMdiChild& c, QAction*) {
  constexpr int kMsgNoteSearch = 248;
  QPointer<QWidget> form = new TDialogBox(&c);
  auto* dialog = static_cast<TDialogBox*>(form.data());
  dialog->FormInit(c.f.NoteSearchText, kMsgNoteSearch);
  std::string answer;
  bool given = false;
  QObject::connect(dialog, &QDialog::accepted, dialog, [dialog, &answer, &given] {
    answer = ToCodePage(dialog->DLText->currentText());
    given = true;
  });
  QPointer<TMdiChild> window(&c);
  ShowForm(form);
  // The window may have closed while the dialog was open.
  if (!window || !given || answer.empty()) return;
  c.f.NoteSearchText = answer;
  const int from = c.MWPBox->selLength() > 0 ? c.MWPBox->selStart() + c.MWPBox->selLength() : 0;
  std::string text = answer;
  c.PositionToText(text, from, c.MWPBox->textLength() - from);
}

void PopMenuPasteClick(TMdiChild& c, QAction*) { c.MWPBox->paste(); }

// The window's entry as a rich-text group with the printer fonts' header, appended to the
// clipboard's document.
void PopMenuCopyAppendRTFClick(TMdiChild& c, QAction*) {
  if (c.f.FormId == ctIMG) return;
  if (c.f.FormId == ctNTS) {
    if (c.MWPBox->selLength() > 0) {
      std::string selected;
      MWPBox_MGetSelText(*c.MWPBox, selected);
      ClipAppend(selected);
      return;
    }
    TVerseStringList lines;
    if (!NoteRead(c.f.NoteType, c.f.NotePtr, c.f.NoteNmbr, lines)) return;
    HTXTBOX(c.f.NoteType, c.f.NotePtr, kDisplayRichCopy, 0, true, gOpt.PrinterFontSize, gOpt.PrinterFixedFontSize);
    for (int i = 0; i < lines.Count(); ++i) {
      std::string mapped;
      MapNoteToAnsiFont(c.f.NoteType, c.f.NotePtr, lines[i], mapped, c.f.NoteTranslate);
      lines[i] = mapped;
    }
    NoteConvertToRTF(lines, c.f.ChildWordWrap ? 1 : 0, c.f.NoteType, c.f.NotePtr);
    TQtFontMetrics metrics(&c);
    std::string text;
    MWPBox_BuildRTFHeader(metrics, true, gOpt.PrinterFontName, text, 0, {}, c.f.VersionId, gOpt.PrinterFontStyle,
                          gOpt.PrinterFontSize, gOpt.PrinterFixedFontCharSet, gOpt.PrinterFontCharSet,
                          gOpt.PrinterFixedFontName);
    for (int i = 0; i < lines.Count(); ++i) text += lines[i];
    ClipAppendRTF(text + "}");
    return;
  }
  // A search window's hits are its own module's entries (a topic, note or lexicon module has
  // no Bible alternates); the other windows show the verse of their version.
  const bool search = c.f.FormId == ctSCH;
  const TNoteType noteType = search ? c.f.NoteType : kBible;
  const TNotePtr module = search ? c.f.NotePtr : c.f.VersionId;
  const int mode = search && noteType != kBible ? kDisplayModuleSearch : kDisplayRichCopy;
  HTXTBOX(noteType, module, mode, 0, true, gOpt.PrinterFontSize, gOpt.PrinterFixedFontSize);
  TQtFontMetrics metrics(&c);
  std::string text;
  MWPBox_BuildRTFHeader(metrics, true, gOpt.PrinterFontName, text, 0, c.f.AltVersions, c.f.VersionId,
                        gOpt.PrinterFontStyle, gOpt.PrinterFontSize, gOpt.PrinterFixedFontCharSet,
                        gOpt.PrinterFontCharSet, gOpt.PrinterFixedFontName);
  const TInt verse = c.CurrentVerse();
  auto add = [&](TNoteType type, TNotePtr from, bool alternate) {
    std::string verseText;
    if (search)
      VerseSch(type, from, verse, c.f.DisplayFlags, verseText, c.f.VerseList, 1, 1, false);
    else
      VerseTxt(type, from, verse, c.f.DisplayFlags, verseText, 1, alternate, {}, false);
    const TInt page = CodePage(type, from);
    if (page != 4 && page != 5) {
      std::string mapped;
      WinMapStr(type, from, verseText, mapped, 0);
      verseText = mapped;
    }
    text += verseText + "\r\n";
  };
  add(noteType, module, false);
  if (noteType == kBible)
    for (TNotePtr v : c.f.AltVersions) add(kBible, v, true);
  ClipAppendRTF(text + "}");
}

// The window's print job: an image window prints its picture; otherwise the job kind of the
// window with its modules, verse list, display options, caption and entry.
void PopMenuPrintWindowClick(TMdiChild& c, QAction*) {
  if (c.f.FormId == ctIMG) {
    DispImg_Print(c, &c);
    return;
  }
  int kind = 0;
  switch (c.f.FormId) {
    case ctXRF:
    case ctSCH: kind = 6; break;
    case ctVSN: kind = 5; break;
    default:
      switch (c.f.NoteType) {
        case kGreek: kind = 1; break;
        case kHebrew: kind = 2; break;
        case kTopic: kind = 3; break;
        case kNotes: kind = 4; break;
        default:
          StartupLog("Print Window: no print job for note type " + std::to_string(c.f.NoteType));
          return;
      }
  }
  // A Bible window prints the version whose text it shows.
  const TNotePtr version = c.f.NoteType == kBible && c.f.NotePtr >= 0 ? c.f.NotePtr : c.f.VersionId;
  std::string range;
  if (kind != 6) {
    if (c.f.NoteType != kNotes && c.f.NoteType != kBible) {
      range = (c.f.NoteType == kHebrew ? "0" : "") + std::to_string(c.f.NoteNmbr);
    } else {
      VrsToRef(kBible, version, c.f.NoteNmbr, range, 1);
      const TInt page = CodePage(kBible, version);
      if (page != 4 && page != 5) {
        std::string mapped;
        WinMapStr(kBible, version, range, mapped, 0);
        range = mapped;
      }
    }
  }
  const TAltVersion alternates = c.f.FormId <= ctVSN ? c.f.AltVersions : TAltVersion{};
  RunPrinterDialog(kind, c.f.NoteType, alternates, c.f.DisplayFlags, c.f.VerseList, c.f.CaptionText, range,
                   kind >= 5 ? version : c.f.NotePtr);
}

void PopMenuWordCountClick(TMdiChild& c, QAction*) {
  QPointer<QWidget> form = new TWordCount(&c);
  auto* dialog = static_cast<TWordCount*>(form.data());
  dialog->FormInit(c.f.NoteType, c.f.NotePtr, c.f.VerseList, c.f.DisplayFlags);
  dialog->FormShow();  // caption and labels: the dialog reads them only here
  ShowForm(form);
}

void PopMenuAnnotateClick(TMdiChild& c, QAction*) {
  // The colour the window's box shows: its display kind's slot, not its window kind's.
  const std::uint32_t colour = gOpt.BackgroundColour[static_cast<std::size_t>(std::min<int>(c.f.DisplayKind, kColourKinds - 1))];
  if (RunAnnotate(c.f.NoteType, c.CurrentVersion(), colour, c.CurrentVerse())) c.FormRefresh(-1);
}

TPopAudio gDefaultAudio;
TPopAudio* gAudio = &gDefaultAudio;

// The verse at a list index: the list's element for verse lists, the index for a passage.
TInt VerseAt(const TMdiChild& c, TInt index) {
  if (c.f.FormId == ctVSN) return index;
  if (index < 1 || index >= static_cast<TInt>(c.f.VerseList.size())) return -1;
  return c.f.VerseList[static_cast<std::size_t>(index)];
}

void PopMenuReadCurrentVerseClick(TMdiChild& c, QAction*) {
  c.f.ReadContinuously = false;
  if (c.f.AudioBusy) return;
  c.f.AudioBusy = true;
  if (c.f.NoteType == kBible) {
    c.f.AudioPos = -1;
    gAudio->ReadVerse(c.f.VersionId, c.CurrentVerse(), c.f.AudioPos);
  }
  c.f.AudioBusy = false;
}

// The window is held by a guard: it may close while pending messages run.
void PopMenuStartReadingFromCurrentVerseClick(TMdiChild& child, QAction* sender) {
  child.f.ReadContinuously = !sender;
  if (child.f.AudioBusy) return;
  child.f.AudioBusy = true;
  QPointer<TMdiChild> c(&child);
  if (child.f.NoteType == kBible && child.f.FormId <= ctVSN) {
    child.f.AudioInterrupt = false;
    TInt index = MWPBox_MGetParNo(child.f.MwpCntrl) + child.f.SrchIndexLow - 1;
    while (c && !c->f.AudioInterrupt) {
      if (c->f.FormId <= ctSCH) {
        const TInt count = c->f.VerseList.empty() ? 0 : c->f.VerseList[0];
        if (count < 1) break;  // an empty list has no first entry to go on at
        if (index > count) {
          if (!c->f.ReadContinuously) break;
          index = 1;
        }
      }
      if (index < 1) index = 1;
      {
        const TReadingOwnStep step;
        c->VScrollBar->setValue(index);
      }
      // The user's input runs here, between the verses: a form opened now stops the reading.
      QCoreApplication::processEvents();
      if (!c) break;
      const bool read = gAudio->ReadVerse(c->f.VersionId, VerseAt(*c, index), c->f.AudioPos);
      if (!c || !read) break;
      if (c->f.FormId == ctVSN && c->f.TotalVerses > 0 && index >= c->f.TotalVerses) break;
      QCoreApplication::processEvents();
      ++index;
    }
  }
  if (c) c->f.AudioBusy = false;
}

void PopMenuReadContinuouslyClick(TMdiChild& c, QAction*) { PopMenuStartReadingFromCurrentVerseClick(c, nullptr); }

void PopMenuPronounceWordClick(TMdiChild& c, QAction*) {
  c.f.ReadContinuously = false;
  if (c.f.AudioBusy) return;
  c.f.AudioBusy = true;
  gAudio->PronounceWord(c.f.NoteType, c.f.NoteNmbr);
  c.f.AudioBusy = false;
}

const std::map<std::string, THandler>& Handlers() {
  static const std::map<std::string, THandler> handlers = {
      {"PopMenuNote", PopMenuNoteClick},
      {"PopMenuVrsn", PopMenuVrsnClick},
      {"PopMenuAltVrsn", PopMenuAltVrsnClick},
      {"PopMenuShowPrimaryVersion", PopMenuShowPrimaryVersionClick},
      {"PopMenuStrongs", PopMenuStrongsClick},
      {"PopMenuFootnotes", PopMenuFootnotesClick},
      {"PopMenuVariants", PopMenuVariantsClick},
      {"PopMenuParagraphMode", PopMenuParagraphModeClick},
      {"PopMenuWordWrap", PopMenuWordWrapClick},
      {"PopMenuContext", PopMenuContextClick},
      {"PopMenuVerseList", PopMenuVerseListClick},
      {"PopMenuXrefs", PopMenuXrefsClick},
      {"PopMenuThemes", PopMenuThemesClick},
      {"PopMenuUser", PopMenuUserClick},
      {"PopMenuEdit", PopMenuEditClick},
      {"PopMenuCopy", PopMenuCopyClick},
      {"PopMenuCopyAppend", PopMenuCopyAppendClick},
      {"PopMenuCopyRTF", PopMenuCopyRTFClick},
      {"PopMenuCopyWindow", PopMenuCopyWindowClick},
      {"PopMenuBookMark", PopMenuBookMarkClick},
      {"PopMenuGoToBookMark", PopMenuGoToBookMarkClick},
      {"PopMenuWindowList", PopMenuWindowListClick},
      {"PopMenuRotateCarousel", PopMenuRotateCarouselClick},
      {"PopMenuHelp", PopMenuHelpClick},
      {"PopImgHelp", PopMenuHelpClick},
      {"PopMenuMeditationAid", PopMenuMeditationAidClick},
      {"PopMenuLibrary", PopMenuLibraryClick},
      {"PopMenuMaximizeRestore", PopMenuMaximizeRestoreClick},
      {"PopMenuNext", PopMenuNextClick},
      {"PopMenuPrevious", PopMenuPreviousClick},
      {"PopMenuNextBook", PopMenuNextBookClick},
      {"PopMenuNextChapter", PopMenuNextChapterClick},
      {"PopMenuPreviousBook", PopMenuPreviousBookClick},
      {"PopMenuPreviousChapter", PopMenuPreviousChapterClick},
      {"PopMenuSyncScroll", PopMenuSyncScrollClick},
      {"PopMenuSaveRTFText", PopMenuSaveRTFTextClick},
      {"PopMenuReadCurrentVerse", PopMenuReadCurrentVerseClick},
      {"PopMenuStartReadingFromCurrentVerse", PopMenuStartReadingFromCurrentVerseClick},
      {"PopMenuReadContinuously", PopMenuReadContinuouslyClick},
      {"PopMenuPronounceWord", PopMenuPronounceWordClick},
      {"PopMenuSearch", PopMenuSearchClick},
      {"PopMenuPaste", PopMenuPasteClick},
      {"PopMenuCopyAppendRTF", PopMenuCopyAppendRTFClick},
      {"PopMenuWordCount", PopMenuWordCountClick},
      {"PopMenuAnnotate", PopMenuAnnotateClick},
      {"PopMenuPrintWindow", PopMenuPrintWindowClick},
      {"PopImgCopy", [](TMdiChild& c, QAction*) { DispImg_Copy(c); }},
      {"PopImgPrint", [](TMdiChild& c, QAction*) { DispImg_Print(c, &c); }},
      {"PopImgPrintAsIs", [](TMdiChild& c, QAction*) { DispImg_PrintAsIS(c, &c); }},
  };
  return handlers;
}

}  // namespace

bool PopMenuClick(TMdiChild& child, const char* itemName, QAction* sender) {
  const std::string name = itemName;
  const auto found = Handlers().find(name);
  if (found != Handlers().end()) {
    found->second(child, sender);
    return true;
  }
  return false;
}

bool PopMenuRunCommand(TMdiChild& child, TChildCommand command) {
  const char* item = nullptr;
  switch (command) {
    case TChildCommand::Next: item = "PopMenuNext"; break;
    case TChildCommand::Previous: item = "PopMenuPrevious"; break;
    case TChildCommand::CrossReferences: item = "PopMenuXrefs"; break;
    case TChildCommand::EditNote: item = "PopMenuEdit"; break;
    case TChildCommand::AnnotateVerse: item = "PopMenuAnnotate"; break;
    case TChildCommand::ToggleStrongs: item = "PopMenuStrongs"; break;
    case TChildCommand::ToggleFootnotes: item = "PopMenuFootnotes"; break;
    case TChildCommand::ToggleVariants: item = "PopMenuVariants"; break;
    case TChildCommand::ReadCurrentVerse: item = "PopMenuReadCurrentVerse"; break;
    case TChildCommand::StartReadingFromCurrentVerse: item = "PopMenuStartReadingFromCurrentVerse"; break;
  }
  QAction* action = item ? child.Item(item) : nullptr;
  if (!action || !Shown(action)) return false;
  // View > Cross References clicks the window's item: the user asked, at the current verse.
  return PopMenuClick(child, item, command == TChildCommand::CrossReferences ? action : nullptr);
}

int RotateUpdate(unsigned char noteType, int current, int entry) {
  if (!gBibleCtl) return current;
  int count = 0;
  while (gBibleCtl->FindModuleType(noteType, count)) ++count;
  gBibleCtl->EndAccess();
  if (count == 0) return current;
  for (int step = 1; step <= count; ++step) {
    const int p = (current + step) % count;
    if (p == current) break;
    if (!gBibleCtl->FindModuleType(noteType, p)) continue;
    const bool selected = gBibleCtl->GetModuleSelected();
    const std::uint8_t code = gBibleCtl->GetModuleCode();
    gBibleCtl->EndAccess();
    if (!selected) continue;
    if (noteType == kTopic && code != 5) continue;
    if (noteType == kNotes && !NoteMTst(noteType, p, entry)) continue;
    return p;
  }
  gBibleCtl->EndAccess();
  return current;
}

void RotateVersion(TMdiChild& c) {
  auto verses = [](TNotePtr v) -> TInt {
    if (!SetMdsPtr(kBible, v, gDisplayOptions, 1) || !gCurrentMds || !gCurrentMds->DBControl) return -1;
    return gCurrentMds->DBControl->VersionStd.NumberOfVerses;
  };
  const TInt count = verses(c.f.VersionId);
  TNotePtr next = c.f.VersionId;
  do {
    next = RotateUpdate(kBible, next, c.f.NoteNmbr);
  } while (next != c.f.VersionId && verses(next) != count);
  if (next == c.f.VersionId) return;  // no other version of the same numbering
  c.f.VersionId = c.f.NotePtr = next;
  c.FormRefresh(-1);
}

void RotateNoteSet(TMdiChild& c) {
  if (c.f.NoteType != kGreek && c.f.NoteType != kHebrew && c.f.NoteType != kTopic && c.f.NoteType != kNotes) return;
  const TNotePtr next = RotateUpdate(c.f.NoteType, c.f.NotePtr, c.f.NoteNmbr);
  if (next == c.f.NotePtr) return;
  c.f.NotePtr = next;
  c.f.MwpCntrl.CaretPos = 0;
  AddWindowTabModule(CatalogueAbr(c.f.NoteType, next), false);
  c.FormRefresh(-1);
}

void RotateVersionNoteSet(TMdiChild& c) {
  if (c.f.FormId <= ctVSN)
    RotateVersion(c);
  else if (c.f.FormId == ctNTS)
    RotateNoteSet(c);
}

void PopView(TMdiChild& c, int column) {
  TPopViewFacts facts;
  facts.column = static_cast<TPopColumn>(column);
  facts.bibleVersion = c.f.NoteType == kBible;
  if (facts.bibleVersion) {
    facts.versionAttributes = VrsAttr(kBible, c.f.VersionId);
    facts.anyCodePage = CodePageOf(c.f.VersionId) != 0;
    for (TNotePtr v : c.f.AltVersions) {
      facts.versionAttributes |= VrsAttr(kBible, v);
      facts.anyCodePage |= CodePageOf(v) != 0;
    }
    facts.moduleCode = CatalogueCode(kBible, c.f.NotePtr);
  }
  facts.themesModule = gBibleCtl && gBibleCtl->GetModuleThemes() != -1;
  facts.displayFlags = c.f.DisplayFlags;
  facts.wordWrap = c.f.ChildWordWrap;
  facts.noteWindow = c.f.FormId == ctNTS;
  const TPopViewItems items = PopViewItems(facts);
  for (int i = 0; i < kPopItems; ++i) {
    QAction* a = c.Items[static_cast<std::size_t>(i)];
    Show(a, items.items[static_cast<std::size_t>(i)].visible);
    if (a->isCheckable() && i != pmSyncScroll && i != pmParagraphMode && i != pmReadContinuously)
      a->setChecked(items.items[static_cast<std::size_t>(i)].checked);
  }
  if (QAction* bar = NotesBar(c)) bar->setVisible(items.notesBar);
  // 9. The modules sub-menu.
  if (Shown(It(c, pmNote))) {
    FillArray(c, paNotes, pmNote, PopNoteEntries(NoteListType(c), c.CurrentVerse()), "PopMenuNote");
    if (!FirstEnabled(c, paNotes)) Show(It(c, pmNote), false);
  }
  // 10. Bookmarks and the window's history.
  FillArray(c, paBookMarks, pmGoToBookMark, PopBookMarkEntries(MdiForm ? MdiForm->f.BookMarks : TStringList()),
            "PopMenuGoToBookMark");
  Show(It(c, pmGoToBookMark), FirstEnabled(c, paBookMarks));
  FillArray(c, paWindowList, pmWindowList, PopWindowListEntries(c.f.NoteStack), "PopMenuWindowList");
  Show(It(c, pmWindowList), FirstEnabled(c, paWindowList));
  // 11. Versions.
  const TNotePtr defaultVersion = gMainVersion;
  if (Shown(It(c, pmAltVrsn))) {
    FillArray(c, paAltVersions, pmAltVrsn, PopVersionEntries(defaultVersion, true, c.f.AltVersions, c.f.VersionId),
              "PopMenuAltVrsn");
    Show(It(c, pmAltVrsn), FirstEnabled(c, paAltVersions));
  }
  if (Shown(It(c, pmVrsn))) {
    FillArray(c, paVersions, pmVrsn, PopVersionEntries(defaultVersion, false, c.f.AltVersions, c.f.VersionId),
              "PopMenuVrsn");
    Show(It(c, pmVrsn), FirstEnabled(c, paVersions));
  }
  // 12. Cross references only for versions whose header allows them.
  if (Shown(It(c, pmAltVrsn))) {
    std::uint8_t headerCode = 255;
    if (SetMdsPtr(kBible, c.f.VersionId, c.f.DisplayFlags, 1) && gCurrentMds && gCurrentMds->DBControl)
      headerCode = gCurrentMds->DBControl->VersionStd.ModuleCode;
    if (PopXrefsAllowed(headerCode)) {
      Show(It(c, pmXrefs), true);
    } else {
      Show(It(c, pmXrefs), false);
      Show(It(c, pmNote), false);
    }
  }
  // 13. Copies go to the editor while it is open: the window and append copies are hidden.
  if (IsEditorClipboardTarget()) {
    Show(It(c, pmCopyWindow), false);
    Show(It(c, pmCopyAppend), false);
    Show(It(c, pmCopyAppendRTF), false);
  }
}

void PopMenuSetup(TMdiChild& c) {
  Attach(c);
  const TNoteType noteType = c.f.NoteType;
  // 1. By kind.
  switch (c.f.FormId) {
    case ctXRF:
      PopView(c, pcXref);
      c.SetVersionAttributes();
      break;
    case ctSCH:
      PopView(c, pcSearch);
      if (noteType == kTopic) {
        Show(It(c, pmVerseList), false);
        Show(It(c, pmRotateCarousel), false);
      }
      if (noteType != kBible) {
        Show(It(c, pmWordCount), false);
        Show(It(c, pmSyncScroll), false);
        It(c, pmSyncScroll)->setChecked(false);
      }
      c.SetVersionAttributes();
      break;
    case ctVSN:
      PopView(c, pcPassage);
      c.SetVersionAttributes();
      break;
    case ctNTS:
      if (noteType <= kHebrew) {
        It(c, pmNote)->setText(FromCodePage(c.f.LexiconNoteCaption));
        PopView(c, pcLexicon);
      } else {
        It(c, pmNote)->setText(FromCodePage(c.f.NoteCaption));
        PopView(c, noteType == kTopic ? pcTopics : pcNotes);
      }
      break;
    default:
      for (TPopItem i : {pmGoToBookMark, pmWindowList, pmNote, pmVrsn, pmAltVrsn}) Show(It(c, i), false);
      break;
  }
  // 2. Note windows search their own text.
  if (c.f.FormId == ctNTS) Show(It(c, pmSearch), c.MWPBox->isEnabled());
  // 3. Hidden helpers, audio, debug, cross references and the editable twin.
  // Qt disables a hidden action, so the item's short cut (Ctrl+A) is marked as reachable.
  It(c, pmMaximizeRestore)->setEnabled(true);
  It(c, pmMaximizeRestore)->setVisible(false);
  It(c, pmMaximizeRestore)->setProperty(kEnabledHidden, true);
  if (QAction* bar = AudioBar(c)) bar->setVisible(false);
  for (TPopItem i : {pmReadCurrentVerse, pmStartReadingFromCurrentVerse, pmReadContinuously, pmPronounceWord})
    Show(It(c, i), false);
  Show(c.PopMenuSaveRTFText, DebugMode());
  if (It(c, pmXrefs)->isVisible()) It(c, pmXrefs)->setEnabled(gBibleCtl && gBibleCtl->GetModuleTSK() != -1);
  if (It(c, pmEdit)->isEnabled()) {
    TNoteType t = 12;
    TNotePtr p = -1;
    Show(It(c, pmEdit), FindTextModuleForBinaryModule(noteType, c.f.NotePtr, t, p));
  }
  // 4. The reading items with an audio Bible or lexicon.
  if (gAudio->AudioBibleEnabled() && noteType == kBible && CatalogueCode(kBible, c.f.NotePtr) == 0) {
    if (QAction* bar = AudioBar(c)) bar->setVisible(true);
    Show(It(c, pmReadCurrentVerse), true);
    Show(It(c, pmStartReadingFromCurrentVerse), true);
    if (c.f.FormId <= ctSCH) Show(It(c, pmReadContinuously), true);
  }
  if (gAudio->AudioLexiconEnabled() && noteType <= kHebrew) {
    if (QAction* bar = AudioBar(c)) bar->setVisible(true);
    Show(It(c, pmPronounceWord), true);
  }
  // 5. The user's own module of the kind.
  if (It(c, pmUser)->isEnabled()) {
    const char* own = noteType == kGreek ? "2Greek" : noteType == kHebrew ? "2Hebrew" : noteType == kTopic ? "2Topic"
                                                                                                        : "Notes";
    c.f.UserNotePtr = c.f.NotePtr;
    if (gBibleCtl && gBibleCtl->FindActiveModule(own)) c.f.UserNotePtr = gBibleCtl->GetModuleNotePtr();
    if (gBibleCtl) gBibleCtl->EndAccess();
    if (c.f.UserNotePtr == c.f.NotePtr) Show(It(c, pmUser), false);
  }
  // 6. Every shown item without sub-items has a handler.
  for (int i = 0; i < TMdiChild::kItems; ++i) {
    QAction* a = c.Items[static_cast<std::size_t>(i)];
    const std::string name = TMdiChild::ItemNames()[static_cast<std::size_t>(i)];
    if (a->menu() || !a->isVisible() || Handlers().count(name)) continue;
    plat::hooks().messageDialog->Show("Missing OnClick Handler for " + name,
                                      i >= TMdiChild::kTextItems ? "PopImage Menus" : "Pop Menus", "", 0);
  }
  // 7. Power-user items.
  const bool powerUser = MdiForm && MdiForm->f.PowerUser;
  for (TPopItem i : {pmWordWrap, pmSearch, pmCopyAppendRTF, pmWordCount, pmShowPrimaryVersion}) {
    QAction* a = It(c, i);
    if (!a->isEnabled())
      a->setVisible(false);
    else
      Show(a, powerUser);
  }
  // 8. Synchronised scrolling and the primary-version item.
  if (It(c, pmSyncScroll)->isVisible() || It(c, pmSyncScroll)->isEnabled())
    Show(It(c, pmSyncScroll), !(formHost() && formHost()->ScreenReaderOption()));
  Show(It(c, pmShowPrimaryVersion), It(c, pmShowPrimaryVersion)->isVisible() && !c.f.AltVersions.empty());
}

namespace {

// The letter a caption's "&" marks, upper-cased; none when it has none ("&&" is a plain "&").
QChar AccessKeyOf(const QString& caption) {
  for (int i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    return caption[i + 1].toUpper();
  }
  return {};
}

QString WithoutAccessKey(const QString& caption) {
  QString out;
  for (int i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) {
      if (caption[i + 1] == '&') out += '&';
      ++i;
    }
    out += caption[i];
  }
  return out;
}

// Each item a menu shows gets a letter of its own, as many items as the letters of their
// captions allow (a matching of items to letters): an item keeps the letter the message file
// gives it where that letter is free, the first item to claim it first; the others take other
// letters of their captions, and an item moves to another of its letters only where that
// gives one more item a letter. The caption an item had before is kept beside it, so that a
// later menu with other items shown starts again from the captions of the message file.
void UniqueAccessKeys(QMenu& menu) {
  std::vector<std::pair<QAction*, QString>> shown;
  for (QAction* a : menu.actions()) {
    if (a->isSeparator() || !a->isVisible()) continue;
    QString caption = a->text();
    if (a->property("accessKeyed").toString() == caption) caption = a->property("accessCaption").toString();
    shown.emplace_back(a, caption);
  }
  const std::size_t n = shown.size();
  std::vector<std::vector<QChar>> candidates(n);
  for (std::size_t i = 0; i < n; ++i) {
    const QChar own = AccessKeyOf(shown[i].second);
    if (!own.isNull()) candidates[i].push_back(own);
    for (const QChar c : WithoutAccessKey(shown[i].second))
      if (c.isLetterOrNumber() &&
          std::find(candidates[i].begin(), candidates[i].end(), c.toUpper()) == candidates[i].end())
        candidates[i].push_back(c.toUpper());
  }
  std::map<QChar, std::size_t> owner;  // letter -> item
  std::vector<QChar> letter(n);
  std::vector<bool> own(n, false);  // holds the letter the message file gives it
  bool moveOwn = false;
  std::function<bool(std::size_t, std::set<QChar>&)> place = [&](std::size_t i, std::set<QChar>& seen) {
    for (const QChar k : candidates[i]) {
      if (!seen.insert(k).second) continue;
      const auto at = owner.find(k);
      if (at != owner.end() && own[at->second] && !moveOwn) continue;
      if (at == owner.end() || place(at->second, seen)) {
        if (at != owner.end()) own[at->second] = letter[at->second] == AccessKeyOf(shown[at->second].second);
        owner[k] = i;
        letter[i] = k;
        return true;
      }
    }
    return false;
  };
  // The items whose own letter is still free first, in menu order, then the others.
  std::vector<std::size_t> order;
  std::set<QChar> claimed;
  for (std::size_t i = 0; i < n; ++i)
    if (const QChar k = AccessKeyOf(shown[i].second); !k.isNull() && claimed.insert(k).second) order.push_back(i);
  for (std::size_t i = 0; i < n; ++i)
    if (std::find(order.begin(), order.end(), i) == order.end()) order.push_back(i);
  for (const std::size_t i : order) {
    std::set<QChar> seen;
    moveOwn = false;
    if (place(i, seen)) {
      own[i] = letter[i] == AccessKeyOf(shown[i].second);
      continue;
    }
    // Only where no other way gives it a letter does an item give up its own.
    std::set<QChar> again;
    moveOwn = true;
    if (place(i, again)) own[i] = letter[i] == AccessKeyOf(shown[i].second);
  }
  for (std::size_t i = 0; i < n; ++i) {
    auto& [a, caption] = shown[i];
    QString text = caption;
    if (letter[i].isNull() || letter[i] != AccessKeyOf(caption)) {
      text = WithoutAccessKey(caption);
      for (int at = 0; !letter[i].isNull() && at < text.size(); ++at)
        if (text[at].toUpper() == letter[i] && (at == 0 || text[at - 1] != '&')) {
          text.insert(at, '&');
          break;
        }
    }
    if (a->text() != text) a->setText(text);
    a->setProperty("accessCaption", caption);
    a->setProperty("accessKeyed", text);
  }
}

}  // namespace

void PopupPopup(TMdiChild& c) {
  {
    TKeep<TInt> keep(c.f.NoteNmbr, c.CurrentVerse());
    PopMenuSetup(c);
  }
  if (Shown(It(c, pmCopyAppendRTF)) || It(c, pmCopyAppendRTF)->isVisible())
    It(c, pmCopyAppendRTF)->setEnabled(c.MWPBox->selLength() == 0);
  for (QMenu* menu : {c.Popup, c.PopImg})
    if (menu) UniqueAccessKeys(*menu);
}

bool PopShiftF10(QMenu& menu, int& key, Qt::KeyboardModifiers shift) {
  int modifiers = 0;
  if (shift & Qt::ShiftModifier) modifiers |= kPopShift;
  if (shift & Qt::ControlModifier) modifiers |= kPopCtrl;
  if (shift & Qt::AltModifier) modifiers |= kPopAlt;
  const int virtualKey = key == Qt::Key_F10 ? 121 : key == Qt::Key_Menu ? 93 : 0;
  if (!virtualKey || !PopShiftF10Key(virtualKey, modifiers)) return false;
  menu.popup(QCursor::pos());
  key = 0;
  return true;
}

void PopMenuRefresh() {
  int cursor = 0;
  for (TMdiChild* c = nullptr; ChildWindows().GetChild(cursor, c);) {
    if (!c) continue;
    bool again = true;
    if (c->f.FormId <= ctVSN) {
      const std::vector<TPopListed> versions = Listed(*c, paVersions);
      again = PopLookup(c->f.VersionId, versions) >= 0 || versions.empty();
      if (again && !c->f.AltVersions.empty()) again = PopLookups(c->f.AltVersions, Listed(*c, paAltVersions)) >= 0;
    } else if (c->f.FormId == ctNTS && c->f.NoteType == kNotes) {
      again = PopLookup(c->f.NotePtr, Listed(*c, paNotes)) >= 0;
    }
    if (again) c->PopMenuSetup();
  }
}

void InstallPopMenus() {
  ChildDisplays().PopMenuSetup = [](TMdiChild& c) { PopMenuSetup(c); };
  ChildDisplays().PopAltVrsnCheck = [](TNotePtr version, TNotePtr alternate) {
    return PopAltVrsnCheck(alternate, version);
  };
  InstallAnnotateBox();
}

void RemovePopMenus() {
  ChildDisplays().PopMenuSetup = nullptr;
  ChildDisplays().PopAltVrsnCheck = nullptr;
  ResetAnnotateHooks();
}

bool TPopAudio::AudioBibleEnabled() { return IsAudioBibleEnabled(); }
bool TPopAudio::AudioLexiconEnabled() { return IsAudioLexiconEnabled(); }
// The window's verse numbers are the standard versification's, as the audio Bible's are.
bool TPopAudio::ReadVerse(TNotePtr, TInt verse, TInt& audioPos) { return ::ReadVerse(verse, audioPos); }
bool TPopAudio::PronounceWord(unsigned char noteType, TInt entry) { return ::PronounceWord(noteType, entry); }
TPopAudio*& PopAudio() { return gAudio; }
void ResetPopAudio() { gAudio = &gDefaultAudio; }
