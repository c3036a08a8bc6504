// The window-free half of the main window's menu commands: what the handlers decide and do
// over the window's fields and menu (MdiForm), the document-window manager, the desktop calls
// and the engine, so that tests reach them without widgets. The Qt window supplies the few
// steps only it can take through TCommandWindow.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/basetypes.h"
#include "shell/documents/childwin.h"

class TMainWindowHost;

// The desktop routines the commands call. The default goes to the desktop files
// (shell/desktops/desktopfiles.h); tests install a recorder.
class TDesktopCalls {
 public:
  virtual ~TDesktopCalls() = default;
  virtual std::string GetDeskTopPath(const std::string& name);
  virtual bool FileExists(const std::string& path);
  virtual bool IsReadOnly(const std::string& path);
  // Loads a desktop by title (merge 0 replaces the open windows); false when none was loaded.
  virtual bool LoadDesktop(const std::string& title, int merge);
  virtual void RestoreDefaultDesktop(bool saveFirst);
  virtual bool EnvDeskTopSave(const std::string& path);
  virtual std::string EnvDeskTopDefaults();
};
TDesktopCalls& DesktopCalls();
// nullptr restores the default.
void SetDesktopCalls(TDesktopCalls* calls);

// The steps of the commands that need the window itself. The Qt main window implements it;
// the defaults do nothing (a window-free host).
class TCommandWindow {
 public:
  virtual ~TCommandWindow() = default;
  virtual int MonitorCount() { return 1; }
  // Moves the main window onto the second monitor's work area and lets pending messages run.
  virtual void MoveToSecondMonitor() {}
  virtual void DesktopBeginUpdate() {}
  virtual void DesktopEndUpdate() {}
  virtual void ShowStatusArea(bool) {}
  virtual void LayOutToolBar() {}
  virtual void SetButtons() {}
  virtual void FormResize() {}
  virtual void FormDefaults() {}
  virtual void TileSingleWindow(const void*) {}
  // Draws the whole window anew once the event loop runs on (a command run from a menu's
  // item changes the window while the menu closes).
  virtual void RedrawWhole() {}
};

// Projector mode's desktop suffix: " (" + the item's caption without its access-key "&" + ")".
std::string ProjectorSuffix(const std::string& caption);
// View > Projector Mode: enters the projector desktop, or leaves it for the desktop it was
// entered from (the default desktop when that file has gone).
void ViewProjectorMode(TMainWindowHost& w, TCommandWindow& win, const void* sender);

// The list View > Verse List opens: the user's verse list when it holds verses, else the
// search list, else none.
const TVerseListArray* VerseListToOpen();
// Opens that list in a cross-reference window of the default Bible version, or shows
// message 66.
void ViewVerseList();

// Toggles the display option of command 45 (Strong's), 46 (footnotes) or 47 (variants): the
// bit of gDisplayOptions, the tick, the matching command of every window of kinds 0 to 2,
// then the active window's focus.
void ToggleDisplayOption(TMainWindowHost& w, int value);
// Paragraph mode: the tick, then every passage window whose own mode differs, refreshed.
void ToggleParagraphMode(TMainWindowHost& w);
void ToggleFloatingWindowLookup(TMainWindowHost& w);
void ToggleFloatingWindowWordLookup(TMainWindowHost& w);

// View > Maps && Charts: the maps entry in a note window.
void ViewMaps(TMainWindowHost& w);

// A language code as the Bible stories page may use it: the code when it is one of the
// program's language codes (compared without case, given as the table spells it), else "".
std::string ProgramLanguageCode(const std::string& code, const TStringList& knownCodes);
// The absolute path of the Bible stories index in folder: "Index" + code + ".HTM", else
// "IndexEng.HTM" (names found without case); "" when neither exists.
std::string BibleStoriesPage(const std::string& folder, const std::string& languageCode);
// The program's language codes from its language table (empty when the table is unreadable).
TStringList ProgramLanguageCodes();
// File > Open > Bible Stories, index branch: opens the index page with the desktop's program.
// False when the item is hidden, the folder has no index page, or the opener refused.
bool ViewBibleStoriesIndex(TMainWindowHost& w, const TStringList& knownCodes);

// Cut, Copy and Paste on the active window's text box (the editor's without one: no editor
// in this build).
void EditBoxCommand(TBoxCommand command);
// A command of the active window that needs the audio Bible: message 325 without one.
void AudioCommand(TChildCommand command);
// The active window's pop-up command; nothing without an active window.
void ActiveChildCommand(TChildCommand command);

// Tools > Reset Program. With a sender it asks question 308 first; false when not answered Yes.
bool ToolsResetProgram(const void* sender);

// Help > Submit Error Report: the clipboard text and the page check.
std::string ErrorReportClipText();
// An http or https URL with a host and no blanks or control characters.
bool IsWebPageUrl(const std::string& url);
// Opens the page with the desktop's program; false (logged, why in words) for anything but a
// web page, and when the desktop's program did not open it.
bool OpenWebPage(const std::string& url, std::string& why);

// Window > Close All Windows: saves the desktop unless its file is read-only, closes every
// window, hides the Quick Study panel at the power-user level, takes the default desktop name.
void WindowCloseAllWindows(TMainWindowHost& w);

