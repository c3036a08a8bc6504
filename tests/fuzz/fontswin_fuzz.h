// Body of the "Fonts.Win" fuzz target, shared with the unit test that replays its seeds: the
// archive is installed into a private tree (program folder, user data folder, the user's
// font links), and nothing outside the user data folder, the program's font folder, the
// registry store and the font links may change, nor the files the program keeps in the
// user data folder. Answers false where a fuzzer should stop with a crash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "foundation/messages/errors.h"
#include "foundation/vrntypes.h"
#include "foundation/system/winsys_system.h"
#include "platform/fontregistry.h"
#include "platform/inistore.h"
#include "shell/desktops/fontarchive.h"

namespace fontswinfuzz {

namespace fs = std::filesystem;

inline std::map<std::string, std::string> Outside(const std::string& root) {
  std::map<std::string, std::string> files;
  const std::string links = plat::FontLinkFolder();
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const std::string path = it->path().string();
    const bool inside = path.rfind(root + "user/", 0) == 0 || path.rfind(root + "program/Fonts", 0) == 0 ||
                        path == root + "program/Registry.ini" || (!links.empty() && path.rfind(links, 0) == 0) ||
                        (it->is_directory() && !links.empty() && links.rfind(path + "/", 0) == 0) ||
                        path.rfind(root + "source/", 0) == 0;
    if (inside) continue;
    if (it->is_symlink()) {
      files[path] = "-> " + fs::read_symlink(it->path()).string();
    } else if (it->is_regular_file()) {
      std::ifstream in(path, std::ios::binary);
      files[path] = std::string(std::istreambuf_iterator<char>(in), {});
    } else {
      files[path] = "<dir>";
    }
  }
  return files;
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// root ends in '/'; HOME and the XDG variables point into it already.
inline bool InstallArchive(const std::uint8_t* data, std::size_t size, const std::string& root) {
  std::error_code ec;
  fs::remove_all(root + "user", ec);
  fs::remove_all(root + "program", ec);
  if (!plat::FontLinkFolder().empty()) fs::remove_all(plat::FontLinkFolder(), ec);
  fs::create_directories(root + "user");
  fs::create_directories(root + "program");
  fs::create_directories(root + "source");
  const std::string kept = "[Registry]\r\nkept=1\r\n";
  WriteFile(root + "user/User.Ini", kept);
  WriteFile(root + "user/Setup.Del", kept);
  WriteFile(root + "source/Fonts.Win", std::string(reinterpret_cast<const char*>(data), size));
  gProgramPath = root + "program/";
  gUserDataPath = root + "user/";
  plat::SetProgramFolder(gProgramPath);
  gIsAdministrator = true;
  gFontsAdded = 0;
  const auto before = Outside(root);
  try {
    FontLoad(root + "source/Fonts.Win");
  } catch (const VrnError&) {
    // A damaged archive ends the unpacking.
  }
  const auto after = Outside(root);
  bool sound = after == before;
#ifdef FONTSWIN_FUZZ_REPORT
  for (const auto& [path, bytes] : after)
    if (!before.count(path) || before.at(path) != bytes) FONTSWIN_FUZZ_REPORT(path);
#endif
  for (const char* name : {"User.Ini", "Setup.Del"}) {
    std::ifstream in(root + "user/" + name, std::ios::binary);
    if (std::string(std::istreambuf_iterator<char>(in), {}) != kept) sound = false;
  }
  // Nothing in the user data folder or the font folder is a link.
  for (const char* folder : {"user", "program/Fonts"}) {
    if (!fs::exists(root + folder)) continue;
    for (const auto& e : fs::recursive_directory_iterator(root + folder))
      if (e.is_symlink()) sound = false;
  }
  plat::SetProgramFolder("");
  return sound;
}

}  // namespace fontswinfuzz
