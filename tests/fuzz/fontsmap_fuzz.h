// Body of the Fonts.Map fuzz target, shared with the unit test that replays its seeds.
// Input: one byte of settings (code page, DOS or Windows set, Bible version or not), then
// the bytes of the map. Answers false where a fuzzer should stop with a crash.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "engine/versions/fontcontrol.h"
#include "foundation/messages/errors.h"
#include "foundation/files/iolib.h"

namespace fontsmapfuzz {

// A private folder for the fuzzer's maps, made once per process.
inline const std::string& Folder() {
  static const std::string folder = [] {
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/fontsmap-XXXXXX";
    return mkdtemp(pattern.data()) != nullptr ? pattern + "/" : std::string();
  }();
  return folder;
}

// Writes the map into folder (with a trailing '/') and loads it.
inline bool LoadMap(const std::uint8_t* data, std::size_t size, const std::string& folder) {
  if (size == 0 || folder.empty()) return true;
  const std::uint8_t settings = data[0];
  {
    std::ofstream out(folder + "Fonts.Map", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  const std::uint8_t codePage = settings % 13;
  const std::uint8_t windowsCharSet = (settings >> 4) & 1;
  const TNoteType noteType = (settings & 0x80) != 0 ? 5 : 4;
  try {
    LoadTrTables(noteType, 1, codePage, folder, windowsCharSet);
  } catch (const VrnError&) {
    // A bad line ends the load; what was built so far stays.
  }
  bool sound = gOpenFiles.empty();  // the map is closed on every road
  const TFontControl& rec = *GetTranslateTable(noteType, 1, 0);
  for (std::uint8_t cls : rec.ClassTable)
    if (cls != 1 && cls != 2 && cls != 4 && cls != 8 && cls != 16) sound = false;
  FreeFontControlList();
  return sound;
}

}  // namespace fontsmapfuzz
