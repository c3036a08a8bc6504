#include "compiler/maintenance/modulestatus_core.h"

#include <algorithm>

#include "engine/catalogue/biblectl.h"
#include "engine/catalogue/categories.h"
#include "engine/catalogue/modulepaths.h"
#include "engine/catalogue/vocabulary.h"
#include "foundation/config/configur.h"
#include "foundation/config/inifile.h"
#include "foundation/messages/msgs.h"
#include "foundation/messages/startuplog.h"
#include "foundation/text/tools.h"
#include "foundation/text/vb.h"
#include "foundation/vrntypes.h"
#include "foundation/files/winsys_files.h"

namespace {

constexpr const char* kConfigure = "Configure";

// Our own modules: lexicons, the system dictionary, library and annotations, and the
// modules every installation carries.
constexpr std::array<const char*, 17> kExcludedModules = {
    "Greek",  "Hebrew", "Themes",  "SysDct",   "SysLib",  "SysMrk",  "Latin",    "Notes", "Tsk",
    "Images", "Maps",   "GrkMorph", "HebMorph", "Strongs", "Category", "Tutorial", "Help"};

std::string AsciiLower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

struct TCandidate {
  std::string Alias, Title, Path;
};

}  // namespace

const std::array<const char*, 4> kStatusListNames = {"ModulesToUpdate", "NewModules", "InternetModulesToUpdate",
                                                     "UnusedBibleCtlModules"};

bool ModStat::IsModuleListFile() { return File_Exists(gProgramPath + "Internet.Lst"); }

bool ExcludeModule(const std::string& abbreviation) {
  return std::any_of(kExcludedModules.begin(), kExcludedModules.end(),
                     [&](const char* name) { return CompareModuleAbr(name, abbreviation) == 0; });
}

std::string ModuleDownloadLocation() {
  const TIniFile ini(UserConfigurationFileName());
  return ini.ReadString(kConfigure, "ModuleDownloadLocation",
                        std::string("https://") + EnglishSiteHost + "/VorlanBible/files/");
}

std::vector<std::string> ModuleDownloadHosts() {
  const TIniFile ini(UserConfigurationFileName());
  const std::string text = ini.ReadString(kConfigure, "ModuleDownloadHosts", EnglishSiteHost);
  std::vector<std::string> hosts;
  for (int i = 1;; ++i) {
    const std::string host = Tools::Token(text, i);
    if (host.empty()) break;
    hosts.push_back(host);
  }
  return hosts;
}

std::vector<TListedModule> ReadInternetList(const TStringList& lines, const std::string& defaultLocation) {
  std::vector<TListedModule> listed;
  std::string location = defaultLocation;
  for (const std::string& raw : lines) {
    const std::string line = TrimWhite(raw);
    if (line.empty()) continue;
    TListedModule row;
    const std::string first = Tools::Token(line, 1);
    // A quoted pair: abbreviation and the download file's name.
    row.Abbreviation = Tools::Token(first, 1);
    row.Alias = Tools::Token(first, 2);
    row.Date = Tools::Token(line, 2);
    row.Title = Tools::Token(line, 3);
    row.Remark = Tools::Token(line, 4);
    const std::string own = Tools::Token(line, 5);
    if (!own.empty()) location = own;
    row.Location = location;
    row.DownloadName = row.Alias.empty() ? row.Abbreviation : row.Alias;
    listed.push_back(std::move(row));
  }
  return listed;
}

