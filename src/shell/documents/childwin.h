// How the rest of the shell reaches document windows: iterating them, the active one, the
// openers of each kind of content, and the few commands the main window sends a window.
// The child-window manager binds the real one; until then (and in tests that do not install
// a recorder) the manager sees no window and every opener logs that it opened nothing.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/basetypes.h"
#include "foundation/vrntypes.h"
#include "shell/desktops/desktopwindow.h"

using TNoteType = std::uint8_t;

class TMdiChild;  // a document window; opaque outside the manager

// Pop-up commands of a document window the main window's menu commands run.
enum class TChildCommand : std::uint8_t {
  Next,
  Previous,
  CrossReferences,      // PopMenuXrefs
  EditNote,             // PopMenuEdit
  AnnotateVerse,        // PopMenuAnnotate
  ToggleStrongs,        // the window's own Strong's-number command
  ToggleFootnotes,
  ToggleVariants,
  ReadCurrentVerse,
  StartReadingFromCurrentVerse,
};

// Text-box commands on a window's paragraph box.
enum class TBoxCommand : std::uint8_t { Cut, Copy, Paste, SetFocus };

class TChildWindows {
 public:
  virtual ~TChildWindows() = default;

  // Iteration in creation order: start with cursor 0; false and nullptr at the end.
  virtual int GetChildCount() { return 0; }
  virtual bool GetChild(int& cursor, TMdiChild*& child) {
    child = nullptr;
    return false;
  }
  virtual TMdiChild* MdiCheck(TMdiChild* child) { return nullptr; }
  virtual TMdiChild* GetActiveChild() { return nullptr; }
  // The active child when its display box is enabled and visible.
  virtual TMdiChild* ActiveMdiChildForm() { return nullptr; }
  virtual void MdiCloseAll() {}
  // FormRefresh of every live child whose kind bit (1 << kind) is in the set.
  virtual void MdiRefresh(std::uint8_t kinds) {}

  // What the main window reads and does on one child.
  virtual int ChildKind(TMdiChild* child) { return -1; }
  virtual int ChildId(TMdiChild* child) { return -1; }
  virtual TInt CurrentVerse(TMdiChild* child) { return -1; }
  virtual TNoteType ChildNoteType(TMdiChild* child) { return 12; }
  virtual bool ParagraphMode(TMdiChild* child) { return false; }
  virtual void SetParagraphMode(TMdiChild* child, bool on) {}
  virtual bool IsNormalState(TMdiChild* child) { return true; }
  virtual void ShowNormal(TMdiChild* child) {}
  virtual void BringToFront(TMdiChild* child) {}
  virtual void FormRefresh(TMdiChild* child, TInt entry) {}
  // Projector mode: the window's font and a forgotten remembered position.
  virtual void SetDisplayFont(TMdiChild* child, const std::string& name, int size) {}
  virtual void ResetPosition(TMdiChild* child) {}
  // A wheel turn routed from the main window; true when the window handled it.
  virtual bool FormMouseWheel(TMdiChild* child, int delta) { return false; }
  // The focus routine and the paragraph box's focus with the caller's tag.
  virtual void FocusChild(TMdiChild* child, const std::string& tag) {}
  // Runs a pop-up command when the window has it and its item is enabled; false otherwise.
  virtual bool RunCommand(TMdiChild* child, TChildCommand command) { return false; }
  // false when the box is read-only or (paste) in plain-text mode with no text to paste.
  virtual bool BoxCommand(TMdiChild* child, TBoxCommand command) { return false; }
  // The paragraph box's selection, plain text and caret (0-based, into text), in the module's
  // code page; false when the window has no box.
  virtual bool BoxText(TMdiChild* child, std::string& selected, std::string& text, int& caret) { return false; }
  virtual TNotePtr ChildNotePtr(TMdiChild* child) { return 0; }
  // The preferences every window takes from the main window: its hints shown or not (also
  // on its scroll bar), its pop-up menu's power-user items set again, its tabs' multi-line
  // flag and its word wrap.
  virtual void ApplyPreferences(TMdiChild* child, bool showHints, bool multiLineTabs, bool wordWrap) {}
  // The window's tab strip shown or hidden as the main window's ShowTabs says, its controls
  // laid out for it.
  virtual void ShowTabs(TMdiChild* child) {}

  // Desktops: what a window saves (false: the window keeps nothing), and a window made from
  // a saved block (MdiMake, its flags, topic stack and rectangle, then FormInit); null when
  // no window could be made.
  virtual bool ChildDesktopState(TMdiChild* child, TDesktopWindow& state) { return false; }
  virtual TMdiChild* MdiMakeFromDesktop(const TDesktopWindow& state) { return nullptr; }

  // Openers. Each returns after logging when no window could be made.
  virtual void TB_Text(TInt verse, TNotePtr version, const TAltVersion& alternates, std::uint8_t displayFlags);
  virtual void TB_Xref(const TVerseListArray& verses, TNotePtr version, TInt verse, std::uint8_t displayFlags,
                       const TAltVersion& alternates, bool tskXrefs, bool createdFromDictionary);
  virtual void TB_Srch(TNoteType noteType, TNotePtr notePtr, std::uint8_t displayFlags, bool useAlternates);
  virtual bool TB_Note(const std::string& noteLang, TNoteType noteType, TNotePtr notePtr, TInt entry,
                       const std::string& positionText, bool createdFromDictionary);
  virtual void TB_Image(const std::string& noteLang, TNotePtr notePtr, TInt imageNumber, TNoteType noteTypeImage,
                        TNotePtr notePtrImage, bool createdFromDictionary);
  // The editor with one file (kind 0 a module entry, 1 a text file).
  virtual void TB_Edit(int editKind, TNoteType noteType, TNotePtr notePtr, TInt entry, const std::string& fileName,
                       int openMode = 0);
};

// The manager in use; never null.
TChildWindows& ChildWindows();
// Installs a manager (the child windows' own, or a test recorder); nullptr restores the one
// that sees no window.
void SetChildWindows(TChildWindows* windows);
// Whether a manager other than the one that sees no window is installed.
bool ChildWindowsInstalled();
