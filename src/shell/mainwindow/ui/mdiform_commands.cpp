// The main window's command handlers, one per menu command. A menu item, a tool-bar button of
// its kind and a function key all come in through RunCommand. What needs no widget lives in
// shell/mainwindow/commands.h; a command whose dialog this build does not have logs that and opens
// nothing.
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

#include <string_view>

#include <QtWidgets/QFileDialog>

#include "compiler/driver/ui/compilerforms.h"
#include "foundation/messages/msgs.h"
#include "foundation/system/shellrtns.h"
#include "foundation/ui/uitext.h"
#include "foundation/text/vb.h"
#include "platform/qt/modalrunner.h"
#include "shell/documents/mdictl.h"
#include "compiler/maintenance/ui/modulestatus.h"
#include "compiler/driver/ui/systemtoolsdialog.h"
#include "engine/catalogue/biblectl.h"
#include "foundation/messages/errors.h"
#include "foundation/messages/help.h"
#include "foundation/messages/startuplog.h"
#include "foundation/ui/formdefaults.h"
#include "foundation/ui/setbuttons.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "setup/cd/addcd.h"
#include "setup/archives/ui/archivedialogs.h"
#include "setup/maintenance/ui/conversiontools.h"
#include "setup/diagnostics/ui/diagnosticsforms.h"
#include "setup/viewers/ui/storyforms.h"
#include "shell/documents/childwin.h"
#include "setup/cd/ui/maintenancedialogs.h"
#include "shell/mainwindow/arrange.h"
#include "shell/mainwindow/commands.h"
#include "shell/mainwindow/menumodel.h"
#include "shell/mainwindow/menus.h"
#include "shell/mainwindow/menutable.h"
#include "shell/mainwindow/quickstudy.h"
#include "shell/mainwindow/status.h"
#include "shell/mainwindow/toolbar.h"
#include "shell/startup/leastforms.h"
#include "study/media/ui/tstsound_ui.h"
#include "shell/desktops/ui/bookmarksform.h"
#include "study/clipboard/clpbrd.h"
#include "shell/mainwindow/ui/customise.h"
#include "shell/desktops/ui/desktops.h"
#include "shell/mainwindow/ui/mdiform.h"
#include "shell/startup/ui/setupreadme.h"
#include "shell/documents/ui/printforms.h"
#include "shell/mainwindow/ui/reconfigure.h"
#include "shell/dictionary/ui/showtopics.h"
#include "shell/dictionary/ui/viewdictionary.h"
#include "shell/dialogs/ui/viewerforms.h"
#include "study/calendars/ui/astrocal_ui.h"
#include "study/calendars/ui/calendar_ui.h"
#include "study/notes/ui/in_notes_ui.h"
#include "study/search/ui/search_ui.h"
#include "study/notes/ui/setnotes_ui.h"
#include "study/passages/ui/showpass_ui.h"
#include "study/verselists/ui/vlform_ui.h"
#include "study/verselists/ui/vrs2cpbd_ui.h"
#include "study/verselists/ui/vrslst_ui.h"

