#include "shell/startup/debug.h"

#include <cstdio>

#include "foundation/vrntypes.h"
#include "platform/drives.h"

void DebugPath(std::string& path) {
  if (Userlevel(1)) {
    path = plat::MapDrivePath("r:\\Debug.Log");
    return;
  }
  path = gUserDataPath.empty() ? std::string() : gUserDataPath + "Debug.Log";
}

void InitialDebug() {
  std::string path;
  DebugPath(path);
  if (!path.empty()) std::remove(path.c_str());
}
