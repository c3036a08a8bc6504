#include "shell/links/ui/editorhooks_ui.h"

#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

#include "editor/editor.h"
#include "editor/editorshell.h"
#include "editor/window/ui/vrneditor.h"
#include "foundation/system/shellrtns.h"
#include "foundation/ui/uitext.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "platform/hooks_ext.h"
#include "shell/desktops/desktop.h"
#include "shell/dictionary/ui/showtopics.h"
#include "shell/dictionary/ui/viewdictionary.h"
#include "shell/desktops/desktopfiles.h"
#include "shell/dialogs/ui/smalldialogs.h"
#include "shell/dictionary/dictview.h"
#include "shell/documents/childwin.h"
#include "shell/documents/mdictl.h"
#include "shell/documents/lineprint.h"
#include "shell/documents/mwpcntrl.h"
#include "shell/documents/ui/floatingwindow.h"
#include "shell/documents/ui/mdichild.h"
#include "shell/documents/ui/mwpbox_ui.h"
#include "shell/mainwindow/keyrtns.h"
#include "shell/mainwindow/menumodel.h"
#include "shell/mainwindow/menutable.h"
#include "shell/mainwindow/quickstudy.h"
#include "shell/mainwindow/ui/mdiform.h"
#include "shell/mainwindow/ui/tilemodal.h"
#include "shell/startup/startup.h"
#include "shell/startup/strtstat.h"
#include "engine/catalogue/vocabulary.h"
#include "study/clipboard/clpbrd.h"
#include "study/parsing/latinparser.h"
#include "study/passages/ui/showpass_ui.h"
#include "editor/spelling/ui/spellcheck_ui.h"
#include "foundation/ui/formdefaults.h"
#include "shell/mainwindow/ui/customise.h"

namespace {

// The window id of the editor's entry in the Window menu.
constexpr int kEditorWindowId = -2;
// What the open editor disables in the main menu.
constexpr int kLockedItems[] = {miToolsAddSupplementaryMaterial, miDeskTopLoad,   miEditTools,
                                miFileExit,                      miImportModule,  miToolsReconfigureSystem,
                                miToolsCopyCDFilesToDisk,        miToolsDeleteFilesFromDisk, miToolsRestore,
                                miWindowQuickStudyMenu};
constexpr const char* kTopMenus[] = {"mnuFile", "mnuEdit",    "mnuSearch", "mnuView",  "mnuLibrary",
                                     "mnuAudio", "mnuMailing", "mnuTools", "mnuWindow", "mnuHelp"};

TMenuModel* Menu() { return MdiForm ? MdiForm->Menu() : nullptr; }
// The main window as a widget (a test may stand a host in without one).
TMdiForm* Window() { return MdiForm ? dynamic_cast<TMdiForm*>(MdiForm) : nullptr; }

class TEditorShellSide : public EditorShell::TShell {
 public:
  void ShowPreferences(int page) override { ShowCustomise(Window(), page); }
  bool LatinDefinition(const std::string& word) override { return GetLatinDefinition(word); }
  void SpellCheckDialog(TStringList& lines, TNoteType noteType, TNotePtr notePtr) override {
    auto* dialog = new TSpellCheck(Window());
    dialog->FormInit(lines, noteType, notePtr);
    QPointer<QWidget> form = dialog;
    ShowForm(form);
  }
  bool MainWindowExists() override { return MdiForm != nullptr; }
  std::string SearchText() override { return MdiForm ? MdiForm->f.SearchText : TShell::SearchText(); }
  void SetSearchText(const std::string& text) override {
    if (MdiForm) MdiForm->f.SearchText = text;
    TShell::SetSearchText(text);
  }
  int VerseStyle() override { return MdiForm ? MdiForm->f.VerseStyle : TShell::VerseStyle(); }
  void StatusText(const std::string& text) override {
    if (TMdiForm* w = Window()) w->SetStatusLine(text);
  }
  int RightMargin() override { return MdiForm ? MdiForm->f.EditorRightMargin : TShell::RightMargin(); }
  void SetRightMargin(int column) override {
    if (MdiForm) MdiForm->f.EditorRightMargin = column;
    TShell::SetRightMargin(column);
  }
  bool ShowRightMargin() override { return MdiForm ? MdiForm->f.EditorShowRightMargin : TShell::ShowRightMargin(); }
  void SetShowRightMargin(bool on) override {
    if (MdiForm) MdiForm->f.EditorShowRightMargin = on;
    TShell::SetShowRightMargin(on);
  }
  bool WrapEditorText() override { return MdiForm ? MdiForm->f.EditorWrapEditorText : TShell::WrapEditorText(); }
  void SetWrapEditorText(bool on) override {
    if (MdiForm) MdiForm->f.EditorWrapEditorText = on;
    TShell::SetWrapEditorText(on);
  }
  EditorShell::TBounds EditorBounds() override {
    if (!MdiForm) return TShell::EditorBounds();
    return {MdiForm->f.EditorLeft, MdiForm->f.EditorTop, MdiForm->f.EditorWidth, MdiForm->f.EditorHeight};
  }
  void SetEditorBounds(const EditorShell::TBounds& b) override {
    TShell::SetEditorBounds(b);
    if (!MdiForm) return;
    MdiForm->f.EditorLeft = b.Left;
    MdiForm->f.EditorTop = b.Top;
    MdiForm->f.EditorWidth = b.Width;
    MdiForm->f.EditorHeight = b.Height;
  }
  EditorShell::TBounds ChildArea() override {
    TMdiForm* w = Window();
    if (!w || !w->mdiArea()) return TShell::ChildArea();
    const QRect r = w->mdiArea()->viewport()->rect();
    return {r.x(), r.y(), r.width(), r.height()};
  }
  int MenuCaptionStyle() override { return MdiForm ? MdiForm->f.StandardMenuCaptions : 1; }
  bool NewWindowFlg() override { return MdiForm ? MdiForm->f.NewWindowFlg : TShell::NewWindowFlg(); }
  void SetNewWindowFlg(bool on) override {
    if (MdiForm)
      MdiForm->SetNewWindowFlg(on);
    else
      TShell::SetNewWindowFlg(on);
  }

