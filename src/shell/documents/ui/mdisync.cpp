#include "shell/documents/ui/mdisync.h"

#include <QtCore/QPointer>

#include <utility>
#include <vector>

#include "engine/catalogue/biblectl.h"
#include "foundation/ui/formdefaults.h"
#include "platform/qt/richbox.h"
#include "shell/documents/mdictl.h"
#include "shell/documents/srchxref.h"
#include "shell/documents/ui/mdichild.h"
#include "shell/mainwindow/ui/mdiform.h"
#include "shell/documents/ui/mwpbox_ui.h"
#include "shell/documents/ui/popmenus.h"
#include "shell/documents/ui/verselistview_ui.h"

namespace {

constexpr TNoteType kNotes = 4, kBible = 5, kNotFound = 12;
constexpr std::uint8_t kPlainBible = 0, kNonStdBible = 1;

int gSyncDepth = 0;

TMdiForm* Main() { return dynamic_cast<TMdiForm*>(MdiForm); }

// A window's module as synchronisation compares it: notes modules go with the Bibles (type 5,
// code 0); a module the catalogue does not know is type 12.
struct TSyncModule {
  TNoteType type = kNotFound;
  std::uint8_t code = 0;
};

TSyncModule SyncModule(const TMdiChildFields& f) {
  if (f.NoteType == kNotes) return {kBible, kPlainBible};
  TSyncModule m;
  if (!gBibleCtl) return m;
  if (gBibleCtl->FindModuleType(f.NoteType, f.NotePtr)) {
    m.type = f.NoteType;
    m.code = gBibleCtl->GetModuleCode();
  }
  gBibleCtl->EndAccess();
  return m;
}

std::uint8_t VersionCode(TNotePtr version) {
  std::uint8_t code = 0xFF;
  if (!gBibleCtl) return code;
  if (gBibleCtl->FindModuleType(kBible, version)) code = gBibleCtl->GetModuleCode();
  gBibleCtl->EndAccess();
  return code;
}

// For the length of a synchronisation: the main window's switch off (so the windows that load
// do not start a pass of their own), focus changes blocked and desktop updates suspended; all
// of it back on every way out.
class TSyncPass {
 public:
  TSyncPass() : main_(Main()) {
    MdiWindows().DesktopBeginUpdate();
    if (main_) main_->SetSyncScrolling(false);
    saved_ = MwpBoxHooks().FocusChangesAllowed;
    MwpBoxHooks().FocusChangesAllowed = [] { return false; };
    ++gSyncDepth;
  }
  ~TSyncPass() {
    --gSyncDepth;
    MwpBoxHooks().FocusChangesAllowed = std::move(saved_);
    if (main_) main_->SetSyncScrolling(true);
    MdiWindows().DesktopEndUpdate();
  }
  TSyncPass(const TSyncPass&) = delete;
  TSyncPass& operator=(const TSyncPass&) = delete;

 private:
  QPointer<TMdiForm> main_;
  std::function<bool()> saved_;
};

// A flag kept for a call and put back.
class TKeepFlag {
 public:
  explicit TKeepFlag(QPointer<TMdiChild> owner) : owner_(std::move(owner)), saved_(owner_ && owner_->f.AudioInterrupt) {}
  ~TKeepFlag() {
    if (owner_) owner_->f.AudioInterrupt = saved_;
  }
  TKeepFlag(const TKeepFlag&) = delete;
  TKeepFlag& operator=(const TKeepFlag&) = delete;

 private:
  QPointer<TMdiChild> owner_;
  bool saved_;
};

}  // namespace

bool MdiSyncFocusBlocked() { return gSyncDepth > 0; }

void MdiSync(TMdiChild& child, TInt entry) {
  TMdiForm* main = Main();
  if (!main || !main->GetSyncScrolling() || !child.GetSyncScrolling()) return;
  QPointer<TMdiChild> w(&child);
  {
    TSyncPass pass;
    const TSyncModule own = SyncModule(child.f);
    if (own.code != kNonStdBible) {
      // The others first collected: a window that loads may close itself or open another.
      std::vector<QPointer<TMdiChild>> others;
      int cursor = 0;
      TMdiChild* other = nullptr;
      while (GetChild(cursor, other))
        if (other && other != &child) others.emplace_back(other);
      QPointer<TMdiChild> xref;
      const bool ownIsBible = child.f.NoteType == kBible;
      for (const QPointer<TMdiChild>& o : others) {
        if (!o || !w || o->f.Closing) continue;
        const TSyncModule m = SyncModule(o->f);
        if (m.type != own.type) continue;
        switch (o->f.FormId) {
          case ctXRF:
            if (own.code == kPlainBible && (!xref || (o->f.TSKXrefs && !xref->f.TSKXrefs))) xref = o;
            break;
          case ctVSN:
            if (m.code == own.code) FormSync(*o, entry);
            break;
          case ctNTS: {
            const bool sameModule = o->f.NoteType == child.f.NoteType && o->f.NotePtr == child.f.NotePtr;
            if (!sameModule && !(ownIsBible && own.code != kPlainBible)) FormSync(*o, entry);
            break;
          }
          default:
            break;
        }
      }
      if (xref && w && VersionCode(xref->f.VersionId) == kPlainBible && xref->GetSyncScrolling()) {
        TKeepFlag keep(w);
        FormSync(*xref, entry);
        if (xref) RefreshWinControl(nullptr, *xref);
      }
    }
  }
  if (w && !w->MWPBox->hasFocus()) MWPBox_MSetFocus(w, *w->MWPBox);
}

void FormSync(TMdiChild& child, TInt entry) {
  if (!child.GetSyncScrolling()) return;
  QPointer<TMdiChild> c(&child);
  const TChildDisplays& d = ChildDisplays();
  switch (child.f.FormId) {
    case ctXRF:
      child.f.NoteNmbr = entry;
      PopMenuClick(child, "PopMenuXrefs", nullptr);
      break;
    case ctVSN:
      if (d.DispNote_PushItem) d.DispNote_PushItem(child);
      if (c) SrchXref_FormSync(VerseListView(child), entry);
      break;
    case ctNTS:
      if (d.DispNote_PushItem) d.DispNote_PushItem(child);
      if (c && d.DispNote_FormSync) d.DispNote_FormSync(child, entry);
      break;
    default:
      break;
  }
  if (!c) return;
  child.PopMenuSetup();
  child.ShowTabs();
}
