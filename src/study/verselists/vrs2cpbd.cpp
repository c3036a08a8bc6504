#include "study/verselists/vrs2cpbd.h"

#include <cctype>

#include "engine/text/passagelist.h"
#include "foundation/common.h"
#include "foundation/messages/msgs.h"
#include "foundation/text/vb.h"
#include "platform/hooks.h"
#include "study/printing/printjob.h"
#include "study/links/shellhooks.h"
#include "study/verselists/versesource.h"

namespace Vrs2Cpbd {

namespace {

constexpr int kMsgInvalidReference = 94, kMsgUnmatchedCodes = 144;
constexpr std::uint8_t kStrongs = 1, kFootnotes = 2, kVariants = 4;

bool Unmapped(TInt codePage) { return codePage == 4 || codePage == 5; }

void Erase(std::string& text, const std::string& what) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
}

bool LimitReached(TInt count) { return gCopyVerseLimit > 0 && count >= gCopyVerseLimit; }

// A blank that follows the control words a verse of rich text begins with: a verse that starts
// a quotation or a paragraph starts without one.
void DropLeadingBlank(std::string& text) {
  std::size_t at = 0;
  while (at < text.size() && text[at] == '\\' && at + 1 < text.size() && std::isalpha(static_cast<unsigned char>(text[at + 1]))) {
    ++at;
    while (at < text.size() && std::isalpha(static_cast<unsigned char>(text[at]))) ++at;
    if (at < text.size() && text[at] == '-') ++at;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
    if (at < text.size() && text[at] == ' ') ++at;
  }
  if (at > 0 && at < text.size() && text[at] == ' ') text.erase(at, 1);
}

// "<reference> - <reference>", as the range dialog writes a range, read by the reference
// parser: a hypertext link splits at the blanks and cannot name a range across books.
bool RangeAsVerseList(TNotePtr version, const std::string& text, TVerseListArray& list) {
  const std::size_t dash = text.find(" - ");
  if (dash == std::string::npos || text.find(" - ", dash + 3) != std::string::npos) return false;
  Study::TVerseSource& src = Study::verseSource();
  const TInt first = src.RefToVrs(version, VBTrim(text.substr(0, dash)));
  const TInt last = src.RefToVrs(version, VBTrim(text.substr(dash + 3)));
  if (first <= 0 || last < first) return false;
  list = {3, first, 0, last};
  return true;
}

}  // namespace

std::string EscapeRtf(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c == '\\' || c == '{' || c == '}') out += '\\';
    out += c;
  }
  return out;
}

// Plain text holds no rich-text codes: the colours an annotation puts around its words
// ("\cf10 ", "\cf17") go, the words stay.
static std::string WithoutColourCodes(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (text.compare(i, 3, "\\cf") == 0 && i + 3 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 3]))) {
      i += 3;
      while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
      if (i < text.size() && text[i] == ' ') ++i;
      continue;
    }
    out += text[i++];
  }
  return out;
}

void TVerseExport::SetVersion(TNotePtr version) {
  version_ = version;
  names_ = Study::verseSource().Name(version);
}

std::string TVerseExport::GetOpeningDoubleQuote() const { return editor_ ? "``" : "\x93"; }
std::string TVerseExport::GetClosingDoubleQuote() const { return editor_ ? "''" : "\x94"; }

TVerseExport::TResult TVerseExport::CopyReference(const std::string& reference, const TCopyOptions& options) {
  const std::string text = VBTrim(reference);
  if (text.empty()) return TResult::Nothing;
  Study::TVerseSource& src = Study::verseSource();
  Tht link;
  if (RangeAsVerseList(version_, text, link.VerseList)) return Copy(link.VerseList, options);
  if (!src.HTPARSE("# " + text, link, 12, 0, version_) || Study::ListCount(link.VerseList) == 0) {
    std::string shown;
    ErrMsgRtn(kMsgInvalidReference, src.Parserr(), shown);
    return TResult::ParseError;
  }
  return Copy(link.VerseList, options);
}

