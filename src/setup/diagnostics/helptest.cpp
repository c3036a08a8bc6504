#include "setup/diagnostics/helptest.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "foundation/config/configur.h"
#include "foundation/messages/help.h"
#include "foundation/config/inifile.h"
#include "foundation/messages/msgs.h"
#include "foundation/messages/startuplog.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"

namespace helptest {

namespace fs = std::filesystem;

namespace {

// A source file read whole is at most this large; a larger one is logged and left out.
constexpr std::uintmax_t kMaxSourceBytes = 16 * 1024 * 1024;

std::string Progress(int n, int of) { return std::to_string(n) + "/" + std::to_string(of); }

// A regular file, not a link, of a size we read.
bool PlainFile(const fs::directory_entry& e) {
  std::error_code ec;
  const fs::file_status s = e.symlink_status(ec);
  return !ec && fs::is_regular_file(s) && e.file_size(ec) <= kMaxSourceBytes && !ec;
}

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool HasExtension(const fs::path& p, std::initializer_list<const char*> extensions) {
  const std::string ext = p.extension().string();
  return std::any_of(extensions.begin(), extensions.end(),
                     [&](const char* e) { return CompareFileName(ext, e) == 0; });
}

// Files below the folder in name order, links neither followed nor read.
std::vector<fs::path> FilesBelow(const fs::path& folder, std::initializer_list<const char*> extensions) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::none, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    if (PlainFile(*it) && HasExtension(it->path(), extensions)) out.push_back(it->path());
  std::sort(out.begin(), out.end());
  return out;
}

// Form files whose size the check leaves alone: windows sized at run time, and the module
// repair tool of the developer folder.
bool SkippedForm(const fs::path& p) {
  static const char* const kSkipped[] = {"Editor",   "BKExec",   "Formatter", "Memory", "MdiCForm", "MailIvty",
                                         "MailCust", "MailOrDt", "MailOrdr",  "Socket", "ZoneMenu", "Repair"};
  const std::string stem = p.stem().string();
  return std::any_of(std::begin(kSkipped), std::end(kSkipped),
                     [&](const char* s) { return CompareFileName(stem, s) == 0; });
}

// One token of C++ source: comments, strings and characters are left out.
struct TToken {
  enum Kind { Word, Number, Mark } kind;
  std::string text;
};

std::vector<TToken> Tokens(const std::string& t) {
  std::vector<TToken> out;
  const std::size_t n = t.size();
  const auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  for (std::size_t i = 0; i < n;) {
    const char c = t[i];
    if (c == '/' && i + 1 < n && t[i + 1] == '/') {
      i = t.find('\n', i);
      if (i == std::string::npos) break;
    } else if (c == '/' && i + 1 < n && t[i + 1] == '*') {
      const std::size_t end = t.find("*/", i + 2);
      i = end == std::string::npos ? n : end + 2;
    } else if (c == 'R' && i + 1 < n && t[i + 1] == '"' && (i == 0 || !word(t[i - 1]))) {
      const std::size_t open = t.find('(', i + 2);
      const std::string close = open == std::string::npos ? "" : ")" + t.substr(i + 2, open - i - 2) + "\"";
      const std::size_t end = open == std::string::npos ? std::string::npos : t.find(close, open);
      i = end == std::string::npos ? n : end + close.size();
    } else if (c == '"' || c == '\'') {
      std::size_t j = i + 1;
      while (j < n && t[j] != c && t[j] != '\n') j += t[j] == '\\' ? 2 : 1;
      i = j + 1;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      std::size_t j = i;
      std::string digits;
      while (j < n && (word(t[j]) || t[j] == '.' || t[j] == '\'')) {
        if (t[j] != '\'') digits += t[j];
        ++j;
      }
      out.push_back({TToken::Number, digits});
      i = j;
    } else if (word(c)) {
      std::size_t j = i;
      while (j < n && word(t[j])) ++j;
      out.push_back({TToken::Word, t.substr(i, j - i)});
      i = j;
    } else {
      if (!std::isspace(static_cast<unsigned char>(c))) out.push_back({TToken::Mark, std::string(1, c)});
      ++i;
    }
  }
  return out;
}

// A plain decimal number of a message or topic's range, or -1.
long long SmallNumber(const TToken& t) {
  if (t.kind != TToken::Number || t.text.empty() || t.text.size() > 4 ||
      t.text.find_first_not_of("0123456789") != std::string::npos)
    return -1;
  return std::stoll(t.text);
}

bool IsMark(const std::vector<TToken>& tokens, std::size_t i, const char* mark) {
  return i < tokens.size() && tokens[i].kind == TToken::Mark && tokens[i].text == mark;
}

bool NamedConstant(const std::string& name) {
  return name.size() > 1 && name[0] == 'k' && std::isupper(static_cast<unsigned char>(name[1]));
}

}  // namespace

