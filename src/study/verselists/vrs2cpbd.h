// Verse export to the clipboard apart from its form: a verse list or a typed reference of one
// Bible version (with its alternate versions when asked) as quoted text with a reference line
// per range, formatted (rich text with the printer fonts' header) or plain, appended to the
// clipboard and pasted into the word processor; and the step that lays copied verses out for
// the editor when it is the paste target.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/basetypes.h"
#include "foundation/vrntypes.h"

namespace Vrs2Cpbd {

// The check boxes of one copy.
struct TCopyOptions {
  bool Formatted = true, Alternates = false, VerseNumbers = true, Strongs = false, Footnotes = false,
       Variants = false, ParagraphMode = false;
};

// The progress kind of a copy.
inline constexpr int kProgressCopy = 10;

class TVerseExport {
 public:
  // SelectVersion's part that needs no widget: the version and the names of the reference line.
  void SetVersion(TNotePtr version);
  TNotePtr Version() const { return version_; }
  const std::string& VersionNames() const { return names_; }

  enum class TResult { Nothing, ParseError, Copied };
  // CmdCopyClick from the parse on: "# " and the trimmed reference parsed as a link (nothing
  // for an empty one, message 94 for one that does not parse), then Copy of its verse list.
  TResult CopyReference(const std::string& reference, const TCopyOptions& options);
  // The verse list (element 0 the count) copied, appended to the clipboard and pasted.
  TResult Copy(const TVerseListArray& list, const TCopyOptions& options);

  // The text the last copy put (before the clipboard got it).
  const std::string& Output() const { return output_; }
  TInt CopyCount() const { return copyCount_; }

  // The walk's steps, for the form's tests.
  void PutVerses(TInt first, TInt last);
  bool PutVerse(TNotePtr version, TInt verse, bool& firstInParagraph, int style);
  std::string GetOpeningDoubleQuote() const;
  std::string GetClosingDoubleQuote() const;

 private:
  void Walk(const TVerseListArray& list);
  void TrimOutput();
  std::string ReferenceLine(TInt first, TInt last);

  TNotePtr version_ = 0;
  std::string names_;
  TCopyOptions o_;
  bool editor_ = false;
  std::uint8_t options_ = 0;
  std::string output_;
  std::size_t rangeStart_ = 0;
  TInt copyCount_ = 0, rangeCount_ = 0;
};

// SendClipboardVersesToEditor: only while the editor is the paste target. With word wrap on
// and text on the clipboard, the text is indented by three blanks and wrapped (five-blank
// continuation, the editor's right margin less 2) into the clipboard (message 144 with the
// error when a toggle is unpaired, and the text goes as it was); then the editor pastes it.
void SendClipboardVersesToEditor();

// "\", "{" and "}" escaped for rich text.
std::string EscapeRtf(const std::string& text);

}  // namespace Vrs2Cpbd
