// What the study dialogs need of the shell beyond the search fields (searchhooks.h): the
// document windows (the active one, iteration, what one shows, its verse list, its box's
// selection, its history, refresh and raising), the openers, synchronised scrolling, the main
// window's flags and settings, what follows a change of the module selection, the input
// histories, the clipboard with the word processor behind it, and the editor as a paste
// target. Declared once here; the shell installs its
// side when the main window exists. The default sees no window, opens nothing, keeps its own
// flags, settings and histories, holds the clipboard in memory and knows no word processor
// and no editor, so the dialogs run in tests and without a main window.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "foundation/basetypes.h"
#include "foundation/vrntypes.h"

using TNoteType = std::uint8_t;

class TMdiChild;  // a document window; opaque here

namespace StudyShell {

// The input history of passage references, of verse-list files and of note export folders.
inline constexpr int kPassageHistory = 3, kVerseListFileHistory = 20, kNoteExportFolderHistory = 22;

// What one document window shows.
struct TChildFacts {
  bool present = false;
  int kind = -1;  // 0 cross references, 1 search, 2 passage, 3 note, 4 image
  TNoteType noteType = 12;
  TNotePtr notePtr = -1;
  TNotePtr versionId = -1;
  TInt currentVerse = 0;
  bool boxEnabled = false;  // its paragraph box is enabled
  bool minimised = false;
};

// The View menu's display items as the copy dialog starts from them.
struct TViewOptions {
  bool Strongs = false, Footnotes = false, Variants = false, ParagraphMode = false;
};

// What the verse copy keeps on the main window for its next use. The first two are desktop
// lines ("CopyIncludeVerseNumbers=Y", "CopyRTFMode=N"); the others last for the run.
struct TCopySettings {
  bool IncludeVerseNumbers = true, RTFMode = true, UserVerseList = false, AlternateVersion = false;
};

class TShell {
 public:
  TShell() { TShell::KeyInit(); }
  virtual ~TShell() = default;

  // ---- document windows ----
  virtual TMdiChild* GetActiveChild() { return nullptr; }
  // Creation order; start with cursor 0; false and nullptr at the end.
  virtual bool GetChild(int& cursor, TMdiChild*& child) {
    child = nullptr;
    return false;
  }
  virtual TChildFacts Facts(TMdiChild* child) { return {}; }
  // The selected text of the window's box (module code page); the selection is cleared.
  virtual std::string TakeSelText(TMdiChild* child) { return {}; }
  virtual void DispNote_PushItem(TMdiChild* child) {}
  // The window shows the module from now on (a passage window also as its text version).
  virtual void PointAt(TMdiChild* child, TNoteType noteType, TNotePtr notePtr) {}
  virtual void FormRefresh(TMdiChild* child, TInt entry) {}
  virtual void ChildBringToFront(TMdiChild* child) {}
  virtual void MdiSync(TMdiChild* child, TInt entry) {}
  // The verse list a window shows (element 0 the count); {0} for none.
  virtual TVerseListArray VerseList(TMdiChild* child) { return {0}; }

  // ---- openers ----
  virtual void TB_Text(TInt verse, TNotePtr version, const TAltVersion& alternates, std::uint8_t displayFlags) {}
  virtual bool TB_Note(const std::string& noteLang, TNoteType noteType, TNotePtr notePtr, TInt entry,
                       const std::string& positionText, bool createdFromDictionary) {
    return false;
  }
  // The editor on a module entry (edit kind 0) or a text file (1); caller is the window or
  // form that asked (nullptr when none, or when it has gone meanwhile).
  virtual void TB_Edit(const void* caller, int editKind, TNoteType noteType, TNotePtr notePtr, TInt entry,
                       const std::string& fileName, TInt line) {}