TCodeNumbers NumbersTheCodeUses(const std::vector<std::string>& sources) {
  TCodeNumbers found;
  std::map<std::string, int> uses, definitions;
  std::map<std::string, std::set<long long>> values;
  for (const std::string& source : sources) {
    const std::vector<TToken> tokens = Tokens(source);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      if (tokens[i].kind != TToken::Word) continue;
      const std::string& name = tokens[i].text;
      ++uses[name];
      // A call's literal first argument: Routine(184, ...
      if (IsMark(tokens, i + 1, "(") && i + 2 < tokens.size()) {
        const long long n = SmallNumber(tokens[i + 2]);
        if (n >= 0 && (name.find("Msg") != std::string::npos || name.find("Message") != std::string::npos ||
                       name.find("Query") != std::string::npos))
          found.messages.insert(n);
        if (n >= 0 && name.find("Help") != std::string::npos) found.topics.insert(n);
      }
      if (!NamedConstant(name)) continue;
      // kName = N, kName{N}, kName[...] = {N, N, ...}: the numbers directly in its braces.
      std::size_t j = i + 1;
      if (IsMark(tokens, j, "[")) {
        while (j < tokens.size() && !IsMark(tokens, j, "]")) ++j;
        ++j;
      }
      const bool assigned = IsMark(tokens, j, "=");
      if (assigned) ++j;
      std::set<long long> numbers;
      if (IsMark(tokens, j, "{")) {
        int depth = 0;
        for (; j < tokens.size(); ++j) {
          if (IsMark(tokens, j, "{")) ++depth;
          if (IsMark(tokens, j, "}") && --depth == 0) break;
          const long long n = depth == 1 ? SmallNumber(tokens[j]) : -1;
          if (n >= 0 && (IsMark(tokens, j + 1, ",") || IsMark(tokens, j + 1, "}"))) numbers.insert(n);
        }
      } else if (assigned) {
        const long long n = j < tokens.size() ? SmallNumber(tokens[j]) : -1;
        if (n >= 0 && (IsMark(tokens, j + 1, ",") || IsMark(tokens, j + 1, ";") || IsMark(tokens, j + 1, ")") ||
                       IsMark(tokens, j + 1, "}")))
          numbers.insert(n);
      }
      if (numbers.empty()) continue;
      ++definitions[name];
      values[name].insert(numbers.begin(), numbers.end());
    }
  }
  // A constant only defined, never used, names nothing.
  for (const auto& [name, numbers] : values) {
    if (uses[name] <= definitions[name]) continue;
    found.messages.insert(numbers.begin(), numbers.end());
    found.topics.insert(numbers.begin(), numbers.end());
  }
  return found;
}

