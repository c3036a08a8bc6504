// A document window for the verse-list engine without widgets: the paragraph record is real,
// the box and the scroll bar are values, and moving the scroll bar runs the engine as the
// window's scroll-bar change does.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/config/configur.h"
#include "shell/documents/mdictl.h"
#include "shell/documents/srchxref.h"

namespace vrntest {

inline const std::string kHeader = "{\\rtf\\ansi{\\fonttbl{\\f1 Serif;}}\\pard\\plain\\f1\\fs24 ";
inline const std::string kTrailer = "\\par \\par \\par }";

class FakeView : public TVerseListView {
 public:
  TMdiChildFields f;
  TInt min = 1, max = 1, pos = 1;
  bool enabled = false, projector = false;
  int closed = 0, pops = 0, refreshed = 0, streams = 0, updates = 0;
  TInt lastParNo = -1;
  // Content paragraphs a window of the box shows from a paragraph's first line; 0: unknown.
  TInt windowParagraphs = 0;
  std::vector<std::string> calls;
  std::string caption;

  TMdiChildFields& F() override { return f; }
  void BoxStart(int) override {
    TMwpCntrl& c = f.MwpCntrl;
    c.Paragraphs = {{kHeader + "\r\n", 0}, {kTrailer + "\r\n", 0}};
    c.HighParagraph = 1;
    c.UpperLimit = gConfigScreenReader ? kMwpNoUpperLimit : kMwpUpperLimit;
    c.LowerLimit = kMwpLowerLimit;
    c.CaretPos = 0;
    c.Loaded = false;
  }
  void BoxWritable() override {}
  void BoxStream() override {
    ++streams;
    f.MwpCntrl.Loaded = true;
  }
  void BoxFinish() override { f.MwpCntrl.Loaded = true; }
  TInt BoxWindowLastParagraph(TInt from) const override {
    if (windowParagraphs <= 0) return 0;
    return std::min<TInt>(from + windowParagraphs - 1, f.MwpCntrl.HighParagraph - 1);
  }
  void BoxSetParNo(TInt p) override {
    lastParNo = p;
    f.MwpCntrl.CaretPos = MwpParagraphCaret(f.MwpCntrl, p);
  }
  void BoxShow() override {}
  void BoxWrapOrHScroll() override {}
  TInt BoxSelStart() const override { return f.MwpCntrl.CaretPos; }
  void ScrollSetup(TInt a, TInt b, TInt p) override {
    min = a;
    max = b;
    pos = p;
    enabled = true;
  }
  TInt ScrollPos() const override { return pos; }
  TInt ScrollMin() const override { return min; }
  TInt ScrollMax() const override { return max; }
  TInt ScrollSmallChange() const override { return 1; }
  void ScrollSetPos(TInt p) override { pos = p; }
  void ScrollSetEnabled(bool on) override { enabled = on; }
  // As the window's scroll-bar change does it.
  void ScrollMoveTo(TInt target) override {
    pos = std::clamp(target, min, max);
    if (pos == f.LastScrollPos) return;
    f.ForwardMove = pos >= f.LastScrollPos;
    f.LastScrollPos = pos;
    SrchXref_VScrollBarChange(*this);
  }
  void Caption(const std::string& text) override { caption = text; }
  bool ParagraphMode() const override { return false; }
  void UpdateBegin() override { ++updates; }
  void UpdateEnd() override { --updates; }
  void Refresh() override {
    ++refreshed;
    SrchXref_FormRefresh(*this);
  }
  void Close() override { ++closed; }
  bool ProcessEvents() override { return true; }
  void BringToFront() override { calls.push_back("front"); }
  bool PopHistory() override {
    if (pops == 0) return false;
    --pops;
    return true;
  }
  void Sync(TInt entry) override { calls.push_back("sync " + std::to_string(entry)); }
  TInt CurrentVerse() const override { return ::CurrentVerse(f, MWPBox_MGetParNo(f.MwpCntrl)); }
  void SmoothScroll(int code) override { calls.push_back("smooth " + std::to_string(code)); }
  void CaretFollowsSelection() override { calls.push_back("caret"); }
  bool ProjectorMode() const override { return projector; }
};

}  // namespace vrntest