TVerseExport::TResult TVerseExport::Copy(const TVerseListArray& list, const TCopyOptions& options) {
  if (Study::ListCount(list) == 0) return TResult::Nothing;
  StudyShell::TShell& shell = StudyShell::shell();
  Study::TVerseSource& src = Study::verseSource();
  o_ = options;
  editor_ = shell.IsEditorClipboardTarget();
  copyCount_ = 0;
  names_ = src.Name(version_);
  if (o_.Alternates)
    for (const TNotePtr alternate : gAltVersions) names_ += "-" + src.Name(alternate);
  if (o_.Formatted) {
    src.HTXTBOX(version_);
    output_ = Print::PrintHooks().Header(gAltVersions, version_);
  } else {
    src.HTPRT(version_);
    output_.clear();
  }
  plat::Progress& progress = *plat::hooks().progress;
  progress.Begin(kProgressCopy, names_);
  Walk(list);
  if (o_.Formatted) {
    output_ += "}";
    shell.ClipAppendRTF(output_);
  } else {
    output_ = DeleteSpaces(output_);
    shell.ClipAppend(output_);
  }
  progress.End(kProgressCopy);
  shell.ClipPasteIntoWordProcessor();
  return TResult::Copied;
}

// An element, 0 and a third element are a range; otherwise a run of consecutive verse numbers
// is one. Version switches and other numbers that are no verse end a run and are skipped; the
// walk ends at the copy limit.
void TVerseExport::Walk(const TVerseListArray& list) {
  const TInt n = Study::ListCount(list);
  auto at = [&list](TInt i) { return list[static_cast<std::size_t>(i)]; };
  auto verse = [](TInt e) { return e >= 1 && e < kVersionSwitchBase; };
  for (TInt i = 1; i <= n && !LimitReached(copyCount_);) {
    const TInt e = at(i);
    if (!verse(e)) {
      ++i;
      continue;
    }
    if (i + 2 <= n && at(i + 1) == 0 && verse(at(i + 2))) {
      PutVerses(e, at(i + 2));
      i += 3;
      continue;
    }
    TInt j = i;
    while (j + 1 <= n && at(j + 1) == at(j) + 1 && verse(at(j + 1)) && !(j + 2 <= n && at(j + 2) == 0)) ++j;
    PutVerses(e, at(j));
    i = j + 1;
  }
}

void TVerseExport::TrimOutput() {
  std::size_t lead = 0;
  while (lead < output_.size() && static_cast<unsigned char>(output_[lead]) <= ' ') ++lead;
  output_ = VBTrim(output_);
  rangeStart_ = rangeStart_ > lead ? rangeStart_ - lead : 0;
}

void TVerseExport::PutVerses(TInt first, TInt last) {
  Study::TVerseSource& src = Study::verseSource();
  options_ = 0;
  if (gVerseListLimit <= 0 || last - first <= gVerseListLimit)
    options_ = (o_.Strongs ? kStrongs : 0) | (o_.Footnotes ? kFootnotes : 0) | (o_.Variants ? kVariants : 0);
  rangeCount_ = 0;
  bool firstInParagraph = true;
  rangeStart_ = output_.size();
  output_ += " " + GetOpeningDoubleQuote();
  plat::Progress& progress = *plat::hooks().progress;
  TInt copied = 0;
  for (TInt v = first; v <= last; ++v) {
    if (++rangeCount_ % 100 == 0)
      progress.Status(std::to_string(rangeCount_) + "/" + std::to_string(last - first + 1));
    if (o_.ParagraphMode && v > first && v < last && !LimitReached(copyCount_) && src.IsNewParagraph(v)) {
      TrimOutput();
      output_ += GetClosingDoubleQuote() + (o_.Formatted ? "\\par \\par " : "\r\n\r\n") + GetOpeningDoubleQuote();
      firstInParagraph = true;
    }
    if (o_.Alternates) {
      if (!PutVerse(version_, v, firstInParagraph, 0)) break;
      for (const TNotePtr alternate : gAltVersions)
        if (!PutVerse(alternate, v, firstInParagraph, 0)) break;
    } else {
      const int style = !o_.VerseNumbers || first == last             ? 4
                        : v != first && src.RefVerse(version_, v) == 1 ? 10
                                                                       : 0;
      if (!PutVerse(version_, v, firstInParagraph, style)) break;
    }
    copied = v;
  }
  if (copied == 0) {
    output_.resize(rangeStart_);
    return;
  }
  TrimOutput();
  output_ += GetClosingDoubleQuote() + ReferenceLine(first, copied);
}

