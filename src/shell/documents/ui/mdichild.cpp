#include "shell/documents/ui/mdichild.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QKeySequence>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTabBar>

#include <algorithm>

#include "engine/catalogue/biblectl.h"
#include "engine/data/mds.h"
#include "engine/links/htcommon.h"
#include "engine/text/associatedversion.h"
#include "engine/text/callayer.h"
#include "engine/text/references.h"
#include "engine/versions/dbcontrol.h"
#include "foundation/config/debugmode.h"
#include "foundation/messages/errors.h"
#include "foundation/messages/msgs.h"
#include "foundation/messages/startuplog.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "foundation/config/windowtabs.h"
#include "foundation/files/winsys_files.h"
#include "platform/qt/richbox.h"
#include "platform/qt/winsys_qt.h"
#include "shell/mainwindow/arrange.h"
#include "shell/startup/leastforms.h"
#include "shell/documents/ui/floatingwindow.h"
#include "shell/mainwindow/menumodel.h"
#include "shell/documents/poprtns.h"
#include "shell/mainwindow/ui/mdiform.h"
#include "shell/documents/ui/mwpbox_ui.h"
#include "shell/dictionary/ui/viewdictionary.h"
#include "shell/mainwindow/winsize.h"

namespace {

constexpr int kMessagePopMenuForChildWindow = 290, kMessagePopMenuImages = 291, kMessageHintRightMouse = 273;
constexpr int kMessageVerseError = 94;

TMdiForm* Main() { return dynamic_cast<TMdiForm*>(MdiForm); }

QColor ColourOf(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

bool MenuChecked(int item) {
  TMenuModel* m = MdiForm ? MdiForm->Menu() : nullptr;
  return m && m->HasItem(item) && m->Checked(item);
}

}  // namespace

const std::array<const char*, TMdiChild::kItems>& TMdiChild::ItemNames() {
  static_assert(kTextItems == kPopItems, "the text items are the pop-up table's");
  // The text items in the pop-up table's order, then the image items.
  static const std::array<const char*, kItems> names = [] {
    std::array<const char*, kItems> all{};
    std::copy(PopItemNames().begin(), PopItemNames().end(), all.begin());
    const char* const image[kImageItems] = {"PopImgCopy", "PopImgPrint", "PopImgPrintAsIs", "PopImgHelp"};
    std::copy(std::begin(image), std::end(image), all.begin() + kTextItems);
    return all;
  }();
  return names;
}

TMdiChild::TMdiChild(QWidget* parent) : QWidget(parent) {
  setObjectName("MdiChild");
  setAutoFillBackground(true);
  Image = new TImage(this);
  Image->setObjectName("Image");
  Image->setEnabled(false);
  Image->hide();
  TabControlPanel = new TPanel(this);
  TabControlPanel->setObjectName("TabControlPanel");
  TabControlPanel->hide();
  TabControl = new TTabStrip(TabControlPanel);
  TabControl->addTab("Tab");
  connect(TabControl, &TTabStrip::changing, this, [this](int, bool&) { TabControlChanging(); });
  connect(TabControl, &TTabStrip::changed, this, [this](int) { TabControlChange(); });
  VScrollBar = new QScrollBar(Qt::Vertical, this);
  VScrollBar->setObjectName("VScrollBar");
  VScrollBar->setEnabled(false);
  VScrollBar->hide();
  VScrollBar->setPageStep(5);
  VScrollBar->setMaximum(1000);
  MWPBox = new plat::RichBox(this);
  MWPBox->setObjectName("MWPBox");
  MWPBox->setEnabled(false);
  MWPBox->hide();
  Popup = new QMenu(this);
  Popup->setObjectName("Popup");
  PopImg = new QMenu(this);
  PopImg->setObjectName("PopImg");
  EditFocusTimer = new QTimer(this);
  EditFocusTimer->setObjectName("EditFocusTimer");
  RefreshTimer = new QTimer(this);
  RefreshTimer->setObjectName("RefreshTimer");
  RefreshTimer->setSingleShot(true);
  RefreshTimer->setInterval(200);
  setToolTip("Right Mouse Button");
  f.MwpCntrl.Owner = this;
  CreateItems();
  ConnectBehaviour();
}

TMdiChild::~TMdiChild() {
  if (MdiWindows().LastOpened() == this) MdiWindows().SetLastOpened(nullptr);
}

void TMdiChild::CreateItems() {
  const auto& names = ItemNames();
  for (int i = 0; i < kItems; ++i) {
    Items[static_cast<std::size_t>(i)] = new QAction(QString::fromLatin1(names[static_cast<std::size_t>(i)]), this);
    Items[static_cast<std::size_t>(i)]->setObjectName(names[static_cast<std::size_t>(i)]);
  }
  PopMenuSaveRTFText = new QAction("Save Window RTF Text", this);
  PopMenuSaveRTFText->setObjectName("PopMenuSaveRTFText");
  for (const char* checkable : {"PopMenuStrongs", "PopMenuFootnotes", "PopMenuVariants", "PopMenuWordWrap",
                                "PopMenuSyncScroll", "PopMenuParagraphMode", "PopMenuReadContinuously"})
    Item(checkable)->setCheckable(true);
  // The on-screen order of the form; the sub-menu items carry menus of their own.
  auto sub = [this](const char* name) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QString::fromLatin1(name) + "Menu");
    Item(name)->setMenu(menu);
  };
  for (const char* name : {"PopMenuWindowList", "PopMenuNote", "PopMenuGoToBookMark", "PopMenuVrsn", "PopMenuAltVrsn"})
    sub(name);
  auto add = [this](std::initializer_list<const char*> names) {
    for (const char* n : names) Popup->addAction(std::string(n) == "PopMenuSaveRTFText" ? PopMenuSaveRTFText : Item(n));
  };
  add({"PopMenuWindowList", "PopMenuNote", "PopMenuLibrary", "PopMenuNext", "PopMenuPrevious", "PopMenuBookMark",
       "PopMenuGoToBookMark", "PopMenuUser", "PopMenuEdit", "PopMenuAnnotate", "PopMenuParagraphMode",
       "PopMenuWordWrap", "PopMenuSearch", "PopMenuWordCount"});
  Popup->addSeparator();
  add({"PopMenuVrsn", "PopMenuAltVrsn", "PopMenuShowPrimaryVersion", "PopMenuContext", "PopMenuVerseList",
       "PopMenuXrefs", "PopMenuThemes", "PopMenuStrongs", "PopMenuFootnotes", "PopMenuVariants"});
  Popup->addSeparator()->setObjectName("PopMenuAudioSeparator");
  add({"PopMenuReadCurrentVerse", "PopMenuStartReadingFromCurrentVerse", "PopMenuReadContinuously",
       "PopMenuPronounceWord"});
  Popup->addSeparator();
  add({"PopMenuCopy", "PopMenuCopyAppend", "PopMenuCopyRTF", "PopMenuCopyAppendRTF", "PopMenuCopyWindow",
       "PopMenuPaste"});
  Popup->addSeparator();
  add({"PopMenuRotateCarousel", "PopMenuPrintWindow", "PopMenuMaximizeRestore", "PopMenuSyncScroll",
       "PopMenuSaveRTFText", "PopMenuMeditationAid", "PopMenuHelp"});
  Popup->addSeparator();
  add({"PopMenuNextChapter", "PopMenuPreviousChapter", "PopMenuNextBook", "PopMenuPreviousBook"});
  for (const char* n : {"PopImgCopy", "PopImgPrint", "PopImgPrintAsIs", "PopImgHelp"}) PopImg->addAction(Item(n));
}