TModuleStatusLists BuildModuleStatus(const TStringList& internetList, bool powerUser,
                                     const std::string& defaultLocation) {
  TModuleStatusLists status;
  std::vector<TCandidate> candidates;
  TBibleCtl* ctl = gBibleCtl;
  if (powerUser && ctl) {
    for (TInt h = 0; h < ctl->Count; ++h) {
      ctl->SetModuleHandle(h);
      const TNoteType type = ctl->GetModuleNoteType();
      const bool kind = type == ntGRK || type == ntHEB || type == ntTPC || type == ntNTS || type == ntVSN;
      if (!kind || ctl->GetModuleDBCode() != 1 || IsInstallationModule(ctl->GetModuleAbr())) continue;
      const std::string path = ctl->GetModulePath();
      if (IsOnHardDrive(path) || IsOnSharedHardDrive(path) || IsOnUserHardDrive(path)) continue;
      std::string alias = ctl->GetModuleAlias();
      if (alias.empty()) alias = ctl->GetModuleAbr();
      candidates.push_back({alias, ctl->GetModuleTitle(), path});
    }
    ctl->EndAccess();
  }

  status.Listed = ReadInternetList(internetList, defaultLocation);
  for (std::size_t i = 0; i < status.Listed.size(); ++i) {
    const TListedModule& line = status.Listed[i];
    const int index = static_cast<int>(i);
    auto c = std::find_if(candidates.begin(), candidates.end(),
                          [&](const TCandidate& x) { return CompareModuleAbr(x.Alias, line.Abbreviation) == 0; });
    if (c != candidates.end()) candidates.erase(c);

    if (ctl && ctl->FindModule(line.Abbreviation)) {
      const std::string abbreviation = ctl->GetModuleAbr();
      std::string shown = ctl->GetModuleAlias();
      if (shown.empty() || CompareModuleAbr(abbreviation, "Latin") == 0) shown = abbreviation;
      const std::string date = ctl->GetModuleDate();
      const std::string path = ctl->GetModulePath();
      const std::string titleAndDate = ctl->TitleAndDate(ctl->GetModuleNoteType(), ctl->GetModuleNotePtr());
      ctl->EndAccess();
      std::string text;
      if (!line.Alias.empty() && line.Alias != shown) text = "<" + line.Alias + "> ";
      text += titleAndDate + " " + line.Remark + " " + path;
      if (date < line.Date)
        status.Pages[kModulesToUpdate].push_back({text, index});
      else if (date > line.Date && !ExcludeModule(abbreviation))
        status.Pages[kInternetModulesToUpdate].push_back({text, index});
    } else {
      if (ctl) ctl->EndAccess();
      std::string abbreviation = line.Abbreviation, author, title;
      std::uint8_t language = 0;
      TCategories categories;
      // The information list knows a module's spelling and title; the defaults it gives an
      // unknown one are no title of ours.
      GetModuleAuthorAndCategories(abbreviation, author, title, 0, language, categories);
      if (title.empty() || title.rfind("***", 0) == 0) title = line.Title;
      std::string text;
      if (!line.Alias.empty() && line.Alias != abbreviation) text = "<" + line.Alias + "> ";
      text += " " + abbreviation + " - " + title + " " + line.Remark;
      status.Pages[kNewModules].push_back({text, index});
    }
  }

  if (powerUser) {
    std::sort(candidates.begin(), candidates.end(),
              [](const TCandidate& a, const TCandidate& b) { return Tools::FoldLower(a.Alias) < Tools::FoldLower(b.Alias); });
    for (const TCandidate& c : candidates)
      if (!ExcludeModule(c.Alias)) status.Pages[kUnusedBibleCtlModules].push_back({c.Alias + " " + c.Title + " " + c.Path, -1});
    status.InternetPageVisible = !status.Pages[kInternetModulesToUpdate].empty();
    status.UnusedPageVisible = !candidates.empty();
  }
  return status;
}

TModuleStatusLists LoadModuleStatus() {
  TStringList lines;
  if (!LoadFromFile(lines, gProgramPath + "Internet.Lst", false)) return {};
  const bool powerUser = Userlevel(1);
  TModuleStatusLists status = BuildModuleStatus(lines, powerUser, ModuleDownloadLocation());
  if (powerUser) WriteModulesList(status);
  return status;
}

TStringList ModulesListLines(const TModuleStatusLists& status) {
  TStringList lines;
  for (int page = 0; page < 4; ++page) {
    lines.push_back(std::string("*** ") + kStatusListNames[static_cast<std::size_t>(page)]);
    for (const TStatusRow& row : status.Pages[static_cast<std::size_t>(page)]) lines.push_back(row.Text);
  }
  return lines;
}

bool WriteModulesList(const TModuleStatusLists& status) {
  return SaveToFile(ModulesListLines(status), gUserDataPath + "Modules.Lst", true);
}

bool IsAllowedDownloadUrl(const std::string& url, const std::string& fileName, const std::vector<std::string>& hosts) {
  const std::string scheme = "https://";
  if (url.compare(0, scheme.size(), scheme) != 0) return false;
  const std::size_t slash = url.find('/', scheme.size());
  if (slash == std::string::npos) return false;
  std::string authority = url.substr(scheme.size(), slash - scheme.size());
  const std::string path = url.substr(slash);
  if (authority.find('@') != std::string::npos) return false;
  const std::size_t colon = authority.find(':');
  if (colon != std::string::npos) {
    if (authority.substr(colon + 1) != "443") return false;
    authority.resize(colon);
  }
  if (authority.empty()) return false;
  const bool listed = std::any_of(hosts.begin(), hosts.end(),
                                  [&](const std::string& h) { return AsciiLower(h) == AsciiLower(authority); });
  if (!listed) return false;
  if (path.find("..") != std::string::npos) return false;
  for (unsigned char c : path)
    if (c == '\\' || c == '%' || c == ' ' || c < 0x20 || c == 0x7F) return false;
  return ValidateModuleAbr(fileName);
}

TDownloadLink ComposeDownloadLink(const TListedModule& line, const std::vector<std::string>& hosts) {
  TDownloadLink link;
  link.Text = AsciiLower(line.Location + line.DownloadName);
  link.Allowed = IsAllowedDownloadUrl(link.Text, line.DownloadName, hosts);
  return link;
}

bool ShowModuleUpdateLink(const TModuleStatusLists& status, int page, int row) {
  if (page != kModulesToUpdate && page != kNewModules) return false;
  const auto& rows = status.Pages[static_cast<std::size_t>(page)];
  if (row < 0 || row >= static_cast<int>(rows.size())) return false;
  const int line = rows[static_cast<std::size_t>(row)].Line;
  if (line < 0 || line >= static_cast<int>(status.Listed.size())) return false;
  const TDownloadLink link = ComposeDownloadLink(status.Listed[static_cast<std::size_t>(line)], ModuleDownloadHosts());
  if (link.Allowed) {
    MessageDialogRtn(link.Text, "Module Status", "", kMsgInformation);
    return true;
  }
  const std::string refusal = "Download location not allowed: <" + link.Text + ">";
  StartupLog(refusal);
  MessageDialogRtn(refusal, "Module Status", "", kMsgError);
  return false;
}
