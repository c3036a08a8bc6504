#include "shell/dictionary/dictctl.h"

#include <algorithm>
#include <cstdlib>

#include "engine/catalogue/biblectl.h"
#include "engine/links/dictionary.h"
#include "engine/links/media.h"
#include "engine/links/modresources.h"
#include "engine/search/callsearch.h"
#include "engine/text/engstrings.h"
#include "foundation/common.h"
#include "foundation/files/linktarget.h"
#include "foundation/system/shellrtns.h"
#include "foundation/text/tools.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "shell/documents/childwin.h"
#include "shell/mainwindow/keyrtns.h"

namespace {

const std::string kCut = " @@ ";

int LoadedIndex(const std::string& key) {
  if (LoadedDictionaries == nullptr || key.empty()) return -1;
  for (std::size_t i = 0; i < LoadedDictionaries->size(); ++i)
    if ((*LoadedDictionaries)[i].Line.compare(0, key.size(), key) == 0) return static_cast<int>(i);
  return -1;
}

int Count(const TDictionary& view) { return view.DisplayList.Count(); }

// Whether the module's note is a word list: already loaded, or its first line an "$Index"
// header. Any note loads as a list, so a plain topic entry must not be tried as one.
bool IsWordListNote(const std::string& abbreviation, TNoteType noteType, TNotePtr notePtr, TInt entry) {
  if (LoadDictionary(abbreviation, entry, true, true) >= 0) return true;
  TDictionaryNoteSource& source = DictionaryNoteSource();
  if (!source.NoteOpen || !source.NoteGet || !source.NoteOpen(noteType, notePtr, entry)) return false;
  std::string first;
  const bool read = source.NoteGet(first, true);
  if (source.NoteCls) source.NoteCls();
  return read && IsDictionary(first);
}

}  // namespace

bool DictionaryEmpty(const TDictionary& view) { return view.ItemList == nullptr || view.ItemList->Empty(); }

const TVerseStringList* DictionaryItems(TDictionary& view) {
  const int index = LoadedIndex(view.DictionaryKey);
  view.ItemList = index < 0 ? nullptr : &(*LoadedDictionaries)[static_cast<std::size_t>(index)].Items;
  if (view.ItemList == nullptr && !view.DisplayList.Empty()) {
    // The list was unloaded under the view: show nothing rather than a stale copy.
    view.DisplayList.Clear();
    view.ItemsBox.Items.clear();
    view.ItemsBox.ItemIndex = -1;
    view.ScrollBar = {};
    view.WindowTop = view.CurrentItem = view.ScrollPos = 0;
  }
  return view.ItemList;
}

TStringList LoadDictionaryKeyboard() {
  TStringList lines;
  KeyInit();
  for (std::string s = KeyPop(kDictionaryHistory); !s.empty(); s = KeyPop(kDictionaryHistory)) lines.push_back(s);
  KeyInit();
  return lines;
}

std::function<void(std::function<void()>)>& DictionaryPostedCall() {
  static std::function<void(std::function<void()>)> post = [](std::function<void()> call) { call(); };
  return post;
}

void TDictCtl::ShowDictionary(TNoteType& noteType, TNotePtr notePtr, TDictionary& view) {
  view.ModulesBox.Items.clear();
  view.ModulesBox.ItemIndex = -1;
  if (gBibleCtl == nullptr) return;
  if (noteType != 12) {
    const std::string line = gBibleCtl->Title(noteType, notePtr);
    if (line.empty()) return;
    view.ModulesBox.Items.push_back(line);
    view.ModulesBox.ItemIndex = 0;
    return;
  }
  noteType = 2;
  for (TNotePtr p = 0;; ++p) {
    if (!gBibleCtl->FindModuleType(2, p)) break;
    const bool dictionary = gBibleCtl->GetModuleSelected() && gBibleCtl->GetModuleCode() == 8;
    gBibleCtl->EndAccess();
    if (!dictionary) continue;
    view.ModulesBox.Items.push_back(gBibleCtl->Title(2, p));
    if (p == notePtr) view.ModulesBox.ItemIndex = static_cast<int>(view.ModulesBox.Items.size()) - 1;
  }
  gBibleCtl->EndAccess();
  if (view.ModulesBox.Items.size() == 1) view.ModulesBox.ItemIndex = 0;
}

