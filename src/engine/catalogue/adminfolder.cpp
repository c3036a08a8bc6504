#include "engine/catalogue/adminfolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/catalogue/modulepaths.h"
#include "foundation/config/configur.h"
#include "foundation/vrntypes.h"
#include "foundation/system/winsys_system.h"

namespace {

// The folder with every link and "..", "." resolved; "" when it does not exist.
std::string RealFolder(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
  return real ? std::string(real.get()) : std::string();
}

// The system's own folders: the root, every folder under the system's trees, and the tops
// that hold other users' data.
bool IsSystemFolder(const std::string& real) {
  static constexpr std::array<std::string_view, 15> kTrees = {"/bin",  "/boot", "/dev", "/etc",  "/lib",
                                                              "/lib32", "/lib64", "/libx32", "/proc", "/run",
                                                              "/sbin", "/sys",  "/usr", "/var/lib", "/var/log"};
  static constexpr std::array<std::string_view, 8> kTops = {"/home", "/media", "/mnt", "/opt",
                                                            "/root", "/srv",   "/tmp", "/var"};
  if (real == "/") return true;
  for (std::string_view tree : kTrees)
    if (real.compare(0, tree.size(), tree) == 0 && (real.size() == tree.size() || real[tree.size()] == '/'))
      return true;
  for (std::string_view top : kTops)
    if (real == top) return true;
  return false;
}

}  // namespace

std::string UsableAdministratorFolder(const std::string& stored, std::string& why) {
  why.clear();
  if (stored.empty() || stored.front() != '/') {
    why = "not an absolute folder";
    return "";
  }
  // ".." is taken as written, before any link: "/nonexistent/../x" is "/x".
  const std::string normal = std::filesystem::path(stored).lexically_normal().string();
  const std::string real = RealFolder(normal);
  struct stat st;
  if (real.empty() || ::stat(real.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    why = "no such folder";
    return "";
  }
  const std::string folder = real == "/" ? real : real + "/";
  const std::string shared = RealFolder(GetSDPath());
  if (!shared.empty() && shared == real) return folder;
  if (st.st_uid != ::geteuid()) {
    why = "the folder is not the user's own";
    return "";
  }
  if (IsSystemFolder(real)) {
    why = "a system folder";
    return "";
  }
  return folder;
}

std::string RefusedAdministratorFolder() {
  if (IsDebugMode() && gPowerUser) return "";
  const std::string administrator = GetAdministratorDirectoryPath();
  if (administrator.empty() || !IsAdministrator()) return "";
  std::string why;
  if (!UsableAdministratorFolder(administrator, why).empty()) return "";
  return "UserData: AdministratorDirectory " + administrator + " of " + AdministratorConfigurationFileName() +
         " not used: " + why;
}
