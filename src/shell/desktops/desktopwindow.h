// What a desktop file keeps of one document window: the child block's values. The desktop
// writer asks the window manager for them (TChildWindows::ChildDesktopState) and the reader
// hands them back to make the window (TChildWindows::MdiMakeFromDesktop). Rectangles are
// held free of the Quick Study panel (unscaled); the manager scales them on screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/basetypes.h"

// One entry of a window's topic stack.
struct TDesktopTopic {
  std::string NoteLang;
  std::uint8_t NoteType = 12;
  TNotePtr NotePtr = -1;
  TInt NoteNmbr = 0, NoteLine = 0;
  std::string Caption;
  int FormId = 3;
  TVerseListArray VerseList;
  std::string SearchText;
  TInt IndexLow = 0, IndexHigh = 0, IndexPtr = 0;
  TAltVersion AltVersions;
  bool State = false;  // the entry's own state flag; cleared when a desktop restores it
  friend bool operator==(const TDesktopTopic&, const TDesktopTopic&) = default;
};

struct TDesktopRect {
  TInt Left = 0, Top = 0, Width = 0, Height = 0;
  friend bool operator==(const TDesktopRect&, const TDesktopRect&) = default;
};

struct TDesktopWindow {
  int FormId = 3;  // TFormId: 0 ctXRF, 1 ctSCH, 2 ctVSN, 3 ctNTS, 4 ctIMG
  std::string NoteLang;
  std::uint8_t NoteType = 12;
  TNotePtr NotePtr = -1;
  TInt NoteNmbr = -1, NoteLine = 0, NoteChar = 0;
  TNotePtr VersionId = -1;
  TAltVersion AltVersions;
  std::uint8_t NoteTypeImage = 12;
  TNotePtr NotePtrImage = -1;
  bool ShowHint = true, ChildWordWrap = true, DebugFlg = false, SyncScroll = true;
  std::uint8_t DisplayFlags = 0;  // bit 1 Strong's, 2 footnotes, 4 variants
  TInt VertPosn = 0;
  bool Minimized = false, Maximized = false, WindowMaximized = false;
  TDesktopRect Rect, Normal;
  bool ParagraphMode = false, TSKXrefs = false;
  // The verse list: only kinds 0 to 2 have one. A search-result window's array holds a
  // second counted run behind its verses.
  bool HasVerseList = false;
  TInt SearchPtr = 0, XrefVerseNo = 1;
  std::string SearchText;
  TVerseListArray VerseList;
  // Highest index last, as the window holds it.
  std::vector<TDesktopTopic> TopicStack;
  friend bool operator==(const TDesktopWindow&, const TDesktopWindow&) = default;
};