int TDictCtl::ShowDictionaryForModule(TNoteType noteType, TNotePtr notePtr, const std::string& abbreviation,
                                      TDictionary& view, TInt& noteNumber) {
  if (gBibleCtl == nullptr || !gBibleCtl->FindActiveModule(abbreviation)) {
    if (gBibleCtl) gBibleCtl->EndAccess();
    return -1;
  }
  if (noteNumber == -1) noteNumber = gBibleCtl->GetModuleNoteIndex();
  const TNoteType listType = gBibleCtl->GetModuleNoteType();
  const TNotePtr listPtr = gBibleCtl->GetModuleNotePtr();
  gBibleCtl->EndAccess();
  view.DictionaryKey = BuildKey(abbreviation, noteNumber);

  const int index = LoadDictionary(abbreviation, noteNumber, true, false);
  if (index < 0) {
    // A list whose text cannot be read is said, not shown as an empty list: once, though the
    // form asks for it on its list's selection and again when it is shown.
    if (DictionaryNoteSource().Unreadable && view.UnreadableSaid != view.DictionaryKey) {
      view.UnreadableSaid = view.DictionaryKey;
      DictionaryNoteSource().Unreadable(listType, listPtr, noteNumber);
    }
    DictionaryItems(view);
    return index;
  }
  const TLoadedDictionary& loaded = (*LoadedDictionaries)[static_cast<std::size_t>(index)];
  view.ItemList = &loaded.Items;
  view.DisplayList = loaded.Items;
  if (view.DisplayList.Text().find(kCut) != std::string::npos)
    for (int i = 0; i < view.DisplayList.Count(); ++i) {
      const std::size_t at = view.DisplayList[i].find(kCut);
      if (at != std::string::npos) view.DisplayList[i].erase(at);
    }
  DictionaryLoad(noteType, notePtr, 0, view, 0);
  view.IsSorted = loaded.Line.find(" \\$") != std::string::npos;
  view.DictionaryKind = SetDictionaryType(index);
  view.ItemsBox.ItemIndex = -1;
  DictionaryEntryChangeRtn(noteType, notePtr, view.EntryText, view);
  return index;
}

void TDictCtl::DictionaryLoad(TNoteType noteType, TNotePtr notePtr, int start, TDictionary& view, int selection) {
  const int n = Count(view);
  view.ItemsBox.Items.clear();
  const int last = std::min(start + view.WindowSize, n - 1);
  for (int i = std::max(start, 0); i <= last; ++i) view.ItemsBox.Items.push_back(view.DisplayList[i]);
  view.WindowTop = start;
  const int row = selection - start;
  view.ItemsBox.ItemIndex = row >= 0 && row < static_cast<int>(view.ItemsBox.Items.size()) ? row : -1;
  view.CurrentItem = selection;
  SetDictionaryFont(noteType, notePtr, view);
  view.ScrollBar.Max = std::max(n - 1, 0);
  // The change event the position causes then finds nothing to do.
  view.ScrollPos = selection;
  view.ScrollBar.Position = selection;
}

void TDictCtl::SetDictionaryFont(TNoteType noteType, TNotePtr notePtr, TDictionary& view) {
  TEngineFont font;
  SetFontForControl(noteType, notePtr, font);
  view.FontName = font.Name;
  if (view.DictionaryKind == 1) view.FontName = "VRNGrk";
  if (view.DictionaryKind == 2) view.FontName = "VRNHeb";
}

int TDictCtl::SetDictionaryWindowSize(int measuredRows, TDictionary&) { return std::max(measuredRows, 1); }

int TDictCtl::DictionaryEntryChangeRtn(TNoteType noteType, TNotePtr notePtr, const std::string& text,
                                       TDictionary& view) {
  if (notePtr == -1 || DictionaryItems(view) == nullptr) return -1;
  int found = -1;
  if (view.IsSorted) {
    const int r = LocateString(noteType, notePtr, view.DisplayList.Strings(), text);
    found = r == -1 ? -1 : std::abs(r);
  } else {
    const std::string wanted = Lower(noteType, notePtr, text);
    for (int i = 0; i < Count(view) && found < 0; ++i)
      if (Lower(noteType, notePtr, view.DisplayList[i]).find(wanted) != std::string::npos) found = i;
  }
  if (found >= Count(view)) found = Count(view) - 1;
  if (found >= 0) DictionaryLoad(noteType, notePtr, found, view, found);
  return found;
}