  // ---- the main window's settings ----
  virtual bool NewWindowFlg() { return newWindow_; }
  virtual void SetNewWindowFlg(bool on) { newWindow_ = on; }
  virtual bool OpenAssociatedResources() { return associated_; }
  virtual void SetOpenAssociatedResources(bool on) { associated_ = on; }
  virtual bool AdvancedShowPassageStyle() { return advanced_; }
  virtual void SetAdvancedShowPassageStyle(bool on) { advanced_ = on; }
  // 5 is the single-window style "Windows=VRNStyle".
  virtual int WindowMode() { return windowMode_; }
  virtual void SetWindowMode(int mode) { windowMode_ = mode; }
  // Pasting into a word processor ("AutomaticPasteIntoWordProcessor=F" turns it off).
  virtual bool AutomaticPasteIntoWordProcessor() { return automaticPaste_; }
  virtual void SetAutomaticPasteIntoWordProcessor(bool on) { automaticPaste_ = on; }
  // The book-name style of references: 3 full names, 1 with "ShortBookNames=Y".
  virtual int ShortBookNames() { return 3; }
  virtual bool WordWrap() { return true; }  // "WordWrap=F" turns it off
  virtual int EditorRightMargin() { return 75; }
  virtual TViewOptions ViewOptions() { return {}; }
  virtual TCopySettings CopySettings() { return copy_; }
  virtual void SetCopySettings(const TCopySettings& settings) { copy_ = settings; }
  // The main window's View > Verse List: the user's verse list (or gVerseList) in a
  // cross-reference window, message 66 when both are empty.
  virtual void ViewVerseList() {}
  // Whether the alternate version can be shown beside the version.
  virtual bool PopAltVrsnCheck(TNotePtr alternate, TNotePtr version) { return alternate != version; }
  // The display font of a code page (gOpt's display font by default).
  virtual void GetFont(TInt codePage, std::string& name, int& size, int& charSet, bool& bold);

  // ---- after a change of the module selection ----
  // Every document window again: a Bible window whose version is no longer selected shows
  // gMainVersion, and the module tabs show when more than one window-tab module is listed.
  virtual void MdiUpdateChildren() {}
  virtual void OptSave() {}
  virtual void CreateNewDesktop() {}
  virtual void QuickStudyUpdateLibraries() {}
  virtual void QuickStudyUpdateDictionaries() {}
  // The main window shows module tabs ("ShowTabs=T").
  virtual bool ShowTabs() { return false; }

  // ---- module folders ----
  // A new notes module's empty note map, folder + name + ".Map" with the radix value, made
  // when missing; its empty note folders removed (the start-up's routine; the default makes none).
  virtual void BldNote(const std::string& name, TInt value, const std::string& folder) {}

  // ---- clipboard (texts in the program's code page) ----
  // Empties the accumulated rich text and the clipboard.
  virtual void ClipClr();
  // ClipClr, then the text as plain text.
  virtual void ClipPutText(const std::string& text);
  // The text behind the clipboard's plain text and two line ends when that is not blank.
  virtual void ClipAppend(const std::string& text);
  // Appends a rich-text fragment to the accumulated document and puts the whole document on
  // the clipboard. An empty fragment does nothing.
  virtual void ClipAppendRTF(const std::string& rtf);
  virtual std::string ClipGetText() { return clipText_; }
  // The accumulated rich-text document of the default clipboard.
  const std::string& ClipRTF() const { return clipRtf_; }
  // Whether the target word processor takes rich text; none does by default.
  virtual bool ClipWPUsesRTF() { return false; }
  // Pastes the clipboard into the running word processor; false when none was reached.
  virtual bool ClipPasteIntoWordProcessor() { return false; }

  // ---- the editor as a paste target ----
  virtual bool IsEditorActive() { return false; }
  // Copied verses go to the editor instead of the clipboard's word processor.
  virtual bool IsEditorClipboardTarget() { return false; }
  // Pastes the clipboard's text into the editor at its caret and empties the clipboard.
  virtual void EditorPasteClipboard() {}
  // One paragraph wrapped to width (indent included) with indent before every line but the
  // first, inserted into lines; false with errorText set when a toggle code is unpaired (the
  // lines are inserted all the same). The default puts the text in as one line.
  virtual bool FormatParagraph(const std::string& text, const std::string& indent, TStringList& lines,
                               std::string& errorText, int width, TNotePtr refVersion);
  // The astronomical calendar's settings (desktop key "AstroCalendarSettings=").
  virtual std::string AstroCalendarSettings() { return astroSettings_; }
  virtual void SetAstroCalendarSettings(const std::string& settings) { astroSettings_ = settings; }

  // ---- the main window's menu items, by name ----
  virtual void SetMenuItemEnabled(const std::string& itemName, bool on);
  virtual bool MenuItemEnabled(const std::string& itemName);

  // ---- input histories (newest first) ----
  virtual TStringList History(int type);
  virtual void KeyInit();
  virtual std::string KeyPop(int type);
  virtual std::string KeyPopWrap(int type);
  virtual void KeyPush(const std::string& text, int type);

 private:
  bool newWindow_ = false, associated_ = false, advanced_ = false, automaticPaste_ = true;
  int windowMode_ = 7;
  TCopySettings copy_;
  std::string clipText_, clipRtf_;
  std::string astroSettings_;
  TStringList history_[27];
  std::map<std::string, bool> menuEnabled_;
  int read_[27];
};

// The installed shell; never null.
TShell& shell();
// nullptr puts the default back (with its flags and histories cleared).
void SetShell(TShell* shell);

}  // namespace StudyShell
