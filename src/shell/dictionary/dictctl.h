// Unit DictCtl's view half: the routines behind TDictionaryViewRoutines (shell/dictionary/dictview.h)
// that show a window of a word list in the host's list box, page it with keys, wheel and
// scroll bar, jump to a typed entry and open the selected item. Both hosts use them: the
// Quick Study panel (without a form) and the View Dictionary window (through
// TDictionaryForm).
//
// The view never keeps the word list across calls on its own: LoadedDictionaries may grow
// (a nested dictionary) or lose the list (the editor), so every routine finds the list again
// by DictionaryKey, and a list that went leaves the view empty.
#pragma once

#include <functional>
#include <string>

#include "shell/dictionary/dictview.h"

// The View Dictionary window as DictionaryExec drives it.
class TDictionaryForm {
 public:
  virtual ~TDictionaryForm() = default;
  virtual void SetOKEnabled(bool on) = 0;
  // DictionariesClick as the program calls it (no sender).
  virtual void DictionariesClick() = 0;
  virtual void FormStack() = 0;
  virtual void HideForm() = 0;
  virtual void ShowFormAgain() = 0;
  virtual void CloseForm() = 0;
};

inline constexpr int kDictionaryHistory = 5;  // the entry box's input history
inline constexpr int kKeyPageUp = 33, kKeyPageDown = 34, kKeyUp = 38, kKeyDown = 40;

class TDictCtl : public TDictionaryViewRoutines {
 public:
  void ShowDictionary(TNoteType& noteType, TNotePtr notePtr, TDictionary& view) override;
  int ShowDictionaryForModule(TNoteType noteType, TNotePtr notePtr, const std::string& abbreviation,
                              TDictionary& view, TInt& noteNumber) override;
  int DictionaryEntryChangeRtn(TNoteType noteType, TNotePtr notePtr, const std::string& text,
                               TDictionary& view) override;
  bool DictionaryItemsKeyDownRtn(TNoteType noteType, TNotePtr notePtr, int key, TDictionary& view) override;
  bool DictionaryMouseWheel(TNoteType noteType, TNotePtr notePtr, TDictionary& view, int delta) override;
  void DictionaryScrollBarChangeRtn(TNoteType noteType, TNotePtr notePtr, TDictionary& view) override;
  void DictionaryScrollBarScrollRtn(TNoteType noteType, TNotePtr notePtr, TDictionary& view, int position,
                                    int scrollCode) override;
  void DictionaryExec(TNoteType noteType, TNotePtr notePtr, TInt& noteNumber, TDictionary& view) override;
  int SetDictionaryWindowSize(int measuredRows, TDictionary& view) override;

  // DictionaryExec with the View Dictionary window (nullptr: the Quick Study panel).
  void DictionaryExecForm(TNoteType noteType, TNotePtr notePtr, TInt& noteNumber, TDictionary& view,
                          TDictionaryForm* form);
  // Fills the visible window from item start with item selection selected.
  void DictionaryLoad(TNoteType noteType, TNotePtr notePtr, int start, TDictionary& view, int selection);
  void SetDictionaryFont(TNoteType noteType, TNotePtr notePtr, TDictionary& view);
  // SkipScrollChange, then the key as a queued call (DictionaryPostedCall).
  void DictionaryScrollBarCommand(TNoteType noteType, TNotePtr notePtr, int key, TDictionary& view);
};

// No item list, or an empty one.
bool DictionaryEmpty(const TDictionary& view);
// The view's word list found again by its DictionaryKey (ItemList then points at it); null
// when it is not loaded.
const TVerseStringList* DictionaryItems(TDictionary& view);
// The entry box's history (input history 5) as the combo box lists it: KeyInit, every
// KeyPop, KeyInit again.
TStringList LoadDictionaryKeyboard();

// How a posted key reaches the items list: the default runs it at once, after the scroll
// routine's own state is set.
std::function<void(std::function<void()>)>& DictionaryPostedCall();

// The routines; InstallDictionaryView makes them the ones DictionaryViewRoutines() answers.
TDictCtl& DictCtlRoutines();
void InstallDictionaryView();
void ResetDictionaryView();
