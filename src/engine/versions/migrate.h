// Unit Migrate, least form: the queue of modules whose older header was converted on load
// (open from the start; a migration run closes it while it takes the names), and the module-owner table that names
// the owner index of an older header and the "ModuleOwner" ids of version definitions.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/basetypes.h"

extern TStringList gMigrateQueue;
extern bool gMigrateQueueOpen;

// Opens the queue empty; names are taken while it is open.
void OpenMigrateQueue();
// Closes it; its names stay until the next open.
void CloseMigrateQueue();
// Appends the name while the queue is open; an empty name or a user-compiled text module's
// ("_" first) is reported as "Migrate:AddModuleToMigrate - Invalid Module" and still queued.
void AddModuleToMigrate(const std::string& name);
// Empties the queue and the rename table and opens the queue, as at start (tests).
void ResetMigrate();

struct TModuleOwner {
  std::string_view Id;    // 1 to 4 characters; empty for a row not assigned
  std::string_view Name;
};
inline constexpr int kModuleOwnerCount = 76;
inline constexpr int kUnknownOwner = 15;  // "?": every version-6 header's owner
// Rows 0 "PD" Public Domain, 1 "USER" User Generated Module, 15 "?" Unknown; the owners of
// particular publishers are not assigned.
extern const std::array<TModuleOwner, kModuleOwnerCount> gModuleOwners;

// The owner name of an index; "" outside 0..75 and for a row not assigned.
std::string ModuleOwnerName(int index);
// The row whose id equals the text without case; -1 when none.
int FindModuleOwner(const std::string& id);

// ---- The rename table ("Module.Lst" of the program folder: old and new abbreviation) --------

struct TModule {
  std::string Old;
  std::string New;
};
using TModules = std::vector<TModule>;  // sorted by old abbreviation without case, unique
extern TModules gModules;                // read by InitialMigrate

// The table of the lines: sorted without case, repeated lines once; token 1 the old and
// token 2 the new abbreviation. A line whose names are not both plain module names (a line
// without a second token among them) is reported as "Migrate:SetupModules Module Corrupted "
// + line and left out.
void SetupModules(const TStringList& lines, TModules& table);
// The new abbreviation of the name (its first letter upper-cased) in the table; the name so
// upper-cased when the table does not list it.
std::string LookupModuleName(const std::string& name, const TModules& table);
// Loads "Module.Lst" from the program folder into gModules (empty when it is missing).
void InitialMigrate();
// The newer abbreviation of an old module name; empty when it is not renamed (or renamed to
// itself without regard to case).
std::string MigrateLookup(const std::string& name);