  bool QuickStudyVisible() override {
    QWidget* panel = Window() ? Window()->QuickStudyPanel() : nullptr;
    return panel && panel->isVisible();
  }
  void SetQuickStudyVisible(bool on) override {
    if (QWidget* panel = Window() ? Window()->QuickStudyPanel() : nullptr) panel->setVisible(on);
  }
  void QSFormResize() override {
    if (MdiForm) ::QSFormResize();
  }
  // Closing the editor gives each item back the state it had when the editor took it: an item
  // that was disabled then (Copy CD Files to Disk without a CD) stays disabled.
  void EnableMainMenuItems(bool on) override {
    TMenuModel* m = Menu();
    if (!m) return;
    if (!on && !locked_) {
      locked_ = true;
      for (std::size_t i = 0; i < std::size(kLockedItems); ++i)
        wasEnabled_[i] = m->HasItem(kLockedItems[i]) && m->Enabled(kLockedItems[i]);
    }
    for (std::size_t i = 0; i < std::size(kLockedItems); ++i) {
      const int item = kLockedItems[i];
      if (m->HasItem(item)) m->SetEnabled(item, on && (!locked_ || wasEnabled_[i]));
    }
    if (on) locked_ = false;
  }
  void EnableMnuItems(bool on) override {
    if (TMenuModel* m = Menu())
      for (const char* name : kTopMenus) m->SetEnabledByName(name, on);
  }
  void WindowListAdd(const std::string& caption) override {
    if (TMdiForm* w = Window()) w->WindowListAdd(kEditorWindowId, caption);
  }
  void WindowListUpdate(const std::string& caption) override {
    if (TMdiForm* w = Window()) w->WindowListUpdate(kEditorWindowId, caption);
  }
  void WindowListDelete() override {
    if (TMdiForm* w = Window()) w->WindowListDelete(kEditorWindowId);
  }
  // The view is closed but kept: the editor's end steps it back on its history.
  void CloseViewDictionary() override {
    if (TViewDictionary* view = MdiForm ? ViewDictionaryForm() : nullptr) view->CloseForm();
  }
  void ViewDictionaryStepBack() override {
    if (TViewDictionary* view = MdiForm ? ViewDictionaryForm() : nullptr; view && view->FormUnStack(true))
      SysPostMessage(plat::CMExecuteDictionary, 0, 0);
  }
  // Handled from the loop, once the closing editor is gone.
  void PostMainWindowMessage(unsigned message) override {
    if (MdiForm) SysPostMessage(message, 0, 0);
  }
  bool IconMode() override { return MdiForm && MdiForm->f.IconToolBar == 1; }
  int IconSize() override { return MdiForm ? MdiForm->f.IconSize : TShell::IconSize(); }
  void ChildrenRefreshTabs() override {
    TChildWindows& windows = ChildWindows();
    TMdiChild* child = nullptr;
    std::vector<QPointer<TMdiChild>> all;
    for (int cursor = 0; windows.GetChild(cursor, child);)
      if (child) all.emplace_back(child);
    for (const QPointer<TMdiChild>& c : all)
      if (c) c->ShowTabs();
  }
  void SaveAsNote(const void* editor, const TStringList& lines) override {
    if (MdiForm) ShowPassDialog(static_cast<QObject*>(const_cast<void*>(editor)), ShowPass::kSaveAsNote, &lines);
  }
  void SaveAsModuleEntry(const void* editor, const TStringList& lines) override {
    if (TMdiForm* w = Window()) ShowTopics(w, editor, kTopicsSaveAs, &lines, nullptr);
  }
  // The current desktop, as the shutdown saves it: a locked one is left as it is.
  void EnvDeskTopSave() override {
    if (!MdiForm || MdiForm->f.DeskTopName.empty()) return;
    const std::string path = GetDeskTopPath(MdiForm->f.DeskTopName);
    if (!path.empty() && !IsFileReadOnly(path)) ::EnvDeskTopSave(path);
  }
  void ShutDownProgram() override { ::ShutDownProgram(); }
  void FocusCaller(const void* caller) override {
    auto* child = qobject_cast<TMdiChild*>(static_cast<QObject*>(const_cast<void*>(caller)));
    if (child && ChildWindows().MdiCheck(child) != nullptr) ChildWindows().BringToFront(child);
  }
  void EditNoteClick(const void* sender) override {
    if (TMdiForm* w = Window()) w->EditNoteClick(sender);
  }
  void EditModuleClick(const void* sender) override {
    if (TMdiForm* w = Window()) w->EditModuleClick(sender);
  }
  void EditTextFileClick(const void* sender) override {
    if (TMdiForm* w = Window()) w->EditTextFileClick(sender);
  }
  // The editor names itself by its sender; only the open editor is filled.
  void TileModal(const void* editor) override {
    if (editor && gEditorForm && gEditorForm->Sender() == editor) ::TileModal(gEditorForm);
  }
  std::string DefaultDirectory() override {
    return plat::hooksExt().mainFields ? plat::hooksExt().mainFields->DefaultDirectory() : TShell::DefaultDirectory();
  }
  void SaveDefaultDirectory(const std::string& folder) override { ::SaveDefaultDirectory(folder); }

