// Unit SetNotes: the rules of Library > Selection Preferences apart from its widgets. One tab
// per kind of module (the kinds the catalogue holds): which modules are selected (the flag
// SelectItem answers), the default module of the kind, the alternate Bible versions and the
// modules shown as window tabs. Every tab change saves the tab left, so Exit, OK and Escape
// all keep the choices of every tab visited.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/basetypes.h"

using TNoteType = std::uint8_t;

namespace SetNotes {

inline constexpr int kKinds = 9;
enum TKind : int {
  kVersions = 0,
  kAlternate = 1,
  kNotes = 2,
  kTopicsBooks = 3,
  kLibrary = 4,
  kDictionaries = 5,
  kGreek = 6,
  kHebrew = 7,
  kTabSelect = 8
};
inline constexpr int kCaptionMessage = 209, kHelpTopic = 79, kCombinedWarning = 328;
inline constexpr const char* kAnnotationModule = "SysMrk";

// One row of the kinds table.
struct TKindRow {
  TNoteType noteType;
  std::uint32_t codeSet;  // bit 1 << module code
  int message;            // the tab's texts
  int selectMessage;      // the multiple-selection dialog's caption
  bool defaultList;       // the default list is shown
};
const TKindRow& KindRow(int kind);

// An item of the module list.
struct TItem {
  std::string text;  // "abbreviation - title" (with " <date>")
  bool checked = false;
};

class TSelectNotesModel {
 public:
  std::array<bool, kKinds> TabPresent{};
  TNoteType TabNoteType = 5;
  std::uint32_t TabCodeSet = 0;
  int TabMessage = 0, TabSelectMessage = 0;
  int PreviousTab = -1;  // the tab whose choices are still to be saved

  // NtsList and DefaultNoteSet.
  std::vector<TItem> Nts;
  int NtsCurrent = -1;
  std::vector<std::string> Defaults;
  int DefaultSelected = -1;
  bool DefaultShown = true;

  // Texts.
  std::string Caption, NtsPrompt, DefaultNoteSetLab, CmdSelectItems, CmdSelectAll, CmdClearAll;
  std::vector<std::string> TabCaptions;  // of the present kinds, in order

  // FormShow: the kinds present, the texts, the Versions tab loaded.
  void FormShow();
  int TabCount() const;
  // The kind of tab n (-1 outside), and the tab of a kind (0 when it is not present).
  int Map2TabIndex(int tab) const;
  int Map2IndexTab(int kind) const;
  int CurrentKind() const { return Map2TabIndex(PreviousTab); }
  // SelectItemChange: the tab left is saved, the new one loaded.
  void SelectItemChange(int tab);
  void LoadForm(TNoteType noteType, std::uint32_t codeSet, TNotePtr defaultPtr, int message);
  // A click or the space bar: checking also lists the module as a window tab.
  void Toggle(int row);
  void SetChecked(int row, bool on);
  // Select All and Clear All.
  void CheckAll(bool on);
  // SetDefaults of the tab in PreviousTab.
  void SetDefaults();
  // Exit, OK and Escape: the current tab saved, then the windows follow (the dictionary and
  // the desktop after the dialog is gone: the caller runs Finish).
  void CmdExitClick();
  static void Finish();

  bool ExitEnabled() const { return !Nts.empty() || !Defaults.empty(); }
  bool ListEnabled() const { return !Nts.empty(); }

  // The module of an item: its first token.
  static std::string ModuleOf(const std::string& item);
};

}  // namespace SetNotes
