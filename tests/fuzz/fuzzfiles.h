// The files of the fuzz targets that work through the file system: a folder of their own for
// the run, and whole-file writes and reads.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace fuzzfiles {

// /tmp/vrnfuzz-<name>-XXXXXX/, made once per run.
inline std::string Root(const char* name) {
  static const std::string root = [name] {
    std::string pattern = std::string("/tmp/vrnfuzz-") + name + "-XXXXXX";
    const char* made = ::mkdtemp(pattern.data());
    if (!made) __builtin_trap();
    return std::string(made) + "/";
  }();
  return root;
}

inline void Write(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace fuzzfiles
