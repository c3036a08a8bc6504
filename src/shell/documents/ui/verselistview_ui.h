// The document window as the verse-list engine sees it (TVerseListView of shell/documents/srchxref.h):
// its fields, its paragraph box through the box routines (shell/documents/ui/mwpbox_ui.h), its scroll
// bar, caption, redraw suspension, close and the topic stack.
#pragma once

#include "shell/documents/srchxref.h"

class TMdiChild;

// The view of a window; made on first use and owned by the window.
TVerseListView& VerseListView(TMdiChild& child);

// Sets the verse-list seams of the child windows (ChildDisplays().SrchXref_FormInit and
// SrchXref_FormRefresh), registers the passage kind and installs the search and
// cross-reference displays (shell/documents/ui/dispsrch_ui.h).
void InstallVerseListViews();
