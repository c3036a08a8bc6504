// Unit Migrate, the migration run: the queued modules of the previous generation get their new
// abbreviations from "Module.Lst" and their headers in the current form, their user text
// twins are renamed, the module keys of every desktop follow, and the catalogue is saved and
// loaded again. The queue, the rename table and the look-up are in engine/versions/migrate.h.
#pragma once

#include <functional>
#include <string>

#include "engine/versions/migrate.h"
#include "foundation/basetypes.h"

namespace Migrate {

// Runs a migration when the queue is not empty (start-up after the catalogue set-up, and
// shutdown).
void MigrateModulesToVersionTwo();

// One queued module. A new name that differs (without case) from the old one and is already
// installed in another folder sends the old module's folder to the trash and drops its entry.
// Otherwise the folder is renamed first (never over an existing one), then the entry points
// at it, the header is rewritten and the entry gets the new name; a failure at any step puts
// folder, header files, ".Doc" name and entry back. True when the module was migrated.
bool MigrateBinaryModule(const std::string& oldName, const std::string& newName, TStringList& results);
// Every queued module once: repeated names, names the catalogue lacks and modules in folders
// that are not writable are dropped first. False when "Module.Lst" cannot be loaded or any
// module was not migrated.
bool MigrateBinaryModules(TStringList& results);
// The user text twins ("_" + name) of the renamed modules, through the rename seam.
bool MigrateTextModules(const TModules& table, TStringList& results);
// Every desktop file matching the pattern whose module keys changed is saved (atomically).
bool MigrateDesktops(const TModules& table, const std::string& pattern);
// The values of the module keys through LookupModuleName; true when any line changed.
bool MigrateDeskTop(TStringList& lines, const TModules& table);

// What the migration needs of units built elsewhere.
struct TMigrateSeams {
  // Whether a desktop key (up to and including its "=") holds a module abbreviation; the
  // default knows the 17 module keys of the desktop format, with their exact case.
  std::function<bool(const std::string& key)> IsModuleAbrKeyword;
  // Renames a text module (old, new abbreviation); by default the notes-module tools' rename.
  std::function<bool(const std::string& oldName, const std::string& newName)> RenameNoteModule;
  // Test seam: asked before "rename <folder>" and "recycle <folder>"; true fails that step.
  std::function<bool(const std::string& step)> Fault;
};
TMigrateSeams& MigrateSeams();
void ResetMigrateSeams();

// The 17 module keys of the desktop format ("VersionId=", ...), with exact case as the desktop
// reader compares its keys.
bool IsDesktopModuleKey(const std::string& key);
// The key of a desktop line as its reader takes it: up to and including the first "=", the
// whole line when it has none.
std::string DeskTopKeyWord(const std::string& line);

}  // namespace Migrate
