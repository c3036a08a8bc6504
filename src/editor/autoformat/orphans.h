// Auto-format's punctuation tidying, shared with the paragraph formatter and the importer:
// orphaned punctuation joined to its word, typographic bytes pasted from word processors
// turned into module source text, a lone zero read as the letter O, and footnote marks
// moved from behind a footnote group to the word in front of it.
#pragma once

#include <string>

// "..." is kept; the orphan pairs are applied in their order; "({" ... "})" become braces;
// a toggle code loses the blank after it where a blank stands before it as well, and the
// blank before it at the end of the text. The Windows letters of module code pages (0xD0 to
// 0xD5, 0xA5) are left as they are: text pasted from elsewhere arrives as Unicode.
std::string FormatOrphans(const std::string& text);
// While one lives (on this thread), FormatOrphans keeps every mark where the text has it and
// every letter as written: the pairs that move a mark across a quote, drop, add or change one,
// glue a word to a one-sided dash or change a letter are left out; blanks before marks still
// go. An imported page's punctuation is its author's.
class TKeepMarksScope {
 public:
  TKeepMarksScope();
  ~TKeepMarksScope();
  TKeepMarksScope(const TKeepMarksScope&) = delete;
  TKeepMarksScope& operator=(const TKeepMarksScope&) = delete;

 private:
  bool was_;
};
// A "0" between blanks becomes "O", unless "$$$" stands directly before its blank.
std::string FormatZeros(const std::string& text);
// "}-" gets a blank between; a footnote mark written after a footnote group's "}" moves to
// the end of the word in front of its "{" (to the very front when there is none).
std::string FormatFootnotes(const std::string& text);
