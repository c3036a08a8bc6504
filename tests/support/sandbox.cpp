#include "support/sandbox.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace vrntest {

static const char* kVars[6] = {"HOME",          "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                               "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "XDG_DOCUMENTS_DIR"};

Sandbox::Sandbox() {
  std::string tmpl = (fs::temp_directory_path() / "vrntest-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  root_ = tmpl + "/";
  for (int i = 0; i < 6; ++i) {
    const char* v = std::getenv(kVars[i]);
    saved_[i] = {kVars[i], v ? v : "", v != nullptr};
  }
  setenv("HOME", (root_ + "home").c_str(), 1);
  setenv("XDG_CONFIG_HOME", Dir("home/.config").c_str(), 1);
  setenv("XDG_DATA_HOME", Dir("home/.local/share").c_str(), 1);
  setenv("XDG_CACHE_HOME", Dir("home/.cache").c_str(), 1);
  std::string run = Dir("run");
  fs::permissions(run, fs::perms::owner_all);
  setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
  setenv("XDG_DOCUMENTS_DIR", Dir("home/Documents").c_str(), 1);
}

Sandbox::~Sandbox() {
  for (auto& s : saved_) {
    if (s.had)
      setenv(s.name.c_str(), s.value.c_str(), 1);
    else
      unsetenv(s.name.c_str());
  }
  std::error_code ec;
  // Tests may leave read-only entries behind; make them writable so the tree goes.
  for (auto it = fs::recursive_directory_iterator(root_, ec); !ec && it != fs::recursive_directory_iterator(); ++it)
    if (!it->is_symlink()) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(root_, ec);
}

std::string Sandbox::Dir(const std::string& relative) const {
  fs::create_directories(root_ + relative);
  std::string d = root_ + relative;
  if (d.back() != '/') d += '/';
  return d;
}

std::string Sandbox::Write(const std::string& relative, const std::string& bytes) const {
  fs::path p = root_ + relative;
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
  return p.string();
}

std::string Sandbox::Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace vrntest
