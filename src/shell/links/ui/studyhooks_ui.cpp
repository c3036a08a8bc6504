#include "shell/links/ui/studyhooks_ui.h"

#include <QApplication>
#include <QObject>

#include "editor/text/paragraph.h"
#include "shell/documents/childwin.h"
#include "shell/documents/htstrings.h"
#include "shell/documents/poprtns.h"
#include "shell/mainwindow/commands.h"
#include "shell/mainwindow/menumodel.h"
#include "shell/mainwindow/menutable.h"
#include "shell/startup/leastforms.h"
#include "shell/mainwindow/keyrtns.h"
#include "shell/mainwindow/mainstate.h"
#include "shell/mainwindow/menutable.h"
#include "shell/documents/mdictl.h"
#include "shell/documents/ui/mdichild.h"
#include "shell/documents/ui/mdisync.h"
#include "shell/desktops/desktopfiles.h"
#include "shell/mainwindow/quickstudy.h"
#include "shell/startup/startup.h"
#include "shell/startup/upkeep.h"
#include "platform/qt/richbox.h"
#include "setup/archives/archiveforms.h"
#include "study/clipboard/clpbrd.h"
#include "study/links/shellhooks.h"
#include "study/passages/ui/setranges_ui.h"
#include "study/calendars/ui/calclock_ui.h"

namespace {

// The word-processor transfer, in this one place (tests put their own in).
TStudyWordProcessor gWordProcessor{ClipWPUsesRTF, ClipPasteIntoWordProcessor};

bool MenuChecked(int item) {
  TMenuModel* menu = MdiForm ? MdiForm->Menu() : nullptr;
  return menu && menu->HasItem(item) && menu->Checked(item);
}

class TShellSide : public StudyShell::TShell {
 public:
  TMdiChild* GetActiveChild() override { return ChildWindows().GetActiveChild(); }
  bool GetChild(int& cursor, TMdiChild*& child) override { return ChildWindows().GetChild(cursor, child); }

  StudyShell::TChildFacts Facts(TMdiChild* child) override {
    StudyShell::TChildFacts facts;
    if (child == nullptr || ChildWindows().MdiCheck(child) == nullptr) return facts;
    TChildWindows& w = ChildWindows();
    facts.present = true;
    facts.kind = w.ChildKind(child);
    facts.noteType = w.ChildNoteType(child);
    facts.notePtr = w.ChildNotePtr(child);
    facts.currentVerse = w.CurrentVerse(child);
    facts.versionId = child->f.VersionId;
    facts.minimised = MdiWindows().WindowState(child) == TMdiWinState::Minimized;
    facts.boxEnabled = child->MWPBox != nullptr && child->MWPBox->isEnabled();
    return facts;
  }
  std::string TakeSelText(TMdiChild* child) override {
    if (child == nullptr || child->MWPBox == nullptr) return {};
    std::string text = child->MWPBox->selText();
    child->MWPBox->setSelLength(0);
    return text;
  }
  void DispNote_PushItem(TMdiChild* child) override {
    if (child && ChildDisplays().DispNote_PushItem) ChildDisplays().DispNote_PushItem(*child);
  }
  void PointAt(TMdiChild* child, TNoteType noteType, TNotePtr notePtr) override {
    if (child == nullptr) return;
    child->f.NoteType = noteType;
    child->f.NotePtr = notePtr;
    if (child->f.FormId == ctVSN) child->f.VersionId = notePtr;
  }
  void FormRefresh(TMdiChild* child, TInt entry) override {
    if (child) ChildWindows().FormRefresh(child, entry);
  }
  void ChildBringToFront(TMdiChild* child) override {
    if (child) ChildWindows().BringToFront(child);
  }
  void MdiSync(TMdiChild* child, TInt entry) override {
    if (child) ::MdiSync(*child, entry);
  }

  TVerseListArray VerseList(TMdiChild* child) override {
    if (child == nullptr || ChildWindows().MdiCheck(child) == nullptr || child->f.VerseList.empty())
      return {0};
    return child->f.VerseList;
  }

  void TB_Text(TInt verse, TNotePtr version, const TAltVersion& alternates, std::uint8_t flags) override {
    ChildWindows().TB_Text(verse, version, alternates, flags);
  }
  bool TB_Note(const std::string& noteLang, TNoteType noteType, TNotePtr notePtr, TInt entry,
               const std::string& positionText, bool createdFromDictionary) override {
    return ChildWindows().TB_Note(noteLang, noteType, notePtr, entry, positionText, createdFromDictionary);
  }
  void TB_Edit(const void* caller, int editKind, TNoteType noteType, TNotePtr notePtr, TInt entry,
               const std::string& fileName, TInt line) override {
    // The caller is the QObject the dialog was opened for; only a live document window is
    // handed on as the sender.
    auto* object = static_cast<QObject*>(const_cast<void*>(caller));
    const void* sender = nullptr;
    if (IsEditorForm(caller))
      sender = caller;
    else if (TMdiChild* child = qobject_cast<TMdiChild*>(object); child && ChildWindows().MdiCheck(child) != nullptr)
      sender = child;
    ::TB_Edit(sender, editKind, noteType, notePtr, entry, fileName, "", line, 0, 0);
  }