bool TDictCtl::DictionaryItemsKeyDownRtn(TNoteType noteType, TNotePtr notePtr, int key, TDictionary& view) {
  if (DictionaryItems(view) == nullptr || DictionaryEmpty(view) || Count(view) == 0) return false;
  const int n = Count(view);
  int p = view.ItemsBox.ItemIndex + view.WindowTop;
  int& top = view.WindowTop;
  switch (key) {
    case kKeyPageUp:
      p = std::max(p - view.WindowSize, 0);
      top = std::max(top - view.WindowSize, 0);
      break;
    case kKeyPageDown:
      p = std::min(p + view.WindowSize, n - 1);
      top = std::min(top + view.WindowSize, n - 1);
      break;
    case kKeyUp:
      p = std::max(p - 1, 0);
      top = std::max(top - 1, 0);
      break;
    case kKeyDown:
      p = std::min(p + 1, n - 1);
      top = std::min(top + 1, n - 1);
      break;
    default:
      return false;
  }
  DictionaryLoad(noteType, notePtr, top, view, p);
  return true;
}

bool TDictCtl::DictionaryMouseWheel(TNoteType noteType, TNotePtr notePtr, TDictionary& view, int delta) {
  DictionaryItemsKeyDownRtn(noteType, notePtr, delta < 1 ? kKeyDown : kKeyUp, view);
  return true;
}

void TDictCtl::DictionaryScrollBarCommand(TNoteType noteType, TNotePtr notePtr, int key, TDictionary& view) {
  view.SkipScrollChange = true;
  DictionaryPostedCall()([this, noteType, notePtr, key, &view] {
    DictionaryItemsKeyDownRtn(noteType, notePtr, key, view);
  });
}

void TDictCtl::DictionaryScrollBarScrollRtn(TNoteType noteType, TNotePtr notePtr, TDictionary& view, int position,
                                            int scrollCode) {
  if (view.ScrollBusy) return;
  switch (scrollCode) {
    case kScrollPageUp:
      DictionaryScrollBarCommand(noteType, notePtr, kKeyPageUp, view);
      break;
    case kScrollPageDown:
      DictionaryScrollBarCommand(noteType, notePtr, kKeyPageDown, view);
      break;
    case kScrollThumbPosition:
      // The end of a drag: the position the thumb was left at. The scroll-end notice that
      // followed has no listener here.
      view.ScrollBar.Position = position;
      DictionaryScrollBarChangeRtn(noteType, notePtr, view);
      break;
    default:
      break;
  }
}

void TDictCtl::DictionaryScrollBarChangeRtn(TNoteType noteType, TNotePtr notePtr, TDictionary& view) {
  if (view.SkipScrollChange) {
    view.SkipScrollChange = false;
    return;
  }
  if (view.ScrollBusy) return;
  view.ScrollBusy = true;
  const int position = view.ScrollBar.Position;
  if (position != view.ScrollPos && DictionaryItems(view) != nullptr) {
    view.ScrollPos = position;
    DictionaryLoad(noteType, notePtr, position, view, position);
  }
  view.ScrollBusy = false;
}

void TDictCtl::DictionaryExec(TNoteType noteType, TNotePtr notePtr, TInt& noteNumber, TDictionary& view) {
  DictionaryExecForm(noteType, notePtr, noteNumber, view, nullptr);
}

