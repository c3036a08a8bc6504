// A set of file replacements in one folder that takes effect whole or not at all: the new
// contents are written to temporary files first, then each target is replaced in the order
// the steps were staged; when any step fails, the steps already done are undone, so every
// file keeps its old bytes. Used for the module header pair and for header migration.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Test hook: called with the name of each operation before it runs ("write Version.Dat",
// "backup Version.Dat", "replace Version.Dat", "rename KJV.Doc"); answering true makes that
// operation fail.
extern std::function<bool(const std::string& operation)> gStagedFilesFault;

// Reads up to `limit` bytes of a file found without regard to case into `bytes`; false when
// it cannot be opened or read.
bool ReadFileBytes(const std::string& path, std::size_t limit, std::string& bytes);

class TStagedFiles {
 public:
  // folder ends in '/'.
  explicit TStagedFiles(std::string folder);
  ~TStagedFiles();  // removes every temporary file left
  TStagedFiles(const TStagedFiles&) = delete;
  TStagedFiles& operator=(const TStagedFiles&) = delete;

  // Writes the bytes to a new temporary file beside the target (created exclusively, never
  // through a link) and flushes it. An existing target is found without regard to case and
  // keeps its name; a read-only one is refused. False when anything failed.
  bool StageWrite(const std::string& name, const std::string& bytes);
  // Renames an existing file at commit time; the new name must not exist. A missing source
  // is no step at all.
  bool StageRename(const std::string& from, const std::string& to);
  // Carries the steps out in order; on failure undoes the done ones and answers false.
  bool Commit();
  // Whether a file of that name (without regard to case) exists in the folder.
  bool Exists(const std::string& name) const;

 private:
  struct Step {
    bool rename = false;
    std::string label;    // the name in operation texts
    std::string target;   // path written (or the rename's new path)
    std::string source;   // the temporary file (or the rename's old path)
    bool hadTarget = false;
    unsigned mode = 0;    // the new file's permission bits
    std::string backup;   // copy of the old target, made when a later step could fail
    bool done = false;
  };
  bool Fault(const std::string& operation) const;
  bool Backup(Step& step);
  void Undo();
  void Cleanup();

  std::string folder_;
  std::vector<Step> steps_;
  bool failed_ = false;
};
