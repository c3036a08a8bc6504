// The whole KJV as our tools make it: the test data's TSV (plain or with Strong's numbers)
// unpacked, converted by tsv2vrn and compiled by vrn-tools into folders of its own, with the
// converted source verses in book order. Shared by the integration tests and the benches, so
// it needs nothing of the test framework.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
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
  std::string cache;  // where BuildKjv keeps what it built for the next caller; "" builds afresh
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

// The folder fields of a module built below root, as ConvertKjv and BuildKjv set them.
inline void KjvFolders(const std::string& root, const std::string& tsvName, const std::string& name, KjvModule& m) {
  const std::string base = root + name + "/";
  m.name = name;
  m.tsv = base + tsvName;
  m.source = base + "src/";
  m.control = base + "ctl/";
  m.work = base + "work/";
  m.user = base + "user/";
  m.folder = base + name + "/";
  m.log = base + "build.txt";
}

// Unpacks and converts: the source and control folders filled; false with the failure set.
inline bool ConvertKjv(const KjvPlaces& places, const std::string& root, const std::string& tsvName,
                       const std::string& name, bool strongs, KjvModule& m) {
  namespace fs = std::filesystem;
  const std::string base = root + name + "/";
  KjvFolders(root, tsvName, name, m);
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

// What a build depends on: the tools, the libraries beside them (a test build's tools load
// the program's shared libraries) and the packed source, by name, size and time.
inline std::string KjvBuildFingerprint(const KjvPlaces& places, const std::string& tsvName) {
  namespace fs = std::filesystem;
  std::vector<fs::path> inputs = {fs::path(places.tools) / "tsv2vrn", fs::path(places.tools) / "vrn-tools",
                                  fs::path(places.data) / (tsvName + ".gz")};
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(fs::path(places.tools).parent_path() / "src", ec))
    if (e.path().filename().string().rfind("lib", 0) == 0) inputs.push_back(e.path());
  std::uint64_t h = 1469598103934665603ull;
  const auto mix = [&h](const std::string& text) {
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  };
  for (const fs::path& p : inputs) {
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) continue;
    mix(p.string() + ":" + std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
        std::to_string(st.st_mtim.tv_nsec) + ";");
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return hex;
}

// Every occurrence of from in the file becomes to.
inline void KjvRewritePaths(const std::string& file, const std::string& from, const std::string& to) {
  std::string text = KjvReadFile(file);
  bool changed = false;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
    changed = true;
  }
  if (!changed) return;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

// BuildKjv through places.cache: the first caller (of any test program, under a lock) builds
// the module into the cache, every caller gets a copy of it below root with the paths the
// catalogue and the logs hold moved there, so a test may change its copy as it likes. A build
// that fails is not kept.
inline KjvModule CachedKjv(const KjvPlaces& places, const std::string& root, const std::string& tsvName,
                           const std::string& name, bool strongs) {
  namespace fs = std::filesystem;
  KjvModule m;
  const std::string kind = tsvName + "-" + name + (strongs ? "-strongs" : "");
  const std::string entry = places.cache + kind + "-" + KjvBuildFingerprint(places, tsvName) + "/";
  fs::create_directories(places.cache);
  const int lock = ::open((places.cache + kind + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lock >= 0) ::flock(lock, LOCK_EX);
  const auto unlock = [lock] {
    if (lock >= 0) ::close(lock);
  };
  std::string builtAt = KjvReadFile(entry + "built-at");
  if (builtAt.empty()) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(places.cache, ec))
      if (e.is_directory() && e.path().filename().string().rfind(kind + "-", 0) == 0) fs::remove_all(e.path(), ec);
    const std::string staging = places.cache + kind + ".building/";
    fs::remove_all(staging, ec);
    fs::create_directories(staging);
    KjvModule built;
    if (!ConvertKjv(places, staging, tsvName, name, strongs, built) || !CompileKjv(places, built)) {
      unlock();
      return built;
    }
    std::ofstream(staging + "built-at", std::ios::binary) << staging + name + "/";
    fs::rename(staging, entry, ec);
    if (ec) {
      unlock();
      m.failure = "cannot keep the built module in " + entry + ": " + ec.message();
      return m;
    }
    builtAt = staging + name + "/";
  }
  KjvFolders(root, tsvName, name, m);
  const std::string base = root + name + "/";
  std::error_code ec;
  fs::create_directories(base, ec);
  fs::copy(entry + name, base, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
  unlock();
  if (ec) {
    m.failure = "cannot copy the built module from " + entry + ": " + ec.message();
    return m;
  }
  for (const auto& e : fs::directory_iterator(m.user)) KjvRewritePaths(e.path().string(), builtAt, base);
  KjvRewritePaths(m.log, builtAt, base);
  ReadKjvVerses(m);
  return m;
}

// All three steps; the failure is empty when the module was built.
inline KjvModule BuildKjv(const KjvPlaces& places, const std::string& root, const std::string& tsvName,
                          const std::string& name, bool strongs) {
  if (!places.cache.empty()) return CachedKjv(places, root, tsvName, name, strongs);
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
// BuildKjv keeps its modules in <build>/tests/kjv-cache/: some forty test programs build the
// same two, each build a quarter of a minute under the sanitizers.
inline KjvPlaces KjvPlacesOfThisBuild() {
  const std::filesystem::path build = std::filesystem::path(VRN_STAGE_DIR).parent_path();
  return {(build / "tools").string(), std::string(VRN_TEST_DATA_DIR) + "/kjv",
          (build / "tests" / "kjv-cache").string() + "/"};
}

}  // namespace vrntest