  TStringList History(int kind) override { return KeyEntries(kind); }
  void KeyPush(const std::string& text, int kind) override { ::KeyPush(text, kind); }
  std::string GetTextData(QComboBox* control, bool browse) override {
    if (!control) return std::string(1, '\x1B');
    GetTextDataFormInit(*control, browse);
    return ToCodePage(control->currentText());
  }

  void DelayFloatingWindow() override {
    if (TFloatingWindow* f = CurrentFloatingWindow()) f->DelayFloatingWindow();
  }
  void HideFloatingWindows() override { HideAllFloatingWindows(); }
  void MouseMoveRtn(QWidget* form, plat::RichBox* box, int x, int y, TNoteType noteType, TNotePtr version,
                    TNotePtr notePtr, TInt noteNumber) override {
    if (TFloatingWindow* f = CurrentFloatingWindow())
      f->MouseMoveRtn(form, box, &block_, y, x, false, noteNumber, notePtr, version, noteType);
  }

  void ClipGetText(std::string& text) override { ::ClipGetText(text); }
  void ClipPutText(const std::string& text) override { ::ClipPutText(text); }
  void ClipClr() override { ::ClipClr(); }

  std::string BuildRTFHeader(TNotePtr version) override {
    TFixedFontMetrics fixed;
    std::string text;
    MWPBox_BuildRTFHeader(fixed, true, gOpt.FontName, text, 0, {}, std::max(version, 0), gOpt.FontStyle,
                          gOpt.FontSize, gOpt.FixedFontCharSet, gOpt.FontCharSet, gOpt.FixedFontName);
    return text;
  }
  void ControlInit(plat::RichBox& box) override { MWPBox_ControlInit(box); }

