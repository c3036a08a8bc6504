// The program's one main window (objectName "MdiForm"): a QMainWindow whose central widget
// holds the tool bar, the document-window area, the status line and the Quick Study panel
// over the area's left edge. It keeps the run-time settings (f), its own maximise toggle,
// the private messages as posted events, mouse-wheel routing and key preview through an
// application event filter, the Window list and the window-arrangement mode.
#pragma once

#include <QtCore/QPointer>
#include <QtCore/QSize>
#include <QtWidgets/QMainWindow>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "platform/hooks.h"
#include "platform/hooks_ext.h"
#include "platform/hooks_shell.h"
#include "shell/mainwindow/mainstate.h"
#include "shell/mainwindow/mainwindow.h"
#include "shell/documents/mdictl.h"
#include "shell/documents/ui/mdictl_ui.h"
#include "shell/mainwindow/winsize.h"

class QFrame;
class QLabel;
class QMdiArea;
class QAction;
class TMainMenu;
class TToolBarUi;
class TMainButtonHost;
class TQuickStudyPanel;
class QKeyEvent;
class TMdiChild;
class FormHost;
namespace eng {
class UiState;
}

class TMdiForm : public QMainWindow,
                 public TMainWindowHost,
                 public plat::MainWindow,
                 public plat::MainWindowFields,
                 public plat::MainWindowShell,
                 public TWinSizeHost {
  Q_OBJECT

 public:
  // startUp false: the first show does not run the start-up driver (tests of the window).
  explicit TMdiForm(QWidget* parent = nullptr, bool startUp = true);
  ~TMdiForm() override;

  QMdiArea* mdiArea() const { return area_; }

  // TMainWindowHost.
  void CloseWindow() override;
  int ClientWidth() const override;
  int WindowWidth() const override;
  int WindowHeight() const override;
  void PostInitialization() override;
  void SetBusyCursor(bool busy) override;
  void FocusWindow() override;
  TMenuModel* Menu() override;
  void RefreshButtons() override;
  TToolBarView* ToolBar() override;
  TQuickStudyView* QuickStudy() override;
  void TileToolBar() override;
  void ShowStatusArea(bool on) override;
  void DeleteFloatingWindows() override;
  // TWinSizeHost: the client, tool bar, status area and Quick Study panel as tiling sees them.
  TWinSizeFacts WinSizeFacts() const override;
  TMainMenu* MainMenu() const { return menu_; }

  // plat::MainWindow.
  bool Exists() const override { return true; }
  bool DebugFlag() const override { return f.DebugFlag; }
  void ResetCursor() override { SetBusyCursor(false); }
  bool PostMessage(unsigned message, std::intptr_t wParam, std::intptr_t lParam) override;

  // plat::MainWindowFields.
  void SetCaption(int which, const std::string& text) override;
  std::string Caption(int which) const override;
  int RunNumber() const override { return f.RunNumber; }
  void SetAdministratorRunNumberPending(bool on) override { f.AdministratorRunNumberPending = on; }
  void SetConfigurationCancelled(bool on) override { f.ConfigurationCancelled = on; }
  std::string DefaultDirectory() const override { return defaultDirectory_; }
  void SetDefaultDirectory(const std::string& folder) override { defaultDirectory_ = folder; }
  void MdiPrefixRoutine() override { ::MdiPrefixRoutine(); }

  // plat::MainWindowShell.
  void SetDefaultRange(const std::string& text) override { f.DefaultRange = text; }
  void SetSearchRangeText(const std::string& text) override { searchRangeText_ = text; }
  void SetSearchRange(std::int32_t first, std::int32_t last) override {
    searchFirst_ = first;
    searchLast_ = last;
  }
  void SetStatusLine(const std::string& text) override;
  void SetDisplayOptionCheck(int, bool) override {}
  std::string DeskTopName() const override { return f.DeskTopName; }
  bool SynchronisedScrolling() const override { return GetSyncScrolling(); }

  // Maximise toggle between the work area and the remembered bounds (always false).
  bool WindowMaximizeRestore();
  // Lays out the tool bar, ends the own maximise, places the Quick Study panel, scales the
  // saved window sizes and re-arranges the document windows; only once ReadyFlag is set.
  void FormResize() override;
  // Window menu list of the document windows.
  void WindowListAdd(int childId, const std::string& caption);
  void WindowListDelete(int childId);
  void WindowListUpdate(int childId, const std::string& caption);
  void WindowListClick(QAction* item);
  void SetWindowMode(int value, int mode);
  void SetNewWindowFlg(bool on) override;
  bool GetSyncScrolling() const;
  void SetSyncScrolling(bool on);
  bool SyncScrollingDisable();
  void SetBibleLandPath();
  void DesktopBeginUpdate();
  void DesktopEndUpdate();
  // The resize handler the form defaults give a dialog without one: keeps FixedSizeControl
  // at FixedWidth x FixedHeight.
  void OnFormResize(QWidget* control);
  void AppOnActivate();
  void AppOnDeActivate();
  void FormMouseMove();

  // The child-window parts Qt needs: the area's geometry is the document windows' frame.
  QWidget* QuickStudyPanel() const { return quickStudy_; }
  void SetQuickStudyPanel(QWidget* panel) { quickStudy_ = panel; }

  QFrame* ToolBarArea = nullptr;
  QFrame* StatusArea = nullptr;
  QLabel* StatusLine = nullptr;
  QLabel* WebSite = nullptr;

  // A second start woke this one: restore, raise and activate, then look for archives.
  void SignalMultiInstance();
  // Closes the program with message 319 when module archives wait in "AutoLoad.Lst".
  void AutoLoadModules();

  // ---- Command handlers (mdiform_commands.cpp) ----
  // Runs the click handler of command value v (TMenuItems 1..106) with its sender (the menu
  // item, a tool-bar button or a key; null for none); false when v has no handler.
  bool RunCommand(int value, const void* sender);
  bool HasCommandHandler(int value) const;
  // The handlers of the items outside the command values (EditNotesCheck, ToolsSystemTools,
  // ToolsDiagnosticsHelpTest, DebugState), by item name; false for any other name.
  bool RunNamedCommand(const std::string& itemName, const void* sender);
  // Sees every dispatched handler's name first; answering true stops the handler (tests).
  static std::function<bool(const std::string& handler, const void* sender)>& CommandProbe();
  // File.
  void ViewPassageClick(const void* sender);
  void ViewVerseListClick(const void* sender);
  void ViewNoteClick(const void* sender);
  void ViewLibraryClick(const void* sender);
  void ViewTopicClick(const void* sender);
  void ViewDictionaryClick(const void* sender);
  void ViewDefinitionClick(const void* sender);
  void ViewMapsClick(const void* sender);
  void ToolsCalendarClick(const void* sender);
  void ToolsAstroCalendarClick(const void* sender);
  void ViewBibleStoriesClick(const void* sender);
  void EditNoteClick(const void* sender);
  void EditModuleClick(const void* sender);
  void EditTextFileClick(const void* sender);
  void EditVerseListClick(const void* sender);
  void PrintClick(const void* sender);
  void PrintSetPrinterOptionsClick(const void* sender);
  void FileExitClick(const void* sender);
  // Edit.
  void EditCutClick(const void* sender);
  void EditCopyClick(const void* sender);
  void EditPasteClick(const void* sender);
  void EditCurrentNoteClick(const void* sender);
  void EditAnnotateVerseClick(const void* sender);
  void SearchForPhraseClick(const void* sender);
  void SearchForWordClick(const void* sender);
  void SearchBookMarkClick(const void* sender);
  void ExportVersesClick(const void* sender);
  // View.
  void DeskTopLoadClick(const void* sender);
  void ViewNextClick(const void* sender);
  void ViewPreviousClick(const void* sender);
  void ViewCrossReferencesClick(const void* sender);
  void OptionsStrongsClick(const void* sender);
  void OptionsFootNotesClick(const void* sender);
  void OptionsVariantsClick(const void* sender);
  void ViewProjectorModeClick(const void* sender);
  void OptionsParagraphModeClick(const void* sender);
  void OptionsFloatingWindowLookupClick(const void* sender);
  void OptionsFloatingWindowWordLookupClick(const void* sender);
  // Library and Audio.
  void LibraryIndiciesClick(const void* sender);
  void LibrarySelectionPreferencesClick(const void* sender);
  void AudioReadCurrentVerseClick(const void* sender);
  void AudioStartReadingFromCurrentVerseClick(const void* sender);
  // Tools.
  void ToolsCustomiseClick(const void* sender);
  void ToolsCopyCDFilestoDiskClick(const void* sender);
  void ToolsDeleteFilesFromDiskClick(const void* sender);
  void ToolsModuleStatusClick(const void* sender);
  void ToolsAddSupplementaryMaterialClick(const void* sender);
  void ToolsPDASyncClick(const void* sender);
  void ToolsCreateUserMaterialClick(const void* sender);
  void EditModuleCheckClick(const void* sender);
  void EditCompileModuleClick(const void* sender);
  void EditConversionToolsClick(const void* sender);
  void EditNotesCheckClick(const void* sender);
  void ToolsSystemToolsClick(const void* sender);
  void ToolsBackupClick(const void* sender);
  void ToolsRestoreClick(const void* sender);
  void ImportModuleClick(const void* sender);
  void ExportModuleClick(const void* sender);
  void ImportVerseListClick(const void* sender);
  void ExportVerseListClick(const void* sender);
  void ToolsDirectoryBackupClick(const void* sender);
  void ToolsResetProgramClick(const void* sender);
  void ToolsReconfigureSystemClick(const void* sender);
  void ToolsDiagnosticsTestPrinterClick(const void* sender);
  void ToolsDiagnosticsTestMouseClick(const void* sender);
  void ToolsDiagnosticsTestAudioClick(const void* sender);
  void ToolsDiagnosticsTestVGAClick(const void* sender);
  void ToolsDiagnosticsTestCDRomClick(const void* sender);
  void ToolsDiagnosticsWindowsResourcesClick(const void* sender);
  void ToolsDiagnosticsHelpTestClick(const void* sender);
  // Window.
  void WindowOpenNewWindowClick(const void* sender);
  void WindowQuickStudyMenuClick(const void* sender);
  void WindowTileCascadeClick(const void* sender);
  void WindowTileHorizontalClick(const void* sender);
  void WindowTileVerticalClick(const void* sender);
  void WindowTileVerticalHorizontalClick(const void* sender);
  void WindowTileSingleWindowClick(const void* sender);
  void WindowTileVRNStyleClick(const void* sender);
  void WindowTileCustomCascadeClick(const void* sender);
  void WindowSynchroniseScrollingClick(const void* sender);
  void WindowArrangeIconsClick(const void* sender);
  void DebugStateClick(const void* sender);
  void WindowCloseAllWindowsClick(const void* sender);
  // Help.
  void HelpGettingStartedTutorialClick(const void* sender);
  void HelpWhatIsNewClick(const void* sender);
  void HelpTableOfContentsClick(const void* sender);
  void HelpTechSupportClick(const void* sender);
  void HelpWebsiteClick(const void* sender);
  void HelpOrderingClick(const void* sender);
  void HelpHallOfShameClick(const void* sender);
  void HelpSubmitErrorReportClick(const void* sender);
  void HelpAboutClick(const void* sender);
  // ---- end of command handlers ----

  // Runs after CMInitialization (the test hooks' ready file and screenshot).
  static std::function<void(TMdiForm&)>& readyHook();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void customEvent(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // MessageHandler and key preview: wheel, key and mouse-move events of this window's widgets.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  void InstallEngineQueries();
  void RemoveEngineQueries();
  bool MessageHandler(QObject* watched, QEvent* event);
  bool FormKeyDown(QKeyEvent* event);
  bool OwnsWidget(QObject* object) const;
  bool InDocumentWindow(const QWidget* w) const;
  // A bar shown or hidden: the panel and the document windows placed in the area it left.
  void DocumentAreaChanged();
  QMdiArea* area_ = nullptr;
  QWidget* quickStudy_ = nullptr;
  TMainMenu* menu_ = nullptr;
  TQuickStudyPanel* panel_ = nullptr;
  std::unique_ptr<TToolBarUi> toolBar_;
  std::unique_ptr<TMainButtonHost> buttonHost_;
  // The size the maximise toggle itself set: its own resize does not end the state.
  QSize toggledSize_;
  bool repaintStopped_ = false, maximizePending_ = false;
  const QEvent* unroutedWheel_ = nullptr;
  QPointer<QWidget> unroutedTarget_;
  std::unique_ptr<eng::UiState> uiState_;
  std::unique_ptr<FormHost> formHost_;
  FormHost* savedFormHost_ = nullptr;
  eng::UiState* savedUiState_ = nullptr;
  int displayMode_ = 0;  // the hypertext display mode last recorded
  // The tool bar's and the Quick Study panel's parts of resize, keys and wheel.
  std::function<void()> toolBarLayout_, quickStudyResize_;
  std::function<bool(QKeyEvent*)> toolBarKeys_, quickStudyKeys_;
  std::function<bool(int delta)> quickStudyWheel_;
  bool startUp_ = true, shown_ = false, closing_ = false, shutDown_ = false;
  std::array<std::string, plat::kStandardCaptionCount> captions_{};
  std::string defaultDirectory_, searchRangeText_;
  std::int32_t searchFirst_ = 0, searchLast_ = 0;
  // The document-window manager over this window's area (last: it goes first).
  TMdiCtlInstaller mdiCtl_{*this};
};
