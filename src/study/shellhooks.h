// What the study dialogs need of the shell beyond the search fields (searchhooks.h): the
// document windows (the active one, iteration, what one shows, its box's selection, its
// history, refresh and raising), the openers, synchronised scrolling, the main window's
// flags and the input histories. Declared once here; the shell installs its side when the
// main window exists. The default sees no window, opens nothing and keeps its own flags and
// histories, so the dialogs run in tests and without a main window.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "foundation/basetypes.h"
#include "foundation/vrntypes.h"

using TNoteType = std::uint8_t;

class TMdiChild;  // a document window; opaque here

namespace StudyShell {

// The input history of passage references.
inline constexpr int kPassageHistory = 3;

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
  bool newWindow_ = false, associated_ = false, advanced_ = false;
  int windowMode_ = 7;
  TStringList history_[27];
  std::map<std::string, bool> menuEnabled_;
  int read_[27];
};

// The installed shell; never null.
TShell& shell();
// nullptr puts the default back (with its flags and histories cleared).
void SetShell(TShell* shell);

}  // namespace StudyShell
