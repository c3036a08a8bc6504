// The data of one document window (TMdiChild) without its widgets: its kind, the module and
// entry it shows, its verse list and loaded range, its paragraph box record, its topic stack
// and the flags its routines share. The Qt window holds one as `f`; the window-free manager
// (shell/documents/mdictl.h), the display code and the desktop files read and write it there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/basetypes.h"
#include "shell/documents/mwpcntrl.h"

using TNoteType = std::uint8_t;

// Window kinds; the names are written into desktop files.
enum TFormId : std::uint8_t { ctXRF = 0, ctSCH = 1, ctVSN = 2, ctNTS = 3, ctIMG = 4 };

// The help topic of a window kind: its F1 and the Help item of its pop-up menus.
inline int ChildKindHelpTopic(int kind) {
  constexpr int kTopics[] = {20, 19, 18, 17, 16};
  return kTopics[kind < ctXRF || kind > ctIMG ? ctIMG : kind];
}

// One entry of a window's topic stack (the history Escape walks back through).
struct TState {
  std::string CaptionText;
  std::uint8_t FormId = ctVSN;
  std::string NoteLang;
  TNoteType NoteType = 12;
  TInt NotePtr = 0;
  TInt NoteNmbr = 0;
  TInt LinePosition = 0;  // character offset of the first visible line
  TInt SrchIndexLow = 0, SrchIndexHigh = 0, SrchIndexPtr = 0;
  std::string SearchText;
  std::uint8_t CreatedFromDictionary = 0;
  TVerseListArray VerseList;
  TInt VersionId = 0;
  TAltVersion AltVersions;
};

struct TMdiChildFields {
  bool CaretShown = false;
  int TabHeight = 0;
  bool SmoothScrollEcho = false, KeyScrollEcho = false;
  std::string LexiconNoteCaption, NoteCaption;
  int MenuIndex = 0;
  bool ReadContinuously = false;
  TInt PendingNoteNmbr = -1;
  int TabIndex = -1;
  bool ScrollTracking = false;
  TNotePtr UserNotePtr = -1;
  bool SizeMove = false;
  TNotePtr AssociatedVersion = 0;
  std::uint8_t AssociatedModuleCode = 0;
  int RecordedHeight = 0, RecordedWidth = 0;
  std::string IdentityTag;  // "MdiChild" once created
  bool MouseClicked = false;
  bool Closing = false;
  bool MoveCaret = true;
  TInt AudioPos = -1;
  bool ForwardMove = true;
  bool WindowMaximized = false;
  int NormalHeight = 0, NormalWidth = 0, NormalLeft = 0, NormalTop = 0;
  std::uint8_t DisplayKind = 0;  // colour slot: 0 passage, 1 verse lists, 2 notes, 3 others
  int UpdateCount = 0;
  bool HandOverToDictionary = false;
  std::string PositionText;
  TInt NoteLine = 0, NoteCount = 0, NoteChar = 0;
  std::string NoteSearchText;
  std::string NoteTitle;
  bool CreatedFromDictionary = false;
  std::vector<TState> NoteStack;
  std::uint8_t NoteTranslate = 0;
  bool ChildWordWrap = true;
  TInt TotalVerses = 0;
  bool AudioBusy = false, AudioInterrupt = false;
  TInt SrchIndexLow = 0, SrchIndexHigh = 0, SrchIndexPtr = 0;
  TInt SearchPtr = 1;
  std::string SearchText;
  bool TSKXrefs = false;
  TInt XrefVerseNo = 0;
  TVerseListArray VerseList;
  TNoteType NoteTypeImage = 12;
  TNotePtr NotePtrImage = -1;
  TMwpCntrl MwpCntrl;
  std::string CaptionText;
  TFormId FormId = ctVSN;
  std::string NoteLang;
  TNoteType NoteType = 12;
  TNotePtr NotePtr = 0;
  TInt NoteNmbr = 0;
  TNotePtr VersionId = 0;
  TAltVersion AltVersions;
  std::uint8_t DisplayFlags = 0;  // bit 0 Strong's numbers, 1 footnotes, 2 variants
  std::int16_t CursorShape = 0;
  TInt LastScrollPos = -1;
  bool Initialising = false;
  int SeqNo = 0;
  bool DebugFlg = false;
  bool ClosedByCloseAll = false;
};
