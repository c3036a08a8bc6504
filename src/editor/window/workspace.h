// One editor document (a workspace): a module entry or a text file held as a list of lines,
// with the caret, the marked block and the window of lines the edit box holds. Offsets are
// character offsets into the document text, each line followed by CR LF; rows count from 0 and
// columns from 1.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/basetypes.h"

using TNoteType = std::uint8_t;
struct TFontControl;

// The fields in the order of the workspace record. Lines is shared by copies of the record (a
// copy is the same document); the workspace that owns it frees it on close.
struct TWorkSpace {
  std::uint8_t IsTextFile = 0;   // 1 a text file, 0 a module entry
  std::int32_t GotoLine = 0;     // line (from 1) the caret goes to at load; 0 none
  std::int32_t GotoColumn = 0;   // its column; below 1 the negated position in a display text
  TNoteType NoteType = 12;
  TNotePtr NotePtr = -1;
  TInt NoteNumber = -1;
  std::string FileName;
  std::string FindText;          // text that places the caret when opened from a display window
  TNotePtr AssociatedVersion = 0;
  std::int32_t CaretRow = 0;
  std::int32_t CaretColumn = 0;
  std::uint8_t ForceReload = 0;  // the next refresh reloads the box
  std::int32_t MarkStart = -1;
  std::int32_t MarkLength = -1;
  TFontControl* FontTable = nullptr;
  std::string TabCaption;
  std::int32_t WindowFirstLine = 0;  // first document line held in the box
  std::int32_t TopLine = 0;          // first document line visible
  std::int32_t WindowLastLine = 0;   // last document line held in the box
  std::shared_ptr<TStringList> Lines;
  std::string WindowText;            // the text last loaded into the box
  std::int32_t CaretOffset = 0;
  std::int32_t WindowStartOffset = 0;
  std::int32_t WindowEndOffset = 0;  // just past the last line held
  std::int32_t SelLength = 0;
  std::string SavedText;             // the document text as last loaded or saved
  std::uint8_t ReadOnly = 0;
  std::uint8_t Changed = 0;          // the box was merged back since loading
  std::int32_t ScrollRow = -1;
  std::int32_t Index = -1;
  std::uint8_t FontTranslate = 0;
  TNotePtr DisplayVersion = -1;
  // How a text file's bytes were read: empty for the code page's own bytes, "UTF-8" or
  // "UTF-8 BOM"; it is written back the same way.
  std::string Encoding;
};

// The defaults of a new workspace: a new empty Lines, the main Bible version associated.
void WorkSpaceInit(TWorkSpace& ws);

// ---- the document text --------------------------------------------------------------------
// The largest document the editor takes: its offsets are 32-bit.
inline constexpr std::int64_t kMaxDocumentCharacters = 0x40000000;
// Each line followed by CR LF.
std::string DocumentText(const TStringList& lines);
// Lines first to last (clamped), each followed by CR LF.
std::string LinesText(const TStringList& lines, int first, int last);
// The lines of a text: split at CR LF, LF or CR; a final line end adds no empty line.
TStringList SplitText(const std::string& text);
// Offset of a row's first character; the text length for a row at or past the end.
int LineOffset(const TStringList& lines, int row);
// Offset of a column of a row, the column kept within the line (its end at most).
int CaretOffsetAt(const TStringList& lines, int column, int row);
// Row and column of an offset (MapSelStart2ColumnRow).
void CaretRowColumn(const TStringList& lines, int offset, int& row, int& column);
// The document text differs from the text as last loaded or saved.
bool WorkSpaceChanged(const TWorkSpace& ws);

// ---- the line window ----------------------------------------------------------------------
struct TLineWindow {
  int VisibleLines = 0, ReloadMargin = 0, LeadLines = 0, WindowLines = 200;
};
// From the lines the box shows and the option "maximum lines loaded" (200 when not above 0):
// lead = visible, margin = visible div 2, window = max(5 x visible, maximum).
TLineWindow DisplayLimits(int visibleLines, int maximumLines);
// The window needs reloading for line a (boxEmpty: the box holds nothing).
bool WorkSpaceReload(const TWorkSpace& ws, const TLineWindow& lw, int a, bool boxEmpty);
// For a one-line caret move to line a, down or up; boxLines the box's line count.
bool WorkSpaceReloadWithDirection(const TWorkSpace& ws, const TLineWindow& lw, int a, bool down, bool boxEmpty,
                                  int boxLines);
// Moves TopLine so that the caret row is visible (only for a document longer than the window).
void KeepCaretVisible(TWorkSpace& ws, const TLineWindow& lw);
// Cuts a new window around TopLine: first = max(top - lead, 0), last = min(first + window,
// count - 1), offsets and WindowText; answers the box's line count for it. A document no longer
// than the window is held whole.
int CutWindow(TWorkSpace& ws, const TLineWindow& lw);
// The window's text still stands in the document at its offsets.
bool WindowMatchesDocument(const TWorkSpace& ws);
// Merges the box text back: unchanged when the box's lines equal the window's, each
// right-trimmed; otherwise the window's lines are replaced by the box's (the lines after the
// window carried over whole), WindowText, WindowEndOffset and Changed follow. True when merged.
bool MergeWindow(TWorkSpace& ws, const std::string& boxText);

// ---- caret placement at load --------------------------------------------------------------
// Sets CaretOffset and SelLength from GotoLine, GotoColumn and FindText; a GotoLine past the
// last line puts the caret at the text's end.
void PlaceCaret(TWorkSpace& ws);
// A display position (the negated GotoColumn) mapped onto the source text: "--", two back-quotes
// and two apostrophes count one more each, a backslash and a markup-code character two more.
int MapDisplayPosition(const std::string& text, int position);
// FindText as the source writes it: cut after its first CR LF (right-trimmed before it), the
// bytes 0x97, 0x93 and 0x94 written "--", two back-quotes and two apostrophes.
std::string SourceFindText(const std::string& findText);

// ---- a text file's encoding ------------------------------------------------------------
// The code page of a text file's workspace (the editor font's character set).
int TextFileCodePage();
// A text file's lines as read: with a UTF-8 byte-order mark, or valid UTF-8 with bytes above
// 0x7F, they are written in the code page when every character has a place in it (the
// encoding is then "UTF-8 BOM" or "UTF-8"); otherwise they stay as they are and the encoding
// is empty.
void DecodeTextFile(TStringList& lines, int codePage, std::string& encoding);
// The lines written back in the encoding they were read in.
void EncodeTextFile(TStringList& lines, const std::string& encoding, int codePage);

// ---- AutoEdit.Lst -------------------------------------------------------------------------
// The compile errors' list in the user data folder: when it holds lines, the last gives
// NoteNumber, GotoLine and GotoColumn 1 and its message is shown; the line is removed and the
// file written back (deleted when empty). A last line whose numbers cannot be read is dropped
// and logged. False when the file exists but cannot be read (the "AutoEdit Aborted" box shown).
bool TakeAutoEditEntry(const std::string& path, TWorkSpace& ws);
