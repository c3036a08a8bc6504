// Unit ModStat without its form: the list of available modules ("Internet.Lst" in the program
// folder) against the catalogue, the four lists of the Module Status dialog, "Modules.Lst",
// and the download link of a row, which is only ever shown as text.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "foundation/basetypes.h"

namespace ModStat {
// "Internet.Lst" exists in the program folder.
bool IsModuleListFile();
}  // namespace ModStat

// The 17 modules of ours that are never reported as newer than the list or as unused.
bool ExcludeModule(const std::string& abbreviation);

// [Configure] of the user's User.Ini: ModuleDownloadLocation (default the https folder
// "/VorlanBible/files/" on EnglishSiteHost) and ModuleDownloadHosts (blank-separated,
// default EnglishSiteHost).
std::string ModuleDownloadLocation();
std::vector<std::string> ModuleDownloadHosts();

// One line of "Internet.Lst".
struct TListedModule {
  std::string Abbreviation;
  std::string Alias;         // the listed alias, "" when the line gives none
  std::string Date;          // "yyyy/mm/dd"
  std::string Title;
  std::string Remark;
  std::string DownloadName;  // the alias, else the abbreviation
  std::string Location;      // token 5, else the last one before, else the default
};
// The non-empty lines of the list; `defaultLocation` stands before any line gives one.
std::vector<TListedModule> ReadInternetList(const TStringList& lines, const std::string& defaultLocation);

enum TStatusPage : int { kModulesToUpdate = 0, kNewModules = 1, kInternetModulesToUpdate = 2, kUnusedBibleCtlModules = 3 };
// The control names of the four lists, as "Modules.Lst" heads them.
extern const std::array<const char*, 4> kStatusListNames;

struct TStatusRow {
  std::string Text;
  int Line = -1;  // index into TModuleStatus::Listed; -1 on the unused page
};

struct TModuleStatusLists {
  std::vector<TListedModule> Listed;
  std::array<std::vector<TStatusRow>, 4> Pages;
  bool InternetPageVisible = false;
  bool UnusedPageVisible = false;
};

// LoadForm's steps 1 to 3 over gBibleCtl and the lines of the list; `powerUser` is the user
// level that shows the last two pages.
TModuleStatusLists BuildModuleStatus(const TStringList& internetList, bool powerUser,
                                     const std::string& defaultLocation);
// LoadForm: reads the program folder's "Internet.Lst" (none: empty lists) with the settings'
// location and, at the power-user level, writes "Modules.Lst" to the user data folder.
TModuleStatusLists LoadModuleStatus();
// The lines of "Modules.Lst": "*** " + control name, then the rows, for each list.
TStringList ModulesListLines(const TModuleStatusLists& status);
// Replaces "Modules.Lst" in the user data folder; false (old file kept, shown) on failure.
bool WriteModulesList(const TModuleStatusLists& status);

// The download link of a listed line: location + download name, lower-cased. Allowed only as
// an https URL on one of the hosts (no user info, port 443 or none, a clean absolute path,
// a download name that is a valid module abbreviation).
struct TDownloadLink {
  std::string Text;
  bool Allowed = false;
};
TDownloadLink ComposeDownloadLink(const TListedModule& line, const std::vector<std::string>& hosts);
bool IsAllowedDownloadUrl(const std::string& url, const std::string& fileName, const std::vector<std::string>& hosts);
// The Update button's work on a row of the first two pages: the allowed link is shown as
// plain text through the message dialog; any other gives "Download location not allowed: <"
// + text + ">" there and in the start-up log. Nothing is opened, fetched or run. False when
// the page or row gives no link or the link was refused.
bool ShowModuleUpdateLink(const TModuleStatusLists& status, int page, int row);
