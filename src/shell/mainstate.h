// What the start-up driver and the shutdown read and write of the main window: its run-time
// fields (the ones the desktop saves bear their keys' names) and the few things only the
// window itself can do. The Qt main window implements the host; tests install a recorder.
#pragma once

#include <string>

#include "foundation/basetypes.h"

struct TMdiFormFields {
  // Life cycle.
  bool ReadyFlag = false, DeskTopLoaded = false, ProcessMessagesFlag = false, StartupComplete = false,
       StartupAborted = false, ConfigurationCancelled = false, OldModuleReminder = false,
       AdministratorRunNumberPending = false, CopyCDPending = false, AutoLoadPending = false;
  // Geometry.
  int RestoreLeft = 0, RestoreTop = 0, RestoreWidth = 0, RestoreHeight = 0;
  bool DeskTopMaximized = false;
  int LastWidth = 0, LastHeight = 0;
  // Tool bar and windows.
  int IconToolBar = 2, IconSize = 22, ButtonsPerRow = 6;
  bool ShowToolBar = true, ShowHints = true, NewWindowFlg = false, DisplayOptionsIdle = false;
  int WindowMode = 7;
  // Desktop preferences start-up sets.
  std::string DeskTopName;
  bool PowerUser = false, Sockets = false, DebugFlag = false, WordWrap = true, ShowAlternateVersions = true,
       EditorWrapEditorText = true, EditorShowRightMargin = false, CopyRTFMode = true,
       AutomaticPasteIntoWordProcessor = true, SearchBiblesOnly = true, FloatingWindowLookup = true;
  int RunNumber = 0, StandardMenuCaptions = 1, ShortBookNames = 3, EditorRightMargin = 75, EditorTop = 0,
      EditorLeft = 0, EditorWidth = 0, EditorHeight = 0, DictionaryWidth = 0, PendingDictionary = 12;
  int PrintCount = 0;
  std::string SearchText, DefaultRange, SourcePath, DestinationPath, WorkingPath, ControlPath, ControlParm;
  // Modules.
  TStringList NewModules, LoadedDictionaries, SearchModules, PrinterModules, BookMarks, CustomCascade,
      MissingAssociations, ButtonFunctionNames;
  bool ListsCreated = false;
  TInt MapsImageNumber = 0;
  TNotePtr MapsNotePtr = 0;
  bool MapsEnabled = false;
};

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
};

// The one main window; null before it is created and after the shutdown let it go.
extern TMainWindowHost* MdiForm;
