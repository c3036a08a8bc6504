#include "editor/importer/htmltool.h"

#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>

#include "editor/autoformat/autoformat.h"
#include "editor/autoformat/orphans.h"
#include "editor/importer/html2vrn.h"
#include "editor/importer/sourcetext.h"
#include "editor/window/workspace.h"
#include "engine/catalogue/biblectl.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "platform/files.h"

namespace {

constexpr int kInfo = 0, kError = 3;
const std::string kTool = "Convert Html/Xml to Vrn";

std::string WithoutTrailingDelimiter(std::string path) {
  while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  return path;
}

// Same folder, same name, the extension ".Txt".
std::string OutputName(const std::string& source) {
  std::filesystem::path p(source);
  p.replace_extension(".Txt");
  return p.string();
}

bool SameFileName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The note pointer of the active Bible version the name gives; the main version for none.
bool AssociatedVersion(const std::string& name, TNotePtr& version) {
  version = gMainVersion;
  if (name.empty()) return true;
  if (gBibleCtl == nullptr) return false;
  const bool found = gBibleCtl->FindActiveModule(name) && gBibleCtl->GetModuleNoteType() == 5;
  if (found) version = gBibleCtl->GetModuleNotePtr();
  gBibleCtl->EndAccess();
  return found;
}

// Freed memory back to the system: a line's string, or a copy of the text while it was smaller,
// lies in the process's heap and would stay there beside the whole-text copies made next.
void ReleaseFreedMemory() {
#ifdef __GLIBC__
  ::malloc_trim(0);
#endif
}

bool IsLineCode(const std::string& line, std::string_view code) {
  const std::size_t first = line.find_first_not_of(' '), last = line.find_last_not_of(' ');
  return first != std::string::npos && std::string_view(line).substr(first, last - first + 1) == code;
}

// The punctuation tidying over the text, each run of lines at a time, but for the tabular text
// (the page's preformatted text, from a line "\-" to the next line code): its lines are the
// page's. The page's marks stay where it has them.
TStringList OrphansOutsideTabularText(TStringList lines) {
  const TKeepMarksScope marks;
  TStringList out, run;
  const auto flush = [&] {
    if (run.empty()) return;
    std::string joined = DocumentText(run);
    TStringList().swap(run);
    ReleaseFreedMemory();
    joined = FormatOrphans(joined);
    for (std::string& l : SplitText(joined)) out.push_back(std::move(l));
    std::string().swap(joined);
    ReleaseFreedMemory();
  };
  bool tabular = false;
  for (std::string& line : lines) {
    if (tabular && (IsLineCode(line, R"(\+)") || IsLineCode(line, R"(\=)"))) tabular = false;
    if (!tabular && IsLineCode(line, R"(\-)")) {
      run.push_back(std::move(line));
      flush();
      tabular = true;
      continue;
    }
    (tabular ? out : run).push_back(std::move(line));
  }
  TStringList().swap(lines);
  flush();
  return out;
}

}  // namespace

bool ConvertHtml2Vrn(const THtmlToolRun& run) {
  run.Log(kTool + " - Starting", kInfo);
  AutoFormatApocryphaCheck();

  const std::string source = WithoutTrailingDelimiter(run.SourcePath);
  const std::string output = OutputName(source);
  if (SameFileName(output, source)) {
    run.Log(kTool + " - Output would overwrite the source: " + source, kError);
    return false;
  }

  TStringList problems;
  TNotePtr version = gMainVersion;
  if (!AssociatedVersion(run.ModuleName, version))
    problems.push_back("Associated Bible Version does not exist <" + run.ModuleName + ">");

  importer::TSourceText text;
  std::string failure;
  switch (importer::LoadSourceText(source, importer::VersionCodePage(version), text, failure)) {
    case importer::TLoadResult::Loaded: break;
    case importer::TLoadResult::NotOpened: run.Log("Unabled to open file " + source, kError); return false;
    case importer::TLoadResult::TooLarge: run.Log(kTool + " - Source too large: " + source, kError); return false;
    case importer::TLoadResult::UnknownEncoding: run.Log(kTool + " - " + failure, kError); return false;
  }

  TStringList converted;
  ConvertHtml2VrnRoutine(text.Lines, converted, version);
  bool complete = true;
  for (const std::string& p : converted) {
    if (p.rfind(kParagraphTooLong, 0) == 0) complete = false;
    // A character the code page lacks was reported by the load, with its file and line.
    if (p.rfind("Undefined MetaCode - ", 0) == 0 && text.Unmapped.count(p.substr(21))) continue;
    problems.push_back(p);
  }
  problems.insert(problems.end(), text.Problems.begin(), text.Problems.end());

  if (complete) {
    // One copy of the text at a time beside what formatting needs: the lines go once they are
    // joined, the joined text once it is split again.
    text.Lines = OrphansOutsideTabularText(std::move(text.Lines));
    if (!SaveToFile(text.Lines, output, false)) {
      run.Log(kTool + " - Output not saved: " + output, kError);
      return false;
    }
  }

  std::sort(problems.begin(), problems.end());
  problems.erase(std::unique(problems.begin(), problems.end()), problems.end());
  for (const std::string& p : problems) run.Log(p, kError);
  const std::string log = run.UserDataFolder + "html.log";
  if (problems.empty()) ::unlink(plat::ResolvePath(log).c_str());
  else if (!SaveToFile(problems, log, false)) run.Log(kTool + " - Problems not saved: " + log, kError);

  run.Log(kTool + " Finished", kInfo);
  return problems.empty() && complete;
}
