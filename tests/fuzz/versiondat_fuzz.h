// Body of the Version.Dat fuzz target, shared with the unit test that replays its seeds.
// Input: a module header folder. When the first byte is 8 (a current header) the first 1424
// bytes are Version.Dat and the rest Version.Ext; otherwise it is an older header (format 6
// plain, 7 enciphered): the first 4300 bytes are Version.Dat, the rest (when any) Id.Dat, and
// there is no Version.Ext.
// Answers false where a fuzzer should stop with a crash.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "engine/catalogue/categories.h"
#include "engine/versions/dbcontrol.h"
#include "engine/versions/migrate.h"
#include "engine/versions/oldheaders.h"
#include "foundation/messages/errors.h"
#include "foundation/files/iolib.h"

namespace versiondatfuzz {

// A private module folder, made once per process.
inline const std::string& Folder() {
  static const std::string folder = [] {
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/versiondat-XXXXXX";
    return mkdtemp(pattern.data()) != nullptr ? pattern + "/" : std::string();
  }();
  return folder;
}

inline void Put(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline bool LoadHeader(const std::uint8_t* data, std::size_t size, const std::string& folder) {
  if (folder.empty()) return true;
  const bool current = size > 0 && data[0] == 8;
  const std::size_t record = std::min(size, current ? kVersionStdSize : kOldHeaderSize);
  Put(folder + "Version.Dat", data, record);
  ::unlink((folder + "Version.Ext").c_str());
  ::unlink((folder + "Id.Dat").c_str());
  if (size > record) Put(folder + (current ? "Version.Ext" : "Id.Dat"), data + record, size - record);

  OpenMigrateQueue();
  TDBControl header;
  bool loaded = false;
  try {
    loaded = header.VersionLoad(folder, folder);
  } catch (const VrnError&) {
    return false;  // the loader reports damage, it never raises
  }
  bool sound = gOpenFiles.empty();
  if (loaded) {
    const TVersionExt& e = header.VersionExt;
    if (header.LastLoadedPath != folder) sound = false;
    if (!current) {
      // An older header: converted, queued once, and its texts within their fields.
      sound = sound && header.HeaderFormat == data[0] && (data[0] == 6 || data[0] == 7) && header.VersionStd.VersionID == 8 && gMigrateQueue.size() == 1 &&
              e.ModuleShortTitle.size() <= 31 && e.ModuleTitle.size() <= 48 && e.BookNames.size() <= 66;
    }
    for (TInt n = kFirstHotToken; n <= kLastHotToken; ++n)
      if (header.GetHotTokens(n).size() > kHotTokenLength) sound = false;
    // What was read can be written and read back.
    if (!header.VersionSave(folder)) sound = false;
    TDBControl back;
    if (!back.VersionLoad(folder, folder) || back.VersionExtText() != header.VersionExtText() ||
        VersionStdImage(back.VersionStd) != VersionStdImage(header.VersionStd))
      sound = false;
  } else if (header.LastLoadedPath != "") {
    sound = false;
  }
  ResetMigrate();
  FinalBibleDat();
  return sound;
}

}  // namespace versiondatfuzz
