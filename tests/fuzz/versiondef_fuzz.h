// Body of the version definition fuzz target, shared with the unit test that replays its seeds.
// Input: the bytes of a definition file. It is read as the compiler reads one (CreateVersionFile)
// with no catalogue; a header that was made must save and load again through the engine's
// header reader (which refuses a header that contradicts itself), and no file may stay open.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "compiler/bible/makeversion.h"
#include "compiler/driver/systemtools.h"
#include "engine/versions/dbcontrol.h"
#include "engine/versions/fontcontrol.h"
#include "foundation/messages/errors.h"
#include "foundation/files/iolib.h"

namespace versiondeffuzz {

// A private folder for the definitions, made once per process.
inline const std::string& Folder() {
  static const std::string folder = [] {
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/versiondef-XXXXXX";
    return mkdtemp(pattern.data()) != nullptr ? pattern + "/" : std::string();
  }();
  return folder;
}

struct Result {
  bool sound = true;      // false where a fuzzer should stop with a crash
  bool made = false;      // CreateVersionFile answered true
  std::string lastError;  // the last error line the run logged
  std::string damage;     // what failed of a header that was made
};

// Writes the definition into folder (with a trailing '/') as Fuzz.def and reads it.
inline Result Make(const std::uint8_t* data, std::size_t size, const std::string& folder) {
  Result r;
  if (folder.empty()) return r;
  {
    std::ofstream out(folder + "Fuzz.def", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  TSystemTools tools;
  TSystemTools* const previous = gSystemTools;
  gSystemTools = &tools;
  TDBControl header;
  try {
    r.made = CreateVersionFile(header, folder, "Fuzz");
  } catch (const VrnError& e) {
    // The program's own error ends a run the way a refused definition does.
    r.lastError = e.what();
  }
  gSystemTools = previous;
  if (r.lastError.empty()) r.lastError = tools.LastError;
  if (!gOpenFiles.empty()) r.sound = false;
  if (r.made) {
    TDBControl back;
    if (!header.VersionSave(folder)) {
      r.damage = "the header was not saved";
    } else if (!back.VersionLoad(folder, folder)) {
      r.damage = "the saved header does not load";
    } else if (back.VersionStd.NumberOfVerses != header.VersionStd.NumberOfVerses ||
               back.VersionExt.BookAbbreviations != header.VersionExt.BookAbbreviations) {
      r.damage = "the saved header loads as another";
    }
    if (!r.damage.empty()) r.sound = false;
  }
  FreeFontControlList();
  return r;
}

}  // namespace versiondeffuzz