void TDictCtl::DictionaryExecForm(TNoteType noteType, TNotePtr notePtr, TInt& noteNumber, TDictionary& view,
                                  TDictionaryForm* form) {
  const TVerseStringList* items = DictionaryItems(view);
  if (items == nullptr || view.ItemsBox.ItemIndex < 0) return;
  view.CurrentItem = view.ItemsBox.ItemIndex + view.WindowTop;

  // Headings (no entry number, no see-also) pass to the first item below them.
  int chosen = -1;
  const int n = std::min(items->Count(), Count(view));
  for (int i = view.CurrentItem; i < n && chosen < 0; ++i) {
    const bool seeAlso = Tools::Token((*items)[i], 1) == "==>";
    if (seeAlso || ItemNumber(view.DisplayList, i) != 0) chosen = i;
  }
  if (chosen < 0) return;
  const std::string item = (*items)[chosen];

  if (Tools::Token(item, 1) == "==>") {
    const std::size_t at = item.find("==>");
    view.EntryText = VBTrim(item.substr(at + 3));
    const int found = DictionaryEntryChangeRtn(noteType, notePtr, view.EntryText, view);
    if (form) form->SetOKEnabled(found != -1);
    return;
  }

  const TInt e = ItemNumber(view.DisplayList, chosen);
  if (form) KeyPush(view.EntryText.empty() ? view.DisplayList[chosen] : view.EntryText, kDictionaryHistory);
  const TInt member = e / kMemberBase, entry = e % kMemberBase;

  std::string abbreviation;
  TNoteType sourceType = 12;
  TNotePtr sourcePtr = -1;
  TInt sourceIndex = -1;
  if (!SelectedBoxModule(view.ModulesBox, abbreviation, sourceType, sourcePtr, sourceIndex)) return;
  const int loaded = LoadedIndex(BuildKey(abbreviation, noteNumber));
  if (loaded < 0) return;
  const std::string memberAbr =
      member == 0 ? abbreviation
                  : Tools::Token((*LoadedDictionaries)[static_cast<std::size_t>(loaded)].Line, static_cast<int>(member) + 2);
  if (memberAbr.empty() || !gBibleCtl->FindActiveModule(memberAbr)) {
    gBibleCtl->EndAccess();
    return;
  }
  TNoteType memberType = gBibleCtl->GetModuleNoteType();
  TNotePtr memberPtr = gBibleCtl->GetModuleNotePtr();
  const std::string memberPath = gBibleCtl->GetModulePath();
  gBibleCtl->EndAccess();

  // a. A nested word list.
  if (form && IsWordListNote(memberAbr, memberType, memberPtr, entry)) {
    const int nested = LoadDictionary(memberAbr, entry, true, false);
    if (nested >= 0) {
      view.ModulesBox.Items = {gBibleCtl->Title(memberType, memberPtr)};
      view.ModulesBox.ItemIndex = 0;
      view.DictionaryKind = SetDictionaryType(nested);
      SetDictionaryFont(memberType, memberPtr, view);
      noteNumber = entry;
      form->DictionariesClick();
      form->FormStack();
      return;
    }
  }

  // b. An entry of the member module, or a media file of the dictionary.
  std::string target;
  std::string text = item;
  const std::size_t at = item.find(kCut);
  if (at != std::string::npos) {
    target = item.substr(at + kCut.size());
    if (!target.empty() && target[0] == '"') target = Tools::Token(target, 1);
    text.erase(at);
  }
  // The media routines read a file name's extension.
  const std::size_t dot = target.rfind('.');
  const std::string extension = dot == std::string::npos ? std::string() : target.substr(dot);
  if (!extension.empty() && MultiMediaType(extension) != 0) {
    memberType = GetMultiMediaNoteType(extension);
    memberPtr = sourcePtr;
  }
  TChildWindows& windows = ChildWindows();
  const bool fromDictionary = form != nullptr;
  switch (memberType) {
    case 3:
      windows.TB_Image("", memberPtr, entry, sourceType, sourcePtr, fromDictionary);
      break;
    case 5:
      gVerseList = {1, entry};
      windows.TB_Xref(gVerseList, memberPtr, entry, 0, gAltVersions, false, fromDictionary);
      break;
    case 6:
    case 7:
      if (form) form->HideForm();
      if (memberType == 6)
        ShowMultiMedia(noteType, notePtr, sourceType, text, entry, sourcePtr);
      else
        SoundPlayer(noteType, notePtr, sourceType, text, entry, sourcePtr);
      if (form) form->ShowFormAgain();
      break;
    case 8:
      // Module text: the target must lie in the module roots.
      LinkToWindowsExplorer(target, TLinkOrigin::ModuleText, memberPath);
      break;
    case 9:
      LinkToDocument(target, TLinkOrigin::ModuleText, memberPath);
      break;
    case 0:
    case 1:
    case 2:
    case 4:
      windows.TB_Note("", memberType, memberPtr, entry, target, fromDictionary);
      break;
    default:
      break;
  }
  if (form && (memberType < 6 || memberType > 9)) form->CloseForm();
}

TDictCtl& DictCtlRoutines() {
  static TDictCtl routines;
  return routines;
}

void InstallDictionaryView() { SetDictionaryViewRoutines(&DictCtlRoutines()); }

void ResetDictionaryView() {
  SetDictionaryViewRoutines(nullptr);
  DictionaryPostedCall() = [](std::function<void()> call) { call(); };
}
