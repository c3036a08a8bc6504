// INI files as the configuration store reads and writes them (User.Ini).
//
// Sections and keys are found without regard to case; values are trimmed. Booleans are
// written as 1 and 0 and read as true for any non-zero number. Every change rewrites the
// file at once, atomically, keeping its other sections, lines and their order; lines end
// in CR LF. A TIniFile reads the file when it is made, so each access sees the file as it
// is on disk.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/basetypes.h"

class TIniFile {
 public:
  explicit TIniFile(std::string fileName);

  const std::string& FileName() const { return fileName_; }

  std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
  std::int32_t ReadInteger(const std::string& section, const std::string& key, std::int32_t def) const;
  bool ReadBool(const std::string& section, const std::string& key, bool def) const;
  bool SectionExists(const std::string& section) const;
  bool ValueExists(const std::string& section, const std::string& key) const;
  // The keys of a section in file order.
  TStringList ReadSection(const std::string& section) const;

  // Each answers false when the file could not be written (the old file then stays).
  bool WriteString(const std::string& section, const std::string& key, const std::string& value);
  bool WriteInteger(const std::string& section, const std::string& key, std::int32_t value);
  bool WriteBool(const std::string& section, const std::string& key, bool value);
  bool EraseSection(const std::string& section);
  bool DeleteKey(const std::string& section, const std::string& key);

  const TStringList& Lines() const { return lines_; }

 private:
  bool Save();
  // Index of the section's header line, or -1.
  int FindSection(const std::string& section) const;
  // Index of the key's line within the section starting after header h, or -1.
  int FindKey(int header, const std::string& key) const;
  int SectionEnd(int header) const;

  std::string fileName_;
  TStringList lines_;
};