  bool NewWindowFlg() override { return MdiForm ? MdiForm->f.NewWindowFlg : StudyShell::TShell::NewWindowFlg(); }
  void SetNewWindowFlg(bool on) override {
    if (MdiForm)
      MdiForm->SetNewWindowFlg(on);
    else
      StudyShell::TShell::SetNewWindowFlg(on);
  }
  bool OpenAssociatedResources() override {
    return MdiForm ? MdiForm->f.OpenAssociatedResources : StudyShell::TShell::OpenAssociatedResources();
  }
  void SetOpenAssociatedResources(bool on) override {
    if (MdiForm)
      MdiForm->f.OpenAssociatedResources = on;
    else
      StudyShell::TShell::SetOpenAssociatedResources(on);
  }
  bool AdvancedShowPassageStyle() override {
    return MdiForm ? MdiForm->f.AdvancedShowPassageStyle : StudyShell::TShell::AdvancedShowPassageStyle();
  }
  void SetAdvancedShowPassageStyle(bool on) override {
    if (MdiForm)
      MdiForm->f.AdvancedShowPassageStyle = on;
    else
      StudyShell::TShell::SetAdvancedShowPassageStyle(on);
  }
  int WindowMode() override { return MdiForm ? MdiForm->f.WindowMode : StudyShell::TShell::WindowMode(); }
  void BldNote(const std::string& name, TInt value, const std::string& folder) override {
    ::BldNote(name, value, folder);
  }
  void SetWindowMode(int mode) override {
    if (MdiForm)
      MdiForm->f.WindowMode = mode;
    else
      StudyShell::TShell::SetWindowMode(mode);
  }
  std::string AstroCalendarSettings() override {
    return MdiForm ? MdiForm->f.AstroCalendarSettings : StudyShell::TShell::AstroCalendarSettings();
  }
  void SetAstroCalendarSettings(const std::string& settings) override {
    if (MdiForm)
      MdiForm->f.AstroCalendarSettings = settings;
    else
      StudyShell::TShell::SetAstroCalendarSettings(settings);
  }

  int ShortBookNames() override { return MdiForm ? MdiForm->f.ShortBookNames : StudyShell::TShell::ShortBookNames(); }
  bool WordWrap() override { return MdiForm ? MdiForm->f.WordWrap : StudyShell::TShell::WordWrap(); }
  int EditorRightMargin() override {
    return MdiForm ? MdiForm->f.EditorRightMargin : StudyShell::TShell::EditorRightMargin();
  }
  // Copied verses are laid out by the editor's paragraph formatter (no reference linking).
  bool FormatParagraph(const std::string& text, const std::string& indent, TStringList& lines,
                       std::string& errorText, int width, TNotePtr refVersion) override {
    return ::FormatParagraph(text, indent, lines, static_cast<int>(lines.size()), errorText, width, refVersion, 0,
                             5, refVersion, 0);
  }
  StudyShell::TViewOptions ViewOptions() override {
    return {MenuChecked(miOptionsStrongs), MenuChecked(miOptionsFootnotes), MenuChecked(miOptionsVariants),
            MenuChecked(miOptionsParagraphMode)};
  }
  // Verse numbers and the formatted mode are desktop lines; the user-list and alternate-version
  // choices last for the run.
  StudyShell::TCopySettings CopySettings() override {
    StudyShell::TCopySettings s = StudyShell::TShell::CopySettings();
    if (MdiForm) {
      s.IncludeVerseNumbers = MdiForm->f.CopyIncludeVerseNumbers;
      s.RTFMode = MdiForm->f.CopyRTFMode;
    }
    return s;
  }
  void SetCopySettings(const StudyShell::TCopySettings& s) override {
    StudyShell::TShell::SetCopySettings(s);
    if (MdiForm) {
      MdiForm->f.CopyIncludeVerseNumbers = s.IncludeVerseNumbers;
      MdiForm->f.CopyRTFMode = s.RTFMode;
    }
  }
  void ViewVerseList() override { ::ViewVerseList(); }
  bool PopAltVrsnCheck(TNotePtr alternate, TNotePtr version) override { return ::PopAltVrsnCheck(alternate, version); }
  void GetFont(TInt codePage, std::string& name, int& size, int& charSet, bool& bold) override {
    TFontCharSet set = 0;
    ::GetFont(codePage, name, size, set, bold);
    charSet = set;
  }

