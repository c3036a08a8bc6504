#include "engine/migrate.h"

#include "foundation/errors.h"
#include "foundation/tools.h"

TStringList gMigrateQueue;
bool gMigrateQueueOpen = false;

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
  gMigrateQueueOpen = false;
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
