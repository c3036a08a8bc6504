#include "foundation/messages/msgwriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/messages/msgs.h"
#include "foundation/text/vb.h"
#include "foundation/files/winsys_files.h"
#include "platform/files.h"

namespace {

std::string FiveDigits(int n) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%05d", n);
  return buffer;
}

}  // namespace

TStringList BuildMessageFile(const TMessageBodies& bodies) {
  TStringList lines;
  for (int id = 1; id < kMessageSectionCount; ++id) {
    lines.push_back(std::string("_") + MessageSectionNames[id]);
    if (auto it = bodies.find(id); it != bodies.end())
      lines.insert(lines.end(), it->second.begin(), it->second.end());
  }
  lines.push_back("_ZEnd");
  SealMessageFile(lines);
  return lines;
}

void SealMessageFile(TStringList& lines) {
  if (lines.empty() || lines.back().rfind("_ZEnd", 0) != 0) lines.push_back("_ZEnd");
  // The loader right-trims every line before it sums them.
  TStringList trimmed = lines;
  for (std::string& line : trimmed) line = VBTrimRight(line);
  lines.back() = "_ZEnd " + FiveDigits(MessageCheckNumber(trimmed));
}

bool ConvertMessageSource(const std::string& utf8, TStringList& lines, std::string& error) {
  lines.clear();
  std::istringstream in(utf8);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    line = VBTrimRight(line);
    if (!line.empty() && line[0] == '_') {
      error = "line " + std::to_string(number) + " begins with \"_\" and would read as a header";
      return false;
    }
    auto converted = plat::Utf8ToCodePage(line, 1252);
    if (!converted) {
      error = "line " + std::to_string(number) + " holds a character Windows-1252 lacks";
      return false;
    }
    lines.push_back(*converted);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return true;
}

bool ReadMessageSources(const std::string& folder, TMessageBodies& bodies, std::string& error) {
  bodies.clear();
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::filesystem::path path = it->path();
    if (path.extension() != ".txt") continue;
    const std::string stem = path.stem().string();
    int id = 0;
    for (int i = 1; i <= kMessageSectionCount; ++i)
      if (stem == MessageSectionNames[i]) id = i;
    if (id == 0 || id == kMessageSectionCount) {
      error = path.string() + ": no section of that name";
      return false;
    }
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    std::string why;
    if (!file || !ConvertMessageSource(text.str(), bodies[id], why)) {
      error = path.string() + ": " + (why.empty() ? std::string("unreadable") : why);
      return false;
    }
  }
  if (ec) {
    error = folder + ": " + ec.message();
    return false;
  }
  return true;
}

TMessageFileReport VerifyMessageFile(const std::string& path) {
  TMessageFileReport report;
  TStringList lines;
  if (!LoadFromFile(lines, path, false)) return report;
  report.readable = true;
  for (const std::string& line : lines)
    if (!line.empty() && line[0] == '_') ++report.sections;
  if (!lines.empty() && lines.back().size() > 6) {
    const std::string digits = lines.back().substr(6, 5);
    if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos)
      report.stored = std::stoi(digits);
  }
  report.sound = MsgVerifyCrc(lines);
  report.computed = MessageCheckNumber(lines);
  return report;
}