  void ClipClr() override { ::ClipClr(); }
  void ClipPutText(const std::string& text) override { ::ClipPutText(text); }
  void ClipAppend(const std::string& text) override { ::ClipAppend(text); }
  void ClipAppendRTF(const std::string& rtf) override { ::ClipAppendRTF(rtf); }
  std::string ClipGetText() override {
    std::string text;
    ::ClipGetText(text);
    return text;
  }
  bool ClipWPUsesRTF() override { return gWordProcessor.UsesRTF && gWordProcessor.UsesRTF(); }
  bool ClipPasteIntoWordProcessor() override { return gWordProcessor.Paste && gWordProcessor.Paste(); }

  bool IsEditorActive() override { return ::IsEditorActive(); }
  bool IsEditorClipboardTarget() override { return ::IsEditorClipboardTarget(); }
  void EditorPasteClipboard() override { ::EditorPasteClipboard(); }

  bool AutomaticPasteIntoWordProcessor() override {
    return MdiForm ? MdiForm->f.AutomaticPasteIntoWordProcessor : StudyShell::TShell::AutomaticPasteIntoWordProcessor();
  }
  void SetAutomaticPasteIntoWordProcessor(bool on) override {
    if (MdiForm)
      MdiForm->f.AutomaticPasteIntoWordProcessor = on;
    else
      StudyShell::TShell::SetAutomaticPasteIntoWordProcessor(on);
  }
  void SetMenuItemEnabled(const std::string& itemName, bool on) override {
    if (MdiForm && MdiForm->Menu())
      MdiForm->Menu()->SetEnabledByName(itemName, on);
    else
      StudyShell::TShell::SetMenuItemEnabled(itemName, on);
  }
  bool MenuItemEnabled(const std::string& itemName) override {
    if (!MdiForm || !MdiForm->Menu()) return StudyShell::TShell::MenuItemEnabled(itemName);
    const TMenuCommand* row = FindMenuCommandByItem(itemName);
    return !row || MdiForm->Menu()->Enabled(row->value);
  }
  void MdiUpdateChildren() override { ::MdiUpdateChildren(); }
  void OptSave() override { ::OptSave(); }
  void CreateNewDesktop() override { ::CreateNewDesktop(); }
  void QuickStudyUpdateLibraries() override { ::QuickStudyUpdateLibraries(); }
  void QuickStudyUpdateDictionaries() override { ::QuickStudyUpdateDictionaries(); }
  bool ShowTabs() override { return MdiForm != nullptr && MdiForm->f.ShowTabs; }

  TStringList History(int type) override { return KeyEntries(type); }
  void KeyInit() override { ::KeyInit(); }
  std::string KeyPop(int type) override { return ::KeyPop(type); }
  std::string KeyPopWrap(int type) override { return ::KeyPopWrap(type); }
  void KeyPush(const std::string& text, int type) override { ::KeyPush(text, type); }
};

TShellSide gShellSide;

// The Backup and Restore dialogs' services: the input histories, the range dialog, the main
// window's System Tools item and the document windows.
class TArchiveServices final : public archiveforms::TArchiveFormServices {
 public:
  std::vector<std::string> History(int kind) override {
    std::vector<std::string> out;
    ::KeyInit();
    for (std::string e = ::KeyPop(kind); !e.empty(); e = ::KeyPop(kind)) out.push_back(e);
    ::KeyInit();
    return out;
  }
  void PushHistory(const std::string& text, int kind) override { ::KeyPush(text, kind); }
  // Over the version a notes module's verses count in (the main version for notes).
  bool SetRanges(TNoteType noteType, TNotePtr notePtr, std::string& range) override {
    return RunSetRanges(QApplication::activeModalWidget(), range, noteType == 5 ? notePtr : gMainVersion);
  }
  bool SystemToolsVisible() override {
    return MdiForm && MdiForm->Menu() && MdiForm->Menu()->VisibleByName("ToolsSystemTools");
  }
  void UpdateChildren() override { ::MdiUpdateChildren(); }
};

TArchiveServices gArchiveServices;

}  // namespace

void InstallStudyShell() {
  StudyShell::SetShell(&gShellSide);
  archiveforms::SetArchiveFormServices(&gArchiveServices);
  InstallCalendarClock();
}
void RemoveStudyShell() {
  StudyShell::SetShell(nullptr);
  archiveforms::SetArchiveFormServices(nullptr);
  RemoveCalendarClock();
}
TStudyWordProcessor& StudyWordProcessor() { return gWordProcessor; }
void ResetStudyWordProcessor() { gWordProcessor = {ClipWPUsesRTF, ClipPasteIntoWordProcessor}; }