std::string DeveloperSourceFolder() {
  std::string folder = VBTrim(TIniFile(UserConfigurationFileName()).ReadString("Configure", "DeveloperSourceFolder", ""));
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

void FormShow(TTestVorlanHelpsForm& form) {
  GetMessage(kSection, form.caption);
  for (std::string& l : form.labels) GetMessage(0, l);
  CheckExcessMessageLines();
  form.helpsToTest.assign(HelpTopicNames.begin(), HelpTopicNames.end());
  form.helpsToTest[0] = "";
  form.selected = 0;
  form.progress = Progress(form.selected, kLastTopic);
  form.sourceFolder = DeveloperSourceFolder();
  std::error_code ec;
  form.obsoleteEnabled = !form.sourceFolder.empty() &&
                         fs::is_regular_file(fs::symlink_status(form.sourceFolder + kProjectFile, ec));
}

int CmdTestTopic(const TTestVorlanHelpsForm& form) { return form.selected; }

void CmdPassClick(TTestVorlanHelpsForm& form) {
  const int count = static_cast<int>(form.helpsToTest.size());
  form.selected = count == 0 || form.selected + 1 >= count ? 0 : form.selected + 1;
  form.progress = Progress(form.selected, kLastTopic);
}

void CmdFailClick(TTestVorlanHelpsForm& form) {
  if (form.selected >= 0 && form.selected < static_cast<int>(form.helpsToTest.size()))
    form.defective.push_back(form.helpsToTest[static_cast<std::size_t>(form.selected)]);
  CmdPassClick(form);
}

bool CmdExitClick(TTestVorlanHelpsForm& form) {
  form.closed = true;
  const std::string path = gUserDataPath + kErrorFile;
  if (form.defective.empty()) {
    if (!File_Exists(path)) return true;
    if (FileDelete(path)) return true;
    StartupLog("HelpTest: " + path + " not removed");
    return false;
  }
  TStringList lines(form.defective.begin(), form.defective.end());
  if (SaveToFile(lines, path, false)) return true;
  StartupLog("HelpTest: " + path + " not written");
  return false;
}

bool KeyWordValue(const std::string& line, long long& value) {
  const std::string trimmed = VBTrim(line);
  const std::size_t blank = trimmed.find_last_of(' ');
  const std::string token = blank == std::string::npos ? trimmed : trimmed.substr(blank + 1);
  if (token.empty() || token.size() > 18) return false;
  std::size_t i = token[0] == '-' || token[0] == '+' ? 1 : 0;
  if (i == token.size() || token.find_first_not_of("0123456789", i) != std::string::npos) return false;
  value = std::stoll(token);
  return true;
}

std::string CheckFormSize(const std::string& fileName, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    const bool height = line.find("Height = ") != std::string::npos;
    if (!height && line.find("Width = ") == std::string::npos) continue;
    long long value = 0;
    if (!KeyWordValue(line, value)) {
      StartupLog("HelpTest: " + fileName + ": no number in \"" + VBTrim(line) + "\"");
      continue;
    }
    if (height && value > kMaxHeight) return fileName + " Height > " + std::to_string(kMaxHeight);
    if (!height && value > kMaxWidth) return fileName + " Width > " + std::to_string(kMaxWidth);
  }
  return "";
}

void CmdObsoleteClick(TTestVorlanHelpsForm& form, const std::function<void()>& pump) {
  const auto step = [&](const std::string& progress) {
    form.progress = progress;
    if (pump) pump();
  };
  if (!form.obsoleteEnabled || form.sourceFolder.empty()) return;
  const fs::path root(form.sourceFolder);
  std::string joined;
  std::vector<std::string> texts;
  const std::vector<fs::path> sources = FilesBelow(root / "src", {".cpp", ".h"});
  int number = 0;
  for (const fs::path& p : sources) {
    const fs::path rel = p.lexically_relative(root);
    if (rel.parent_path() == fs::path("src/foundation/messages") && CompareFileName(rel.stem().string(), "msgs") == 0) continue;
    texts.push_back(ReadAll(p));
    joined += texts.back();
    joined += '\n';
    step(std::to_string(++number));
  }
  // The code names topics and messages by their names or by their numbers.
  const TCodeNumbers numbers = NumbersTheCodeUses(texts);
  form.defective.clear();
  for (int topic = 1; topic <= kLastTopic; ++topic) {
    const std::string name = HelpTopicNames[static_cast<std::size_t>(topic)];
    if (joined.find(name) == std::string::npos && !numbers.topics.count(topic)) form.defective.push_back(name);
    step(Progress(topic, kLastTopic));
  }
  for (int id = 1; id <= kLastMessage; ++id) {
    if (id == 9) continue;
    const std::string name = MessageSectionName(id);
    if (!name.empty() && joined.find(name) == std::string::npos && !numbers.messages.count(id))
      form.defective.push_back(name);
    step(Progress(id, kLastMessage));
  }
  for (const fs::path& p : FilesBelow(root, {".dfm"})) {
    if (SkippedForm(p)) continue;
    std::vector<std::string> lines;
    std::istringstream in(ReadAll(p));
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    const std::string finding = CheckFormSize(p.filename().string(), lines);
    if (!finding.empty()) form.defective.push_back(finding);
  }
}

}  // namespace helptest