  // ---- the text operations ----
  bool EnglishGrammarCheck() override { return gEditorEnglishGrammarCheck; }
  void SetBusyCursor(bool busy) override {
    if (MdiForm) MdiForm->SetBusyCursor(busy);
  }
  void ProgressBegin(const std::string& title) override { ProgressFormBegin(kProgressSaving, title); }
  void ProgressEnd() override { ProgressFormEnd(kProgressSaving); }
  void CloseNoteWindows(TNoteType noteType, TNotePtr notePtr, TInt entry) override {
    std::vector<QPointer<TMdiChild>> shown;
    TChildWindows& windows = ChildWindows();
    TMdiChild* child = nullptr;
    for (int cursor = 0; windows.GetChild(cursor, child);)
      if (child && ShowsEntry(child, noteType, notePtr, entry)) shown.emplace_back(child);
    for (const QPointer<TMdiChild>& c : shown)
      if (c) c->close();
  }
  void RefreshForEntry(TNoteType noteType, TNotePtr notePtr, TInt entry) override {
    TMdiForm* w = Window();
    // Synchronised scrolling would move the other windows with each refreshed one.
    struct TSyncGuard {
      TMdiForm* w;
      bool was;
      ~TSyncGuard() {
        if (w) w->SetSyncScrolling(was);
      }
    } sync{w, w ? w->SyncScrollingDisable() : false};
    TChildWindows& windows = ChildWindows();
    TMdiChild* child = nullptr;
    std::vector<std::pair<QPointer<TMdiChild>, TInt>> refresh;
    for (int cursor = 0; windows.GetChild(cursor, child);) {
      if (!child) continue;
      const int kind = windows.ChildKind(child);
      if (kind == ctVSN && noteType == ntNTS) {
        const TInt first = ::CurrentVerse(child->f, 0), last = ::CurrentVerse(child->f, child->f.MwpCntrl.HighParagraph);
        if (entry >= first && entry <= last) refresh.emplace_back(child, entry);
      } else if (kind == ctNTS && ShowsEntry(child, noteType, notePtr, entry)) {
        refresh.emplace_back(child, -1);
      } else if ((kind == ctXRF || kind == ctSCH) && noteType == ntNTS) {
        refresh.emplace_back(child, -1);
      }
    }
    for (const auto& [c, at] : refresh) {
      if (!c) continue;
      windows.FormRefresh(c, at);
      if (c && windows.ChildKind(c) == ctNTS && c->EditFocusTimer) c->EditFocusTimer->start(500);
    }
  }
  void OpenNote(const std::string& noteLang, TNoteType noteType, TNotePtr notePtr, TInt entry,
                const std::string& target) override {
    ChildWindows().TB_Note(noteLang, noteType, notePtr, entry, target, false);
  }
  void OpenImage(const std::string& noteLang, TNotePtr notePtr, TInt image, TNoteType sourceType,
                 TNotePtr sourcePtr) override {
    ChildWindows().TB_Image(noteLang, notePtr, image, sourceType, sourcePtr, false);
  }
  void OpenPassage(TInt verse) override { ChildWindows().TB_Text(verse, gMainVersion, TAltVersion{}, gDisplayOptions); }
  void OpenVerseList(const TVerseListArray& verses, TInt contextVerse) override {
    ChildWindows().TB_Xref(verses, gMainVersion, contextVerse, gDisplayOptions, gAltVersions, false, false);
  }

 private:
  // Progress status 12: a document being saved.
  static constexpr std::uint8_t kProgressSaving = 12;
  static bool ShowsEntry(TMdiChild* child, TNoteType noteType, TNotePtr notePtr, TInt entry) {
    return ChildWindows().ChildKind(child) == ctNTS && child->f.NoteType == noteType && child->f.NotePtr == notePtr &&
           child->f.NoteNmbr == entry;
  }

  TMwpCntrl block_;
  bool locked_ = false;
  bool wasEnabled_[std::size(kLockedItems)] = {};
};

TEditorShellSide gEditorShellSide;

// The editor as a sub-window of the document area.
TEditorWindow* MakeEditor() {
  TMdiForm* w = Window();
  if (!w || !w->mdiArea()) return nullptr;
  TVrnEditor* editor = CreateVrnEditor(nullptr);
  const QRect bounds = editor->geometry();
  QMdiSubWindow* frame = w->mdiArea()->addSubWindow(editor);
  frame->setObjectName("VrnEditorFrame");
  frame->setAttribute(Qt::WA_DeleteOnClose);
  frame->setGeometry(bounds);
  frame->show();
  return editor;
}

}  // namespace

void InstallEditorShell() {
  EditorShell::SetShell(&gEditorShellSide);
  ChildDisplays().CreateEditor = &MakeEditor;
  ChildDisplays().EditorHyperTextMode = [] { return EditorHyperTextMode(); };
}

void RemoveEditorShell() {
  EditorShell::SetShell(nullptr);
  ChildDisplays().CreateEditor = nullptr;
}
