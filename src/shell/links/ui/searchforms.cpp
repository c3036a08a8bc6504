#include "shell/links/ui/searchforms.h"

#include "editor/editor.h"
#include "engine/enginestate.h"
#include "foundation/vrntypes.h"
#include "shell/documents/childwin.h"
#include "shell/documents/mdictl.h"
#include "shell/mainwindow/keyrtns.h"
#include "shell/mainwindow/mainstate.h"
#include "shell/mainwindow/quickstudy.h"
#include "shell/mainwindow/status.h"
#include "study/search/searchhooks.h"
#include "study/search/ui/search_ui.h"

namespace {

class TShellSearch : public Srch::TSearchShell {
 public:
  Srch::TSearchSettings& Settings() override { return s_; }

  void BeginDialog() override {
    if (MdiForm == nullptr) return;
    const TMdiFormFields& f = MdiForm->f;
    s_.NewWindowFlg = f.NewWindowFlg;
    s_.SearchText = f.SearchText;
    s_.DefaultRange = f.DefaultRange;
    s_.SearchUserList = f.SearchUserVerseList;
    s_.SearchBiblesOnly = f.SearchBiblesOnly;
    s_.SearchForWords = f.SearchForWords;
    s_.ShowAlternateVersions = f.ShowAlternateVersions;
    s_.SearchModules = f.SearchModules;
    s_.ShortBookNames = f.ShortBookNames == 1;
  }
  void EndDialog() override {
    if (MdiForm == nullptr) return;
    TMdiFormFields& f = MdiForm->f;
    f.SearchText = s_.SearchText;
    f.DefaultRange = s_.DefaultRange;
    f.SearchUserVerseList = s_.SearchUserList;
    f.SearchBiblesOnly = s_.SearchBiblesOnly;
    f.SearchForWords = s_.SearchForWords;
    f.ShowAlternateVersions = s_.ShowAlternateVersions;
    f.SearchModules = s_.SearchModules;
  }
  void SetNewWindowFlg(bool on) override {
    s_.NewWindowFlg = on;
    if (MdiForm) MdiForm->SetNewWindowFlg(on);
  }
  void SetRng(TNotePtr version, const std::string& rangeText) override {
    if (MdiForm == nullptr) return Srch::TSearchShell::SetRng(version, rangeText);
    ::SetRng(version, rangeText);
    s_.DefaultRange = MdiForm->f.DefaultRange;
    s_.SearchRangeDisplay = s_.DefaultRange;
    s_.SearchRangeFirst = gSearch.RangeStart;
    s_.SearchRangeLast = gSearch.RangeEnd;
  }

  Srch::TSearchBoxFacts EditorBox() override {
    Srch::TSearchBoxFacts facts;
    facts.present = EditorBoxText(facts.selected, facts.text, facts.caret, facts.noteType, facts.notePtr);
    facts.leftButton = true;
    return facts;
  }
  TStringList History(int type) override { return KeyEntries(type); }
  void KeyPush(const std::string& text, int type) override { ::KeyPush(text, type); }
  std::string KeyPop(int type) override { return ::KeyPop(type); }
  std::string KeyPopWrap(int type) override { return ::KeyPopWrap(type); }
  void KeyInit() override { ::KeyInit(); }

  std::string QuickStudyText() override { return ::QuickStudyText(); }
  // The active document window's box, for the text the dialog picks up.
  Srch::TSearchBoxFacts ActiveChildBox() override {
    Srch::TSearchBoxFacts box;
    TChildWindows& w = ChildWindows();
    TMdiChild* child = w.ActiveMdiChildForm();
    if (!child || !w.BoxText(child, box.selected, box.text, box.caret)) return box;
    box.present = true;
    box.kind = w.ChildKind(child);
    box.noteType = w.ChildNoteType(child);
    box.notePtr = w.ChildNotePtr(child);
    return box;
  }
  void StatusUpDt() override { ::StatusUpDt(); }

  // The window found is the one reused: a notes or lexicon result window opened before it
  // keeps its list.
  bool FindSearchWindow() override {
    found_ = FindBibleResultWindow();
    return found_ != nullptr;
  }
  void ReuseSearchWindow(TNoteType noteType, TNotePtr notePtr, bool alternates) override {
    TMdiChild* child = found_ ? ChildWindows().MdiCheck(found_) : nullptr;
    found_ = nullptr;
    if (child)
      ::ReuseSearchWindow(child, noteType, notePtr, gDisplayOptions, alternates);
    else
      ChildWindows().TB_Srch(noteType, notePtr, gDisplayOptions, alternates);
  }
  void TB_Srch(TNoteType noteType, TNotePtr notePtr, std::uint8_t flags, bool alternates) override {
    ChildWindows().TB_Srch(noteType, notePtr, flags, alternates);
  }

 private:
  Srch::TSearchSettings s_;
  TMdiChild* found_ = nullptr;
};

TShellSearch gShellSearch;

}  // namespace

void InstallSearchForms() {
  Srch::SetSearchShell(&gShellSearch);
  QuickStudySearchDialog() = [](int mode) { ShowSearchDialog(mode == 1); };
}

void RemoveSearchForms() { Srch::SetSearchShell(nullptr); }
