// What the start-up driver and the shutdown read and write of the main window: its run-time
// fields (the ones the desktop saves bear their keys' names) and the few things only the
// window itself can do. The Qt main window implements the host; tests install a recorder.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "foundation/basetypes.h"
#include "foundation/vrntypes.h"

using TNoteType = std::uint8_t;

struct TMdiFormFields {
  // Life cycle.
  bool ReadyFlag = false, DeskTopLoaded = false, ProcessMessagesFlag = false, StartupComplete = false,
       StartupAborted = false, ConfigurationCancelled = false, OldModuleReminder = false,
       AdministratorRunNumberPending = false, CopyCDPending = false, AutoLoadPending = false;
  // Geometry. FixedSizeControl is the dialog whose size OnFormResize keeps (opaque here).
  int RestoreLeft = 0, RestoreTop = 0, RestoreWidth = 0, RestoreHeight = 0;
  bool DeskTopMaximized = false;
  int LastWidth = 0, LastHeight = 0;
  const void* FixedSizeControl = nullptr;
  int FixedWidth = 0, FixedHeight = 0, DesktopUpdateCount = 0;
  // Menus: entry v of ButtonFunctionIndex is the position of command v in ButtonFunctionNames
  // (whose objects are the command values) or -1; ButtonFunctionItems lists the values in order.
  TStringList ButtonFunctionNames;
  std::array<int, 108> ButtonFunctionIndex = FilledIndex();
  std::vector<int> ButtonFunctionItems;
  int WindowListCount = 0;
  // The window's own help topic (F1 outside a highlighted menu item); MenuInit sets it.
  int HelpContext = 0;
  // Tool bar: at least 12 entries once the window is created.
  std::vector<TButtons> Buttons;
  int IconToolBar = 2, IconSize = 22, ButtonsPerRow = 6;
  bool ShowToolBar = true, ShowHints = true;
  // Windows: 1 Cascade, 2 Horizontal, 3 Vertical, 4 VerticalHorizontal, 5 VRNStyle,
  // 6 SingleWindow, 7 CustomCascade. DeactivatedForm is opaque (a child, the editor, the video).
  // The form's ticked item; the start-up sets the custom cascade at every start.
  int WindowMode = 5;
  bool NewWindowFlg = false, SavedNewWindowFlg = false, DisplayOptionsIdle = false;
  const void* DeactivatedForm = nullptr;
  int WheelMessage = 0;
  // Desktop preferences.
  std::string DeskTopName;
  bool PowerUser = false, Sockets = false, DebugFlag = false, WordWrap = true, ShowAlternateVersions = true,
       EditorWrapEditorText = true, EditorShowRightMargin = false, CopyRTFMode = true,
       AutomaticPasteIntoWordProcessor = true, SearchBiblesOnly = true, FloatingWindowLookup = true,
       CopyIncludeVerseNumbers = false, MultiLineTabs = false, ShowTabs = true, ShowStatusLine = true,
       OpenAssociatedResources = false, AdvancedShowPassageStyle = false, SearchForWords = false,
       // The search keeps only verses of the user's verse list (the search dialog sets it).
       SearchUserVerseList = false;
  int RunNumber = 0, StandardMenuCaptions = 1, ShortBookNames = 3, EditorRightMargin = 75, EditorTop = 0,
      EditorLeft = 0, EditorWidth = 0, EditorHeight = 0, DictionaryWidth = 0, PendingDictionary = 12;
  int VrnStyleHeight = 0, VrnStyleWidth = 0, VrnStyleNoteWidth = 0, VerseStyle = 1, PrinterOutput = 0;
  int PrintCount = 0;
  // Backup compression: 0 on, 1 off, 2 for the Internet.
  int BackupCompression = 0;
  std::string SearchText, DefaultRange, SourcePath, DestinationPath, WorkingPath, ControlPath, ControlParm,
      PrinterOutputFile, AstroCalendarSettings;
  // The dictionary view's hand-over block (note type 12: nothing pending).
  struct TPendingDictionary {
    TNoteType NoteType = 12;
    TNotePtr NotePtr = 0;
    TInt Entry = 0, Index = 0, Line = 0, Library = 0, Extra = -1;
  } PendingDictionaryBlock;
  // Quick Study (note type 12 and pointer -1: none chosen; note index -1: not yet known).
  bool QSCreated = false, QSResizing = false;
  int QSMargin = 8, QSButtonWidth = 55;
  std::string QSDictionaryAbr, QSLibraryAbr;
  TNoteType QSDictionaryNoteType = 12, QSLibraryNoteType = 12;
  TNotePtr QSDictionaryNotePtr = -1, QSLibraryNotePtr = -1;
  TInt QSDictionaryNoteIndex = -1, QSLibraryNoteIndex = -1;
  // Modules.
  TStringList NewModules, LoadedDictionaries, SearchModules, PrinterModules, BookMarks,
      CustomCascade, MissingAssociations, WindowTabModules;
  bool ListsCreated = false;
  TInt MapsImageNumber = 0;
  TNotePtr MapsNotePtr = 0;
  bool MapsEnabled = false;
  std::string BibleLandPath;
  bool BibleLandIndex = false;

 private:
  static std::array<int, 108> FilledIndex() {
    std::array<int, 108> a{};
    a.fill(-1);
    return a;
  }
};

class TMenuModel;
class TToolBarView;
class TQuickStudyView;

class TMainWindowHost {
 public:
  virtual ~TMainWindowHost() = default;
  TMdiFormFields f;
  // Closes the window (its close handler then runs the shutdown).
  virtual void CloseWindow() = 0;
  virtual int ClientWidth() const = 0;
  virtual int WindowWidth() const = 0;
  virtual int WindowHeight() const = 0;
  // Posts CMInitialization to the window.
  virtual void PostInitialization() = 0;
  virtual void SetBusyCursor(bool busy) = 0;
  virtual void FocusWindow() = 0;
  // The window's parts, for the window-free routines that drive them; null where the host
  // has none (a test's recorder).
  virtual TMenuModel* Menu() { return nullptr; }
  // The window's resize rules and the open-new-window flag (nothing on a recorder).
  virtual void FormResize() {}
  virtual void SetNewWindowFlg(bool on) { f.NewWindowFlg = on; }
  // The buttons' captions, icons and hints and the menu items' short cuts (SetButtons).
  virtual void RefreshButtons() {}
  virtual TToolBarView* ToolBar() { return nullptr; }
  // The tool bar laid out and shown as ShowToolBar says, the status line shown or hidden;
  // the panel and the document windows follow the area a bar gives or takes.
  virtual void TileToolBar() {}
  virtual void ShowStatusArea(bool on) {}
  virtual TQuickStudyView* QuickStudy() { return nullptr; }
  // Frees every floating look-up window (shutdown).
  virtual void DeleteFloatingWindows() {}
};

// The one main window; null before it is created and after the shutdown let it go.
extern TMainWindowHost* MdiForm;
