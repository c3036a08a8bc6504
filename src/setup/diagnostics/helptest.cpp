#include "setup/diagnostics/helptest.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/configur.h"
#include "foundation/help.h"
#include "foundation/inifile.h"
#include "foundation/msgs.h"
#include "foundation/startuplog.h"
#include "foundation/vb.h"
#include "foundation/vrntypes.h"
#include "foundation/winsys_files.h"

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

}  // namespace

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
  const std::vector<fs::path> sources = FilesBelow(root / "src", {".cpp", ".h"});
  int number = 0;
  for (const fs::path& p : sources) {
    const fs::path rel = p.lexically_relative(root);
    if (rel.parent_path() == fs::path("src/foundation") && CompareFileName(rel.stem().string(), "msgs") == 0) continue;
    joined += ReadAll(p);
    joined += '\n';
    step(std::to_string(++number));
  }
  form.defective.clear();
  for (int topic = 1; topic <= kLastTopic; ++topic) {
    const std::string name = HelpTopicNames[static_cast<std::size_t>(topic)];
    if (joined.find(name) == std::string::npos) form.defective.push_back(name);
    step(Progress(topic, kLastTopic));
  }
  for (int id = 1; id <= kLastMessage; ++id) {
    if (id == 9) continue;
    const std::string name = MessageSectionName(id);
    if (!name.empty() && joined.find(name) == std::string::npos) form.defective.push_back(name);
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