QAction* TMdiChild::Item(const char* name) const {
  const auto& names = ItemNames();
  for (int i = 0; i < kItems; ++i)
    if (std::string(names[static_cast<std::size_t>(i)]) == name) return Items[static_cast<std::size_t>(i)];
  return nullptr;
}

QMdiSubWindow* TMdiChild::SubWindow() const { return qobject_cast<QMdiSubWindow*>(parentWidget()); }

TMdiWinState TMdiChild::WindowState() const {
  const QWidget* w = SubWindow() ? static_cast<const QWidget*>(SubWindow()) : this;
  if (w->isMinimized() || (windowShownAsMinimised_ && w->isHidden())) return TMdiWinState::Minimized;
  if (w->isMaximized()) return TMdiWinState::Maximized;
  return TMdiWinState::Normal;
}

void TMdiChild::SetWindowState(TMdiWinState state) {
  QWidget* w = SubWindow() ? static_cast<QWidget*>(SubWindow()) : this;
  windowShownAsMinimised_ = state == TMdiWinState::Minimized;
  switch (state) {
    case TMdiWinState::Minimized: w->showMinimized(); break;
    case TMdiWinState::Maximized: w->showMaximized(); break;
    default:
      if (w->isMinimized() || w->isMaximized()) w->showNormal();
      break;
  }
}

