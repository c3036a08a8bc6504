// Unit DispTxt, the passage window (kind 2): one Bible version from its first verse to its
// last, scrolled to a verse, with the alternate versions interleaved verse by verse. What is
// particular to passages on top of the verse-list engine (shell/documents/srchxref.h): the first
// filling, one verse as one paragraph, the caption, the keys and the book and chapter jumps.
// InstallDispTxt registers the kind.
#pragma once

#include "shell/documents/srchxref.h"

void DispTxt_FormInit(TVerseListView& w);
// Loads verse `index` of `version` as paragraph p; false (after its report) when the verse
// cannot be read: nothing is inserted.
bool DispTxt_FormLoadVerse(TVerseListView& w, TInt p, TInt index, bool moreVersions, TNotePtr version);
// The reference layout of the verse texts: 6 (with the version's abbreviation) with three or
// more alternate versions, else 0.
int DispTxt_Layout(const TMdiChildFields& f);
// The caption at a verse; NoteNmbr becomes the verse.
void DispTxt_FormTitle(TVerseListView& w, TInt verse);
// The caption text itself (without the debug suffix when debug is false).
std::string DispTxt_Caption(const TMdiChildFields& f, TInt verse, bool debug);
void DispTxt_FormKeyDown(TVerseListView& w, int& key, TShift shift);
void Disptxt_TabBookDown(TVerseListView& w);
void Disptxt_TabBookUp(TVerseListView& w);
void Disptxt_TabChapterDown(TVerseListView& w);
void Disptxt_TabChapterUp(TVerseListView& w);

// Registers kind 2 in VerseListKind(ctVSN).
void InstallDispTxt();
