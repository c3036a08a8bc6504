// The Strong's KJV as our tools make it, with John 1:2 rewritten to hold what the floating
// look-up window finds: a Strong's number in angle brackets (3778) and one in parentheses
// (5625, above the Greek numbers), a footnote marker, a Greek parsing code and a "#" link:
//   "The same <3778> was ... God <2316> (5625) {a} (V-PAI-3S) #Ge 1:1"
// and its definition file marking the version as one with footnotes. Built once per test
// program, named "KJV".
#pragma once

#include <fstream>
#include <sstream>

#include "support/kjvmodules.h"
#include "support/sandbox.h"

namespace vrntest {

inline constexpr const char* kFloatingJohn12 =
    "The same 3778 was 2258 in 1722 the beginning 746 with 4314 God 2316 5625 {a} (V-PAI-3S) #Ge 1:1";

inline const KjvModule& FloatingKjv() {
  static Sandbox box;
  static const KjvModule module = [] {
    KjvModule failed;
    const KjvPlaces places = KjvPlacesOfThisBuild();
    const std::string data = box.Dir("data"), tsv = data + "floating.tsv";
    if (RunWithOutput({"sh", "-c", "gzip -dc '" + places.data + "/kjv-strongs.tsv.gz' > '" + tsv + "'"},
                      data + "gzip.txt", true) != 0) {
      failed.failure = "gzip: " + KjvReadFile(data + "gzip.txt");
      return failed;
    }
    std::istringstream in(KjvReadFile(tsv));
    std::string out;
    bool replaced = false;
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("43\tJohn\t1\t2\t", 0) == 0) {
        line = std::string("43\tJohn\t1\t2\t") + kFloatingJohn12;
        replaced = true;
      }
      out += line + "\n";
    }
    std::ofstream(tsv, std::ios::binary | std::ios::trunc) << out;
    if (!replaced || RunWithOutput({"gzip", "-f", tsv}, data + "gzip.txt", true) != 0) {
      failed.failure = replaced ? "gzip: " + KjvReadFile(data + "gzip.txt") : "John 1:2 not in the TSV";
      return failed;
    }
    KjvModule m;
    if (!ConvertKjv({places.tools, data}, box.root(), "floating.tsv", "KJV", true, m)) return m;
    std::ofstream(m.control + "KJV.def", std::ios::binary | std::ios::app) << "FootnotesFlag\r\n";
    if (CompileKjv({places.tools, data}, m)) ReadKjvVerses(m);
    return m;
  }();
  return module;
}

}  // namespace vrntest
