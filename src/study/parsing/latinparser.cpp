#include "study/parsing/latinparser.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "engine/catalogue/biblectl.h"
#include "engine/search/callsearch.h"
#include "foundation/messages/startuplog.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"
#include "foundation/system/winsys_system.h"
#include "study/parsing/parsing.h"

namespace {

constexpr TNoteType kLatin = 10;

TLatinState gState;
long gTimeLimit = kLatinParserTimeLimitMs;

std::string RealPath(const std::string& path) {
  char buffer[PATH_MAX];
  return ::realpath(path.c_str(), buffer) != nullptr ? std::string(buffer) : std::string();
}

// Owned by root or by us, and writable by nobody else.
bool Guarded(const struct stat& st) {
  return (st.st_uid == 0 || st.st_uid == ::geteuid()) && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The folder of the two the real path lies in; "" when neither holds it.
std::string RootOf(const std::string& real) {
  for (const std::string& folder : {gProgramPath, gUserDataPath}) {
    if (folder.empty()) continue;
    const std::string root = RealPath(folder);
    if (!root.empty() && real.size() > root.size() + 1 && real.compare(0, root.size(), root) == 0 &&
        real[root.size()] == '/')
      return root;
  }
  return {};
}

void Disable(const std::string& line) {
  gState.ParserPresent = false;
  StartupLog(line);
}

// A fresh folder only we can enter, in the private temporary folder; "" when none can be made.
std::string ExchangeFolder() {
  const std::string temp = WindowsTempDirectory();
  if (temp.empty()) return {};
  std::string pattern = temp + "latin-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) return {};
  return pattern + "/";
}

bool Blank(const TStringList& lines) {
  for (const std::string& l : lines)
    if (!VBTrim(l).empty()) return false;
  return true;
}

}  // namespace

long& LatinParserTimeLimit() { return gTimeLimit; }
TLatinState& LatinState() { return gState; }

bool IsSafeLatinParser(const std::string& path, std::string& why) {
  const std::string real = path.empty() ? std::string() : RealPath(path);
  struct stat st {};
  if (real.empty() || ::stat(real.c_str(), &st) != 0) {
    why = "missing";
    return false;
  }
  if (!S_ISREG(st.st_mode) || ::access(real.c_str(), X_OK) != 0) {
    why = "not an executable file";
    return false;
  }
  const std::string root = RootOf(real);
  if (root.empty()) {
    why = "outside the program and user data folders";
    return false;
  }
  if (!Guarded(st)) {
    why = "writable by others or not owned by the user";
    return false;
  }
  for (std::string folder = real.substr(0, real.rfind('/'));; folder = folder.substr(0, folder.rfind('/'))) {
    struct stat fs {};
    if (::stat(folder.c_str(), &fs) != 0 || !Guarded(fs)) {
      why = "its folder " + folder + " is writable by others or not owned by the user";
      return false;
    }
    if (folder.size() <= root.size()) break;
  }
  return true;
}

void InitialFloater() {
  gState.LastWord.clear();
  gState.WidestLine.clear();
  gState.Result.clear();
  gState.ParserPresent = false;
  gState.ParserPath.clear();
  gState.ExchangeInUserFolder = false;
  if (gBibleCtl == nullptr) return;
  if (gBibleCtl->FindModuleType(kLatin, 0)) {
    gState.ParserPresent = true;
    gState.ExchangeInUserFolder = gBibleCtl->GetModuleSmartScrolling();
    gState.ParserPath = gBibleCtl->GetModulePath();
  }
  gBibleCtl->EndAccess();
  std::string why;
  if (gState.ParserPresent && !IsSafeLatinParser(gState.ParserPath, why))
    Disable("Latin Parser not used: " + gState.ParserPath + " is " + why);
}

void FinalFloater() {
  gState.Result.clear();
  gState.Result.shrink_to_fit();
}

bool IsLatinParser() { return gState.ParserPresent; }

bool GetLatinDefinition(const std::string& word) {
  // 1-3.
  const std::string lower = SysLower(word);
  if (lower.empty()) return false;
  if (lower == gState.LastWord) return !gState.Result.empty();
  if (!gState.ParserPresent) return false;
  // 4.
  gState.LastWord = lower;
  gState.WidestLine.clear();
  gState.Result = {lower};
  std::string why;
  if (!IsSafeLatinParser(gState.ParserPath, why)) {
    Disable("Latin Parser not used: " + gState.ParserPath + " is " + why);
    gState.Result.clear();
    return false;
  }
  // 5-6. Our own current folder stays; the parser works in its own.
  const std::string remembered = CurDir();
  const std::string folder = ExchangeFolder();
  const std::string in = folder + "LatinIn.Txt", out = folder + "LatinOut.Txt";
  const std::string parser = RealPath(gState.ParserPath);
  bool defined = false;
  if (folder.empty() || !SaveToFile(gState.Result, in, false)) {
    StartupLog("Latin Parser: the word could not be written for the parser");
    gState.Result.clear();
  } else if (!WinExecuteWait(parser, {in, out}, 1, parser.substr(0, parser.rfind('/') + 1), gTimeLimit)) {
    // 8.
    Disable("Latin Parser disabled. Current directory " + remembered);
    gState.Result.clear();
  } else {
    // 7.
    TStringList lines;
    const std::int64_t length = FileLength(out);
    if (length > kLatinOutputLimit) {
      StartupLog("Latin Parser: output of " + std::to_string(length) + " bytes not read");
    } else if (length > 0) {
      LoadFromFile(lines, out, false);
    }
    bool unknown = false;
    for (const std::string& l : lines) unknown = unknown || l.find("UNKNOWN") != std::string::npos;
    if (unknown || Blank(lines)) {
      lines.clear();
    } else {
      for (std::string& l : lines) {
        std::string tidy;
        ParseLatin(l, tidy);
        l = VBTrimRight(tidy);
      }
      if (!lines.empty() && lines.back() == "*") lines.pop_back();
    }
    gState.Result = lines;
    defined = !lines.empty();
  }
  // 9.
  if (!folder.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  return defined;
}

void ResetLatinParser() {
  gState = TLatinState{};
  gTimeLimit = kLatinParserTimeLimitMs;
}