namespace {

using THandler = void (TMdiForm::*)(const void*);
struct THandlerRow {
  int value;
  const char* name;
  THandler handler;
};

// The command table's handler column, bound to the methods.
const THandlerRow kHandlers[] = {
    {miEditCurrentNote, "EditCurrentNoteClick", &TMdiForm::EditCurrentNoteClick},
    {miEditAnnotateVerse, "EditAnnotateVerseClick", &TMdiForm::EditAnnotateVerseClick},
    {miEditNote, "EditNoteClick", &TMdiForm::EditNoteClick},
    {miEditModule, "EditModuleClick", &TMdiForm::EditModuleClick},
    {miEditTextFile, "EditTextFileClick", &TMdiForm::EditTextFileClick},
    {miEditVerseList, "EditVerseListClick", &TMdiForm::EditVerseListClick},
    {miImportModule, "ImportModuleClick", &TMdiForm::ImportModuleClick},
    {miImportVerseList, "ImportVerseListClick", &TMdiForm::ImportVerseListClick},
    {miExportModule, "ExportModuleClick", &TMdiForm::ExportModuleClick},
    {miExportVerseList, "ExportVerseListClick", &TMdiForm::ExportVerseListClick},
    {miExportVerses, "ExportVersesClick", &TMdiForm::ExportVersesClick},
    {miPrint, "PrintClick", &TMdiForm::PrintClick},
    {miPrintSetPrinterOptions, "PrintSetPrinterOptionsClick", &TMdiForm::PrintSetPrinterOptionsClick},
    {miFileExit, "FileExitClick", &TMdiForm::FileExitClick},
    {miEditModuleCheck, "EditModuleCheckClick", &TMdiForm::EditModuleCheckClick},
    {miEditCompileModule, "EditCompileModuleClick", &TMdiForm::EditCompileModuleClick},
    {miEditConversionTools, "EditConversionToolsClick", &TMdiForm::EditConversionToolsClick},
    {miEditCut, "EditCutClick", &TMdiForm::EditCutClick},
    {miEditCopy, "EditCopyClick", &TMdiForm::EditCopyClick},
    {miEditPaste, "EditPasteClick", &TMdiForm::EditPasteClick},
    {miSearchForPhrase, "SearchForPhraseClick", &TMdiForm::SearchForPhraseClick},
    {miSearchForWord, "SearchForWordClick", &TMdiForm::SearchForWordClick},
    {miSearchBookMark, "SearchBookMarkClick", &TMdiForm::SearchBookMarkClick},
    {miViewPassage, "ViewPassageClick", &TMdiForm::ViewPassageClick},
    {miViewVerseList, "ViewVerseListClick", &TMdiForm::ViewVerseListClick},
    {miViewNote, "ViewNoteClick", &TMdiForm::ViewNoteClick},
    {miViewDefinition, "ViewDefinitionClick", &TMdiForm::ViewDefinitionClick},
    {miViewLibrary, "ViewLibraryClick", &TMdiForm::ViewLibraryClick},
    {miViewTopic, "ViewTopicClick", &TMdiForm::ViewTopicClick},
    {miViewDictionary, "ViewDictionaryClick", &TMdiForm::ViewDictionaryClick},
    {miViewMaps, "ViewMapsClick", &TMdiForm::ViewMapsClick},
    {miViewNext, "ViewNextClick", &TMdiForm::ViewNextClick},
    {miViewPrevious, "ViewPreviousClick", &TMdiForm::ViewPreviousClick},
    {miViewBibleStories, "ViewBibleStoriesClick", &TMdiForm::ViewBibleStoriesClick},
    {miViewCrossReferences, "ViewCrossReferencesClick", &TMdiForm::ViewCrossReferencesClick},
    {miOptionsStrongs, "OptionsStrongsClick", &TMdiForm::OptionsStrongsClick},
    {miOptionsFootnotes, "OptionsFootNotesClick", &TMdiForm::OptionsFootNotesClick},
    {miOptionsVariants, "OptionsVariantsClick", &TMdiForm::OptionsVariantsClick},
    {miOptionsParagraphMode, "OptionsParagraphModeClick", &TMdiForm::OptionsParagraphModeClick},
    {miOptionsFloatingWindowLookup, "OptionsFloatingWindowLookupClick", &TMdiForm::OptionsFloatingWindowLookupClick},
    {miOptionsFloatingWindowWordLookup, "OptionsFloatingWindowWordLookupClick",
     &TMdiForm::OptionsFloatingWindowWordLookupClick},
    {miViewApplyProjectorOptions, "ViewProjectorModeClick", &TMdiForm::ViewProjectorModeClick},
    {miWindowTileCascade, "WindowTileCascadeClick", &TMdiForm::WindowTileCascadeClick},
    {miWindowTileHorizontal, "WindowTileHorizontalClick", &TMdiForm::WindowTileHorizontalClick},
    {miWindowTileVertical, "WindowTileVerticalClick", &TMdiForm::WindowTileVerticalClick},
    {miWindowTileVerticalHorizontal, "WindowTileVerticalHorizontalClick", &TMdiForm::WindowTileVerticalHorizontalClick},
    {miWindowTileVrnStyle, "WindowTileVRNStyleClick", &TMdiForm::WindowTileVRNStyleClick},
    {miWindowTileSingleWindow, "WindowTileSingleWindowClick", &TMdiForm::WindowTileSingleWindowClick},
    {miWindowTileCustomCascade, "WindowTileCustomCascadeClick", &TMdiForm::WindowTileCustomCascadeClick},
    {miWindowSynchroniseScrolling, "WindowSynchroniseScrollingClick", &TMdiForm::WindowSynchroniseScrollingClick},
    {miWindowOpenNewWindow, "WindowOpenNewWindowClick", &TMdiForm::WindowOpenNewWindowClick},
    {miWindowCloseAllWindows, "WindowCloseAllWindowsClick", &TMdiForm::WindowCloseAllWindowsClick},
    {miWindowArrangeIcons, "WindowArrangeIconsClick", &TMdiForm::WindowArrangeIconsClick},
    {miWindowQuickStudyMenu, "WindowQuickStudyMenuClick", &TMdiForm::WindowQuickStudyMenuClick},
    {miDeskTopLoad, "DeskTopLoadClick", &TMdiForm::DeskTopLoadClick},
    {miToolsCustomise, "ToolsCustomiseClick", &TMdiForm::ToolsCustomiseClick},
    {miToolsCreateUserMaterial, "ToolsCreateUserMaterialClick", &TMdiForm::ToolsCreateUserMaterialClick},
    {miToolsCopyCDFilesToDisk, "ToolsCopyCDFilestoDiskClick", &TMdiForm::ToolsCopyCDFilestoDiskClick},
    {miToolsDeleteFilesFromDisk, "ToolsDeleteFilesFromDiskClick", &TMdiForm::ToolsDeleteFilesFromDiskClick},
    {miToolsModuleStatus, "ToolsModuleStatusClick", &TMdiForm::ToolsModuleStatusClick},
    {miToolsBackup, "ToolsBackupClick", &TMdiForm::ToolsBackupClick},
    {miToolsRestore, "ToolsRestoreClick", &TMdiForm::ToolsRestoreClick},
    {miToolsAddSupplementaryMaterial, "ToolsAddSupplementaryMaterialClick", &TMdiForm::ToolsAddSupplementaryMaterialClick},
    {miToolsPDASync, "ToolsPDASyncClick", &TMdiForm::ToolsPDASyncClick},
    {miToolsDirectoryBackup, "ToolsDirectoryBackupClick", &TMdiForm::ToolsDirectoryBackupClick},
    {miToolsReconfigureSystem, "ToolsReconfigureSystemClick", &TMdiForm::ToolsReconfigureSystemClick},
    {miToolsDiagnosticsTestPrinter, "ToolsDiagnosticsTestPrinterClick", &TMdiForm::ToolsDiagnosticsTestPrinterClick},
    {miToolsDiagnosticsTestMouse, "ToolsDiagnosticsTestMouseClick", &TMdiForm::ToolsDiagnosticsTestMouseClick},
    {miToolsDiagnosticsTestVGA, "ToolsDiagnosticsTestVGAClick", &TMdiForm::ToolsDiagnosticsTestVGAClick},
    {miToolsDiagnosticsTestAudio, "ToolsDiagnosticsTestAudioClick", &TMdiForm::ToolsDiagnosticsTestAudioClick},
    {miToolsDiagnosticsTestCDRom, "ToolsDiagnosticsTestCDRomClick", &TMdiForm::ToolsDiagnosticsTestCDRomClick},
    {miToolsDiagnosticsWindowsResources, "ToolsDiagnosticsWindowsResourcesClick",
     &TMdiForm::ToolsDiagnosticsWindowsResourcesClick},
    {miToolsResetProgram, "ToolsResetProgramClick", &TMdiForm::ToolsResetProgramClick},
    {miToolsCalendar, "ToolsCalendarClick", &TMdiForm::ToolsCalendarClick},
    {miToolsAstroCalendar, "ToolsAstroCalendarClick", &TMdiForm::ToolsAstroCalendarClick},
    {miLibraryIndicies, "LibraryIndiciesClick", &TMdiForm::LibraryIndiciesClick},
    {miLibrarySelectionPreferences, "LibrarySelectionPreferencesClick", &TMdiForm::LibrarySelectionPreferencesClick},
    {miAudioReadCurrentVerse, "AudioReadCurrentVerseClick", &TMdiForm::AudioReadCurrentVerseClick},
    {miAudioStartReadingFromCurrentVerse, "AudioStartReadingFromCurrentVerseClick",
     &TMdiForm::AudioStartReadingFromCurrentVerseClick},
    {miHelpGettingStartedTutorial, "HelpGettingStartedTutorialClick", &TMdiForm::HelpGettingStartedTutorialClick},
    {miHelpWhatisNew, "HelpWhatIsNewClick", &TMdiForm::HelpWhatIsNewClick},
    {miHelpTableOfContents, "HelpTableOfContentsClick", &TMdiForm::HelpTableOfContentsClick},
    {miHelpTechSupport, "HelpTechSupportClick", &TMdiForm::HelpTechSupportClick},
    {miHelpWebSite, "HelpWebsiteClick", &TMdiForm::HelpWebsiteClick},
    {miHelpOrdering, "HelpOrderingClick", &TMdiForm::HelpOrderingClick},
    {miHelpSubmitErrorReport, "HelpSubmitErrorReportClick", &TMdiForm::HelpSubmitErrorReportClick},
    {miHelpHallOfShame, "HelpHallOfShameClick", &TMdiForm::HelpHallOfShameClick},
    {miHelpAbout, "HelpAboutClick", &TMdiForm::HelpAboutClick},
};

struct TNamedRow {
  const char* item;
  const char* name;
  THandler handler;
};
const TNamedRow kNamedHandlers[] = {
    {"EditNotesCheck", "EditNotesCheckClick", &TMdiForm::EditNotesCheckClick},
    {"ToolsSystemTools", "ToolsSystemToolsClick", &TMdiForm::ToolsSystemToolsClick},
    {"ToolsDiagnosticsHelpTest", "ToolsDiagnosticsHelpTestClick", &TMdiForm::ToolsDiagnosticsHelpTestClick},
    {"DebugState", "DebugStateClick", &TMdiForm::DebugStateClick},
};

const THandlerRow* FindHandler(int value) {
  for (const THandlerRow& row : kHandlers)
    if (row.value == value) return &row;
  return nullptr;
}

// The window's steps of the window-free commands.
class TFormCommandWindow : public TCommandWindow {
 public:
  explicit TFormCommandWindow(TMdiForm& form) : form_(form) {}
  int MonitorCount() override { return static_cast<int>(QGuiApplication::screens().size()); }
  void MoveToSecondMonitor() override {
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() < 2) return;
    QScreen* other = screens[0] == form_.screen() ? screens[1] : screens[0];
    const QRect work = other->availableGeometry();
    form_.move(work.topLeft());
    Doevents();
  }
  void DesktopBeginUpdate() override { form_.DesktopBeginUpdate(); }
  void DesktopEndUpdate() override { form_.DesktopEndUpdate(); }
  void ShowStatusArea(bool on) override { form_.ShowStatusArea(on); }
  void LayOutToolBar() override { form_.TileToolBar(); }
  void SetButtons() override { ::SetButtons(); }
  void FormResize() override { form_.FormResize(); }
  // A control the form layer refuses is reported; the projector layout still completes.
  void FormDefaults() override {
    try {
      SetFormDefaults(form_);
    } catch (const VrnError& e) {
      SignalContinue(e.what());
    }
  }
  void TileSingleWindow(const void* sender) override { form_.WindowTileSingleWindowClick(sender); }
  // The update the window's own repaint switch asks for at its end is lost when the command
  // came from a menu's item: the screen kept the old layout and the closed menu until a resize.
  void RedrawWhole() override {
    QTimer::singleShot(0, &form_, [form = &form_] { form->repaint(); });
  }

