// A document window's history (its topic stack): the states Escape walks back through. Every
// window kind keeps one; the openers push the old state before they reuse a window. The
// class works on the window's fields only, so the Qt side passes in what it reads off the box
// (the offset of the first visible line) and applies what a pop hands back (the list scroll
// bar).
#pragma once

#include <functional>
#include <string>

#include "shell/documents/mdichildfields.h"

// What a pop gives back besides the fields it writes into the window.
struct TPoppedState {
  std::string NoteLang;
  TNoteType NoteType = 12;
  TInt CaretOffset = 0;
  TInt NoteNmbr = 0;
  TNotePtr NotePtr = 0;
  // List windows (kinds 0 and 1): the scroll bar runs from 1 to ScrollMax, at ScrollPos.
  bool ListScroll = false;
  TInt ScrollMax = 1, ScrollPos = 1;
};

class TNoteHistory {
 public:
  // The composite dictionary entry (the selection entry of the system dictionary) is never
  // pushed: it is rebuilt for every look-up, so going back to it would show another entry.
  using TCompositeTest = std::function<bool(TNoteType, TNotePtr, TInt)>;

  static constexpr int kSearchCapacity = 50, kOtherCapacity = 10;

  explicit TNoteHistory(TMdiChildFields& f, TCompositeTest composite = {});

  // The most entries a window of the kind keeps.
  static int Capacity(TFormId kind) { return kind == ctSCH ? kSearchCapacity : kOtherCapacity; }

  // The index of the oldest entry with the window's caption, kind, note language, note
  // type, number and pointer; -1 when there is none.
  int FindItem() const;
  // Pushes the window's state with the first visible line at that offset; false when nothing
  // was pushed (the composite entry, or the same state already on top). Equal older entries
  // go, and the oldest entry makes room when the stack is full.
  bool PushItem(TInt firstLineOffset);
  // Pops the top entry into the window (kind, created-from-dictionary flag, verse list, search
  // fields and text, caption, version, alternate versions) and into `out`; false when empty.
  bool PopItem(TPoppedState& out);
  // Removes one entry; an index outside the stack does nothing.
  void DeleteItem(int index);

 private:
  TMdiChildFields& f_;
  TCompositeTest composite_;
};