std::string TVerseExport::ReferenceLine(TInt first, TInt last) {
  Study::TVerseSource& src = Study::verseSource();
  const TInt page = src.CodePage(version_);
  const int style = StudyShell::shell().ShortBookNames();
  auto reference = [&](TInt v) {
    const std::string ref = src.VrsToRef(version_, v, style);
    return Unmapped(page) ? ref : src.ToDisplay(version_, ref);
  };
  std::string ref = reference(first);
  if (last != first) {
    const bool book = src.RefBook(version_, first) == src.RefBook(version_, last);
    const bool chapter = book && src.RefChpr(version_, first) == src.RefChpr(version_, last);
    ref += "-";
    if (chapter)
      ref += std::to_string(src.RefVerse(version_, last));
    else if (book)
      ref += std::to_string(src.RefChpr(version_, last)) + ":" + std::to_string(src.RefVerse(version_, last));
    else
      ref += reference(last);
  }
  std::string line = " (" + ref + " " + names_ + ")";
  if (!o_.Formatted) return line + "\r\n\r\n";
  line = EscapeRtf(line);
  if (page != 0 && !Unmapped(page)) line = "\\f10" + line + "\\f1";
  return line + "\\par \\par ";
}

bool TVerseExport::PutVerse(TNotePtr version, TInt verse, bool& firstInParagraph, int style) {
  if (gCopyVerseLimit > 0 && ++copyCount_ > gCopyVerseLimit) return false;
  if (gCopyVerseLimit <= 0) ++copyCount_;
  Study::TVerseSource& src = Study::verseSource();
  std::string text;
  const std::uint8_t options = options_ & src.DisplayOptionsOf(version);
  if (src.VerseTxt(version, verse, options, text, style, version != version_, gAltVersions) != 0) return false;
  Erase(text, "\\par ");
  Erase(text, "\r\n");
  if (!o_.Formatted) text = WithoutColourCodes(text);
  text = VBTrim(text);
  if (!Unmapped(src.CodePage(version))) text = src.ToDisplay(version, text);
  if (firstInParagraph) {
    if (o_.Formatted) DropLeadingBlank(text);
    firstInParagraph = false;
  }
  else if (!(!output_.empty() && output_.back() == ' ' && !text.empty() && text.front() == ' '))
    output_ += ' ';
  output_ += VBTrimRight(text);
  if (o_.Formatted) output_ += "\r\n";
  return true;
}

void SendClipboardVersesToEditor() {
  StudyShell::TShell& shell = StudyShell::shell();
  if (!shell.IsEditorClipboardTarget()) return;
  const std::string text = shell.ClipGetText();
  if (shell.WordWrap() && !VBTrim(text).empty()) {
    TStringList lines;
    std::string error;
    if (shell.FormatParagraph("   " + text, "     ", lines, error, shell.EditorRightMargin() - 2, gMainVersion)) {
      std::string wrapped;
      for (const std::string& l : lines) wrapped += l + "\r\n";
      shell.ClipPutText(wrapped);
    } else {
      // The text as it was copied goes in.
      std::string shown;
      ErrMsgRtn(kMsgUnmatchedCodes, error, shown);
    }
  }
  shell.EditorPasteClipboard();
}

}  // namespace Vrs2Cpbd