 private:
  TMdiForm& form_;
};

// A dialog made for one use and shown modally.
template <typename TForm>
void ShowModal(TMdiForm& owner) {
  QPointer<QWidget> form = new TForm(&owner);
  ShowForm(form);
}

}  // namespace

std::function<bool(const std::string&, const void*)>& TMdiForm::CommandProbe() {
  static std::function<bool(const std::string&, const void*)> probe;
  return probe;
}

bool TMdiForm::RunCommand(int value, const void* sender) {
  const THandlerRow* row = FindHandler(value);
  if (!row) return false;
  if (CommandProbe() && CommandProbe()(row->name, sender)) return true;
  (this->*row->handler)(sender);
  return true;
}

bool TMdiForm::HasCommandHandler(int value) const { return FindHandler(value) != nullptr; }

bool TMdiForm::RunNamedCommand(const std::string& itemName, const void* sender) {
  for (const TNamedRow& row : kNamedHandlers) {
    if (itemName != row.item) continue;
    if (CommandProbe() && CommandProbe()(row.name, sender)) return true;
    (this->*row.handler)(sender);
    return true;
  }
  return false;
}

// ---- File ---------------------------------------------------------------------------------
// The study-tool and editor dialogs are not in this build.

void TMdiForm::ViewPassageClick(const void*) { ShowPassDialog(nullptr, ShowPass::kViewPassage, nullptr); }
void TMdiForm::ViewVerseListClick(const void*) { ViewVerseList(); }
void TMdiForm::ViewNoteClick(const void*) { ShowPassDialog(nullptr, ShowPass::kViewNote, nullptr); }
void TMdiForm::ViewLibraryClick(const void* sender) { LibraryIndiciesClick(sender); }
void TMdiForm::ViewTopicClick(const void* sender) { ShowTopicChooser(this, sender, kTopicsTopic); }
// A pending request (a dictionary entry a window handed over, or the step back of a closed
// window) wins over the default dictionary.
void TMdiForm::ViewDictionaryClick(const void*) {
  TViewDictionary& form = CreateViewDictionaryForm(this);
  TMdiFormFields::TPendingDictionary& p = f.PendingDictionaryBlock;
  if (p.NoteType == 12) {
    // Without a default dictionary the window still opens as a dictionary (the list of all
    // dictionaries), never in the library mode a library command left it in.
    const bool found = gBibleCtl && gBibleCtl->FindModuleType(2, gBibleCtl->DefaultDictionary);
    if (gBibleCtl) gBibleCtl->EndAccess();
    form.FormInit(12, found ? gBibleCtl->DefaultDictionary : -1, 0, 0, 0, false, -1);
  } else {
    form.FormInit(p.NoteType, p.NotePtr, p.Index, p.Line, p.Extra, p.Library != 0, p.Entry);
    p.NoteType = 12;
  }
  ShowViewDictionary(form);
}
void TMdiForm::ViewDefinitionClick(const void* sender) { ShowTopicChooser(this, sender, kTopicsDefinition); }
void TMdiForm::ViewMapsClick(const void*) { ViewMaps(*this); }
void TMdiForm::ToolsCalendarClick(const void*) { ShowCalendarCalculator(); }
void TMdiForm::ToolsAstroCalendarClick(const void*) { ShowAstroCalculator(); }

