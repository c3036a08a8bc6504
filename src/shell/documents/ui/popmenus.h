// The document windows' pop-up menus on the windows themselves: the menu set up for the
// window's kind and module (PopMenuSetup, which applies PopView of shell/documents/poprtns.h and fills
// the five run-time sub-menus into the window's grow-only item arrays), opening it from the
// mouse and the keyboard, and one handler per item. Installed into the child-window displays
// (ChildDisplays().PopMenuSetup), so every window the manager makes gets it.
#pragma once

#include <Qt>

#include "foundation/basetypes.h"
#include "shell/documents/childwin.h"

class QAction;
class QMenu;
class TMdiChild;

// The window's item arrays, as TMdiChild::ItemArrays holds them.
enum TPopArray : int { paBookMarks = 0, paNotes = 1, paVersions = 2, paWindowList = 3, paAltVersions = 4 };

// The audio Bible and lexicon the reading items use: the default is unit Audio; tests
// install their own. A false ReadVerse ends Start Reading.
class TPopAudio {
 public:
  virtual ~TPopAudio() = default;
  virtual bool AudioBibleEnabled();
  virtual bool AudioLexiconEnabled();
  virtual bool ReadVerse(TNotePtr version, TInt verse, TInt& audioPos);
  virtual bool PronounceWord(unsigned char noteType, TInt entry);
};
TPopAudio*& PopAudio();
void ResetPopAudio();

void InstallPopMenus();
void RemovePopMenus();

void PopMenuSetup(TMdiChild& child);
// Property of an item that is hidden but enabled (Qt disables a hidden action): its short cut
// still acts.
inline constexpr char kEnabledHidden[] = "vrnEnabledHidden";
// PopView: the items for the view (0 to 5 for A to F) and the sub-menus.
void PopView(TMdiChild& child, int column);
// The menu about to open: set up at the entry under the caret, Append (RTF) only without a
// selection.
void PopupPopup(TMdiChild& child);
// Opens the menu at the cursor for F10 with exactly Shift or the context-menu key; key
// becomes 0 when taken.
bool PopShiftF10(QMenu& menu, int& key, Qt::KeyboardModifiers shift);
// Every window set up again after modules changed.
void PopMenuRefresh();

// Runs an item's handler; sender null is a program call (a tab, synchronisation, the main
// window's menu). False when the item has no handler.
bool PopMenuClick(TMdiChild& child, const char* itemName, QAction* sender);
// A main-window command on the window (a program call, no sender) when its item is shown;
// false otherwise.
bool PopMenuRunCommand(TMdiChild& child, TChildCommand command);
// The next module of the type after the current one for the carousel; the current one when
// no other qualifies.
int RotateUpdate(unsigned char noteType, int current, int entry);
void RotateVersion(TMdiChild& child);
void RotateNoteSet(TMdiChild& child);
void RotateVersionNoteSet(TMdiChild& child);
