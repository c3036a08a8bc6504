// The search-result and cross-reference displays in the document windows: their kinds
// registered with the verse-list engine, and the reuse seams of the openers (TB_Xref and
// TB_Srch fill a reused window through them).
#pragma once

void InstallDispSrch();
void RemoveDispSrch();
