#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "foundation/config/installplace.h"
#include "foundation/files/iolib.h"
#include "foundation/system/shelllnk.h"
#include "foundation/text/tools.h"
#include "foundation/files/winsys_files.h"
#include "foundation/system/winsys_system.h"
#include "platform/files.h"
#include "platform/fontregistry.h"
#include "platform/inistore.h"
#include "platform/testsandbox.h"
#include "uninstall/vrndel.h"

namespace vrndel {

namespace {

namespace fs = std::filesystem;

using setup::NoSlash;
using setup::Slashed;
bool Exists(const std::string& path) { return setup::EntryExists(path); }
bool IsFolder(const std::string& path) { return setup::IsFolderEntry(path); }

// The real path of an existing entry, "" when it cannot be found.
std::string Real(const std::string& path) {
  std::error_code ec;
  const fs::path p = fs::canonical(NoSlash(path), ec);
  return ec ? "" : p.string();
}

long long FileCount(const std::string& folder) {
  long long n = 0;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(NoSlash(folder), fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    if (!it->is_directory(ec)) ++n;
  return n;
}

// The service file starts this program folder's Vrn.
bool ServiceNamesProgram(const std::string& file, const std::string& hd) {
  std::ifstream in(file, std::ios::binary);
  const std::string program = Real(hd + "Vrn");
  for (std::string line; std::getline(in, line);) {
    if (line.compare(0, 5, "Exec=") != 0) continue;
    std::string value = line.substr(5);
    // The file names the program in single quotes; a quote inside is '\''.
    std::string unquoted;
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (value.compare(i, 4, "'\\''") == 0) {
        unquoted += '\'';
        i += 3;
      } else if (value[i] != '\'') {
        unquoted += value[i];
      }
    }
    return !program.empty() && Real(unquoted) == program;
  }
  return false;
}

bool IsMenuEntry(const std::string& path) {
  return path.size() > 8 && path.compare(path.size() - 8, 8, ".desktop") == 0;
}

bool IsKind(const std::string& path, mode_t kind) {
  struct stat st {};
  return ::lstat(NoSlash(path).c_str(), &st) == 0 && (st.st_mode & S_IFMT) == kind;
}

// The program folder's own font folder: a folder, no link.
std::string FontFolder(const std::string& hd) { return IsKind(hd + "Fonts", S_IFDIR) ? hd + "Fonts/" : ""; }

struct TFontLine {
  std::string value, file, line;
  bool ours = false;  // a plain file directly in the program folder's font folder
};

std::vector<TFontLine> FontLines(const std::string& fonts, TStringList& lines) {
  std::vector<TFontLine> out;
  lines.clear();
  if (fonts.empty() || !IsKind(fonts + "Fonts.Reg", S_IFREG) || !LoadFromFile(lines, fonts + "Fonts.Reg", false))
    return out;
  for (const std::string& l : lines) {
    TFontLine f{Tools::Token(l, 1), Tools::Token(l, 2), l, false};
    const std::size_t slash = f.file.rfind('/');
    f.ours = slash != std::string::npos && f.file.substr(0, slash + 1) == fonts && IsKind(f.file, S_IFREG) &&
             f.file != fonts + "Fonts.Reg";
    out.push_back(f);
  }
  return out;
}

// Everything the run needs, made once for the plan and the removal alike.
struct TWork {
  std::string hd, ud, sd;
  setup::TManifest manifest;
  setup::TInstallPlace place;
  std::vector<std::string> entries;   // manifest entries present, in removal order (last made first)
  std::vector<std::string> outside;   // of those, the absolute ones
  std::vector<std::string> kept;      // entries of the program folder not listed
  std::vector<std::string> refused;   // listed entries kept: a link on their way, or not what the setup made
  std::vector<std::string> whole;     // listed folders of the program folder holding only listed entries
  std::vector<std::string> missing;   // the user data or shared folder, gone already
  std::vector<std::string> linked;    // the user data or shared folder as a link: the link and what it leads to stay
  bool administrator = false;         // may change the program folder: else only the user's own go
  bool service = false;               // the service file is this program's, and may go
  std::string refusal;
};

std::string FolderRefusal(const std::string& folder, const std::string& id, const char* role) {
  const std::string f = NoSlash(folder);
  if (setup::IsRefusedFolder(f) || !IsFolder(f)) return "The folder <" + folder + "> cannot be removed by the uninstaller.";
  std::string markedRole, markedId;
  if (!setup::ReadMarker(f, markedRole, markedId) || markedId != id || markedRole != role)
    return "The folder <" + folder + "> does not belong to this installation; nothing was removed.";
  return "";
}

// The full path of a manifest line, lexically (a link on the way is judged by Removable); ""
// for a line that is no entry of this place.
std::string EntryPath(const TWork& w, const std::string& entry) {
  if (entry.empty() || entry.find('\0') != std::string::npos) return "";
  if (entry[0] == '/') return setup::IsAcceptedOutsideEntry(w.place, entry) ? entry : "";
  const std::string n = fs::path(entry).lexically_normal().string();
  if (n.empty() || n == "." || n == ".." || n == "./" || n.rfind("../", 0) == 0 || n[0] == '/') return "";
  return w.hd + n;
}

// A present entry goes only when no folder on its way below its root is a link and it is of
// the kind the setup made there.
bool Removable(const TWork& w, const std::string& path, const std::string& id) {
  const bool outside = path.compare(0, w.hd.size(), w.hd) != 0;
  const std::string root = outside ? setup::OutsideEntryRoot(w.place, path) : w.hd;
  if (root.empty() || !setup::RealFoldersBelow(root, path)) return false;
  if (path.back() == '/') return IsKind(path, S_IFDIR);
  const std::string links = plat::FontLinkFolder();
  if (outside && !links.empty() && path.compare(0, links.size(), links) == 0)
    return plat::IsOurFontLink(path, w.hd + "Fonts/" + path.substr(path.rfind('/') + 1));
  if (!IsKind(path, S_IFREG)) return false;
  if (IsMenuEntry(path)) return setup::DesktopEntryInstallId(path) == id;
  if (path == w.place.serviceFile) return ServiceNamesProgram(path, w.hd);
  return true;
}

TWork Prepare(const std::string& programFolder, const TUninstallArgs& args) {
  TWork w;
  w.hd = Slashed(programFolder);
  w.ud = Slashed(args.userData);
  w.sd = Slashed(args.shared);
  const std::string hd = NoSlash(w.hd);
  if (w.hd.empty() || setup::IsRefusedFolder(hd) || !IsFolder(hd)) {
    w.refusal = "The program folder <" + w.hd + "> cannot be removed by the uninstaller.";
    return w;
  }
  std::string role, id;
  if (!setup::ReadMarker(hd, role, id) || role != setup::kRoleProgram || !Exists(w.hd + setup::kManifestName)) {
    w.refusal = "The folder <" + w.hd + "> holds no installation of this program; nothing was removed.";
    return w;
  }
  // The manifest parses whole, every line an entry of its place, or nothing is done.
  const std::string damaged = "The manifest <" + w.hd + setup::kManifestName + "> is damaged; nothing was removed.";
  if (!w.manifest.Load(hd) || w.manifest.id != id) {
    w.refusal = damaged;
    return w;
  }
  w.place = setup::PlaceOf(w.manifest.scope, w.hd);
  for (const std::string& e : w.manifest.entries)
    if (EntryPath(w, e).empty()) {
      w.refusal = damaged;
      return w;
    }
  w.administrator = ::access(hd.c_str(), W_OK) == 0;
  // The user data and shared folders: one that is gone is skipped; the shared folder is only
  // the administrator's.
  for (const auto& [folder, which] : {std::pair<std::string, const char*>{w.ud, setup::kRoleUserData},
                                      std::pair<std::string, const char*>{w.sd, setup::kRoleShared}}) {
    if (folder.empty() || (which == setup::kRoleShared && !w.administrator)) continue;
    if (!setup::IsRefusedFolder(NoSlash(folder)) && !Exists(folder)) {
      w.missing.push_back(folder);
      continue;
    }
    // A link in the folder's place leads to what the user keeps elsewhere: nothing of it is
    // the uninstaller's, and the rest of the installation goes as planned.
    if (!setup::IsRefusedFolder(NoSlash(folder)) && IsKind(folder, S_IFLNK)) {
      w.linked.push_back(folder);
      continue;
    }
    if (std::string r = FolderRefusal(folder, id, which); !r.empty()) {
      w.refusal = r;
      return w;
    }
  }
  std::set<std::string> listed, refused;
  for (auto it = w.manifest.entries.rbegin(); it != w.manifest.entries.rend(); ++it) {
    const std::string path = EntryPath(w, *it);
    if (!Exists(path)) continue;
    if (!Removable(w, path, id)) {
      if (refused.insert(NoSlash(path)).second) w.refused.push_back(path);
      continue;
    }
    if ((*it)[0] == '/') w.outside.push_back(path);
    w.entries.push_back(path);
    listed.insert(NoSlash(path));
  }
  const std::string& service = w.place.serviceFile;
  w.service = Exists(service) && setup::RealFoldersBelow(w.place.share, service) && IsKind(service, S_IFREG) &&
              ServiceNamesProgram(service, w.hd);
  // A font folder that is a link: neither it nor what its font list names is the program's.
  if (Exists(w.hd + "Fonts") && FontFolder(w.hd).empty() && refused.insert(w.hd + "Fonts").second)
    w.refused.push_back(w.hd + "Fonts");
  // What the setup did not make stays.
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(hd, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const std::string p = it->path().string();
    const std::string name = it->path().filename().string();
    if (it.depth() == 0 && (name == setup::kMarkerName || name == setup::kManifestName)) continue;
    if (it.depth() == 0 && name == "Fonts" && IsKind(p, S_IFDIR)) {
      it.disable_recursion_pending();
      continue;
    }
    if (listed.count(p) || refused.count(p)) continue;
    if (it->is_directory() && !it->is_symlink()) continue;  // a folder stays only for what it holds
    w.kept.push_back(p);
  }
  // A listed folder with nothing unlisted in it goes to the trash in one piece.
  for (auto it = w.entries.rbegin(); it != w.entries.rend(); ++it) {
    const std::string& e = *it;  // outer folders first
    if (e.back() != '/' || e.compare(0, w.hd.size(), w.hd) != 0) continue;
    const std::string folder = NoSlash(e);
    const auto below = [&](const std::string& k) { return k.compare(0, folder.size() + 1, folder + "/") == 0; };
    const bool clean = std::none_of(w.kept.begin(), w.kept.end(), below) && std::none_of(w.refused.begin(), w.refused.end(), below);
    const bool inner = std::any_of(w.whole.begin(), w.whole.end(), [&](const std::string& o) {
      return folder.compare(0, o.size() + 1, o + "/") == 0;
    });
    if (clean && !inner && folder != NoSlash(w.hd) + "/Fonts") w.whole.push_back(folder);
  }
  return w;
}

// Trashes files and folders, counting and showing each one that stays.
struct TRemover {
  TVrnDelServices& s;
  int failures = 0;
  bool File(const std::string& file) {
    if (!Exists(file) || s.Trash(file)) return true;
    ++failures;
    s.Box("File not deleted: " + file, "File Delete", true);
    return false;
  }
  bool Folder(const std::string& folder) {
    if (!IsFolder(folder)) return true;
    if (s.Trash(NoSlash(folder))) return true;
    plat::GuardChange(folder);
    if (::rmdir(NoSlash(folder).c_str()) == 0) return true;
    ++failures;
    s.Box("Directory not deleted: " + folder, "Directory Delete", true);
    return false;
  }
};

bool Missing(const TWork& w, const std::string& folder) {
  return std::find(w.missing.begin(), w.missing.end(), folder) != w.missing.end();
}
bool Linked(const TWork& w, const std::string& folder) {
  return std::find(w.linked.begin(), w.linked.end(), folder) != w.linked.end();
}
// The plan's action for the user data or shared folder.
const char* FolderAction(const TWork& w, const std::string& folder) {
  return Missing(w, folder) ? "missing" : Linked(w, folder) ? "keep" : "ask";
}

// The listed entries that stayed, for the closing box.
std::string RefusedText(const TWork& w) {
  if (w.refused.empty() && w.linked.empty()) return "";
  std::string text = "\n\nKept, not the setup's own or reached through a link:";
  for (const std::string& k : w.refused) text += "\n" + k;
  for (const std::string& k : w.linked) text += "\n" + k;
  return text;
}

// What the administrator's uninstall removes: the automation server's registration, the
// shortcuts, the program's fonts, the entries the setup made and, when nothing failed, the
// uninstall entry and the installation's own files. Answers the closing text.
std::string RemoveInstallation(const TWork& w, TRemover& r) {
  TVrnDelServices& s = r.s;
  int& failures = r.failures;
  const auto trashFile = [&](const std::string& f) { return r.File(f); };
  const auto trashFolder = [&](const std::string& f) { return r.Folder(f); };
  std::string closing;
  // The automation server's registration goes with its program.
  if (File_Exists(w.hd + "Vrn")) s.RunAndWait(w.hd + "Vrn", {"/unregserver"});
  if (w.service) trashFile(w.place.serviceFile);
  // The shortcuts: only menu entries that carry this installation's id.
  bool shortcuts = true;
  for (const std::string& o : w.outside)
    if (IsMenuEntry(o)) shortcuts = (!Exists(o) || s.Trash(o)) && shortcuts;
  if (!shortcuts) {
    ++failures;
    s.Box("Unable to remove program shortcuts. Remove manually.", "ShortCuts", true);
  }
  // The fonts the program installed, from the program folder's own font folder only.
  const std::string fonts = FontFolder(w.hd);
  TStringList lines;
  std::vector<TFontLine> fontLines = FontLines(fonts, lines);
  if (!fontLines.empty()) {
    bool fontFailed = false;
    TStringList remaining;
    for (auto it = fontLines.rbegin(); it != fontLines.rend(); ++it) {
      if (!it->ours) continue;
      // The value and the link go with the file, so a font that stays stays registered.
      if (!Exists(it->file) || s.Trash(it->file)) {
        plat::GuardChange(plat::RegistryFile(plat::StoreRoot::Machine));
        plat::DeleteFontValue(GetFontRegistryKey(), it->value);
        plat::UnlinkFontFile(it->file);
        continue;
      }
      remaining.insert(remaining.begin(), it->line);
      fontFailed = true;
      ++failures;
      s.Box("Font not deleted: " + it->value, "Font Delete", true);
    }
    if (fontFailed) {
      s.Box("Some fonts not deleted.", "Font Delete", true);
      plat::GuardChange(fonts + "Fonts.Reg");
      SaveToFile(remaining, fonts + "Fonts.Reg", false);
    } else {
      trashFile(fonts + "Fonts.Reg");
      if (fs::is_empty(NoSlash(fonts))) trashFolder(fonts);
    }
  } else if (!fonts.empty() && fs::is_empty(NoSlash(fonts))) {
    trashFolder(fonts);
  }
  // The entries the setup made, the last made first; a folder goes once it is empty. The
  // machine root of the registry (in the program folder) waits for the end.
  const std::string machineRoot = plat::RegistryFile(plat::StoreRoot::Machine);
  for (const std::string& folder : w.whole) trashFolder(folder);
  for (const std::string& e : w.entries) {
    if (Real(e) == Real(machineRoot) || IsMenuEntry(e)) continue;
    if (IsFolder(e)) {
      std::error_code ec;
      if (fs::is_empty(NoSlash(e), ec)) trashFolder(e);
    } else {
      trashFile(e);
    }
  }
  if (failures > 0) {
    closing = "Program Partially Deleted. Reboot computer and try to remove program again.";
  } else {
    // The uninstall entry, then the program folder's own files of the installation.
    plat::GuardChange(plat::RegistryFile(plat::StoreRoot::User));
    plat::RegDeleteKey(plat::StoreRoot::User, RegistryVRNPath);
    if (std::find_if(w.entries.begin(), w.entries.end(), [&](const std::string& e) { return Real(e) == Real(machineRoot); }) !=
        w.entries.end())
      trashFile(machineRoot);
    else if (plat::RegKeyExists(plat::StoreRoot::Machine, RegistryVRNPath) && plat::RegOpenForWrite(plat::StoreRoot::Machine)) {
      plat::GuardChange(machineRoot);
      plat::RegDeleteKey(plat::StoreRoot::Machine, RegistryVRNPath);
    }
    trashFile(w.hd + setup::kManifestName);
    trashFile(w.hd + setup::kMarkerName);
    std::error_code ec;
    if (fs::is_empty(NoSlash(w.hd), ec)) trashFolder(w.hd);
    closing = IsFolder(w.hd) ? "Files not installed by the setup were kept in " + w.hd + "." : "Program uninstall completed.";
  }
  return closing + RefusedText(w);
}

}  // namespace

std::string TUninstallPlan::Text() const {
  std::string text;
  for (const TPlanLine& l : lines) text += l.path + "\t" + l.action + "\n";
  return text;
}

bool ArgsFromUninstallEntry(TUninstallArgs& args) {
  const std::string uninstall = RegistryRead("UninstallString");
  const std::string folder = GetInstallPath();
  if (uninstall.empty() || folder.empty() || uninstall.compare(0, folder.size(), folder) != 0) return false;
  const std::string rest = uninstall.substr(folder.size());
  if (!Tools::Token(rest, 2).empty()) args.key = Tools::Token(rest, 2);
  if (!Tools::Token(rest, 3).empty()) args.displayName = Tools::Token(rest, 3);
  args.userData = Slashed(Tools::Token(rest, 4));
  args.shared = Slashed(Tools::Token(rest, 5));
  return true;
}

TUninstallPlan MakeUninstallPlan(const std::string& programFolder, const TUninstallArgs& args) {
  TUninstallPlan plan;
  const TWork w = Prepare(programFolder, args);
  plan.refusal = w.refusal;
  if (!w.refusal.empty()) return plan;
  for (const std::string& e : w.entries) plan.lines.push_back({e, w.administrator ? "remove" : "keep"});
  for (const std::string& k : w.kept) plan.lines.push_back({k, "keep"});
  for (const std::string& k : w.refused) plan.lines.push_back({k, "keep"});
  if (!w.administrator) {
    // Another user of an installation for everybody: the program stays; only the user's entry
    // and, on its own Yes, the user's data go.
    if (plat::RegKeyExists(plat::StoreRoot::User, RegistryVRNPath))
      plan.lines.push_back({plat::RegistryFile(plat::StoreRoot::User) + RegistryVRNPath, "remove"});
    if (!w.ud.empty()) plan.lines.push_back({w.ud, FolderAction(w, w.ud)});
    return plan;
  }
  TStringList lines;
  for (const TFontLine& f : FontLines(FontFolder(w.hd), lines)) {
    if (!f.ours) {
      plan.lines.push_back({f.file, "ignore"});
      continue;
    }
    plan.lines.push_back({plat::RegistryFile(plat::StoreRoot::Machine) + GetFontRegistryKey() + "\\" + f.value, "remove"});
    plan.lines.push_back({f.file, "remove"});
    if (const std::string link = plat::FontLinkFolder(); !link.empty()) {
      const std::string l = link + f.file.substr(f.file.find_last_of('/') + 1);
      if (Exists(l)) plan.lines.push_back({l, plat::IsOurFontLink(l, f.file) ? "remove" : "keep"});
    }
  }
  if (w.service && std::find(w.outside.begin(), w.outside.end(), w.place.serviceFile) == w.outside.end())
    plan.lines.push_back({w.place.serviceFile, "remove"});
  for (plat::StoreRoot root : {plat::StoreRoot::User, plat::StoreRoot::Machine})
    if (plat::RegKeyExists(root, RegistryVRNPath))
      plan.lines.push_back({plat::RegistryFile(root) + RegistryVRNPath, "remove"});
  if (!w.ud.empty()) plan.lines.push_back({w.ud, FolderAction(w, w.ud)});
  if (!w.sd.empty()) plan.lines.push_back({w.sd, FolderAction(w, w.sd)});
  return plan;
}

int RunUninstaller(const std::string& programFolder, const TUninstallArgs& args, bool dryRun, std::string* out) {
  TVrnDelServices& s = services();
  const TUninstallPlan plan = MakeUninstallPlan(programFolder, args);
  if (!plan.refusal.empty()) {
    if (!dryRun) s.Box(plan.refusal, "Uninstall", true);
    if (out) *out = plan.refusal + "\n";
    return 1;
  }
  if (dryRun) {
    if (out) *out = plan.Text();
    return 0;
  }
  if (!s.Ask("You do not have to uninstall the Vorlan Bible program to install a new version. Uninstalling the "
             "program moves all the program files/folders to your recycle bin. REBOOT COMPUTER BEFORE UNISTALLING. "
             "Do you wish to uninstall the program?",
             "Uninstall", plan.Text(), true, true))
    return 0;
  const TWork w = Prepare(programFolder, args);
  TRemover r{s};
  std::string closing;
  if (w.administrator) {
    closing = RemoveInstallation(w, r);
  } else {
    // Another user of an installation for everybody: the program stays for the others.
    plat::GuardChange(plat::RegistryFile(plat::StoreRoot::User));
    plat::RegDeleteKey(plat::StoreRoot::User, RegistryVRNPath);
    closing = "The program in " + w.hd + " stays for the other users of this computer.";
  }
  // The user's own data and the shared folder go only on their own Yes.
  const auto askFolder = [&](const std::string& folder, const std::string& what) {
    if (folder.empty() || Linked(w, folder) || !IsFolder(folder)) return;
    const long long n = FileCount(folder);
    if (s.Ask("Move the " + what + " <" + folder + "> with its " + std::to_string(n) + (n == 1 ? " file" : " files") +
                  " to the trash?",
              "Uninstall", "", false, false))
      r.Folder(folder);
  };
  if (w.administrator) askFolder(w.sd, "shared folder");
  askFolder(w.ud, "user data folder (your notes, desktops and settings)");
  s.Box(closing, "Uninstall", false);
  return r.failures > 0 ? 1 : 0;
}

}  // namespace vrndel
