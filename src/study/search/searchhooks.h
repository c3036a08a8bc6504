// What the search dialog, the word wheel and the range dialog need of the shell: the main
// window's search settings, the input histories, the active window's box, the Quick Study
// entry, the status line, the range resolution and the search-result windows. The default
// keeps its own settings and histories, sees no window and opens nothing (tests and the
// layers below the shell); the shell installs its own when the window exists.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/basetypes.h"

using TNoteType = std::uint8_t;

namespace Srch {

// Input histories the dialogs use.
inline constexpr int kSearchHistory = 0, kRangeHistory = 4;

// The main window's fields of the search dialog.
struct TSearchSettings {
  bool NewWindowFlg = false;
  std::string SearchText;          // in the module's character set, as the engine gets it
  std::string DefaultRange;        // in the module's character set
  std::string SearchRangeDisplay;  // as the user sees it
  TInt SearchRangeFirst = 0, SearchRangeLast = 0;
  bool SearchUserList = false, SearchBiblesOnly = true, SearchForWords = false, SearchMultipleDatabases = false,
       ShowAlternateVersions = true;
  TStringList SearchModules;
  bool ShortBookNames = false;  // "ShortBookNames=Y"
  bool ParagraphMode = false;
};

// What a display box offers the search text pick-up.
struct TSearchBoxFacts {
  bool present = false;
  std::string selected;     // the selected text
  std::string text;         // the box's plain text (for the word at the caret)
  int caret = 0;            // 0-based offset into text
  bool leftButton = false;  // the caret was placed with the left mouse button
  int kind = 2;             // window kind (above 3: an image window)
  TNoteType noteType = 5;
  TNotePtr notePtr = 0;
};

class TSearchShell {
 public:
  virtual ~TSearchShell() = default;
  virtual TSearchSettings& Settings() { return own_; }
  // The shell copies its fields in when a dialog starts, and back whenever the dialog has
  // changed them (before a search runs, a result opens and at the end).
  virtual void BeginDialog() {}
  virtual void EndDialog() {}
  virtual void SetNewWindowFlg(bool on) { Settings().NewWindowFlg = on; }
  // Resolves the range text for a version (falling back to the version's default range) and
  // fills DefaultRange, SearchRangeDisplay, SearchRangeFirst/Last and the engine's range.
  virtual void SetRng(TNotePtr version, const std::string& rangeText);

  // Input histories, newest first.
  virtual TStringList History(int type);
  virtual void KeyPush(const std::string& text, int type);
  virtual std::string KeyPop(int type);
  virtual std::string KeyPopWrap(int type);
  virtual void KeyInit();

  virtual TSearchBoxFacts ActiveChildBox() { return {}; }
  // The editor's box; none until there is an editor.
  virtual TSearchBoxFacts EditorBox() { return {}; }
  virtual std::string QuickStudyText() { return {}; }
  virtual void StatusUpDt() {}

  // An open, not minimised search-result or cross-reference window of a Bible version.
  virtual bool FindSearchWindow() { return false; }
  // Pushes that window's content onto its history and shows gVerseList in it as a search
  // result, then brings it to the front.
  virtual void ReuseSearchWindow(TNoteType noteType, TNotePtr notePtr, bool alternates) {}
  // A new search-result window of gVerseList.
  virtual void TB_Srch(TNoteType noteType, TNotePtr notePtr, std::uint8_t displayFlags, bool alternates) {}

 private:
  TSearchSettings own_;
  TStringList history_[27];
  std::size_t read_[27] = {};
};

// The installed shell; never null.
TSearchShell& searchShell();
// nullptr puts the default back (and empties its settings and histories).
void SetSearchShell(TSearchShell* shell);

}  // namespace Srch
