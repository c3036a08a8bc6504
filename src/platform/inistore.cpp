#include "platform/inistore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/files.h"

namespace plat {

namespace {

std::string gProgramFolderOverride;

std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

std::string ExecutableFolder() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "./";
  return WithSlash(exe.parent_path().string());
}

std::string ConfigHome() {
  const char* x = std::getenv("XDG_CONFIG_HOME");
  if (x && *x == '/') return WithSlash(x);
  const char* h = std::getenv("HOME");
  if (h && *h) return WithSlash(h) + ".config/";
  return "";
}

// Sub-key test on normalized paths: "a\b" is under "A".
bool IsSubKey(const std::string& section, const std::string& key) {
  return section.size() > key.size() && section[key.size()] == '\\' &&
         SameTextNoCase(section.substr(0, key.size()), key);
}

// Quoted form: backslash and quote escaped, control bytes as \r \n \t or \xHH.
std::string Quote(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char buf[5];
          std::snprintf(buf, sizeof buf, "\\x%02X", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads a quoted text starting at line[pos] == '"'; pos ends after the closing quote.
std::string Unquote(const std::string& line, std::size_t& pos) {
  std::string out;
  ++pos;
  while (pos < line.size() && line[pos] != '"') {
    char c = line[pos++];
    if (c != '\\' || pos >= line.size()) {
      out += c;
      continue;
    }
    char e = line[pos++];
    switch (e) {
      case 'r': out += '\r'; break;
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'x': {
        int h = pos < line.size() ? HexDigit(line[pos]) : -1;
        int l = pos + 1 < line.size() ? HexDigit(line[pos + 1]) : -1;
        if (h >= 0 && l >= 0) {
          out += static_cast<char>(h * 16 + l);
          pos += 2;
        } else {
          out += 'x';
        }
        break;
      }
      default: out += e;  // \\ and \" and anything unknown stand for themselves
    }
  }
  if (pos < line.size()) ++pos;
  return out;
}

// Blanks and tabs at the ends (a line here holds no CR or LF); the platform sits below the
// foundation's trims.
std::string Trim(const std::string& s) {
  std::size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  std::size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

}  // namespace

std::string ProgramFolder() {
  return gProgramFolderOverride.empty() ? ExecutableFolder() : gProgramFolderOverride;
}

void SetProgramFolder(const std::string& folder) { gProgramFolderOverride = WithSlash(folder); }

bool MachineRootWritable() {
  if (geteuid() == 0) return true;
  return access(ProgramFolder().c_str(), W_OK) == 0;
}

std::string RegistryFile(StoreRoot root) {
  if (root == StoreRoot::Machine) return ProgramFolder() + "Registry.ini";
  std::string config = ConfigHome();
  return config.empty() ? "" : config + "vorlan-bible/registry.ini";
}

std::string NormalizeKeyPath(const std::string& key) {
  std::string out, part;
  for (std::size_t i = 0; i <= key.size(); ++i) {
    if (i == key.size() || key[i] == '\\' || key[i] == '/') {
      if (!part.empty()) out += (out.empty() ? "" : "\\") + part;
      part.clear();
    } else {
      part += key[i];
    }
  }
  return out;
}

bool SameTextNoCase(const std::string& a, const std::string& b) { return a == b || FoldName(a) == FoldName(b); }

// ---- IniStore ----

bool IniStore::Load(const std::string& fileName) {
  file_ = fileName;
  sections_.clear();
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return errno == ENOENT || access(fileName.c_str(), F_OK) != 0;
  std::stringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return false;
  Parse(ss.str());
  return true;
}

void IniStore::Parse(const std::string& text) {
  sections_.clear();
  Section* current = nullptr;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    std::string line = Trim(text.substr(start, end - start));
    start = end + 1;
    if (end < text.size() && text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line[0] == '[') {
      std::size_t close = line.rfind(']');
      std::string key = NormalizeKeyPath(line.substr(1, close == std::string::npos || close == 0 ? std::string::npos
                                                                                                  : close - 1));
      current = Find(key);
      if (!current && !key.empty()) {
        sections_.push_back({key, {}});
        current = &sections_.back();
      }
      continue;
    }
    if (!current) continue;  // values outside any key have nowhere to go
    std::string name, value;
    std::size_t pos = 0;
    if (line[0] == '"') {
      name = Unquote(line, pos);
      while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
      if (pos >= line.size() || line[pos] != '=') continue;
      ++pos;
    } else {
      std::size_t eq = line.find('=');
      if (eq == std::string::npos) continue;
      name = Trim(line.substr(0, eq));
      pos = eq + 1;
    }
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
    value = pos < line.size() && line[pos] == '"' ? Unquote(line, pos) : line.substr(pos);
    Write(current->name, name, value);
  }
}

std::string IniStore::Text() const {
  std::string out = "; Vorlan Bible registry\r\n";
  for (const Section& s : sections_) {
    out += "\r\n[" + s.name + "]\r\n";
    for (const auto& [name, value] : s.values) out += Quote(name) + "=" + Quote(value) + "\r\n";
  }
  return out;
}

bool IniStore::Save() const {
  AtomicWriter writer;
  return writer.Open(file_) && writer.Write(Text()) && writer.Commit();
}

IniStore::Section* IniStore::Find(const std::string& key) {
  std::string k = NormalizeKeyPath(key);
  for (Section& s : sections_)
    if (SameTextNoCase(s.name, k)) return &s;
  return nullptr;
}

const IniStore::Section* IniStore::Find(const std::string& key) const {
  return const_cast<IniStore*>(this)->Find(key);
}

bool IniStore::KeyExists(const std::string& key) const {
  std::string k = NormalizeKeyPath(key);
  if (k.empty()) return true;  // the root itself
  for (const Section& s : sections_)
    if (SameTextNoCase(s.name, k) || IsSubKey(s.name, k)) return true;
  return false;
}

bool IniStore::Read(const std::string& key, const std::string& name, std::string& value) const {
  value.clear();
  const Section* s = Find(key);
  if (!s) return false;
  for (const auto& [n, v] : s->values)
    if (SameTextNoCase(n, name)) {
      value = v;
      return true;
    }
  return false;
}

void IniStore::Write(const std::string& key, const std::string& name, const std::string& value) {
  Section* s = Find(key);
  if (!s) {
    sections_.push_back({NormalizeKeyPath(key), {}});
    s = &sections_.back();
  }
  for (auto& [n, v] : s->values)
    if (SameTextNoCase(n, name)) {
      v = value;
      return;
    }
  s->values.emplace_back(name, value);
}

bool IniStore::DeleteValue(const std::string& key, const std::string& name) {
  Section* s = Find(key);
  if (!s) return false;
  for (auto it = s->values.begin(); it != s->values.end(); ++it)
    if (SameTextNoCase(it->first, name)) {
      s->values.erase(it);
      return true;
    }
  return false;
}

bool IniStore::DeleteKey(const std::string& key) {
  std::string k = NormalizeKeyPath(key);
  if (k.empty()) return false;
  std::size_t before = sections_.size();
  std::erase_if(sections_, [&](const Section& s) { return SameTextNoCase(s.name, k) || IsSubKey(s.name, k); });
  return sections_.size() != before;
}

std::vector<std::string> IniStore::ValueNames(const std::string& key) const {
  std::vector<std::string> names;
  if (const Section* s = Find(key))
    for (const auto& nv : s->values) names.push_back(nv.first);
  return names;
}

// ---- one call per operation ----

bool RegKeyExists(StoreRoot root, const std::string& key) {
  IniStore store;
  return store.Load(RegistryFile(root)) && store.KeyExists(key);
}

bool RegReadValue(StoreRoot root, const std::string& key, const std::string& name, std::string& value) {
  value.clear();
  IniStore store;
  if (!store.Load(RegistryFile(root)) || !store.KeyExists(key)) return false;
  store.Read(key, name, value);
  return true;
}

bool RegOpenForWrite(StoreRoot root) {
  std::string file = RegistryFile(root);
  if (file.empty()) return false;
  if (root == StoreRoot::Machine) return MachineRootWritable();
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::path(file).parent_path();
  if (!std::filesystem::is_directory(folder, ec)) {
    std::filesystem::create_directories(folder, ec);
    if (ec) return false;
    chmod(folder.c_str(), 0700);
  }
  return access(folder.c_str(), W_OK) == 0;
}

bool RegWriteValue(StoreRoot root, const std::string& key, const std::string& name, const std::string& value) {
  if (NormalizeKeyPath(key).empty() || !RegOpenForWrite(root)) return false;
  IniStore store;
  if (!store.Load(RegistryFile(root))) return false;
  store.Write(key, name, value);
  return store.Save();
}

bool RegDeleteValue(StoreRoot root, const std::string& key, const std::string& name) {
  IniStore store;
  if (!store.Load(RegistryFile(root)) || !store.DeleteValue(key, name)) return false;
  return RegOpenForWrite(root) && store.Save();
}

bool RegDeleteKey(StoreRoot root, const std::string& key) {
  IniStore store;
  if (!store.Load(RegistryFile(root)) || !store.DeleteKey(key)) return false;
  return RegOpenForWrite(root) && store.Save();
}

}  // namespace plat
