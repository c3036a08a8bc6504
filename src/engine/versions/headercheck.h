// The consistency check of a loaded module header against itself and the rest of the module:
// a flipped byte in Version.Dat can change every verse shown without any read failing, so a
// header that contradicts its own tables, the versification sums or the verse index is
// refused as damaged instead of being used.
#pragma once

#include <string>

#include "engine/versions/dbcontrol.h"

struct THeaderDamage {
  std::string File;    // "Version.Dat" or "Version.Ext"; empty when the header is sound
  std::string Reason;  // the field that failed, for logs and tests
  explicit operator bool() const { return !File.empty(); }
};

// Checks flags, code values, hot tokens and the counts of a versification against its tables
// (its own ones, or the built-in ones it may not exceed). The encoding offset, the verse
// count's range and the verse index are checked by the data set that opens the module
// (DoInit), which names the file it finds damaged.
THeaderDamage CheckVersionHeader(const TDBControl& header);
