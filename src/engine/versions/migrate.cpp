#include "engine/versions/migrate.h"

#include <algorithm>

#include "engine/catalogue/biblectl.h"
#include "foundation/common.h"
#include "foundation/messages/errors.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "foundation/text/tools.h"

TStringList gMigrateQueue;
TModules gModules;
// The queue takes modules from the start; only a running migration closes it.
bool gMigrateQueueOpen = true;

namespace {

constexpr std::array<TModuleOwner, kModuleOwnerCount> MakeOwners() {
  std::array<TModuleOwner, kModuleOwnerCount> rows{};
  rows[0] = {"PD", "Public Domain"};
  rows[1] = {"USER", "User Generated Module"};
  rows[kUnknownOwner] = {"?", "Unknown"};
  return rows;
}

}  // namespace

const std::array<TModuleOwner, kModuleOwnerCount> gModuleOwners = MakeOwners();

void OpenMigrateQueue() {
  gMigrateQueue.clear();
  gMigrateQueueOpen = true;
}

void CloseMigrateQueue() { gMigrateQueueOpen = false; }

void AddModuleToMigrate(const std::string& name) {
  if (!gMigrateQueueOpen) return;
  if (name.empty() || name[0] == '_') SignalContinue("Migrate:AddModuleToMigrate - Invalid Module");
  gMigrateQueue.push_back(name);
}

void ResetMigrate() {
  gMigrateQueue.clear();
  gMigrateQueueOpen = true;
  gModules.clear();
}

std::string ModuleOwnerName(int index) {
  if (index < 0 || index >= kModuleOwnerCount) return {};
  return std::string(gModuleOwners[static_cast<std::size_t>(index)].Name);
}

int FindModuleOwner(const std::string& id) {
  const std::string key = Tools::FoldLower(id);
  for (int i = 0; i < kModuleOwnerCount; ++i) {
    const TModuleOwner& row = gModuleOwners[static_cast<std::size_t>(i)];
    if (!row.Id.empty() && Tools::FoldLower(std::string(row.Id)) == key) return i;
  }
  return -1;
}

// ---- The rename table ----------------------------------------------------------------------------

void SetupModules(const TStringList& lines, TModules& table) {
  TStringList sorted;
  for (const std::string& line : lines)
    if (line.find_first_not_of(" \t\r\n") != std::string::npos) sorted.push_back(line);
  SortStrings(sorted, -1);
  table.clear();
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    const std::string& line = sorted[i];
    if (i > 0 && Tools::FoldLower(line) == Tools::FoldLower(sorted[i - 1])) continue;
    TModule row{Tools::Token(line, 1), Tools::Token(line, 2)};
    // The new name becomes a folder name and a desktop value: a plain module name only.
    if (!ValidateModuleAbr(row.New) || !ValidateModuleAbr(row.Old)) {
      SignalContinue("Migrate:SetupModules Module Corrupted " + line);
      continue;
    }
    table.push_back(std::move(row));
  }
  // The look-up searches with the catalogue's abbreviation order.
  std::stable_sort(table.begin(), table.end(),
                   [](const TModule& a, const TModule& b) { return CompareModuleAbr(a.Old, b.Old) < 0; });
}

std::string LookupModuleName(const std::string& name, const TModules& table) {
  std::string candidate = name;
  if (!candidate.empty()) candidate[0] = Tools::FoldUpperChar(candidate[0]);
  if (table.empty() || candidate.empty()) return candidate;
  auto at = std::lower_bound(table.begin(), table.end(), candidate, [](const TModule& row, const std::string& key) {
    return CompareModuleAbr(row.Old, key) < 0;
  });
  if (at != table.end() && CompareModuleAbr(at->Old, candidate) == 0) return at->New;
  return candidate;
}

void InitialMigrate() {
  TStringList lines;
  gModules.clear();
  if (LoadFromFile(lines, gProgramPath + "Module.Lst", false)) SetupModules(lines, gModules);
}

std::string MigrateLookup(const std::string& name) {
  const std::string renamed = LookupModuleName(name, gModules);
  return CompareModuleAbr(renamed, name) == 0 ? std::string() : renamed;
}