void TMdiForm::ViewBibleStoriesClick(const void*) {
  if (!f.BibleLandIndex) {
    ShowModal<TBibleLand>(*this);
    return;
  }
  ViewBibleStoriesIndex(*this, ProgramLanguageCodes());
}

// From the menu or a button while the editor is open: the editor comes forward. The editor as
// sender asks for a note to insert into its workspace.
void TMdiForm::EditNoteClick(const void* sender) {
  if (IsEditorActive() && !IsEditorForm(sender)) {
    EditorBringToFront();
    return;
  }
  // A window of another module (a dictionary, a lexicon) edits that module, not a verse note:
  // on that window's behalf, so its own module and entry are the ones offered.
  TChildWindows& windows = ChildWindows();
  if (TMdiChild* active = windows.GetActiveChild()) {
    const TNoteType shown = windows.ChildNoteType(active);
    if (shown != 4 && shown != 5) {
      EditModuleClick(IsEditorForm(sender) ? sender : active);
      return;
    }
  }
  ShowPassDialog(IsEditorForm(sender) ? static_cast<QObject*>(const_cast<void*>(sender)) : nullptr, ShowPass::kEditNote,
                 nullptr);
}
void TMdiForm::EditModuleClick(const void* sender) { ShowTopicChooser(this, sender, kTopicsEdit); }
namespace {
constexpr int kMsgEditFile = 177;
}  // namespace

