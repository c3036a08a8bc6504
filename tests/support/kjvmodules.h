// The whole KJV as our tools make it: the test data's TSV (plain or with Strong's numbers)
// unpacked, converted by tsv2vrn and compiled by vrn-tools into folders of its own, with the
// converted source verses in book order. Shared by the integration tests and the benches, so
// it needs nothing of the test framework.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/versions/versification.h"
#include "support/toolrun.h"

namespace vrntest {

// Where the tools and the packed TSV files are.
struct KjvPlaces {
  std::string tools;  // the folder of tsv2vrn and vrn-tools
  std::string data;   // the folder of kjv.tsv.gz and kjv-strongs.tsv.gz
};

// One module's folders (each with a trailing '/'), below root + name + '/'.
struct KjvModule {
  std::string name, tsv, source, control, work, user;
  std::string folder;               // the compiled module
  std::string log;                  // what the build printed
  std::vector<std::string> verses;  // per verse, the converted source text after its key
  std::string failure;              // the step that failed, with what it printed
};

inline std::string KjvReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Unpacks and converts: the source and control folders filled; false with the failure set.
inline bool ConvertKjv(const KjvPlaces& places, const std::string& root, const std::string& tsvName,
                       const std::string& name, bool strongs, KjvModule& m) {
  namespace fs = std::filesystem;
  const std::string base = root + name + "/";
  m.name = name;
  m.tsv = base + tsvName;
  m.source = base + "src/";
  m.control = base + "ctl/";
  m.work = base + "work/";
  m.user = base + "user/";
  m.folder = base + name + "/";
  m.log = base + "build.txt";
  for (const std::string& d : {m.source, m.control, m.work, m.user, m.folder}) fs::create_directories(d);
  std::error_code ec;
  fs::copy_file(places.data + "/" + tsvName + ".gz", m.tsv + ".gz", fs::copy_options::overwrite_existing, ec);
  if (ec || RunWithOutput({"gzip", "-d", "-f", m.tsv + ".gz"}, base + "gzip.txt", true) != 0) {
    m.failure = "gzip: " + KjvReadFile(base + "gzip.txt");
    return false;
  }
  std::vector<std::string> convert = {places.tools + "/tsv2vrn"};
  if (strongs) convert.push_back("--strongs");
  for (const std::string& a : {m.tsv, m.source, m.control, name}) convert.push_back(a);
  if (RunWithOutput(convert, base + "convert.txt", true) != 0) {
    m.failure = "tsv2vrn: " + KjvReadFile(base + "convert.txt");
    return false;
  }
  return true;
}

// Compiles the converted source at the power-user level; false with the failure set.
inline bool CompileKjv(const KjvPlaces& places, KjvModule& m) {
  if (RunWithOutput({places.tools + "/vrn-tools", "BuildModule", "--source", m.source, "--destination", m.folder,
                     "--working", m.work, "--control", m.control, "--user-data", m.user, "--power-user", m.name},
                    m.log, true) != 0) {
    m.failure = "vrn-tools: " + KjvReadFile(m.log);
    return false;
  }
  return true;
}

// The converted source's verses in book order: the text after each line's key.
inline void ReadKjvVerses(KjvModule& m) {
  m.verses.clear();
  for (int b = 0; b < kBibleBookCount; ++b) {
    std::istringstream in(KjvReadFile(m.source + std::string(gBibleBooks[b].BookAbr)));
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty()) continue;
      const std::size_t blank = line.find(' ');
      m.verses.push_back(blank == std::string::npos ? std::string() : line.substr(blank + 1));
    }
  }
}

// All three steps; the failure is empty when the module was built.
inline KjvModule BuildKjv(const KjvPlaces& places, const std::string& root, const std::string& tsvName,
                          const std::string& name, bool strongs) {
  KjvModule m;
  if (ConvertKjv(places, root, tsvName, name, strongs, m) && CompileKjv(places, m)) ReadKjvVerses(m);
  return m;
}

// Both modules: the plain "KJV" and the Strong's "KJVS".
struct KjvPair {
  KjvModule plain, strongs;
};
inline KjvPair BuildBothKjv(const KjvPlaces& places, const std::string& root) {
  return {BuildKjv(places, root, "kjv.tsv", "KJV", false), BuildKjv(places, root, "kjv-strongs.tsv", "KJVS", true)};
}

// The places in this build tree (the build defines VRN_STAGE_DIR and VRN_TEST_DATA_DIR).
inline KjvPlaces KjvPlacesOfThisBuild() {
  return {(std::filesystem::path(VRN_STAGE_DIR).parent_path() / "tools").string(),
          std::string(VRN_TEST_DATA_DIR) + "/kjv"};
}

}  // namespace vrntest
