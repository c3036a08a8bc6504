// The passage window on the whole KJV, offscreen, in the real main window: the first filling
// at Psalm 119:1 in screen-reader mode (exactly the chapter's 176 verses, from the verse text
// through the markup, the paragraph record and the RTF stream to the laid-out document), the
// normal filling at the same verse, one extension below (SrchXref_LoadHigh) and one Down key
// that needs no reload. The modules are those of the other whole-KJV benches, the texts the
// program's staged message file.
#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QTextDocument>
#include <QtGui/QAbstractTextDocumentLayout>

#include <string>

#include "foundation/config/configur.h"
#include "foundation/vrntypes.h"
#include "kjv_window.h"
#include "platform/qt/richbox.h"
#include "shell/documents/srchxref.h"
#include "shell/documents/ui/mdichild.h"
#include "shell/documents/ui/verselistview_ui.h"

namespace {

using kjvbench::Pump;

// Lays out the whole document the box shows (what a user waits for before the text appears).
void LayOut(TMdiChild& c) {
  benchmark::DoNotOptimize(c.MWPBox->document()->documentLayout()->documentSize());
}

kjvbench::PassageWindow& Shown() {
  static kjvbench::PassageWindow window("Ps 119:1");
  return window;
}

TMdiChild* Ready(benchmark::State& state) {
  TMdiChild* c = Shown().child();
  if (!c) state.SkipWithError("the passage window did not open on the KJV");
  return c;
}

// Fills the window afresh at Psalm 119:1.
void Fill(TMdiChild& c, bool screenReader) {
  gConfigScreenReader = screenReader;
  c.FormRefresh(Shown().verse());
  LayOut(c);
}

void BM_FirstFillingScreenReader(benchmark::State& state) {
  TMdiChild* c = Ready(state);
  if (!c) return;
  for (auto _ : state) Fill(*c, true);
  const TInt loaded = c->f.SrchIndexHigh - c->f.SrchIndexLow + 1;
  gConfigScreenReader = false;
  if (loaded != 176) state.SkipWithError(("loaded " + std::to_string(loaded) + " verses, not the chapter's 176").c_str());
  state.counters["verses"] = static_cast<double>(loaded);
}

void BM_FirstFillingNormal(benchmark::State& state) {
  TMdiChild* c = Ready(state);
  if (!c) return;
  for (auto _ : state) Fill(*c, false);
  state.counters["verses"] = static_cast<double>(c->f.SrchIndexHigh - c->f.SrchIndexLow + 1);
  state.counters["chars"] = static_cast<double>(SrchXref_TextLength(c->f));
}

void BM_LoadHigh(benchmark::State& state) {
  TMdiChild* c = Ready(state);
  if (!c) return;
  TVerseListView& view = VerseListView(*c);
  for (auto _ : state) {
    state.PauseTiming();
    Fill(*c, false);
    state.ResumeTiming();
    SrchXref_LoadHigh(view);
    LayOut(*c);
  }
}

void BM_DownKeyWithoutReload(benchmark::State& state) {
  TMdiChild* c = Ready(state);
  if (!c) return;
  int sinceFill = 1000;
  std::int64_t reloads = 0;
  for (auto _ : state) {
    if (sinceFill >= 20) {
      state.PauseTiming();
      Fill(*c, false);
      Pump();
      sinceFill = 0;
      state.ResumeTiming();
    }
    const TInt low = c->f.SrchIndexLow;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(c->MWPBox, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(c->MWPBox, &release);
    Pump(2);
    if (c->f.SrchIndexLow != low) ++reloads;
    ++sinceFill;
  }
  state.counters["reloads"] = static_cast<double>(reloads);
}

BENCHMARK(BM_FirstFillingScreenReader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstFillingNormal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadHigh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DownKeyWithoutReload)->Unit(benchmark::kMicrosecond);

}  // namespace
