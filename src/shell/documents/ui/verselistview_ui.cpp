#include "shell/documents/ui/verselistview_ui.h"

#include <QtCore/QPointer>
#include <QtCore/QSignalBlocker>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QScrollBar>

#include <memory>

#include "foundation/messages/startuplog.h"
#include "foundation/ui/formdefaults.h"
#include "platform/qt/richbox.h"
#include "shell/documents/disptxt.h"
#include "shell/documents/mdictl.h"
#include "shell/documents/ui/dispsrch_ui.h"
#include "shell/documents/ui/mdichild.h"
#include "shell/documents/ui/mdisync.h"
#include "shell/documents/ui/mwpbox_ui.h"

namespace {

class TChildVerseListView final : public TVerseListView, public QObject {
 public:
  explicit TChildVerseListView(TMdiChild& child) : QObject(&child), c_(child) { setObjectName(kName); }
  static constexpr const char* kName = "VerseListView";

  TMdiChildFields& F() override { return c_.f; }

  void BoxStart(int trailerFlag) override {
    TMdiChildFields& f = c_.f;
    MWPBox_FormInit(*c_.MWPBox, f.MwpCntrl, trailerFlag, f.DisplayKind, f.NoteType, f.AltVersions, f.VersionId);
  }
  void BoxWritable() override { MWPBox_FormUpdtBegin(*c_.MWPBox); }
  void BoxStream() override { MWPBox_FormUpdtEnd(*c_.MWPBox, c_.f.MwpCntrl, c_.f.DisplayKind); }
  void BoxFinish() override {
    TMdiChildFields& f = c_.f;
    MWPBox_FormEnd(*c_.MWPBox, f.MwpCntrl, false, f.NoteType, f.NotePtr, f.DisplayKind);
  }
  void BoxSetParNo(TInt paragraph) override { MWPBox_MSetParNo(*c_.MWPBox, c_.f.MwpCntrl, paragraph); }
  void BoxShow() override { c_.MWPBox->show(); }
  void BoxWrapOrHScroll() override { TX_HScrollBar(*c_.MWPBox, c_.f.NoteType, c_.f.NotePtr); }
  TInt BoxSelStart() const override { return c_.MWPBox->selStart(); }
  TInt BoxWindowLastParagraph(TInt from) const override {
    const plat::RichBox& box = *c_.MWPBox;
    const TMwpCntrl& cntrl = c_.f.MwpCntrl;
    const int lines = box.displayLineCount();
    if (!cntrl.Loaded || lines <= 0 || from < 1 || from >= cntrl.HighParagraph) return 0;
    const int top = box.lineFromChar(static_cast<int>(MwpParagraphCaret(cntrl, from)));
    if (top < 0) return 0;
    const int bottom = std::min(top + std::max(1, box.pageLines()) - 1, lines - 1);
    const TInt offset = box.lineIndex(bottom);
    if (offset < 0) return 0;
    // Visible lengths: the box's offsets count what it shows.
    TInt s = 0;
    for (TInt p = 1; p < cntrl.HighParagraph; ++p) {
      s += cntrl.Paragraphs[static_cast<std::size_t>(p)].Length;
      if (offset < s) return p;
    }
    return cntrl.HighParagraph - 1;
  }

  void ScrollSetup(TInt min, TInt max, TInt pos) override {
    QScrollBar& bar = *c_.VScrollBar;
    {
      const QSignalBlocker quiet(bar);
      bar.setRange(min, std::max(min, max));
      bar.setValue(pos);
    }
    bar.setEnabled(true);
    bar.show();
  }
  TInt ScrollPos() const override { return c_.VScrollBar->value(); }
  TInt ScrollMin() const override { return c_.VScrollBar->minimum(); }
  TInt ScrollMax() const override { return c_.VScrollBar->maximum(); }
  TInt ScrollSmallChange() const override { return c_.VScrollBar->singleStep(); }
  void ScrollSetPos(TInt pos) override {
    const QSignalBlocker quiet(*c_.VScrollBar);
    c_.VScrollBar->setValue(pos);
  }
  void ScrollSetEnabled(bool on) override { c_.VScrollBar->setEnabled(on); }
  void ScrollMoveTo(TInt target) override {
    // The scroll bar's change event (the window's VScrollBarChange) loads the entry.
    c_.VScrollBar->setFocus();
    c_.VScrollBar->setValue(target);
  }

  void Caption(const std::string& text) override { c_.FormCaptionSet(text); }
  bool ParagraphMode() const override {
    QAction* item = c_.Item("PopMenuParagraphMode");
    return item && item->isChecked();
  }
  void UpdateBegin() override { c_.UpdateBegin(); }
  void UpdateEnd() override { c_.UpdateEnd(); }
  void Refresh() override { c_.FormRefresh(-1); }
  void Close() override {
    if (QMdiSubWindow* sub = c_.SubWindow())
      sub->close();
    else
      c_.close();
  }
  bool ProcessEvents() override {
    QPointer<TMdiChild> alive(&c_);
    // A box shown inside the window's redraw block (a search's first hit, shown before the rest
    // is verified) is drawn in this turn: Qt's block would hold the box with the window, so it is
    // lifted for the turn and set again after.
    const bool lift = c_.f.UpdateCount > 0 && !c_.updatesEnabled() && c_.MWPBox->isVisible();
    if (lift) c_.setUpdatesEnabled(true);
    Doevents();
    if (!alive) return false;
    if (lift && alive->f.UpdateCount > 0) alive->setUpdatesEnabled(false);
    return !alive->f.Closing;
  }
  void BringToFront() override {
    QMdiSubWindow* sub = c_.SubWindow();
    if (!sub) {
      c_.raise();
      c_.activateWindow();
      return;
    }
    sub->raise();
    if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
  }
  bool PopHistory() override {
    const auto& pop = ChildDisplays().DispNote_PopItem;
    return pop ? pop(c_) : false;
  }
  void Sync(TInt entry) override { MdiSync(c_, entry); }
  TInt CurrentVerse() const override { return c_.CurrentVerse(); }
  void SmoothScroll(int code) override { c_.FormSmoothScroll(code); }
  void CaretFollowsSelection() override {
    c_.f.MwpCntrl.CaretPos = c_.MWPBox->selStart();
    c_.TxtBoxClick();
  }

 private:
  TMdiChild& c_;
};

}  // namespace

TVerseListView& VerseListView(TMdiChild& child) {
  if (auto* view = dynamic_cast<TChildVerseListView*>(
          child.findChild<QObject*>(TChildVerseListView::kName, Qt::FindDirectChildrenOnly)))
    return *view;
  return *new TChildVerseListView(child);
}

void InstallVerseListViews() {
  InstallDispTxt();
  InstallDispSrch();
  TChildDisplays& d = ChildDisplays();
  d.SrchXref_FormInit = [](TMdiChild& c) { SrchXref_FormInit(VerseListView(c)); };
  d.SrchXref_FormRefresh = [](TMdiChild& c) { SrchXref_FormRefresh(VerseListView(c)); };
}
