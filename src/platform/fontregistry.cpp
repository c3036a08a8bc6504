#include "platform/fontregistry.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>

#include "platform/inistore.h"
#include "platform/process.h"

namespace plat {

namespace {

std::string Slashed(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsLink(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

bool MakeFolders(const std::string& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  struct stat st {};
  return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

class NoFontDatabase final : public FontDatabase {
 public:
  bool AddFontFile(const std::string&) override { return true; }
};

std::unique_ptr<FontDatabase>& DatabaseSlot() {
  static std::unique_ptr<FontDatabase> slot = std::make_unique<NoFontDatabase>();
  return slot;
}

std::set<std::string>& AddedFiles() {
  static std::set<std::string> files;
  return files;
}

std::string& CacheTool() {
  static std::string tool = "fc-cache";
  return tool;
}

}  // namespace

std::string FontLinkFolder() {
  std::string base;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') {
    base = Slashed(data);
  } else if (const char* home = std::getenv("HOME"); home && *home == '/') {
    base = Slashed(home) + ".local/share/";
  } else {
    return "";
  }
  return base + "fonts/vorlan-bible/";
}

bool LinkFontFile(const std::string& fontFile) {
  const std::string folder = FontLinkFolder();
  const std::string name = BaseName(fontFile);
  if (folder.empty() || name.empty() || name == "." || name == ".." || fontFile.empty() || fontFile[0] != '/') {
    errno = EINVAL;
    return false;
  }
  if (!MakeFolders(folder)) return false;
  const std::string link = folder + name;
  if (Exists(link) && !IsLink(link)) {
    errno = EEXIST;
    return false;
  }
  // A fresh link beside the old one, renamed over it: the name never points nowhere.
  std::string temp;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = folder + "." + name + ".link" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    if (::symlink(fontFile.c_str(), temp.c_str()) == 0) break;
    if (errno != EEXIST) return false;
    temp.clear();
  }
  if (temp.empty()) return false;
  // The entry may have become something else meanwhile; never rename over a non-link.
  if (Exists(link) && !IsLink(link)) {
    ::unlink(temp.c_str());
    errno = EEXIST;
    return false;
  }
  if (::rename(temp.c_str(), link.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    errno = error;
    return false;
  }
  return true;
}

bool IsOurFontLink(const std::string& link, const std::string& fontFile) {
  const std::string folder = FontLinkFolder();
  const std::string name = BaseName(fontFile);
  if (folder.empty() || name.empty() || name == "." || name == ".." || link != folder + name || !IsLink(link)) return false;
  // fonts/ and fonts/vorlan-bible/ themselves: a link there would lead the removal elsewhere.
  const std::string fonts = folder.substr(0, folder.size() - 1);
  for (const std::string& f : {fonts.substr(0, fonts.rfind('/')), fonts}) {
    struct stat st {};
    if (::lstat(f.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  }
  char target[PATH_MAX];
  const ssize_t n = ::readlink(link.c_str(), target, sizeof target);
  return n > 0 && static_cast<std::size_t>(n) < sizeof target && std::string(target, static_cast<std::size_t>(n)) == fontFile;
}

bool UnlinkFontFile(const std::string& fontFile) {
  const std::string folder = FontLinkFolder();
  const std::string name = BaseName(fontFile);
  if (folder.empty() || name.empty() || name == "." || name == "..") return true;
  const std::string link = folder + name;
  if (!Exists(link)) return true;
  if (!IsOurFontLink(link, fontFile)) return false;
  return ::unlink(link.c_str()) == 0 || errno == ENOENT;
}

bool DeleteFontValue(const std::string& key, const std::string& fontName) {
  std::string file;
  if (!RegReadValue(StoreRoot::Machine, key, fontName, file)) return false;
  const bool deleted = RegDeleteValue(StoreRoot::Machine, key, fontName);
  if (deleted && !file.empty()) UnlinkFontFile(file);
  return deleted;
}

FontDatabase& fontDatabase() { return *DatabaseSlot(); }

void SetFontDatabase(std::unique_ptr<FontDatabase> database) {
  DatabaseSlot() = database ? std::move(database) : std::make_unique<NoFontDatabase>();
}

std::vector<std::string> AddFontFilesToDatabase(const std::vector<std::string>& paths) {
  std::vector<std::string> refused;
  for (const std::string& path : paths) {
    if (AddedFiles().count(path)) continue;
    if (fontDatabase().AddFontFile(path))
      AddedFiles().insert(path);
    else
      refused.push_back(path);
  }
  return refused;
}

void ResetFontDatabaseFiles() { AddedFiles().clear(); }

std::string RunFontCacheUpdate() {
  const std::string folder = FontLinkFolder();
  if (folder.empty()) return "no user font folder (HOME and XDG_DATA_HOME unset)";
  MakeFolders(folder);
  SpawnRequest request;
  request.program = CacheTool();
  request.args = {folder};
  int error = 0;
  const pid_t pid = Spawn(request, error);
  if (pid < 0)
    return error == ENOENT ? request.program + " not found"
                           : request.program + " could not start: " + std::strerror(error);
  const int code = Wait(pid);
  if (code != 0) return ArgvForDisplay(request.program, request.args) + " exited with " + std::to_string(code);
  return "";
}

void SetFontCacheTool(const std::string& program) { CacheTool() = program.empty() ? "fc-cache" : program; }

}  // namespace plat
