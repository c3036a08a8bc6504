// What a write that a kill cut short leaves beside its file: an AtomicWriter's temporary file
// ("." + the target's name, its first 64 bytes, + ".~" + six letters or digits), which only a
// Commit would have renamed over the target. The next run sweeps the folders it writes in.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace plat {

bool IsAtomicTempName(std::string_view name);
// When this process started (the wall clock, to the nanosecond).
std::timespec ProcessStart();
// Removes the AtomicWriters' temporary files in the folder that were last changed before
// `olderThan` (ProcessStart() for what earlier runs left; a writer still at work changes its
// file), plain files only. Answers how many went.
int RemoveLeftoverTempFiles(const std::string& folder, std::timespec olderThan);

}  // namespace plat
