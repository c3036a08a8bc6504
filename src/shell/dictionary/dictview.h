// The dictionary view: a window of a dictionary's word list in an ordinary list box, with a
// scroll bar over the whole list, an entry box that jumps to the typed word and a list of
// dictionaries to choose from. Its state is TDictionary, a plain record the host's controls
// show (the Quick Study panel pushes it to its widgets after every call); its routines come
// through TDictionaryViewRoutines.
//
// The routines in use until the dictionary view is bound show nothing: no dictionary to
// choose, every look-up -1, no key or wheel handled, nothing opened.
#pragma once

#include <cstdint>
#include <string>

#include "engine/links/library.h"
#include "engine/notes/stringlist.h"
#include "foundation/basetypes.h"

using TNoteType = std::uint8_t;

// The list box of the visible window of items: its rows and the selected row (-1 none).
struct TDictionaryItemsBox {
  TStringList Items;
  int ItemIndex = -1;
};

// The vertical scroll bar over the whole list.
struct TDictionaryScrollBar {
  int Max = 0, Position = 0;
};

struct TDictionary {
  // The item list of the shown word list; owned by LoadedDictionaries, never by the view.
  const TVerseStringList* ItemList = nullptr;
  TInt CurrentItem = 0;
  std::string DictionaryKey;
  bool IsSorted = false;
  std::uint8_t DictionaryKind = 0;  // 0 plain, 1 Greek, 2 Hebrew
  TInt WindowTop = 0, WindowSize = 0;
  bool SkipScrollChange = false, ScrollBusy = false;
  TInt ScrollPos = 0;
  // The host's copy of ItemList with the texts cut before " @@ ".
  TVerseStringList DisplayList;
  // What the host's controls show.
  TLibraryModulesBox ModulesBox;  // lines "ABR - title"
  std::string EntryText;
  TDictionaryItemsBox ItemsBox;
  TDictionaryScrollBar ScrollBar;
  std::string FontName;  // of the items list
  // The list (its key) said to be unreadable: said once while the view lives.
  std::string UnreadableSaid;
};

// Scroll codes of the scroll bar's scroll event.
inline constexpr int kScrollPageUp = 2, kScrollPageDown = 3, kScrollThumbPosition = 4, kScrollEnd = 8;

class TDictionaryViewRoutines {
 public:
  virtual ~TDictionaryViewRoutines() = default;
  // Fills ModulesBox with the dictionaries (note type 12: every selected dictionary, the
  // type becoming 2) and selects the line of the note pointer.
  virtual void ShowDictionary(TNoteType& noteType, TNotePtr notePtr, TDictionary& view);
  // Loads and shows the word list; the index in LoadedDictionaries, or -1.
  virtual int ShowDictionaryForModule(TNoteType noteType, TNotePtr notePtr, const std::string& abbreviation,
                                      TDictionary& view, TInt& noteNumber);
  // The item found for the text (the window then shows it at its top), -1 when none.
  virtual int DictionaryEntryChangeRtn(TNoteType noteType, TNotePtr notePtr, const std::string& text,
                                       TDictionary& view);
  // Page Up, Page Down, Up and Down move the window and the selection; true when the key
  // (a virtual key code) was consumed.
  virtual bool DictionaryItemsKeyDownRtn(TNoteType noteType, TNotePtr notePtr, int key, TDictionary& view);
  // true when the wheel turn was handled.
  virtual bool DictionaryMouseWheel(TNoteType noteType, TNotePtr notePtr, TDictionary& view, int delta);
  virtual void DictionaryScrollBarChangeRtn(TNoteType noteType, TNotePtr notePtr, TDictionary& view);
  virtual void DictionaryScrollBarScrollRtn(TNoteType noteType, TNotePtr notePtr, TDictionary& view, int position,
                                            int scrollCode);
  // Opens the selected entry; the Quick Study panel calls it without a form.
  virtual void DictionaryExec(TNoteType noteType, TNotePtr notePtr, TInt& noteNumber, TDictionary& view);
  // The rows per page of the items list, from the rows the host measured in its list box.
  virtual int SetDictionaryWindowSize(int measuredRows, TDictionary& view);
};

// The routines in use; never null.
TDictionaryViewRoutines& DictionaryViewRoutines();
// Installs routines (the dictionary view's own, or a test's); nullptr puts the ones that show
// nothing back.
void SetDictionaryViewRoutines(TDictionaryViewRoutines* routines);
