#include "foundation/config/inifile.h"

#include "foundation/common.h"
#include "foundation/text/tools.h"
#include "foundation/text/vb.h"
#include "foundation/files/winsys_files.h"

namespace {

bool SameNoCase(const std::string& a, const std::string& b) { return Tools::FoldLower(a) == Tools::FoldLower(b); }

// The name of a section header line, or false when the line is none.
bool SectionName(const std::string& line, std::string& name) {
  const std::string t = VBTrim(line);
  if (t.size() < 2 || t.front() != '[' || t.back() != ']') return false;
  name = VBTrim(t.substr(1, t.size() - 2));
  return true;
}

bool IsComment(const std::string& t) { return t.empty() || t[0] == ';'; }

}  // namespace

TIniFile::TIniFile(std::string fileName) : fileName_(std::move(fileName)) {
  LoadFromFile(lines_, fileName_, false);
}

int TIniFile::FindSection(const std::string& section) const {
  std::string name;
  for (std::size_t i = 0; i < lines_.size(); ++i)
    if (SectionName(lines_[i], name) && SameNoCase(name, section)) return static_cast<int>(i);
  return -1;
}

int TIniFile::SectionEnd(int header) const {
  std::string name;
  std::size_t i = static_cast<std::size_t>(header) + 1;
  while (i < lines_.size() && !SectionName(lines_[i], name)) ++i;
  return static_cast<int>(i);
}

int TIniFile::FindKey(int header, const std::string& key) const {
  const int end = SectionEnd(header);
  for (int i = header + 1; i < end; ++i) {
    const std::string t = VBTrim(lines_[i]);
    if (IsComment(t)) continue;
    const std::size_t eq = t.find('=');
    if (eq != std::string::npos && SameNoCase(VBTrim(t.substr(0, eq)), key)) return i;
  }
  return -1;
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key, const std::string& def) const {
  const int h = FindSection(section);
  if (h < 0) return def;
  const int k = FindKey(h, key);
  if (k < 0) return def;
  const std::string& line = lines_[k];
  return VBTrim(line.substr(line.find('=') + 1));
}

std::int32_t TIniFile::ReadInteger(const std::string& section, const std::string& key, std::int32_t def) const {
  std::int32_t value = 0;
  return ReadInt32(ReadString(section, key, ""), value) ? value : def;
}

bool TIniFile::ReadBool(const std::string& section, const std::string& key, bool def) const {
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

bool TIniFile::SectionExists(const std::string& section) const { return FindSection(section) >= 0; }

bool TIniFile::ValueExists(const std::string& section, const std::string& key) const {
  const int h = FindSection(section);
  return h >= 0 && FindKey(h, key) >= 0;
}

TStringList TIniFile::ReadSection(const std::string& section) const {
  TStringList keys;
  const int h = FindSection(section);
  if (h < 0) return keys;
  const int end = SectionEnd(h);
  for (int i = h + 1; i < end; ++i) {
    const std::string t = VBTrim(lines_[i]);
    const std::size_t eq = t.find('=');
    if (!IsComment(t) && eq != std::string::npos) keys.push_back(VBTrim(t.substr(0, eq)));
  }
  return keys;
}

bool TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  const std::string line = VBTrim(key) + "=" + VBTrim(value);
  int h = FindSection(section);
  if (h < 0) {
    lines_.push_back("[" + section + "]");
    lines_.push_back(line);
    return Save();
  }
  const int k = FindKey(h, key);
  if (k >= 0) {
    lines_[k] = line;
  } else {
    // After the section's last non-empty line, so that a blank line before the next
    // section stays where it was.
    int at = SectionEnd(h);
    while (at - 1 > h && VBTrim(lines_[at - 1]).empty()) --at;
    lines_.insert(lines_.begin() + at, line);
  }
  return Save();
}

bool TIniFile::WriteInteger(const std::string& section, const std::string& key, std::int32_t value) {
  return WriteString(section, key, std::to_string(value));
}

bool TIniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  return WriteString(section, key, value ? "1" : "0");
}

bool TIniFile::EraseSection(const std::string& section) {
  bool erased = false;
  for (int h = FindSection(section); h >= 0; h = FindSection(section)) {
    lines_.erase(lines_.begin() + h, lines_.begin() + SectionEnd(h));
    erased = true;
  }
  return erased ? Save() : true;
}

bool TIniFile::DeleteKey(const std::string& section, const std::string& key) {
  const int h = FindSection(section);
  if (h < 0) return true;
  const int k = FindKey(h, key);
  if (k < 0) return true;
  lines_.erase(lines_.begin() + k);
  return Save();
}

bool TIniFile::Save() { return SaveToFile(lines_, fileName_, false); }
