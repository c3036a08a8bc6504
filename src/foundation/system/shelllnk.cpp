#include "foundation/system/shelllnk.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>

#include "foundation/messages/startuplog.h"
#include "foundation/text/tools.h"
#include "platform/files.h"
#include "platform/testsandbox.h"

namespace setup {

namespace {

bool HasControl(const std::string& s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

bool EndsWithPdf(const std::string& target) {
  return target.size() >= 4 && Tools::FoldLower(target.substr(target.size() - 4)) == ".pdf";
}

// A string value of the key file: the backslash escaped (no control characters get here).
std::string StringValue(const std::string& s) {
  std::string out;
  for (char c : s) out += c == '\\' ? std::string("\\\\") : std::string(1, c);
  return out;
}

}  // namespace

std::string DesktopExecArgument(const std::string& argument) {
  std::string doubled;
  for (char c : argument) doubled += c == '%' ? std::string("%%") : std::string(1, c);
  const bool reserved = doubled.empty() || doubled.find_first_of(" \t\n\"'\\><~|&;$*?#()`") != std::string::npos;
  std::string quoted = doubled;
  if (reserved) {
    quoted = "\"";
    for (char c : doubled) {
      if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
      quoted += c;
    }
    quoted += '"';
  }
  return StringValue(quoted);
}

std::string DesktopExecProgram(const std::string& program) {
  if (program.find('%') == std::string::npos) return DesktopExecArgument(program);
  return "sh -c " + DesktopExecArgument("exec \"$0\"") + " " + DesktopExecArgument(program);
}

std::string DesktopEntryText(const std::string& target, const std::string& name, const std::string& id) {
  const bool document = EndsWithPdf(target);
  const std::string exec = document ? "xdg-open " + DesktopExecArgument(target) : DesktopExecProgram(target);
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=" + StringValue(name) + "\n"
         "Exec=" + exec + "\n"
         "Icon=vorlan-bible\n"
         "Terminal=false\n" +
         (document ? std::string() : "StartupWMClass=" + std::string(kWindowClass) + "\n") +
         "Categories=Education;Spirituality;\n" +
         std::string(kInstallIdKey) + "=" + id + "\n";
}

std::string DesktopEntryInstallId(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string key = std::string(kInstallIdKey) + "=";
  std::string line;
  for (int n = 0; n < 200 && std::getline(in, line); ++n) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.compare(0, key.size(), key) == 0) return line.substr(key.size());
  }
  return "";
}

bool CreateLink(const std::string& target, const std::string& link, const std::string& name, const std::string& id,
                unsigned mode) {
  if (HasControl(target) || HasControl(name) || HasControl(id) || target.empty()) return false;
  plat::GuardChange(link);
  const std::string existing = plat::ResolvePath(link);
  struct stat st {};
  if (!existing.empty() && ::lstat(existing.c_str(), &st) == 0 && DesktopEntryInstallId(existing).empty()) {
    StartupLog("Shortcut not replaced (not one of ours): " + existing);
    return false;
  }
  plat::AtomicWriter w;
  if (!w.Open(link, plat::AtomicWriter::ReadOnlyTarget::Replace)) return false;
  w.SetMode(mode);
  return w.Write(DesktopEntryText(target, name, id)) && w.Commit();
}

}  // namespace setup
