// The HTML importer over a generated page of 5 MB (paragraphs with bold, italics, entities,
// references to link, lists, a footnote division and line breaks in the source), once with
// its accented letters as Windows-1252 bytes and once as UTF-8 sequences; MB/s of source
// through ConvertHtml2VrnRoutine against the fuzz targets' fixture version; one paragraph
// of up to 100,000 references; and the peak resident size of one conversion of a 6 MB and a
// 60 MB page, in a child process of its own (run it alone: --benchmark_filter=PeakMemory).
// With BENCH_PAGE_FILE=<prefix> the peak bench also writes each page to <prefix>-<MB>MB.html,
// for timing `vrn-tools ConvertHtml2Vrn` over the same bytes.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "editor/importer/html2vrn.h"
#include "hypertext_fuzz.h"

namespace {

constexpr std::size_t kPageBytes = 5u << 20;
std::size_t PageBytes() { return getenv("BENCHKB") ? std::stoul(getenv("BENCHKB")) * 1024 : kPageBytes; }

TStringList Page(bool utf8, std::size_t pageBytes = PageBytes()) {
  const std::string e = utf8 ? "\xC3\xA9" : "\xE9", ss = utf8 ? "\xC3\x9F" : "\xDF";
  TStringList lines{"<!DOCTYPE html>", "<html><head><title>Generated</title>",
                    "<style>p { margin: 0 }</style></head><body>"};
  std::size_t bytes = 0;
  for (int n = 1; bytes < pageBytes; ++n) {
    const std::string para[] = {
        "<p>In the beginning God created the heaven and the earth, as <b>Gen 1:" + std::to_string(n % 31 + 1) +
            "</b> says; the caf" + e + " stra" + ss + "e &amp; the <i>italic</i> word,",
        "&ldquo;quoted&rdquo; and &frac12; of it &mdash; see John 3:16 and Rom. 8.28 for more of the",
        "same text, long enough to wrap over <u>several</u> lines of seventy-five columns.</p>",
        "<ol><li>First</li><li>Second item with &#8217; and &nbsp;</li></ol>",
    };
    for (const std::string& l : para) {
      lines.push_back(l);
      bytes += l.size() + 2;
    }
  }
  lines.push_back("<div class=\"footnote\"><p class=\"footnote\"><span class=\"footnotenumber\">1</span> A note.</p></div>");
  lines.push_back("</body></html>");
  return lines;
}

void Convert(benchmark::State& state, bool utf8) {
  htfuzz::MakeWorld(false);
  gUserDataPath = catfuzz::Folder();
  const TStringList page = Page(utf8);
  std::size_t bytes = 0;
  for (const std::string& l : page) bytes += l.size() + 2;
  std::size_t out = 0;
  for (auto _ : state) {
    TStringList lines = page, problems;
    ConvertHtml2VrnRoutine(lines, problems, gMainVersion);
    out = lines.size();
    benchmark::DoNotOptimize(lines.data());
  }
  state.counters["lines_out"] = static_cast<double>(out);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

// One paragraph of n references ("Gen 1:1; " each, as a list of passages is written): the
// linking of a paragraph stays linear in its length.
void ReferenceParagraph(benchmark::State& state) {
  htfuzz::MakeWorld(false);
  gUserDataPath = catfuzz::Folder();
  std::string paragraph = "<p>";
  for (std::int64_t i = 0; i < state.range(0); ++i) paragraph += "Gen 1:1; ";
  paragraph += "</p>";
  const TStringList page{"<html><body>", paragraph, "</body></html>"};
  for (auto _ : state) {
    TStringList lines = page, problems;
    ConvertHtml2VrnRoutine(lines, problems, gMainVersion);
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * paragraph.size()));
}
BENCHMARK(ReferenceParagraph)->RangeMultiplier(4)->Range(2000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

void Windows1252Page(benchmark::State& state) { Convert(state, false); }
void Utf8Page(benchmark::State& state) { Convert(state, true); }
BENCHMARK(Windows1252Page)->Unit(benchmark::kMillisecond);
BENCHMARK(Utf8Page)->Unit(benchmark::kMillisecond);

// A figure of /proc/self/status in KB ("VmRSS", "VmHWM").
long StatusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(in, line))
    if (line.compare(0, key.size(), key) == 0) return std::stol(line.substr(key.size()));
  return -1;
}

// One conversion of a page of range(0) MB in a child: the resident size with the page held,
// and the peak of the conversion (the page's lines included, as a caller holds them).
void PeakMemory(benchmark::State& state) {
  const std::size_t pageBytes = static_cast<std::size_t>(state.range(0)) << 20;
  struct Figures {
    long sourceBytes, heldKb, peakKb, linesOut;
  } f{};
  for (auto _ : state) {
    int fds[2];
    if (::pipe(fds) != 0) {
      state.SkipWithError("pipe");
      return;
    }
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(fds[0]);
      htfuzz::MakeWorld(false);
      gUserDataPath = catfuzz::Folder();
      TStringList lines = Page(true, pageBytes), problems;
      Figures c{};
      for (const std::string& l : lines) c.sourceBytes += static_cast<long>(l.size() + 2);
      if (const char* prefix = getenv("BENCH_PAGE_FILE")) {
        std::ofstream out(std::string(prefix) + "-" + std::to_string(state.range(0)) + "MB.html", std::ios::binary);
        for (const std::string& l : lines) out << l << "\r\n";
      }
      // The high-water mark starts again from what the process holds now.
      std::ofstream("/proc/self/clear_refs") << "5";
      c.heldKb = StatusKb("VmRSS");
      ConvertHtml2VrnRoutine(lines, problems, gMainVersion);
      c.peakKb = StatusKb("VmHWM");
      c.linesOut = static_cast<long>(lines.size());
      const ssize_t w = ::write(fds[1], &c, sizeof c);
      ::_exit(w == static_cast<ssize_t>(sizeof c) ? 0 : 1);
    }
    ::close(fds[1]);
    const ssize_t r = ::read(fds[0], &f, sizeof f);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (r != static_cast<ssize_t>(sizeof f) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the child failed");
      return;
    }
  }
  const double mb = 1024.0 * 1024.0;
  state.counters["source_MB"] = static_cast<double>(f.sourceBytes) / mb;
  state.counters["held_MB"] = static_cast<double>(f.heldKb) / 1024.0;
  state.counters["peak_MB"] = static_cast<double>(f.peakKb) / 1024.0;
  state.counters["peak_per_source"] = static_cast<double>(f.peakKb) * 1024.0 / static_cast<double>(f.sourceBytes);
  state.counters["lines_out"] = static_cast<double>(f.linesOut);
}
BENCHMARK(PeakMemory)->Arg(6)->Arg(60)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