// ---- creation -----------------------------------------------------------------------------

void TMdiChild::FormCreate(const TMdiPending& pending) {
  UpdateBegin();
  f.MwpCntrl.Owner = this;
  HideAllFloatingWindows();
  SetFormDefaults(*this);
  if (QMdiSubWindow* sub = SubWindow()) sub->setFont(font());
  // The item table from the message file: image items, then the text items.
  std::string line, shortCut;
  GetMessage(kMessagePopMenuImages, line);
  for (int i = 0; i < kImageItems; ++i) {
    GetMessage(0, line);
    QAction* item = Items[static_cast<std::size_t>(kTextItems + i)];
    item->setProperty("tag", 0x200 + i);
    item->setProperty("helpContext", ChildKindHelpTopic(ctIMG));
    item->setEnabled(true);
    item->setVisible(true);
    if (line.empty()) {
      SignalContinue("MdiCForm:FormCreate1 - Missing Image Pop Menu Item " + std::to_string(i));
      continue;
    }
    const std::string caption = PopMenuCaption(line, shortCut);
    item->setText(QString::fromLatin1(caption.c_str()));
    if (!shortCut.empty()) item->setShortcut(QKeySequence(QString::fromLatin1(shortCut.c_str())));
  }
  GetMessage(kMessagePopMenuForChildWindow, line);
  GetMessage(0, line);
  f.LexiconNoteCaption = line;
  for (int i = 0; i < kTextItems; ++i) {
    GetMessage(0, line);
    QAction* item = Items[static_cast<std::size_t>(i)];
    item->setProperty("helpContext", ChildKindHelpTopic(pending.Kind));
    if (line.empty()) {
      SignalContinue("MdiCForm:FormCreate2 - Missing Pop Menu Item " + std::to_string(i));
      continue;
    }
    const std::string caption = PopMenuCaption(line, shortCut);
    item->setText(QString::fromLatin1(caption.c_str()));
    if (!shortCut.empty()) item->setShortcut(QKeySequence(QString::fromLatin1(shortCut.c_str())));
  }
  f.NoteCaption = Item("PopMenuNote")->text().toStdString();
  // Fixed short cuts.
  const std::pair<const char*, const char*> fixed[] = {
      {"PopImgHelp", "F1"},           {"PopMenuNext", "Right"},           {"PopMenuPrevious", "Left"},
      {"PopMenuPaste", "Ctrl+V"},     {"PopMenuHelp", "F1"},              {"PopMenuMaximizeRestore", "Ctrl+A"},
      {"PopMenuNote", "0"},           {"PopMenuNextBook", "Alt+PgDown"},  {"PopMenuNextChapter", "Ctrl+PgDown"},
      {"PopMenuPreviousBook", "Alt+PgUp"}, {"PopMenuPreviousChapter", "Ctrl+PgUp"}};
  for (const auto& [name, keys] : fixed) Item(name)->setShortcut(QKeySequence(QString::fromLatin1(keys)));
  for (QAction* a : Items) a->setShortcutContext(Qt::WidgetWithChildrenShortcut);

  setEnabled(false);
  f.IdentityTag = "MdiChild";
  f.SeqNo = NextChildSeqNo();
  if (TMdiForm* w = Main()) w->WindowListAdd(f.SeqNo, "");
  f.MwpCntrl.Ready = false;
  MWPBox->hide();
  MWPBox->setEnabled(false);
  MWPBox->setMaxLength(0x100000);
  setWindowTitle(QString());
  f.DebugFlg = MdiForm && MdiForm->f.DebugFlag;
  f.VersionId = gMainVersion;
  f.AltVersions = gAltVersions;
  f.DisplayFlags = gDisplayOptions;
  f.ChildWordWrap = !MdiForm || MdiForm->f.WordWrap;
  f.FormId = pending.Kind;
  if (f.FormId <= ctVSN) {
    VScrollBar->setEnabled(true);
    VScrollBar->show();
    VScrollBar->setFixedWidth(style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  }
  if (f.FormId != ctIMG) TabControlPanel->show();
  f.NoteType = pending.NoteType;
  f.NotePtr = pending.NotePtr;
  QWidget* frame = SubWindow() ? static_cast<QWidget*>(SubWindow()) : this;
  if (pending.Height < 1) {
    // The platform's default place and size, then the tiling rules of the window mode.
    const TWinRect area = GetWindowChildSize();
    if (area.width > 0 && area.height > 0) frame->resize(area.width * 3 / 4, area.height * 3 / 4);
    TileWindowNew(this);
  } else {
    frame->setGeometry(pending.Left, pending.Top, pending.Width, pending.Height);
  }
  Image->resize(size());
  SetWindowState(pending.State);
  f.SearchPtr = 1;
  f.SmoothScrollEcho = f.KeyScrollEcho = false;
  SetSyncScrolling(Main() ? Main()->GetSyncScrolling() : true);
  QFont tabFont(QString::fromStdString(gOpt.StandardFontName.empty() ? "DejaVu Sans" : gOpt.StandardFontName));
  if (gOpt.StandardFontSize > 0) tabFont.setPointSize(gOpt.StandardFontSize);
  TabControl->setFont(tabFont);
  QPalette tabs = TabControl->palette();
  tabs.setColor(QPalette::WindowText, ColourOf(gOpt.TextColour[0]));
  TabControl->setPalette(tabs);
  QPalette back = palette();
  back.setColor(QPalette::Window, ColourOf(gOpt.BackgroundColour[0]));
  setPalette(back);
  MWPBox->setColours(ColourOf(gOpt.BackgroundColour[0]), ColourOf(gOpt.TextColour[0]));
  TabControl->setMultiLine(!MdiForm || MdiForm->f.MultiLineTabs);
  // One row of the strip; the layout gives the panel rows x this.
  f.TabHeight = TabControl->rowHeight();
  if (ChildDisplays().EditorHyperTextMode && ChildDisplays().EditorHyperTextMode()) SetWindowState(TMdiWinState::Minimized);
  f.NoteStack.clear();
  FormControls_Resize();
  f.PendingNoteNmbr = -1;
  setEnabled(true);
}

// ---- initialisation --------------------------------------------------------------------------

bool TMdiChild::FormInit(const TFormInitArgs& a) {
  Item("PopMenuParagraphMode")->setChecked(a.ParagraphMode);
  f.PositionText = a.PositionText;
  bool result = false;
  ETimer();
  f.MoveCaret = true;
  if (QMdiSubWindow* sub = SubWindow()) {
    Qt::WindowFlags flags = Qt::SubWindow | Qt::WindowSystemMenuHint | Qt::WindowTitleHint |
                            Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
    if (a.FormId != ctIMG) flags |= Qt::WindowMaximizeButtonHint;
    // Changing a shown window's flags hides it: only a change is made, and a window shown
    // before is shown again.
    if (sub->windowFlags() != flags) {
      const bool shown = sub->isVisible();
      sub->setWindowFlags(flags);
      if (shown) sub->show();
    }
  }
  f.AltVersions = a.AltVersions;
  QFont boxFont = font();
  if (!gOpt.FontName.empty()) boxFont.setFamily(QString::fromStdString(gOpt.FontName));
  setFont(boxFont);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  f.ClosedByCloseAll = false;
  f.CursorShape = 0;
  f.ScrollTracking = false;
  f.Initialising = true;
  f.LastScrollPos = -1;
  f.Closing = false;
  f.FormId = a.FormId;
  f.NoteLang = a.NoteLang;
  f.NoteType = a.NoteType;
  f.NotePtr = a.NotePtr;
  f.NoteNmbr = a.NoteNmbr;
  f.NoteLine = a.NoteLine;
  f.NoteChar = a.NoteChar;
  f.NoteTypeImage = a.NoteTypeImage;
  f.NotePtrImage = a.NotePtrImage;
  f.MouseClicked = false;
  bool substituted = false;
  f.AssociatedVersion = GetAssociatedBibleVersion(f.NoteType, f.NotePtr, substituted);
  f.AssociatedModuleCode = 0;
  if (gBibleCtl) {
    if (gBibleCtl->FindModuleType(5, f.AssociatedVersion)) f.AssociatedModuleCode = gBibleCtl->GetModuleCode();
    gBibleCtl->EndAccess();
  }
  // A note window follows its module's Bible; a passage window is the version it shows.
  if (f.FormId == ctNTS)
    f.VersionId = f.AssociatedVersion;
  else if (f.FormId == ctVSN && f.NoteType == 5 && f.NotePtr >= 0)
    f.VersionId = f.NotePtr;
  else
    f.VersionId = a.VersionId;
  std::string hint;
  GetMessage(kMessageHintRightMouse, hint);
  if (!hint.empty()) setToolTip(QString::fromLatin1(hint.c_str()));
  std::vector<std::uint8_t> alternates;
  for (TNotePtr v : a.AltVersions) alternates.push_back(VrsAttr(5, v));
  f.DisplayFlags = ChildDisplayFlags(f.DisplayFlags, f.NoteType, f.NoteType == 5 ? VrsAttr(5, f.VersionId) : 0,
                                     alternates);
  f.TotalVerses = 0;
  if (SetMdsPtr(5, f.VersionId, f.DisplayFlags, 1) && gCurrentMds) f.TotalVerses = gCurrentMds->DBControl->VersionStd.NumberOfVerses;
  MWPBox_ControlInit(*MWPBox);
  f.MwpCntrl.Paragraphs.clear();
  f.VerseList = a.VerseList;
  CheckExcessMessageLines();
  ScreenAlternateVersions(f.VersionId, f.AltVersions);
  // A display that fails reports it; the window keeps what it could load.
  try {
    FillByKind(a.NoteArgument);
  } catch (const std::exception& e) {
    SignalContinue(e.what());
  }
  CheckExcessMessageLines();
  QApplication::restoreOverrideCursor();
  if (f.HandOverToDictionary) {
    if (QMdiSubWindow* sub = SubWindow())
      sub->close();
    else
      close();
    return false;
  }
  f.MwpCntrl.Ready = true;
  ApplyKindColours();
  PopMenuSetup();
  ShowTabs();
  FormControls_Resize();
  f.RecordedHeight = height();
  f.RecordedWidth = width();
  f.LastScrollPos = VScrollBar->value();
  f.Initialising = false;
  result = true;
  if (MWPBox->isEnabled()) MWPBox_MSetFocus(this, *MWPBox);
  PositionToText(f.PositionText, 0, MWPBox->textLength());
  CheckExcessMessageLines();
  f.NoteLine = 0;
  f.NoteChar = 0;
  f.PositionText.clear();
  if (DebugMode()) FormCaptionSet(f.CaptionText + " {" + std::to_string(ETimer()) + "}");
  UpdateEnd();
  return result;
}

void TMdiChild::FillByKind(int noteArgument) {
  const TChildDisplays& d = ChildDisplays();
  switch (f.FormId) {
    case ctXRF:
    case ctSCH:
      f.DisplayKind = 1;
      if (d.SrchXref_FormInit) d.SrchXref_FormInit(*this);
      break;
    case ctVSN:
      f.DisplayKind = 0;
      if (d.SrchXref_FormInit) d.SrchXref_FormInit(*this);
      break;
    case ctNTS:
      f.DisplayKind = 2;
      if (d.DispNote_FormInit) d.DispNote_FormInit(*this, noteArgument);
      break;
    case ctIMG:
      if (d.DispImg_FormInit) d.DispImg_FormInit(*this);
      FormCaptionSet(f.CaptionText);
      break;
  }
}

void TMdiChild::FormRefresh(TInt entry) {
  UpdateBegin();
  if (entry != -1) f.NoteNmbr = entry;
  f.ForwardMove = true;
  ScreenAlternateVersions(f.VersionId, f.AltVersions);
  try {
    SetVersionAttributes();
  } catch (...) {
    UpdateEnd();  // the window is drawn again
    throw;
  }
  const TChildDisplays& d = ChildDisplays();
  try {
    if (f.FormId <= ctVSN) {
      if (d.SrchXref_FormRefresh) d.SrchXref_FormRefresh(*this);
    } else if (f.FormId == ctNTS && d.DispNote_FormRefresh) {
      d.DispNote_FormRefresh(*this);
    }
  } catch (const std::exception& e) {
    SignalContinue(e.what());
  }
  ApplyKindColours();
  PopMenuSetup();
  if (gWindowTabModules.size() > 1) TabControlPanel->setVisible(true);
  ShowTabs();
  PositionToText(f.PositionText, 0, MWPBox->textLength());
  HideAllFloatingWindows();
  UpdateEnd();
}

void TMdiChild::ApplyKindColours() {
  // The box takes its kind's background when it is filled; the strip above it and the form
  // take the same kind's colours.
  const std::size_t kind = static_cast<std::size_t>(std::clamp<int>(f.DisplayKind, 0, kColourKinds - 1));
  QPalette tabs = TabControl->palette();
  tabs.setColor(QPalette::WindowText, ColourOf(gOpt.TextColour[kind]));
  tabs.setColor(QPalette::Base, ColourOf(gOpt.BackgroundColour[kind]));
  TabControl->setPalette(tabs);
  QPalette back = palette();
  back.setColor(QPalette::Window, ColourOf(gOpt.BackgroundColour[kind]));
  setPalette(back);
}

// ---- close ---------------------------------------------------------------------------------

void TMdiChild::closeEvent(QCloseEvent* event) {
  if (ChildDisplays().IsAudioActive ? ChildDisplays().IsAudioActive() : IsAudioActive()) {
    event->ignore();
    return;
  }
  event->accept();
  if (f.Closing) return;
  f.Closing = true;
  f.VerseList.clear();
  if (PrevActiveForm) PrevActiveForm->show();
  f.MwpCntrl.Paragraphs.clear();
  for (auto& items : ItemArrays) {
    for (QAction* a : items) a->deleteLater();
    items.clear();
  }
  f.AltVersions.clear();
  // The topic stack from the top down; the note display frees what an entry holds.
  for (std::size_t n = f.NoteStack.size(); n > 0; --n)
    if (ChildDisplays().DispNote_DeleteItem) ChildDisplays().DispNote_DeleteItem(*this);
  f.NoteStack.clear();
  // A window opened from the dictionary view hands the user back to it.
  if (TViewDictionary* view = ViewDictionaryForm(); view && (f.CreatedFromDictionary || f.HandOverToDictionary)) {
    if (f.CreatedFromDictionary && view->FormUnStack(true))
      if (TMdiForm* w = Main()) w->ViewDictionaryClick(nullptr);
    f.CreatedFromDictionary = false;
  }
  if (TMdiForm* w = Main()) w->WindowListDelete(f.SeqNo);
  if (MdiForm && MdiForm->f.WindowMode == 7 && !f.WindowMaximized) CustomCascadeStoreWindow(this);
  if (!f.ClosedByCloseAll) TileWindow();
  if (IsEditorActive()) EditorBringToFront();
  if (MdiWindows().LastOpened() == this) MdiWindows().SetLastOpened(nullptr);
}

// ---- caption, redraw, caret ------------------------------------------------------------------

void TMdiChild::FormCaptionSet(const std::string& text) {
  f.CaptionText = TrimBlanks(text);
  const std::string shown = ChildCaption(f.CaptionText, GetSyncScrolling(), f.NoteType);
  const QString caption = QString::fromLatin1(shown.c_str());
  if (windowTitle() != caption) setWindowTitle(caption);
  if (QMdiSubWindow* sub = SubWindow(); sub && sub->windowTitle() != caption) sub->setWindowTitle(caption);
  if (TMdiForm* w = Main()) w->WindowListUpdate(f.SeqNo, shown);
}

void TMdiChild::UpdateBegin() {
  if (f.UpdateCount++ == 0) BeginUpdateEx(this);
}

void TMdiChild::UpdateEnd() {
  if (f.UpdateCount <= 0) return;
  if (--f.UpdateCount == 0) {
    SetCaret();
    EndUpdateEx(this);
  }
}

void TMdiChild::SetCaret() {
  QCoreApplication::postEvent(this, new QEvent(static_cast<QEvent::Type>(winmsg::CM_ChildTRichEditWideCaret)));
}

void TMdiChild::customEvent(QEvent* event) {
  if (static_cast<unsigned>(event->type()) == winmsg::CM_ChildTRichEditWideCaret) {
    CM_ChildTRichEditWideCaretShow();
    return;
  }
  QWidget::customEvent(event);
}

void TMdiChild::CM_ChildTRichEditWideCaretShow() {
  if (!MWPBox->isEnabled() || MWPBox->isHidden()) return;
  MWPBox->showCaret(2);
  f.CaretShown = true;
}

// ---- entries and versions --------------------------------------------------------------------

TInt TMdiChild::CurrentVerse() const { return ::CurrentVerse(f, MWPBox_MGetParNo(f.MwpCntrl)); }

TNotePtr TMdiChild::CurrentVersion() const { return ::CurrentVersion(f, MWPBox_MGetParNo(f.MwpCntrl)); }

void TMdiChild::ScreenAlternateVersions(TNotePtr version, TAltVersion& alternates) {
  const auto& check = ChildDisplays().PopAltVrsnCheck;
  if (!check) return;
  for (std::size_t i = alternates.size(); i-- > 0;)
    if (!check(version, alternates[i])) alternates.erase(alternates.begin() + static_cast<std::ptrdiff_t>(i));
}

void TMdiChild::SetVersionAttributes() {
  if (SetMdsPtr(5, f.VersionId, f.DisplayFlags, 1) && gCurrentMds)
    f.TotalVerses = gCurrentMds->DBControl->VersionStd.NumberOfVerses;
  std::uint8_t any = VrsAttr(5, f.VersionId);
  for (TNotePtr v : f.AltVersions) any |= VrsAttr(5, v);
  const std::uint8_t mask = DisplayFlagMask(any);
  const char* items[] = {"PopMenuStrongs", "PopMenuFootnotes", "PopMenuVariants"};
  for (int bit = 0; bit < 3; ++bit) {
    const bool on = mask & (1u << bit);
    Item(items[bit])->setEnabled(on);
    Item(items[bit])->setVisible(on);
  }
}

void TMdiChild::PositionToText(std::string& text, TInt start, TInt count) {
  f.MwpCntrl.SelLength = 0;
  const TPositionTarget t = PositionTarget(text);
  if (!t.Act) return;
  text.clear();
  TInt caret = t.Caret;
  if (!t.SelStart) caret = MWPBox->findText(t.Text, start, count);
  if (caret < 0) {
    f.MwpCntrl.CaretPos = 0;
    MWPBox->setSelStart(0);
    return;
  }
  f.MwpCntrl.SelLength = static_cast<TInt>(t.Text.size());
  f.MwpCntrl.CaretPos = caret;
  MWPBox_MSetPosn(this, *MWPBox, caret);
  MWPBox->setSelection(caret, f.MwpCntrl.SelLength);
}

bool TMdiChild::GetSyncScrolling() const {
  QAction* item = Item("PopMenuSyncScroll");
  return item->isEnabled() && item->isVisible() && item->isChecked();
}

void TMdiChild::SetSyncScrolling(bool on) {
  QAction* item = Item("PopMenuSyncScroll");
  item->setChecked(on && item->isEnabled());
  FormCaptionSet(f.CaptionText);
}

// ---- least forms of the pop-up set-up, the tabs and the layout --------------------------------

void TMdiChild::PopMenuSetup() {
  if (ChildDisplays().PopMenuSetup) ChildDisplays().PopMenuSetup(*this);
}

TInt TMdiChild::TextLength() const {
  TInt n = 0;
  for (const TMwpParagraph& p : f.MwpCntrl.Paragraphs) n += static_cast<TInt>(p.Text.size());
  return n;
}


