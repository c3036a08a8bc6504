#include "shell/documents/ui/dispsrch_ui.h"

#include "shell/documents/dispsrch.h"
#include "shell/documents/mdictl.h"
#include "shell/documents/ui/verselistview_ui.h"

void InstallDispSrch() {
  RegisterDispSrchKinds();
  TChildDisplays& d = ChildDisplays();
  d.DispXref_FormInit = [](TMdiChild& c) { DispXref_FormInit(VerseListView(c)); };
  d.DispSrch_FormInit = [](TMdiChild& c) { DispSrch_FormInit(VerseListView(c)); };
}

void RemoveDispSrch() {
  VerseListKind(ctXRF) = TVerseListKind{};
  VerseListKind(ctSCH) = TVerseListKind{};
  TChildDisplays& d = ChildDisplays();
  d.DispXref_FormInit = nullptr;
  d.DispSrch_FormInit = nullptr;
}
