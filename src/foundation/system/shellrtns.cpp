#include "foundation/system/shellrtns.h"

#include <sys/statvfs.h>

#include <cctype>
#include <filesystem>

#include "foundation/common.h"
#include "foundation/files/iolib.h"
#include "foundation/messages/msgs.h"
#include "foundation/messages/startuplog.h"
#include "foundation/text/vb.h"
#include "foundation/files/winsys_files.h"
#include "foundation/system/winsys_system.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/hooks.h"
#include "platform/hooks_ext.h"

namespace {

constexpr const char* kDriveSearchOrder = "cdefghijklmnoprstuvwxzqy";

// A drive path through the drive table, a native one found without case; absolute.
std::string NativePath(const std::string& path) {
  const std::string resolved = plat::ResolvePath(path);
  if (resolved.empty()) return {};
  std::error_code ec;
  return std::filesystem::absolute(resolved, ec).lexically_normal().string();
}

}  // namespace

bool IsProgramFile(const std::string& path) { return IsExecutableTarget(NativePath(path)); }

void LinkToDocument(const std::string& path, TLinkOrigin origin, const std::string& moduleFolder) {
  std::string p = path;
  if (p.size() >= 2 && p[0] == '?' && p[1] == ':') {
    SysSetErrorMode(true);
    auto* progress = plat::hooks().progress;
    progress->Begin(1, "");
    for (const char* d = kDriveSearchOrder; *d; ++d) {
      if (!SysGetDriveType(*d)) continue;
      const std::string candidate = std::string(1, *d) + p.substr(1);
      progress->Status(candidate);
      if (File_Exists(candidate)) {
        p = candidate;
        break;
      }
    }
    progress->End(1);
    SysSetErrorMode(false);
  }
  p = GetShortDirectoryName(p);
  OpenLinkTarget(p, origin, moduleFolder, "LinkToDocument", false);
}

void LinkToWindowsExplorer(const std::string& path, TLinkOrigin origin, const std::string& moduleFolder) {
  OpenLinkTarget(path, origin, moduleFolder, "LinkToWindowsExplorer");
}

std::int64_t FreeHardDriveSpace(const std::string& path) {
  std::string folder;
  if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') {
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(path[0])));
    if (!plat::IsUsableDriveType(plat::DriveType(letter))) return 0;
    folder = plat::MapDrivePath(std::string(1, letter) + ":/");
    if (folder.empty()) return 0;
  } else {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(path.empty() ? std::string(".") : path, ec);
    if (ec) return 0;
    // The nearest folder that exists holds the path's file system.
    while (!std::filesystem::is_directory(p, ec) && p.has_parent_path() && p != p.parent_path()) p = p.parent_path();
    folder = p.string();
  }
  struct statvfs vfs;
  if (::statvfs(folder.c_str(), &vfs) != 0) return 0;
  return static_cast<std::int64_t>(static_cast<unsigned long long>(vfs.f_bavail) * vfs.f_frsize / 1024);
}

void SaveDefaultDirectory(const std::string& folder) {
  if (plat::hooks().mainWindow->Exists() && !IsFloppyDrive(folder))
    plat::hooksExt().mainFields->SetDefaultDirectory(folder);
}

void SetDefaultDirectory() {
  if (plat::hooks().mainWindow->Exists()) SetPath(plat::hooksExt().mainFields->DefaultDirectory());
}

void ShutDownProgram() {
  if (plat::hooks().mainWindow->Exists()) SysPostMessage(plat::CMShutDown, 0, 0);
}

void DoClick(void*) { SysPostMessage(plat::CMExecuteDictionary, 0, 0); }

void WinError(const std::string& text, bool followed) {
  const std::string parserr = VBTrim(plat::hooksExt().engine->Parserr());
  if (parserr.empty()) {
    if (followed) {  // the caller's message says what failed
      StartupLog("Window's Error: " + text);
      return;
    }
    MessageBox(text, kMsgError, kMsgStylePlain, "Window's Error");
    return;
  }
  MessageBox(text + " - Dll Error Message <" + parserr + ">", kMsgError, kMsgStylePlain, "Window's Error");
}
