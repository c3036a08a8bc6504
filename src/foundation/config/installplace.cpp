#include "foundation/config/installplace.h"

#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "foundation/text/tools.h"
#include "foundation/files/winsys_files.h"
#include "foundation/system/winsys_system.h"
#include "platform/files.h"
#include "platform/fontregistry.h"
#include "platform/testsandbox.h"

namespace setup {

namespace {

bool WriteLines(const std::string& file, const std::vector<std::string>& lines) {
  plat::GuardChange(file);
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  plat::AtomicWriter w;
  return w.Open(file, plat::AtomicWriter::ReadOnlyTarget::Replace) && w.Write(text) && w.Commit();
}

bool ReadLines(const std::string& file, std::vector<std::string>& lines) {
  lines.clear();
  TStringList list;
  if (!File_Exists(file) || !LoadFromFile(list, file, false)) return false;
  lines.assign(list.begin(), list.end());
  return true;
}

// The marker and manifest texts are ours alone: no blank may hide in a token.
bool IsToken(const std::string& s) {
  return !s.empty() && s.size() <= 64 &&
         std::all_of(s.begin(), s.end(), [](char c) { return c > ' ' && c < 127; });
}

std::string Normal(const std::string& path) {
  return std::filesystem::path(path).lexically_normal().string();
}

// path is folder itself or lies below it (both without a trailing '/').
bool AtOrBelow(const std::string& path, const std::string& folder) {
  if (folder.empty()) return false;
  if (folder == "/") return true;
  return path == folder || path.compare(0, folder.size() + 1, folder + "/") == 0;
}

}  // namespace

std::string NoSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::string Slashed(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

bool EntryExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::lstat(NoSlash(path).c_str(), &st) == 0;
}

bool IsFolderEntry(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::lstat(NoSlash(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsRefusedFolder(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  if (p.empty() || p[0] != '/' || p == "/") return true;
  if (std::filesystem::path(p).lexically_normal().string() != p) return true;
  const std::string home = NoSlash(UserHomeFolder());
  if (!home.empty() && (p == home || AtOrBelow(home, p))) return true;
  std::vector<std::string> exact = {NoSlash(XdgDataHome()), NoSlash(XdgConfigHome()), NoSlash(XdgCacheHome()),
                                    "/opt", "/srv", "/media", "/mnt", "/tmp", "/usr/local"};
  if (!home.empty()) exact.push_back(home + "/.local");
  for (const char* which : {"DESKTOP", "DOCUMENTS", "DOWNLOAD", "MUSIC", "PICTURES", "PUBLICSHARE", "TEMPLATES", "VIDEOS"})
    exact.push_back(NoSlash(XdgUserDirectory(which)));
  if (const char* t = std::getenv("TMPDIR"); t && *t == '/') exact.push_back(NoSlash(t));
  exact.push_back(NoSlash(WindowsTempDirectory()));
  if (std::find(exact.begin(), exact.end(), p) != exact.end()) return true;
  for (const char* system : {"/bin", "/boot", "/dev", "/etc", "/proc", "/run", "/sbin", "/sys", "/var"})
    if (AtOrBelow(p, system)) return true;
  const std::string first = p.substr(0, p.find('/', 1));
  if (first.compare(0, 4, "/lib") == 0) return true;
  if (AtOrBelow(p, "/usr") && !AtOrBelow(p, "/usr/local")) return true;
  return false;
}

const char* ScopeName(TScope scope) { return scope == TScope::System ? "system" : "user"; }

bool ScopeFromName(const std::string& name, TScope& scope) {
  if (name == "system") scope = TScope::System;
  else if (name == "user") scope = TScope::User;
  else return false;
  return true;
}

TInstallPlace PlaceOf(TScope scope, const std::string& hd) {
  TInstallPlace p;
  p.scope = scope;
  if (scope == TScope::System) {
    const std::string program = Slashed(hd);
    const std::string tail = "lib/vorlan-bible/";
    if (program.size() > tail.size() && program.compare(program.size() - tail.size(), tail.size(), tail) == 0)
      p.prefix = program.substr(0, program.size() - tail.size());
    else
      p.prefix = kDefaultSystemPrefix;
    p.programFolder = program.empty() ? p.prefix + tail : program;
    p.share = p.prefix + "share/";
  } else {
    p.share = XdgDataHome();
    p.programFolder = hd.empty() ? (p.share.empty() ? "" : p.share + "vorlan-bible/") : Slashed(hd);
    const std::string desktop = XdgUserDirectory("DESKTOP");
    if (!desktop.empty()) p.desktopCopy = desktop + kProgramEntry;
  }
  if (!p.share.empty()) {
    p.applications = p.share + "applications/";
    p.icons = p.share + "icons/hicolor/";
    p.serviceFile = p.share + "dbus-1/services/" + kServiceName + ".service";
  }
  return p;
}

TInstallPlace ThisRunsPlace() {
  // A test inside its sandbox chooses the scope: a prefix of its own for the whole system, or
  // the user's even when it runs as root.
  if (!plat::TestSandbox().empty()) {
    if (const char* forced = std::getenv("VRN_TEST_SYSTEM_PREFIX"); forced && *forced == '/' && plat::InsideTestSandbox(forced))
      return PlaceOf(TScope::System, Slashed(forced) + "lib/vorlan-bible/");
    if (const char* scope = std::getenv("VRN_TEST_SCOPE"); scope && std::string(scope) == "user")
      return PlaceOf(TScope::User, "");
  }
  if (::geteuid() == 0) return PlaceOf(TScope::System, std::string(kDefaultSystemPrefix) + "lib/vorlan-bible/");
  return PlaceOf(TScope::User, "");
}

TInstallPlace PlaceOfProgramFolder(const std::string& hd) {
  TManifest m;
  return PlaceOf(m.Load(hd) ? m.scope : TScope::User, hd);
}

std::string IconFile(const TInstallPlace& place, int size) {
  return place.icons + std::to_string(size) + "x" + std::to_string(size) + "/apps/" + kIconName + ".png";
}

std::string NewInstallId() {
  unsigned char bytes[8] = {};
  std::size_t got = 0;
  while (got < sizeof bytes) {
    const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  static const char* const kHex = "0123456789abcdef";
  std::string id;
  for (unsigned char b : bytes) {
    id += kHex[b >> 4];
    id += kHex[b & 15];
  }
  return id;
}

bool ReadMarker(const std::string& folder, std::string& role, std::string& id) {
  std::vector<std::string> lines;
  if (folder.empty() || !ReadLines(Slashed(folder) + kMarkerName, lines) || lines.empty()) return false;
  if (Tools::Token(lines[0], 1) != kMarkerWord || !Tools::Token(lines[0], 4).empty()) return false;
  role = Tools::Token(lines[0], 2);
  id = Tools::Token(lines[0], 3);
  return IsToken(role) && IsToken(id);
}

bool WriteMarker(const std::string& folder, const std::string& role, const std::string& id) {
  return !folder.empty() && WriteLines(Slashed(folder) + kMarkerName, {std::string(kMarkerWord) + " " + role + " " + id});
}

bool IsMarkedOurs(const std::string& folder, const std::string& id) {
  std::string role, markedId;
  return ReadMarker(folder, role, markedId) && (id.empty() || markedId == id);
}

bool TManifest::Load(const std::string& hd) {
  std::vector<std::string> lines;
  if (hd.empty() || !ReadLines(Slashed(hd) + kManifestName, lines) || lines.size() < 2) return false;
  const std::string& h = lines[0];
  if (Tools::Token(h, 1) != kManifestWord || Tools::Token(h, 2) != "1" || !IsToken(Tools::Token(h, 3)) ||
      !ScopeFromName(Tools::Token(h, 4), scope) || !Tools::Token(h, 5).empty())
    return false;
  if (lines[1].compare(0, 7, "Source ") != 0) return false;
  id = Tools::Token(h, 3);
  source = lines[1].substr(7);
  entries.clear();
  for (std::size_t i = 2; i < lines.size(); ++i)
    if (!lines[i].empty()) Add(lines[i]);
  return true;
}

bool TManifest::Save(const std::string& hd) const {
  std::vector<std::string> lines = {std::string(kManifestWord) + " 1 " + id + " " + ScopeName(scope), "Source " + source};
  lines.insert(lines.end(), entries.begin(), entries.end());
  return WriteLines(Slashed(hd) + kManifestName, lines);
}

void TManifest::Add(const std::string& entry) {
  if (!entry.empty() && !Has(entry)) entries.push_back(entry);
}

bool TManifest::Has(const std::string& entry) const {
  return std::find(entries.begin(), entries.end(), entry) != entries.end();
}

std::string ManifestEntry(const std::string& hd, const std::string& path) {
  const std::string base = Slashed(Normal(hd));
  const bool folder = !path.empty() && path.back() == '/';
  std::string p = Normal(path);
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  if (p.size() > base.size() && p.compare(0, base.size(), base) == 0) p = p.substr(base.size());
  return folder ? p + "/" : p;
}

std::string ManifestEntryPath(const std::string& hd, const std::string& entry) {
  if (entry.empty()) return "";
  if (entry[0] == '/') return entry;
  const std::string base = Slashed(hd);
  std::string rest = entry;
  const bool folder = rest.back() == '/';
  if (folder) rest.pop_back();
  const std::string p = plat::ConfinedPath(base.substr(0, base.size() - 1), rest);
  if (p.empty()) return "";
  return folder ? p + "/" : p;
}

bool AppendToManifest(const std::string& hd, const std::string& source, const std::vector<std::string>& paths) {
  TManifest m;
  if (!m.Load(hd) || source.empty() || CompareFileName(Slashed(m.source), Slashed(source)) != 0) return false;
  for (const std::string& p : paths) m.Add(ManifestEntry(hd, p));
  return m.Save(hd);
}

std::string OutsideEntryRoot(const TInstallPlace& place, const std::string& path) {
  const std::string p = Normal(path);
  if (p.empty() || p[0] != '/' || p != path) return "";
  for (const char* e : {kProgramEntry, kManualEntry, kAdvancedManualEntry})
    if (!place.applications.empty() && p == place.applications + e) return place.share;
  for (int size : kIconSizes)
    if (!place.icons.empty() && p == IconFile(place, size)) return place.share;
  if (!place.serviceFile.empty() && p == place.serviceFile) return place.share;
  if (!place.desktopCopy.empty() && p == place.desktopCopy) return place.desktopCopy.substr(0, p.rfind('/') + 1);
  const std::string fonts = plat::FontLinkFolder();
  const std::string tail = "fonts/vorlan-bible/";
  if (!fonts.empty() && p.size() > fonts.size() && p.compare(0, fonts.size(), fonts) == 0 &&
      p.find('/', fonts.size()) == std::string::npos)
    return fonts.substr(0, fonts.size() - tail.size());
  return "";
}

bool IsAcceptedOutsideEntry(const TInstallPlace& place, const std::string& path) {
  return !OutsideEntryRoot(place, path).empty();
}

bool RealFoldersBelow(const std::string& root, const std::string& path) {
  const std::string r = Slashed(Normal(root));
  const std::string p = NoSlash(Normal(path));
  if (r.size() < 2 || p.size() <= r.size() || p.compare(0, r.size(), r) != 0) return false;
  for (std::size_t slash = p.find('/', r.size()); slash != std::string::npos; slash = p.find('/', slash + 1)) {
    struct stat st {};
    if (::lstat(p.substr(0, slash).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  }
  return true;
}

}  // namespace setup
