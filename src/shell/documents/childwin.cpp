#include "shell/documents/childwin.h"

#include "foundation/messages/startuplog.h"

namespace {

TChildWindows gNoWindows;
TChildWindows* gWindows = &gNoWindows;

void NothingOpened(const char* opener) {
  StartupLog(std::string(opener) + ": no document window opened (there is no main window)");
}

}  // namespace

void TChildWindows::TB_Text(TInt, TNotePtr, const TAltVersion&, std::uint8_t) { NothingOpened("TB_Text"); }
void TChildWindows::TB_Xref(const TVerseListArray&, TNotePtr, TInt, std::uint8_t, const TAltVersion&, bool, bool) {
  NothingOpened("TB_Xref");
}
void TChildWindows::TB_Srch(TNoteType, TNotePtr, std::uint8_t, bool) { NothingOpened("TB_Srch"); }
bool TChildWindows::TB_Note(const std::string&, TNoteType, TNotePtr, TInt, const std::string&, bool) {
  NothingOpened("TB_Note");
  return false;
}
void TChildWindows::TB_Image(const std::string&, TNotePtr, TInt, TNoteType, TNotePtr, bool) {
  NothingOpened("TB_Image");
}
void TChildWindows::TB_Edit(int, TNoteType, TNotePtr, TInt, const std::string&, int) { NothingOpened("TB_Edit"); }

TChildWindows& ChildWindows() { return *gWindows; }
void SetChildWindows(TChildWindows* windows) { gWindows = windows ? windows : &gNoWindows; }
bool ChildWindowsInstalled() { return gWindows != &gNoWindows; }
