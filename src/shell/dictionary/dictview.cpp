#include "shell/dictionary/dictview.h"

void TDictionaryViewRoutines::ShowDictionary(TNoteType&, TNotePtr, TDictionary& view) {
  view.ModulesBox.Items.clear();
  view.ModulesBox.ItemIndex = -1;
}
int TDictionaryViewRoutines::ShowDictionaryForModule(TNoteType, TNotePtr, const std::string&, TDictionary&, TInt&) {
  return -1;
}
int TDictionaryViewRoutines::DictionaryEntryChangeRtn(TNoteType, TNotePtr, const std::string&, TDictionary&) {
  return -1;
}
bool TDictionaryViewRoutines::DictionaryItemsKeyDownRtn(TNoteType, TNotePtr, int, TDictionary&) { return false; }
bool TDictionaryViewRoutines::DictionaryMouseWheel(TNoteType, TNotePtr, TDictionary&, int) { return false; }
void TDictionaryViewRoutines::DictionaryScrollBarChangeRtn(TNoteType, TNotePtr, TDictionary&) {}
void TDictionaryViewRoutines::DictionaryScrollBarScrollRtn(TNoteType, TNotePtr, TDictionary&, int, int) {}
void TDictionaryViewRoutines::DictionaryExec(TNoteType, TNotePtr, TInt&, TDictionary&) {}
int TDictionaryViewRoutines::SetDictionaryWindowSize(int measuredRows, TDictionary&) { return measuredRows; }

namespace {
TDictionaryViewRoutines& NothingShown() {
  static TDictionaryViewRoutines routines;
  return routines;
}
TDictionaryViewRoutines* gRoutines = nullptr;
}  // namespace

TDictionaryViewRoutines& DictionaryViewRoutines() { return gRoutines ? *gRoutines : NothingShown(); }
void SetDictionaryViewRoutines(TDictionaryViewRoutines* routines) { gRoutines = routines; }
