// The registry, kept as two INI files.
//
// The machine root is "Registry.ini" in the program folder and can be changed only by
// whoever may change the program folder (root, or a user with write access to it); the
// user root is $XDG_CONFIG_HOME/vorlan-bible/registry.ini. A key is a section named by
// its path ("Software\Microsoft\...", '\'-separated, no leading '\'); a value is one
// quoted line "name"="text" under it. Key paths and value names compare without case;
// values are bytes in the program's code page. Every change rewrites the file atomically.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace plat {

enum class StoreRoot { User, Machine };

// The folder of the running executable with a trailing '/'; tests may point it elsewhere
// (an empty folder goes back to the executable's own).
std::string ProgramFolder();
void SetProgramFolder(const std::string& folder);

// True when this process may change the program folder: euid 0, or write access to it.
bool MachineRootWritable();

// The file that holds a root.
std::string RegistryFile(StoreRoot root);

// Key path in its stored form: '\' or '/' separated parts, empty parts dropped.
std::string NormalizeKeyPath(const std::string& key);

// Key paths and value names compare with the file names' case fold (platform/files.h).
bool SameTextNoCase(const std::string& a, const std::string& b);

// One loaded INI file. Sections keep their order and the spelling they were made with.
class IniStore {
 public:
  struct Section {
    std::string name;  // normalized key path
    std::vector<std::pair<std::string, std::string>> values;
  };

  // Reads the file; a missing file is an empty store. False when it exists but cannot be read.
  bool Load(const std::string& fileName);
  // Writes the whole store to the file it was loaded from, atomically.
  bool Save() const;
  // Parses and prints the file text (both line ends are read; CR LF is written).
  void Parse(const std::string& text);
  std::string Text() const;

  // A key exists when its section, or a section of one of its sub-keys, exists.
  bool KeyExists(const std::string& key) const;
  // False when the value is absent.
  bool Read(const std::string& key, const std::string& name, std::string& value) const;
  // Makes the key when missing and sets the value (replacing one of the same name).
  void Write(const std::string& key, const std::string& name, const std::string& value);
  // Each answers whether something was removed.
  bool DeleteValue(const std::string& key, const std::string& name);
  bool DeleteKey(const std::string& key);  // with every sub-key; never the root itself
  std::vector<std::string> ValueNames(const std::string& key) const;
  const std::vector<Section>& sections() const { return sections_; }

 private:
  Section* Find(const std::string& key);
  const Section* Find(const std::string& key) const;
  std::string file_;
  std::vector<Section> sections_;
};

// One call per registry operation; each loads the root's file afresh.
bool RegKeyExists(StoreRoot root, const std::string& key);
// False when the key does not exist; an existing key without the value gives "" and true.
bool RegReadValue(StoreRoot root, const std::string& key, const std::string& name, std::string& value);
// Whether the root can be written now (its folder made when missing).
bool RegOpenForWrite(StoreRoot root);
bool RegWriteValue(StoreRoot root, const std::string& key, const std::string& name, const std::string& value);
bool RegDeleteValue(StoreRoot root, const std::string& key, const std::string& name);
// Removes the key with its sub-keys; false when it was not there or could not be saved.
bool RegDeleteKey(StoreRoot root, const std::string& key);

}  // namespace plat
