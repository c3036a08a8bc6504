#include "foundation/files/linktarget.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>

#include "foundation/messages/msgs.h"
#include "foundation/messages/startuplog.h"
#include "foundation/text/tools.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "platform/files.h"
#include "platform/hooks.h"
#include "platform/launcher.h"

TStringList gLinkTargetRoots;

namespace {

// Extensions of files that run when the desktop opens them.
constexpr const char* kProgramExtensions[] = {".desktop", ".sh",  ".bash", ".zsh", ".csh", ".ksh", ".py",
                                              ".pl",      ".rb",  ".php",  ".js",  ".jar", ".exe", ".com",
                                              ".bat",     ".cmd", ".msi",  ".scr", ".pif", ".vbs", ".wsf",
                                              ".ps1",     ".run", ".bin",  ".appimage"};

std::string Canonical(const std::string& path) {
  char buffer[PATH_MAX];
  return !path.empty() && ::realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

std::string Extension(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return Tools::FoldLower(path.substr(dot));
}

bool HasDrive(const std::string& path) {
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'a' && path[0] <= 'z') || (path[0] >= 'A' && path[0] <= 'Z') || path[0] == '?');
}

// The canonical path lies in one of the roots (each taken with its own links followed).
bool InsideRoots(const std::string& canonical, const TStringList& roots) {
  for (const std::string& root : roots) {
    const std::string realRoot = Canonical(plat::ResolvePath(root));
    if (realRoot.empty()) continue;
    std::string rest;
    if (canonical == realRoot) {
      rest.clear();
    } else if (realRoot == "/") {
      rest = canonical.substr(1);
    } else if (canonical.size() > realRoot.size() && canonical.compare(0, realRoot.size(), realRoot) == 0 &&
               canonical[realRoot.size()] == '/') {
      rest = canonical.substr(realRoot.size() + 1);
    } else {
      continue;
    }
    if (!plat::ConfinedPath(realRoot, rest).empty()) return true;
  }
  return false;
}

// A program of that name in a folder of PATH; "" when there is none.
std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return {};
  const std::string folders = path;
  std::size_t i = 0;
  while (i <= folders.size()) {
    std::size_t j = folders.find(':', i);
    if (j == std::string::npos) j = folders.size();
    const std::string folder = folders.substr(i, j - i);
    i = j + 1;
    if (folder.empty() || folder[0] != '/') continue;  // never the current folder
    const std::string candidate = folder + "/" + name;
    struct stat st;
    if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
      return candidate;
  }
  return {};
}

// The question before a program named by module text starts; Yes only when the user says so.
bool AskToStart(const std::string& path) {
  std::string caption, text;
  GetMessage(kLinkProgramQuestion, caption);
  GetMessageText(text);
  text += (text.empty() ? "<<" : " <<") + path + ">>";
  return MessageDialogRtn(text, AssignMessageId(caption, kLinkProgramQuestion), "", kMsgQuestion) ==
         plat::kAnswerYes;
}

}  // namespace

TStringList LinkTargetRoots() {
  if (!gLinkTargetRoots.empty()) return gLinkTargetRoots;
  TStringList roots;
  for (const std::string* folder : {&gProgramPath, &gUserDataPath, &gSharedPath, &gCDPath})
    if (!folder->empty()) roots.push_back(*folder);
  return roots;
}

bool IsExecutableTarget(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) return true;
  const std::string extension = Extension(path);
  for (const char* e : kProgramExtensions)
    if (extension == e) return true;
  std::ifstream in(path, std::ios::binary);
  char head[4] = {};
  in.read(head, sizeof head);
  const std::streamsize n = in.gcount();
  if (n >= 2 && head[0] == '#' && head[1] == '!') return true;
  return n == 4 && head[0] == '\x7f' && head[1] == 'E' && head[2] == 'L' && head[3] == 'F';
}

TLinkDecision CheckLinkTarget(const std::string& target, TLinkOrigin origin, const std::string& moduleFolder,
                              const TStringList& roots) {
  TLinkDecision d;
  const bool fromModule = origin == TLinkOrigin::ModuleText;
  // Only the user's own button starts a program unasked.
  const bool ask = origin != TLinkOrigin::UserButton;
  if (target.empty() || target.find('\0') != std::string::npos) {
    d.Reason = "empty";
    return d;
  }
  std::string native = target;
  for (char& c : native)
    if (c == '\\') c = '/';
  const bool absolute = native[0] == '/' || HasDrive(native);
  const bool bare = !absolute && native.find('/') == std::string::npos && native != "." && native != "..";

  std::string base = moduleFolder;
  if (base.empty() && !fromModule) base = CurDir();
  if (!base.empty() && base.back() != '/') base += '/';
  std::string joined;
  if (absolute)
    joined = plat::ResolvePath(native);
  else if (!base.empty())
    joined = plat::ResolvePath(base + native);
  const std::string canonical = Canonical(joined);

  if (canonical.empty()) {
    if (bare && !FindOnPath(native).empty()) {
      d.Path = native;
      d.Argv = {native};
      d.Verdict = ask ? TLinkVerdict::Ask : TLinkVerdict::Open;
      return d;
    }
    d.Reason = "not found";
    return d;
  }
  struct stat st;
  if (::stat(canonical.c_str(), &st) != 0 || !(S_ISDIR(st.st_mode) || S_ISREG(st.st_mode))) {
    d.Reason = "not a file or folder";
    return d;
  }
  if (fromModule && !InsideRoots(canonical, roots)) {
    d.Reason = "outside the module folders";
    return d;
  }
  d.Path = canonical;
  d.Folder = S_ISDIR(st.st_mode);
  const bool program = !d.Folder && IsExecutableTarget(canonical);
  // A program with an execute bit starts itself; any other file goes to the desktop's opener.
  if (program && ::access(canonical.c_str(), X_OK) == 0 && Extension(canonical) != ".desktop")
    d.Argv = {canonical};
  else
    d.Argv = {"xdg-open", canonical};
  d.Verdict = program && ask ? TLinkVerdict::Ask : TLinkVerdict::Open;
  return d;
}

bool OpenLinkTarget(const std::string& target, TLinkOrigin origin, const std::string& moduleFolder,
                    const std::string& routine, bool folderAllowed) {
  const TLinkDecision d = CheckLinkTarget(target, origin, moduleFolder, LinkTargetRoots());
  if (d.Verdict == TLinkVerdict::Refuse) {
    StartupLog(routine + " - Link target refused (" + d.Reason + "): " + target);
    return false;
  }
  if (d.Folder && !folderAllowed) return false;
  if (d.Verdict == TLinkVerdict::Ask && !AskToStart(d.Path)) {
    StartupLog(routine + " - Program not started: " + d.Path);
    return false;
  }
  return plat::launcher()->Run(d.Argv);
}

void ResetLinkTargets() { gLinkTargetRoots.clear(); }
