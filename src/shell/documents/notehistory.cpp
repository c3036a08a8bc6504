#include "shell/documents/notehistory.h"

#include <algorithm>

#include "engine/links/sysdict.h"

TNoteHistory::TNoteHistory(TMdiChildFields& f, TCompositeTest composite)
    : f_(f), composite_(composite ? std::move(composite) : TCompositeTest(IsCompositeDictionaryEntry)) {}

int TNoteHistory::FindItem() const {
  for (std::size_t i = 0; i < f_.NoteStack.size(); ++i) {
    const TState& s = f_.NoteStack[i];
    if (s.CaptionText == f_.CaptionText && s.FormId == f_.FormId && s.NoteLang == f_.NoteLang &&
        s.NoteType == f_.NoteType && s.NoteNmbr == f_.NoteNmbr && s.NotePtr == f_.NotePtr)
      return static_cast<int>(i);
  }
  return -1;
}

bool TNoteHistory::PushItem(TInt firstLineOffset) {
  if (composite_(f_.NoteType, f_.NotePtr, f_.NoteNmbr)) return false;
  int at = FindItem();
  if (at >= 0 && at == static_cast<int>(f_.NoteStack.size()) - 1) return false;
  for (; at >= 0; at = FindItem()) DeleteItem(at);
  if (static_cast<int>(f_.NoteStack.size()) >= Capacity(f_.FormId)) DeleteItem(0);
  TState s;
  s.CaptionText = f_.CaptionText;
  s.FormId = f_.FormId;
  s.NoteLang = f_.NoteLang;
  s.NoteType = f_.NoteType;
  s.NotePtr = f_.NotePtr;
  s.NoteNmbr = f_.NoteNmbr;
  s.LinePosition = firstLineOffset;
  s.SrchIndexLow = f_.SrchIndexLow;
  s.SrchIndexHigh = f_.SrchIndexHigh;
  s.SrchIndexPtr = f_.SrchIndexPtr;
  s.SearchText = f_.SearchText;
  s.CreatedFromDictionary = f_.CreatedFromDictionary ? 1 : 0;
  s.VerseList = f_.VerseList;
  s.VersionId = f_.VersionId;
  s.AltVersions = f_.AltVersions;
  f_.NoteStack.push_back(std::move(s));
  return true;
}

bool TNoteHistory::PopItem(TPoppedState& out) {
  if (f_.NoteStack.empty()) return false;
  TState s = std::move(f_.NoteStack.back());
  f_.NoteStack.pop_back();
  f_.FormId = static_cast<TFormId>(s.FormId);
  f_.CreatedFromDictionary = s.CreatedFromDictionary != 0;
  f_.VerseList = std::move(s.VerseList);
  f_.SrchIndexLow = s.SrchIndexLow;
  f_.SrchIndexHigh = s.SrchIndexHigh;
  f_.SrchIndexPtr = s.SrchIndexPtr;
  f_.SearchText = std::move(s.SearchText);
  f_.CaptionText = std::move(s.CaptionText);
  f_.VersionId = s.VersionId;
  f_.AltVersions = std::move(s.AltVersions);
  out = TPoppedState{};
  out.NoteLang = std::move(s.NoteLang);
  out.NoteType = s.NoteType;
  out.CaretOffset = s.LinePosition;
  out.NoteNmbr = s.NoteNmbr;
  out.NotePtr = s.NotePtr;
  if (f_.FormId == ctXRF || f_.FormId == ctSCH) {
    out.ListScroll = true;
    out.ScrollMax = std::max<TInt>(1, f_.VerseList.empty() ? 0 : f_.VerseList[0]);
    out.ScrollPos = f_.SrchIndexPtr;
  }
  return true;
}

void TNoteHistory::DeleteItem(int index) {
  if (index < 0 || index >= static_cast<int>(f_.NoteStack.size())) return;
  f_.NoteStack.erase(f_.NoteStack.begin() + index);
}
