// Units DispSrch and DispXref: what search-result windows (kind 1) and cross-reference
// windows (kind 0) add to the verse-list engine (shell/documents/srchxref.h): the first filling, the
// loading of one entry and the caption. A search window verifies its candidates lazily and
// drops those that turn out not to be hits; a cross-reference list may switch versions.
//
// No widgets: both work on the window through TVerseListView and reach the engine through
// TDisplayEngine (shell/documents/displayengine.h).
#pragma once

#include <string>

#include "foundation/basetypes.h"
#include "shell/documents/srchxref.h"

// ---- lists -------------------------------------------------------------------------------

// An element of a cross-reference list from 31,103 on selects version (element - 31,103)
// for the elements after it.
bool IsVersionMarker(TInt element);
// Removes the version markers of versions the catalogue does not hold (each logged); the
// number removed.
int DispXref_DropMissingVersions(TVerseListArray& list);
// The version the entry at a list index loads in: the last marker at or before it, else
// `version`.
TNotePtr DispXref_VersionAt(const TVerseListArray& list, TInt index, TNotePtr version);
// Removes the markers at the front of the list; answers the version the last one selects,
// -1 without one.
TNotePtr DispXref_StripLeadingMarkers(TVerseListArray& list);

// Removes entry i of a search list (element 0 the count n, then n entries, then the count m
// of the search data and its m elements): the later entries and the search data move down
// by one. Nothing for an index outside 1..n.
void DispSrch_VLstClr(TVerseListArray& list, TInt index);

// ---- search windows ----------------------------------------------------------------------

// First filling: alternates only over Bibles, notes, cross references and themes; the
// candidates verified (the first hit shown at once), the list loaded, scroll bar and
// caption; no hit left: message 145, then back to the previous state or closed.
void DispSrch_FormInit(TVerseListView& w);
// Verifies the candidates from SearchPtr up to index `last` (all of them at once when the
// module needs no verification), in batches of 10 with the progress caption.
void DispSrch_Eliminate(TVerseListView& w, TInt last);
// A new document with up to `count` entries from entry 1, within the upper budget.
void DispSrch_FormLoad(TVerseListView& w, TInt count);
// One hit as paragraph p: the verse with its search words marked (the verse text when no
// marked text can be made). A candidate that is no hit or cannot be read leaves the list
// (and the loaded range follows); false then, and for an index outside the list.
bool DispSrch_FormLoadVerse(TVerseListView& w, TInt p, TInt index);
// The caption of the window at entry x (a verse or an entry number).
void DispSrch_FormTitle(TVerseListView& w, TInt x);
std::string DispSrch_Caption(const TMdiChildFields& f, TInt x);

// ---- cross-reference windows ---------------------------------------------------------------

// First filling: leading version markers name the version, an empty list closes the
// window, the list loaded around XrefVerseNo.
void DispXref_FormInit(TVerseListView& w);
// One verse of the list in `version` as paragraph p; false for a version marker and for a
// verse that cannot be read (reported once per filling).
bool DispXref_FormLoadVerse(TVerseListView& w, TInt p, TInt index, bool more, TNotePtr version);
void DispXref_FormTitle(TVerseListView& w, TInt verse);
std::string DispXref_Caption(const TMdiChildFields& f, TInt verse);

// Registers kinds 0 and 1 with the engine (VerseListKind); the Qt side adds the reuse seams
// (shell/documents/ui/dispsrch_ui.h).
void RegisterDispSrchKinds();

// The list's entry count: element 0, never beyond the elements there are.
TInt DispListCount(const TVerseListArray& list);
