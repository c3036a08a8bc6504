// Side by side with a peer Bible library (Debian's libsword with its KJV module and its
// CLucene word index): the jobs of the comparison table on both libraries in one process,
// alternating, medians of the runs and the ratio ours / peer printed. Built only where
// pkg-config finds the peer; nothing else links it.
//
// The peer's module folder is copied into a private folder and its word index made there
// with the package's mkfastmod (the time of that step is the peer's index row). Each search
// row is timed warm and as the first call on a module opened for it.
#include <listkey.h>
#include <markupfiltmgr.h>
#include <swmgr.h>
#include <swmodule.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/search/callsearch.h"
#include "engine/text/versetext.h"
#include "kjv_bench.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Seconds(const std::function<void()>& job) {
  const auto start = Clock::now();
  job();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

std::string Figure(double seconds) {
  char text[32];
  if (seconds >= 0.1)
    std::snprintf(text, sizeof text, "%.2f s", seconds);
  else if (seconds >= 1e-3)
    std::snprintf(text, sizeof text, "%.1f ms", seconds * 1e3);
  else
    std::snprintf(text, sizeof text, "%.1f us", seconds * 1e6);
  return text;
}

// One row: each job run `inner` times per sample, samples alternating between the two.
void Row(const char* name, int samples, int inner, const std::function<void()>& ours, const std::function<void()>& peer) {
  std::vector<double> a, b;
  for (int s = 0; s < samples; ++s) {
    a.push_back(Seconds([&] { for (int i = 0; i < inner; ++i) ours(); }) / inner);
    b.push_back(Seconds([&] { for (int i = 0; i < inner; ++i) peer(); }) / inner);
  }
  const double x = Median(a), y = Median(b);
  std::printf("| %s | %s | %s | %.3f |\n", name, Figure(x).c_str(), Figure(y).c_str(), y > 0 ? x / y : 0);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const int samples = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  const fs::path system = "/usr/share/sword";
  const std::string name = "engKJV2006eb";
  if (!fs::exists(system / "mods.d" / (name + ".conf"))) {
    std::fprintf(stderr, "peer_sword: the peer's KJV (sword-text-kjv) is not installed: %s\n", system.c_str());
    return 2;
  }
  kjvbench::Kjv& kjv = kjvbench::Modules();
  if (!kjv.ok()) {
    std::fprintf(stderr, "peer_sword: our KJV modules were not built\n");
    return 1;
  }

  // The peer's module and its word index in a private folder.
  const fs::path root = fs::temp_directory_path() / ("vrn-bench-peer-" + std::to_string(::getpid()));
  fs::create_directories(root);
  fs::copy(system / "mods.d", root / "mods.d", fs::copy_options::recursive);
  fs::create_directories(root / "modules/texts/ztext");
  fs::copy(system / "modules/texts/ztext" / name, root / "modules/texts/ztext" / name, fs::copy_options::recursive);
  const std::string index = "SWORD_PATH=" + root.string() + " mkfastmod " + name + " > /dev/null 2>&1";
  int indexed = 0;
  const double indexSeconds = Seconds([&] { indexed = std::system(index.c_str()); });
  if (indexed != 0) {
    std::fprintf(stderr, "peer_sword: mkfastmod failed for %s\n", root.c_str());
    return 1;
  }

  sword::SWMgr rendering(root.c_str(), true, new sword::MarkupFilterMgr(sword::FMT_PLAIN), false, false);
  sword::SWMgr raw(root.c_str(), true, nullptr, false, false);
  sword::SWModule* peer = rendering.getModule(name.c_str());
  sword::SWModule* peerRaw = raw.getModule(name.c_str());
  if (peer == nullptr || peerRaw == nullptr) {
    std::fprintf(stderr, "peer_sword: the peer does not open %s\n", name.c_str());
    return 1;
  }

  std::string text;
  std::size_t sink = 0;
  gSearch.RangeStart = 1;
  gSearch.RangeEnd = kjvbench::kVerses;
  std::printf("| job | ours | peer | ratio |\n|---|---|---|---|\n");

  Row("whole KJV to display text (VerseTxt style 5 / renderText)", samples, 1,
      [&] {
        for (TInt v = 1; v <= kjvbench::kVerses; ++v) {
          VerseTxt(5, 0, v, 0, text, 5, false, TAltVersion{}, true);
          sink += text.size();
        }
      },
      [&] {
        for (peer->setPosition(sword::TOP); !peer->popError(); peer->increment()) sink += peer->renderText().length();
      });
  Row("Getext alone / raw entries, whole KJV", samples, 1,
      [&] {
        SetMdsPtr(5, 0, 0, -1);
        for (TInt v = 1; v <= kjvbench::kVerses; ++v) {
          Getext(v);
          sink += static_cast<std::size_t>(gTextArea.VerseData[0]);
        }
      },
      [&] {
        for (peerRaw->setPosition(sword::TOP); !peerRaw->popError(); peerRaw->increment())
          sink += std::char_traits<char>::length(peerRaw->getRawEntry());
      });
  bool first = true;
  Row("one verse, Genesis 1:1 and Revelation 22:21 alternating", samples, 2000,
      [&] {
        VerseTxt(5, 0, first ? 1 : kjvbench::kVerses, 0, text, 5, false, TAltVersion{}, true);
        first = !first;
        sink += text.size();
      },
      [&] {
        peer->setKey(first ? "Gen 1:1" : "Rev 22:21");
        first = !first;
        sink += peer->renderText().length();
      });

  struct Query {
    const char* row;
    TNotePtr notePtr;
    bool phrase;
    const char* ours;
    const char* peer;
    int type;  // the peer's search type: -4 its word index, -2 all words, -1 phrase
  };
  const Query queries[] = {
      {"faith & love (peer indexed)", 0, false, "faith & love", "faith AND love", -4},
      {"phrase \"love one another\" (peer indexed)", 0, true, "love one another", "\"love one another\"", -4},
      {"phrase \"love one another\" (peer phrase scan)", 0, true, "love one another", "love one another", -1},
      {"phrase \"and the\" (peer phrase scan; its index drops both words)", 0, true, "and the", "and the", -1},
      {"faith* (peer indexed)", 0, false, "faith*", "faith*", -4},
      {"Strong's 26 (peer indexed)", 1, false, "26", "lemma:G26", -4},
      {"in the beginning, all words (peer indexed)", 0, false, "in the beginning", "+in +the +beginning", -4},
      {"in the beginning, all words (peer all-words scan)", 0, false, "in the beginning", "in the beginning", -2},
      {"the (peer indexed)", 0, false, "the", "the", -4},
  };
  // The peer's index keeps Strong's numbers in its lemma field in the form its module writes.
  std::string strongs = "lemma:G26";
  for (const char* form : {"lemma:G26", "lemma:G0026", "lemma:G026", "lemma:strong\\:G26", "lemma:strong\\:G0026"})
    if (peer->search(form, -4).getCount() > 0) {
      strongs = form;
      break;
    }
  for (Query q : queries) {
    if (q.notePtr == 1) q.peer = strongs.c_str();
    TVerseListArray list;
    const auto ours = [&] {
      q.phrase ? SearchPh(5, q.notePtr, 0, q.ours, list) : SearchWd(5, q.notePtr, 0, q.ours, list);
      sink += list.empty() ? 0 : static_cast<std::size_t>(list[0]);
    };
    // Cold: the first call on a module opened for it (ours: its data set closed; the peer: a
    // new manager), the kept hot-token rows read as a new session reads them.
    std::vector<double> coldOurs, coldPeer;
    ours();  // an earlier session: the module's rows are kept from here on
    for (int s = 0; s < samples; ++s) {
      kjvbench::Kjv::Close(q.notePtr);
      coldOurs.push_back(Seconds(ours));
      coldPeer.push_back(Seconds([&] {
        sword::SWMgr fresh(root.c_str(), true, new sword::MarkupFilterMgr(sword::FMT_PLAIN), false, false);
        sink += fresh.getModule(name.c_str())->search(q.peer, q.type).getCount();
      }));
    }
    Row(q.row, samples, q.type == -4 ? 20 : 1, ours, [&] { sink += peer->search(q.peer, q.type).getCount(); });
    const double x = Median(coldOurs), y = Median(coldPeer);
    std::printf("|   first call, module just opened | %s | %s | %.3f |\n", Figure(x).c_str(), Figure(y).c_str(), y > 0 ? x / y : 0);
    std::printf("|   verses found | %d | %d | |\n", list.empty() ? 0 : list[0],
                static_cast<int>(peer->search(q.peer, q.type).getCount()));
  }
  std::printf("| peer's word index (mkfastmod, one run) | | %s | |\n", Figure(indexSeconds).c_str());
  std::fprintf(stderr, "(%zu)\n", sink);
  std::error_code ec;
  fs::remove_all(root, ec);
  return 0;
}