void TMdiForm::EditTextFileClick(const void* sender) {
  std::string title;
  GetMessage(kMsgEditFile, title);
  std::string filter;
  GetMessage(0, filter);
  ClearExcessMessageLines();
  QFileDialog dialog(this);
  dialog.setObjectName("EditTextFileDialog");
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setWindowTitle(PlainText(title));
  const std::size_t bar = filter.find('|');
  const std::string label = VBTrim(bar == std::string::npos ? filter : filter.substr(0, bar));
  const std::string pattern = bar == std::string::npos ? std::string("*.Txt") : VBTrim(filter.substr(bar + 1));
  dialog.setNameFilters({FromCodePage(label) + " (" + FromCodePage(pattern) + " " + FromCodePage(pattern).toLower() + ")",
                         "(*)"});
  if (!defaultDirectory_.empty()) dialog.setDirectory(QString::fromStdString(defaultDirectory_));
  if (plat::modalRunner()->Run(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const std::string file = dialog.selectedFiles().front().toStdString();
  const std::size_t slash = file.find_last_of('/');
  if (slash != std::string::npos) SaveDefaultDirectory(file.substr(0, slash + 1));
  ::TB_Edit(IsEditorForm(sender) ? sender : nullptr, 1, 12, 0, 0, file, "", 0, 0, 0);
}
void TMdiForm::EditVerseListClick(const void*) { ShowVerseLst(); }
void TMdiForm::PrintClick(const void*) {
  RunPrinterDialog(0, 5, gAltVersions, gDisplayOptions, gVerseList, "", "", -1);
}
void TMdiForm::PrintSetPrinterOptionsClick(const void*) { ShowCustomise(this, 3); }
void TMdiForm::FileExitClick(const void*) { CloseWindow(); }

// ---- Edit ---------------------------------------------------------------------------------

void TMdiForm::EditCutClick(const void*) { EditBoxCommand(TBoxCommand::Cut); }
void TMdiForm::EditCopyClick(const void*) { EditBoxCommand(TBoxCommand::Copy); }
void TMdiForm::EditPasteClick(const void*) { EditBoxCommand(TBoxCommand::Paste); }
void TMdiForm::EditCurrentNoteClick(const void*) { ActiveChildCommand(TChildCommand::EditNote); }
void TMdiForm::EditAnnotateVerseClick(const void*) { ActiveChildCommand(TChildCommand::AnnotateVerse); }
void TMdiForm::SearchForPhraseClick(const void*) { ShowSearchDialog(false); }
void TMdiForm::SearchForWordClick(const void*) { ShowSearchDialog(true); }
void TMdiForm::SearchBookMarkClick(const void*) { ShowBookMarks(this, "", 0, 0, -1, kNoBookMarkPlace); }
void TMdiForm::ExportVersesClick(const void*) {
  TMdiChild* child = ChildWindows().GetActiveChild();
  const TInt verse = child ? ChildWindows().CurrentVerse(child) : -1;
  ShowExport2ClipBoard(gMainVersion, verse, false, IsEditorActive());
}

// ---- View ---------------------------------------------------------------------------------

void TMdiForm::DeskTopLoadClick(const void*) { ShowDeskTops(dpLoad); }
void TMdiForm::ViewNextClick(const void*) { ActiveChildCommand(TChildCommand::Next); }
void TMdiForm::ViewPreviousClick(const void*) { ActiveChildCommand(TChildCommand::Previous); }
void TMdiForm::ViewCrossReferencesClick(const void*) { ActiveChildCommand(TChildCommand::CrossReferences); }
void TMdiForm::OptionsStrongsClick(const void*) { ToggleDisplayOption(*this, miOptionsStrongs); }
void TMdiForm::OptionsFootNotesClick(const void*) { ToggleDisplayOption(*this, miOptionsFootnotes); }
void TMdiForm::OptionsVariantsClick(const void*) { ToggleDisplayOption(*this, miOptionsVariants); }

void TMdiForm::ViewProjectorModeClick(const void* sender) {
  TFormCommandWindow window(*this);
  ViewProjectorMode(*this, window, sender);
}

void TMdiForm::OptionsParagraphModeClick(const void*) { ToggleParagraphMode(*this); }
void TMdiForm::OptionsFloatingWindowLookupClick(const void*) { ToggleFloatingWindowLookup(*this); }
void TMdiForm::OptionsFloatingWindowWordLookupClick(const void*) { ToggleFloatingWindowWordLookup(*this); }

// ---- Library and Audio --------------------------------------------------------------------
// The View Dictionary window and the selection dialog are not in this build.

void TMdiForm::LibraryIndiciesClick(const void*) {
  TViewDictionary& form = CreateViewDictionaryForm(this);
  form.FormInit(12, -1, 0, 0, 0, true, -1);
  ShowViewDictionary(form);
}
void TMdiForm::LibrarySelectionPreferencesClick(const void*) { RunSelectNotes(); }
void TMdiForm::AudioReadCurrentVerseClick(const void*) { AudioCommand(TChildCommand::ReadCurrentVerse); }
void TMdiForm::AudioStartReadingFromCurrentVerseClick(const void*) {
  AudioCommand(TChildCommand::StartReadingFromCurrentVerse);
}

// ---- Tools --------------------------------------------------------------------------------

void TMdiForm::ToolsCustomiseClick(const void*) { ShowCustomise(this, 1); }
void TMdiForm::ToolsCopyCDFilestoDiskClick(const void*) { ShowModal<TCopyCD>(*this); }
void TMdiForm::ToolsDeleteFilesFromDiskClick(const void*) { ShowModal<TDeleteHDFiles>(*this); }
void TMdiForm::ToolsModuleStatusClick(const void*) { ShowModuleStatus(this); }
void TMdiForm::ToolsAddSupplementaryMaterialClick(const void*) { addcd::AddSupplementaryMaterial(""); }
void TMdiForm::ToolsPDASyncClick(const void*) { ShowModal<TPDAHotsync>(*this); }
void TMdiForm::ToolsCreateUserMaterialClick(const void*) { ShowCreateNotes(this); }
void TMdiForm::EditModuleCheckClick(const void*) { ShowCompileModule(this, 0); }
void TMdiForm::EditCompileModuleClick(const void*) { ShowCompileModule(this, 1); }
void TMdiForm::EditConversionToolsClick(const void*) { ShowModal<TConversionTools>(*this); }
// The notes check of the System Tools, run at once on the main version.
void TMdiForm::EditNotesCheckClick(const void*) {
  QPointer<QWidget> form = new TSystemToolsDialog(9, gMainVersion, true, false, this);
  ShowForm(form);
}
void TMdiForm::ToolsSystemToolsClick(const void*) { ShowSelectTool(this); }
void TMdiForm::ToolsBackupClick(const void*) { ShowModal<TBackup>(*this); }
void TMdiForm::ToolsRestoreClick(const void*) { ShowModal<TRestr>(*this); }
void TMdiForm::ImportModuleClick(const void*) { RunImportNotes(true); }
void TMdiForm::ExportModuleClick(const void*) { RunImportNotes(false); }
void TMdiForm::ImportVerseListClick(const void* sender) { RunVerseListFileDialog(sender, false); }
void TMdiForm::ExportVerseListClick(const void* sender) { RunVerseListFileDialog(sender, true); }
void TMdiForm::ToolsDirectoryBackupClick(const void*) { ShowModal<TDirectoryBackup>(*this); }
void TMdiForm::ToolsResetProgramClick(const void* sender) { ToolsResetProgram(sender); }
void TMdiForm::ToolsReconfigureSystemClick(const void*) { ShowReconfigure(this); }
void TMdiForm::ToolsDiagnosticsTestPrinterClick(const void*) { ShowModal<TTstPrinter>(*this); }
void TMdiForm::ToolsDiagnosticsTestMouseClick(const void*) { ShowModal<TTestMouse>(*this); }
void TMdiForm::ToolsDiagnosticsTestAudioClick(const void*) { RunTstAudio(); }
void TMdiForm::ToolsDiagnosticsTestVGAClick(const void*) { ShowModal<TTstVideo>(*this); }
void TMdiForm::ToolsDiagnosticsTestCDRomClick(const void*) { ShowModal<TVerifyCD>(*this); }
void TMdiForm::ToolsDiagnosticsWindowsResourcesClick(const void*) { ShowModal<TResources>(*this); }
void TMdiForm::ToolsDiagnosticsHelpTestClick(const void*) { ShowModal<TTestVorlanHelps>(*this); }

// ---- Window -------------------------------------------------------------------------------

void TMdiForm::WindowOpenNewWindowClick(const void*) { SetNewWindowFlg(!f.NewWindowFlg); }
void TMdiForm::WindowQuickStudyMenuClick(const void*) { ::WindowQuickStudyMenuClick(); }

void TMdiForm::WindowTileCascadeClick(const void*) {
  SetWindowMode(miWindowTileCascade, 1);
  TileWindow();
}
void TMdiForm::WindowTileHorizontalClick(const void*) {
  SetWindowMode(miWindowTileHorizontal, 2);
  TileWindow();
}
void TMdiForm::WindowTileVerticalClick(const void*) {
  SetWindowMode(miWindowTileVertical, 3);
  TileWindow();
}
void TMdiForm::WindowTileVerticalHorizontalClick(const void*) {
  SetWindowMode(miWindowTileVerticalHorizontal, 4);
  TileWindow();
}
void TMdiForm::WindowTileSingleWindowClick(const void*) {
  SetWindowMode(miWindowTileSingleWindow, 6);
  TileWindow();
}
void TMdiForm::WindowTileVRNStyleClick(const void*) {
  SetWindowMode(miWindowTileVrnStyle, 5);
  TileVRNCloseExcessWindows();
  TileWindow();
}
void TMdiForm::WindowTileCustomCascadeClick(const void*) { SetWindowMode(miWindowTileCustomCascade, 7); }

void TMdiForm::WindowSynchroniseScrollingClick(const void*) {
  SetSyncScrolling(!GetSyncScrolling());
  StatusUpDt();
}

// QMdiArea's own arrangement is never used: the tiling routines place minimised windows.
void TMdiForm::WindowArrangeIconsClick(const void*) { TileMinimized(); }

void TMdiForm::DebugStateClick(const void*) {
  f.DebugFlag = !f.DebugFlag;
  if (auto* tree = dynamic_cast<TMenuTree*>(Menu())) tree->SetCheckedByName("DebugState", f.DebugFlag);
}

void TMdiForm::WindowCloseAllWindowsClick(const void*) { WindowCloseAllWindows(*this); }

// ---- Help ---------------------------------------------------------------------------------

void TMdiForm::HelpGettingStartedTutorialClick(const void*) { ShowModal<TVrnTutorial>(*this); }
void TMdiForm::HelpWhatIsNewClick(const void*) { ShowSetupReadMe(this); }
void TMdiForm::HelpTableOfContentsClick(const void*) { TB_Help(0, ""); }

void TMdiForm::HelpTechSupportClick(const void*) {
  SaveStartupLogFile();
  TB_Help(115, "");
}

void TMdiForm::HelpWebsiteClick(const void*) { TB_Help(73, ""); }
void TMdiForm::HelpOrderingClick(const void*) { TB_Help(76, ""); }
void TMdiForm::HelpHallOfShameClick(const void*) { TB_Help(49, ""); }

void TMdiForm::HelpSubmitErrorReportClick(const void*) {
  ClipPutText(ErrorReportClipText());
  // The user waits for the page: a page that does not open says so, and why.
  const std::string page = ErrorReportPage();
  std::string why;
  if (!OpenWebPage(page, why))
    SysMessageBox("The error report page " + page + " could not be opened: " + why + ".", gProductName, 0);
}

void TMdiForm::HelpAboutClick(const void*) { ShowAboutBox(this); }
